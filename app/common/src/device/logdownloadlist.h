#pragma once

#include "logdownloaditem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The body of a device's "/logs.json" reply: storage figures and one entry per log.
struct LogDownloadList
{
    // False for a JSON document that is not an object: no rows, and the figures mean nothing.
    bool isObject = false;
    qint64 bytesUsed = 0;
    qint64 bytesTotal = 0;
    // Rows in the device's order, each "NotDownloaded" with no transfer.
    QList<LogDownloadItem> logs;
};

// No value when the body is not JSON; `error` then holds the parser's text. Numbers that are
// missing or of the wrong kind read as 0 (a decimal string counts as its number), texts as empty,
// and entries that are not objects are skipped.
std::optional<LogDownloadList> parseLogDownloadList(const QByteArray &body,
                                                    QString *error = nullptr);
