/*
 * Drives VoiceClient against a local VoicePeer over a real connection, with the sound hardware
 * replaced by in-memory devices. Fed samples enter through FakeCaptureDevice, are encoded by the
 * client and counted or decoded at the peer; packets from the peer come back through the client
 * into a buffer standing for the speaker. Link ties the three together and must have connected
 * before audio flows. Feeding runs the client's capture code at once, while anything that crosses
 * the socket needs the event loop, which is why some checks are immediate and others wait.
 */
#include "voiceaudioio.h"
#include "voiceclient.h"
#include "voicepeer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTest>
#include <QUrlQuery>
#include <cmath>
#include <numbers>

namespace {

// 320 samples of 16-bit mono, which is 20 ms at 16000 Hz. The tests count tone() and silence() in
// samples but cut byte arrays in bytes, so 320 there and 640 here are the same frame.
constexpr int FrameBytes = 640;

// Captured samples as the test hands them over, delivered like a push-mode audio source.
class FakeCaptureDevice : public QIODevice
{
public:
    void feed(const QByteArray &pcm)
    {
        // The samples must be queued before the signal goes out: a directly connected reader runs
        // inside the emission and would otherwise find nothing.
        m_pending.append(pcm);
        Q_EMIT readyRead();
    }
    qint64 bytesAvailable() const override
    {
        // The base class may hold bytes it has already pulled into its own buffer, so they are
        // added to the ones still queued here.
        return m_pending.size() + QIODevice::bytesAvailable();
    }
    // A sequential device has no position or size, so reads take from the front of the queue as
    // they would from a microphone.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Hands out at most what is queued and removes it, so a sample is read once. An empty
        // queue gives 0, meaning no data for now, and not the -1 of an error.
        const qint64 n = std::min<qint64>(maxSize, m_pending.size());
        std::copy_n(m_pending.constData(), n, data);
        m_pending.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

// Stands in for the audio system. The returned devices are members of this object, so the caller
// must neither delete them nor use them after it is gone. The fail flags make a start return null,
// and the counters include those failed attempts.
class FakeAudioIo : public VoiceAudioIo
{
public:
    QIODevice *startCapture(const QAudioFormat &format) override
    {
        ++captureStarts;
        lastFormat = format;
        if (failCapture)
            return nullptr;
        capture.open(QIODevice::ReadOnly);
        capturing = true;
        return &capture;
    }
    void stopCapture() override
    {
        capture.close();
        capturing = false;
    }
    QIODevice *startPlayback(const QAudioFormat &format) override
    {
        ++playbackStarts;
        if (failPlayback)
            return nullptr;
        // Append keeps what was played before a stop, so a test can compare the total size across
        // stops and starts.
        played.open(QIODevice::WriteOnly | QIODevice::Append);
        playing = true;
        return &played;
    }
    void stopPlayback() override
    {
        // Closing a QBuffer leaves its data in place, so played.data() can still be read
        // afterwards.
        played.close();
        playing = false;
    }

    FakeCaptureDevice capture;
    QBuffer played;
    // Written at the start of startCapture, even when that call then fails.
    QAudioFormat lastFormat;
    bool failCapture = false;
    bool failPlayback = false;
    bool capturing = false;
    bool playing = false;
    int captureStarts = 0;
    int playbackStarts = 0;
};

// Makes a sine in 16-bit samples at 16000 Hz, two bytes per sample. The phase starts at zero on
// each call, so consecutive chunks need not join smoothly; pcm.mid() on one longer tone does.
QByteArray tone(int samples, double frequencyHz = 440.0, double amplitude = 8000.0)
{
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * i / 16000.0));
    return pcm;
}

QByteArray silence(int samples)
{
    return QByteArray(samples * 2, '\0');
}

// Root mean square loudness of a range given in samples, not bytes; the caller keeps the range
// inside pcm. A full sine of amplitude 12000 gives about 8485, silence gives 0, and an empty range
// gives 0 instead of dividing by zero.
double rms(const QByteArray &pcm, qsizetype fromSample, qsizetype samples)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData()) + fromSample;
    double sum = 0;
    for (qsizetype i = 0; i < samples; ++i)
        sum += double(s[i]) * s[i];
    return samples ? std::sqrt(sum / samples) : 0.0;
}

// A client and a peer that speak to each other, capture and playback started as the shell
// starts them on connection.
struct Link
{
    Link()
        : peer(QStringLiteral("car7"), QStringLiteral("pw"))
    {
        auto owned = std::make_unique<FakeAudioIo>();
        // The client takes ownership on the next line; this plain pointer stays usable for as long
        // as the client lives.
        audio = owned.get();
        client = std::make_unique<VoiceClient>(std::move(owned));
    }

    // Returns false when the peer cannot listen or when either wait of up to five seconds runs
    // out. Audio start failures do not change the result; they show only through the client's
    // signals.
    bool connect(bool pushToTalk, bool startAudio = true)
    {
        if (!peer.listen())
            return false;
        client->set_voiceHost(peer.hostText());
        client->set_voiceUsername(QStringLiteral("car7"));
        client->set_voicePassword(QStringLiteral("pw"));
        client->set_pushToTalkMode(pushToTalk);
        if (startAudio) {
            // Connected before connectToServer() so that the first connectedChanged is caught. The
            // lambda keeps a pointer to this Link, which therefore has to stay where it was built.
            QObject::connect(client.get(), &VoiceClient::connectedChanged, client.get(),
                             [this](bool connected) {
                                 if (connected) {
                                     client->startAudioCapture();
                                     client->startAudioPlayback();
                                 }
                             });
        }
        QSignalSpy accepted(&peer, &zktest::VoicePeer::clientAccepted);
        client->connectToServer();
        // The peer accepts first and the client learns of it later, so both ends are waited for
        // before a test goes on.
        return accepted.wait(5000) && QTest::qWaitFor([&] { return client->connected(); }, 5000);
    }

    // Declared before the client, so it is destroyed after it and the client never outlives its
    // peer.
    zktest::VoicePeer peer;
    FakeAudioIo *audio = nullptr;
    std::unique_ptr<VoiceClient> client;
};

} // namespace

// Qt Test runs the private slots in declaration order, and a slot with the _data suffix fills the
// table for its namesake instead of being a test itself. State is not carried over, since each
// test builds its own client.
class TestVoiceClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverUrl_data();
    void serverUrl();
    void refusesToConnect_data();
    void refusesToConnect();
    void connectsWithHeadersAndPriority_data();
    void connectsWithHeadersAndPriority();
    void shellStartLeavesConnectedStatus();
    void continuousModeSendsWholeFrames();
    void continuousModeFollowsDtx();
    void pushToTalkPreRoll();
    void pushToTalkKeyUpAndDownAgain();
    void pushToTalkInContinuousModeDoesNothing();
    void playsReceivedPackets();
    void ignoresPacketsItCannotUse_data();
    void ignoresPacketsItCannotUse();
    void failedAudioStartIsReportedAndRetried();
    void serviceSideCloseStopsCapture();
    void disconnectStopsCaptureAndPlayback();
    void socketErrorWhileConnected();
    void systemAudioWithoutDevices();
    void keyToString();
    void cueSounds();
};

void TestVoiceClient::serverUrl_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("hostPart");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("query");

    QTest::newRow("no port, plain: 80") << "voice.example" << false << 0 << true << "ws"
                                        << "voice.example" << 80 << "priority=0";
    QTest::newRow("no port, ssl: 443") << "voice.example" << true << 0 << true << "wss"
                                       << "voice.example" << 443 << "priority=0";
    QTest::newRow("explicit port") << "voice.example:9000" << false << 7 << true << "ws"
                                   << "voice.example" << 9000 << "priority=7";
    QTest::newRow("explicit port wins over ssl default")
        << "voice.example:9000" << true << 0 << true << "wss"
        << "voice.example" << 9000 << "priority=0";
    // The middle part is dropped: "voice.example:1:9001" gives host voice.example and port 9001.
    QTest::newRow("host before first colon, port after last")
        << "voice.example:1:9001" << false << 0 << true << "ws"
        << "voice.example" << 9001 << "priority=0";
    QTest::newRow("priority above range sends 10") << "voice.example" << false << 15 << true << "ws"
                                                   << "voice.example" << 80 << "priority=10";
    QTest::newRow("priority below range sends 0") << "voice.example" << false << -3 << true << "ws"
                                                  << "voice.example" << 80 << "priority=0";
    // Rows with an invalid port carry fillers in the remaining columns, because serverUrl()
    // returns before it reads them.
    QTest::newRow("letters as port are an error")
        << "voice.example:abc" << false << 0 << false << ""
        << "" << 0 << "";
    QTest::newRow("empty port is an error") << "voice.example:" << false << 0 << false << ""
                                            << "" << 0 << "";
    // 70000 is above 65535, the highest port number.
    QTest::newRow("port out of range is an error")
        << "voice.example:70000" << false << 0 << false << ""
        << "" << 0 << "";
}

void TestVoiceClient::serverUrl()
{
    QFETCH(QString, host);
    QFETCH(bool, ssl);
    QFETCH(int, priority);
    QFETCH(bool, valid);

    // Building the URL needs no connection, so there is no peer here and the fake audio is never
    // started.
    VoiceClient client(std::make_unique<FakeAudioIo>());
    client.set_voiceHost(host);
    client.set_voiceUseSSL(ssl);
    client.set_voicePriority(priority);
    const QUrl url = client.serverUrl();
    QCOMPARE(url.isValid(), valid);
    if (!valid)
        return;
    QTEST(url.scheme(), "scheme");
    QTEST(url.host(), "hostPart");
    QTEST(url.port(), "port");
    QCOMPARE(url.path(), QStringLiteral("/voice"));
    QTEST(url.query(), "query");
}

void TestVoiceClient::refusesToConnect_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");

    const QString missing = QStringLiteral("Missing host, username, or password");
    QTest::newRow("no host") << ""
                             << "car7"
                             << "pw" << missing;
    // "@peer" is swapped for the listening peer's address in the test, since that peer does not
    // exist yet while the table is built. With a reachable host, only the empty field can be the
    // reason for refusing.
    QTest::newRow("no user") << "@peer"
                             << ""
                             << "pw" << missing;
    QTest::newRow("no password") << "@peer"
                                 << "car7"
                                 << "" << missing;
    QTest::newRow("port not a number") << "127.0.0.1:abc"
                                       << "car7"
                                       << "pw"
                                       << "Invalid port in host: 127.0.0.1:abc";
}

// Nothing reaches the service when the client refuses: the peer sees no connection at all.
void TestVoiceClient::refusesToConnect()
{
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);

    zktest::VoicePeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    VoiceClient client(std::make_unique<FakeAudioIo>());
    client.set_voiceHost(host == "@peer" ? peer.hostText() : host);
    client.set_voiceUsername(user);
    client.set_voicePassword(password);
    QSignalSpy errors(&client, &VoiceClient::errorOccurred);
    client.connectToServer();
    // The refusal is reported inside connectToServer() itself, so no event loop has to run first.
    QCOMPARE(errors.count(), 1);
    QTEST(errors.first().first().toString(), "error");
    // Gives a stray connection or a second error time to appear; without the wait, the checks
    // below would pass before anything could arrive.
    QTest::qWait(100);
    QCOMPARE(errors.count(), 1);
    QVERIFY(peer.requests().isEmpty());
    QVERIFY(!client.connected());
}

void TestVoiceClient::connectsWithHeadersAndPriority_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("sent");
    QTest::newRow("in range") << 7 << 7;
    QTest::newRow("above range") << 15 << 10;
    QTest::newRow("below range") << -3 << 0;
}

void TestVoiceClient::connectsWithHeadersAndPriority()
{
    QFETCH(int, priority);
    Link link;
    link.client->set_voicePriority(priority);
    QSignalSpy connectedSpy(link.client.get(), &VoiceClient::connectedChanged);
    QSignalSpy statusSpy(link.client.get(), &VoiceClient::connectionStatusChanged);
    // Audio stays off here, so the one status change counted below belongs to the connection
    // alone.
    QVERIFY(link.connect(false, false));
    QCOMPARE(link.peer.rejections(), QStringList());
    QTEST(link.peer.priorities().value(0), "sent");
    QCOMPARE(connectedSpy.count(), 1);
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(link.client->statusMessage(), QStringLiteral("Connected to voice server"));
    // Connecting does not start audio by itself.
    QCOMPARE(link.audio->captureStarts, 0);
    QCOMPARE(link.audio->playbackStarts, 0);
}

// The shell starts capture and playback inside the connectedChanged emission, before the client
// sets its status text, so the status reads as connected afterwards.
void TestVoiceClient::shellStartLeavesConnectedStatus()
{
    Link link;
    QSignalSpy statusSpy(link.client.get(), &VoiceClient::connectionStatusChanged);
    QVERIFY(link.connect(false));
    QVERIFY(link.audio->capturing);
    QVERIFY(link.audio->playing);
    QCOMPARE(link.audio->lastFormat.sampleRate(), 16000);
    QCOMPARE(link.audio->lastFormat.channelCount(), 1);
    QCOMPARE(link.audio->lastFormat.sampleFormat(), QAudioFormat::Int16);
    // One change for the connection, as in the test without audio, plus one each for starting
    // capture and playback. The connection's text has to come last, or the status would be left on
    // an audio message.
    QCOMPARE(statusSpy.count(), 3);
    QCOMPARE(link.client->statusMessage(), QStringLiteral("Connected to voice server"));
}

void TestVoiceClient::continuousModeSendsWholeFrames()
{
    Link link;
    QVERIFY(link.connect(false));
    // 640 samples are 1280 bytes, exactly two frames, and are then cut at byte 1000 so that the
    // first frame is followed by a remainder.
    const QByteArray pcm = tone(640);

    // 1000 bytes: one frame goes, 360 bytes wait for the next chunk.
    link.audio->capture.feed(pcm.left(1000));
    QTRY_COMPARE(link.peer.packets().size(), 1);
    // QTRY_COMPARE returns as soon as the first packet is there, so a wrong second one could still
    // be on its way.
    QTest::qWait(50);
    QCOMPARE(link.peer.packets().size(), 1);

    // 280 more complete the second frame.
    link.audio->capture.feed(pcm.mid(1000, 280));
    QTRY_COMPARE(link.peer.packets().size(), 2);
    QCOMPARE(link.peer.decodeErrors(), 0);
    QCOMPARE(link.peer.decodedSamples(), (QList<int> { 320, 320 }));

    // A chunk of several frames at once gives one packet per frame.
    link.audio->capture.feed(tone(320 * 5));
    // Two packets from before and five new ones.
    QTRY_COMPARE(link.peer.packets().size(), 7);
    QCOMPARE(link.peer.decodeErrors(), 0);
}

void TestVoiceClient::continuousModeFollowsDtx()
{
    Link link;
    QVERIFY(link.connect(false));
    QSignalSpy activity(link.client.get(), &VoiceClient::voiceActivityDetectedChanged);

    for (int i = 0; i < 10; ++i)
        link.audio->capture.feed(tone(320));
    // No waiting is needed: each feed() has been encoded by the time it returns, and the activity
    // flag follows from that.
    QVERIFY(link.client->voiceActivityDetected());

    // 60 frames are 1.2 seconds, long enough for the encoder to fall into its silent mode and for
    // the flag to drop.
    for (int i = 0; i < 60; ++i)
        link.audio->capture.feed(silence(320));
    QVERIFY(!link.client->voiceActivityDetected());

    for (int i = 0; i < 10; ++i)
        link.audio->capture.feed(tone(320));
    QVERIFY(link.client->voiceActivityDetected());
    // On with the first tone, off in the silence, on again with the second tone; flickering within
    // a stretch would raise the count.
    QCOMPARE(activity.count(), 3);

    // Every packet goes out, the short ones of discontinuous transmission included.
    QTRY_COMPARE(link.peer.packets().size(), 80);
    // Any start value above 3 works: if no short packet was sent, the check below fails.
    qsizetype shortest = 4000;
    for (const QByteArray &p : link.peer.packets())
        shortest = std::min(shortest, p.size());
    QVERIFY2(shortest <= 3, qPrintable(QString::number(shortest)));
}

void TestVoiceClient::pushToTalkPreRoll()
{
    Link link;
    QVERIFY(link.connect(true));

    // Key up: the ring fills, nothing is sent.
    link.audio->capture.feed(silence(2400));
    QTest::qWait(50);
    QCOMPARE(link.peer.packets().size(), 0);
    QVERIFY(!link.client->voiceActivityDetected());

    // Key down: the first chunk sends 7 frames of pre-roll, then its own frames.
    link.client->setPushToTalkActive(true);
    QVERIFY(link.client->voiceActivityDetected());
    link.audio->capture.feed(tone(320 * 7, 440.0, 12000.0));
    // Seven frames of pre-roll and seven of tone. If the chunk also went into the ring before the
    // pre-roll was taken, part of the tone would be sent twice.
    QTRY_COMPARE(link.peer.packets().size(), 14);

    // The pre-roll is the silence before the key went down; the tone is sent only once, after it.
    const QByteArray decoded = link.peer.decodedPcm();
    QCOMPARE(decoded.size(), 14 * FrameBytes);
    QVERIFY2(rms(decoded, 0, 7 * 320) < 50.0, qPrintable(QString::number(rms(decoded, 0, 2240))));
    // Starts at frame 8 and runs to the end of the 14, leaving out frame 7, where silence turns
    // into tone and the decoded level may still be rising. The limit of 3000 is well under the
    // 8485 of the input, as decoding does not return the exact samples.
    QVERIFY(rms(decoded, 8 * 320, 6 * 320) > 3000.0);

    // Later chunks go out as they are.
    link.audio->capture.feed(tone(320));
    QTRY_COMPARE(link.peer.packets().size(), 15);

    // Key up: nothing more.
    link.client->setPushToTalkActive(false);
    QVERIFY(!link.client->voiceActivityDetected());
    // Two whole frames that would have been sent with the key down.
    link.audio->capture.feed(tone(640));
    QTest::qWait(50);
    QCOMPARE(link.peer.packets().size(), 15);
    QCOMPARE(link.peer.decodeErrors(), 0);
}

void TestVoiceClient::pushToTalkKeyUpAndDownAgain()
{
    Link link;
    QVERIFY(link.connect(true));
    link.audio->capture.feed(tone(2400));

    link.client->setPushToTalkActive(true);
    link.client->setPushToTalkActive(false);
    link.client->setPushToTalkActive(true);
    // Key changes alone send nothing, because the pre-roll goes out with the first chunk after the
    // key is pressed.
    QTest::qWait(50);
    QCOMPARE(link.peer.packets().size(), 0);

    // A second key-down call without a chunk in between still gives one pre-roll.
    link.client->setPushToTalkActive(true);
    link.audio->capture.feed(tone(320));
    // Seven frames of pre-roll and the one frame just fed.
    QTRY_COMPARE(link.peer.packets().size(), 8);

    // A spurt that ends inside a frame leaves 100 samples unsent.
    link.audio->capture.feed(tone(420));
    // 420 samples are one frame of 320 and 100 left over.
    QTRY_COMPARE(link.peer.packets().size(), 9);

    // The next talk spurt has a fresh pre-roll of its own, followed by its own audio only: the
    // 100 samples left over are older than the pre-roll and are not sent after it.
    link.client->setPushToTalkActive(false);
    link.audio->capture.feed(tone(2400));
    link.client->setPushToTalkActive(true);
    // The size is chosen to expose a kept remainder: 560 alone gives one frame with 240 samples
    // over, but 100 old samples plus 560 would make 660 and give two frames, 18 packets in all.
    link.audio->capture.feed(tone(560));
    QTRY_COMPARE(link.peer.packets().size(), 9 + 7 + 1);
    QTest::qWait(50);
    QCOMPARE(link.peer.packets().size(), 17);
}

void TestVoiceClient::pushToTalkInContinuousModeDoesNothing()
{
    Link link;
    QVERIFY(link.connect(false));
    QSignalSpy activity(link.client.get(), &VoiceClient::voiceActivityDetectedChanged);
    link.client->setPushToTalkActive(true);
    // In continuous mode the flag follows the encoder, so the key must not touch it.
    QCOMPARE(activity.count(), 0);
    QVERIFY(!link.client->voiceActivityDetected());
}

void TestVoiceClient::playsReceivedPackets()
{
    Link link;
    QVERIFY(link.connect(false));
    QSignalSpy frames(link.client.get(), &VoiceClient::audioFrameReceived);

    link.peer.sendTone(5);
    QTRY_COMPARE(frames.count(), 5);
    // Five decoded frames of 640 bytes, 3200 in all. The signal and the playback device get the
    // same bytes, which the comparison of the first frame confirms.
    QCOMPARE(link.audio->played.data().size(), 5 * FrameBytes);
    for (const auto &args : frames)
        QCOMPARE(args.first().toByteArray().size(), FrameBytes);
    QCOMPARE(link.audio->played.data().left(FrameBytes), frames.first().first().toByteArray());

    // With playback stopped the packets are still decoded and announced, not played.
    link.client->stopAudioPlayback();
    QVERIFY(!link.audio->playing);
    link.peer.sendTone(2);
    QTRY_COMPARE(frames.count(), 7);
    // The total is unchanged although two more frames were announced, so decoding does not depend
    // on playback.
    QCOMPARE(link.audio->played.data().size(), 5 * FrameBytes);
}

void TestVoiceClient::ignoresPacketsItCannotUse_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("captureRunning");

    QTest::newRow("empty message") << QByteArray() << true;
    // Code 3 with a frame count of 0 is not a valid packet.
    QTest::newRow("malformed packet") << QByteArray("\x03\x00", 2) << true;
    // The packet is a filler in this row: the test sends proper tones instead, and they must be
    // dropped because capture has been stopped.
    QTest::newRow("outside a capture run") << QByteArray() << false;
}

void TestVoiceClient::ignoresPacketsItCannotUse()
{
    QFETCH(QByteArray, packet);
    QFETCH(bool, captureRunning);
    Link link;
    QVERIFY(link.connect(false));
    if (!captureRunning)
        link.client->stopAudioCapture();
    QSignalSpy frames(link.client.get(), &VoiceClient::audioFrameReceived);
    QSignalSpy errors(link.client.get(), &VoiceClient::errorOccurred);

    if (captureRunning)
        link.peer.sendRaw(packet);
    else
        link.peer.sendTone(3);
    // A dropped packet gives no signal to wait for, so the test allows a fixed time in which a
    // frame or an error would show up.
    QTest::qWait(100);
    QCOMPARE(frames.count(), 0);
    QCOMPARE(errors.count(), 0);
    // Playback is running in all rows, so an empty buffer means the packets were dropped before
    // they reached it.
    QCOMPARE(link.audio->played.data().size(), 0);

    // The link carries on: a good packet afterwards is played.
    if (captureRunning) {
        link.peer.sendTone(1);
        QTRY_COMPARE(frames.count(), 1);
    }
}

void TestVoiceClient::failedAudioStartIsReportedAndRetried()
{
    Link link;
    // Set before connecting, because Link starts the audio while the connection is being
    // announced. The error order checked below is the order in which Link makes the two calls.
    link.audio->failCapture = true;
    link.audio->failPlayback = true;
    QSignalSpy errors(link.client.get(), &VoiceClient::errorOccurred);
    QVERIFY(link.connect(false));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(0).first().toString(), QStringLiteral("Failed to start audio capture"));
    QCOMPARE(errors.at(1).first().toString(), QStringLiteral("Failed to start audio playback"));
    QVERIFY(!link.audio->capturing);

    // Nothing is captured, but received packets are still decoded: the codecs stayed.
    QSignalSpy frames(link.client.get(), &VoiceClient::audioFrameReceived);
    link.peer.sendTone(1);
    QTRY_COMPARE(frames.count(), 1);

    link.audio->failCapture = false;
    link.client->startAudioCapture();
    // The failed attempt counts as the first. Only capture is allowed to recover; playback is
    // still set to fail.
    QCOMPARE(link.audio->captureStarts, 2);
    QVERIFY(link.audio->capturing);
    QCOMPARE(link.client->statusMessage(), QStringLiteral("Audio capture started"));
    link.audio->capture.feed(tone(320));
    QTRY_COMPARE(link.peer.packets().size(), 1);

    // Starting again while running does nothing.
    link.client->startAudioCapture();
    QCOMPARE(link.audio->captureStarts, 2);
}

void TestVoiceClient::serviceSideCloseStopsCapture()
{
    Link link;
    QVERIFY(link.connect(true));
    link.client->setPushToTalkActive(true);
    // Created after the connection is up, so the single change it counts is the loss.
    QSignalSpy connectedSpy(link.client.get(), &VoiceClient::connectedChanged);
    link.peer.closeClients();
    QTRY_VERIFY(!link.client->connected());
    QCOMPARE(connectedSpy.count(), 1);
    QCOMPARE(link.client->statusMessage(), QStringLiteral("Disconnected from voice server"));
    QVERIFY(!link.audio->capturing);
    // The key is still held as far as the test is concerned, so the flag has to be cleared by the
    // loss of the connection.
    QVERIFY(!link.client->voiceActivityDetected());
    // Playback keeps running until it is stopped on purpose.
    QVERIFY(link.audio->playing);
    // Capture cannot start without a connection.
    link.client->startAudioCapture();
    // The request is turned down before it reaches the audio layer, so the count stays at the one
    // start made on connecting.
    QCOMPARE(link.audio->captureStarts, 1);
}

void TestVoiceClient::disconnectStopsCaptureAndPlayback()
{
    Link link;
    QVERIFY(link.connect(false));
    QSignalSpy errors(link.client.get(), &VoiceClient::errorOccurred);
    link.client->disconnectFromServer();
    // Audio stops within the call itself, while the closing of the connection needs the event loop
    // and is waited for below.
    QVERIFY(!link.audio->capturing);
    QVERIFY(!link.audio->playing);
    QTRY_VERIFY(!link.client->connected());
    QTRY_COMPARE(link.peer.clientCount(), 0);
    // A disconnect that was asked for is not an error, unlike the aborted connection in the next
    // test.
    QCOMPARE(errors.count(), 0);
}

void TestVoiceClient::socketErrorWhileConnected()
{
    Link link;
    QVERIFY(link.connect(false));
    QSignalSpy errors(link.client.get(), &VoiceClient::errorOccurred);
    link.peer.abortClients();
    QTRY_VERIFY(!link.client->connected());
    QTRY_COMPARE(errors.count(), 1);
    // The dash in the message is not ASCII, hence fromUtf8 for the expected text.
    QCOMPARE(errors.first().first().toString(),
             QString::fromUtf8("Connection rejected \u2014 check credentials or server status"));
}

// The real audio path on a machine without sound hardware: the failure is reported, not hidden.
void TestVoiceClient::systemAudioWithoutDevices()
{
    // A single input or output would let one of the two starts succeed, so either one is reason to
    // skip.
    if (!QMediaDevices::audioInputs().isEmpty() || !QMediaDevices::audioOutputs().isEmpty())
        QSKIP("this machine has audio devices");
    zktest::VoicePeer peer(QStringLiteral("car7"), QStringLiteral("pw"));
    QVERIFY(peer.listen());
    // Built without a VoiceAudioIo, so the client uses its own; Link cannot serve here because it
    // passes in the fake.
    VoiceClient client;
    client.set_voiceHost(peer.hostText());
    client.set_voiceUsername(QStringLiteral("car7"));
    client.set_voicePassword(QStringLiteral("pw"));
    client.connectToServer();
    QTRY_VERIFY(client.connected());
    QSignalSpy errors(&client, &VoiceClient::errorOccurred);
    client.startAudioCapture();
    client.startAudioPlayback();
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(0).first().toString(), QStringLiteral("Failed to start audio capture"));
    QCOMPARE(errors.at(1).first().toString(), QStringLiteral("Failed to start audio playback"));
}

void TestVoiceClient::keyToString()
{
    VoiceClient client(std::make_unique<FakeAudioIo>());
    QCOMPARE(client.keyToString(Qt::Key_F1), QStringLiteral("F1"));
    QCOMPARE(client.keyToString(Qt::Key_Space), QStringLiteral("Space"));
    QCOMPARE(client.keyToString(0), QString());
}

// The cues are the project's own WAV resources, short PCM sounds of the lengths the views expect.
void TestVoiceClient::cueSounds()
{
    VoiceClient client(std::make_unique<FakeAudioIo>());
    QStringList sources;
    // The effects are found as children of the client, so a cue created without that parent would
    // be missing from the list. Sorting makes the comparison independent of the order of creation.
    for (const QSoundEffect *effect : client.findChildren<QSoundEffect *>())
        sources << effect->source().toString();
    sources.sort();
    QCOMPARE(sources,
             (QStringList { "qrc:/assets/speak-connected.wav", "qrc:/assets/speak-start.wav",
                            "qrc:/assets/speak-stop.wav" }));

    // The same resources as above, written in the ":/" form that QFile takes instead of the "qrc:"
    // URL.
    const QList<std::pair<QString, double>> expected { { ":/assets/speak-start.wav", 0.14 },
                                                       { ":/assets/speak-stop.wav", 0.39 },
                                                       { ":/assets/speak-connected.wav", 0.64 } };
    for (const auto &[path, seconds] : expected) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray wav = file.readAll();
        // The reads below go up to byte 43, so this check has to come before them.
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
        // WAV numbers are stored low byte first: the bytes 80 3E read as 0x3E80, which is 16000.
        // Going through uchar keeps bytes from 0x80 up from turning negative and spoiling the
        // upper bits.
        const auto u16 = [&](int at) { return quint16(uchar(wav[at]) | uchar(wav[at + 1]) << 8); };
        const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
        QCOMPARE(u16(20), quint16(1)); // PCM
        // Size of the sample data divided by bytes per second: 4480 bytes at 32000 per second
        // would be 0.14 s. The fixed offsets hold for the plain 44-byte header, with the data
        // chunk directly after a 16-byte format chunk.
        const double duration = double(u32(40)) / u32(28);
        QVERIFY2(std::abs(duration - seconds) < 0.02, qPrintable(path));
    }
}

QTEST_MAIN(TestVoiceClient)
#include "tst_voiceclient.moc"
