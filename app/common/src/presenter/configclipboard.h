#pragma once

#include <QString>
#include <QVariant>

class ConfigRoot;
class QMimeData;

// What the Copy, Paste and JSON commands need of a clipboard. The application uses the system's;
// tests and tools can hand the commands a clipboard of their own.
class ConfigClipboard
{
public:
    virtual ~ConfigClipboard() = default;
    virtual const QMimeData *mimeData() const = 0;
    // Takes ownership of `data`, replacing the clipboard's content.
    virtual void setMimeData(QMimeData *data) = 0;
    virtual void setText(const QString &text) = 0;
    virtual void clear() = 0;

    // The system clipboard of the running application.
    static ConfigClipboard &system();
};

namespace ConfigCommands {

// Puts the messages at the value's paths (or at `path`) on the clipboard; changes no document.
void copy(ConfigRoot &root, const QString &path, const QVariant &value, ConfigClipboard &clipboard);
// Inserts the clipboard's messages of the list's element type into the list at `path`.
void paste(ConfigRoot &root, const QString &path, const ConfigClipboard &clipboard);
// The whole document as indented JSON text; an empty clipboard without a document.
void putJson(const ConfigRoot &root, ConfigClipboard &clipboard);

} // namespace ConfigCommands
