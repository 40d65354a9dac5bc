#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>

class QWebSocket;
class QWebSocketServer;
struct OpusDecoder;
struct OpusEncoder;

namespace zktest {

// A loopback voice service: checks the path, the priority and the headers of every connection,
// decodes every packet it receives with Opus and sends packets it encoded itself.
class VoicePeer : public QObject
{
    Q_OBJECT
public:
    VoicePeer(const QString &username, const QString &password, QObject *parent = nullptr);
    ~VoicePeer() override;

    bool listen();
    quint16 port() const;
    // "127.0.0.1:<port>", as a user would type it.
    QString hostText() const;

    // What the connections asked for and what was refused, in order.
    QList<QNetworkRequest> requests() const { return m_requests; }
    QList<int> priorities() const { return m_priorities; }
    QStringList rejections() const { return m_rejections; }

    // Every packet received, and the samples each one decoded to.
    QList<QByteArray> packets() const { return m_packets; }
    QByteArray decodedPcm() const { return m_decodedPcm; }
    QList<int> decodedSamples() const { return m_decodedSamples; }
    int decodeErrors() const { return m_decodeErrors; }
    void clearReceived();

    int clientCount() const { return int(m_clients.size()); }

    // Encodes `frames` 20 ms frames of a tone and sends each as one binary message.
    void sendTone(int frames, double frequencyHz = 440.0);
    // Sends `bytes` as one binary message, whatever it holds.
    void sendRaw(const QByteArray &bytes);
    // Closes every client connection from the service side.
    void closeClients();
    // Drops every client connection without a closing handshake.
    void abortClients();

Q_SIGNALS:
    void clientAccepted();
    void packetReceived();

private:
    void onNewConnection();
    QString checkRequest(QWebSocket *socket, int *priority) const;
    void onBinaryMessage(const QByteArray &packet);

    QString m_username;
    QString m_password;
    QWebSocketServer *m_server;
    OpusEncoder *m_encoder = nullptr;
    OpusDecoder *m_decoder = nullptr;
    QList<QWebSocket *> m_clients;
    QList<QNetworkRequest> m_requests;
    QList<int> m_priorities;
    QStringList m_rejections;
    QList<QByteArray> m_packets;
    QList<int> m_decodedSamples;
    QByteArray m_decodedPcm;
    int m_decodeErrors = 0;
    qint64 m_tonePhase = 0;
};

} // namespace zktest
