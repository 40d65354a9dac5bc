/*
 * Computes XXH64 digest texts, either from bytes handed over in pieces or from a file read in
 * blocks, and remembers them by path. fileHash() answers from the cache while the modification
 * time and size match, and otherwise reads the file through hashFile(). An empty text stands for
 * failure and is not cached, so a file that failed is tried again on the next call.
 */
#include "filehashcache.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <xxhash.h>

void FileDigestStream::StateDeleter::operator()(XXH64_state_s *state) const
{
    XXH64_freeState(state);
}

FileDigestStream::FileDigestStream()
    : m_state(XXH64_createState())
{
    // A failed reset drops the state, which leaves a null pointer as the one sign of an unusable
    // stream.
    if (m_state && XXH64_reset(m_state.get(), 0) == XXH_ERROR)
        m_state.reset();
}

FileDigestStream::~FileDigestStream() = default;
// A moved-from stream holds no state, so it reads as invalid.
FileDigestStream::FileDigestStream(FileDigestStream &&) noexcept = default;
FileDigestStream &FileDigestStream::operator=(FileDigestStream &&) noexcept = default;

void FileDigestStream::add(const char *data, qsizetype size)
{
    if (m_state)
        XXH64_update(m_state.get(), data, size_t(size));
}

QString FileDigestStream::text() const
{
    // Taking the digest does not alter the state, so more bytes may be added afterwards.
    return m_state ? FileHashCache::digestText(XXH64_digest(m_state.get())) : QString();
}

QString FileHashCache::digestText(quint64 digest)
{
    // Padded to a fixed width: 255 gives "00000000000000ff".
    return QStringLiteral("%1").arg(digest, 16, 16, QLatin1Char('0'));
}

QString FileHashCache::hashFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const std::unique_ptr<XXH64_state_t, decltype(&XXH64_freeState)> state(XXH64_createState(),
                                                                           &XXH64_freeState);
    if (!state || XXH64_reset(state.get(), 0) == XXH_ERROR)
        return QString();
    QByteArray block(kReadBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), kReadBlock);
        // A negative count is a read error and voids the digest; zero is the end of the file, so
        // an empty file still gets one.
        if (got < 0)
            return QString();
        if (got == 0)
            break;
        if (XXH64_update(state.get(), block.constData(), size_t(got)) == XXH_ERROR)
            return QString();
    }
    return digestText(XXH64_digest(state.get()));
}

QString FileHashCache::fileHash(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QString();
    // Taken before hashing: if the file changes during the read, the entry carries the older time
    // and size and the next call can notice.
    const QDateTime modified = info.lastModified();
    const qlonglong size = info.size();

    const auto cached = m_entries.constFind(path);
    if (cached != m_entries.constEnd() && cached->modified == modified && cached->size == size)
        return cached->hash;

    const QString hash = hashFile(path);
    if (hash.isEmpty())
        return QString();
    insert(path, { hash, modified, size });
    return hash;
}

void FileHashCache::store(const QString &path, const QString &hash)
{
    // Time and size are read here, so the file must already be fully written at its final path.
    const QFileInfo info(path);
    if (hash.isEmpty() || !info.isFile())
        return;
    insert(path, { hash, info.lastModified(), info.size() });
}

void FileHashCache::insert(const QString &path, FileHashCacheEntry entry)
{
    // At 1000 entries 50 go, and the new one makes 951. A lost entry costs only another hash.
    if (m_entries.size() >= kCapacity) {
        // No order to speak of: whichever entries the map happens to hold first go.
        auto it = m_entries.begin();
        for (int removed = 0; removed < kEvictCount && it != m_entries.end(); ++removed)
            it = m_entries.erase(it);
    }
    m_entries.insert(path, std::move(entry));
}
