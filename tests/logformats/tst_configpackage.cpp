/*
 * Checks that package functions give back what was put in and refuse damaged input with the
 * expected log line. Each test packs data into a string or a file, may change the bytes behind the
 * package functions' back, then unpacks and compares the result. LogCapture stands in for Qt's
 * message handler while a refusal is provoked, and FileSizeLimit makes a real disk write fail part
 * way. The tests share one temporary directory, so each test function uses file names of its own.
 */
#include "configpackage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace ConfigPackage;

namespace {

// The global generator is seeded by the system, so the bytes differ from run to run and a failure
// with them may not repeat.
QByteArray randomBytes(int n)
{
    // Sized up front, so a count of 0 gives an empty array and the loop does nothing.
    QByteArray b(n, '\0');
    for (auto &c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Collects what the package functions log, to show that a failure said what it should (or nothing).
class LogCapture
{
public:
    // The list is static because Qt takes a plain function pointer as handler, which cannot carry
    // an object. Each new capture therefore empties it, and two captures alive at once would share
    // it.
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts the earlier handler back, so Qt Test's own message handling, including ignoreMessage,
    // works again after the scope ends.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        // Messages of other categories are dropped, not passed on, so they neither show in the
        // output nor upset an exact comparison of lines().
        if (qstrcmp(context.category, "zelkor.package") == 0)
            s_lines << text;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// A file that cannot be opened reads as empty, the same as a file with no content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only. The calling test is marked as failed but
// carries on with its next statement.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Lowers the process's file size limit, so writes past it fail with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The saved limits keep the hard limit untouched below. Only the soft one is lowered, and
        // a process may raise that again without privileges.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ kills the process. Ignoring it turns an oversized write into an
        // ordinary error return, which the code under test can handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so there is no moment when a write could
        // still hit the low limit with the killing default in place.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself but supplies the rows for the slot of the same name.
class TestConfigPackage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Without a usable directory the file tests
    // would fail for reasons unrelated to packages.
    void init() { QVERIFY(m_dir.isValid()); }

    void stringRoundTrip_data();
    void stringRoundTrip();
    void emptyStringCannotBeOpened();
    void tamperedStringRefused();
    void fileRoundTrip();
    void tamperedFileRefused();
    void unopenablePathsFailSilently();
    void failedWriteIsReportedAndKeepsOldFile();
    void headerRoundTrip_data();
    void headerRoundTrip();
    void headerTooBig();
    void plainPackageOpenedWithHeader();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestConfigPackage::stringRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    // The explicit lengths make the byte count independent of where a zero byte would end a C
    // string.
    QTest::newRow("one byte") << QByteArray("\x01", 1);
    QTest::newRow("serialised message") << QByteArray("\x0a\x05gauge\x10\x03", 9);
    QTest::newRow("random 300 kB") << randomBytes(300000);
}

void TestConfigPackage::stringRoundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray blob = packageToString(data);
    QVERIFY(!blob.isEmpty());
    // A string package starts with two fixed readable bytes.
    QCOMPARE(blob.left(2), QByteArray("ZK"));
    QCOMPARE(unpackFromString(blob), data);
}

void TestConfigPackage::emptyStringCannotBeOpened()
{
    // Packing nothing still yields a package, but unpacking signals failure by an empty result, so
    // empty content cannot be told from an error and is logged as one.
    const QByteArray blob = packageToString({});
    QVERIFY(!blob.isEmpty());
    LogCapture log;
    QVERIFY(unpackFromString(blob).isEmpty());
    QCOMPARE(log.lines(), QStringList { "Failed to unpack string 0" });
}

void TestConfigPackage::tamperedStringRefused()
{
    const QByteArray blob = packageToString("a table of forty cells");
    // The positions spread from the first prefix byte to the last byte of the package. At 0, for
    // example, the flip turns 'Z' (0x5A) into 'z' (0x7A).
    for (int i : { 0, 5, 10, 30, int(blob.size()) - 1 }) {
        QByteArray bad = blob;
        bad[i] = char(bad[i] ^ 0x20);
        // Declared inside the loop, so each position starts with an empty list and must log
        // exactly one line.
        LogCapture log;
        QVERIFY(unpackFromString(bad).isEmpty());
        QCOMPARE(log.lines(), QStringList { "Attemping to open a tampered with string" });
    }
    LogCapture log;
    QVERIFY(unpackFromString("not a package").isEmpty());
    QCOMPARE(log.lines(), QStringList { "Attemping to open a tampered with string" });
}

void TestConfigPackage::fileRoundTrip()
{
    const QByteArray data = randomBytes(100000);
    const QString file = path("part.datagrid");
    writeFile(file, "older and longer content that must be replaced completely");
    QVERIFY(packageToFile(file, data));
    const Unpacked opened = unpackFromFile(file);
    QVERIFY(opened.ok);
    QCOMPARE(opened.data, data);
}

void TestConfigPackage::tamperedFileRefused()
{
    const QString file = path("tampered.gridgroup");
    QVERIFY(packageToFile(file, "grid group"));
    QByteArray bytes = readFile(file);
    // A single flipped bit in the middle is enough for refusal. The changed bytes go back through
    // writeFile, which adds no package around them.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    writeFile(file, bytes);
    LogCapture log;
    const Unpacked opened = unpackFromFile(file);
    QVERIFY(!opened.ok);
    QVERIFY(opened.data.isEmpty());
    QCOMPARE(log.lines(), QStringList { "Attemping to open a tampered with file" });
}

void TestConfigPackage::unopenablePathsFailSilently()
{
    const QString regular = path("regular");
    writeFile(regular, "x");
    LogCapture log;
    // A path below a regular file cannot be opened even by root, whereas a test built on
    // permission bits would pass or fail depending on the user.
    QVERIFY(!packageToFile(regular + "/under-a-file.bin", "data"));
    QVERIFY(!packageToFileWithHeader(regular + "/under-a-file.bin", "api.Table 1", "data"));
    QVERIFY(!unpackFromFile(path("missing.bin")).ok);
    QVERIFY(!unpackFromFileWithHeader(path("missing.bin")).ok);
    QCOMPARE(log.lines(), QStringList());
}

void TestConfigPackage::failedWriteIsReportedAndKeepsOldFile()
{
    const QString file = path("full.loggingpage");
    QVERIFY(packageToFile(file, "the page saved before"));
    const QByteArray before = readFile(file);

    bool written = true;
    // Must be announced before the call. Qt Test also fails the test if the expected message never
    // comes, so this line checks the report as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to write package"));
    {
        // The limit lasts only for this block, so reading back, and any output from a failing
        // check, happens under normal limits.
        FileSizeLimit limit(4096);
        // About 200000 random bytes do not compress, so the package stays far above the 4096 bytes
        // allowed.
        written = packageToFile(file, randomBytes(200000));
    }
    QVERIFY(!written);
    QCOMPARE(readFile(file), before);
    const Unpacked opened = unpackFromFile(file);
    QVERIFY(opened.ok);
    QCOMPARE(opened.data, QByteArray("the page saved before"));

    // A full device is written directly (never replaced by a renamed temporary) and fails.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Failed to write package \"/dev/full\""));
    QVERIFY(!packageToFile("/dev/full", "data"));
    QVERIFY(!QFileInfo("/dev/full").isFile());
}

void TestConfigPackage::headerRoundTrip_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("type name") << "api.ChannelProperties 1" << QByteArray("\x08\x01", 2);
    // Both accented letters lie below U+0100, so they are one byte each in Latin-1 but two in
    // UTF-8.
    QTest::newRow("latin-1 text") << QString::fromUtf8("zkmtc 1 \u00e9\u00fc") << randomBytes(5000);
    // Fills the header field to its last byte, leaving no room for a closing zero, and must still
    // come back at full length.
    QTest::newRow("exactly 1024") << QString(1024, QLatin1Char('h')) << QByteArray("data");
    // Empty data is valid here because success is told by a separate ok flag, unlike
    // unpackFromString.
    QTest::newRow("empty data") << "api.Table 1" << QByteArray();
}

void TestConfigPackage::headerRoundTrip()
{
    QFETCH(QString, header);
    QFETCH(QByteArray, data);
    const QString file = path("with-header.bin");
    QVERIFY(packageToFileWithHeader(file, header, data));
    const UnpackedWithHeader opened = unpackFromFileWithHeader(file);
    QVERIFY(opened.ok);
    QCOMPARE(opened.header, header);
    QCOMPARE(opened.data, data);
}

void TestConfigPackage::headerTooBig()
{
    const QString file = path("too-big.bin");
    LogCapture log;
    // One character over the limit is refused rather than cut short, and before a file is created.
    QVERIFY(!packageToFileWithHeader(file, QString(1025, QLatin1Char('h')), "data"));
    QCOMPARE(log.lines(), QStringList { "Header too big" });
    QVERIFY(!QFile::exists(file));
}

void TestConfigPackage::plainPackageOpenedWithHeader()
{
    // Builds by hand the layout the header reader expects: 11 bytes of text, a zero, 1012 filler
    // bytes up to 1024, then the data.
    QByteArray plain = "header text";
    plain.append('\0');
    plain.append(QByteArray(1024 - plain.size(), 'z')); // after the zero: not part of the header
    plain.append("the data");
    const QString file = path("plain.bin");
    QVERIFY(packageToFile(file, plain));
    const UnpackedWithHeader opened = unpackFromFileWithHeader(file);
    QVERIFY(opened.ok);
    QCOMPARE(opened.header, QStringLiteral("header text"));
    QCOMPARE(opened.data, QByteArray("the data"));

    // Fewer than 1024 bytes: no data, and the header is what there is.
    QVERIFY(packageToFile(file, "short"));
    // The 5 bytes contain no zero, so the header has to end where the bytes end.
    const UnpackedWithHeader shortOne = unpackFromFileWithHeader(file);
    QVERIFY(shortOne.ok);
    QCOMPARE(shortOne.header, QStringLiteral("short"));
    QVERIFY(shortOne.data.isEmpty());
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestConfigPackage)
#include "tst_configpackage.moc"
