#include "telemetryclient.h"

#include "livelink.h"

#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QUrl>
#include <QWebSocket>
#include <limits>
#include <lz4.h>

Q_LOGGING_CATEGORY(lcTelemetry, "zelkor.telemetry")

TelemetryClient::TelemetryClient(QObject *parent)
    : QObject(parent)
{
    m_rateTimer.setInterval(500);
    connect(&m_rateTimer, &QTimer::timeout, this, &TelemetryClient::rateTick);
    m_rateTimer.start();
}

TelemetryClient::~TelemetryClient()
{
    // The socket may still announce its disconnection while it goes; nothing should hear it.
    if (m_socket)
        QObject::disconnect(m_socket, nullptr, this, nullptr);
}

// Made on the first connection: the first socket of the process loads the TLS library and reads
// the system's certificates, which start-up has no need of.
QWebSocket *TelemetryClient::socket()
{
    if (!m_socket) {
        m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
        connect(m_socket, &QWebSocket::connected, this, &TelemetryClient::onConnected);
        connect(m_socket, &QWebSocket::disconnected, this, &TelemetryClient::onDisconnected);
        connect(m_socket, &QWebSocket::binaryMessageReceived, this,
                &TelemetryClient::onBinaryMessageReceived);
        connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                &TelemetryClient::onWebSocketError);
    }
    return m_socket;
}

void TelemetryClient::loginAndConnect()
{
    const QString text = (m_useSSL ? QStringLiteral("wss://") : QStringLiteral("ws://")) + m_host
        + QStringLiteral("/subscribe");
    QNetworkRequest request(QUrl(text, QUrl::TolerantMode));
    request.setRawHeader(QByteArrayLiteral("X-Service-Type"), QByteArrayLiteral("telemetry"));
    zelkor::setBearerAuthorization(request, m_username, m_password);
    socket()->open(request);
}

void TelemetryClient::disconnect()
{
    if (m_socket && m_socket->isValid())
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void TelemetryClient::onConnected()
{
    m_connected = true;
    emit connectedChanged(true);
}

void TelemetryClient::onDisconnected()
{
    m_connected = false;
    emit connectedChanged(false);
}

void TelemetryClient::reportParseError()
{
    emit errorOccurred(QStringLiteral("Failed to parse telemetry data"));
}

void TelemetryClient::onBinaryMessageReceived(const QByteArray &message)
{
    m_bitCounter += qint64(message.size()) * 8;

    if (!m_update.ParseFromArray(message.constData(), int(message.size()))) {
        qCDebug(lcTelemetry) << "Protobuf parse error";
        reportParseError();
        return;
    }
    if (!decodeContent()) {
        reportParseError();
        return;
    }

    const auto &channels = m_content.channels();
    const qsizetype count = channels.size();
    if (!m_batch.isDetached())
        m_batch = QList<std::pair<ZelkorId, QVariant>>(); // a receiver holds the last one
    if (m_batch.size() > count)
        m_batch.resize(count);
    const qsizetype reused = m_batch.size();
    for (qsizetype i = 0; i < reused; ++i) {
        const auto &update = channels.Get(int(i));
        auto &pair = m_batch[i];
        pair.first = ZelkorId(update.channel_id());
        pair.second.setValue(update.value()); // in place while it holds a double already
    }
    m_batch.reserve(count);
    for (qsizetype i = reused; i < count; ++i) {
        const auto &update = channels.Get(int(i));
        m_batch.emplaceBack(ZelkorId(update.channel_id()), update.value());
    }

    emit liveValuesReceived(m_content.timestampms(), m_batch);
}

// Fills m_content from m_update; false for a content that must not become a batch.
bool TelemetryClient::decodeContent()
{
    const std::string &payload = m_update.payload();

    switch (m_update.payloadtype()) {
    case 0:
        if (!m_content.ParseFromArray(payload.data(), int(payload.size()))) {
            qCDebug(lcTelemetry) << "Telemetry content parse error";
            return false;
        }
        return true;
    case 1: {
        const quint32 rawSize = m_update.payloadrawsize();
        if (rawSize == 0 && payload.empty()) {
            m_content.Clear();
            return true;
        }
        // The stated size comes from the peer and sizes an allocation: it must be one that this
        // payload can decompress to at all (LZ4 expands by at most 255 times, plus a few bytes).
        const quint64 lz4Limit = quint64(payload.size()) * 255u + 16u;
        if (rawSize > maxRawPayloadBytes || rawSize > lz4Limit
            || payload.size() > size_t(std::numeric_limits<int>::max())) {
            qCDebug(lcTelemetry) << "Telemetry frame states an impossible raw size" << rawSize
                                 << "for" << payload.size() << "bytes";
            return false;
        }
        m_rawBuffer.resize(rawSize);
        const int written = LZ4_decompress_safe(payload.data(), m_rawBuffer.data(),
                                                int(payload.size()), int(rawSize));
        if (written < 0 || quint32(written) != rawSize) {
            qCDebug(lcTelemetry) << "Telemetry LZ4 block does not decompress to its stated size"
                                 << rawSize;
            return false;
        }
        if (!m_content.ParseFromArray(m_rawBuffer.data(), int(rawSize))) {
            qCDebug(lcTelemetry) << "Telemetry content parse error";
            return false;
        }
        return true;
    }
    default:
        // A payload type this client does not know: an empty batch, as the service may add types.
        m_content.Clear();
        return true;
    }
}

void TelemetryClient::rateTick()
{
    const qint64 rate = m_bitCounter * 2;
    set_dataRateBitPerSecond(int(qMin<qint64>(rate, std::numeric_limits<int>::max())));
    m_bitCounter = 0;
}

void TelemetryClient::onWebSocketError(QAbstractSocket::SocketError error)
{
    const QString socketText = m_socket ? m_socket->errorString() : QString();
    qCInfo(lcTelemetry) << "WebSocket error:" << error << socketText;
    emit errorOccurred(zelkor::socketErrorText(error, m_host, socketText));
}
