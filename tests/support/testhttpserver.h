#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QSslCertificate;
class QSslKey;

namespace zktest {

// A minimal HTTP/1.1 server on 127.0.0.1 (port 0) with scripted routes, for clients under test
// that speak HTTP: Qt Network and libcurl alike. It runs on the event loop of the thread that made
// it; a client on another thread (libcurl in a worker) is served while the test spins that loop.
// Every request is recorded. Each answer closes its connection.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray rawPath; // as sent, percent-encoding kept
        QByteArray rawQuery; // without "?"
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QString path() const { return QUrl::fromPercentEncoding(rawPath); }
        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    enum class Delivery {
        ContentLength, // the whole body at once, its length stated
        Chunked, // chunked transfer coding, `pieceBytes` every `intervalMs`: no length stated
        Drip, // length stated, then `pieceBytes` every `intervalMs`
        Stall, // length stated, the first `pieceBytes`, then nothing while the connection stays
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        Delivery delivery = Delivery::ContentLength;
        int pieceBytes = 4096;
        int intervalMs = 20;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    struct MultipartPart
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray content;
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool listen();
    // TLS with the given certificate: a client that checks certificates refuses a throw-away one.
    bool listenTls(const QSslCertificate &certificate, const QSslKey &key);
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path ("https" after listenTls).
    QUrl url(const QString &path = QString()) const;

    // Answers requests for this path (as sent, before decoding; the query does not count).
    void route(const QByteArray &rawPath, const Response &response);
    // For paths without a route; 404 until set.
    void setFallback(const Response &response);

    QList<Request> requests() const { return m_requests; }
    int requestCount(const QByteArray &rawPath) const;
    // Requests whose answer is still being sent, and the most there ever were at once.
    int inFlight() const { return m_inFlight; }
    int maxInFlight() const { return m_maxInFlight; }
    int connectionCount() const { return m_connections; }

    // The parts of a multipart/form-data request body; empty when it is not one.
    static QList<MultipartPart> multipartParts(const Request &request);
    // A body of `size` bytes that is not all one value.
    static QByteArray patternBody(qsizetype size, char seed = 0);

Q_SIGNALS:
    void requestReceived(const zktest::TestHttpServer::Request &request);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void finishResponse(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QByteArray, Response> m_routes;
    Response m_fallback;
    QList<Request> m_requests;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_open;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_connections = 0;
};

} // namespace zktest
