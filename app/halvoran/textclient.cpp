/*
 * Runs a chat session in two steps: an HTTP request checks the credentials, and a 200 reply opens
 * the WebSocket that carries the messages. connectToServer() starts the chain,
 * onValidateFinished() continues it and onConnected() completes it; a failure on the way goes out
 * as loginError. Messages travel as JSON objects with a "name" and a "msg", and received ones
 * become rows of the history model. The connection properties are read again at each step, so the
 * socket uses the values present when the reply arrives.
 */
#include "textclient.h"

#include "chatmessagemodel.h"
#include "livelink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcChat, "zelkor.chat")

TextClient::TextClient(QObject *parent)
    : QObject(parent)
    , m_messageHistory(new ChatMessageModel(this))
    , m_networkManager(new QNetworkAccessManager)
{
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &TextClient::onValidateFinished);
}

TextClient::~TextClient()
{
    // Closing the socket below must not report to a client that is going away.
    if (m_webSocket)
        m_webSocket->disconnect(this);
    // The manager has no parent, so it is deleted here. Its signals are cut first: a request that
    // ends during the deletion could otherwise still call onValidateFinished().
    m_networkManager->disconnect(this);
    delete m_networkManager;
    delete m_webSocket;
}

// Made on the first connection: the first socket of the process loads the TLS library and reads
// the system's certificates, which start-up has no need of.
QWebSocket *TextClient::socket()
{
    // The signals are connected once, together with the creation; later connections reuse the same
    // socket, so no slot is called twice for one signal. The socket gets no parent, which is why
    // the destructor deletes it.
    if (!m_webSocket) {
        m_webSocket = new QWebSocket(QString(), QWebSocketProtocol::Version13);
        connect(m_webSocket, &QWebSocket::connected, this, &TextClient::onConnected);
        connect(m_webSocket, &QWebSocket::disconnected, this, &TextClient::onDisconnected);
        connect(m_webSocket, &QWebSocket::textMessageReceived, this,
                &TextClient::onTextMessageReceived);
        connect(m_webSocket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                &TextClient::handleSocketError);
    }
    return m_webSocket;
}

void TextClient::connectToServer()
{
    qCDebug(lcChat) << "[TextClient] connectToServer called with host:" << textHost()
                    << "username:" << textUsername() << "displayName:" << textDisplayName();
    if (textHost().isEmpty() || textUsername().isEmpty() || textPassword().isEmpty()
        || textDisplayName().isEmpty()) {
        qCWarning(lcChat) << "[TextClient] Missing connection parameters";
        Q_EMIT loginError(QStringLiteral("Missing connection parameters"));
        return;
    }

    const QUrl url((textUseSSL() ? QStringLiteral("https") : QStringLiteral("http"))
                       + QLatin1String("://") + textHost() + QLatin1String("/validate"),
                   QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    zelkor::setBearerAuthorization(request, textUsername(), textPassword());
    qCDebug(lcChat) << "[TextClient] Validating credentials at:" << url.toString();
    // Returns at once; the outcome arrives through the manager's finished signal in
    // onValidateFinished().
    m_networkManager->get(request);
}

// Called for failed requests too. Without an HTTP response the status attribute is invalid and
// toInt() gives 0, which takes the failure path like any status other than 200.
void TextClient::onValidateFinished(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qCDebug(lcChat) << "[TextClient] Validate response status:" << status;
    if (status == 200) {
        reply->deleteLater();
        openSocket();
        return;
    }

    // This text stays unless the body is a JSON object whose "error" is a non-empty string. A body
    // of {"error":"Bad password"} reports "Bad password"; an empty or non-JSON body reports
    // "Connection failed".
    QString error = QStringLiteral("Connection failed");
    const QJsonDocument body = QJsonDocument::fromJson(reply->readAll());
    if (body.isObject()) {
        const QJsonValue member = body.object().value(QLatin1String("error"));
        if (member.isString() && !member.toString().isEmpty())
            error = member.toString();
    }
    qCWarning(lcChat) << "[TextClient] Validation failed:" << error;
    Q_EMIT loginError(error);
    reply->deleteLater();
}

// Sends the credentials again, since the WebSocket handshake is a request of its own. A display
// name of "A+B" travels as "A%2BB".
void TextClient::openSocket()
{
    QUrl url((textUseSSL() ? QStringLiteral("wss") : QStringLiteral("ws")) + QLatin1String("://")
                 + textHost() + QLatin1String("/text"),
             QUrl::TolerantMode);
    // Encoded here rather than by QUrlQuery, which leaves "+" as it is: a service that reads it
    // as a blank would see another name.
    url.setQuery(QLatin1String("display_name=")
                 + QString::fromLatin1(QUrl::toPercentEncoding(textDisplayName())));
    qCDebug(lcChat) << "[TextClient] WebSocket URL:" << url.toString();
    qCDebug(lcChat) << "[TextClient] Encoded URL:" << url.toEncoded();

    QNetworkRequest request(url);
    zelkor::setBearerAuthorization(request, textUsername(), textPassword());
    qCDebug(lcChat) << "[TextClient] Authorization header:"
                    << "Bearer";
    socket()->open(request);
}

void TextClient::onConnected()
{
    qCDebug(lcChat) << "Text client connected";
    // Taken before connected changes, so that the name is in place for whoever reacts to that
    // change. onTextMessageReceived() compares senders with it.
    m_ownName = textDisplayName();
    set_connected(true);
}

void TextClient::onDisconnected()
{
    qCDebug(lcChat) << "Text client disconnected";
    m_ownName.clear();
    set_connected(false);
}

void TextClient::handleSocketError(QAbstractSocket::SocketError error)
{
    const QString socketText = m_webSocket ? m_webSocket->errorString() : QString();
    qCWarning(lcChat) << "Text client error:" << error << socketText;
    // An error on an established connection is only logged; loginError is kept for attempts that
    // never got through.
    if (connected())
        return;
    Q_EMIT loginError(zelkor::socketErrorText(error, textHost(), socketText));
}

void TextClient::onError(const QString &errorString)
{
    qCWarning(lcChat) << "Text client error:" << errorString;
}

void TextClient::onTextMessageReceived(const QString &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue name = object.value(QLatin1String("name"));
        const QJsonValue text = object.value(QLatin1String("msg"));
        ChatMessage row;
        // A missing or non-string member does not drop the message: {"msg":"hi"} becomes a row
        // from "Unknown", and an object without "msg" a row with empty text.
        row.senderName = name.isString() ? name.toString() : QStringLiteral("Unknown");
        row.messageText = text.isString() ? text.toString() : QString();
        row.isOwn = row.senderName == m_ownName;
        appendMessage(row);
    } else {
        qCWarning(lcChat) << "TextClient failed to parse JSON:" << message;
    }
    // Emitted for unparsable text as well, which leaves no row in the history.
    Q_EMIT messageReceived(message);
}

// Adds no row to the history itself; this class appends rows only for messages that the socket
// delivers.
bool TextClient::sendMessage(const QString &message)
{
    qCDebug(lcChat) << "[TextClient] sendMessage called with:" << message;
    qCDebug(lcChat) << "[TextClient] connected=" << connected()
                    << "m_webSocket=" << (m_webSocket != nullptr);
    if (!m_webSocket || !connected()) {
        qCWarning(lcChat) << "[TextClient] Not connected!";
        return false;
    }
    const QJsonObject object { { QStringLiteral("name"), textDisplayName() },
                               { QStringLiteral("msg"), message } };
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    qCDebug(lcChat) << "[TextClient] Sending JSON:" << json;
    m_webSocket->sendTextMessage(json);
    return true;
}

// Only starts the closing; connected turns false later, in onDisconnected(). The socket object is
// kept for the next connection.
void TextClient::disconnectFromServer()
{
    if (m_webSocket)
        m_webSocket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void TextClient::appendMessage(const ChatMessage &message)
{
    if (m_messageHistory)
        m_messageHistory->addMessage(message);
}
