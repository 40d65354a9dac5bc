/*
 * Keeps received chat messages as the rows of a flat list model. addMessage announces each removal
 * and insertion to the attached views, and data serves the roles that roleNames publishes to QML.
 */
#include "chatmessagemodel.h"

ChatMessageModel::ChatMessageModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a message row, which has no children.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_messages.size())
        return {};
    const ChatMessage &message = m_messages.at(index.row());
    switch (role) {
    case DisplayRole:
        return QString(message.senderName + QLatin1String(": ") + message.messageText);
    case SenderNameRole:
        return message.senderName;
    case TextRole:
        return message.messageText;
    case IsOwnRole:
        return message.isOwn;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageModel::roleNames() const
{
    return { { DisplayRole, "display" },
             { SenderNameRole, "senderName" },
             { TextRole, "messageText" },
             { IsOwnRole, "isOwn" } };
}

void ChatMessageModel::addMessage(const ChatMessage &message)
{
    // With 10000 rows held, row 0 goes first, leaving 9999; the new message then becomes row 9999.
    if (m_messages.size() >= MaxMessages) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_messages.removeFirst();
        endRemoveRows();
    }
    const int row = int(m_messages.size());
    beginInsertRows(QModelIndex(), row, row);
    m_messages.append(message);
    endInsertRows();
}
