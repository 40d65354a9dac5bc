#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QFile;
class QIODevice;
class QSaveFile;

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

// The same guarantee for a file written in several steps, or for several files that must all be
// written before any of them replaces its old file: commit() makes it the new file; without a
// commit (a failure, a cancel, a destroyed writer, a killed process) the old file stays as it was.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    // Puts every byte written so far on the disk without replacing anything yet. Several files
    // that replace their old files together are synced first and committed after, so that the
    // commits follow each other in a few microseconds instead of one disk sync apart.
    bool sync();
    bool commit();
    // Drops what was written; the old file stays.
    void cancel();
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_direct;
};

// Writes all of data, write after write while the device takes only a part: a nearly full disk
// takes what fits and reports success for that part, and only the next write fails and so carries
// the system's reason ("No space left on device") in the device's errorString(). False when a
// write fails; the device's errorString() then says why.
bool writeFully(QIODevice &device, const char *data, qint64 size);
