/*
 * Exercises a presenter placed over two file collections, one for the device and one for the
 * library, by checking both what it reports and what ends up on disk. Most tests build the
 * collections under a temporary root with Fixture and pass the presenter raw pointers, so the
 * fixture has to outlive it. Files that should be present from the start are written before
 * make(). The static path functions work relative to the current directory, so their tests first
 * move into a temporary one. Expected failures are checked through captured log lines.
 */
#include "filecollection.h"
#include "filespresenter.h"
#include "logcapture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zktest;

namespace {

// The parent folder must exist, as QFile does not create it. A failed check returns from this
// helper only: the test is marked as failed, but its next lines still run.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker text keeps a file that cannot be opened from comparing equal to an empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Encodes in memory, so a test can store the bytes under any name, even one whose extension
// disagrees with the format.
QByteArray imageBytes(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Two collections under one temporary root, the way the presenter is handed them.
struct Fixture
{
    // Declared first because the two root paths are built from it. Members are destroyed in
    // reverse order, so the folder is removed after both collections are gone.
    QTemporaryDir dir;
    QString libraryRoot = dir.path() + QStringLiteral("/library");
    QString deviceRoot = dir.path() + QStringLiteral("/device");
    std::unique_ptr<FileCollection> library;
    std::unique_ptr<FileCollection> device;

    // Kept apart from construction so that a test can fill the roots first. Until it is called
    // both pointers are null.
    void make()
    {
        library = std::make_unique<FileCollection>(libraryRoot);
        device = std::make_unique<FileCollection>(deviceRoot);
    }
};

// Changes into a fresh folder for the fixed "./assets/" and "./config/" paths, and back after.
class WorkingDirectory
{
public:
    // The old path is read in the initialiser, before the switch. The current directory belongs to
    // the whole process, so it must be put back for later tests.
    WorkingDirectory()
        : m_old(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    // Runs before m_dir is destroyed, so the temporary folder is no longer the current directory
    // when it is removed.
    ~WorkingDirectory() { QDir::setCurrent(m_old); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

} // namespace

// The tests share no files: each one that needs them sets up its own temporary folders, and a
// data-driven test does so again for each row. They can therefore run singly or in another order.
class TestFilesPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Views bind by these names; the signals follow the properties' order.
    void metaObject()
    {
        // Counting from the offsets leaves out what is inherited, such as QObject's objectName.
        const QMetaObject &meta = FilesPresenter::staticMetaObject;
        QStringList properties;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            QVERIFY(!meta.property(i).isWritable());
            properties.append(QString::fromLatin1(meta.property(i).name()));
        }
        QStringList signalNames;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                signalNames.append(QString::fromLatin1(meta.method(i).name()));
        }
        // The comparison covers order as well as names, so a property added, removed or moved in
        // the presenter has to be changed here too.
        const QStringList expected { "deviceImages",          "deviceMedia",
                                     "deviceFonts",           "deviceLapTimings",
                                     "libraryImages",         "libraryMedia",
                                     "libraryFonts",          "libraryLapTimings",
                                     "deviceLapTimingPath",   "fontCachePath",
                                     "deviceAssetsPath",      "deviceMediaPath",
                                     "deviceAssetsAvailable", "libraryAssetsPath",
                                     "libraryMediaPath",      "libraryAssetsAvailable" };
        QCOMPARE(properties, expected);
        // Signal names are derived from the property names, so "deviceFonts" requires
        // "deviceFontsChanged" at the same position. A signal without a property would fail the
        // comparison.
        QStringList changed;
        for (const QString &name : expected)
            changed.append(name + QStringLiteral("Changed"));
        QCOMPARE(signalNames, changed);
    }

    void mirrorsCollections()
    {
        Fixture f;
        // The image is on disk before make(), so the presenter has to list it without any change
        // being announced.
        QDir().mkpath(f.deviceRoot + QStringLiteral("/images"));
        writeBytes(f.deviceRoot + QStringLiteral("/images/a.png"), imageBytes(2, 2, "PNG"));
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        QCOMPARE(files.deviceImages(), QStringList({ "a.png" }));
        QCOMPARE(files.deviceLapTimingPath(), f.device->laptimingPath());
        // The asset paths are URLs in text form, so they are turned back into local paths before
        // being compared with the roots.
        QCOMPARE(QUrl(files.deviceAssetsPath()).toLocalFile(), f.device->rootPath());
        QCOMPARE(QUrl(files.libraryAssetsPath()).toLocalFile(), f.library->rootPath());
        QVERIFY(files.deviceAssetsPath().startsWith(QStringLiteral("file:///")));
        // The sides start out differently: library assets are available at once, while the
        // device's become available only with refreshDeviceAssets() at the end of this test.
        QVERIFY(!files.deviceAssetsAvailable());
        QVERIFY(files.libraryAssetsAvailable());
        QVERIFY(files.deviceMediaPath().isEmpty());
        QVERIFY(files.libraryMediaPath().isEmpty());

        // The spies are created before the saves they count, since a spy records only what is
        // emitted after its construction.
        QSignalSpy libraryMedia(&files, &FilesPresenter::libraryMediaChanged);
        QSignalSpy deviceLaps(&files, &FilesPresenter::deviceLapTimingsChanged);
        files.addFileToLibraryFromDevice(QStringLiteral("images/a.png"));
        QCOMPARE(files.libraryImages(), QStringList({ "a.png" }));
        QCOMPARE(files.libraryFiles(), QStringList({ "images/a.png" }));
        QCOMPARE(files.libraryHashes(), files.deviceHashes());
        QVERIFY(files.saveLibraryFile(QStringLiteral("media/m.mp3"), "m"));
        QCOMPARE(libraryMedia.size(), 1);
        QVERIFY(files.saveDeviceFile(QStringLiteral("laptiming/t.trk"), "t"));
        QCOMPARE(deviceLaps.size(), 1);
        // Entries carry their folder, and the media file saved to the library does not appear on
        // the device side.
        QCOMPARE(files.deviceFiles(), QStringList({ "images/a.png", "laptiming/t.trk" }));
        files.removeFileFromDevice(QStringLiteral("laptiming/t.trk"));
        QVERIFY(files.deviceLapTimings().isEmpty());
        files.clearLibraryFiles();
        QVERIFY(files.libraryFiles().isEmpty());
        files.clearDeviceFiles();
        QVERIFY(files.deviceFiles().isEmpty());

        QSignalSpy available(&files, &FilesPresenter::deviceAssetsAvailableChanged);
        files.refreshDeviceAssets();
        QVERIFY(files.deviceAssetsAvailable());
        QCOMPARE(available.size(), 1);
    }

    void addLocalFiles()
    {
        Fixture f;
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        const QString local = f.dir.path() + QStringLiteral("/photo.jpg");
        writeBytes(local, imageBytes(5, 7, "JPEG"));
        // The target is the given folder plus the file name of the URL: photo.jpg with "images"
        // becomes images/photo.jpg.
        files.addFileToDevice(QUrl::fromLocalFile(local), QStringLiteral("images"));
        QCOMPARE(files.deviceImages(), QStringList({ "photo.jpg" }));
        files.addFileToLibrary(QUrl::fromLocalFile(local), QStringLiteral("images"));
        QCOMPARE(files.libraryImages(), QStringList({ "photo.jpg" }));
        QCOMPARE(files.readDeviceFile(QStringLiteral("images/photo.jpg")), readBytes(local));
        QCOMPARE(files.readLibraryFile(QStringLiteral("images/photo.jpg")), readBytes(local));

        // A file that cannot be opened changes nothing and says nothing.
        LogCapture log;
        files.addFileToDevice(QUrl::fromLocalFile(f.dir.path() + QStringLiteral("/none.png")),
                              QStringLiteral("images"));
        QVERIFY(log.lines().isEmpty());
        // Opened but not readable: nothing saved.
        files.addFileToDevice(QUrl::fromLocalFile(QStringLiteral("/proc/self/mem")),
                              QStringLiteral("images"));
        // On Linux /proc/self/mem can be opened, but reading from its start fails because nothing
        // is mapped at address zero. The failure thus comes after a successful open, unlike the
        // case above.
        QVERIFY(!QFile::exists(f.deviceRoot + QStringLiteral("/images/mem")));
        QCOMPARE(files.deviceImages(), QStringList({ "photo.jpg" }));
    }

    void refusedFolderNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent") << QStringLiteral("..");
        // Begins with an accepted folder name, yet from the device root it resolves to
        // library/images in the other collection.
        QTest::newRow("up and over") << QStringLiteral("images/../../library/images");
        QTest::newRow("absolute") << QStringLiteral("/tmp");
        // A backslash separates folders on Windows but is an ordinary character in a Unix file
        // name.
        QTest::newRow("backslash") << QStringLiteral("..\\library");
    }

    void refusedFolderNames()
    {
        QFETCH(QString, folder);
        Fixture f;
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        const QString local = f.dir.path() + QStringLiteral("/x.png");
        writeBytes(local, "x");
        files.addFileToDevice(QUrl::fromLocalFile(local), folder);
        files.addFileToLibrary(QUrl::fromLocalFile(local), folder);
        QVERIFY(files.deviceFiles().isEmpty());
        QVERIFY(files.libraryFiles().isEmpty());
        // No further file has turned up beside the two roots.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({ "x.png" }));
        // With an empty folder name, plain joining would put the file directly into the device
        // root.
        QVERIFY(!QFile::exists(f.deviceRoot + QStringLiteral("/x.png")));
        QVERIFY(!files.readImageSize(folder + QStringLiteral("/x.png")).isValid());
    }

    void unreadableSourceKeepsDestination()
    {
        Fixture f;
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        QVERIFY(files.saveDeviceFile(QStringLiteral("images/a.png"), "device copy"));
        // In the library the name is a folder: it opens for nothing.
        QDir().mkpath(f.libraryRoot + QStringLiteral("/images/a.png"));
        LogCapture log;
        // The two sources fail in different ways: the first name is a folder, the second does not
        // exist. The device already has a file under the first name, so an overwrite would show.
        files.addFileToDeviceFromLibrary(QStringLiteral("images/a.png"));
        files.addFileToDeviceFromLibrary(QStringLiteral("images/missing.png"));
        QCOMPARE(readBytes(f.deviceRoot + QStringLiteral("/images/a.png")),
                 QByteArray("device copy"));
        QVERIFY(!QFile::exists(f.deviceRoot + QStringLiteral("/images/missing.png")));
        QVERIFY(log.contains(QStringLiteral("Unable to load file: ")));
        // An empty file is a file: it is copied.
        QVERIFY(files.saveDeviceFile(QStringLiteral("media/empty.wav"), QByteArray()));
        // Byte count cannot serve as the sign of success, since a failed read and this file both
        // yield zero bytes.
        files.addFileToLibraryFromDevice(QStringLiteral("media/empty.wav"));
        QCOMPARE(files.libraryMedia(), QStringList({ "empty.wav" }));
    }

    void fontCache()
    {
        Fixture f;
        QDir().mkpath(f.deviceRoot + QStringLiteral("/fonts"));
        QDir().mkpath(f.libraryRoot + QStringLiteral("/fonts"));
        // The same name holds different bytes on each side, so the cached content tells which one
        // was copied.
        writeBytes(f.deviceRoot + QStringLiteral("/fonts/shared.ttf"), "device shared");
        writeBytes(f.libraryRoot + QStringLiteral("/fonts/shared.ttf"), "library shared");
        writeBytes(f.libraryRoot + QStringLiteral("/fonts/lib.ttf"), "library only");
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        QVERIFY(files.fontCachePath().startsWith(QStringLiteral("file:///")));
        // Gives the marker text of readBytes() when the name is not in the cache, which matches
        // none of the contents expected below.
        const auto cached = [&](const QString &name) {
            return readBytes(QUrl(files.fontCachePath() + QLatin1Char('/') + name).toLocalFile());
        };
        // The device is handled first, so its copy of a shared name wins.
        QCOMPARE(cached(QStringLiteral("shared.ttf")), QByteArray("device shared"));
        QCOMPARE(cached(QStringLiteral("lib.ttf")), QByteArray("library only"));
        QCOMPARE(files.libraryFonts(), QStringList({ "lib.ttf", "shared.ttf" }));

        QSignalSpy deviceFonts(&files, &FilesPresenter::deviceFontsChanged);
        // Saving alone has to bring the font into the cache; the test makes no separate call for
        // it.
        QVERIFY(files.saveDeviceFile(QStringLiteral("fonts/new.ttf"), "new font"));
        QCOMPARE(deviceFonts.size(), 1);
        QCOMPARE(cached(QStringLiteral("new.ttf")), QByteArray("new font"));
        // A name already cached is not copied again, even when the file differs.
        QVERIFY(files.saveDeviceFile(QStringLiteral("fonts/lib.ttf"), "device lib"));
        QCOMPARE(cached(QStringLiteral("lib.ttf")), QByteArray("library only"));

        // Names from QML are names, not paths.
        LogCapture log;
        // Seen from device/fonts, ../../secret.ttf leads to exactly this file. It exists, so its
        // absence from the cache cannot be put down to a missing source.
        writeBytes(f.dir.path() + QStringLiteral("/secret.ttf"), "secret");
        files.handleDeviceFontsChanged(
            { QStringLiteral("../../secret.ttf"), QStringLiteral("missing.ttf") });
        // One line for each of the two names, so the first failure does not stop the loop.
        QCOMPARE(
            log.lines().filter(QStringLiteral("Failed to add device font to cache dir: ")).size(),
            2);
        // The three are shared.ttf, lib.ttf and new.ttf.
        QCOMPARE(QDir(QUrl(files.fontCachePath()).toLocalFile()).entryList(QDir::Files).size(), 3);

        const QString cacheDir = QUrl(files.fontCachePath()).toLocalFile();
        {
            // Each presenter has a cache folder of its own. The inner block destroys the second
            // one, and the check after it shows that the first one's folder is still there.
            FilesPresenter other(f.library.get(), f.device.get());
            QVERIFY(QDir(QUrl(other.fontCachePath()).toLocalFile()).exists());
            QVERIFY(other.fontCachePath() != files.fontCachePath());
        }
        QVERIFY(QDir(cacheDir).exists());
    }

    void cacheRemovedWithPresenter()
    {
        Fixture f;
        f.make();
        QString cacheDir;
        {
            // The block ends the presenter's life while the fixture stays. The path is copied out
            // first, as it cannot be asked for afterwards.
            FilesPresenter files(f.library.get(), f.device.get());
            cacheDir = QUrl(files.fontCachePath()).toLocalFile();
            QVERIFY(QDir(cacheDir).exists());
        }
        QVERIFY(!QDir(cacheDir).exists());
    }

    void readImageSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        // Width and height differ in each valid row, so swapped values would be caught.
        QTest::newRow("png") << "a.png" << imageBytes(31, 17, "PNG") << QSize(31, 17);
        QTest::newRow("jpeg") << "b.jpg" << imageBytes(64, 48, "JPEG") << QSize(64, 48);
        // PNG bytes under a .jpg name must still give the size: the content decides, not the
        // extension.
        QTest::newRow("png named jpg") << "c.jpg" << imageBytes(3, 9, "PNG") << QSize(3, 9);
        QTest::newRow("not an image") << "d.png" << QByteArray("not an image") << QSize();
        // The empty name marks the case where nothing is saved and the test asks for none.png
        // instead.
        QTest::newRow("missing") << "" << QByteArray() << QSize();
    }

    void readImageSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        Fixture f;
        f.make();
        FilesPresenter files(f.library.get(), f.device.get());
        if (!name.isEmpty())
            QVERIFY(files.saveDeviceFile(QStringLiteral("images/") + name, bytes));
        // Saved as images/a.png but asked for as a.png: the images folder is implied by the call.
        const QSize read = files.readImageSize(name.isEmpty() ? QStringLiteral("none.png") : name);
        QCOMPARE(read, size);
        // Spells out what QSize() holds: both sides are -1, not 0.
        if (!size.isValid())
            QCOMPARE(read, QSize(-1, -1));
    }

    void fixedPaths()
    {
        // Has to come first, since the paths below are relative and would otherwise point into the
        // folder the test was started from.
        WorkingDirectory cwd;
        // The first two folders end in a slash and configAssetsFolder() does not, which matters to
        // code that appends a name.
        QCOMPARE(FilesPresenter::assetsFolder(), QStringLiteral("./assets/"));
        QCOMPARE(FilesPresenter::libraryFolder(), QStringLiteral("./library/"));
        QCOMPARE(FilesPresenter::configFilePath(), QStringLiteral("./config/config.json"));
        QCOMPARE(FilesPresenter::configAssetsFolder(), QStringLiteral("./config/assets"));

        QVERIFY(QDir().mkpath(QStringLiteral("assets")));
        QVERIFY(QDir().mkpath(QStringLiteral("library")));
        QVERIFY(QDir().mkpath(QStringLiteral("config")));
        QVERIFY(FilesPresenter::writeFileAt(FilesPresenter::configFilePath(), "{\"a\":1}"));
        QCOMPARE(readBytes(cwd.path() + QStringLiteral("/config/config.json")),
                 QByteArray("{\"a\":1}"));
        QCOMPARE(FilesPresenter::readFileAt(FilesPresenter::configFilePath()),
                 QByteArray("{\"a\":1}"));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("./assets/b.png"), "b"));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("./assets/a.png"), "a"));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("./library/l.png"), "l"));
        QDir().mkpath(QStringLiteral("assets/folder"));
        // The subfolder is left out, and the names come sorted although b.png was written first.
        QCOMPARE(FilesPresenter::fileNamesIn(FilesPresenter::assetsFolder()),
                 QStringList({ "a.png", "b.png" }));
        QVERIFY(FilesPresenter::fileNamesIn(QStringLiteral("./nothing")).isEmpty());

        // Takes a name relative to the assets folder, so this deletes ./assets/a.png.
        QVERIFY(FilesPresenter::removeAsset(QStringLiteral("a.png")));
        QVERIFY(FilesPresenter::removeLibraryAsset(QStringLiteral("l.png")));
        QCOMPARE(FilesPresenter::fileNamesIn(FilesPresenter::assetsFolder()),
                 QStringList({ "b.png" }));
        QVERIFY(FilesPresenter::fileNamesIn(FilesPresenter::libraryFolder()).isEmpty());

        LogCapture log;
        // The file is already gone, so a second removal reports failure and logs it.
        QVERIFY(!FilesPresenter::removeAsset(QStringLiteral("a.png")));
        QVERIFY(log.contains(QStringLiteral("Unable to delete file: ")));
        // Names that would leave the folder are refused, and the file stays.
        QVERIFY(!FilesPresenter::removeAsset(QStringLiteral("../config/config.json")));
        QVERIFY(!FilesPresenter::removeLibraryAsset(QStringLiteral("/etc/hostname")));
        QVERIFY(!FilesPresenter::removeAsset(QString()));
        // The first refused name pointed at this file, which really exists, so only the refusal
        // has kept it.
        QVERIFY(QFile::exists(QStringLiteral("config/config.json")));

        // A missing file gives empty bytes, the same as an empty file would; the log line is what
        // sets them apart.
        QVERIFY(FilesPresenter::readFileAt(QStringLiteral("./missing")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Unable to open file ")));
    }

    void failedWritesKeepOldFile()
    {
        WorkingDirectory cwd;
        // This file plays two parts: it blocks the path plain/child, and its old content must
        // survive the failures.
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("plain"), "old"));
        LogCapture log;
        // Under a regular file: nothing can be made there.
        QVERIFY(!FilesPresenter::writeFileAt(QStringLiteral("plain/child"), "new"));
        QVERIFY(log.contains(QStringLiteral("Unable to save file: ")));
        // A device that refuses every byte is written in place, not replaced.
        QVERIFY(!FilesPresenter::writeFileAt(QStringLiteral("/dev/full"), "new"));
        // /dev/full is a Linux device on which every write fails for lack of space. Had it been
        // replaced through a temporary file and a rename, a regular file would now stand in its
        // place.
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
        QCOMPARE(readBytes(QStringLiteral("plain")), QByteArray("old"));
        // Hidden files are listed too, so a temporary file left behind by a failed write would
        // show up.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList({ "plain" }));
    }

    void copyDirectoryKeepsExisting()
    {
        WorkingDirectory cwd;
        QVERIFY(QDir().mkpath(QStringLiteral("source/sub")));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("source/a.txt"), "new a"));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("source/b.txt"), "new b"));
        QVERIFY(QDir().mkpath(QStringLiteral("target")));
        QVERIFY(FilesPresenter::writeFileAt(QStringLiteral("target/a.txt"), "old a"));
        LogCapture log;
        FilesPresenter::copyDirectory(QStringLiteral("source"), QStringLiteral("target"));
        // An existing target file is kept and counts as a failed copy, which accounts for the
        // single log line expected below.
        QCOMPARE(readBytes(QStringLiteral("target/a.txt")), QByteArray("old a"));
        QCOMPARE(readBytes(QStringLiteral("target/b.txt")), QByteArray("new b"));
        // Only the files directly in the source are copied, not its subfolders.
        QVERIFY(!QFile::exists(QStringLiteral("target/sub")));
        QCOMPARE(log.lines().filter(QStringLiteral("Copy failed ")).size(), 1);
        QVERIFY(log.lines().filter(QStringLiteral("Copy failed ")).first().contains("a.txt"));

        // The target does not exist yet and is created by the call.
        FilesPresenter::copyDirectory(QStringLiteral("source"), QStringLiteral("fresh"));
        QCOMPARE(FilesPresenter::fileNamesIn(QStringLiteral("fresh")),
                 QStringList({ "a.txt", "b.txt" }));

        // Cleared so that the next checks cannot be met by lines from the earlier copies.
        log.clear();
        FilesPresenter::copyDirectory(QStringLiteral("some/gone"), QStringLiteral("other"));
        QVERIFY(log.contains(QStringLiteral("Source directory does not exist")));
        QVERIFY(log.contains(QStringLiteral("gone")));
        // A missing source is noticed before the target folder is made.
        QVERIFY(!QFile::exists(QStringLiteral("other")));

        log.clear();
        FilesPresenter::copyDirectory(QStringLiteral("source"), QStringLiteral("no/such/target"));
        QVERIFY(log.contains(QStringLiteral("Mk dir failed ")));
        // Two levels of the target path are missing, so making the folder fails. The copying is
        // tried all the same, and a.txt and b.txt each log a failure.
        QCOMPARE(log.lines().filter(QStringLiteral("Copy failed ")).size(), 2);
    }
};

QTEST_MAIN(TestFilesPresenter)
#include "tst_filespresenter.moc"
