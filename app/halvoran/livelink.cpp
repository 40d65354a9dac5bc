/*
 * Builds the authorisation header for a request and turns socket error codes into sentences for
 * the user. Nothing is stored between calls: setBearerAuthorization() takes its value from
 * bearerCredentials(), while socketErrorText() is a separate lookup by error code.
 */
#include "livelink.h"

#include <QNetworkRequest>

namespace zelkor {

QByteArray bearerCredentials(const QString &username, const QString &password)
{
    QByteArray value("Bearer ");
    value += username.toUtf8();
    value += ':';
    value += password.toUtf8();
    return value;
}

void setBearerAuthorization(QNetworkRequest &request, const QString &username,
                            const QString &password)
{
    // setRawHeader() replaces a value set earlier under the same name, so calling this again with
    // other credentials leaves one header.
    request.setRawHeader(QByteArrayLiteral("Authorization"), bearerCredentials(username, password));
}

QString socketErrorText(QAbstractSocket::SocketError error, const QString &host,
                        const QString &socketErrorString)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Connection refused \u2014 check credentials or server address");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Connection rejected \u2014 check credentials or server status");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Host not found: ") + host;
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Connection timed out");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Network unreachable");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("SSL error \u2014 try toggling the SSL setting");
    // Codes without a case keep the socket's own wording, and `host` plays no part in it.
    default:
        return socketErrorString;
    }
}

} // namespace zelkor
