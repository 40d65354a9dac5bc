#pragma once

#include <QTcpServer>

// Loopback listeners that fail a client in one particular way, for the socket error texts.
namespace zktest {

// A port on 127.0.0.1 that nothing listens on: bound once to get a free number, then released.
quint16 closedLoopbackPort();

// Accepts every connection and closes it at once, before a byte is exchanged.
class AcceptAndCloseServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit AcceptAndCloseServer(QObject *parent = nullptr);
    bool listenLoopback();

protected:
    void incomingConnection(qintptr socketDescriptor) override;
};

// A plain-text server that answers whatever arrives with an HTTP 400 and closes: a TLS client
// gets bytes that are not a handshake.
class PlainTextServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit PlainTextServer(QObject *parent = nullptr);
    bool listenLoopback();
    // The first bytes a client sent: a request line, or a TLS record.
    QByteArray received() const { return m_received; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QByteArray m_received;
};

} // namespace zktest
