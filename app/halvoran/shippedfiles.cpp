/*
 * Looks for a shipped file in two places relative to the executable's folder, so the result does
 * not depend on the working directory.
 */
#include "shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shippedfiles {

QString path(const QString &relative)
{
    const QDir executableDir(QCoreApplication::applicationDirPath());
    const QString beside = executableDir.filePath(relative);
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath folds the ".." steps, which keeps the returned path readable.
    const QString installed = QDir::cleanPath(
        executableDir.filePath(QStringLiteral(ZK_INSTALLED_DATA_FROM_BIN "/") + relative));
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace shippedfiles
