#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace google::protobuf {
class Descriptor;
class Message;
} // namespace google::protobuf

// Writes the binary serialisation of `message` so that a failure (full disk, crash) leaves any
// previous file whole. Returns whether the file now holds the message; on failure `error`, when
// given, receives why in words for the user.
bool saveMessageToFile(const QString &path, std::shared_ptr<google::protobuf::Message> message,
                       QString *error = nullptr);
// Replaces `target`'s content with the file's. A file that cannot be opened leaves `target` as it
// was; a damaged one leaves it empty, never half parsed.
bool loadMessageFromFile(const QString &path, std::shared_ptr<google::protobuf::Message> target,
                         QString *error = nullptr);

// Single messages kept in configuration packages of their own, with the message's type named in
// the package header ("<package.Type> 1").
namespace MessagePackage {

QString headerFor(const google::protobuf::Descriptor *type);
// Serialises `message` into a package at `fileName`; a failed write is logged ("Failed to save
// file") and false, as is a message that does not serialise (silently). `error`, when given,
// receives why.
bool save(const QString &fileName, const google::protobuf::Message &message,
          QString *error = nullptr);
// A new message of `prototype`'s type parsed from `bytes`, or null after logging "Failed to
// parse load file contents".
std::unique_ptr<google::protobuf::Message> parse(const google::protobuf::Message &prototype,
                                                 const QByteArray &bytes);

} // namespace MessagePackage
