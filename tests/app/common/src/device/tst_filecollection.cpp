/*
 * Checks the file collection against real folders in a temporary directory: which names it lists,
 * when its change signals fire, which paths it refuses and how it reports failures. Each test
 * builds its own directory and collection, so no state passes between tests. Files come in by two
 * routes: saveFile, after which the lists are current, and writes straight to disk, which a
 * constructor scan or refresh has to pick up. Tests that count signals or log lines create their
 * spy or capture after the setup, so setup activity is not counted.
 */
#include "filecollection.h"
#include "logcapture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zktest;

namespace {

// Creates no parent folder, so callers make it first. A failed check here marks the test as failed
// but returns only from this helper; the calling test runs on. The file is closed on return, so
// the bytes are on disk for the next step.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The fill matters beyond colour: a new QImage holds uninitialised pixels, and callers encode the
// same size twice and expect equal bytes. Different sizes give different bytes, which is how an
// overwrite is noticed.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestFileCollection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createsMissingRoot()
    {
        QTemporaryDir dir;
        // Neither a, b nor assets exists yet, so the constructor has to create the whole chain.
        const QString root = dir.path() + QStringLiteral("/a/b/assets");
        FileCollection files(root);
        QCOMPARE(files.rootPath(), root);
        for (const char *sub : { "images", "media", "fonts", "laptiming" })
            QVERIFY2(QDir(root + QLatin1Char('/') + QLatin1String(sub)).exists(), sub);
        QCOMPARE(files.imagesPath(), root + QStringLiteral("/images"));
        QCOMPARE(files.laptimingPath(), root + QStringLiteral("/laptiming"));
        QVERIFY(files.files().isEmpty());
    }

    void patternsAndCase()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // A folder with a matching suffix: it must not be listed as an image. The call also
        // creates images itself.
        QDir().mkpath(root + QStringLiteral("/images/sub.png"));
        for (const char *sub : { "media", "fonts", "laptiming" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        // Left out of the lists below are notes.txt, .hidden.png, w.ogg, g.otf and t.trk2. The
        // last shows that a suffix must match to its end, while A.PNG and y.MP3 show that its case
        // is ignored.
        for (const char *name :
             { "images/b.png", "images/A.PNG", "images/c.jpeg", "images/d.JpG", "images/notes.txt",
               "images/.hidden.png", "media/x.wav", "media/y.MP3", "media/z.mp4", "media/w.ogg",
               "fonts/f.ttf", "fonts/g.otf", "laptiming/t.trk", "laptiming/t.trk2" })
            writeBytes(root + QLatin1Char('/') + QLatin1String(name), "x");
        FileCollection files(root);
        // Sorted case-sensitively: capitals first.
        QCOMPARE(files.images(), QStringList({ "A.PNG", "b.png", "c.jpeg", "d.JpG" }));
        QCOMPARE(files.media(), QStringList({ "x.wav", "y.MP3", "z.mp4" }));
        QCOMPARE(files.fonts(), QStringList({ "f.ttf" }));
        QCOMPARE(files.laptiming(), QStringList({ "t.trk" }));
        // Sorted only within a folder: the folders come in the fixed order images, media, fonts,
        // laptiming, so media stands before fonts.
        QCOMPARE(files.files(),
                 QStringList({ "images/A.PNG", "images/b.png", "images/c.jpeg", "images/d.JpG",
                               "media/x.wav", "media/y.MP3", "media/z.mp4", "fonts/f.ttf",
                               "laptiming/t.trk" }));
    }

    void saveAndRescanSignals()
    {
        QTemporaryDir dir;
        FileCollection files(dir.path());
        QSignalSpy images(&files, &FileCollection::imagesChanged);
        QSignalSpy fonts(&files, &FileCollection::fontsChanged);

        QVERIFY(files.saveFile(QStringLiteral("images/logo.png"), pngBytes(4, 3)));
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.at(0).at(0).toStringList(), QStringList({ "logo.png" }));
        QVERIFY(files.saveFile(QStringLiteral("images/logo.png"), pngBytes(8, 8)));
        // The signal follows the list of names, not the content: overwriting logo.png leaves the
        // list as it was, so the count stays at 1.
        QCOMPARE(images.size(), 1);
        QCOMPARE(files.readFile(QStringLiteral("images/logo.png")), pngBytes(8, 8));
        // A cleaned relative path addresses the same file.
        QCOMPARE(files.readFile(QStringLiteral("./images//logo.png")), pngBytes(8, 8));
        QCOMPARE(fonts.size(), 0);

        files.removeFile(QStringLiteral("images/logo.png"));
        QCOMPARE(images.size(), 2);
        QVERIFY(files.images().isEmpty());

        QVERIFY(files.saveFile(QStringLiteral("fonts/a.ttf"), "font"));
        QVERIFY(files.saveFile(QStringLiteral("laptiming/t.trk"), "track"));
        QCOMPARE(files.files().size(), 2);
        files.clearFiles();
        QVERIFY(files.files().isEmpty());
        // One signal for saving a.ttf and one for clearing; saving t.trk in between adds none.
        QCOMPARE(fonts.size(), 2);
    }

    void saveFailures()
    {
        QTemporaryDir dir;
        FileCollection files(dir.path());
        QVERIFY(files.saveFile(QStringLiteral("images/keep.png"), "old"));
        writeBytes(dir.path() + QStringLiteral("/media/plain.wav"), "w");
        files.refresh();
        QSignalSpy images(&files, &FileCollection::imagesChanged);
        LogCapture log;
        QVERIFY(!files.saveFile(QStringLiteral("nofolder/x.png"), "x"));
        QVERIFY(log.contains(QStringLiteral("Unable to save file: ")));
        // A folder that is a regular file: the write cannot even start.
        QVERIFY(!files.saveFile(QStringLiteral("media/plain.wav/x.png"), "x"));
        // A folder in the place of the file: the old folder stays.
        QDir().mkpath(dir.path() + QStringLiteral("/images/folder.png"));
        QVERIFY(!files.saveFile(QStringLiteral("images/folder.png"), "x"));
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/images/folder.png")).isDir());
        QCOMPARE(files.readFile(QStringLiteral("images/keep.png")), QByteArray("old"));
        // No failed save touched the image list, and the folder named folder.png did not enter it.
        QCOMPARE(images.size(), 0);
    }

    void refusedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
        QTest::newRow("parent") << QStringLiteral("../outside.png");
        // Starts with a valid folder but cleans to ../outside.png, so looking only at the start of
        // the raw path would let it through.
        QTest::newRow("parent inside") << QStringLiteral("images/../../outside.png");
        QTest::newRow("backslash") << QStringLiteral("images\\..\\..\\outside.png");
        QTest::newRow("dot") << QStringLiteral(".");
    }

    void refusedPaths()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        // The root lies one level below the temporary directory, so ../outside.png names a real
        // file that a wrongly accepted save or removal would change.
        const QString root = dir.path() + QStringLiteral("/root");
        FileCollection files(root);
        writeBytes(dir.path() + QStringLiteral("/outside.png"), "outside");
        LogCapture log;
        QVERIFY(!files.saveFile(path, "new"));
        QVERIFY(!files.readFileChecked(path).has_value());
        QVERIFY(files.readFile(path).isEmpty());
        // Nothing is returned to check here, so the proof is that the outside file still exists
        // with its old content.
        files.removeFile(path);
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/outside.png")));
        QFile outside(dir.path() + QStringLiteral("/outside.png"));
        QVERIFY(outside.open(QIODevice::ReadOnly));
        QCOMPARE(outside.readAll(), QByteArray("outside"));
        QVERIFY(log.contains(QStringLiteral("Refused")));
    }

    void hashes()
    {
        QTemporaryDir dir;
        FileCollection files(dir.path());
        QVERIFY(files.saveFile(QStringLiteral("images/a.png"), "abc"));
        QVERIFY(files.saveFile(QStringLiteral("media/b.wav"), QByteArray()));
        QVERIFY(files.saveFile(QStringLiteral("fonts/c.ttf"), QByteArray(100000, 'f')));
        // Listed, then removed behind the collection's back: hashed as empty content.
        QVERIFY(files.saveFile(QStringLiteral("laptiming/gone.trk"), "track"));
        // No refresh follows, so the name stays in the list and hashes still has to give it an
        // entry.
        QFile::remove(dir.path() + QStringLiteral("/laptiming/gone.trk"));

        LogCapture log;
        const QHash<QString, QString> digests = files.hashes();
        const QStringList all = files.files();
        QCOMPARE(QSet<QString>(digests.keyBegin(), digests.keyEnd()),
                 QSet<QString>(all.begin(), all.end()));
        const auto sha1 = [](const QByteArray &bytes) {
            return QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        };
        // A fixed digest, the well-known SHA-1 of "abc", checks the algorithm and the lower-case
        // hex form independently of the helper above.
        QCOMPARE(digests.value("images/a.png"),
                 QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
        QCOMPARE(digests.value("media/b.wav"), sha1({}));
        QCOMPARE(digests.value("fonts/c.ttf"), sha1(QByteArray(100000, 'f')));
        QCOMPARE(digests.value("laptiming/gone.trk"), sha1({}));
        // b.wav and gone.trk share the digest of empty content; only the log tells them apart,
        // with one line for the missing file and none for the empty one.
        QCOMPARE(log.lines().filter(QStringLiteral("Unable to load file: ")).size(), 1);
    }

    // An empty file and a missing one look the same through readFile. Only readFileChecked
    // separates them: a value holding no bytes against no value.
    void readFailureIsTold()
    {
        QTemporaryDir dir;
        FileCollection files(dir.path());
        QVERIFY(files.saveFile(QStringLiteral("images/empty.png"), QByteArray()));
        const auto empty = files.readFileChecked(QStringLiteral("images/empty.png"));
        QVERIFY(empty.has_value());
        QVERIFY(empty->isEmpty());
        LogCapture log;
        QVERIFY(!files.readFileChecked(QStringLiteral("images/missing.png")).has_value());
        QVERIFY(files.readFile(QStringLiteral("images/missing.png")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Unable to load file: ")));
    }

    // A missing folder counts as a failed scan, not as an empty one: the old list survives the
    // refresh. Once the folder exists again, the same call finds it empty and clears the list.
    void removedFolderKeepsList()
    {
        QTemporaryDir dir;
        FileCollection files(dir.path());
        QVERIFY(files.saveFile(QStringLiteral("media/a.wav"), "a"));
        QVERIFY(QDir(files.mediaPath()).removeRecursively());
        files.refresh();
        QCOMPARE(files.media(), QStringList({ "a.wav" }));
        QVERIFY(QDir().mkpath(files.mediaPath()));
        files.refresh();
        QVERIFY(files.media().isEmpty());
    }
};

// With Qt Gui linked this starts a GUI application object, so a machine without a display needs a
// platform plugin such as offscreen.
QTEST_MAIN(TestFileCollection)
#include "tst_filecollection.moc"
