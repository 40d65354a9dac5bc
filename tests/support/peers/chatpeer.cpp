/*
 * Serves an HTTP credential check and a WebSocket chat on one TCP port. The TCP server accepts a
 * connection, the request head is peeked at until it is complete, and then the socket is either
 * answered here or given to the WebSocket server, which does not listen itself. After the
 * handshake the path and credentials are checked, and only accepted sockets join the client list
 * that echoes and sends go to. Requests and refusals are recorded for the test to read.
 */
#include "chatpeer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace zktest {

namespace {
// Upper limit for a head without its closing blank line; a client that reaches it is cut off
// instead of being buffered further.
constexpr qsizetype MaxRequestHead = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

ChatPeer::ChatPeer(const QString &username, const QString &password, QObject *parent)
    : QObject(parent)
    , m_username(username)
    , m_password(password)
    , m_tcp(new QTcpServer(this))
    , m_ws(new QWebSocketServer(QStringLiteral("chat peer"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_tcp, &QTcpServer::newConnection, this, &ChatPeer::onTcpConnection);
    connect(m_ws, &QWebSocketServer::newConnection, this, &ChatPeer::onWebSocketConnection);
}

ChatPeer::~ChatPeer()
{
    // The sockets are children and are deleted after this body, so their signals are cut here and
    // the lambdas that use m_clients no longer run during destruction.
    for (QWebSocket *client : std::as_const(m_clients))
        client->disconnect(this);
}

bool ChatPeer::listen()
{
    return m_tcp->listen(QHostAddress::LocalHost, 0);
}

quint16 ChatPeer::port() const
{
    return m_tcp->serverPort();
}

QString ChatPeer::hostText() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void ChatPeer::setValidateAnswer(int status, const QByteArray &body)
{
    m_fixedAnswer = true;
    m_answerStatus = status;
    m_answerBody = body;
}

QByteArray ChatPeer::expectedAuthorization() const
{
    // User "ann" with password "pw" gives "Bearer ann:pw", in plain text and not Base64. The
    // credential check and the WebSocket check both compare against this.
    return "Bearer " + m_username.toUtf8() + ':' + m_password.toUtf8();
}

void ChatPeer::onTcpConnection()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestBytes(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came in before the connect above raise no new readyRead by themselves, so
        // they are handled now.
        if (socket->bytesAvailable() > 0)
            onRequestBytes(socket);
    }
}

// The request head is only peeked at: a WebSocket upgrade must reach the WebSocket server whole.
void ChatPeer::onRequestBytes(QTcpSocket *socket)
{
    // Peeking consumes nothing, so each call sees the head from its first byte and a head split
    // over several packets needs no buffer here.
    const QByteArray head = socket->peek(MaxRequestHead);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() >= MaxRequestHead)
            socket->abort();
        return;
    }

    HttpRequest request;
    // Splitting at the line feed leaves a carriage return at the end of each line; the trimmed()
    // calls remove it.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines without a header name. A repeated header keeps its last value, because
        // insert() replaces the earlier one.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }

    // The routing decision is made once: later bytes must not come back to onRequestBytes. The
    // deleteLater connection stays, as its receiver is the socket and not this object.
    socket->disconnect(this);
    if (request.method == "GET"
        && (request.target == "/validate" || request.target.startsWith("/validate?"))) {
        // Takes the head and the four bytes of the blank line: with the end at 40, 44 bytes are
        // read.
        socket->read(end + 4);
        answerValidate(socket, request);
        return;
    }
    if (m_dropUpgrades) {
        socket->abort();
        return;
    }
    // The WebSocket server takes ownership of the socket and deletes it, so the deletion set up in
    // onTcpConnection has to go first.
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_ws->handleConnection(socket);
}

void ChatPeer::answerValidate(QTcpSocket *socket, const HttpRequest &request)
{
    // Recorded before the answer, so a test woken by validateAnswered() finds the request in the
    // list.
    m_validateRequests.append(request);
    int status = m_answerStatus;
    QByteArray body = m_answerBody;
    if (!m_fixedAnswer) {
        const bool good = request.headers.value("authorization") == expectedAuthorization();
        status = good ? 200 : 401;
        body = good ? QByteArray("{\"ok\":true}")
                    : QByteArray("{\"error\":\"Invalid credentials\"}");
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    socket->write(response);
    socket->disconnectFromHost();
    Q_EMIT validateAnswered();
}

void ChatPeer::onWebSocketConnection()
{
    while (QWebSocket *socket = m_ws->nextPendingConnection()) {
        socket->setParent(this);
        const QNetworkRequest request = socket->request();
        m_socketRequests.append(request);
        QString refusal;
        if (request.url().path() != QLatin1String("/text"))
            refusal = QStringLiteral("path %1").arg(request.url().path());
        else if (request.rawHeader("Authorization") != expectedAuthorization())
            refusal = QStringLiteral("authorization");
        // The handshake is already complete here, so the client sees a connection that opens and
        // is then closed with a policy code. It never enters m_clients and gets no echo.
        if (!refusal.isEmpty()) {
            m_rejections.append(refusal);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal);
            socket->deleteLater();
            continue;
        }
        m_clients.append(socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            m_received.append(text);
            // The echo goes to the sender too, and is sent before textReceived() is emitted.
            if (m_echo)
                sendText(text);
            Q_EMIT textReceived(text);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_clients.removeAll(socket);
            // Deleted later because the socket is still emitting this signal.
            socket->deleteLater();
        });
        Q_EMIT clientAccepted();
    }
}

void ChatPeer::sendText(const QString &text)
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->sendTextMessage(text);
}

void ChatPeer::closeClients()
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->close(QWebSocketProtocol::CloseCodeGoingAway);
}

void ChatPeer::abortClients()
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->abort();
}

} // namespace zktest
