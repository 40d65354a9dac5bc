#pragma once

#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <string>

namespace google::protobuf {
class FieldDescriptor;
class Message;
} // namespace google::protobuf

// Text paths into any protobuf document ("gridGroups[0].gridViews[-1].name"), resolved through
// descriptors and reflection, plus the conversions between field values and QVariant. Stateless;
// nothing here logs, callers report failures. Every function accepts null pointers and fields of
// the wrong kind and answers "nothing" instead of letting protobuf abort.

// How a first path stands to a second one. `Same` also covers a list against one of its elements.
enum class PathRelation {
    Same = 0,
    Sibling = 1,
    Child = 2,
    GrandChild = 3,
    Descendant = 4,
    Parent = 5,
    GrandParent = 6,
    Ancestor = 7,
    Unrelated = 8,
};

// The field of that name in the message's type; null for a null message or an empty name.
const google::protobuf::FieldDescriptor *findField(const google::protobuf::Message *message,
                                                   const QString &name);
// A singular or repeated message field (groups are not messages here).
bool isMessageField(const google::protobuf::FieldDescriptor *field);

// What follows a list's path in the path of a change below one of its elements:
// "[index].field.path", capturing the index (1) and the field path (2).
const QRegularExpression &elementFieldPattern();

// Cut at the last "." into (parent, last piece); a path without "." has the empty parent.
QPair<QString, QString> splitLastPiece(const QString &path);
// "name[12]" -> ("name", 12). Pieces of three characters or fewer, or without "[", give ("", 0);
// an index that is not a number gives 0. The last character is dropped as the "]".
QPair<QString, int> splitIndexedPiece(const QString &piece);

// One piece against `message`: the sub-message it names (singular sub-messages are created when
// absent) and the element index actually used after a negative index was turned around.
QPair<google::protobuf::Message *, int> resolvePathPiece(google::protobuf::Message *message,
                                                         const QString &piece);
// The sub-message named by `path`, the root itself for the empty path, null when any piece fails.
// Marks every singular sub-message on the way as present.
google::protobuf::Message *messageAtPath(google::protobuf::Message *root, const QString &path);
// The same walk without creating anything: for checking a path before a command touches the
// document. Absent singular sub-messages resolve to their (read-only) default instance.
const google::protobuf::Message *constMessageAtPath(const google::protobuf::Message *root,
                                                    const QString &path);
// Replaces negative indices in every piece but the last by the index they stand for.
QString normalizePath(google::protobuf::Message *root, const QString &path);
PathRelation comparePaths(const QString &first, const QString &second);

// Reads a singular field, or a whole repeated field as a QVariantList.
QVariant fieldValue(const google::protobuf::Message *message,
                    const google::protobuf::FieldDescriptor *field);
// One element of a repeated field; invalid outside 0..size-1 or for a singular field.
QVariant repeatedFieldValue(const google::protobuf::Message *message,
                            const google::protobuf::FieldDescriptor *field, int index);
// Element count of a repeated field; 0 for anything else.
int fieldSize(const google::protobuf::Message *message,
              const google::protobuf::FieldDescriptor *field);
// Writes a singular scalar field; message, group and repeated fields are left alone.
void setFieldValue(google::protobuf::Message *message,
                   const google::protobuf::FieldDescriptor *field, const QVariant &value);
// Writes one existing element of a repeated scalar field.
void setRepeatedFieldValue(google::protobuf::Message *message,
                           const google::protobuf::FieldDescriptor *field, const QVariant &value,
                           int index);
// A JSON object as QVariantHash; anything else (array, parse error, empty text) gives {}.
QVariantHash jsonToVariantHash(const std::string &json);

// True when `field` belongs to `message`'s type (reflection aborts otherwise).
bool fieldBelongsTo(const google::protobuf::Message *message,
                    const google::protobuf::FieldDescriptor *field);
