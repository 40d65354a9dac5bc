#pragma once

#include <QString>

// One received chat message. Name and text are the peer's, exactly as received.
struct ChatMessage
{
    QString senderName;
    QString messageText;
    bool isOwn = false;
};
