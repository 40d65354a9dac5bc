#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

struct XXH64_state_s;

// The digest text of bytes handed over piece by piece, as FileHashCache::hashFile gives it for a
// file of the same bytes: a transfer hashes what it writes, so the finished file needs no second
// pass. xxHash stays behind the source.
class FileDigestStream
{
public:
    FileDigestStream();
    ~FileDigestStream();
    FileDigestStream(FileDigestStream &&) noexcept;
    FileDigestStream &operator=(FileDigestStream &&) noexcept;

    // False when the hash state could not be made; add() and text() then do nothing.
    bool isValid() const { return bool(m_state); }
    void add(const char *data, qsizetype size);
    QString text() const;

private:
    struct StateDeleter
    {
        void operator()(XXH64_state_s *state) const;
    };
    std::unique_ptr<XXH64_state_s, StateDeleter> m_state;
};

struct FileHashCacheEntry
{
    QString hash;
    QDateTime modified; // the file's modification time when it was hashed
    qlonglong size = 0; // and its size
};

// Digest texts of local files: XXH64 with seed 0 of the whole content as 16 lower-case hex
// digits. A file is hashed again only when its modification time or size changed, because the
// sync check hashes every downloaded log on the GUI thread after every list and transfer. A change
// that keeps both goes unnoticed.
class FileHashCache
{
public:
    static constexpr int kCapacity = 1000;
    static constexpr int kEvictCount = 50;
    static constexpr qint64 kReadBlock = 65536;

    // Empty when nothing is at the path, it is not a regular file, or it cannot be read.
    QString fileHash(const QString &path);
    // Records a digest computed elsewhere (while the file was written) for the file as it is now.
    void store(const QString &path, const QString &hash);
    int size() const { return int(m_entries.size()); }

    // One uncached pass over the file.
    static QString hashFile(const QString &path);
    static QString digestText(quint64 digest);

private:
    void insert(const QString &path, FileHashCacheEntry entry);

    QHash<QString, FileHashCacheEntry> m_entries;
};
