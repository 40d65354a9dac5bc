/*
 * Keeps one list of file names per asset sub-folder and reads, hashes, writes and deletes files
 * below the common root. refresh() fills the lists from disk; files(), hashes() and clearFiles()
 * work from those lists, so they follow the last scan and not the folders' present content. Calls
 * that take a relative path resolve it through absolutePath() first and touch no file when it
 * gives no value.
 */
#include "filecollection.h"

#include "devicefilepath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// The patterns decide what the collection sees: a file with another extension in the same folder
// is not listed, hashed or cleared.
const QStringList imagePatterns { QStringLiteral("*.png"), QStringLiteral("*.jpeg"),
                                  QStringLiteral("*.jpg") };
const QStringList mediaPatterns { QStringLiteral("*.wav"), QStringLiteral("*.mp3"),
                                  QStringLiteral("*.mp4") };
const QStringList fontPatterns { QStringLiteral("*.ttf") };
const QStringList laptimingPatterns { QStringLiteral("*.trk") };

// No value means the folder is missing, an empty list that nothing in it matches. refresh() keeps
// the previous names in the first case and clears them in the second.
std::optional<QStringList> scan(const QString &folder, const QStringList &patterns)
{
    QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    // Name filters ignore case unless QDir::CaseSensitive is given; QDir::Name without
    // QDir::IgnoreCase sorts case-sensitively. QDir::Files leaves out folders and hidden files.
    return dir.entryList(patterns, QDir::Files, QDir::Name);
}

} // namespace

// The sub-folder paths are built from m_rootPath, so it must stay declared before them: members
// are initialised in declaration order. Making the root absolute keeps it valid if the working
// directory changes later.
FileCollection::FileCollection(const QString &rootPath)
    : m_rootPath(QDir(rootPath).absolutePath())
    , m_fontsPath(m_rootPath + QStringLiteral("/fonts"))
    , m_imagesPath(m_rootPath + QStringLiteral("/images"))
    , m_mediaPath(m_rootPath + QStringLiteral("/media"))
    , m_laptimingPath(m_rootPath + QStringLiteral("/laptiming"))
{
    // A folder that cannot be made shows as an empty list at the next scan.
    for (const QString &folder :
         { m_rootPath, m_imagesPath, m_mediaPath, m_fontsPath, m_laptimingPath })
        QDir().mkpath(folder);
    refresh();
}

void FileCollection::refresh()
{
    if (auto list = scan(m_imagesPath, imagePatterns))
        set_images(*list);
    if (auto list = scan(m_mediaPath, mediaPatterns))
        set_media(*list);
    if (auto list = scan(m_fontsPath, fontPatterns))
        set_fonts(*list);
    if (auto list = scan(m_laptimingPath, laptimingPatterns))
        set_laptiming(*list);
}

QStringList FileCollection::files() const
{
    QStringList all;
    all.reserve(m_images.size() + m_media.size() + m_fonts.size() + m_laptiming.size());
    // The prefix turns a bare name into the form the other methods take: "logo.png" becomes
    // "images/logo.png".
    for (const QString &name : m_images)
        all.append(QStringLiteral("images/") + name);
    for (const QString &name : m_media)
        all.append(QStringLiteral("media/") + name);
    for (const QString &name : m_fonts)
        all.append(QStringLiteral("fonts/") + name);
    for (const QString &name : m_laptiming)
        all.append(QStringLiteral("laptiming/") + name);
    return all;
}

QHash<QString, QString> FileCollection::hashes() const
{
    QHash<QString, QString> digests;
    const QStringList all = files();
    digests.reserve(all.size());
    for (const QString &relativePath : all) {
        // Streamed, so a large video does not have to fit in memory twice.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QFile file(m_rootPath + QLatin1Char('/') + relativePath);
        // A read that breaks off midway must not pass as the digest of the whole file, so the
        // outcome is tested after the open as well.
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file)
            && file.error() == QFile::NoError) {
            digests.insert(relativePath, QString::fromLatin1(hash.result().toHex()));
            continue;
        }
        qCInfo(lcDeviceFiles) << "Unable to load file: " << file.errorString() << file.fileName();
        // The entry is still made, so a file that vanished since the last scan keeps its key; its
        // digest equals that of a file that really is empty.
        digests.insert(
            relativePath,
            QString::fromLatin1(
                QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1).toHex()));
    }
    return digests;
}

std::optional<QString> FileCollection::absolutePath(const QString &relativePath) const
{
    const auto cleaned = devicefiles::cleanRelativePath(relativePath);
    if (!cleaned) {
        qCInfo(lcDeviceFiles) << "Refused file path outside the folder:" << relativePath;
        return std::nullopt;
    }
    // The cleaned form is joined, so "images//logo.png" and "images/logo.png" address the same
    // file.
    return m_rootPath + QLatin1Char('/') + *cleaned;
}

std::optional<QByteArray> FileCollection::readFileChecked(const QString &relativePath) const
{
    const auto path = absolutePath(relativePath);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        // readAll() returns whatever it got before a failure, so only the file's error state tells
        // a cut-off read from a complete one.
        if (file.error() == QFile::NoError)
            return bytes;
    }
    qCInfo(lcDeviceFiles) << "Unable to load file: " << file.errorString() << file.fileName();
    return std::nullopt;
}

QByteArray FileCollection::readFile(const QString &relativePath) const
{
    return readFileChecked(relativePath).value_or(QByteArray());
}

bool FileCollection::saveFile(const QString &relativePath, const QByteArray &data)
{
    const auto path = absolutePath(relativePath);
    if (!path)
        return false;
    QString error;
    if (!devicefiles::writeWholeFile(*path, data, &error)) {
        qCInfo(lcDeviceFiles) << "Unable to save file: " << error << *path;
        return false;
    }
    // A file saved outside the four sub-folders, or with an extension no pattern covers, is
    // written but does not show in the lists.
    refresh();
    return true;
}

void FileCollection::removeFile(const QString &relativePath)
{
    // A refused path or a failed delete still ends in the rescan below.
    if (const auto path = absolutePath(relativePath))
        QFile::remove(*path);
    refresh();
}

void FileCollection::clearFiles()
{
    const auto removeAll = [](const QString &folder, const QStringList &names) {
        for (const QString &name : names)
            QFile::remove(folder + QLatin1Char('/') + name);
    };
    // Only the names from the last scan are deleted. The lists stay unchanged while they are
    // walked, since refresh() runs after the last of them.
    removeAll(m_imagesPath, m_images);
    removeAll(m_mediaPath, m_media);
    removeAll(m_fontsPath, m_fonts);
    removeAll(m_laptimingPath, m_laptiming);
    refresh();
}
