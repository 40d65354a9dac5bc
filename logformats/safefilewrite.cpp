#include "safefilewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool writeFully(QIODevice &device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

SafeFileWriteResult writeFileSafely(const QString &path, const char *data, qint64 size)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return { SafeFileWriteResult::OpenFailed, file.errorString() };
        if (!writeFully(file, data, size) || !file.flush())
            return { SafeFileWriteResult::WriteFailed, file.errorString() };
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return { SafeFileWriteResult::OpenFailed, file.errorString() };
    if (!writeFully(file, data, size)) {
        SafeFileWriteResult result { SafeFileWriteResult::WriteFailed, file.errorString() };
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return { SafeFileWriteResult::WriteFailed, file.errorString() };
    return {};
}
