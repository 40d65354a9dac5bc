#pragma once

#include "property.h"
#include "telemetry.pb.h"
#include "zelkorid.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <string>
#include <utility>

class QWebSocket;

// The consumer side of the telemetry service: one WebSocket, one live-value batch per frame, the
// received data rate and user texts for connection failures.
class TelemetryClient : public QObject
{
    Q_OBJECT
    ZK_PROPERTY(QString, host)
    ZK_PROPERTY(QString, username)
    ZK_PROPERTY(QString, password)
    ZK_PROPERTY(bool, useSSL)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    ZK_READONLY_PROPERTY(int, dataRateBitPerSecond)

public:
    // A type-1 frame may not state a decompressed size above this; a real content of 5,000
    // channels is well under 100 KiB.
    static constexpr quint32 maxRawPayloadBytes = 64u * 1024u * 1024u;

    explicit TelemetryClient(QObject *parent = nullptr);
    ~TelemetryClient() override;

    bool connected() const { return m_connected; }

    Q_INVOKABLE void loginAndConnect();
    Q_INVOKABLE void disconnect();

signals:
    void connectedChanged(bool connected);
    void errorOccurred(QString error);
    void liveValuesReceived(qulonglong monotonicTimestampMs,
                            QList<std::pair<ZelkorId, QVariant>> values);

private slots:
    void onConnected();
    void onDisconnected();
    void onBinaryMessageReceived(const QByteArray &message);
    void onWebSocketError(QAbstractSocket::SocketError error);

private:
    void rateTick();
    bool decodeContent();
    void reportParseError();

    QWebSocket *socket();
    QWebSocket *m_socket = nullptr;
    bool m_connected = false;
    qint64 m_bitCounter = 0;
    QTimer m_rateTimer;

    // Kept between frames so that decoding reuses their storage instead of allocating anew.
    api::TelemetryUpdate m_update;
    api::TelemetryContent m_content;
    std::string m_rawBuffer;
    // The last batch emitted. When no receiver kept a copy of it, the next frame's values are
    // written over it in place: no allocation and no variant built or destroyed per value.
    QList<std::pair<ZelkorId, QVariant>> m_batch;
};
