#pragma once

#include <QString>
#include <QtGlobal>

// Writes a whole file so that a failure never leaves a half-written one behind: a regular file
// (or a new one) goes through QSaveFile and replaces the old file only once every byte is on disk.
// A target that exists and is not a regular file (a device node, a pipe) cannot be replaced by a
// rename, and must not be: it is opened and written directly, and the flush decides. That is also
// how /dev/full reports a short write.
struct SafeFileWriteResult
{
    enum Status {
        Written,
        OpenFailed,
        WriteFailed,
    };

    Status status = Written;
    QString errorString;

    bool ok() const { return status == Written; }
};

SafeFileWriteResult writeFileSafely(const QString &path, const char *data, qint64 size);
