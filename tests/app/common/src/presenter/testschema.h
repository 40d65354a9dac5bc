/*
 * Describes a small proto3 file in code, builds it in a private descriptor pool and creates empty
 * messages from it. testSchemaProto() fills the description through addField(), the TestSchema
 * constructor turns it into descriptors, and make() looks a type up by its short name and asks the
 * factory for a new instance. Messages and descriptors rely on the factory and pool behind them,
 * so a TestSchema has to outlive whatever was obtained from it.
 */
#pragma once

// A schema built at run time with every field kind the reflection helpers handle (the client
// document has no repeated strings, bytes or uint32 lists). Messages are DynamicMessages from
// their own pool, so they exercise the helpers exactly as generated ones would.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <memory>
#include <string>

namespace zktest {

namespace detail {

using google::protobuf::DescriptorProto;
using google::protobuf::FieldDescriptorProto;

// Appends one field to the message description. typeName is for enum and message fields and stays
// null for scalars; its leading dot, as in .zktest.Leaf, marks a fully qualified name, so the
// lookup doesn't depend on the enclosing scope. A name or number used twice in one message makes
// BuildFile() fail.
inline void addField(DescriptorProto *message, const char *name, int number,
                     FieldDescriptorProto::Type type, bool repeated = false,
                     const char *typeName = nullptr)
{
    FieldDescriptorProto *f = message->add_field();
    f->set_name(name);
    f->set_json_name(name);
    f->set_number(number);
    f->set_type(type);
    f->set_label(repeated ? FieldDescriptorProto::LABEL_REPEATED
                          : FieldDescriptorProto::LABEL_OPTIONAL);
    if (typeName)
        f->set_type_name(typeName);
}

// enum Colour { Red, Green, Blue }
// message Leaf { name, enabled, colour, value, repeated values, id }
// message Node { name, Leaf leaf, repeated Leaf leaves, Node child }
// message Sample { every scalar kind, Leaf leaf, Node node, repeated lists of each kind, iteration
// }
inline google::protobuf::FileDescriptorProto testSchemaProto()
{
    using T = FieldDescriptorProto;
    google::protobuf::FileDescriptorProto file;
    file.set_name("zktest.proto");
    file.set_package("zktest");
    // In proto3 the singular scalars declared this way have no presence: a field set to 0 reads
    // the same as one never set, while singular message fields such as leaf do track whether they
    // are set.
    file.set_syntax("proto3");
    auto *colour = file.add_enum_type();
    colour->set_name("Colour");
    const char *colours[] = { "Red", "Green", "Blue" };
    // Red gets 0, Green 1 and Blue 2; proto3 requires the first enum value to be 0.
    for (int i = 0; i < 3; ++i) {
        auto *v = colour->add_value();
        v->set_name(colours[i]);
        v->set_number(i);
    }

    DescriptorProto *leaf = file.add_message_type();
    leaf->set_name("Leaf");
    addField(leaf, "name", 1, T::TYPE_STRING);
    addField(leaf, "enabled", 2, T::TYPE_BOOL);
    addField(leaf, "colour", 3, T::TYPE_ENUM, false, ".zktest.Colour");
    addField(leaf, "value", 4, T::TYPE_DOUBLE);
    addField(leaf, "values", 5, T::TYPE_DOUBLE, true);
    addField(leaf, "id", 6, T::TYPE_UINT32);

    DescriptorProto *node = file.add_message_type();
    node->set_name("Node");
    addField(node, "name", 1, T::TYPE_STRING);
    addField(node, "leaf", 2, T::TYPE_MESSAGE, false, ".zktest.Leaf");
    addField(node, "leaves", 3, T::TYPE_MESSAGE, true, ".zktest.Leaf");
    // Node refers to itself, which allows nested paths such as node.child.child.leaf.
    addField(node, "child", 4, T::TYPE_MESSAGE, false, ".zktest.Node");

    DescriptorProto *sample = file.add_message_type();
    sample->set_name("Sample");
    addField(sample, "d", 1, T::TYPE_DOUBLE);
    addField(sample, "f", 2, T::TYPE_FLOAT);
    addField(sample, "i64", 3, T::TYPE_INT64);
    addField(sample, "u64", 4, T::TYPE_UINT64);
    addField(sample, "i32", 5, T::TYPE_INT32);
    addField(sample, "u32", 6, T::TYPE_UINT32);
    addField(sample, "b", 7, T::TYPE_BOOL);
    addField(sample, "s", 8, T::TYPE_STRING);
    addField(sample, "raw", 9, T::TYPE_BYTES);
    addField(sample, "colour", 10, T::TYPE_ENUM, false, ".zktest.Colour");
    addField(sample, "s32", 11, T::TYPE_SINT32);
    addField(sample, "fx64", 12, T::TYPE_FIXED64);
    addField(sample, "leaf", 20, T::TYPE_MESSAGE, false, ".zktest.Leaf");
    addField(sample, "node", 21, T::TYPE_MESSAGE, false, ".zktest.Node");
    addField(sample, "list", 30, T::TYPE_MESSAGE, true, ".zktest.Leaf");
    addField(sample, "doubles", 31, T::TYPE_DOUBLE, true);
    addField(sample, "ids", 32, T::TYPE_UINT32, true);
    addField(sample, "names", 33, T::TYPE_STRING, true);
    addField(sample, "blobs", 34, T::TYPE_BYTES, true);
    addField(sample, "colours", 35, T::TYPE_ENUM, true, ".zktest.Colour");
    addField(sample, "ints", 36, T::TYPE_INT32, true);
    addField(sample, "iteration", 40, T::TYPE_UINT32);
    return file;
}

} // namespace detail

class TestSchema
{
public:
    // BuildFile() returns null when the description is invalid; file() is then null, type() finds
    // nothing and make() returns null.
    TestSchema() { m_file = m_pool.BuildFile(detail::testSchemaProto()); }

    const google::protobuf::FileDescriptor *file() const { return m_file; }
    const google::protobuf::Descriptor *type(const char *name) const
    {
        return m_pool.FindMessageTypeByName(std::string("zktest.") + name);
    }
    // The factory keeps the prototype, and New() gives a separate message that the shared_ptr
    // owns. An unknown name gives null.
    std::shared_ptr<google::protobuf::Message> make(const char *name = "Sample")
    {
        const google::protobuf::Descriptor *d = type(name);
        return d ? std::shared_ptr<google::protobuf::Message>(m_factory.GetPrototype(d)->New())
                 : nullptr;
    }

private:
    google::protobuf::DescriptorPool m_pool;
    // Declared after m_pool because it takes the pool's address, and so destroyed before it.
    google::protobuf::DynamicMessageFactory m_factory { &m_pool };
    const google::protobuf::FileDescriptor *m_file = nullptr;
};

} // namespace zktest
