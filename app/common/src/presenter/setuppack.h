#pragma once

#include <QString>
#include <memory>

namespace google::protobuf {
class Message;
}

// Setup packs (".zkmtc"): the maths, table channels and user channels of a client document in
// one sealed configuration package, as an api::MarivaneClientConfig behind the header
// "zkmtc 1". The client document may be an api::HalvoranClientConfig or an
// api::MarivaneClientConfig. Every function writes a user text to error (when given) on failure.

inline constexpr char setupPackHeader[] = "zkmtc 1";
// Larger files are refused before they are read; a pack of three sections is far smaller.
inline constexpr qint64 setupPackMaxFileSize = 64ll * 1024 * 1024;

bool buildSetupPack(const google::protobuf::Message &client, google::protobuf::Message *pack,
                    QString *error = nullptr);
// A new client document with the pack's three sections; the given one is not changed.
std::shared_ptr<google::protobuf::Message> applySetupPack(const google::protobuf::Message &client,
                                                          const google::protobuf::Message &pack,
                                                          QString *error = nullptr);
// Replaces the whole content of pack; after a failure pack may be partly filled.
bool readSetupPack(const QString &path, google::protobuf::Message *pack, QString *error = nullptr);
// Replaces the file; a failed write keeps the old one.
bool writeSetupPack(const QString &path, const google::protobuf::Message &pack,
                    QString *error = nullptr);
