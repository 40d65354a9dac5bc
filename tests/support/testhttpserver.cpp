/*
 * Serves scripted HTTP answers over plain TCP or TLS, driven entirely by socket and timer signals.
 * A new socket gets a state record in m_open; incoming bytes gather there until the header and the
 * stated body length are complete. The request is then recorded, announced and answered from the
 * route table or the fallback, at once or piece by piece on a timer. The in-flight counter goes up
 * when an answer starts and down when it finishes or the client leaves, with the record's
 * answering flag keeping those two exits from both counting.
 */
#include "testhttpserver.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace zktest {

// Shared ownership lets a handler go on using the record after the disconnected handler has taken
// it out of m_open.
struct TestHttpServer::Connection
{
    QByteArray buffer;
    bool continued = false;
    bool answering = false; // counted in m_inFlight
    bool done = false;
};

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    m_fallback.status = 404;
    m_fallback.body = "not found";
}

TestHttpServer::~TestHttpServer()
{
    // The sockets belong to m_server, which is destroyed after m_open because it is declared
    // earlier. A disconnected signal sent at that point would run a handler on a hash that is
    // already gone, so the handlers are cut off here.
    for (auto it = m_open.begin(); it != m_open.end(); ++it)
        it.key()->disconnect(this);
}

bool TestHttpServer::listen()
{
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool TestHttpServer::listenTls(const QSslCertificate &certificate, const QSslKey &key)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // The server asks its clients for no certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    m_server = std::move(server);
    m_tls = true;
    // With TLS a socket joins the pending queue only after its handshake, later than newConnection
    // is emitted, so this signal is the one that finds it there.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestHttpServer::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl TestHttpServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    if (!path.isEmpty())
        url.setPath(path, QUrl::TolerantMode);
    return url;
}

void TestHttpServer::route(const QByteArray &rawPath, const Response &response)
{
    m_routes.insert(rawPath, response);
}

void TestHttpServer::setFallback(const Response &response)
{
    m_fallback = response;
}

int TestHttpServer::requestCount(const QByteArray &rawPath) const
{
    int count = 0;
    for (const Request &request : m_requests)
        count += request.rawPath == rawPath;
    return count;
}

QByteArray TestHttpServer::patternBody(qsizetype size, char seed)
{
    QByteArray body(size, Qt::Uninitialized);
    // The start value plus at most 255 neither overflows nor becomes zero. That matters because
    // the xor and shift steps below would turn a zero state into zeros for ever. The same seed
    // gives the same bytes, so a test can rebuild the body it expects.
    quint32 state = 2463534242u + quint8(seed);
    for (qsizetype i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        body[i] = char(state);
    }
    return body;
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_open.insert(socket, std::make_shared<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Taking the record out first makes later lookups for this socket return null. A
            // client that leaves in the middle of an answer still has answering set, so its place
            // in the in-flight count is given back here.
            const auto connection = m_open.take(socket);
            if (connection && connection->answering)
                --m_inFlight;
            // The socket is emitting this signal, so it cannot be deleted on the spot. Its
            // deletion also ends a delivery timer, which is its child.
            socket->deleteLater();
        });
        // Data may have arrived before readyRead was connected, and no further signal is certain
        // to come for it.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TestHttpServer::onReadyRead(QTcpSocket *socket)
{
    const auto connection = m_open.value(socket);
    if (!connection)
        return;
    // A request may arrive in any number of pieces, so parsing starts again from the whole buffer
    // each time until it is complete.
    connection->buffer += socket->readAll();
    if (connection->answering)
        return;
    const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    // For "/a?b=1" the path becomes "/a" and the query "b=1".
    const qsizetype question = target.indexOf('?');
    request.rawPath = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }

    // A missing header reads as 0, so a request without a stated length is complete as soon as its
    // header is.
    const qsizetype length = request.header("content-length").toLongLong();
    // A client that sends this header may hold its body back until it gets the interim reply. The
    // flag limits that reply to one, though this code runs again for each piece of the body.
    if (length > 0 && !connection->continued
        && request.header("expect").toLower() == "100-continue") {
        connection->continued = true;
        socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
    // The 4 is the blank line's CRLF CRLF. With headerEnd at 100 and a length of 50, the buffer
    // must hold 154 bytes.
    if (connection->buffer.size() - (headerEnd + 4) < length)
        return;
    request.body = connection->buffer.mid(headerEnd + 4, length);

    connection->answering = true;
    ++m_inFlight;
    m_maxInFlight = qMax(m_maxInFlight, m_inFlight);
    m_requests.append(request);
    // Emitted before the route is looked up, so a directly connected slot can still set the answer
    // to this very request.
    Q_EMIT requestReceived(request);
    respond(socket, request);
}

void TestHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    const Response response = m_routes.value(request.rawPath, m_fallback);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonPhrase(response.status) + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    const bool chunked = response.delivery == Delivery::Chunked;
    head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);
    // At least one byte a time, or the timed deliveries would never reach the end of the body.
    const int piece = qMax(1, response.pieceBytes);

    switch (response.delivery) {
    case Delivery::ContentLength:
        socket->write(response.body);
        finishResponse(socket);
        break;
    // finishResponse is not called here: the request counts as in flight until the connection
    // closes.
    case Delivery::Stall:
        socket->write(response.body.left(piece));
        break;
    case Delivery::Chunked:
    case Delivery::Drip: {
        auto *timer = new QTimer(socket);
        // The offset is shared so that it lasts from one tick to the next. A body of 10000 bytes
        // in pieces of 4096 goes out as 4096, 4096 and 1808; the offset is then 12288, past the
        // end, and the third tick finishes the answer.
        auto sent = std::make_shared<qsizetype>(0);
        const QByteArray body = response.body;
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent, body, piece, chunked] {
            const QByteArray part = body.mid(*sent, piece);
            // A chunk of size zero marks the end of a chunked body, so an empty part is not framed
            // as one. Sizes are hexadecimal: 4096 bytes are announced as "1000".
            if (chunked && !part.isEmpty())
                socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
            else
                socket->write(part);
            *sent += piece;
            if (*sent >= body.size()) {
                timer->stop();
                if (chunked)
                    socket->write("0\r\n\r\n");
                finishResponse(socket);
            }
        });
        timer->start(qMax(1, response.intervalMs));
        break;
    }
    }
}

void TestHttpServer::finishResponse(QTcpSocket *socket)
{
    const auto connection = m_open.value(socket);
    // The record is null when the client has already gone, and its count was given back then.
    if (connection && connection->answering && !connection->done) {
        connection->done = true;
        connection->answering = false;
        --m_inFlight;
    }
    // Closes only after the data still waiting has been written.
    socket->disconnectFromHost();
}

QList<TestHttpServer::MultipartPart> TestHttpServer::multipartParts(const Request &request)
{
    QList<MultipartPart> parts;
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0)
        boundary.truncate(end);
    // Delimiter lines in the body carry two dashes before the boundary given in the header, where
    // it may stand in quotes.
    boundary = "--" + boundary.trimmed().replace("\"", "");

    const QByteArray &body = request.body;
    qsizetype from = body.indexOf(boundary);
    while (from >= 0) {
        from += boundary.size();
        // Two dashes right after a delimiter mark the last one.
        if (body.mid(from, 2) == "--")
            break;
        from += 2; // CRLF after the boundary
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", from);
        // The CRLF before a delimiter belongs to the delimiter, so the search includes it and the
        // part's content ends before it.
        const qsizetype next = body.indexOf("\r\n" + boundary, from);
        if (headerEnd < 0 || next < 0)
            break;
        MultipartPart part;
        for (const QByteArray &line : body.mid(from, headerEnd - from).split('\n')) {
            // The lower-case copy serves only to match header names; values are cut from the
            // original line and keep their case.
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-type:"))
                part.contentType = line.trimmed().mid(13).trimmed();
            if (!lower.startsWith("content-disposition:"))
                continue;
            for (const QByteArray &field : line.trimmed().split(';')) {
                const QByteArray item = field.trimmed();
                if (item.startsWith("name="))
                    part.name = item.mid(5).replace("\"", "");
                else if (item.startsWith("filename="))
                    part.fileName = item.mid(9).replace("\"", "");
            }
        }
        part.content = body.mid(headerEnd + 4, next - (headerEnd + 4));
        parts.append(part);
        // Skips that CRLF, leaving from at the delimiter's dashes as the top of the loop expects.
        from = next + 2;
    }
    return parts;
}

} // namespace zktest
