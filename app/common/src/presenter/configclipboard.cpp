/*
 * Copies protobuf messages of a configuration to the clipboard, pastes them into repeated fields
 * and exports the document as JSON text. copy() and paste() meet in the MIME type, which is built
 * from the application name and the message type, so a paste finds only data of the type its
 * target field holds. Both payload forms go through ConfigPackage, and the list form also needs
 * the same stream version on both sides. The clipboard is passed in as an interface, with system()
 * supplying the real one.
 */
#include "configclipboard.h"

#include "configcommands.h"
#include "configlog.h"
#include "configpackage.h"
#include "configroot.h"
#include "protobufreflection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// The application's clipboard, looked up on every use: the presenter may outlive or predate the
// application object.
class SystemClipboard final : public ConfigClipboard
{
public:
    const QMimeData *mimeData() const override { return QGuiApplication::clipboard()->mimeData(); }
    void setMimeData(QMimeData *data) override { QGuiApplication::clipboard()->setMimeData(data); }
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
    void clear() override { QGuiApplication::clipboard()->clear(); }
};

// Clipboard payloads are sealed configuration packages. The clipboard carries one message under
// "application/<app>/<Type>" and every copied message, as a QDataStream list block, under
// "application/<app>/<Type>[]".
QString mimeTypeFor(const std::string &shortTypeName, bool list)
{
    // Spaces are dropped from the application name: "My App" with type "Channel" gives
    // "application/MyApp/Channel", and "[]" is appended for the list form. Copy and paste must
    // both use this function, or the formats no longer match.
    QString app = QCoreApplication::applicationName();
    app.remove(QLatin1Char(' '));
    QString mime = QLatin1String("application/") + app + QLatin1Char('/')
        + QString::fromStdString(shortTypeName);
    if (list)
        mime += QLatin1String("[]");
    return mime;
}

} // namespace

ConfigClipboard &ConfigClipboard::system()
{
    static SystemClipboard clipboard;
    return clipboard;
}

namespace ConfigCommands {

// Collects the paths, serialises the messages they lead to and publishes them in two formats.
// Paths that are invalid, of another type or not serialisable are logged and skipped. If nothing
// remains, the function returns before touching the clipboard, so its earlier content survives.
void copy(ConfigRoot &root, const QString &path, const QVariant &value, ConfigClipboard &clipboard)
{
    QStringList paths;
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        paths = value.toStringList();
    } else if (value.canConvert<QVariantList>()) {
        for (const QVariant &entry : value.toList()) {
            const QString text = entry.toString();
            if (!text.isEmpty())
                paths << text;
        }
    }
    // The single path is only a fallback for when the value yields no paths.
    if (paths.isEmpty() && !path.isEmpty())
        paths << path;
    if (paths.isEmpty()) {
        qCInfo(lcConfig) << "Copy: no paths";
        return;
    }

    std::string typeName;
    QList<QByteArray> serialised;
    for (const QString &p : paths) {
        const Message *message = constMessageAtPath(root.message(), p);
        if (!message) {
            qCInfo(lcConfig).noquote() << "Invalid path" << p;
            continue;
        }
        const std::string &name = message->GetDescriptor()->name();
        // The first message found sets the type for the whole copy, because one MIME type has to
        // describe all entries.
        if (typeName.empty()) {
            typeName = name;
        } else if (name != typeName) {
            qCInfo(lcConfig).noquote()
                << "Copy: skipping path of mixed type" << p << QString::fromStdString(name)
                << "expected" << QString::fromStdString(typeName);
            continue;
        }
        std::string bytes;
        if (!message->SerializeToString(&bytes)) {
            qCInfo(lcConfig).noquote() << "Copy: serialize failed" << p;
            continue;
        }
        serialised << QByteArray::fromStdString(bytes);
    }
    if (serialised.isEmpty())
        return;

    QByteArray listBlock;
    {
        QDataStream stream(&listBlock, QIODevice::WriteOnly);
        // Pinned to the version paste() reads with, so the block does not depend on the default of
        // the Qt release in use.
        stream.setVersion(QDataStream::Qt_6_0);
        stream << qint32(serialised.size());
        for (const QByteArray &bytes : serialised)
            stream << bytes;
    }
    auto *mime = new QMimeData;
    // The single format carries just the first message; paste() turns to it when the list format
    // gives nothing.
    mime->setData(mimeTypeFor(typeName, false), ConfigPackage::packageToString(serialised.first()));
    mime->setData(mimeTypeFor(typeName, true), ConfigPackage::packageToString(listBlock));
    // The clipboard takes ownership of the MIME object, so it must not be deleted here.
    clipboard.setMimeData(mime);
}

// Inserts the clipboard's messages into the repeated message field the path names. A plain field
// path appends, while an indexed path inserts directly after that element. Target and payload are
// checked before the first change, so an early return leaves the document unmodified and announces
// no rows.
void paste(ConfigRoot &root, const QString &path, const ConfigClipboard &clipboard)
{
    const auto [parentPath, last] = splitLastPiece(path);
    Message *parent = ConfigCommands::resolveParent(root.message(), parentPath, path);
    if (!parent)
        return;

    QString name = last;
    QString listPath = path;
    int position = -1; // the end
    if (last.contains(QLatin1Char('['))) {
        const auto [fieldName, index] = splitIndexedPiece(last);
        name = fieldName;
        listPath = parentPath.isEmpty() ? name : parentPath + QLatin1Char('.') + name;
        // Index 1 gives position 2, just after the element; a negative index gives 0, the front of
        // the list.
        position = std::max(index + 1, 0);
    }
    const FieldDescriptor *field = findField(parent, name);
    if (!field || !field->is_repeated() || !isMessageField(field))
        return;
    const Reflection *r = parent->GetReflection();
    const int size = r->FieldSize(*parent, field);
    // Both the "end" marker and an index past the last element become an append.
    if (position < 0 || position > size)
        position = size;

    const QMimeData *mime = clipboard.mimeData();
    if (!mime) {
        qCInfo(lcConfig) << "No mime data";
        return;
    }
    const std::string &typeName = field->message_type()->name();
    QList<QByteArray> messages;
    const QString listFormat = mimeTypeFor(typeName, true);
    if (mime->hasFormat(listFormat)) {
        const QByteArray block = ConfigPackage::unpackFromString(mime->data(listFormat));
        QDataStream stream(block);
        stream.setVersion(QDataStream::Qt_6_0);
        qint32 count = 0;
        stream >> count;
        // The count only limits the loop; each array is read as far as the block holds it.
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QByteArray bytes;
            stream >> bytes;
            // A truncated block ends the loop here, keeping the messages that were read completely
            // before it.
            if (stream.status() != QDataStream::Ok)
                break;
            if (!bytes.isEmpty())
                messages << bytes;
        }
    }
    // Reached with an empty list if the list format is absent or held no usable message; the
    // single format is then tried.
    if (messages.isEmpty()) {
        const QByteArray single = mime->data(mimeTypeFor(typeName, false));
        if (single.isEmpty()) {
            qCInfo(lcConfig) << "Mime data empty";
            return;
        }
        const QByteArray bytes = ConfigPackage::unpackFromString(single);
        if (bytes.isEmpty()) {
            qCInfo(lcConfig) << "DecodeMime data empty";
            return;
        }
        messages << bytes;
    }

    const int k = int(messages.size());
    // At least one message exists by now, so the announced range is never empty. Nothing returns
    // between this signal and endInsertRows(), which keeps the two paired for listening models.
    emit root.beginInsertRows(listPath, position, position + k - 1);
    for (int j = 0; j < k; ++j) {
        Message *element = r->AddMessage(parent, field);
        // A failed parse keeps what was read: the row is already announced.
        element->ParseFromArray(messages[j].constData(), int(messages[j].size()));
        // Protobuf can only append to a repeated field, so each new element is swapped back to its
        // place. With three elements, position 2 and two messages, the first moves from index 3 to
        // 2 and the second from 4 to 3, leaving the old third element last with the order of the
        // others intact.
        for (int at = r->FieldSize(*parent, field) - 1; at > position + j; --at)
            r->SwapElements(parent, field, at, at - 1);
    }
    emit root.endInsertRows(listPath);
}

// Puts the whole document on the clipboard as indented JSON. The clipboard is cleared first, so
// without a message it ends up empty instead of keeping older content.
void putJson(const ConfigRoot &root, ConfigClipboard &clipboard)
{
    clipboard.clear();
    if (!root.hasMessage())
        return;
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    // Prints primitive fields that hold their default value too; the JSON printer would otherwise
    // omit them.
    options.always_print_primitive_fields = true;
    // Keeps the names as written in the .proto definition instead of converting them to
    // lowerCamelCase.
    options.preserve_proto_field_names = true;
    std::string json;
    (void)google::protobuf::util::MessageToJsonString(*root.message(), &json, options);
    clipboard.setText(QString::fromStdString(json));
}

} // namespace ConfigCommands
