#pragma once

#include "configurationcommand.h"

#include <QString>
#include <QVariant>

class ChannelManagerCommon;
class ConfigRoot;
namespace google::protobuf {
class Message;
}

// The path-addressed edit commands and reads over one configuration document. Each works on the
// root's document in place and announces its change through the root's signals; failures are
// logged and leave the document as it was. Undo, the common tail after a command and the choice
// of root belong to the presenter.
namespace ConfigCommands {

// The parent message of a command's target (`parentPath`, cut from `path`), or null after
// logging "Invalid path" with `path`. A path that does not resolve creates nothing on the way.
google::protobuf::Message *resolveParent(google::protobuf::Message *document,
                                         const QString &parentPath, const QString &path);

// The value at `path` (a whole list for a repeated field), invalid after a logged failure.
QVariant read(ConfigRoot &root, const QString &path);
// The element count of the repeated field at `path`; 0 after a logged failure.
int size(ConfigRoot &root, const QString &path);

// Writes one scalar; true when the stored value changed (its old value then in `before`).
// `signal` emits dataChanged(path) for a change.
bool edit(ConfigRoot &root, const QString &path, const QVariant &value, bool signal,
          QVariant *before = nullptr);
void append(ConfigRoot &root, const QString &path, const QVariant &value);
void remove(ConfigRoot &root, const QString &path);
void resize(ConfigRoot &root, const QString &path, const QVariant &value);
void duplicate(ConfigRoot &root, const QString &path, const QVariant &value);
void move(ConfigRoot &root, const QString &path, const QVariant &value);
void tableResize(ConfigRoot &root, const QString &path, const QVariant &value);
void tableSort(ConfigRoot &root, const QString &path, bool columns);
void recursizeOverwrite(ConfigRoot &root, const QString &path, const QVariant &value);

// Files: a message in a configuration package of its own. Whether the load changed anything.
bool fileLoad(ConfigRoot &root, const QString &path, const QVariant &value);
void fileSave(ConfigRoot &root, const QString &path, const QVariant &value);

// DBC files: export of the CAN message group at `path` to the file `value`, import of a DBC
// file (a path or "file://" URL in `value`) appended to the list at `path`: enumerations for a
// field named "enums", a transmit group when its name holds "tx" or "transmit", else a receive
// group. Failures are logged warnings; the document then stays as it was. The export needs a
// catalogue; the import ties signals to channels only through one over the channel database.
void dbcExport(ConfigRoot &root, const QString &path, const QVariant &value,
               ChannelManagerCommon *channels);
void dbcImport(ConfigRoot &root, const QString &path, const QVariant &value,
               ChannelManagerCommon *channels);

// Whether a command may have changed the top-level field `section` of its document: a command
// whose target lies under another top-level field cannot have. Commands that do not name their
// target by path (none so far) and whole-document targets count as touching every section.
bool mayTouch(ConfigurationCommand::Cmd cmd, const QString &path, const QVariant &value,
              const QString &section);

} // namespace ConfigCommands
