#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

class QNetworkRequest;

// What the telemetry, text-chat and voice clients share on the wire and towards the user: the
// bearer authorisation every service expects, and one set of user texts for socket failures.
namespace zelkor {

// "Bearer <user>:<password>" with the UTF-8 bytes as they are; the services do not accept Base64
// here. The value holds the password: never log it.
QByteArray bearerCredentials(const QString &username, const QString &password);

// Sets the "Authorization" header of `request` to bearerCredentials(username, password).
void setBearerAuthorization(QNetworkRequest &request, const QString &username,
                            const QString &password);

// The sentence shown to the user for a socket failure. `host` is the client's host setting as the
// user typed it; `socketErrorString` is the socket's own text, used for the codes without a text
// of their own.
QString socketErrorText(QAbstractSocket::SocketError error, const QString &host,
                        const QString &socketErrorString);

} // namespace zelkor
