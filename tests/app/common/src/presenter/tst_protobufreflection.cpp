/*
 * Checks the helpers that reach into protobuf messages by field name, dotted path and list index,
 * on messages made from a test schema. A table-driven slot gets its rows from the slot of the same
 * name ending in _data, and Qt Test runs the body once per row. The bodies make a fresh message,
 * fill it through fillList, setFieldValue or plain reflection, and compare what the helpers
 * return. The schema object is shared by the slots, so initTestCase checks it first: if that
 * fails, Qt Test runs no other slot.
 */
#include "protobufreflection.h"
#include "testschema.h"

#include <QTest>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Lets a QVariant hold a PathRelation, which is how the relation column of compare_data is stored
// and fetched.
Q_DECLARE_METATYPE(PathRelation)

namespace {

// The lookup uses the message's own descriptor, so the result fits only messages of that type. An
// unknown name gives null.
const FieldDescriptor *fd(const Message &m, const char *name)
{
    return m.GetDescriptor()->FindFieldByName(name);
}

// Fills `list` (Leaf) with `count` elements named e0, e1, ...
void fillList(Message &sample, int count, const char *field = "list")
{
    // Elements are appended, so a count of 0 leaves the list empty and a second call would add
    // more elements, named from e0 again.
    const auto *r = sample.GetReflection();
    for (int i = 0; i < count; ++i) {
        Message *leaf = r->AddMessage(&sample, fd(sample, field));
        // The name field is looked up on the new leaf and not on sample, because reflection works
        // only with fields of the message's own type.
        setFieldValue(leaf, fd(*leaf, "name"), QStringLiteral("e%1").arg(i));
    }
}

QString nameOf(const Message *m)
{
    // A null message becomes a marker text, so a failed walk shows up as a readable mismatch in
    // QCOMPARE instead of a crash.
    return m ? fieldValue(m, fd(*m, "name")).toString() : QStringLiteral("<null>");
}

} // namespace

class TestProtobufReflection : public QObject
{
    Q_OBJECT

    zktest::TestSchema schema;

private slots:
    void initTestCase() { QVERIFY(schema.file()); }

    void splitPieces_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("plain index") << "b[12]"
                                     << "b" << 12;
        // A negative index passes through as written. Splitting knows nothing of the list, so
        // counting from the end is left to the path walk.
        QTest::newRow("negative") << "b[-1]"
                                  << "b" << -1;
        // Index text that is not a number counts as 0, so b[x] and b[0] split alike. The walk has
        // a matching row that reaches e0.
        QTest::newRow("not a number") << "b[x]"
                                      << "b" << 0;
        // At three characters the piece is not split at all, while the longer unclosed piece in
        // the next row is.
        QTest::newRow("three characters") << "b[1"
                                          << "" << 0;
        // The last character is dropped without being checked for a closing bracket: the index
        // text "12" loses its 2 and leaves 1.
        QTest::newRow("last character dropped") << "bb[12"
                                                << "bb" << 1;
        // Without a bracket the name comes back empty, not as the whole piece, so a caller still
        // needs the piece itself to find the field.
        QTest::newRow("no bracket") << "channels"
                                    << "" << 0;
        QTest::newRow("last bracket wins") << "a[1][2]"
                                           << "a[1]" << 2;
    }
    void splitPieces()
    {
        QFETCH(QString, piece);
        QFETCH(QString, name);
        QFETCH(int, index);
        const auto [n, i] = splitIndexedPiece(piece);
        QCOMPARE(n, name);
        QCOMPARE(i, index);
    }

    void splitLast()
    {
        // The split is at the last dot, and an index stays with its piece. Without a dot the
        // parent is empty; with a trailing dot the last piece is.
        QCOMPARE(splitLastPiece("a.b[3].c"), qMakePair(QString("a.b[3]"), QString("c")));
        QCOMPARE(splitLastPiece("c"), qMakePair(QString(), QString("c")));
        QCOMPARE(splitLastPiece("a."), qMakePair(QString("a"), QString()));
    }

    void walkPaths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // name of the element reached, "" for null
        // Negative indices count from the end: with 3 elements, 3 - 1 = 2, which is e2.
        QTest::newRow("last from end") << 3 << "list[-1]"
                                       << "e2";
        // -3 is the lowest index that resolves here, 3 - 3 = 0. In the next row 3 - 4 = -1 lies
        // before the start and gives null.
        QTest::newRow("first from end") << 3 << "list[-3]"
                                        << "e0";
        QTest::newRow("before the start") << 3 << "list[-4]"
                                          << "";
        QTest::newRow("past the end") << 3 << "list[3]"
                                      << "";
        QTest::newRow("empty list") << 0 << "list[0]"
                                    << "";
        QTest::newRow("empty list from end") << 0 << "list[-1]"
                                             << "";
        QTest::newRow("index text not a number") << 3 << "list[x]"
                                                 << "e0";
        // An index is refused on a field that is not a list, even index 0.
        QTest::newRow("index on singular message") << 3 << "leaf[0]"
                                                   << "";
        QTest::newRow("index on scalar list") << 3 << "doubles[0]"
                                              << "";
        QTest::newRow("unknown field") << 3 << "nope"
                                       << "";
        // An empty piece names no field, so the walk fails instead of skipping it. Only a wholly
        // empty path has a meaning of its own, see emptyPathIsRoot.
        QTest::newRow("empty piece inside") << 3 << "node..leaf"
                                            << "";
        QTest::newRow("empty last piece") << 3 << "node."
                                          << "";
        // A walk can end only at a message, so a path to a scalar field gives null although the
        // field exists.
        QTest::newRow("scalar as message") << 3 << "s"
                                           << "";
        QTest::newRow("case sensitive") << 3 << "List[0]"
                                        << "";
    }
    void walkPaths()
    {
        QFETCH(int, count);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        auto doc = schema.make();
        fillList(*doc, count);
        // Both walks run on the same message and must agree, on the element reached as well as on
        // failure.
        Message *m = messageAtPath(doc.get(), path);
        const Message *c = constMessageAtPath(doc.get(), path);
        // An empty text can stand for null because fillList gives each element a non-empty name.
        if (expected.isEmpty()) {
            QVERIFY(!m);
            QVERIFY(!c);
        } else {
            QCOMPARE(nameOf(m), expected);
            QCOMPARE(nameOf(c), expected);
        }
    }

    void emptyPathIsRoot()
    {
        auto doc = schema.make();
        QCOMPARE(messageAtPath(doc.get(), QString()), doc.get());
        QCOMPARE(constMessageAtPath(doc.get(), QString()), doc.get());
        // A null root gives null and is not dereferenced.
        QVERIFY(!messageAtPath(nullptr, "leaf"));
    }

    void walkingCreatesSingularMessages()
    {
        auto doc = schema.make();
        const auto *r = doc->GetReflection();
        // The read-only walk must come first: it has to return a message for fields that are still
        // unset, and the mutable walk below sets them.
        QVERIFY(constMessageAtPath(doc.get(), "node.leaf"));
        QVERIFY(!r->HasField(*doc, fd(*doc, "node"))); // the read-only walk leaves no trace

        // The mutable walk marks each singular message on its way as present, so both node and the
        // leaf inside it exist afterwards.
        Message *leaf = messageAtPath(doc.get(), "node.leaf");
        QVERIFY(leaf);
        QVERIFY(r->HasField(*doc, fd(*doc, "node")));
        const Message &node = r->GetMessage(*doc, fd(*doc, "node"));
        // Presence of leaf is asked of the node's own reflection, since leaf here is a field of
        // node's type and not of the root's.
        QVERIFY(node.GetReflection()->HasField(node, fd(node, "leaf")));
    }

    void resolveReportsIndexUsed()
    {
        auto doc = schema.make();
        fillList(*doc, 4);
        // The index reported is the one after resolving: -1 in a list of 4 is 3.
        QCOMPARE(resolvePathPiece(doc.get(), "list[-1]").second, 3);
        QCOMPARE(resolvePathPiece(doc.get(), "list[1]").second, 1);
        // A piece without an index also reports 0, so the number alone does not tell leaf from an
        // element at index 0.
        QCOMPARE(resolvePathPiece(doc.get(), "leaf").second, 0);
    }

    void normalize_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // With 5 elements, -1 becomes 5 - 1 = 4.
        QTest::newRow("inner negative") << 5 << "list[-1].name"
                                        << "list[4].name";
        // Only pieces before the last are rewritten: -2 becomes 3, while values[-1] at the end
        // keeps its dash.
        QTest::newRow("deep") << 5 << "list[-2].values[-1]"
                              << "list[3].values[-1]";
        QTest::newRow("last piece untouched") << 5 << "list[-1]"
                                              << "list[-1]";
        QTest::newRow("empty list") << 0 << "list[-1].name"
                                    << "list[-1].name";
        QTest::newRow("no dash") << 5 << "list[2].name"
                                 << "list[2].name";
        // 5 - 9 = -4 is no element, and a path that cannot be resolved comes back unchanged, as
        // with the empty list above.
        QTest::newRow("unresolved") << 5 << "list[-9].name"
                                    << "list[-9].name";
    }
    void normalize()
    {
        QFETCH(int, count);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        auto doc = schema.make();
        fillList(*doc, count);
        QCOMPARE(normalizePath(doc.get(), path), expected);
    }

    void compare_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<PathRelation>("relation");
        // An index on one side only is ignored, so a list and any of its elements count as the
        // same. Two different indices in one list make siblings.
        QTest::newRow("element against list") << "a.b[2]"
                                              << "a.b" << PathRelation::Same;
        QTest::newRow("list against element") << "a.b"
                                              << "a.b[2]" << PathRelation::Same;
        QTest::newRow("equal") << "a.b.c"
                               << "a.b.c" << PathRelation::Same;
        QTest::newRow("elements") << "a.b[1]"
                                  << "a.b[2]" << PathRelation::Sibling;
        QTest::newRow("single pieces") << "x"
                                       << "z" << PathRelation::Sibling;
        QTest::newRow("same parent") << "a.x"
                                     << "a.y" << PathRelation::Sibling;
        // The last pieces match, but siblings need the same parent, and x and z differ.
        QTest::newRow("different parent") << "x.y"
                                          << "z.y" << PathRelation::Unrelated;
        QTest::newRow("child") << "a.b[2].c"
                               << "a.b" << PathRelation::Child;
        // The relation is that of the first path to the second, graded by depth: one piece deeper
        // is Child, two GrandChild, three or more Descendant. The rows from "parent" on are the
        // mirror image.
        QTest::newRow("grandchild") << "a.b.c"
                                    << "a" << PathRelation::GrandChild;
        QTest::newRow("descendant") << "a.b.c.d"
                                    << "a" << PathRelation::Descendant;
        QTest::newRow("parent") << "a.b"
                                << "a.b.c" << PathRelation::Parent;
        QTest::newRow("grandparent") << "a"
                                     << "a.b.c" << PathRelation::GrandParent;
        QTest::newRow("ancestor") << "a"
                                  << "a.b.c.d" << PathRelation::Ancestor;
        QTest::newRow("text prefix only") << "channels2.x"
                                          << "channels" << PathRelation::Child;
        // Depth alone would make this a grandchild, two pieces deeper, but q.b.c does not lie
        // under a.
        QTest::newRow("deeper unrelated") << "q.b.c"
                                          << "a" << PathRelation::Unrelated;
        QTest::newRow("root against piece") << ""
                                            << "a" << PathRelation::Sibling;
    }
    void compare()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(PathRelation, relation);
        QCOMPARE(comparePaths(first, second), relation);
    }

    void readScalars_data()
    {
        // Written and read are separate columns because a value comes back in the field's own
        // type: an int -5 put into i64 is read as a qlonglong.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("double") << "d" << QVariant(1.5) << QVariant(1.5);
        QTest::newRow("float") << "f" << QVariant(2.25) << QVariant(2.25f);
        QTest::newRow("int64") << "i64" << QVariant(-5) << QVariant(qlonglong(-5));
        // Bit 40 lies beyond 32 bits, so a value cut to 32 bits on the way would come back as 0.
        QTest::newRow("uint64") << "u64" << QVariant(qulonglong(1) << 40)
                                << QVariant(qulonglong(1) << 40);
        QTest::newRow("fixed64") << "fx64" << QVariant(7) << QVariant(qulonglong(7));
        QTest::newRow("int32") << "i32" << QVariant("-12") << QVariant(-12);
        QTest::newRow("sint32") << "s32" << QVariant(-3) << QVariant(-3);
        QTest::newRow("uint32") << "u32" << QVariant(9) << QVariant(9u);
        QTest::newRow("bool") << "b" << QVariant(1) << QVariant(true);
        QTest::newRow("string") << "s" << QVariant(QStringLiteral("héllo")) << QVariant("héllo");
        QTest::newRow("text into int32 stores 0") << "i32" << QVariant("abc") << QVariant(0);
        QTest::newRow("enum by number") << "colour" << QVariant(2) << QVariant(2);
        // Enum text is converted as a number and not looked up by name, so "Blue" stores 0. A
        // number without a name, such as 17 in the next row, is kept.
        QTest::newRow("enum text not a number") << "colour" << QVariant("Blue") << QVariant(0);
        QTest::newRow("enum number undefined") << "colour" << QVariant(17) << QVariant(17);
        // Bytes travel as a list of numbers, each cut to eight bits: 300 - 256 = 44.
        QTest::newRow("bytes low eight bits")
            << "raw" << QVariant(QVariantList { 300, 1 }) << QVariant(QVariantList { 44, 1 });
    }
    void readScalars()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        auto doc = schema.make();
        const FieldDescriptor *f = fd(*doc, qPrintable(field));
        setFieldValue(doc.get(), f, written);
        const QVariant value = fieldValue(doc.get(), f);
        // The types are compared separately because QVariant finds numbers of different types
        // equal when their values match.
        QCOMPARE(value.metaType(), read.metaType());
        QCOMPARE(value, read);
    }

    void stringStopsAtZeroByte()
    {
        auto doc = schema.make();
        // The explicit length 5 keeps the zero byte and the text after it; built from the literal
        // alone, the string would already end at "ab".
        doc->GetReflection()->SetString(doc.get(), fd(*doc, "s"), std::string("ab\0cd", 5));
        QCOMPARE(fieldValue(doc.get(), fd(*doc, "s")).toString(), QStringLiteral("ab"));
    }

    void messagesReadAsHashes()
    {
        auto doc = schema.make();
        Message *leaf = messageAtPath(doc.get(), "leaf");
        setFieldValue(leaf, fd(*leaf, "name"), "x");
        setFieldValue(leaf, fd(*leaf, "colour"), 1);
        const QVariantHash hash = fieldValue(doc.get(), fd(*doc, "leaf")).toHash();
        QCOMPARE(hash.value("name").toString(), QStringLiteral("x"));
        // Inside a hash an enum appears by its name, whereas fieldValue on the enum field itself
        // gives the number, as readScalars expects.
        QCOMPARE(hash.value("colour").toString(), QStringLiteral("Green"));
        QVERIFY(!hash.contains("enabled")); // defaults are left out

        // A message field is never written.
        setFieldValue(doc.get(), fd(*doc, "leaf"), QVariantHash { { "name", "y" } });
        // leaf still points into doc, so its old name shows that the write was ignored.
        QCOMPARE(nameOf(leaf), QStringLiteral("x"));
    }

    void repeatedReads()
    {
        auto doc = schema.make();
        fillList(*doc, 2);
        const auto *r = doc->GetReflection();
        r->AddDouble(doc.get(), fd(*doc, "doubles"), 1.0);
        r->AddDouble(doc.get(), fd(*doc, "doubles"), 2.0);
        r->AddString(doc.get(), fd(*doc, "blobs"), "zz");

        QCOMPARE(fieldValue(doc.get(), fd(*doc, "doubles")), QVariant(QVariantList { 1.0, 2.0 }));
        QCOMPARE(fieldSize(doc.get(), fd(*doc, "doubles")), 2);
        QCOMPARE(repeatedFieldValue(doc.get(), fd(*doc, "doubles"), 1), QVariant(2.0));
        // With two elements the valid indices are 0 and 1. Unlike in a path, -1 does not count
        // from the end here.
        QVERIFY(!repeatedFieldValue(doc.get(), fd(*doc, "doubles"), 2).isValid());
        QVERIFY(!repeatedFieldValue(doc.get(), fd(*doc, "doubles"), -1).isValid());
        // blobs does hold an element at index 0, so the invalid result does not come from the
        // range check.
        QVERIFY(!repeatedFieldValue(doc.get(), fd(*doc, "blobs"), 0).isValid());
        const QVariantList list = fieldValue(doc.get(), fd(*doc, "list")).toList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).toHash().value("name").toString(), QStringLiteral("e1"));

        setRepeatedFieldValue(doc.get(), fd(*doc, "doubles"), 5.0, 0);
        setRepeatedFieldValue(doc.get(), fd(*doc, "doubles"), 6.0, 2); // no such element
        // Only element 0 has changed. The write at index 2 neither appended an element nor touched
        // the others.
        QCOMPARE(fieldValue(doc.get(), fd(*doc, "doubles")), QVariant(QVariantList { 5.0, 2.0 }));
    }

    // Mismatched descriptors would abort inside protobuf; the helpers refuse them instead.
    void mismatchedFieldsAreRefused()
    {
        auto doc = schema.make();
        auto leaf = schema.make("Leaf");
        // This descriptor belongs to Leaf, while doc is a message of another type.
        const FieldDescriptor *leafName = fd(*leaf, "name");
        QVERIFY(!fieldValue(doc.get(), leafName).isValid());
        setFieldValue(doc.get(), leafName, "x");
        // The other kind of mismatch: d is singular but used as a list here, and doubles is a list
        // but written as a single value below.
        QVERIFY(!repeatedFieldValue(doc.get(), fd(*doc, "d"), 0).isValid());
        QCOMPARE(fieldSize(doc.get(), fd(*doc, "d")), 0);
        setRepeatedFieldValue(doc.get(), fd(*doc, "d"), 1.0, 0);
        setFieldValue(doc.get(), fd(*doc, "doubles"), 1.0);
        QVERIFY(!fieldValue(nullptr, leafName).isValid());
        QVERIFY(!fieldValue(doc.get(), nullptr).isValid());
        // The refused writes return nothing to check, so the size stands in for them. They carry
        // values other than the defaults, and any that got through would add bytes.
        QCOMPARE(doc->ByteSizeLong(), size_t(0));
    }

    void json_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("size");
        // Only top-level keys count: a and b give 2, and the nested c adds nothing.
        QTest::newRow("object") << R"({"a": 1, "b": {"c": true}})" << 2;
        // An array has no keys, so it gives an empty hash, just as broken or empty text does. The
        // result alone does not tell these cases apart.
        QTest::newRow("array") << "[1, 2]" << 0;
        QTest::newRow("broken") << "{\"a\":" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void json()
    {
        QFETCH(QString, json);
        QFETCH(int, size);
        QCOMPARE(jsonToVariantHash(json.toStdString()).size(), size);
    }
};

// Supplies a main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestProtobufReflection)
#include "tst_protobufreflection.moc"
