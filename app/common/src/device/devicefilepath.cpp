/*
 * Checks relative paths textually before they are joined to a folder, and writes whole files,
 * either in place or through a temporary file that takes the target's place on commit.
 */
#include "devicefilepath.h"

#include "safefilewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcDeviceFiles, "zelkor.devicefiles")

namespace devicefiles {

std::optional<QString> cleanRelativePath(const QString &path)
{
    if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/'))
        || QDir::isAbsolutePath(path))
        return std::nullopt;
    const QStringList steps = path.split(QLatin1Char('/'));
    // Tested before cleaning, because cleanPath() would fold "a/../b" into "b" and hide the step.
    for (const QString &step : steps) {
        if (step == QLatin1String(".."))
            return std::nullopt;
    }
    const QString cleaned = QDir::cleanPath(path);
    // "." and "./" clean to ".", the folder itself, which names no file.
    if (cleaned.isEmpty() || cleaned == QLatin1String("."))
        return std::nullopt;
    return cleaned;
}

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    // A directory is left to QSaveFile, which refuses to open it and supplies the error text.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            && writeFully(file, data.constData(), data.size()) && file.error() == QFile::NoError)
            return true;
        *error = file.errorString();
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && writeFully(file, data.constData(), data.size())
        && file.commit())
        return true;
    *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace devicefiles
