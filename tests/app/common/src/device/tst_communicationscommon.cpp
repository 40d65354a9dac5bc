#include "communicationscommon.h"
#include "datastreams.h"
#include "fakedevice.h"
#include "logcapture.h"
#include "loopbacklisteners.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The derived client the application leaves open: one connection to `target`, or none.
class TestClient : public CommunicationsCommon
{
    Q_OBJECT
public:
    explicit TestClient(const QString &target = {})
    {
        if (target.isEmpty())
            return;
        m_connection = std::make_unique<DeviceConnection>();
        m_connection->channel
            = grpc::CreateChannel(target.toStdString(), grpc::InsecureChannelCredentials());
        m_connection->stub = api::BackendServiceCommon::NewStub(m_connection->channel);
    }
    ~TestClient() override
    {
        if (m_connection)
            m_connection->stopDataStreams();
    }

    DeviceConnection *connection() override { return m_connection.get(); }

    // The channel's state as it is, without asking it to connect.
    grpc_connectivity_state channelState() const { return m_connection->channel->GetState(false); }
    // Connects the channel the way a client would before its first call.
    bool connectChannel()
    {
        return m_connection->channel->WaitForConnected(std::chrono::system_clock::now() + 5s);
    }

    // The receiver on its own thread, as a client would start it.
    void startDataStreams(const QString &target)
    {
        m_connection->dataStreams = new DataStreams(target);
        m_connection->dataStreamThread = new QThread;
        m_connection->dataStreams->moveToThread(m_connection->dataStreamThread);
        m_connection->dataStreamThread->start();
        QMetaObject::invokeMethod(m_connection->dataStreams, &DataStreams::run,
                                  Qt::QueuedConnection);
    }

    using CommunicationsCommon::updateDataRate;

    bool callDownload(api::FileData *response)
    {
        const google::protobuf::Empty request;
        return unaryRpc(m_connection ? m_connection->stub.get() : nullptr,
                        &api::BackendServiceCommon::Stub::DownloadPreferences, request, response,
                        "DownloadPreferences");
    }

private:
    std::unique_ptr<DeviceConnection> m_connection;
};

} // namespace

class TestCommunicationsCommon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void downloadPreferences_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("bytes") << QByteArray("{\"units\":\"metric\"}\0\xff", 20);
        QTest::newRow("empty") << QByteArray();
    }

    void downloadPreferences()
    {
        QFETCH(QByteArray, stored);
        zktest::FakeDevice device;
        QVERIFY(device.start());
        device.setPreferences(stored);
        TestClient client(device.target());
        QVERIFY(client.connectChannel());
        QSignalSpy downloaded(&client, &CommunicationsCommon::preferencesDownloaded);
        client.downloadPreferences();
        QCOMPARE(downloaded.size(), 1);
        QCOMPARE(downloaded.at(0).at(0).toByteArray(), stored);
        QCOMPARE(device.preferenceDownloads(), 1);
        device.shutdown(100ms);
    }

    void uploadPreferences_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("bytes") << QByteArray("a\0b", 3);
        QTest::newRow("empty") << QByteArray();
    }

    void uploadPreferences()
    {
        QFETCH(QByteArray, data);
        zktest::FakeDevice device;
        QVERIFY(device.start());
        zktest::LogCapture log;
        TestClient client(device.target());
        QVERIFY(client.connectChannel());
        client.uploadPreferences(data);
        QCOMPARE(device.uploadedPreferences(), QList<QByteArray> { data });
        QVERIFY(log.contains("Uploading preferences..."));
        QVERIFY(!log.contains("rpc failed"));
        device.shutdown(100ms);
    }

    // Without a connection nothing is called, emitted or logged.
    void noConnection()
    {
        zktest::LogCapture log;
        TestClient client;
        QSignalSpy downloaded(&client, &CommunicationsCommon::preferencesDownloaded);
        QSignalSpy rate(&client, &CommunicationsCommon::liveDataRateHzChanged);
        client.downloadPreferences();
        client.uploadPreferences("x");
        client.updateDataRate();
        api::FileData response;
        QVERIFY(!client.callDownload(&response));
        QCOMPARE(downloaded.size(), 0);
        QCOMPARE(rate.size(), 0);
        QVERIFY(log.lines().isEmpty());
    }

    // The calls run on the GUI thread: on a channel that is not connected they return at once,
    // well within a frame, with nothing sent or logged, and ask the channel to connect, so that a
    // later call reaches the device once it is up.
    void callsOnAChannelNotReady_data()
    {
        QTest::addColumn<QString>("device"); // "running", "off" or "goes off"
        QTest::newRow("fresh channel to a running device") << "running";
        QTest::newRow("device off, switched on later") << "off";
        QTest::newRow("device switched off while connected, then on again") << "goes off";
    }

    void callsOnAChannelNotReady()
    {
        QFETCH(QString, device);
        // Generous for a frame on a loaded machine, far below the 5 s deadline of a call.
        constexpr qint64 quickMs = 100;
        const quint16 port = zktest::closedLoopbackPort();
        zktest::FakeDevice server;
        if (device != QLatin1String("off"))
            QVERIFY(server.start(port));
        zktest::LogCapture log;
        TestClient client(QStringLiteral("127.0.0.1:%1").arg(port));
        QCOMPARE(client.channelState(), GRPC_CHANNEL_IDLE);
        QSignalSpy downloaded(&client, &CommunicationsCommon::preferencesDownloaded);
        if (device == QLatin1String("goes off")) {
            QVERIFY(client.connectChannel());
            client.downloadPreferences();
            QCOMPARE(downloaded.size(), 1);
            server.shutdown(100ms);
            QTRY_VERIFY(client.channelState() != GRPC_CHANNEL_READY);
            downloaded.clear();
        }
        const int downloadsBefore = server.preferenceDownloads();

        QElapsedTimer timer;
        timer.start();
        client.downloadPreferences();
        const qint64 downloadMs = timer.restart();
        client.uploadPreferences("while offline");
        const qint64 uploadMs = timer.elapsed();
        QVERIFY2(downloadMs < quickMs, qPrintable(QString::number(downloadMs)));
        QVERIFY2(uploadMs < quickMs, qPrintable(QString::number(uploadMs)));
        QCOMPARE(downloaded.size(), 0);
        QCOMPARE(server.preferenceDownloads(), downloadsBefore);
        // The first call asked the channel to connect: a running device on loopback can be
        // reached by the second one already, which then rightly goes out. A channel still not
        // ready after both calls cannot have sent either.
        if (device != QLatin1String("running") || client.channelState() != GRPC_CHANNEL_READY)
            QVERIFY(server.uploadedPreferences().isEmpty());
        QVERIFY2(!log.contains("rpc failed"), qPrintable(log.text()));
        // Nothing but the calls asked the channel to connect.
        QVERIFY(client.channelState() != GRPC_CHANNEL_IDLE);

        if (device != QLatin1String("running"))
            QVERIFY(server.start(port));
        server.setPreferences("stored");
        // Each call until the channel is back returns as quickly; the first one after goes out.
        qint64 slowestMs = 0;
        for (QDeadlineTimer deadline(10000); downloaded.isEmpty() && !deadline.hasExpired();) {
            timer.restart();
            client.downloadPreferences();
            if (downloaded.isEmpty())
                slowestMs = std::max(slowestMs, timer.elapsed());
            QTest::qWait(20);
        }
        QCOMPARE(downloaded.size(), 1);
        QCOMPARE(downloaded.at(0).at(0).toByteArray(), QByteArray("stored"));
        QVERIFY2(slowestMs < quickMs, qPrintable(QString::number(slowestMs)));
        client.uploadPreferences("after");
        QCOMPARE(server.uploadedPreferences(), QList<QByteArray> { "after" });
        QVERIFY2(!log.contains("rpc failed"), qPrintable(log.text()));
        server.shutdown(100ms);
    }

    // A call the device answers with an error: one line, with the message and the code.
    void failedCallIsLogged()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        device.failPreferences(grpc::Status(grpc::StatusCode::UNAVAILABLE, "device busy"));
        zktest::LogCapture log;
        TestClient client(device.target());
        QVERIFY(client.connectChannel());
        QSignalSpy downloaded(&client, &CommunicationsCommon::preferencesDownloaded);
        client.downloadPreferences();
        client.uploadPreferences("x");
        QCOMPARE(downloaded.size(), 0);
        QCOMPARE(device.preferenceDownloads(), 1);
        for (const char *name : { "DownloadPreferences", "UploadPreferences" }) {
            const QStringList lines
                = log.lines().filter(QString::fromLatin1(name) + QStringLiteral(" rpc failed."));
            QCOMPARE(lines.size(), 1);
            // The status code follows the message: 14 is UNAVAILABLE.
            QVERIFY2(lines.first().contains(QLatin1String("\"device busy\" 14 \"")),
                     qPrintable(lines.first()));
        }
        device.shutdown(100ms);
    }

    // The rate is the count of live-value messages since the previous update.
    void dataRate()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        TestClient client(device.target());
        client.startDataStreams(device.target());
        QVERIFY(device.liveValues.waitForOpenCalls(1, 3s));
        QSignalSpy changed(&client, &CommunicationsCommon::liveDataRateHzChanged);
        DataStreams *streams = client.connection()->dataStreams;
        // The event of the stream's start counts as one, and the first update reports it.
        QTRY_COMPARE(streams->liveValueMessageCount.load(), 1);
        client.updateDataRate();
        QCOMPARE(client.liveDataRateHz(), 1.0f);
        changed.clear();

        api::SignalValues message;
        message.add_livevalue()->set_channelid(1);
        device.liveValues.send(message, 5);
        QTRY_COMPARE(streams->liveValueMessageCount.load(), 6);
        client.updateDataRate();
        QCOMPARE(client.liveDataRateHz(), 5.0f);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toFloat(), 5.0f);

        device.liveValues.send(message, 3);
        QTRY_COMPARE(streams->liveValueMessageCount.load(), 9);
        client.updateDataRate();
        QCOMPARE(client.liveDataRateHz(), 3.0f);

        // No message in between: 0, emitted once.
        client.updateDataRate();
        QCOMPARE(client.liveDataRateHz(), 0.0f);
        client.updateDataRate();
        QCOMPARE(changed.size(), 3);
    }

    void localhostSwitch()
    {
        TestClient client;
        QSignalSpy changed(&client, &CommunicationsCommon::forceLocalhostConnectionChanged);
        QVERIFY(!client.forceLocalhostConnection());
        QVERIFY(!client.set_forceLocalhostConnection(false));
        QVERIFY(client.set_forceLocalhostConnection(true));
        QVERIFY(!client.set_forceLocalhostConnection(true));
        QCOMPARE(changed.size(), 1);
        QVERIFY(client.set_liveDataRateHz(qQNaN()));
        QVERIFY(client.set_liveDataRateHz(qQNaN()));
    }

    // A running receiver stops well within the wait and both objects go.
    void stopInTime()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        zktest::LogCapture log;
        TestClient client(device.target());
        client.startDataStreams(device.target());
        QVERIFY(device.liveValues.waitForOpenCalls(1, 3s));
        DeviceConnection *connection = client.connection();
        QPointer<DataStreams> streams = connection->dataStreams;
        QPointer<QThread> thread = connection->dataStreamThread;
        QElapsedTimer timer;
        timer.start();
        connection->stopDataStreams();
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!connection->dataStreams);
        QVERIFY(!connection->dataStreamThread);
        QVERIFY(!streams);
        QVERIFY(!thread);
        QVERIFY(!log.contains("Data stream thread did not exit in time"));
        QTRY_COMPARE(device.liveValues.callsOpen(), 0);
        connection->stopDataStreams(); // nothing left to stop
    }

    // A thread that is still busy after the wait: the line, and both objects stay until the
    // thread has finished.
    void stopLate()
    {
        zktest::LogCapture log;
        TestClient client(QStringLiteral("127.0.0.1:%1").arg(zktest::closedLoopbackPort()));
        DeviceConnection *connection = client.connection();
        connection->dataStreams = new DataStreams(QStringLiteral("127.0.0.1:1"));
        connection->dataStreamThread = new QThread;
        connection->dataStreams->moveToThread(connection->dataStreamThread);
        connection->dataStreamThread->start();
        QPointer<DataStreams> streams = connection->dataStreams;
        QPointer<QThread> thread = connection->dataStreamThread;
        std::atomic<bool> busy = true;
        std::atomic<bool> blocked = false;
        // Something on the thread that outlasts the wait.
        QMetaObject::invokeMethod(
            streams,
            [&] {
                blocked = true;
                QThread::msleep(4500);
                busy = false;
            },
            Qt::QueuedConnection);
        QTRY_VERIFY(blocked);

        connection->stopDataStreams();
        QVERIFY(log.contains("Data stream thread did not exit in time"));
        QVERIFY(!connection->dataStreams);
        QVERIFY(!connection->dataStreamThread);
        QVERIFY(streams);
        QVERIFY(thread);
        QVERIFY(busy);
        QTRY_VERIFY_WITH_TIMEOUT(!thread, 5000);
        QVERIFY(!streams);
        QVERIFY(!busy);
    }
};

QTEST_GUILESS_MAIN(TestCommunicationsCommon)
#include "tst_communicationscommon.moc"
