#include "filehashcache.h"
#include "logcapture.h"
#include "logdownloadpresenter.h"
#include "testhttpserver.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>

using zktest::TestHttpServer;

namespace {

struct Listed
{
    QString name;
    qint64 size = 0;
    QString xxhash;
};

QByteArray listJson(const QList<Listed> &logs, qint64 used = 100, qint64 total = 1000)
{
    QJsonArray entries;
    for (const Listed &log : logs) {
        QJsonObject entry { { QStringLiteral("name"), log.name },
                            { QStringLiteral("size"), log.size } };
        if (!log.xxhash.isNull())
            entry.insert(QStringLiteral("xxhash"), log.xxhash);
        entries.append(entry);
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("bytesUsed"), used },
                                       { QStringLiteral("bytesTotal"), total },
                                       { QStringLiteral("fileInfo"), entries } })
        .toJson(QJsonDocument::Compact);
}

// The digest text as the reference tool computes it, outside our code.
QString xxhsum(const QByteArray &content)
{
    QProcess process;
    process.start(QStringLiteral("xxhsum"), { QStringLiteral("-H1"), QStringLiteral("-") });
    process.write(content);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput().split(' ').value(0).trimmed());
}

TestHttpServer::Response ok(const QByteArray &body)
{
    TestHttpServer::Response response;
    response.body = body;
    return response;
}

TestHttpServer::Response status(int code)
{
    TestHttpServer::Response response;
    response.status = code;
    response.body = "error page";
    return response;
}

TestHttpServer::Response drip(const QByteArray &body, int piece = 256, int intervalMs = 20)
{
    TestHttpServer::Response response;
    response.body = body;
    response.delivery = TestHttpServer::Delivery::Drip;
    response.pieceBytes = piece;
    response.intervalMs = intervalMs;
    return response;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct Finished
{
    QString id;
    QUrl destination;
    bool success = false;
    QString error;
};

Finished finishedAt(const QSignalSpy &spy, int i)
{
    const QList<QVariant> &args = spy.at(i);
    return { args.at(0).toString(), args.at(1).toUrl(), args.at(2).toBool(),
             args.at(3).toString() };
}

} // namespace

Q_DECLARE_METATYPE(TestHttpServer::Response)

class TestLogDownloadPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<LogDownloadPresenter> presenter;

    LogDownloadListModel &model() { return *presenter->availableLogsModel(); }

    QString local(const QString &name) const { return dir->filePath(name); }

    const LogDownloadItem *rowNamed(const QString &name)
    {
        for (const LogDownloadItem &item : model().logs())
            if (item.name == name)
                return &item;
        return nullptr;
    }

    QString statusOf(const QString &name)
    {
        const LogDownloadItem *item = rowNamed(name);
        return item ? item->syncStatus : QStringLiteral("<no row>");
    }

    // Serves the list, refreshes and waits until it is handled.
    bool loadList(const QByteArray &body)
    {
        server->route("/logs.json", ok(body));
        const int before = server->requestCount("/logs.json");
        presenter->refreshAvailableLogs();
        if (!QTest::qWaitFor([&] {
                return server->requestCount("/logs.json") > before && !presenter->refreshing();
            }))
            return false;
        return true;
    }

    void makePresenter(const QUrl &base)
    {
        presenter = std::make_unique<LogDownloadPresenter>(base);
    }

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<TestHttpServer>();
        QVERIFY(server->listen());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        makePresenter(server->url());
    }

    void cleanup()
    {
        presenter.reset();
        server.reset();
        dir.reset();
    }

    // The list

    void listVariants_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<qlonglong>("used");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<bool>("warned");

        QTest::newRow("figures with an empty list")
            << QByteArray(R"({"bytesUsed":100,"bytesTotal":1000,"fileInfo":[]})") << QStringList()
            << 100LL << 1000LL << false;
        QTest::newRow("entries that are not objects are skipped")
            << QByteArray(R"({"bytesUsed":1,"bytesTotal":2,"fileInfo":[5,"x",{"name":"a.zlo"}]})")
            << QStringList { "a.zlo" } << 1LL << 2LL << false;
        QTest::newRow("numbers as decimal strings, null and objects as 0") << QByteArray(
            R"({"bytesUsed":"4294967296","bytesTotal":null,"fileInfo":[{"name":"b","size":{}}]})")
                                                                           << QStringList { "b" }
                                                                           << 4294967296LL << 0LL
                                                                           << false;
        QTest::newRow("no fileInfo gives no rows")
            << QByteArray(R"({"bytesUsed":3,"bytesTotal":4})") << QStringList() << 3LL << 4LL
            << false;
        QTest::newRow("an array empties the rows and keeps the figures")
            << QByteArray("[]") << QStringList() << 7LL << 9LL << false;
        QTest::newRow("not JSON keeps everything")
            << QByteArray("{\"bytesUsed\": 5,") << QStringList { "keep.zlo" } << 7LL << 9LL << true;
    }

    void listVariants()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QVERIFY(loadList(listJson({ { QStringLiteral("keep.zlo"), 10, QString() } }, 7, 9)));
        QCOMPARE(model().rowCount(), 1);

        QAbstractItemModelTester tester(&model());
        zktest::LogCapture log;
        QVERIFY(loadList(body));
        QStringList shown;
        for (const LogDownloadItem &item : model().logs())
            shown << item.name;
        QCOMPARE(shown, names);
        QTEST(qlonglong(presenter->bytesUsed()), "used");
        QTEST(qlonglong(presenter->bytesTotal()), "total");
        QTEST(log.contains(QStringLiteral("logdownload: failed to parse logs.json")), "warned");
        QVERIFY(!presenter->refreshing());
    }

    void identicalListEmitsNoFigureChange()
    {
        QVERIFY(loadList(listJson({}, 100, 1000)));
        QSignalSpy used(presenter.get(), &LogDownloadPresenter::bytesUsedChanged);
        QSignalSpy total(presenter.get(), &LogDownloadPresenter::bytesTotalChanged);
        QSignalSpy refreshing(presenter.get(), &LogDownloadPresenter::refreshingChanged);
        QVERIFY(loadList(listJson({}, 100, 1000)));
        QCOMPARE(used.size(), 0);
        QCOMPARE(total.size(), 0);
        QCOMPARE(refreshing.size(), 2);
        QCOMPARE(refreshing.at(0).at(0).toBool(), true);
        QCOMPARE(refreshing.at(1).at(0).toBool(), false);
    }

    void failedListKeepsRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }

    void failedListKeepsRows()
    {
        QFETCH(int, code);
        QVERIFY(loadList(listJson({ { QStringLiteral("keep.zlo"), 1, QString() } }, 7, 9)));
        server->route("/logs.json", status(code));
        presenter->refreshAvailableLogs();
        QVERIFY(presenter->refreshing());
        QTRY_VERIFY(!presenter->refreshing());
        QCOMPARE(model().rowCount(), 1);
        QCOMPARE(presenter->bytesUsed(), 7);
    }

    void unreachableDeviceEndsRefreshing()
    {
        server.reset();
        presenter->refreshAvailableLogs();
        QTRY_VERIFY(!presenter->refreshing());
    }

    void requestPaths_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("listPath");
        QTest::addColumn<QByteArray>("logPath");
        QTest::newRow("no path") << "" << QByteArray("/logs.json") << QByteArray("/logs/a.zlo");
        QTest::newRow("/base") << "/base" << QByteArray("/base/logs.json")
                               << QByteArray("/base/logs/a.zlo");
        QTest::newRow("/base/ keeps its slash")
            << "/base/" << QByteArray("/base//logs.json") << QByteArray("/base//logs/a.zlo");
    }

    void requestPaths()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, listPath);
        QFETCH(QByteArray, logPath);
        QUrl url = server->url();
        url.setPath(base);
        makePresenter(url);
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        server->route(listPath, ok(listJson({ { QStringLiteral("a.zlo"), 1, QString() } })));
        server->route(logPath, ok("x"));
        presenter->refreshAvailableLogs();
        QTRY_COMPARE(model().rowCount(), 1);
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("a.zlo")).isEmpty());
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finishedAt(finished, 0).success);
        QCOMPARE(server->requestCount(listPath), 1);
        QCOMPARE(server->requestCount(logPath), 1);
    }

    void webInterfaceLink_data()
    {
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << QUrl("http://10.0.0.5") << "http://10.0.0.5/";
        QTest::newRow("path, query and fragment go")
            << QUrl("http://10.0.0.5:8080/api/v1?x=1#top") << "http://10.0.0.5:8080/";
        QTest::newRow("the password goes, the user stays")
            << QUrl("http://admin:secret@device.local/logs") << "http://admin@device.local/";
    }

    void webInterfaceLink()
    {
        QFETCH(QUrl, base);
        LogDownloadPresenter withBase(base);
        QTEST(withBase.webInterfaceLink(), "link");
    }

    // The local sync check

    void syncStatuses()
    {
        const QByteArray same = TestHttpServer::patternBody(70000, 1);
        const QByteArray other = TestHttpServer::patternBody(500, 2);
        QVERIFY(writeFile(local("synced.zlo"), same));
        QVERIFY(writeFile(local("differs.zlo"), other));
        QVERIFY(writeFile(local("nohash.zlo"), other));
        QVERIFY(writeFile(local("Case.zlo"), same));
        QVERIFY(writeFile(local(".hidden.zlo"), same));
        // Opens, but every read fails: a file that cannot be hashed.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), local("unreadable.zlo")));

        const QString digest = xxhsum(same);
        QCOMPARE(digest.size(), 16);
        QVERIFY(
            loadList(listJson({ { QStringLiteral("synced.zlo"), same.size(), digest },
                                { QStringLiteral("differs.zlo"), other.size(), digest },
                                { QStringLiteral("nohash.zlo"), other.size(), QString() },
                                { QStringLiteral("case.zlo"), same.size(), digest },
                                { QStringLiteral(".hidden.zlo"), same.size(), digest },
                                { QStringLiteral("unreadable.zlo"), 1, digest },
                                { QStringLiteral("missing.zlo"), 1, digest },
                                { QStringLiteral("upper.zlo"), same.size(), digest.toUpper() } })));
        QVERIFY(writeFile(local("upper.zlo"), same));
        // No folder yet: nothing is checked.
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("NotDownloaded"));

        QSignalSpy pathChanged(presenter.get(), &LogDownloadPresenter::localDownloadPathChanged);
        QVERIFY(presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path())));
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("Synced"));
        QCOMPARE(statusOf(QStringLiteral("differs.zlo")), QStringLiteral("NotSynced"));
        QCOMPARE(statusOf(QStringLiteral("nohash.zlo")), QStringLiteral("NotSynced"));
        QCOMPARE(statusOf(QStringLiteral("case.zlo")), QStringLiteral("NotDownloaded"));
        QCOMPARE(statusOf(QStringLiteral(".hidden.zlo")), QStringLiteral("NotDownloaded"));
        QCOMPARE(statusOf(QStringLiteral("unreadable.zlo")), QStringLiteral("Error"));
        QCOMPARE(statusOf(QStringLiteral("missing.zlo")), QStringLiteral("NotDownloaded"));
        QCOMPARE(statusOf(QStringLiteral("upper.zlo")), QStringLiteral("NotSynced"));

        // The same value again: no signal, no check.
        QSignalSpy changed(&model(), &QAbstractItemModel::dataChanged);
        QVERIFY(!presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path())));
        QCOMPARE(pathChanged.size(), 1);
        QCOMPARE(changed.size(), 0);

        // A change of the content that keeps size and time is not seen: the cached digest holds.
        QFile file(local("synced.zlo"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
        file.seek(10);
        file.write("!");
        file.close();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(loadList(listJson({ { QStringLiteral("synced.zlo"), same.size(), digest } })));
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("Synced"));

        // A byte more changes the size: hashed again.
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
        file.close();
        QVERIFY(loadList(listJson({ { QStringLiteral("synced.zlo"), same.size(), digest } })));
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("NotSynced"));

        // A folder that does not exist leaves the statuses as they are.
        QVERIFY(presenter->set_localDownloadPath(QUrl::fromLocalFile(local("nowhere"))));
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("NotSynced"));
    }

    void digestTextMatchesReferenceTool_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("one block") << 65536;
        QTest::newRow("blocks and a tail") << 3 * 65536 + 17;
    }

    void digestTextMatchesReferenceTool()
    {
        QFETCH(int, size);
        const QByteArray content = TestHttpServer::patternBody(size, char(size));
        QVERIFY(writeFile(local("f"), content));
        const QString ours = FileHashCache::hashFile(local("f"));
        QCOMPARE(ours, xxhsum(content));
        QCOMPARE(ours.size(), 16);
        QCOMPARE(ours, ours.toLower());
        QCOMPARE(FileHashCache::digestText(0xabcULL), QStringLiteral("0000000000000abc"));
        FileHashCache cache;
        QCOMPARE(cache.fileHash(local("f")), ours);
        QCOMPARE(cache.fileHash(dir->path()), QString());
        QCOMPARE(cache.fileHash(local("absent")), QString());
    }

    void cacheIsCapped()
    {
        FileHashCache cache;
        for (int i = 0; i <= FileHashCache::kCapacity; ++i)
            QVERIFY(writeFile(local(QString::number(i)), QByteArray::number(i)));
        for (int i = 0; i < FileHashCache::kCapacity; ++i)
            QVERIFY(!cache.fileHash(local(QString::number(i))).isEmpty());
        QCOMPARE(cache.size(), 1000);
        // Hashing one already held changes nothing.
        cache.fileHash(local(QStringLiteral("5")));
        QCOMPARE(cache.size(), 1000);
        cache.fileHash(local(QString::number(FileHashCache::kCapacity)));
        QCOMPARE(cache.size(), 951);
    }

    // Commands

    void commandsRefreshOnceAfterSuccess_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("delete one")
            << "deleteLog" << QByteArray("/logs-clear") << "file=a b&c+d%.zlo";
        QTest::newRow("delete all") << "deleteAllLogs" << QByteArray("/logs-clear") << "";
        QTest::newRow("finish") << "finishCurrentLog" << QByteArray("/log-control")
                                << "action=finish";
    }

    void commandsRefreshOnceAfterSuccess()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, path);
        QFETCH(QString, query);
        server->route(path, ok("ok"));
        server->route("/logs.json", ok(listJson({})));
        if (command == QLatin1String("deleteLog"))
            presenter->deleteLog(QStringLiteral("a b&c+d%.zlo"));
        else if (command == QLatin1String("deleteAllLogs"))
            presenter->deleteAllLogs();
        else
            presenter->finishCurrentLog();
        QTRY_COMPARE(server->requestCount(path), 1);
        const TestHttpServer::Request request = server->requests().constFirst();
        QCOMPARE(request.method, QByteArray("GET"));
        QStringList items;
        for (const auto &[key, value] :
             QUrlQuery(QString::fromLatin1(request.rawQuery)).queryItems(QUrl::FullyDecoded))
            items << key + QLatin1Char('=') + value;
        QCOMPARE(items.join(QLatin1Char('&')), query);
        QCOMPARE(server->requestCount("/logs.json"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount("/logs.json"), 1, 3000);
        QTest::qWait(700);
        QCOMPARE(server->requestCount("/logs.json"), 1);
    }

    void failedCommandsDoNotRefresh()
    {
        QUrl base = server->url();
        base.setUserName(QStringLiteral("admin"));
        base.setPassword(QStringLiteral("s3cr3t-pw"));
        makePresenter(base);
        server->route("/logs-clear", status(500));
        server->route("/log-control", status(503));
        zktest::LogCapture log;
        presenter->deleteAllLogs();
        presenter->finishCurrentLog();
        QTRY_COMPARE(server->requests().size(), 2);
        QTRY_VERIFY(log.contains(QStringLiteral("logdownload: ")));
        QTest::qWait(800);
        QCOMPARE(server->requestCount("/logs.json"), 0);
        QVERIFY2(!log.text().contains(QStringLiteral("s3cr3t-pw")), qPrintable(log.text()));
        int warnings = 0;
        for (const QString &line : log.lines())
            warnings += line.contains(QStringLiteral("logdownload: "));
        QCOMPARE(warnings, 1);
    }

    // Transfers

    void noFolderSet()
    {
        QVERIFY(loadList(listJson({ { QStringLiteral("a.zlo"), 1, QString() } })));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QCOMPARE(presenter->startDownload(QStringLiteral("a.zlo")), QString());
        QCOMPARE(presenter->downloadAllLogs(), 0);
        QCOMPARE(finished.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const Finished f = finishedAt(finished, i);
            QVERIFY(f.id.isEmpty());
            QVERIFY(f.destination.isEmpty());
            QVERIFY(!f.success);
            QCOMPARE(f.error, QStringLiteral("Local download path not set"));
        }
        QVERIFY(rowNamed(QStringLiteral("a.zlo"))->downloadId.isEmpty());
        QCOMPARE(server->requestCount("/logs/a.zlo"), 0);
    }

    void outcomes_data()
    {
        QTest::addColumn<TestHttpServer::Response>("response");
        QTest::addColumn<QString>("listed"); // "good", "upper", "earlier", "bad" or "none"
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("status");

        const QByteArray body = TestHttpServer::patternBody(100000, 7);
        TestHttpServer::Response chunked = ok(body);
        chunked.delivery = TestHttpServer::Delivery::Chunked;
        chunked.pieceBytes = 3000;
        QTest::newRow("complete with the listed digest") << ok(body) << "good" << true << ""
                                                         << "Synced";
        QTest::newRow("complete, chunked") << chunked << "good" << true << ""
                                           << "Synced";
        // Digest texts compare as listed (so upper case never reads Synced), and a whole body is
        // kept whatever its digest.
        QTest::newRow("complete, digest listed in upper case") << ok(body) << "upper" << true << ""
                                                               << "NotSynced";
        QTest::newRow("complete, nothing listed") << ok(body) << "none" << true << ""
                                                  << "NotSynced";
        QTest::newRow("complete, log grew since it was listed")
            << ok(body) << "earlier" << true << ""
            << "NotSynced";
        QTest::newRow("complete, another digest listed") << ok(body) << "bad" << true << ""
                                                         << "NotSynced";
        QTest::newRow("404 keeps the old copy") << status(404) << "good" << false << "*Not Found*"
                                                << "NotSynced";
        QTest::newRow("500 keeps the old copy")
            << status(500) << "good" << false << "*Internal Server Error*"
            << "NotSynced";
    }

    void outcomes()
    {
        QFETCH(TestHttpServer::Response, response);
        QFETCH(QString, listed);
        QFETCH(bool, success);
        QFETCH(QString, error);
        QFETCH(QString, status);

        const QByteArray body = TestHttpServer::patternBody(100000, 7);
        const QByteArray old = "the copy that was there before";
        QVERIFY(writeFile(local("log.zlo"), old));
        const QString digest = listed == QLatin1String("good") ? xxhsum(body)
            : listed == QLatin1String("upper")                 ? xxhsum(body).toUpper()
            : listed == QLatin1String("earlier")               ? xxhsum(body.left(body.size() / 2))
            : listed == QLatin1String("bad")                   ? QStringLiteral("0123456789abcdef")
                                                               : QString();
        server->route("/logs/log.zlo", response);
        QVERIFY(loadList(listJson({ { QStringLiteral("log.zlo"), body.size(), digest } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));

        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        const QString id = presenter->startDownload(QStringLiteral("log.zlo"));
        QVERIFY(!id.isEmpty());
        QVERIFY(
            QRegularExpression(QStringLiteral("^[0-9a-f]{1,8}-[0-9]{13}$")).match(id).hasMatch());
        QCOMPARE(rowNamed(QStringLiteral("log.zlo"))->downloadId, id);
        QTRY_COMPARE(finished.size(), 1);
        const Finished f = finishedAt(finished, 0);
        QCOMPARE(f.id, id);
        QCOMPARE(f.destination, QUrl::fromLocalFile(local("log.zlo")));
        QCOMPARE(f.success, success);
        if (error.startsWith(QLatin1Char('*')))
            QVERIFY2(f.error.contains(error.mid(1).chopped(1)), qPrintable(f.error));
        else
            QCOMPARE(f.error, error);
        QCOMPARE(readFile(local("log.zlo")), success ? body : old);
        QVERIFY(!QFile::exists(local("log.zlo.part")));
        QCOMPARE(statusOf(QStringLiteral("log.zlo")), status);
        // Finished rows keep their id a moment, so a view can show the outcome.
        QCOMPARE(rowNamed(QStringLiteral("log.zlo"))->downloadId, id);
        QTest::qWait(1500);
        QCOMPARE(rowNamed(QStringLiteral("log.zlo"))->downloadId, id);
        QTRY_VERIFY_WITH_TIMEOUT(rowNamed(QStringLiteral("log.zlo"))->downloadId.isEmpty(), 2000);
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void unknownTotalGivesNoProgress()
    {
        const QByteArray body = TestHttpServer::patternBody(60000, 3);
        TestHttpServer::Response chunked = ok(body);
        chunked.delivery = TestHttpServer::Delivery::Chunked;
        chunked.pieceBytes = 1000;
        server->route("/logs/c.zlo", chunked);
        QVERIFY(loadList(listJson({ { QStringLiteral("c.zlo"), body.size(), QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QString id;
        qint64 lastReceived = 0;
        int unknownTotals = 0;
        connect(presenter.get(), &LogDownloadPresenter::downloadProgress, this,
                [&](const QString &progressId, qlonglong received, qlonglong total) {
                    QCOMPARE(progressId, id);
                    const LogDownloadItem *row = rowNamed(QStringLiteral("c.zlo"));
                    QCOMPARE(row->received, received);
                    QVERIFY(received >= lastReceived);
                    lastReceived = received;
                    if (total == -1) {
                        ++unknownTotals;
                        QCOMPARE(row->total, -1);
                        QCOMPARE(row->progress, 0.0);
                    }
                });
        id = presenter->startDownload(QStringLiteral("c.zlo"));
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finishedAt(finished, 0).success);
        QVERIFY(unknownTotals > 1);
        QCOMPARE(lastReceived, body.size());
    }

    void namesWithSpacesAndMissingFolders()
    {
        server->route("/logs/my%20log%231.zlo", ok("content"));
        QVERIFY(loadList(listJson({ { QStringLiteral("my log#1.zlo"), 7, QString() } })));
        const QString folder = local(QStringLiteral("new/deeper"));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(folder));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("my log#1.zlo")).isEmpty());
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY2(finishedAt(finished, 0).success, qPrintable(finishedAt(finished, 0).error));
        QCOMPARE(readFile(folder + QStringLiteral("/my log#1.zlo")), QByteArray("content"));
    }

    void folderThatCannotBeMade()
    {
        QVERIFY(writeFile(local("plain"), "a file"));
        QVERIFY(loadList(listJson({ { QStringLiteral("a.zlo"), 1, QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(local("plain/sub")));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QCOMPARE(presenter->startDownload(QStringLiteral("a.zlo")), QString());
        QCOMPARE(finished.size(), 1);
        const Finished f = finishedAt(finished, 0);
        QVERIFY(!f.id.isEmpty());
        QVERIFY(f.destination.isEmpty());
        QCOMPARE(f.error, QStringLiteral("Cannot create destination directory"));
        QVERIFY(rowNamed(QStringLiteral("a.zlo"))->downloadId.isEmpty());
        QCOMPARE(server->requests().size(), 1); // the list only
    }

    void unsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "..";
        QTest::newRow("this folder") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "../escaped.zlo";
        QTest::newRow("backslash") << "..\\escaped.zlo";
        QTest::newRow("NUL") << QStringLiteral("a.zlo") + QChar(u'\0') + QStringLiteral("x");
    }

    void unsafeNames()
    {
        QFETCH(QString, name);
        const QString folder = local(QStringLiteral("inner"));
        server->setFallback(ok("payload"));
        QVERIFY(loadList(listJson({ { name, 1, QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(folder));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QCOMPARE(presenter->startDownload(name), QString());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finishedAt(finished, 0).error, QStringLiteral("Unable to open destination file"));
        QVERIFY(!finishedAt(finished, 0).id.isEmpty());
        QCOMPARE(server->requests().size(), 1); // no file request
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QVERIFY(model().logs().constFirst().downloadId.isEmpty());
    }

    void failedWriteKeepsOldCopy()
    {
        QVERIFY(writeFile(local("w.zlo"), "old"));
        // Every write to the partial file goes to a device that is always full.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), local("w.zlo.part")));
        server->route("/logs/w.zlo", ok(TestHttpServer::patternBody(200000, 1)));
        QVERIFY(loadList(listJson({ { QStringLiteral("w.zlo"), 200000, QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("w.zlo")).isEmpty());
        QTRY_COMPARE(finished.size(), 1);
        const Finished f = finishedAt(finished, 0);
        QVERIFY(!f.success);
        QVERIFY2(f.error.contains(QStringLiteral("No space left on device")), qPrintable(f.error));
        QCOMPARE(readFile(local("w.zlo")), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(local("w.zlo.part")));
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/full")));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
    }

    // Every transfer asked for goes out at once and shows its progress; none waits behind
    // another.
    void allTransfersStartAtOnce()
    {
        constexpr int count = 6; // the network manager's connections per host
        QList<Listed> logs;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("log%1.zlo").arg(i);
            logs.append({ name, 20000, QString() });
            server->route("/logs/" + name.toLatin1(),
                          drip(TestHttpServer::patternBody(20000, char(i)), 500, 25));
        }
        QVERIFY(loadList(listJson(logs)));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));

        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QCOMPARE(presenter->downloadAllLogs(), count);
        for (const LogDownloadItem &row : model().logs())
            QVERIFY(!row.downloadId.isEmpty());
        QTRY_COMPARE(server->inFlight(), count);
        QTRY_VERIFY(std::all_of(model().logs().cbegin(), model().logs().cend(),
                                [](const LogDownloadItem &row) { return row.received > 0; }));
        QCOMPARE(finished.size(), 0);

        QTRY_COMPARE(finished.size(), count);
        for (int i = 0; i < count; ++i) {
            QVERIFY(finishedAt(finished, i).success);
            QCOMPARE(readFile(local(QStringLiteral("log%1.zlo").arg(i))),
                     TestHttpServer::patternBody(20000, char(i)));
            QCOMPARE(server->requestCount("/logs/log" + QByteArray::number(i) + ".zlo"), 1);
        }
    }

    // A cancelled transfer takes its partial file with it, keeps the old copy, loses its id at
    // once and reports once; the others go on.
    void cancelRunning()
    {
        QList<Listed> logs;
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("log%1.zlo").arg(i);
            logs.append({ name, 20000, QString() });
            server->route("/logs/" + name.toLatin1(),
                          drip(TestHttpServer::patternBody(20000, char(i)), 500, 25));
        }
        QVERIFY(writeFile(local("log0.zlo"), "old"));
        QVERIFY(loadList(listJson(logs)));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));

        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        const QString id = presenter->startDownload(QStringLiteral("log0.zlo"));
        QVERIFY(!presenter->startDownload(QStringLiteral("log1.zlo")).isEmpty());
        QTRY_VERIFY(QFileInfo(local("log0.zlo.part")).size() > 0);

        presenter->cancelDownload(id);
        QCOMPARE(finished.size(), 1);
        const Finished cancelled = finishedAt(finished, 0);
        QCOMPARE(cancelled.id, id);
        QCOMPARE(cancelled.destination, QUrl::fromLocalFile(local("log0.zlo")));
        QVERIFY(!cancelled.success);
        QCOMPARE(cancelled.error, QStringLiteral("Cancelled"));
        QVERIFY(rowNamed(QStringLiteral("log0.zlo"))->downloadId.isEmpty());
        QVERIFY(!QFileInfo::exists(local("log0.zlo.part")));
        QCOMPARE(readFile(local("log0.zlo")), QByteArray("old"));
        presenter->cancelDownload(id);
        QCOMPARE(finished.size(), 1);

        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(finishedAt(finished, 1).success);
        QCOMPARE(readFile(local("log1.zlo")), TestHttpServer::patternBody(20000, char(1)));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 2);
        QCOMPARE(readFile(local("log0.zlo")), QByteArray("old"));
    }

    void downloadAllSkipsSyncedAndRunning()
    {
        const QByteArray body = "synced content";
        QVERIFY(writeFile(local("synced.zlo"), body));
        QVERIFY(writeFile(local("stale.zlo"), "stale"));
        server->setFallback(ok("fresh"));
        QVERIFY(loadList(listJson({ { QStringLiteral("synced.zlo"), body.size(), xxhsum(body) },
                                    { QStringLiteral("stale.zlo"), 5, xxhsum("fresh") },
                                    { QStringLiteral("busy.zlo"), 5, QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QCOMPARE(statusOf(QStringLiteral("synced.zlo")), QStringLiteral("Synced"));
        QCOMPARE(statusOf(QStringLiteral("stale.zlo")), QStringLiteral("NotSynced"));
        model().setDownloadId(QStringLiteral("busy.zlo"), QStringLiteral("elsewhere"));

        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QCOMPARE(presenter->downloadAllLogs(), 1);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finishedAt(finished, 0).success);
        QCOMPARE(statusOf(QStringLiteral("stale.zlo")), QStringLiteral("Synced"));
        QCOMPARE(server->requestCount("/logs/stale.zlo"), 1);
        QCOMPARE(server->requests().size(), 2);
    }

    void refreshDuringTransfer()
    {
        const QByteArray body = TestHttpServer::patternBody(10000, 9);
        server->route("/logs/r.zlo", drip(body, 1000, 30));
        QVERIFY(loadList(listJson({ { QStringLiteral("r.zlo"), body.size(), xxhsum(body) } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("r.zlo")).isEmpty());
        QVERIFY(loadList(listJson({ { QStringLiteral("r.zlo"), body.size(), xxhsum(body) } })));
        QVERIFY(rowNamed(QStringLiteral("r.zlo"))->downloadId.isEmpty());
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(finishedAt(finished, 0).success);
        QCOMPARE(statusOf(QStringLiteral("r.zlo")), QStringLiteral("Synced"));
    }

    void destructionMidTransfer()
    {
        QVERIFY(writeFile(local("d.zlo"), "old"));
        server->route("/logs/d.zlo", drip(TestHttpServer::patternBody(50000, 4), 500, 30));
        QVERIFY(loadList(listJson({ { QStringLiteral("d.zlo"), 50000, QString() } })));
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("d.zlo")).isEmpty());
        QTRY_VERIFY(QFileInfo(local("d.zlo.part")).size() > 0);
        presenter.reset();
        const qint64 kept = QFileInfo(local("d.zlo.part")).size();
        QTest::qWait(100);
        QCOMPARE(finished.size(), 0);
        // What arrived stays on the disk, untouched once the presenter is gone.
        QVERIFY(kept > 0);
        QCOMPARE(readFile(local("d.zlo.part")), TestHttpServer::patternBody(50000, 4).left(kept));
        QCOMPARE(readFile(local("d.zlo")), QByteArray("old"));
    }

    void errorTextsCarryNoPassword()
    {
        QUrl base = server->url();
        base.setUserName(QStringLiteral("admin"));
        base.setPassword(QStringLiteral("s3cr3t-pw"));
        makePresenter(base);
        server->route("/logs.json", ok(listJson({ { QStringLiteral("gone.zlo"), 1, QString() } })));
        presenter->refreshAvailableLogs();
        QTRY_COMPARE(model().rowCount(), 1);
        presenter->set_localDownloadPath(QUrl::fromLocalFile(dir->path()));
        QSignalSpy finished(presenter.get(), &LogDownloadPresenter::downloadFinished);
        QVERIFY(!presenter->startDownload(QStringLiteral("gone.zlo")).isEmpty());
        QTRY_COMPARE(finished.size(), 1);
        const QString error = finishedAt(finished, 0).error;
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QStringLiteral("s3cr3t")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestLogDownloadPresenter)
#include "tst_logdownloadpresenter.moc"
