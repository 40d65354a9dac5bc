/*
 * Gives tests ways for a client to fail: a port that refuses, a server that hangs up and a server
 * that answers TLS with plain HTTP. Both servers handle the socket descriptor themselves, so
 * nextPendingConnection() does not hand these sockets out.
 */
#include "loopbacklisteners.h"

#include <QTcpSocket>

namespace zktest {

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

AcceptAndCloseServer::AcceptAndCloseServer(QObject *parent)
    : QTcpServer(parent)
{
}

bool AcceptAndCloseServer::listenLoopback()
{
    return listen(QHostAddress::LocalHost, 0);
}

void AcceptAndCloseServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    socket->abort();
    socket->deleteLater();
}

PlainTextServer::PlainTextServer(QObject *parent)
    : QTcpServer(parent)
{
}

bool PlainTextServer::listenLoopback()
{
    return listen(QHostAddress::LocalHost, 0);
}

void PlainTextServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Accumulates over all connections, so a second client's bytes follow the first's.
        m_received += socket->readAll();
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace zktest
