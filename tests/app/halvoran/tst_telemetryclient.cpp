/*
 * Runs the telemetry client against servers on the loopback interface and checks what it gives
 * out: connection state, batches of ids and values, error texts, data rate and log lines. init()
 * starts a new service for each case, and connectClient() brings a client to the point where
 * frames can be sent. The spies are set up before the action they watch, since they miss anything
 * emitted earlier. Frames come in two known types: 0 carries the content plainly, 1 carries it as
 * an LZ4 block with its unpacked size stated beside it.
 */
#include "loopbacklisteners.h"
#include "loopbacktelemetryservice.h"
#include "telemetry.pb.h"
#include "telemetryclient.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using Batch = QList<std::pair<ZelkorId, QVariant>>;
using zktest::LoopbackTelemetryService;

namespace {

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_logLines;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null. It is kept in the line so that the search for credentials covers
    // it too.
    g_logLines.append(QString::fromUtf8(context.category ? context.category : "") + ' ' + message);
    // Passes the message on, so the normal test output still shows it.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QByteArray frameOfSize(int size)
{
    // A valid type-0 frame padded through vehicle_id to exactly `size` bytes.
    const auto content = LoopbackTelemetryService::content(7, { { 1, 1.0 } });
    QString vehicle;
    QByteArray frame;
    // Adds one character at a time and stops at the first frame that is large enough. A step can
    // add more than one byte: when the text grows from 127 to 128 characters, protobuf needs a
    // second byte for its length. That is why dataRate() checks the size again.
    for (int pad = 0; pad < size; ++pad) {
        frame = LoopbackTelemetryService::plainFrame(content, vehicle);
        if (frame.size() >= size)
            break;
        vehicle += 'v';
    }
    return frame;
}

} // namespace

class TestTelemetryClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshake_data();
    void handshake();
    void frames_data();
    void frames();
    void successiveFramesKeepTheirOwnValues_data();
    void successiveFramesKeepTheirOwnValues();
    void badFrameKeepsConnection_data();
    void badFrameKeepsConnection();
    void textMessagesIgnored();
    void dataRate_data();
    void dataRate();
    void urlForms_data();
    void urlForms();
    void errorTexts_data();
    void errorTexts();
    void disconnectAndClose();
    void settersEmitOnlyOnChange();
    void credentialsNeverLogged();

private:
    bool connectClient(TelemetryClient &client);

    // Made new for each case, so the handshake count and the last request never come from an
    // earlier one.
    LoopbackTelemetryService *m_service = nullptr;
};

void TestTelemetryClient::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, so their types must be known to the meta-type
    // system.
    qRegisterMetaType<Batch>();
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

void TestTelemetryClient::init()
{
    m_service = new LoopbackTelemetryService(this);
    QVERIFY(m_service->listen());
}

void TestTelemetryClient::cleanup()
{
    delete m_service;
    m_service = nullptr;
}

// Returns false instead of using QVERIFY, which would leave only this helper and let the calling
// case run on. The credentials are the ones credentialsNeverLogged() searches for.
bool TestTelemetryClient::connectClient(TelemetryClient &client)
{
    client.set_host(m_service->hostAndPort());
    client.set_username(QStringLiteral("car7"));
    client.set_password(QStringLiteral("pit-wall"));
    QSignalSpy connected(&client, &TelemetryClient::connectedChanged);
    client.loginAndConnect();
    // The signal also reports a lost connection, so its arrival alone does not prove success.
    if (!connected.wait(5000) || !client.connected())
        return false;
    // The client can be connected before the service has taken up its side, and a frame sent too
    // early would reach nobody.
    return m_service->waitForClient();
}

void TestTelemetryClient::handshake_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("authorization");

    QTest::newRow("credentials in plain text") << "car7"
                                               << "pit-wall" << QByteArray("Bearer car7:pit-wall");
    QTest::newRow("empty credentials keep the colon") << ""
                                                      << "" << QByteArray("Bearer :");
}

void TestTelemetryClient::handshake()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QByteArray, authorization);

    TelemetryClient client;
    client.set_host(m_service->hostAndPort());
    client.set_username(username);
    client.set_password(password);
    QSignalSpy connected(&client, &TelemetryClient::connectedChanged);
    client.loginAndConnect();
    QVERIFY(connected.wait(5000));
    // The signal carries the new state.
    QCOMPARE(connected.first().first().toBool(), true);
    QVERIFY(client.connected());
    QVERIFY(m_service->waitForClient());

    const QNetworkRequest request = m_service->lastHandshake();
    // The host setting holds only name and port; the path is added by the client.
    QCOMPARE(request.url().path(), QStringLiteral("/subscribe"));
    QCOMPARE(request.url().port(), int(m_service->port()));
    QCOMPARE(request.rawHeader("X-Service-Type"), QByteArray("telemetry"));
    QCOMPARE(request.rawHeader("Authorization"), authorization);
}

void TestTelemetryClient::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<qulonglong>("timestamp");
    QTest::addColumn<QList<quint32>>("ids");
    QTest::addColumn<QList<double>>("values");

    // The timestamp does not fit in 32 bits, one id uses a high bit, and the ids are unsorted, so
    // shortened numbers or sorted pairs would show.
    const auto three = LoopbackTelemetryService::content(
        123456789012ull, { { 5, 1.5 }, { 0x20000003, 2.0 }, { 4, -7.25 } });
    QTest::newRow("type 0 keeps order, doubles")
        << LoopbackTelemetryService::plainFrame(three) << 123456789012ull
        << QList<quint32> { 5, 0x20000003, 4 } << QList<double> { 1.5, 2.0, -7.25 };
    QTest::newRow("vehicle id has no effect")
        << LoopbackTelemetryService::plainFrame(three, QStringLiteral("other")) << 123456789012ull
        << QList<quint32> { 5, 0x20000003, 4 } << QList<double> { 1.5, 2.0, -7.25 };
    QTest::newRow("type 1 lz4 block")
        << LoopbackTelemetryService::compressedFrame(three) << 123456789012ull
        << QList<quint32> { 5, 0x20000003, 4 } << QList<double> { 1.5, 2.0, -7.25 };

    // Multiples of 0.5 are exact in a double, so they can be compared after the trip without a
    // tolerance.
    QList<std::pair<quint32, double>> many;
    QList<quint32> manyIds;
    QList<double> manyValues;
    for (quint32 i = 0; i < 1000; ++i) {
        many.append({ i, i * 0.5 });
        manyIds.append(i);
        manyValues.append(i * 0.5);
    }
    QTest::newRow("type 1 with 1000 channels")
        << LoopbackTelemetryService::compressedFrame(LoopbackTelemetryService::content(9, many))
        << 9ull << manyIds << manyValues;

    // An unknown type is not an error: a batch is still announced, with timestamp 0 and no pairs.
    QTest::newRow("unknown type gives an empty batch")
        << LoopbackTelemetryService::rawFrame(7, three.SerializeAsString().c_str(), 0) << 0ull
        << QList<quint32> {} << QList<double> {};
    QTest::newRow("type 0 empty payload gives an empty batch")
        << LoopbackTelemetryService::rawFrame(0, QByteArray(), 0) << 0ull << QList<quint32> {}
        << QList<double> {};
    QTest::newRow("type 1 empty payload, size 0") << LoopbackTelemetryService::rawFrame(1, {}, 0)
                                                  << 0ull << QList<quint32> {} << QList<double> {};
    // Zero bytes are a valid protobuf message with all fields at their defaults, which makes it
    // type 0 with an empty payload.
    QTest::newRow("empty message is an empty type 0 frame")
        << QByteArray() << 0ull << QList<quint32> {} << QList<double> {};
}

void TestTelemetryClient::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(qulonglong, timestamp);
    QFETCH(QList<quint32>, ids);
    QFETCH(QList<double>, values);

    TelemetryClient client;
    QVERIFY(connectClient(client));
    QSignalSpy batches(&client, &TelemetryClient::liveValuesReceived);
    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);

    m_service->sendBinary(frame);
    QVERIFY(batches.wait(5000));
    QCOMPARE(batches.size(), 1);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(batches.first().at(0).toULongLong(), timestamp);
    const auto batch = batches.first().at(1).value<Batch>();
    QCOMPARE(batch.size(), ids.size());
    for (qsizetype i = 0; i < batch.size(); ++i) {
        QCOMPARE(batch.at(i).first.raw(), ids.at(i));
        QCOMPARE(batch.at(i).second.metaType(), QMetaType::fromType<double>());
        QCOMPARE(batch.at(i).second.toDouble(), values.at(i));
    }
}

void TestTelemetryClient::successiveFramesKeepTheirOwnValues_data()
{
    QTest::addColumn<bool>("keepBatches");
    QTest::newRow("receiver reads and lets go") << false;
    QTest::newRow("receiver keeps every batch") << true;
}

// Frames of changing sizes, read by a receiver that lets each batch go or keeps it: every
// batch carries exactly its own frame's pairs, and a batch kept never changes afterwards.
void TestTelemetryClient::successiveFramesKeepTheirOwnValues()
{
    QFETCH(bool, keepBatches);
    // The sizes go 3, 3, 1, 4, 0, 2. Shrinking and growing would reveal pairs left over from an
    // earlier frame if the client reused its storage.
    const QList<QList<std::pair<quint32, double>>> frames = {
        { { 1, 1.0 }, { 2, 2.0 }, { 3, 3.0 } },
        { { 1, 1.5 }, { 2, 2.5 }, { 3, 3.5 } },
        { { 9, 9.0 } },
        { { 4, 4.0 }, { 5, 5.0 }, { 6, 6.0 }, { 7, 7.0 } },
        {},
        { { 8, 8.0 }, { 1, 1.0 } },
    };
    TelemetryClient client;
    QVERIFY(connectClient(client));
    QList<QList<std::pair<quint32, double>>> seen;
    QList<Batch> kept;
    connect(&client, &TelemetryClient::liveValuesReceived, this,
            [&](qulonglong, const Batch &batch) {
                QList<std::pair<quint32, double>> pairs;
                for (const auto &[id, value] : batch)
                    pairs.append({ id.raw(), value.toDouble() });
                seen.append(pairs);
                // Copying a QList only shares its data. Were the client to write the next frame
                // into that same storage, the kept batch would change with it.
                if (keepBatches)
                    kept.append(batch);
            });
    for (qsizetype f = 0; f < frames.size(); ++f) {
        m_service->sendBinary(LoopbackTelemetryService::plainFrame(
            LoopbackTelemetryService::content(quint64(f), frames.at(f))));
        // Waits for each frame before sending the next, so seen.at(f) always belongs to frame f.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), f + 1, 5000);
        QCOMPARE(seen.at(f), frames.at(f));
    }
    // Runs only after the last frame has arrived, when later frames have had every chance to
    // disturb the kept batches.
    for (qsizetype f = 0; f < kept.size(); ++f) {
        QCOMPARE(kept.at(f).size(), frames.at(f).size());
        for (qsizetype i = 0; i < kept.at(f).size(); ++i) {
            QCOMPARE(kept.at(f).at(i).first.raw(), frames.at(f).at(i).first);
            QCOMPARE(kept.at(f).at(i).second, QVariant(frames.at(f).at(i).second));
        }
    }
    // Without this, the loop above would pass on an empty list even in the keeping case.
    QCOMPARE(kept.size(), keepBatches ? frames.size() : 0);
}

void TestTelemetryClient::badFrameKeepsConnection_data()
{
    QTest::addColumn<QByteArray>("frame");

    const auto content = LoopbackTelemetryService::content(42, { { 1, 2.0 }, { 3, 4.0 } });
    const std::string rawString = content.SerializeAsString();
    // Built with an explicit length because the serialized bytes contain zeros, at which a plain C
    // string would end.
    const QByteArray raw(rawString.data(), qsizetype(rawString.size()));
    const QByteArray block = LoopbackTelemetryService::lz4Compress(raw);
    const quint32 rawSize = quint32(raw.size());

    // The length 13 is the 5 escaped bytes plus the 8 characters of " garbage".
    QTest::newRow("garbage outer message") << QByteArray("\xff\xff\xff\xff\x0f garbage", 13);
    QTest::newRow("type 0 content does not parse")
        << LoopbackTelemetryService::rawFrame(0, QByteArray("\xff\xff\xff", 3), 0);
    // The unpacked size has to match the stated one exactly: one byte less here and one byte more
    // in the next row are both refused.
    QTest::newRow("lz4 size larger than stated")
        << LoopbackTelemetryService::rawFrame(1, block, rawSize - 1);
    QTest::newRow("lz4 size smaller than stated")
        << LoopbackTelemetryService::rawFrame(1, block, rawSize + 1);
    // LZ4 unpacks to at most about 255 bytes per input byte, so no block of this length can fill
    // the stated size.
    QTest::newRow("stated size beyond what lz4 can give")
        << LoopbackTelemetryService::rawFrame(1, block, quint32(block.size()) * 255u + 17u);
    QTest::newRow("stated size 4 GiB") << LoopbackTelemetryService::rawFrame(1, block, 0xffffffffu);
    // The ratio alone does not rule this size out: 300,000 * 255 is 76,500,000, more than the
    // stated 67,108,865.
    QTest::newRow("stated size just above 64 MiB")
        << LoopbackTelemetryService::rawFrame(1, QByteArray(300000, 'a'), 64u * 1024 * 1024 + 1);
    QTest::newRow("not an lz4 block")
        << LoopbackTelemetryService::rawFrame(1, QByteArray(16, '\xff'), 64);
    // Unpacks correctly to the stated 3 bytes and fails only at the next step, when they are
    // parsed.
    QTest::newRow("lz4 of something that is not a content") << LoopbackTelemetryService::rawFrame(
        1, LoopbackTelemetryService::lz4Compress(QByteArray("\xff\xff\xff", 3)), 3);
}

// A bad frame delivers nothing, says why, and the next frame is read as usual.
void TestTelemetryClient::badFrameKeepsConnection()
{
    QFETCH(QByteArray, frame);

    TelemetryClient client;
    QVERIFY(connectClient(client));
    QSignalSpy batches(&client, &TelemetryClient::liveValuesReceived);
    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);
    QSignalSpy connection(&client, &TelemetryClient::connectedChanged);

    m_service->sendBinary(frame);
    // Both frames go out together. One connection keeps their order, so once this one's batch
    // arrives the bad frame has been dealt with, and a single wait covers both.
    m_service->sendBinary(LoopbackTelemetryService::plainFrame(
        LoopbackTelemetryService::content(99, { { 8, 1.0 } })));
    QVERIFY(batches.wait(5000));
    QCOMPARE(errors.size(), 1);
    // The text is the same whichever step failed: the outer message, the unpacking or the content.
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to parse telemetry data"));
    QCOMPARE(batches.size(), 1);
    QCOMPARE(batches.first().at(0).toULongLong(), 99ull);
    QVERIFY(client.connected());
    // Rules out a silent drop and reconnect, which connected() alone would not show.
    QCOMPARE(connection.size(), 0);
}

void TestTelemetryClient::textMessagesIgnored()
{
    TelemetryClient client;
    QVERIFY(connectClient(client));
    QSignalSpy batches(&client, &TelemetryClient::liveValuesReceived);
    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);

    m_service->sendText(QStringLiteral("hello"));
    // An empty frame serves as a marker: messages arrive in order, so when its batch comes the
    // text message has already been passed over.
    m_service->sendBinary(
        LoopbackTelemetryService::plainFrame(LoopbackTelemetryService::content(5, {})));
    QVERIFY(batches.wait(5000));
    QCOMPARE(batches.size(), 1);
    QCOMPARE(errors.size(), 0);
}

void TestTelemetryClient::dataRate_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("parses");

    QTest::newRow("valid frame of 1000 bytes") << frameOfSize(1000) << true;
    QTest::newRow("failed parse still counted") << QByteArray(1000, '\xff') << false;
}

void TestTelemetryClient::dataRate()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, parses);
    // The expected rate is worked out from exactly 1000 bytes, so a frame of another size must
    // stop the case here.
    QCOMPARE(message.size(), 1000);

    TelemetryClient client;
    QVERIFY(connectClient(client));
    QSignalSpy rates(&client, &TelemetryClient::dataRateBitPerSecondChanged);
    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);
    QCOMPARE(client.dataRateBitPerSecond(), 0);

    m_service->sendBinary(message);
    QVERIFY(rates.wait(2000));
    // 1000 bytes are 8000 bits, and the rate is twice that, as for a measuring window of half a
    // second. Only the message itself counts, not the WebSocket framing around it.
    QCOMPARE(rates.first().first().toInt(), 16000);
    QCOMPARE(client.dataRateBitPerSecond(), 16000);
    QCOMPARE(QString::number(client.dataRateBitPerSecond() / 1000.0, 'f', 2),
             QStringLiteral("16.00"));
    // The next window has no traffic, so the rate must fall back to 0 by itself instead of keeping
    // its last value.
    QVERIFY(rates.wait(2000));
    QCOMPARE(rates.at(1).first().toInt(), 0);
    // Bytes count on arrival, whether or not they parse; the unreadable message additionally
    // raises its one error.
    QCOMPARE(errors.size(), parses ? 0 : 1);
}

void TestTelemetryClient::urlForms_data()
{
    QTest::addColumn<bool>("useSSL");
    QTest::addColumn<QByteArray>("opening");

    QTest::newRow("ws://name:port/subscribe") << false << QByteArray("GET /subscribe HTTP/1.1\r\n");
    // A TLS connection opens with a handshake record, which starts with the type byte 0x16 and the
    // major version 0x03.
    QTest::newRow("wss://name:port/subscribe opens with TLS") << true << QByteArray("\x16\x03");
}

// What actually goes on the wire for a host typed as name:port.
void TestTelemetryClient::urlForms()
{
    QFETCH(bool, useSSL);
    QFETCH(QByteArray, opening);

    zktest::PlainTextServer server;
    QVERIFY(server.listenLoopback());
    TelemetryClient client;
    client.set_host(QStringLiteral("localhost:%1").arg(server.serverPort()));
    client.set_useSSL(useSSL);
    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);
    client.loginAndConnect();
    // This server never completes a WebSocket handshake, so both rows end in an error. By then the
    // client's first bytes have been received.
    QVERIFY(errors.wait(10000));
    QVERIFY2(server.received().startsWith(opening), server.received().left(40).toHex().constData());
    // The header can be read only without TLS. It must carry the port as well as the name.
    if (!useSSL)
        QVERIFY(server.received().contains(
            QStringLiteral("\r\nHost: localhost:%1\r\n").arg(server.serverPort()).toLatin1()));
}

void TestTelemetryClient::errorTexts_data()
{
    QTest::addColumn<QString>("listener");
    QTest::addColumn<bool>("useSSL");
    QTest::addColumn<QString>("text");

    QTest::newRow("closed port")
        << "closed" << false
        << QString::fromUtf8("Connection refused \u2014 check credentials or server address");
    // Differs from the closed port in that the TCP connection succeeds first and is then ended by
    // the server, which gets a text of its own.
    QTest::newRow("server accepts and closes")
        << "closing" << false
        << QString::fromUtf8("Connection rejected \u2014 check credentials or server status");
    QTest::newRow("tls against a plain server")
        << "plain" << true << QString::fromUtf8("SSL error \u2014 try toggling the SSL setting");
    // Names under .invalid are reserved and never resolve. The text repeats the host as typed,
    // port included.
    QTest::newRow("host not found names the host")
        << "unknown" << false << QStringLiteral("Host not found: no-such-host.invalid:9");
}

void TestTelemetryClient::errorTexts()
{
    QFETCH(QString, listener);
    QFETCH(bool, useSSL);
    QFETCH(QString, text);

    // Both listeners are created for every row, but only the one the row names starts listening.
    zktest::AcceptAndCloseServer closing;
    zktest::PlainTextServer plain;
    TelemetryClient client;
    if (listener == "closed") {
        client.set_host(QStringLiteral("127.0.0.1:%1").arg(zktest::closedLoopbackPort()));
    } else if (listener == "closing") {
        QVERIFY(closing.listenLoopback());
        client.set_host(QStringLiteral("127.0.0.1:%1").arg(closing.serverPort()));
    } else if (listener == "plain") {
        QVERIFY(plain.listenLoopback());
        client.set_host(QStringLiteral("127.0.0.1:%1").arg(plain.serverPort()));
    } else {
        client.set_host(QStringLiteral("no-such-host.invalid:9"));
    }
    client.set_useSSL(useSSL);

    QSignalSpy errors(&client, &TelemetryClient::errorOccurred);
    client.loginAndConnect();
    // The wait is long because a failing name lookup can take several seconds.
    QVERIFY(errors.wait(15000));
    QCOMPARE(errors.first().first().toString(), text);
    QVERIFY(!client.connected());
    // The regular service is running too; a count of 0 shows that the client never turned to it.
    QCOMPARE(m_service->handshakeCount(), 0);
}

void TestTelemetryClient::disconnectAndClose()
{
    TelemetryClient client;
    // No socket before the first connection: the first one loads the TLS library.
    QVERIFY(client.findChildren<QWebSocket *>().isEmpty());
    QSignalSpy connection(&client, &TelemetryClient::connectedChanged);
    client.disconnect(); // not connected: nothing happens
    QTest::qWait(50);
    QCOMPARE(connection.size(), 0);

    QVERIFY(connectClient(client));
    // Drops the change to true that connectClient() caused, so the next entry is the disconnect.
    connection.clear();
    QSignalSpy serverSide(m_service, &LoopbackTelemetryService::clientDisconnected);
    client.disconnect();
    QTRY_COMPARE_WITH_TIMEOUT(connection.size(), 1, 5000);
    QCOMPARE(connection.first().first().toBool(), false);
    QVERIFY(!client.connected());
    // The service has to notice the end as well: the connection is really closed, not just
    // forgotten by the client.
    QTRY_COMPARE_WITH_TIMEOUT(serverSide.size(), 1, 5000);

    // A close by the service ends the connection the same way.
    QVERIFY(connectClient(client));
    // The same client object has connected again after its own disconnect; its change to true is
    // dropped here as before.
    connection.clear();
    m_service->closeClients();
    QTRY_COMPARE_WITH_TIMEOUT(connection.size(), 1, 5000);
    QCOMPARE(connection.first().first().toBool(), false);
}

void TestTelemetryClient::settersEmitOnlyOnChange()
{
    TelemetryClient client;
    QSignalSpy hostSpy(&client, &TelemetryClient::hostChanged);
    QSignalSpy sslSpy(&client, &TelemetryClient::useSSLChanged);
    // A setter returns true when the value changed and false when it was already set, in which
    // case no signal follows.
    QVERIFY(client.set_host(QStringLiteral("a:1")));
    QVERIFY(!client.set_host(QStringLiteral("a:1")));
    QCOMPARE(hostSpy.size(), 1);
    // SSL is off by default, so setting false changes nothing.
    QVERIFY(!client.set_useSSL(false));
    QVERIFY(client.set_useSSL(true));
    QCOMPARE(sslSpy.size(), 1);
    QVERIFY(!client.connected());
    QCOMPARE(client.dataRateBitPerSecond(), 0);
}

void TestTelemetryClient::credentialsNeverLogged()
{
    // Turns on the debug output of every category, so the search covers the most the client can
    // log.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    g_logLines.clear();
    g_previousHandler = qInstallMessageHandler(captureMessage);

    {
        TelemetryClient client;
        QVERIFY(connectClient(client)); // car7 / pit-wall
        QSignalSpy errors(&client, &TelemetryClient::errorOccurred);
        // Walks through the paths likely to log something: a login, an unreadable frame, a
        // disconnect and a refused connection, all with the credentials set.
        m_service->sendBinary(QByteArray(10, '\xff'));
        QVERIFY(errors.wait(5000));
        client.disconnect();
        QTRY_VERIFY(!client.connected());
        client.set_host(QStringLiteral("127.0.0.1:%1").arg(zktest::closedLoopbackPort()));
        client.loginAndConnect();
        QVERIFY(errors.wait(5000));
    }

    // Put back before the lines are read, so the list no longer grows while the loop goes through
    // it.
    qInstallMessageHandler(g_previousHandler);
    QLoggingCategory::setFilterRules(QString());
    // With no lines captured, the loop below would pass without having checked anything.
    QVERIFY(!g_logLines.isEmpty());
    for (const QString &line : std::as_const(g_logLines)) {
        QVERIFY2(!line.contains(QStringLiteral("pit-wall")), qPrintable(line));
        // The header's scheme word is searched for too, which catches a logged header even if the
        // password were cut off or masked.
        QVERIFY2(!line.contains(QStringLiteral("Bearer")), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestTelemetryClient)
#include "tst_telemetryclient.moc"
