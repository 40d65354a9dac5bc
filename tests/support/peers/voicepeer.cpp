/*
 * Acts as the far end of a voice connection: it checks each client's upgrade request, decodes the
 * Opus packets that come in and sends encoded test tones back. A socket that passes the check
 * joins the client list and its packets go to the decoder; a refused one is closed with the
 * reason. Requests, refusals, packets and decoded audio are kept for the test to inspect. One
 * encoder and one decoder serve all clients.
 */
#include "voicepeer.h"

#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <cmath>
#include <numbers>
#include <opus/opus.h>
#include <vector>

namespace zktest {

namespace {
constexpr int SampleRate = 16000;
// 320 samples at 16000 per second make a 20 ms frame.
constexpr int FrameSamples = 320;
// An Opus packet holds at most 120 ms, which is 1920 samples at this rate, so 2000 has room for
// the longest one.
constexpr int MaxPacketSamples = 2000;
} // namespace

VoicePeer::VoicePeer(const QString &username, const QString &password, QObject *parent)
    : QObject(parent)
    , m_username(username)
    , m_password(password)
    , m_server(
          new QWebSocketServer(QStringLiteral("voice peer"), QWebSocketServer::NonSecureMode, this))
{
    int error = OPUS_OK;
    // Both codecs are mono and carry state from packet to packet, so the order of calls affects
    // the sound.
    m_encoder = opus_encoder_create(SampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    m_decoder = opus_decoder_create(SampleRate, 1, &error);
    connect(m_server, &QWebSocketServer::newConnection, this, &VoicePeer::onNewConnection);
}

VoicePeer::~VoicePeer()
{
    // Cut before the codecs are destroyed, so that no late packet reaches onBinaryMessage() with a
    // dead decoder.
    for (QWebSocket *client : std::as_const(m_clients))
        client->disconnect(this);
    opus_encoder_destroy(m_encoder);
    opus_decoder_destroy(m_decoder);
}

bool VoicePeer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 VoicePeer::port() const
{
    return m_server->serverPort();
}

QString VoicePeer::hostText() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void VoicePeer::clearReceived()
{
    // Forgets only the received audio. Requests, refusals, priorities, the decoder's state and the
    // tone phase carry on.
    m_packets.clear();
    m_decodedSamples.clear();
    m_decodedPcm.clear();
    m_decodeErrors = 0;
}

// Returns the first mismatch as text, or an empty string when the request is accepted. The
// priority is written only after the path and the query keys have passed.
QString VoicePeer::checkRequest(QWebSocket *socket, int *priority) const
{
    const QNetworkRequest request = socket->request();
    const QUrl url = request.url();
    if (url.path() != QLatin1String("/voice"))
        return QStringLiteral("path %1").arg(url.path());
    const QUrlQuery query(url);
    // Keeps repeated keys, so "priority=1&priority=2" gives two entries and is refused, just like
    // an additional key.
    const QStringList keys = [&] {
        QStringList k;
        for (const auto &item : query.queryItems())
            k << item.first;
        return k;
    }();
    if (keys != QStringList { QStringLiteral("priority") })
        return QStringLiteral("query %1").arg(url.query());
    bool ok = false;
    *priority = query.queryItemValue(QStringLiteral("priority")).toInt(&ok);
    // 0 and 10 are accepted; 11, -1 and "abc" are refused.
    if (!ok || *priority < 0 || *priority > 10)
        return QStringLiteral("priority %1").arg(query.queryItemValue(QStringLiteral("priority")));
    if (request.rawHeader("X-Service-Type") != "voice")
        return QStringLiteral("service type %1")
            .arg(QString::fromUtf8(request.rawHeader("X-Service-Type")));
    if (request.rawHeader("Content-Type") != "application/octet-stream")
        return QStringLiteral("content type %1")
            .arg(QString::fromUtf8(request.rawHeader("Content-Type")));
    const QByteArray expected = "Bearer " + m_username.toUtf8() + ':' + m_password.toUtf8();
    if (request.rawHeader("Authorization") != expected)
        return QStringLiteral("authorization");
    return {};
}

void VoicePeer::onNewConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Refused requests are recorded too, while m_priorities has accepted clients only, so
        // equal indexes in the two lists need not mean the same client.
        m_requests.append(socket->request());
        int priority = -1;
        const QString refusal = checkRequest(socket, &priority);
        if (!refusal.isEmpty()) {
            m_rejections.append(refusal);
            // The WebSocket is already open at this point, so the refusal reaches the client as a
            // close code with the reason text.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal);
            socket->deleteLater();
            continue;
        }
        m_priorities.append(priority);
        m_clients.append(socket);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &VoicePeer::onBinaryMessage);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_clients.removeAll(socket);
            socket->deleteLater();
        });
        Q_EMIT clientAccepted();
    }
}

void VoicePeer::onBinaryMessage(const QByteArray &packet)
{
    m_packets.append(packet);
    std::vector<opus_int16> pcm(MaxPacketSamples);
    const int samples
        = opus_decode(m_decoder, reinterpret_cast<const unsigned char *>(packet.data()),
                      opus_int32(packet.size()), pcm.data(), MaxPacketSamples, 0);
    if (samples < 0) {
        ++m_decodeErrors;
        // The negative Opus error code takes the place of the sample count, so entry n still
        // belongs to packet n. The PCM data gets nothing for this packet.
        m_decodedSamples.append(samples);
    } else {
        m_decodedSamples.append(samples);
        // Two bytes for each 16-bit mono sample: 320 samples append 640 bytes.
        m_decodedPcm.append(reinterpret_cast<const char *>(pcm.data()), samples * 2);
    }
    Q_EMIT packetReceived();
}

void VoicePeer::sendTone(int frames, double frequencyHz)
{
    std::vector<opus_int16> pcm(FrameSamples);
    std::vector<unsigned char> packet(4000);
    for (int f = 0; f < frames; ++f) {
        // The phase counts on across frames and calls, so the sine has no jump at a frame border.
        // At 1000 Hz one period takes 16 samples. The amplitude of 8000 stays well inside the
        // 16-bit range.
        for (int i = 0; i < FrameSamples; ++i, ++m_tonePhase)
            pcm[i] = opus_int16(8000.0
                                * std::sin(2.0 * std::numbers::pi * frequencyHz
                                           * double(m_tonePhase) / SampleRate));
        const int length = opus_encode(m_encoder, pcm.data(), FrameSamples, packet.data(),
                                       opus_int32(packet.size()));
        // A negative length is an encoder error, and that frame is left out. The frames go out
        // back to back, without waiting 20 ms between them.
        if (length > 0)
            sendRaw(QByteArray(reinterpret_cast<const char *>(packet.data()), length));
    }
}

// The bytes are not checked, so a test can also send packets that are not Opus.
void VoicePeer::sendRaw(const QByteArray &bytes)
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->sendBinaryMessage(bytes);
}

void VoicePeer::closeClients()
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->close(QWebSocketProtocol::CloseCodeGoingAway);
}

void VoicePeer::abortClients()
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->abort();
}

} // namespace zktest
