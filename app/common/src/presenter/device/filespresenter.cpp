/*
 * Mirrors two file collections, the library and the device, into properties for QML and offers
 * slots that change them. The constructor takes the collections' current lists and then connects
 * their change signals, so later changes reach the properties by themselves. Most slots forward to
 * one collection, while adding and copying read a whole file into memory and hand it to the
 * target's saveFile(). Fonts take an extra step: they are copied into a temporary cache folder
 * before their list is published. The static helpers work on plain disk paths and touch neither
 * collection.
 */
#include "filespresenter.h"

#include "devicefilepath.h"
#include "filecollection.h"
#include "localfilepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

FilesPresenter::FilesPresenter(FileCollection *library, FileCollection *device)
    : m_library(library)
    , m_device(device)
{
    // Read once: no connection below updates this path or the two asset root paths.
    set_deviceLapTimingPath(m_device->laptimingPath());
    m_tempDir = std::make_unique<QTemporaryDir>();
    // Must exist before the font handlers run below, since cacheFonts() dereferences it.
    // QTemporaryDir deletes the folder and its content when the presenter is destroyed.
    m_fontCache = std::make_unique<QTemporaryDir>();
    // A proper file URL ("file:///tmp/..."), so QML can append "/" and a font's name to it.
    set_fontCachePath(QUrl::fromLocalFile(m_fontCache->path()).toString());

    // The connections further down carry only signals emitted after they are made, so the present
    // lists are taken by hand.
    set_deviceImages(m_device->images());
    set_deviceMedia(m_device->media());
    // Fonts go through the handler instead of the plain setter, so that the files are cached as
    // well.
    handleDeviceFontsChanged(m_device->fonts());
    set_deviceLapTimings(m_device->laptiming());
    set_libraryImages(m_library->images());
    set_libraryMedia(m_library->media());
    handleLibraryFontsChanged(m_library->fonts());
    set_libraryLapTimings(m_library->laptiming());

    set_deviceAssetsPath(QUrl::fromLocalFile(m_device->rootPath()).toString());
    // The device's assets count as unavailable until refreshDeviceAssets() is called; the
    // library's are available from the start.
    set_deviceAssetsAvailable(false);
    set_libraryAssetsPath(QUrl::fromLocalFile(m_library->rootPath()).toString());
    set_libraryAssetsAvailable(true);

    connect(m_device, &FileCollection::imagesChanged, this, &FilesPresenter::set_deviceImages);
    connect(m_device, &FileCollection::mediaChanged, this, &FilesPresenter::set_deviceMedia);
    connect(m_device, &FileCollection::fontsChanged, this,
            &FilesPresenter::handleDeviceFontsChanged);
    connect(m_device, &FileCollection::laptimingChanged, this,
            &FilesPresenter::set_deviceLapTimings);
    connect(m_library, &FileCollection::imagesChanged, this, &FilesPresenter::set_libraryImages);
    connect(m_library, &FileCollection::mediaChanged, this, &FilesPresenter::set_libraryMedia);
    connect(m_library, &FileCollection::fontsChanged, this,
            &FilesPresenter::handleLibraryFontsChanged);
    connect(m_library, &FileCollection::laptimingChanged, this,
            &FilesPresenter::set_libraryLapTimings);

    m_deviceLogFileName = QStringLiteral("log.zlo");
}

// The temporary folders go with their unique_ptrs; the two collections are left alone.
FilesPresenter::~FilesPresenter() = default;

bool FilesPresenter::saveDeviceFile(const QString &relativePath, const QByteArray &data)
{
    return m_device->saveFile(relativePath, data);
}

bool FilesPresenter::saveLibraryFile(const QString &relativePath, const QByteArray &data)
{
    return m_library->saveFile(relativePath, data);
}

// Fonts already in the cache are skipped, so this only retries those that could not be copied
// before. The flag is raised last, when the fonts have been handled.
void FilesPresenter::refreshDeviceAssets()
{
    handleDeviceFontsChanged(m_device->fonts());
    set_deviceAssetsAvailable(true);
}

void FilesPresenter::clearLibraryFiles()
{
    m_library->clearFiles();
}

void FilesPresenter::clearDeviceFiles()
{
    m_device->clearFiles();
}

// Stores a local file under its own name in the given folder of the collection: "/tmp/pic.png"
// with the cleaned folder "images" is saved as "images/pic.png".
void FilesPresenter::addLocalFile(const QUrl &filePath, const QString &folderName,
                                  FileCollection *collection)
{
    QFile file(localFilePath(filePath));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error state is checked
    // before a partial file could be saved.
    if (file.error() != QFile::NoError) {
        qCInfo(lcDeviceFiles) << "Unable to load file: " << file.errorString() << file.fileName();
        return;
    }
    // The result is empty for a folder that is refused, so it must be tested before it is
    // dereferenced.
    const auto folder = devicefiles::cleanRelativePath(folderName);
    if (!folder) {
        qCInfo(lcDeviceFiles) << "Refused file path outside the folder:" << folderName;
        return;
    }
    collection->saveFile(*folder + QLatin1Char('/') + QFileInfo(file.fileName()).fileName(), bytes);
}

void FilesPresenter::addFileToLibrary(const QUrl &filePath, const QString &libFolderName)
{
    addLocalFile(filePath, libFolderName, m_library);
}

void FilesPresenter::addFileToDevice(const QUrl &filePath, const QString &devFolderName)
{
    addLocalFile(filePath, devFolderName, m_device);
}

void FilesPresenter::removeFileFromLibrary(const QString &filePathWithinLib)
{
    m_library->removeFile(filePathWithinLib);
}

void FilesPresenter::removeFileFromDevice(const QString &filePathWithinDev)
{
    m_device->removeFile(filePathWithinDev);
}

// The file keeps its relative path, so it lands in the same folder on the other side.
void FilesPresenter::copyBetween(const QString &relativePath, const FileCollection *from,
                                 FileCollection *to)
{
    // An unreadable source must not truncate the destination: readFile() alone would hand over
    // an empty array that looks like an empty file.
    if (const auto bytes = from->readFileChecked(relativePath))
        to->saveFile(relativePath, *bytes);
}

void FilesPresenter::addFileToDeviceFromLibrary(const QString &filePathWithinLib)
{
    copyBetween(filePathWithinLib, m_library, m_device);
}

void FilesPresenter::addFileToLibraryFromDevice(const QString &filePathWithinDev)
{
    copyBetween(filePathWithinDev, m_device, m_library);
}

// An empty array can mean an empty file or a failed read; where the difference matters, use
// readFileChecked() as copyBetween() does.
QByteArray FilesPresenter::readLibraryFile(const QString &filePathWithinLib) const
{
    return m_library->readFile(filePathWithinLib);
}

QByteArray FilesPresenter::readDeviceFile(const QString &filePathWithinDev) const
{
    return m_device->readFile(filePathWithinDev);
}

// Both collections share this one flat folder, keyed by file name. A name already cached is not
// copied again, whichever collection it came from, and nothing is removed while the presenter
// lives.
void FilesPresenter::cacheFonts(const QStringList &fonts, const FileCollection *collection,
                                const char *failureText)
{
    // Without a cache folder the copying is skipped, but the callers still publish their font
    // lists.
    if (!m_fontCache->isValid())
        return;
    const QString cache = m_fontCache->path();
    const QStringList cached
        = QDir(cache).entryList({ QStringLiteral("*.ttf") }, QDir::Files, QDir::Unsorted);
    for (const QString &name : fonts) {
        if (cached.contains(name))
            continue;
        // The list normally comes from the collection's scan, but the slot is open to QML.
        const auto clean = devicefiles::cleanRelativePath(name);
        // The order matters: the name is dereferenced only once it is known to be set. A slash is
        // refused because the cache has no sub folders, so "sub/a.ttf" would have no place there.
        // One failed font is logged and the loop goes on.
        if (!clean || clean->contains(QLatin1Char('/'))
            || !QFile::copy(collection->rootPath() + QStringLiteral("/fonts/") + *clean,
                            cache + QLatin1Char('/') + *clean))
            qCInfo(lcDeviceFiles) << failureText << name;
    }
}

// Caching comes before the setter: bindings react as soon as the list changes and must find the
// font file by then.
void FilesPresenter::handleDeviceFontsChanged(const QStringList &fonts)
{
    cacheFonts(fonts, m_device, "Failed to add device font to cache dir: ");
    set_deviceFonts(fonts);
}

void FilesPresenter::handleLibraryFontsChanged(const QStringList &fonts)
{
    cacheFonts(fonts, m_library, "Failed to add library font to cache dir: ");
    set_libraryFonts(fonts);
}

QStringList FilesPresenter::deviceFiles() const
{
    return m_device->files();
}

QStringList FilesPresenter::libraryFiles() const
{
    return m_library->files();
}

QHash<QString, QString> FilesPresenter::deviceHashes() const
{
    return m_device->hashes();
}

QHash<QString, QString> FilesPresenter::libraryHashes() const
{
    return m_library->hashes();
}

// Looks only in the device's images folder, so the name is relative to that and not to the
// device's root.
QSize FilesPresenter::readImageSize(const QString &fileName) const
{
    const auto clean = devicefiles::cleanRelativePath(fileName);
    if (!clean) {
        qCInfo(lcDeviceFiles) << "Refused file path outside the folder:" << fileName;
        // A default QSize is (-1, -1), the same invalid size that an unreadable image gives.
        return {};
    }
    QImageReader reader(m_device->imagesPath() + QLatin1Char('/') + *clean);
    // The extension is ignored: a PNG named "photo.jpg" is still measured.
    reader.setDecideFormatFromContent(true);
    // size() reads the header only; a missing or unknown file gives an invalid size.
    return reader.canRead() ? reader.size() : QSize();
}

// The trailing slash is needed, because removeAsset() appends the name directly. libraryFolder()
// follows the same rule, but configAssetsFolder() ends without a slash.
QString FilesPresenter::assetsFolder()
{
    return QStringLiteral("./") + QStringLiteral("assets") + QStringLiteral("/");
}

QString FilesPresenter::libraryFolder()
{
    return QStringLiteral("./library") + QStringLiteral("/");
}

QString FilesPresenter::configFilePath()
{
    return QStringLiteral("./config") + QStringLiteral("/") + QStringLiteral("config.json");
}

QString FilesPresenter::configAssetsFolder()
{
    return QStringLiteral("./config") + QStringLiteral("/") + QStringLiteral("assets");
}

// Takes the path as it is, so checking a name is up to the caller. A file that does not exist also
// gives false.
bool FilesPresenter::deleteFile(const QString &path)
{
    QFile file(path);
    if (file.remove())
        return true;
    qCInfo(lcDeviceFiles) << "Unable to delete file: " << file.errorString() << path;
    return false;
}

// The name is cleaned before the folder is put in front: "logo.png" deletes "./assets/logo.png". A
// refused name never reaches the disk.
bool FilesPresenter::removeAsset(const QString &name)
{
    const auto clean = devicefiles::cleanRelativePath(name);
    if (!clean) {
        qCInfo(lcDeviceFiles) << "Refused file path outside the folder:" << name;
        return false;
    }
    return deleteFile(assetsFolder() + *clean);
}

bool FilesPresenter::removeLibraryAsset(const QString &name)
{
    const auto clean = devicefiles::cleanRelativePath(name);
    if (!clean) {
        qCInfo(lcDeviceFiles) << "Refused file path outside the folder:" << name;
        return false;
    }
    return deleteFile(libraryFolder() + *clean);
}

// A file that cannot be opened gives an empty array, just like an empty file; only the log tells
// them apart.
QByteArray FilesPresenter::readFileAt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcDeviceFiles) << "Unable to open file " << file.errorString() << path;
        return {};
    }
    return file.readAll();
}

bool FilesPresenter::writeFileAt(const QString &path, const QByteArray &data)
{
    QString error;
    if (devicefiles::writeWholeFile(path, data, &error))
        return true;
    qCInfo(lcDeviceFiles) << "Unable to save file: " << error << path;
    return false;
}

// Plain files only, sorted by name; a missing folder gives an empty list.
QStringList FilesPresenter::fileNamesIn(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList(QDir::Files, QDir::Name);
}

void FilesPresenter::copyDirectory(const QString &sourceDir, const QString &targetDir)
{
    QDir source(sourceDir);
    if (!source.exists()) {
        qCInfo(lcDeviceFiles) << "Source directory does not exist" << source.dirName();
        return;
    }
    // mkdir() creates one level only, so the parent of the target must exist. After a failure the
    // loop still runs, and each copy then logs its own failure.
    if (!QDir(targetDir).exists() && !QDir().mkdir(targetDir))
        qCInfo(lcDeviceFiles) << "Mk dir failed " << targetDir;
    // QFile::copy never overwrites: a file already in the target stays as it was.
    const QStringList names = source.entryList(QDir::Files, QDir::Unsorted);
    // Sub folders are not in the list, so the copy is one level deep.
    for (const QString &name : names) {
        if (!QFile::copy(sourceDir + QLatin1Char('/') + name, targetDir + QLatin1Char('/') + name))
            qCInfo(lcDeviceFiles) << "Copy failed " << name;
    }
}
