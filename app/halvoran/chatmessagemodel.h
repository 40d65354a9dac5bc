#pragma once

#include "chatmessage.h"

#include <QAbstractListModel>
#include <QList>

// The chat history, oldest first. Rows are appended and live as long as the model, up to the
// newest MaxMessages: a service that floods the chat must not grow the history without limit, so
// each row past that drops the oldest one. Sender names and texts come from the service
// unchecked: views must show them as plain text, never as rich text.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum MessageRole {
        DisplayRole = Qt::DisplayRole,
        SenderNameRole = Qt::UserRole + 1,
        TextRole,
        IsOwnRole,
    };
    Q_ENUM(MessageRole)

    // Far more than a session's chat; a few megabytes at most.
    static constexpr int MaxMessages = 10000;

    explicit ChatMessageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addMessage(const ChatMessage &message);

private:
    QList<ChatMessage> m_messages;
};
