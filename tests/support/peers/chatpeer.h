#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace zktest {

// A loopback chat service on one host and port, as in production: it answers "GET /validate"
// itself and hands every other connection to its WebSocket server, which echoes every text
// message to all connected clients.
class ChatPeer : public QObject
{
    Q_OBJECT
public:
    struct HttpRequest
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    ChatPeer(const QString &username, const QString &password, QObject *parent = nullptr);
    ~ChatPeer() override;

    bool listen();
    quint16 port() const;
    QString hostText() const;

    // Answers every credential check with this status and body instead of checking the
    // credentials (status 200 for good ones, 401 with a JSON error otherwise).
    void setValidateAnswer(int status, const QByteArray &body);
    // Whether text messages are sent back to every client (on by default).
    void setEcho(bool echo) { m_echo = echo; }
    // Drops every WebSocket upgrade before the handshake (the credential check still answers).
    void setDropUpgrades(bool drop) { m_dropUpgrades = drop; }

    QList<HttpRequest> validateRequests() const { return m_validateRequests; }
    QList<QNetworkRequest> socketRequests() const { return m_socketRequests; }
    QStringList rejections() const { return m_rejections; }
    QStringList received() const { return m_received; }
    int clientCount() const { return int(m_clients.size()); }

    void sendText(const QString &text);
    void closeClients();
    void abortClients();

Q_SIGNALS:
    void validateAnswered();
    void clientAccepted();
    void textReceived(const QString &text);

private:
    void onTcpConnection();
    void onRequestBytes(QTcpSocket *socket);
    void answerValidate(QTcpSocket *socket, const HttpRequest &request);
    void onWebSocketConnection();
    QByteArray expectedAuthorization() const;

    QString m_username;
    QString m_password;
    QTcpServer *m_tcp;
    QWebSocketServer *m_ws;
    bool m_fixedAnswer = false;
    int m_answerStatus = 200;
    QByteArray m_answerBody;
    bool m_echo = true;
    bool m_dropUpgrades = false;
    QList<HttpRequest> m_validateRequests;
    QList<QNetworkRequest> m_socketRequests;
    QStringList m_rejections;
    QStringList m_received;
    QList<QWebSocket *> m_clients;
};

} // namespace zktest
