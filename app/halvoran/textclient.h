#pragma once

#include "chatmessage.h"
#include "chatmessagemodel.h"
#include "property.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;
class QWebSocket;

// The text-chat link: checks the credentials over HTTP, then chats over a WebSocket and keeps
// every received message in its history.
class TextClient : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    Q_MOC_INCLUDE(<QNetworkReply>)
    ZK_PROPERTY(QString, textHost)
    ZK_PROPERTY(QString, textDisplayName)
    ZK_PROPERTY(QString, textUsername)
    ZK_PROPERTY(QString, textPassword)
    ZK_PROPERTY(bool, textUseSSL)
    ZK_READONLY_PROPERTY(bool, connected)
    Q_PROPERTY(ChatMessageModel *messageHistory READ messageHistory NOTIFY messageHistoryChanged)

public:
    explicit TextClient(QObject *parent = nullptr);
    ~TextClient() override;

    ChatMessageModel *messageHistory() const { return m_messageHistory; }

    Q_INVOKABLE void connectToServer();
    Q_INVOKABLE void disconnectFromServer();
    // True when the message went to the socket; false, sending nothing, while not connected, so
    // that the caller keeps what the user typed.
    Q_INVOKABLE bool sendMessage(const QString &message);

Q_SIGNALS:
    void messageHistoryChanged(ChatMessageModel *messageHistory);
    void messageReceived(QString message);
    void loginError(QString errorMessage);

private Q_SLOTS:
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString &message);
    void onError(const QString &errorString);
    void onValidateFinished(QNetworkReply *reply);

private:
    void handleSocketError(QAbstractSocket::SocketError error);
    void openSocket();
    void appendMessage(const ChatMessage &message);

    ChatMessageModel *m_messageHistory = nullptr;
    QWebSocket *socket();
    QWebSocket *m_webSocket = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
    QString m_ownName;
};
