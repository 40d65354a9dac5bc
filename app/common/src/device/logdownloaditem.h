#pragma once

#include <QString>
#include <QtGlobal>

// One log that a device offers for download, with its local state.
struct LogDownloadItem
{
    QString name; // file name on the device and of the local copy
    qint64 size = 0; // bytes, as listed
    QString xxhash; // digest text the device listed
    QString syncStatus; // "NotDownloaded", "Synced", "NotSynced" or "Error"
    QString downloadId; // transfer running for this row, empty when none
    qint64 received = 0;
    qint64 total = 0; // -1 until the reply states its length
    double progress = 0;
};
