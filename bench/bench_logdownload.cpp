// Device log transfers and local digests.
//
// BM_StartDownload: one `startDownload` of a 512 MB log from a loopback HTTP server (on a thread
// of its own) until `downloadFinished`: receiving, writing the ".part" file, the running digest,
// the rename and the sync check that follows. Its limit, BM_BareGet, is a bare
// QNetworkAccessManager GET of the same URL that discards the body.
//
// BM_FileHashUncached: `FileHashCache::hashFile` of that file, beside BM_BareXxh64: one XXH64
// pass over it in 64 KiB reads. Both read from the page cache after the first pass.
#include "filehashcache.h"
#include "logdownloadpresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <xxhash.h>

namespace {

// Times a log download over loopback and the hashing of the downloaded file, each beside a bare
// equivalent. A server on its own thread streams a generated body, while the presenter or the
// plain GET receives it on the main thread inside a local event loop. The presenter's download
// leaves its file in a shared temporary folder, and both hash runs read it there. The download
// therefore has to run before them, which the registration order at the end provides.
constexpr qint64 kLogBytes = 512LL * 1024 * 1024;
constexpr qint64 kPatternBytes = 1024 * 1024;

// Serves kLogBytes for any GET, from a repeated 1 MiB pattern, keeping a few MiB queued.
class LogServer : public QTcpServer
{
public:
    QByteArray pattern;

    LogServer()
    {
        pattern.resize(kPatternBytes);
        // The product is computed in 64 bits and cannot overflow here; the cast keeps the low
        // byte. For i = 1 the shifted value is 324027, which gives byte 187.
        for (qint64 i = 0; i < kPatternBytes; ++i)
            pattern[i] = char((i * 2654435761u) >> 13);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it returns null.
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Bytes still to queue: -1 until the request is answered, 0 once the whole body is queued.
        // It is on the heap because both copies of pump share it after serve returns, and it is
        // freed with the socket.
        auto *left = new qint64(-1);
        connect(socket, &QObject::destroyed, [left] { delete left; });
        auto pump = [this, socket, left] {
            if (*left < 0) {
                // A partial request line waits for the next readyRead. The path is not examined.
                if (!socket->canReadLine())
                    return;
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(kLogBytes) + "\r\n\r\n");
                *left = kLogBytes;
            }
            // Tops the queue up while it is under 4 MiB, so it stays below 5 MiB instead of
            // holding the whole body in memory. Each bytesWritten signal brings control back here.
            while (*left > 0 && socket->bytesToWrite() < 4 * kPatternBytes) {
                const qint64 n = qMin(*left, kPatternBytes);
                socket->write(pattern.constData(), n);
                *left -= n;
            }
            if (*left == 0 && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::readyRead, socket, pump);
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

struct ServerThread
{
    QThread thread;
    LogServer *server = nullptr;
    quint16 port = 0;

    ServerThread()
    {
        thread.start();
        // Created without a parent, since an object with one cannot be moved to another thread.
        server = new LogServer;
        server->moveToThread(&thread);
        QMetaObject::invokeMethod(
            server,
            [this] {
                // Listening on the server's own thread puts its socket handling there. Port 0 lets
                // the system pick a free port, and the blocking call ensures that port is set
                // before the constructor returns.
                server->listen(QHostAddress::LocalHost, 0);
                port = server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        // The server is deleted on its own thread while that event loop still runs; only then may
        // the thread quit. The wait matters because a QThread must not be destroyed while running.
        QMetaObject::invokeMethod(
            server, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); }
};

ServerThread &serverThread()
{
    static ServerThread instance;
    return instance;
}

QTemporaryDir &folder()
{
    // Static, so the downloaded file outlives the benchmark that fetched it.
    static QTemporaryDir dir;
    return dir;
}

QString logPath()
{
    // Must match the item name in BM_StartDownload, as the hash runs open the file by this path.
    return folder().filePath(QStringLiteral("big-60s-20260101-120000.zlo"));
}

void BM_StartDownload(benchmark::State &state)
{
    LogDownloadPresenter presenter(serverThread().base());
    LogDownloadItem item;
    item.name = QStringLiteral("big-60s-20260101-120000.zlo");
    presenter.availableLogsModel()->setLogs({ item }, folder().path());
    presenter.set_localDownloadPath(QUrl::fromLocalFile(folder().path()));
    for (auto _ : state) {
        QEventLoop loop;
        bool ok = false;
        // With the round's loop as context, the connection ends with it, so no later signal can
        // reach this round's ok.
        QObject::connect(&presenter, &LogDownloadPresenter::downloadFinished, &loop,
                         [&](QString, QUrl, bool success, QString) {
                             ok = success;
                             loop.quit();
                         });
        presenter.startDownload(item.name);
        loop.exec();
        if (!ok)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * kLogBytes);
}

void BM_BareGet(benchmark::State &state)
{
    QNetworkAccessManager manager;
    QUrl url = serverThread().base();
    url.setPath(QStringLiteral("/logs/big-60s-20260101-120000.zlo"));
    for (auto _ : state) {
        QEventLoop loop;
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        qint64 got = 0;
        // Draining on every readyRead keeps the body from piling up in the reply; the finished
        // handler collects the remainder before the length is checked.
        QObject::connect(reply, &QNetworkReply::readyRead, &loop,
                         [&] { got += reply->readAll().size(); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            got += reply->readAll().size();
            loop.quit();
        });
        loop.exec();
        reply->deleteLater();
        if (got != kLogBytes)
            state.SkipWithError("short body");
    }
    state.SetBytesProcessed(state.iterations() * kLogBytes);
}

void BM_FileHashUncached(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FileHashCache::hashFile(logPath()));
    state.SetBytesProcessed(state.iterations() * kLogBytes);
}

void BM_BareXxh64(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(logPath());
    std::vector<char> block(65536);
    for (auto _ : state) {
        FILE *file = std::fopen(path.constData(), "rb");
        XXH64_state_t *hash = XXH64_createState();
        XXH64_reset(hash, 0);
        size_t got = 0;
        // Reads 8192 full blocks for 512 MiB, then gets 0 and stops. Passing got rather than the
        // block size keeps a short read correct.
        while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
            XXH64_update(hash, block.data(), got);
        benchmark::DoNotOptimize(XXH64_digest(hash));
        XXH64_freeState(hash);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kLogBytes);
}

} // namespace

// Wall time is used because the server's work and the waiting do not show in the main thread's CPU
// time.
BENCHMARK(BM_BareGet)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_StartDownload)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_BareXxh64)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_FileHashUncached)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

int main(int argc, char **argv)
{
    // The event loops and network classes need the application object, so it comes first.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
