/*
 * Reads and writes protobuf fields by descriptor, converting between protobuf types and QVariant,
 * and finds nested messages from dotted text paths such as items[2].color. The path walkers split
 * a path at its dots, look up each piece with findField and step into the submessage; the field
 * functions then work on one message and one of its fields. A mismatched field or a bad index ends
 * in a null pointer, an invalid QVariant or no write. The mutable walk can create submessages, so
 * read-only callers need constMessageAtPath.
 */
#include "protobufreflection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// Goes through JSON text, so nested values follow protobuf's JSON mapping, not fieldValue: 64-bit
// integers arrive as strings and enums as names. A failed conversion gives an empty hash.
QVariant messageToHash(const Message &message)
{
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    // Keeps keys like user_name as declared; the default would turn them into userName.
    options.preserve_proto_field_names = true;
    std::string json;
    if (!google::protobuf::util::MessageToJsonString(message, &json, options).ok())
        return QVariantHash();
    return jsonToVariantHash(json);
}

QVariant bytesToList(const std::string &bytes)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(bytes.size()));
    // unsigned char keeps byte 0xFF as 255; a signed char would make it -1.
    for (unsigned char c : bytes)
        list.append(int(c));
    return list;
}

std::string listToBytes(const QVariant &value)
{
    const QVariantList list = value.toList();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(list.size()));
    // Keeps the low eight bits of each number: 300 becomes 44, -1 becomes 255, and text that is
    // not a number becomes 0.
    for (const QVariant &v : list)
        bytes.push_back(static_cast<char>(v.toInt() & 0xFF));
    return bytes;
}

int pieceCount(const QString &path)
{
    return int(path.count(QLatin1Char('.'))) + 1;
}

} // namespace

// Guards the reflection calls, since protobuf aborts the process when a field is used with a
// message of another type. Descriptors are compared by address, so a same-named type from another
// descriptor pool does not match.
bool fieldBelongsTo(const Message *message, const FieldDescriptor *field)
{
    return message && field && field->containing_type() == message->GetDescriptor();
}

QPair<QString, QString> splitLastPiece(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return { QString(), path };
    return { path.left(dot), path.mid(dot + 1) };
}

QPair<QString, int> splitIndexedPiece(const QString &piece)
{
    const qsizetype bracket = piece.lastIndexOf(QLatin1Char('['));
    // The shortest usable piece is a[0], four characters; the empty name returned here makes
    // findField fail in the callers.
    if (piece.size() <= 3 || bracket < 0)
        return { QString(), 0 };
    // For items[-1], size 9 and bracket 5 leave a length of 2, so mid(6, 2) reads -1. The 2
    // subtracted covers both brackets.
    const qsizetype length = piece.size() - bracket - 2;
    bool ok = false;
    const int index = length > 0 ? piece.mid(bracket + 1, length).toInt(&ok, 10) : 0;
    return { piece.left(bracket), ok ? index : 0 };
}

// Steps from a message into the submessage named by one piece and also returns the index actually
// used, which normalizePath needs. Brackets are required for a repeated field and refused for a
// singular one.
QPair<Message *, int> resolvePathPiece(Message *message, const QString &piece)
{
    if (!message)
        return { nullptr, 0 };
    const Reflection *reflection = message->GetReflection();
    if (piece.contains(QLatin1Char('['))) {
        const auto [name, written] = splitIndexedPiece(piece);
        const FieldDescriptor *field = findField(message, name);
        if (!field || !field->is_repeated() || !isMessageField(field))
            return { nullptr, 0 };
        const int size = reflection->FieldSize(*message, field);
        // Negative indexes count from the end: with three elements -1 is 2 and -3 is 0, while 3
        // and -4 are rejected. An empty list has no valid index.
        if (size == 0 || written >= size || written < -size)
            return { nullptr, 0 };
        const int index = written < 0 ? written + size : written;
        return { reflection->MutableRepeatedMessage(message, field, index), index };
    }
    const FieldDescriptor *field = findField(message, piece);
    if (!field || field->is_repeated() || !isMessageField(field))
        return { nullptr, 0 };
    // MutableMessage creates the submessage when it is unset, so merely resolving a path can
    // change which fields are present.
    return { reflection->MutableMessage(message, field), 0 };
}

// An empty path means the root itself. When a later piece fails, submessages created on the way
// there remain set.
Message *messageAtPath(Message *root, const QString &path)
{
    if (!root || path.isEmpty())
        return root;
    Message *current = root;
    for (const QString &piece : path.split(QLatin1Char('.'), Qt::KeepEmptyParts)) {
        current = resolvePathPiece(current, piece).first;
        if (!current)
            return nullptr;
    }
    return current;
}

const Message *constMessageAtPath(const Message *root, const QString &path)
{
    if (!root || path.isEmpty())
        return root;
    const Message *current = root;
    for (const QString &piece : path.split(QLatin1Char('.'), Qt::KeepEmptyParts)) {
        const Reflection *reflection = current->GetReflection();
        if (piece.contains(QLatin1Char('['))) {
            const auto [name, written] = splitIndexedPiece(piece);
            const FieldDescriptor *field = findField(current, name);
            if (!field || !field->is_repeated() || !isMessageField(field))
                return nullptr;
            const int size = reflection->FieldSize(*current, field);
            if (size == 0 || written >= size || written < -size)
                return nullptr;
            current = &reflection->GetRepeatedMessage(*current, field,
                                                      written < 0 ? written + size : written);
        } else {
            const FieldDescriptor *field = findField(current, piece);
            if (!field || field->is_repeated() || !isMessageField(field))
                return nullptr;
            // An unset submessage yields protobuf's shared default instance, so a non-null result
            // does not prove that the field is set.
            current = &reflection->GetMessage(*current, field);
        }
    }
    return current;
}

// Replaces negative indexes with real positions: with three items, items[-1].name becomes
// items[2].name. If a piece before the last cannot be resolved, the path comes back unchanged. The
// walk uses resolvePathPiece and so may create unset submessages.
QString normalizePath(Message *root, const QString &path)
{
    if (!path.contains(QLatin1Char('-')))
        return path;
    QStringList pieces = path.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    Message *current = root;
    // The last piece is neither resolved nor rewritten, as it may name a plain field; a path
    // ending in items[-1] keeps that ending.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const auto [next, index] = resolvePathPiece(current, pieces[i]);
        if (!next)
            return path;
        QString &piece = pieces[i];
        const qsizetype dash = piece.indexOf(QLatin1Char('-'));
        const qsizetype close = piece.indexOf(QLatin1Char(']'));
        if (dash >= 0 && close > dash)
            piece.replace(dash, close - dash, QString::number(index));
        current = next;
    }
    return pieces.join(QLatin1Char('.'));
}

// The result says what first is to second: a.b.c against a is GrandChild, and a against a.b.c is
// GrandParent.
PathRelation comparePaths(const QString &first, const QString &second)
{
    const int firstCount = pieceCount(first);
    const int secondCount = pieceCount(second);
    const int depth = std::abs(firstCount - secondCount);
    if (depth != 0) {
        // Plain text prefix on purpose: the models rely on this cheap test, piece boundaries
        // are not checked.
        if (first.startsWith(second))
            return depth == 1 ? PathRelation::Child
                : depth == 2  ? PathRelation::GrandChild
                              : PathRelation::Descendant;
        if (second.startsWith(first))
            return depth == 1 ? PathRelation::Parent
                : depth == 2  ? PathRelation::GrandParent
                              : PathRelation::Ancestor;
        return PathRelation::Unrelated;
    }

    const QString firstLast = splitLastPiece(first).second;
    const QString secondLast = splitLastPiece(second).second;
    const bool firstIndexed = firstLast.contains(QLatin1Char('['));
    const bool secondIndexed = secondLast.contains(QLatin1Char('['));
    // A list and its element count as the same path: items[2] and items give Same. Only the final
    // index is removed, so a[0].items[2] matches a[0].items but not a.items.
    if (firstIndexed != secondIndexed) {
        const QString &indexed = firstIndexed ? first : second;
        const QString &plain = firstIndexed ? second : first;
        if (indexed.left(indexed.lastIndexOf(QLatin1Char('['))) == plain)
            return PathRelation::Same;
    }
    if (first == second)
        return PathRelation::Same;
    if (firstCount == 1)
        return PathRelation::Sibling;
    return splitLastPiece(first).first == splitLastPiece(second).first ? PathRelation::Sibling
                                                                       : PathRelation::Unrelated;
}

// Bytes and group elements give an invalid QVariant, as does a bad index; negative indexes are not
// counted from the end here.
QVariant repeatedFieldValue(const Message *message, const FieldDescriptor *field, int index)
{
    if (!fieldBelongsTo(message, field) || !field->is_repeated())
        return QVariant();
    const Reflection *r = message->GetReflection();
    if (index < 0 || index >= r->FieldSize(*message, field))
        return QVariant();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return r->GetRepeatedDouble(*message, field, index);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return r->GetRepeatedFloat(*message, field, index);
    case FieldDescriptor::CPPTYPE_INT64:
        // The cast picks a type QVariant has a constructor for; int64_t is long on some platforms,
        // which would be ambiguous.
        return qlonglong(r->GetRepeatedInt64(*message, field, index));
    case FieldDescriptor::CPPTYPE_UINT64:
        return qulonglong(r->GetRepeatedUInt64(*message, field, index));
    case FieldDescriptor::CPPTYPE_INT32:
        return int(r->GetRepeatedInt32(*message, field, index));
    case FieldDescriptor::CPPTYPE_UINT32:
        return uint(r->GetRepeatedUInt32(*message, field, index));
    case FieldDescriptor::CPPTYPE_BOOL:
        return r->GetRepeatedBool(*message, field, index);
    case FieldDescriptor::CPPTYPE_ENUM:
        return int(r->GetRepeatedEnumValue(*message, field, index));
    case FieldDescriptor::CPPTYPE_STRING:
        if (field->type() == FieldDescriptor::TYPE_BYTES)
            return QVariant();
        return QString::fromUtf8(r->GetRepeatedString(*message, field, index).c_str());
    case FieldDescriptor::CPPTYPE_MESSAGE:
        if (field->type() == FieldDescriptor::TYPE_GROUP)
            return QVariant();
        return messageToHash(r->GetRepeatedMessage(*message, field, index));
    }
    return QVariant();
}

// A repeated field becomes a list with one entry per element, invalid entries included, so
// positions match element indexes.
QVariant fieldValue(const Message *message, const FieldDescriptor *field)
{
    if (!fieldBelongsTo(message, field))
        return QVariant();
    const Reflection *r = message->GetReflection();
    if (field->is_repeated()) {
        const int size = r->FieldSize(*message, field);
        QVariantList list;
        list.reserve(size);
        for (int i = 0; i < size; ++i)
            list.append(repeatedFieldValue(message, field, i));
        return list;
    }
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return r->GetDouble(*message, field);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return r->GetFloat(*message, field);
    case FieldDescriptor::CPPTYPE_INT64:
        return qlonglong(r->GetInt64(*message, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return qulonglong(r->GetUInt64(*message, field));
    case FieldDescriptor::CPPTYPE_INT32:
        return int(r->GetInt32(*message, field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return uint(r->GetUInt32(*message, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return r->GetBool(*message, field);
    case FieldDescriptor::CPPTYPE_ENUM:
        return int(r->GetEnumValue(*message, field));
    case FieldDescriptor::CPPTYPE_STRING:
        // CPPTYPE_STRING covers both text and bytes; raw bytes need not be valid UTF-8, so they
        // become a list of numbers instead.
        if (field->type() == FieldDescriptor::TYPE_BYTES)
            return bytesToList(r->GetString(*message, field));
        return QString::fromUtf8(r->GetString(*message, field).c_str());
    case FieldDescriptor::CPPTYPE_MESSAGE:
        if (field->type() == FieldDescriptor::TYPE_GROUP)
            return QVariant();
        return messageToHash(r->GetMessage(*message, field));
    }
    return QVariant();
}

int fieldSize(const Message *message, const FieldDescriptor *field)
{
    if (!fieldBelongsTo(message, field) || !field->is_repeated())
        return 0;
    return message->GetReflection()->FieldSize(*message, field);
}

// Conversion is left to QVariant, so the text abc written to an int32 field stores 0 instead of
// keeping the old value. Repeated and message fields are left untouched.
void setFieldValue(Message *message, const FieldDescriptor *field, const QVariant &value)
{
    if (!fieldBelongsTo(message, field) || field->is_repeated())
        return;
    const Reflection *r = message->GetReflection();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_DOUBLE:
        r->SetDouble(message, field, value.toDouble());
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        r->SetFloat(message, field, value.toFloat());
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        r->SetInt64(message, field, value.toLongLong());
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        r->SetUInt64(message, field, value.toULongLong());
        break;
    case FieldDescriptor::CPPTYPE_INT32:
        r->SetInt32(message, field, value.toInt());
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        r->SetUInt32(message, field, value.toUInt());
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        r->SetBool(message, field, value.toBool());
        break;
    case FieldDescriptor::CPPTYPE_ENUM:
        r->SetEnumValue(message, field, value.toInt());
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        if (field->type() == FieldDescriptor::TYPE_BYTES)
            r->SetString(message, field, listToBytes(value));
        else
            r->SetString(message, field, value.toString().toStdString());
        break;
    case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
}

// Overwrites an existing element and never grows the list: with three elements, index 3 is
// ignored. Bytes and message elements stay as they are.
void setRepeatedFieldValue(Message *message, const FieldDescriptor *field, const QVariant &value,
                           int index)
{
    if (!fieldBelongsTo(message, field) || !field->is_repeated())
        return;
    const Reflection *r = message->GetReflection();
    if (index < 0 || index >= r->FieldSize(*message, field))
        return;
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_DOUBLE:
        r->SetRepeatedDouble(message, field, index, value.toDouble());
        break;
    case FieldDescriptor::CPPTYPE_FLOAT:
        r->SetRepeatedFloat(message, field, index, value.toFloat());
        break;
    case FieldDescriptor::CPPTYPE_INT64:
        r->SetRepeatedInt64(message, field, index, value.toLongLong());
        break;
    case FieldDescriptor::CPPTYPE_UINT64:
        r->SetRepeatedUInt64(message, field, index, value.toULongLong());
        break;
    case FieldDescriptor::CPPTYPE_INT32:
        r->SetRepeatedInt32(message, field, index, value.toInt());
        break;
    case FieldDescriptor::CPPTYPE_UINT32:
        r->SetRepeatedUInt32(message, field, index, value.toUInt());
        break;
    case FieldDescriptor::CPPTYPE_BOOL:
        r->SetRepeatedBool(message, field, index, value.toBool());
        break;
    case FieldDescriptor::CPPTYPE_ENUM:
        r->SetRepeatedEnumValue(message, field, index, value.toInt());
        break;
    case FieldDescriptor::CPPTYPE_STRING:
        if (field->type() != FieldDescriptor::TYPE_BYTES)
            r->SetRepeatedString(message, field, index, value.toString().toStdString());
        break;
    case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
}

// Empty text, malformed JSON and JSON whose top level is an array or a plain value all give an
// empty hash.
QVariantHash jsonToVariantHash(const std::string &json)
{
    if (json.empty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        return {};
    return document.object().toVariantHash();
}

// Matches an index and the field path after it: items[-1].color.red captures -1 and color.red. The
// static is built on the first call and shared, so the reference stays valid until program exit.
const QRegularExpression &elementFieldPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[([\\-0-9]+)\\]\\.([a-zA-Z0-9.]+)"));
    return pattern;
}

// Reads field without a null check, so callers test it first. Groups share CPPTYPE_MESSAGE, hence
// the second test.
bool isMessageField(const FieldDescriptor *field)
{
    return field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE
        && field->type() != FieldDescriptor::TYPE_GROUP;
}

// Returns null for an empty name, which is how callers reject an empty path piece or one
// splitIndexedPiece could not split.
const FieldDescriptor *findField(const Message *message, const QString &name)
{
    if (!message || name.isEmpty())
        return nullptr;
    return message->GetDescriptor()->FindFieldByName(name.toStdString());
}
