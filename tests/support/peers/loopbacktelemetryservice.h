#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <utility>

class QWebSocket;
class QWebSocketServer;

namespace api {
class TelemetryContent;
}

namespace zktest {

// A telemetry service on 127.0.0.1 with a free port. It records the opening handshake of every
// client, as the real service sees it, and sends whatever frames a test builds.
class LoopbackTelemetryService : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackTelemetryService(QObject *parent = nullptr);
    ~LoopbackTelemetryService() override;

    bool listen();
    quint16 port() const;
    // "127.0.0.1:<port>", the form a user types into the host setting.
    QString hostAndPort() const;

    // The handshake of the most recent client: URL path and query, and its request headers.
    QNetworkRequest lastHandshake() const { return m_lastHandshake; }
    int handshakeCount() const { return m_handshakeCount; }
    int clientCount() const;

    // Waits until a client has completed its opening handshake; true when one is connected.
    bool waitForClient(int timeoutMs = 5000);

    // To every connected client.
    void sendBinary(const QByteArray &message);
    void sendText(const QString &message);
    void closeClients();
    // The most bytes any connected client still has queued to it: what it has not read yet
    // beyond what the kernel's socket buffers hold.
    qint64 bytesToWrite() const;

    // Frame builders over the generated `api` classes.
    static api::TelemetryContent content(quint64 timestampMs,
                                         const QList<std::pair<quint32, double>> &channels);
    static QByteArray plainFrame(const api::TelemetryContent &content,
                                 const QString &vehicleId = QStringLiteral("car-1"));
    // Type 1: the serialized content compressed as one LZ4 block, with its true raw size.
    static QByteArray compressedFrame(const api::TelemetryContent &content);
    // Any combination of type, payload and stated raw size, for frames a peer should not send.
    static QByteArray rawFrame(quint32 payloadType, const QByteArray &payload, quint32 rawSize);
    static QByteArray lz4Compress(const QByteArray &data);

signals:
    void clientConnected();
    void clientDisconnected();

private:
    void onNewConnection();

    QWebSocketServer *m_server = nullptr;
    QList<QPointer<QWebSocket>> m_clients;
    QNetworkRequest m_lastHandshake;
    int m_handshakeCount = 0;
};

} // namespace zktest
