/*
 * Stores protobuf messages in two forms. saveMessageToFile and loadMessageFromFile work with the
 * bare serialised bytes, while MessagePackage hands the bytes to ConfigPackage with a header
 * naming the message type. Failures come back as false or null, and the functions that take an
 * error pointer pass it a text for the caller.
 */
#include "messagefile.h"

#include "configlog.h"
#include "configpackage.h"
#include "safefilewrite.h"

#include <QFile>
#include <climits>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

Q_LOGGING_CATEGORY(lcConfig, "zelkor.config")

using google::protobuf::Message;

namespace {

// Always returns false, so a caller can set the text and leave in one statement; error may be
// null.
bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool saveMessageToFile(const QString &path, std::shared_ptr<Message> message, QString *error)
{
    if (!message)
        return failWith(error, QStringLiteral("Nothing to save"));
    std::string bytes;
    if (!message->SerializeToString(&bytes)) {
        qCInfo(lcConfig).noquote() << "Failed to serialize message for" << path;
        return failWith(error, QStringLiteral("The document cannot be serialised"));
    }
    const SafeFileWriteResult written = writeFileSafely(path, bytes.data(), qint64(bytes.size()));
    // The two failure kinds differ only in what is logged; the caller gets errorString for both.
    if (written.status == SafeFileWriteResult::OpenFailed)
        qCInfo(lcConfig).noquote() << "Failed to open file for writing" << path;
    else if (!written.ok())
        qCInfo(lcConfig).noquote() << "Failed to write file" << path << written.errorString;
    if (!written.ok())
        return failWith(error, written.errorString);
    return true;
}

bool loadMessageFromFile(const QString &path, std::shared_ptr<Message> target, QString *error)
{
    if (!target)
        return failWith(error, QStringLiteral("Nothing to load into"));
    QFile file(path);
    // A file that cannot be opened leaves the target as it was, while the later failures clear it.
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, file.errorString());
    // Protobuf parses at most 2 GiB; anything larger cannot be a document of ours.
    if (file.size() > INT_MAX) {
        qCInfo(lcConfig).noquote() << "File too large to parse" << path;
        target->Clear();
        return failWith(error, QStringLiteral("The file is too large"));
    }
    const QByteArray bytes = file.readAll();
    // A failed parse can leave some fields filled in, so the target is cleared. The cast is in
    // range thanks to the size check above.
    if (!target->ParseFromArray(bytes.constData(), int(bytes.size()))) {
        qCInfo(lcConfig).noquote() << "Failed to parse" << path;
        target->Clear();
        return failWith(error, QStringLiteral("The file is not a configuration"));
    }
    return true;
}

namespace MessagePackage {

// The full type name, a space and 1: a type a.B gives "a.B 1". Renaming a message or its protobuf
// package therefore changes the header.
QString headerFor(const google::protobuf::Descriptor *type)
{
    return QString::fromStdString(type->full_name()) + QLatin1String(" 1");
}

bool save(const QString &fileName, const Message &message, QString *error)
{
    std::string bytes;
    if (!message.SerializeToString(&bytes))
        return failWith(error, QStringLiteral("The message cannot be serialised"));
    if (!ConfigPackage::packageToFileWithHeader(fileName, headerFor(message.GetDescriptor()),
                                                QByteArray::fromStdString(bytes), error)) {
        qCWarning(lcConfig).noquote() << "Failed to save file" << fileName;
        return false;
    }
    return true;
}

// The prototype only supplies the concrete type; its contents are not copied. The caller owns the
// result, which is null when the bytes do not parse.
std::unique_ptr<Message> parse(const Message &prototype, const QByteArray &bytes)
{
    std::unique_ptr<Message> parsed(prototype.New());
    if (!parsed->ParseFromArray(bytes.constData(), int(bytes.size()))) {
        qCInfo(lcConfig) << "Failed to parse load file contents";
        return nullptr;
    }
    return parsed;
}

} // namespace MessagePackage
