/*
 * Plays the telemetry server for a client under test and builds the protobuf frames it sends. New
 * sockets are adopted, their handshake is kept and they join a client list, which sends and counts
 * go through until the socket disconnects. The frame builders are independent of the connections:
 * channel values become a content message, which is wrapped plain or LZ4-compressed in an update
 * and can then be passed to sendBinary().
 */
#include "loopbacktelemetryservice.h"

#include "telemetry.pb.h"

#include <QSignalSpy>
#include <QWebSocket>
#include <QWebSocketServer>
#include <lz4.h>

namespace zktest {

LoopbackTelemetryService::LoopbackTelemetryService(QObject *parent)
    : QObject(parent)
    , m_server(new QWebSocketServer(QStringLiteral("telemetry-loopback"),
                                    QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this,
            &LoopbackTelemetryService::onNewConnection);
}

LoopbackTelemetryService::~LoopbackTelemetryService()
{
    // Closing here, while m_clients still exists, lets a disconnected signal raised by it update
    // the list as usual.
    closeClients();
}

bool LoopbackTelemetryService::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackTelemetryService::port() const
{
    return m_server->serverPort();
}

QString LoopbackTelemetryService::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

int LoopbackTelemetryService::clientCount() const
{
    int count = 0;
    // A socket that is closing stays in the list until it reports disconnected, so the state is
    // checked as well.
    for (const auto &client : m_clients)
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++count;
    return count;
}

bool LoopbackTelemetryService::waitForClient(int timeoutMs)
{
    // A client that connected earlier has already emitted its signal, and the spy below would wait
    // for it in vain.
    if (clientCount() > 0)
        return true;
    QSignalSpy spy(this, &LoopbackTelemetryService::clientConnected);
    // The wait runs the event loop, which is what lets onNewConnection() be called meanwhile.
    return spy.wait(timeoutMs) || clientCount() > 0;
}

void LoopbackTelemetryService::sendBinary(const QByteArray &message)
{
    for (const auto &client : m_clients)
        if (client)
            client->sendBinaryMessage(message);
}

void LoopbackTelemetryService::sendText(const QString &message)
{
    for (const auto &client : m_clients)
        if (client)
            client->sendTextMessage(message);
}

void LoopbackTelemetryService::closeClients()
{
    // Iterates over a copy: closing may emit disconnected, whose handler removes the socket from
    // m_clients.
    const auto clients = m_clients;
    for (const auto &client : clients)
        if (client)
            client->close();
}

qint64 LoopbackTelemetryService::bytesToWrite() const
{
    // The largest queue and not the sum: clients with 300 and 1200 bytes waiting give 1200, and no
    // clients give 0.
    qint64 most = 0;
    for (const auto &client : m_clients)
        if (client)
            most = qMax(most, client->bytesToWrite());
    return most;
}

void LoopbackTelemetryService::onNewConnection()
{
    while (QWebSocket *client = m_server->nextPendingConnection()) {
        client->setParent(this);
        // Stored before clientConnected() is emitted, so a test woken by the signal reads this
        // client's handshake.
        m_lastHandshake = client->request();
        ++m_handshakeCount;
        m_clients.append(client);
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            client->deleteLater();
            emit clientDisconnected();
        });
        emit clientConnected();
    }
}

api::TelemetryContent
LoopbackTelemetryService::content(quint64 timestampMs,
                                  const QList<std::pair<quint32, double>> &channels)
{
    api::TelemetryContent content;
    content.set_timestampms(timestampMs);
    // Entries keep the order of the list, and a repeated id is added again and not merged.
    for (const auto &[id, value] : channels) {
        auto *update = content.add_channels();
        update->set_channel_id(id);
        update->set_value(value);
    }
    return content;
}

QByteArray LoopbackTelemetryService::plainFrame(const api::TelemetryContent &content,
                                                const QString &vehicleId)
{
    api::TelemetryUpdate update;
    update.set_vehicle_id(vehicleId.toStdString());
    // Type 0 carries the serialized content as it is; the raw size field is left unset.
    update.set_payloadtype(0);
    update.set_payload(content.SerializeAsString());
    const std::string bytes = update.SerializeAsString();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray LoopbackTelemetryService::compressedFrame(const api::TelemetryContent &content)
{
    const std::string raw = content.SerializeAsString();
    // The size before compression travels beside the payload, because a bare LZ4 block does not
    // state how long its data becomes.
    return rawFrame(1, lz4Compress(QByteArray(raw.data(), qsizetype(raw.size()))),
                    quint32(raw.size()));
}

QByteArray LoopbackTelemetryService::rawFrame(quint32 payloadType, const QByteArray &payload,
                                              quint32 rawSize)
{
    api::TelemetryUpdate update;
    update.set_vehicle_id("car-1");
    update.set_payloadtype(payloadType);
    // Nothing is checked against the payload, so the type and raw size may contradict it. The
    // vehicle id is the same one plainFrame() uses by default.
    update.set_payload(payload.constData(), size_t(payload.size()));
    update.set_payloadrawsize(rawSize);
    const std::string bytes = update.SerializeAsString();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray LoopbackTelemetryService::lz4Compress(const QByteArray &data)
{
    // Room for the worst case, where the data does not shrink: 1000 bytes reserve 1000 + 3 + 16 =
    // 1019.
    QByteArray out(LZ4_compressBound(int(data.size())), Qt::Uninitialized);
    const int written
        = LZ4_compress_default(data.constData(), out.data(), int(data.size()), int(out.size()));
    // Cuts the buffer to the bytes written; a failed compression gives an empty array.
    out.resize(written > 0 ? written : 0);
    return out;
}

} // namespace zktest
