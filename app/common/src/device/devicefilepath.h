#pragma once

#include <QLoggingCategory>
#include <QString>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcDeviceFiles)

namespace devicefiles {

// Paths handed to the asset folders come from QML and from whatever a device or a user names, so
// they must stay below the folder they address: the cleaned relative form, or nothing for an
// empty name, an absolute path, a backslash (a Windows separator that would read as a name here)
// or any ".." step.
std::optional<QString> cleanRelativePath(const QString &path);

// Writes the whole of data to path. A regular file goes through QSaveFile, so a failed write keeps
// the old content; an existing file that is not a regular one (a device, a pipe) is written
// in place, since replacing it with a regular file would break it. On failure gives false and
// sets error to the file error text.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error);

} // namespace devicefiles
