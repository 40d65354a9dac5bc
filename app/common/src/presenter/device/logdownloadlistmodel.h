#pragma once

#include "logdownloaditem.h"

#include <QAbstractListModel>
#include <QList>

// The logs a device offers, one row each, with the prefix, duration and UTC time stamp that a log
// name of the form "<prefix>-<seconds>s-<yyyyMMdd-HHmmss>.zlo" carries, shown in local time.
// The presenter that owns it is the only writer; rows are found by name or download id.
class LogDownloadListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SizeRole,
        SyncStatusRole,
        ExtraLogInfoAvailableRole,
        LogPrefixRole,
        LogTimeRole,
        LogDateRole,
        LogDurationRole,
        DownloadIdRole,
        ProgressRole,
        ReceivedRole,
        TotalRole,
    };
    Q_ENUM(Role)

    explicit LogDownloadListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<LogDownloadItem> &logs() const { return m_logs; }
    QString localFolder() const { return m_localFolder; }

    // Each of these changes the first row that matches and notifies its roles, changed or not.
    void setLogs(const QList<LogDownloadItem> &logs, const QString &localFolder);
    void setSyncStatus(const QString &name, const QString &status);
    // Marks the row with a transfer and zeroes its figures.
    void setDownloadId(const QString &name, const QString &downloadId);
    void setDownloadProgress(const QString &downloadId, qlonglong received, qlonglong total);
    // The figures stay, so a finished row keeps showing how far it got.
    void clearDownloadId(const QString &downloadId);

    // The English ordinal suffix of a day of the month: "st", "nd", "rd" or "th".
    static QString ordinalSuffix(int day);

private:
    int rowByName(const QString &name) const;
    int rowByDownloadId(const QString &downloadId) const;
    void notifyRow(int row, const QList<int> &roles);

    QList<LogDownloadItem> m_logs;
    QString m_localFolder;
};
