/*
 * Writes files through one of two devices that open() chooses: QSaveFile for a regular or new
 * target, QFile for an existing target of another kind. Both pointers null means nothing is open,
 * and write, sync and commit then return false. Call open, write as often as needed, sync if
 * wanted, then commit; a failed write or sync cancels the writer, so nothing can be committed
 * after it.
 */
#include "safefilewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool writeFully(QIODevice &device, const char *data, qint64 size)
{
    while (size > 0) {
        const qint64 written = device.write(data, size);
        // Zero counts as failure too; otherwise a device that takes nothing would keep the loop
        // running.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

SafeFileWriteResult writeFileSafely(const QString &path, const char *data, qint64 size)
{
    SafeFileWriter file(path);
    if (!file.open())
        return { SafeFileWriteResult::OpenFailed, file.errorString() };
    if (!file.write(data, size) || !file.commit())
        return { SafeFileWriteResult::WriteFailed, file.errorString() };
    return {};
}

SafeFileWriter::SafeFileWriter(const QString &path)
    : m_path(path)
{
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::open()
{
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        m_direct = std::make_unique<QFile>(m_path);
        if (m_direct->open(QIODevice::WriteOnly))
            return true;
        m_error = m_direct->errorString();
        m_direct.reset();
        return false;
    }
    m_save = std::make_unique<QSaveFile>(m_path);
    if (m_save->open(QIODevice::WriteOnly))
        return true;
    m_error = m_save->errorString();
    m_save.reset();
    return false;
}

bool SafeFileWriter::write(const char *data, qint64 size)
{
    QFileDevice *device = m_save ? static_cast<QFileDevice *>(m_save.get()) : m_direct.get();
    if (!device)
        return false;
    if (writeFully(*device, data, size))
        return true;
    // The reason must be copied first: cancel() destroys the device that holds it.
    m_error = device->errorString();
    cancel();
    return false;
}

bool SafeFileWriter::sync()
{
    QFileDevice *device = m_save ? static_cast<QFileDevice *>(m_save.get()) : m_direct.get();
    if (!device)
        return false;
    if (!device->flush()) {
        m_error = device->errorString();
        cancel();
        return false;
    }
    // flush() hands Qt's buffer to the system; fsync puts it on the disk.
    if (m_save && ::fsync(m_save->handle()) != 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        cancel();
        return false;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    bool ok = false;
    if (m_save) {
        ok = m_save->commit();
        if (!ok)
            m_error = m_save->errorString();
        // Released on success and failure alike, so a second commit returns false.
        m_save.reset();
    } else if (m_direct) {
        ok = m_direct->flush();
        if (!ok)
            m_error = m_direct->errorString();
        m_direct.reset();
    }
    return ok;
}

void SafeFileWriter::cancel()
{
    // A direct target is merely closed here; bytes already sent to it stay sent.
    if (m_save)
        m_save->cancelWriting();
    m_save.reset();
    m_direct.reset();
}
