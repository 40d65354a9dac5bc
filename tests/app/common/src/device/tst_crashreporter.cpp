/*
 * Runs AsyncCrashSender and CrashReporter against a local HTTP server that plays both the device
 * offering a crash archive and the server receiving it. A sender downloads the archive to a file,
 * then posts that file with a token and a user name, and reports its progress in log lines meant
 * for the user. Most tests set up routes, run one sender to its end, then compare those lines, the
 * requests the server recorded and the file left on disk. The last test goes through
 * CrashReporter, which takes the endpoint from QSettings and the token from the secret store.
 * Server and folder are made anew for each test, so requests and files do not carry over.
 */
#include "crashreporter.h"
#include "logcapture.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "testhttpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <curl/curl.h>

using zktest::TestHttpServer;

namespace {

// Sent as the whole Authorization value, and searched for in the captured log, where it must not
// appear.
const QString kToken
    = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

TestHttpServer::Response answer(int status, const QByteArray &body)
{
    TestHttpServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

// An answer whose body is not expected to arrive in full, so a sender gets past it only through
// its own timeout.
TestHttpServer::Response stalled()
{
    TestHttpServer::Response response;
    response.body = QByteArray(10000, 'z');
    response.delivery = TestHttpServer::Delivery::Stall;
    response.pieceBytes = 10;
    return response;
}

// The marker tells a file that cannot be opened from one that is empty, so a comparison with
// expected content fails visibly.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces what was there and succeeds only if every byte was accepted. The file is closed when
// the function returns.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// The lines meant for the user, in order.
QStringList userLines(const zktest::LogCapture &log)
{
    QStringList lines;
    const QString prefix = QStringLiteral("displayToUser: ");
    // Other log lines are skipped and the prefix is cut off, so comparing the whole list also
    // catches extra, repeated or misplaced messages.
    for (const QString &line : log.lines())
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());
    return lines;
}

const QStringList kComplete { QStringLiteral("Downloading Crash Report from Device"),
                              QStringLiteral("Uploading Crash Report to Server"),
                              QStringLiteral("Complete") };
// The upload is announced before it can fail, so this list also fits a sender that has no endpoint
// or token to use.
const QStringList kUploadFailed { QStringLiteral("Downloading Crash Report from Device"),
                                  QStringLiteral("Uploading Crash Report to Server"),
                                  QStringLiteral("Upload Failed") };
// The upload line is absent because a failed download ends the run.
const QStringList kDownloadFailed { QStringLiteral("Downloading Crash Report from Device"),
                                    QStringLiteral("Download Failed") };

// Puts the user name variables back when it goes out of scope, also when a failed check leaves the
// test early. Without it one row's values would leak into the next.
class EnvironmentGuard
{
public:
    EnvironmentGuard()
    {
        for (const char *name : { "USERNAME", "USER", "LOGNAME" })
            m_saved.append({ name, qgetenv(name) });
    }
    ~EnvironmentGuard()
    {
        // qgetenv() gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. Only the null case is unset again.
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    // The names point to string literals, so storing the bare pointers is enough.
    QList<QPair<const char *, QByteArray>> m_saved;
};

} // namespace

class TestCrashReporter : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsDir;
    // Created in init() and dropped in cleanup(), so helpers such as target() and zip() work only
    // while a test runs.
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<QTemporaryDir> dir;

    // Runs one sender to its end while the test's loop serves it.
    bool run(AsyncCrashSender &sender)
    {
        sender.start();
        // The wait has to process events: a plain blocking wait would stop the server in this
        // thread from answering. After 20 seconds the result is false, but wait() still blocks
        // until the thread ends, so the sender is not destroyed while running.
        const bool ended = QTest::qWaitFor([&] { return sender.isFinished(); }, 20000);
        sender.wait();
        return ended;
    }

    CrashUploadTarget target() const
    {
        return { server->url(QStringLiteral("/upload")).toString(), kToken };
    }
    // The upload must carry this file name in its multipart part, so the first test depends on it.
    QString zip() const { return dir->filePath(QStringLiteral("halvoran-crash.zip")); }

private Q_SLOTS:
    void initTestCase()
    {
        // libcurl wants its global setup done once, before other threads use it. Here that is
        // before the first sender starts.
        QCOMPARE(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
        QVERIFY(settingsDir.isValid());
        // Sends the settings written by the last test into a temporary folder, in both formats, so
        // the settings of the person running the tests stay untouched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        // Moves the standard locations, such as the application data folder, to separate test
        // paths.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Pairs with the global setup in initTestCase().
    void cleanupTestCase() { curl_global_cleanup(); }

    // A new server starts with no recorded requests, which the exact request counts in the tests
    // rely on.
    void init()
    {
        server = std::make_unique<TestHttpServer>();
        QVERIFY(server->listen());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup()
    {
        server.reset();
        dir.reset();
    }

    void uploadsTheArchiveAsFilePart()
    {
        const QByteArray archive = TestHttpServer::patternBody(300000, 5);
        server->route("/device/crash.zip", answer(200, archive));
        server->route("/upload", answer(200, "stored"));
        zktest::LogCapture log;
        AsyncCrashSender sender(server->url(QStringLiteral("/device/crash.zip")).toString(), zip(),
                                QStringLiteral("engineer"), target());
        // The class name comes from the meta object, so this fails if the class lacks its own
        // Q_OBJECT and reports its base instead.
        QCOMPARE(sender.metaObject()->className(), "AsyncCrashSender");
        QVERIFY(run(sender));
        QCOMPARE(userLines(log), kComplete);
        // The archive stays on disk after a successful upload.
        QCOMPARE(readFile(zip()), archive);

        // Exactly one download and one upload, in that order, with no retry or extra request.
        QCOMPARE(server->requests().size(), 2);
        QCOMPARE(server->requests().at(0).method, QByteArray("GET"));
        const TestHttpServer::Request upload = server->requests().at(1);
        QCOMPARE(upload.method, QByteArray("POST"));
        QCOMPARE(upload.rawPath, QByteArray("/upload"));
        // The token is the complete header value, with no scheme word in front.
        QCOMPARE(upload.header("authorization"), kToken.toLatin1());
        QCOMPARE(upload.header("user"), QByteArray("engineer"));
        const QList<TestHttpServer::MultipartPart> parts = TestHttpServer::multipartParts(upload);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).name, QByteArray("file"));
        QCOMPARE(parts.at(0).fileName, QByteArray("halvoran-crash.zip"));
        QCOMPARE(parts.at(0).content, archive);
        QVERIFY(!log.text().contains(kToken));
    }

    void userHeader_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("given name wins")
            << "pit wall" << QByteArray("win") << QByteArray("unix") << QByteArray("pit wall");
        QTest::newRow("USERNAME first")
            << "" << QByteArray("win") << QByteArray("unix") << QByteArray("win");
        // A null array means the variable is unset, so the name has to come from USER.
        QTest::newRow("then USER")
            << "" << QByteArray() << QByteArray("unix") << QByteArray("unix");
        QTest::newRow("none: empty") << "" << QByteArray() << QByteArray() << QByteArray();
        // The carriage return, line feed and tab are dropped and the rest is kept, leaving
        // "engX-Injected: 1" on a single line.
        QTest::newRow("control characters go") << "eng\r\nX-Injected: 1\t" << QByteArray()
                                               << QByteArray() << QByteArray("engX-Injected: 1");
    }

    void userHeader()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, sent);
        EnvironmentGuard guard;
        username.isNull() ? qunsetenv("USERNAME") : qputenv("USERNAME", username);
        user.isNull() ? qunsetenv("USER") : qputenv("USER", user);
        // Cleared for every row, so the result does not depend on the machine's own LOGNAME.
        qunsetenv("LOGNAME");

        server->route("/c.zip", answer(200, "zip"));
        // 201 must count as success just like 200.
        server->route("/upload", answer(201, ""));
        zktest::LogCapture log;
        AsyncCrashSender sender(server->url(QStringLiteral("/c.zip")).toString(), zip(), given,
                                target());
        QVERIFY(run(sender));
        QCOMPARE(userLines(log), kComplete);
        const TestHttpServer::Request upload = server->requests().last();
        // With no name at all the header must still be sent, with an empty value, so its presence
        // is checked apart from its content.
        QVERIFY(upload.headers.contains("user"));
        QCOMPARE(upload.header("user"), sent);
        // Line breaks left in the name would have made the rest of it a header of its own.
        QVERIFY(!upload.headers.contains("x-injected"));
    }

    void statusAndProtocolChecks_data()
    {
        QTest::addColumn<QString>("deviceUrl"); // "" for the server's /c.zip
        QTest::addColumn<int>("deviceStatus");
        QTest::addColumn<QString>("endpoint"); // "" for the server's /upload
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QStringList>("lines");
        // How many requests reach the plain HTTP server: 0 when the download never gets there, 1
        // when only the download does, 2 when the upload does too.
        QTest::addColumn<int>("requests");

        QTest::newRow("device error page is not an archive")
            << "" << 404 << "" << 200 << kDownloadFailed << 1;
        QTest::newRow("device 500") << "" << 500 << "" << 200 << kDownloadFailed << 1;
        QTest::newRow("server refuses") << "" << 200 << "" << 403 << kUploadFailed << 2;
        QTest::newRow("server error") << "" << 200 << "" << 500 << kUploadFailed << 2;
        QTest::newRow("file URL for the report")
            << "file:///etc/hostname" << 200 << "" << 200 << kDownloadFailed << 0;
        // The download succeeds and counts as the one request. The endpoint's protocol is refused,
        // so nothing is posted.
        QTest::newRow("ftp endpoint")
            << "" << 200 << "ftp://127.0.0.1:1/upload" << 200 << kUploadFailed << 1;
        // "missing-folder" is not a URL but a marker that the test body swaps for an archive path
        // in a folder that does not exist. Even the device is not asked then.
        QTest::newRow("archive folder missing")
            << "missing-folder" << 200 << "" << 200 << kDownloadFailed << 0;
    }

    void statusAndProtocolChecks()
    {
        QFETCH(QString, deviceUrl);
        QFETCH(int, deviceStatus);
        QFETCH(QString, endpoint);
        QFETCH(int, uploadStatus);
        QFETCH(QStringList, lines);
        QFETCH(int, requests);

        // An older archive is in place first, to show whether a failed download overwrites it.
        QVERIFY(writeFile(zip(), "previous archive"));
        server->route("/c.zip", answer(deviceStatus, "new archive"));
        server->route("/upload", answer(uploadStatus, "answer"));
        CrashUploadTarget to = target();
        if (!endpoint.isEmpty())
            to.endpoint = endpoint;
        QString path = zip();
        if (deviceUrl == QLatin1String("missing-folder")) {
            path = dir->filePath(QStringLiteral("no/such/folder/a.zip"));
            deviceUrl.clear();
        }
        if (deviceUrl.isEmpty())
            deviceUrl = server->url(QStringLiteral("/c.zip")).toString();

        zktest::LogCapture log;
        AsyncCrashSender sender(deviceUrl, path, QStringLiteral("u"), to);
        QVERIFY(run(sender));
        QCOMPARE(userLines(log), lines);
        QCOMPARE(server->requests().size(), requests);
        // The body of an error answer must not replace the archive already there.
        if (deviceStatus != 200)
            QCOMPARE(readFile(zip()), QByteArray("previous archive"));
        // A refused upload keeps the newly downloaded archive.
        if (uploadStatus != 200 && requests == 2)
            QCOMPARE(readFile(zip()), QByteArray("new archive"));
    }

    void missingSettingsSendNothing_data()
    {
        QTest::addColumn<bool>("endpoint");
        QTest::addColumn<bool>("token");
        QTest::newRow("no endpoint") << false << true;
        QTest::newRow("no token") << true << false;
    }

    // The missing value matters only at the upload: the download still runs and its file stays,
    // then the user sees the upload fail without any request to /upload.
    void missingSettingsSendNothing()
    {
        QFETCH(bool, endpoint);
        QFETCH(bool, token);
        server->route("/c.zip", answer(200, "zip"));
        CrashUploadTarget to = target();
        if (!endpoint)
            to.endpoint.clear();
        if (!token)
            to.token.clear();
        zktest::LogCapture log;
        AsyncCrashSender sender(server->url(QStringLiteral("/c.zip")).toString(), zip(),
                                QStringLiteral("u"), to);
        QVERIFY(run(sender));
        QCOMPARE(userLines(log), kUploadFailed);
        QCOMPARE(server->requestCount("/upload"), 0);
        QCOMPARE(readFile(zip()), QByteArray("zip"));
    }

    void stalledPeersTimeOut_data()
    {
        QTest::addColumn<bool>("stallDownload");
        QTest::newRow("device stalls") << true;
        QTest::newRow("server stalls") << false;
    }

    void stalledPeersTimeOut()
    {
        QFETCH(bool, stallDownload);
        QVERIFY(writeFile(zip(), "previous archive"));
        // With a stalled download the sender never gets as far as the upload route. Otherwise the
        // download completes and the upload waits for an answer that stalls.
        server->route("/c.zip", stallDownload ? stalled() : answer(200, "zip"));
        server->route("/upload", stalled());
        zktest::LogCapture log;
        AsyncCrashSender sender(server->url(QStringLiteral("/c.zip")).toString(), zip(),
                                QStringLiteral("u"), target());
        // Set before run() starts the thread, and short enough to keep the test quick.
        sender.setTimeouts({ 2, 1 });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(run(sender));
        // This bound lies well below the 20 seconds run() allows, so the sender must have given up
        // by its own timeouts.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(userLines(log), stallDownload ? kDownloadFailed : kUploadFailed);
        // A download that breaks off must leave the old archive whole, with no partial content in
        // it.
        QCOMPARE(readFile(zip()),
                 stallDownload ? QByteArray("previous archive") : QByteArray("zip"));
    }

    void httpsCertificateIsVerified()
    {
        // A throw-away certificate made now: no authority vouches for it.
        const QString key = dir->filePath(QStringLiteral("key.pem"));
        const QString cert = dir->filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                        cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                        "subjectAltName=IP:127.0.0.1" });
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile certFile(cert);
        QFile keyFile(key);
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        TestHttpServer tls;
        QVERIFY(tls.listenTls(QSslCertificate(certFile.readAll()),
                              QSslKey(keyFile.readAll(), QSsl::Rsa)));
        tls.route("/upload", answer(200, "stored"));

        server->route("/c.zip", answer(200, "zip"));
        zktest::LogCapture log;
        AsyncCrashSender sender(server->url(QStringLiteral("/c.zip")).toString(), zip(),
                                QStringLiteral("u"),
                                { tls.url(QStringLiteral("/upload")).toString(), kToken });
        QVERIFY(run(sender));
        QCOMPARE(userLines(log), kUploadFailed);
        // The connection is refused during the TLS handshake, before any HTTP is sent, so neither
        // the token nor the archive leaves the sender.
        QCOMPARE(tls.requests().size(), 0);
        QVERIFY(!log.text().contains(kToken));
    }

    void queuedSendersRunOneAfterTheOther()
    {
        // sendCrashReport() is given no endpoint or token, so both are stored where it looks them
        // up: the endpoint in QSettings and the token in the secret store.
        QSettings().setValue(QStringLiteral("crashReport/uploadEndpoint"),
                             server->url(QStringLiteral("/upload")).toString());
        auto store = std::make_shared<zktest::MemorySecretStore>();
        store->entries.insert(QStringLiteral("crashReport/uploadToken"), kToken);
        ProtectedSettings secrets(store);
        // A sender does not create a missing archive folder, as the "archive folder missing" row
        // shows, so the application data folder is made first.
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        // Clears what an earlier run may have left. It is fine if there is no such file.
        QFile::remove(CrashReporter::archivePath());
        // The name follows the executable: one called tst_crashreporter gives
        // tst_crashreporter-crash.zip.
        QCOMPARE(QFileInfo(CrashReporter::archivePath()).fileName(),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName() + "-crash.zip");

        // The first report arrives slowly, so the second sender has to wait for it.
        TestHttpServer::Response slow = answer(200, "first report");
        // One byte every 50 ms makes the 12 bytes of "first report" take roughly 600 ms, long
        // after the second call below.
        slow.delivery = TestHttpServer::Delivery::Drip;
        slow.pieceBytes = 1;
        slow.intervalMs = 50;
        server->route("/first.zip", slow);
        server->route("/second.zip", answer(200, "second report"));
        server->route("/upload", answer(200, "ok"));

        zktest::LogCapture log;
        CrashReporter::sendCrashReport(server->url(QStringLiteral("/first.zip")).toString(),
                                       QStringLiteral("a"), secrets);
        // Gives the first sender time to start, so the second call really meets one at work.
        QTest::qWait(100);
        CrashReporter::sendCrashReport(server->url(QStringLiteral("/second.zip")).toString(),
                                       QStringLiteral("b"), secrets);
        QTRY_COMPARE_WITH_TIMEOUT(userLines(log).count(QStringLiteral("Complete")), 2, 20000);

        QStringList order;
        for (const TestHttpServer::Request &request : server->requests())
            order << QString::fromLatin1(request.rawPath);
        // Both reports use the same archive path. If the second download began before the first
        // upload was done, it could replace the file being sent.
        QCOMPARE(order, QStringList({ "/first.zip", "/upload", "/second.zip", "/upload" }));
        // The progress lines of the two runs must not mix either.
        QCOMPARE(userLines(log), kComplete + kComplete);
        const QList<TestHttpServer::Request> requests = server->requests();
        // value(0) gives an empty part when there is none, so a missing part fails the comparison
        // instead of stopping the program.
        QCOMPARE(TestHttpServer::multipartParts(requests.at(1)).value(0).content,
                 QByteArray("first report"));
        QCOMPARE(requests.at(1).header("user"), QByteArray("a"));
        QCOMPARE(TestHttpServer::multipartParts(requests.at(3)).value(0).content,
                 QByteArray("second report"));
        QCOMPARE(requests.at(3).header("authorization"), kToken.toLatin1());
        // The second archive has replaced the first at the shared path.
        QCOMPARE(readFile(CrashReporter::archivePath()), QByteArray("second report"));
        // The senders delete themselves once their threads end.
        QTest::qWait(50);
    }
};

// Provides a main() with a QCoreApplication, whose event loop the server needs, and no GUI. The
// moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCrashReporter)
#include "tst_crashreporter.moc"
