/*
 * Carries voice both ways over one WebSocket. Captured samples arrive in onCaptureReadyRead(), are
 * cut into whole frames, encoded and sent; received packets are decoded, written to the playback
 * device and emitted. In push-to-talk mode a ring of recent samples is sent ahead of each talk
 * spurt, so that its beginning is not lost. The codecs are made when capture starts, which needs a
 * connection, and released when it stops.
 */
#include "voiceclient.h"

#include "audioplugin.h"
#include "livelink.h"
#include "soundeffects.h"
#include "voiceaudioio.h"
#include "voiceframes.h"

#include <QAudioFormat>
#include <QIODevice>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

Q_LOGGING_CATEGORY(lcVoice, "zelkor.voice")

namespace {

// Used for capture and playback alike: the codec takes and gives 16-bit mono samples at this rate,
// and no conversion happens in between.
QAudioFormat voiceFormat()
{
    QAudioFormat format;
    format.setSampleRate(OpusVoiceCodec::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

// Q_INIT_RESOURCE declares an external function and so must not stand inside a namespace; this
// wrapper therefore sits outside the unnamed one above.
static void initVoiceCueResources()
{
    Q_INIT_RESOURCE(voicecues);
}

VoiceClient::VoiceClient(QObject *parent)
    : VoiceClient(nullptr, parent)
{
}

VoiceClient::VoiceClient(std::unique_ptr<VoiceAudioIo> audio, QObject *parent)
    : VoiceClient(std::move(audio), Cues::Now, parent)
{
}

VoiceClient::VoiceClient(std::unique_ptr<VoiceAudioIo> audio, Cues cues, QObject *parent)
    : QObject(parent)
    , m_audio(std::move(audio))
{
    if (!m_audio)
        m_audio = audioplugin::makeVoiceAudioIo(this);

    // The ring has its full size from the start, filled with silence. A talk spurt that begins
    // before enough audio was captured gets zeros at the front of its pre-roll.
    m_preRoll = QByteArray(PreRollBytes, '\0');
    m_preRollScratch.reserve(PreRollBytes);
    m_packet.reserve(OpusVoiceCodec::MaxPacketBytes);
    m_decodeBuffer.reserve(OpusVoiceCodec::MaxDecodedSamples * 2);
    if (cues == Cues::Now)
        prepareSoundCues();
}

VoiceClient::~VoiceClient()
{
    // The socket outlives this body as a child; its last signals must not reach a half-destroyed
    // client.
    if (m_webSocket)
        m_webSocket->disconnect(this);
    // Both stops go through m_audio, which is a member and therefore still exists in this body.
    stopAudioCapture();
    stopAudioPlayback();
    releaseCodecs();
}

void VoiceClient::prepareSoundCues()
{
    // The three cues are made together, so one pointer stands for all. While it is null, each call
    // tries again.
    if (m_startCue)
        return;
    initVoiceCueResources();
    audioplugin::install();
    const auto cue = [this](const char *source) {
        return soundeffects::make(QUrl(QString::fromLatin1(source)), 1.0f, this);
    };
    m_startCue = cue("qrc:/assets/speak-start.wav");
    m_stopCue = cue("qrc:/assets/speak-stop.wav");
    m_connectedCue = cue("qrc:/assets/speak-connected.wav");
}

// The host ends at the first colon and the port starts after the last one: "voice:8080" gives host
// "voice" and port 8080. Without a colon the port is 443 or 80, depending on the SSL choice.
QUrl VoiceClient::serverUrl() const
{
    const QString host = voiceHost();
    const qsizetype firstColon = host.indexOf(QLatin1Char(':'));
    int port = voiceUseSSL() ? 443 : 80;
    if (firstColon >= 0) {
        bool ok = false;
        const uint parsed = host.mid(host.lastIndexOf(QLatin1Char(':')) + 1).toUInt(&ok, 10);
        // An empty port, as in "voice:", fails the conversion, and 65536 is out of range. The
        // empty URL returned is invalid, which connectToServer() reports as an error.
        if (!ok || parsed > 65535)
            return {};
        port = static_cast<int>(parsed);
    }

    QUrl url;
    url.setScheme(voiceUseSSL() ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(firstColon >= 0 ? host.left(firstColon) : host);
    url.setPort(port);
    url.setPath(QStringLiteral("/voice"));
    QUrlQuery query;
    // Priorities outside 0 to 10 are moved to the nearer limit: 12 is sent as 10, and -3 as 0.
    query.addQueryItem(QStringLiteral("priority"),
                       QString::number(std::clamp(voicePriority(), 0, 10)));
    url.setQuery(query);
    return url;
}

void VoiceClient::connectToServer()
{
    if (voiceHost().isEmpty() || voiceUsername().isEmpty() || voicePassword().isEmpty()) {
        Q_EMIT errorOccurred(QStringLiteral("Missing host, username, or password"));
        return;
    }
    const QUrl url = serverUrl();
    if (!url.isValid()) {
        Q_EMIT errorOccurred(QStringLiteral("Invalid port in host: %1").arg(voiceHost()));
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    request.setRawHeader(QByteArrayLiteral("X-Service-Type"), QByteArrayLiteral("voice"));
    zelkor::setBearerAuthorization(request, voiceUsername(), voicePassword());
    socket()->open(request);
}

// Made on the first connection: the first socket of the process loads the TLS library and reads
// the system's certificates, which start-up has no need of.
QWebSocket *VoiceClient::socket()
{
    // Unlike the audio devices, the socket survives a disconnect and is reused, so its signals are
    // connected only here, once.
    if (!m_webSocket) {
        m_webSocket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
        connect(m_webSocket, &QWebSocket::connected, this, &VoiceClient::onConnected);
        connect(m_webSocket, &QWebSocket::disconnected, this, &VoiceClient::onDisconnected);
        connect(m_webSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                &VoiceClient::onWebSocketError);
        connect(m_webSocket, &QWebSocket::binaryMessageReceived, this,
                &VoiceClient::onBinaryMessageReceived);
    }
    return m_webSocket;
}

// Audio stops before the close begins. onDisconnected() stops capture again later, which then
// merely repeats the resets.
void VoiceClient::disconnectFromServer()
{
    stopAudioCapture();
    stopAudioPlayback();
    if (m_webSocket)
        m_webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void VoiceClient::onConnected()
{
    // Set before connectionStatusChanged goes out, so that a receiver may call startAudioCapture()
    // at once; that method does nothing while connected is false.
    set_connected(true);
    set_statusMessage(QStringLiteral("Connected to voice server"));
    Q_EMIT connectionStatusChanged();
    prepareSoundCues();
    soundeffects::play(m_connectedCue);
}

void VoiceClient::onDisconnected()
{
    set_connected(false);
    set_statusMessage(QStringLiteral("Disconnected from voice server"));
    Q_EMIT connectionStatusChanged();
    stopAudioCapture();
    prepareSoundCues();
    soundeffects::play(m_stopCue);
}

void VoiceClient::onWebSocketError(QAbstractSocket::SocketError error)
{
    const QString socketText = m_webSocket ? m_webSocket->errorString() : QString();
    qCInfo(lcVoice) << "Voice WebSocket error:" << error << socketText;
    Q_EMIT errorOccurred(zelkor::socketErrorText(error, voiceHost(), socketText));
}

// The mode is handed to the codec only at creation. A change of pushToTalkMode during capture
// reaches create() after the codecs were released, that is, after stopAudioCapture() and a new
// start.
void VoiceClient::ensureCodecs()
{
    if (m_codec.hasEncoder() || m_codec.hasDecoder())
        return;
    const QString error = m_codec.create(!pushToTalkMode());
    if (!error.isEmpty())
        Q_EMIT errorOccurred(error);
}

void VoiceClient::releaseCodecs()
{
    m_codec.release();
}

void VoiceClient::startAudioCapture()
{
    if (m_captureDevice || !connected())
        return;
    ensureCodecs();
    QIODevice *device = m_audio->startCapture(voiceFormat());
    if (!device) {
        Q_EMIT errorOccurred(QStringLiteral("Failed to start audio capture"));
        return;
    }
    m_captureDevice = device;
    connect(m_captureDevice, &QIODevice::readyRead, this, &VoiceClient::onCaptureReadyRead);
    set_statusMessage(QStringLiteral("Audio capture started"));
    Q_EMIT connectionStatusChanged();
}

// The resets below run even when no capture is active. They empty the ring and the partial frame,
// so that the next capture cannot send audio from this one.
void VoiceClient::stopAudioCapture()
{
    if (m_captureDevice) {
        m_captureDevice->disconnect(this);
        m_captureDevice = nullptr;
        m_audio->stopCapture();
    }
    releaseCodecs();
    set_voiceActivityDetected(false);
    m_captureBuffer.clear();
    m_preRoll.fill('\0');
    m_preRollPos = 0;
    m_preRollSent = false;
}

// Needs no connection, unlike capture. Received audio is heard only once codecs exist too, and
// startAudioCapture() makes those.
void VoiceClient::startAudioPlayback()
{
    if (m_playbackDevice)
        return;
    QIODevice *device = m_audio->startPlayback(voiceFormat());
    if (!device) {
        Q_EMIT errorOccurred(QStringLiteral("Failed to start audio playback"));
        return;
    }
    m_playbackDevice = device;
    set_statusMessage(QStringLiteral("Audio playback started"));
    Q_EMIT connectionStatusChanged();
}

void VoiceClient::stopAudioPlayback()
{
    if (!m_playbackDevice)
        return;
    m_playbackDevice = nullptr;
    m_audio->stopPlayback();
}

void VoiceClient::onCaptureReadyRead()
{
    if (!m_captureDevice)
        return;
    const QByteArray chunk = m_captureDevice->readAll();
    if (chunk.isEmpty())
        return;
    // The chunk goes into the ring only after it was handed on: a talk spurt's pre-roll is the
    // audio just before the chunk that starts it, so none of the chunk is sent twice.
    if (!pushToTalkMode() || m_pushToTalkActive)
        encodeAndSend(chunk);
    pushPreRoll(chunk);
}

// Overwrites the oldest audio in the ring. m_preRollPos is the next write position and, as the
// ring is always full, also the oldest byte.
void VoiceClient::pushPreRoll(const QByteArray &chunk)
{
    const char *data = chunk.constData();
    qsizetype remaining = chunk.size();
    if (remaining > PreRollBytes) {
        // Only the newest ring-full survives; where it lands follows from the bytes skipped.
        const qsizetype skipped = remaining - PreRollBytes;
        // Example: at position 1000 a chunk of 6000 bytes skips 1200 and starts at 2200. It writes
        // 2600 bytes up to the end, then 2200 from the start, and leaves the position at 2200, as
        // if all 6000 had been written.
        m_preRollPos = static_cast<int>((m_preRollPos + skipped) % PreRollBytes);
        data += skipped;
        remaining = PreRollBytes;
    }
    char *ring = m_preRoll.data();
    while (remaining > 0) {
        const qsizetype piece = std::min<qsizetype>(remaining, PreRollBytes - m_preRollPos);
        std::copy_n(data, piece, ring + m_preRollPos);
        m_preRollPos = static_cast<int>((m_preRollPos + piece) % PreRollBytes);
        data += piece;
        remaining -= piece;
    }
}

void VoiceClient::encodeAndSend(const QByteArray &chunk)
{
    if (!m_codec.hasEncoder() || !m_webSocket || !connected())
        return;

    bool preRollDue = false;
    if (!pushToTalkMode()) {
        // Reads the encoder's state before this chunk is encoded, so the indicator follows the
        // audio handed over earlier.
        set_voiceActivityDetected(!m_codec.encoderInDtx());
    } else {
        // Due once per talk spurt: the flag is set with the first chunk that gets past the checks
        // above and cleared on release of the key. An encoding error in the pre-roll does not make
        // it due again.
        preRollDue = m_pushToTalkActive && !m_preRollSent;
        if (m_pushToTalkActive)
            m_preRollSent = true;
    }

    if (preRollDue) {
        // What the last talk spurt left unsent is older than the pre-roll, or part of it: sent
        // after the pre-roll it would be heard twice or out of order.
        m_captureBuffer.resize(0);
    }
    m_captureBuffer.append(chunk);
    if (preRollDue)
        sendPreRoll();

    // The pointer is taken after the append, which may move the storage; the buffer must not
    // change until all frames are sent. Bytes that do not fill a frame stay for the next chunk.
    const char *pcm = m_captureBuffer.constData();
    const qsizetype consumed = voiceframes::consumeWholeFrames(
        m_captureBuffer.size(), OpusVoiceCodec::FrameBytes,
        [&](qsizetype offset) { encodeAndSendFrame(pcm + offset); });
    m_captureBuffer.remove(0, consumed);
}

void VoiceClient::sendPreRoll()
{
    // Oldest byte first: from the write position to the end, then from the start.
    m_preRollScratch.resize(0);
    m_preRollScratch.append(m_preRoll.constData() + m_preRollPos, PreRollBytes - m_preRollPos);
    m_preRollScratch.append(m_preRoll.constData(), m_preRollPos);

    // The newest whole frames, so that the pre-roll ends where the triggering chunk begins.
    const qsizetype start = PreRollBytes % OpusVoiceCodec::FrameBytes;
    // The remainder is left out at the old end. With frames of 1920 bytes, for example, start
    // would be 960, and the frames at 960 and 2880 would end exactly at 4800.
    for (qsizetype offset = start; offset + OpusVoiceCodec::FrameBytes <= PreRollBytes;
         offset += OpusVoiceCodec::FrameBytes) {
        if (!encodeAndSendFrame(m_preRollScratch.constData() + offset))
            break;
    }
}

// A negative length is an Opus error code, and nothing is sent then. sendPreRoll() stops at the
// first such failure, while encodeAndSend() goes on with the next frame.
bool VoiceClient::encodeAndSendFrame(const char *frame)
{
    // Capture data is 16-bit samples; a QByteArray's storage is suitably aligned for them.
    const int length = m_codec.encodeFrame(reinterpret_cast<const qint16 *>(frame), m_packet);
    if (length < 0) {
        qCWarning(lcVoice) << "Opus encode error:" << OpusVoiceCodec::errorText(length);
        return false;
    }
    m_webSocket->sendBinaryMessage(m_packet);
    return true;
}

// Only switches the gate that onCaptureReadyRead() checks; the capture itself keeps running
// between talk spurts and fills the ring.
void VoiceClient::setPushToTalkActive(bool active)
{
    if (!pushToTalkMode())
        return;
    m_pushToTalkActive = active;
    if (active) {
        prepareSoundCues();
        soundeffects::play(m_startCue);
    } else {
        prepareSoundCues();
        soundeffects::play(m_stopCue);
        // Makes the pre-roll due again for the next talk spurt, whose encoding starts from a reset
        // encoder instead of continuing this one's state.
        m_preRollSent = false;
        m_codec.resetEncoder();
    }
    set_voiceActivityDetected(active);
}

// Packets that arrive while no decoder exists, before capture starts or after it stops, are
// dropped without a message.
void VoiceClient::onBinaryMessageReceived(const QByteArray &message)
{
    if (!m_codec.hasDecoder() || message.isEmpty())
        return;
    const int samples = m_codec.decode(message, m_decodeBuffer);
    if (samples < 0) {
        qCWarning(lcVoice) << "Opus decode error:" << OpusVoiceCodec::errorText(samples);
        return;
    }
    // Playback is optional: without a device the samples still go out through the signal.
    if (m_playbackDevice)
        m_playbackDevice->write(m_decodeBuffer);
    Q_EMIT audioFrameReceived(m_decodeBuffer);
}

// Gives the key's name in the platform's own notation, for display; key code 65, Qt::Key_A, gives
// "A".
QString VoiceClient::keyToString(int keyCode) const
{
    return QKeySequence(keyCode).toString(QKeySequence::NativeText);
}
