#include "safefilewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

SafeFileWriteResult writeFileSafely(const QString &path, const char *data, qint64 size)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return { SafeFileWriteResult::OpenFailed, file.errorString() };
        if (file.write(data, size) != size || !file.flush())
            return { SafeFileWriteResult::WriteFailed, file.errorString() };
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return { SafeFileWriteResult::OpenFailed, file.errorString() };
    if (file.write(data, size) != size) {
        SafeFileWriteResult result { SafeFileWriteResult::WriteFailed, file.errorString() };
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return { SafeFileWriteResult::WriteFailed, file.errorString() };
    return {};
}
