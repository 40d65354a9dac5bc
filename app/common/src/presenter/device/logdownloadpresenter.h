#pragma once

#include "filehashcache.h"
#include "logdownloadlistmodel.h"
#include "property.h"

#include <QFile>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <map>
#include <memory>

class QNetworkReply;

// The logs a device's logger keeps, over the device's plain-HTTP log service: the list with the
// storage figures, whether an identical copy of each lies in the local download folder (by digest
// text), the delete and finish commands, and the transfers into that folder.
//
// A transfer writes "<name>.part" beside its destination and renames it over the destination once
// the whole body arrived and every write succeeded, so a failed or cancelled download never costs
// the copy that was already there. A whole body whose digest differs from the listed one is kept
// all the same and its row reads "NotSynced": the device lists a digest once, while it may still
// be writing that log. Every transfer asked for starts at once; how many share the wire is the
// network manager's per-host limit. Transfers still running when the presenter goes keep what
// arrived in their ".part" files.
class LogDownloadPresenter : public QObject
{
    Q_OBJECT

    Q_PROPERTY(LogDownloadListModel *availableLogsModel READ availableLogsModel NOTIFY
                   availableLogsModelChanged)
    Q_SIGNAL void availableLogsModelChanged(LogDownloadListModel *availableLogsModel);
    ZK_PROPERTY(QUrl, localDownloadPath)
    ZK_READONLY_PROPERTY(qlonglong, bytesUsed)
    ZK_READONLY_PROPERTY(qlonglong, bytesTotal)
    ZK_READONLY_PROPERTY(bool, refreshing)
    ZK_READONLY_PROPERTY(QString, webInterfaceLink)

public:
    static constexpr int kCommandRefreshDelayMs = 500;
    static constexpr int kClearDownloadIdDelayMs = 2000;
    // A log list is a few hundred bytes per log; anything this large is not one.
    static constexpr qint64 kMaxListBytes = 64 * 1024 * 1024;

    explicit LogDownloadPresenter(QUrl deviceBaseUrl, QObject *parent = nullptr);
    ~LogDownloadPresenter() override;

    LogDownloadListModel *availableLogsModel() const { return m_availableLogsModel; }
    QUrl deviceBaseUrl() const { return m_deviceBaseUrl; }

    Q_INVOKABLE void refreshAvailableLogs();
    Q_INVOKABLE QString startDownload(QString logName);
    Q_INVOKABLE int downloadAllLogs();
    Q_INVOKABLE void cancelDownload(QString downloadId);
    Q_INVOKABLE void deleteLog(QString logName);
    Q_INVOKABLE void deleteAllLogs();
    Q_INVOKABLE void finishCurrentLog();

Q_SIGNALS:
    void downloadProgress(QString downloadId, qlonglong bytesReceived, qlonglong bytesTotal);
    void downloadFinished(QString downloadId, QUrl destPath, bool success, QString errorString);

private Q_SLOTS:
    void onListReplyFinished();
    void checkLocalFiles();

private:
    struct ActiveDownload
    {
        QNetworkReply *reply = nullptr;
        std::unique_ptr<QFile> file; // the ".part" file being written
        QUrl destination;
        QString logName;
        // The digest of what was written so far, so the finished file needs no second pass.
        FileDigestStream digest;
    };

    QUrl requestUrl(const QString &encodedSuffix, const QString &query = QString(),
                    bool replaceQuery = false) const;
    void sendCommand(const QUrl &url, bool warnOnFailure);
    QString fileHash(const QString &path);
    QString listedHash(const QString &logName) const;
    QString localFolder() const;

    bool launchDownload(const QString &id, const QString &logName, const QUrl &destination,
                        QString *error);
    void onDownloadData(const QString &id);
    void onDownloadReplyFinished(const QString &id);
    void finishDownload(const QString &id, bool success, const QString &error);
    // Stops the transfer; its ".part" stays on the disk, the destination as it was.
    void stopDownload(ActiveDownload &download);
    // Stops the transfer and deletes its ".part"; the destination stays as it was.
    void discardDownload(ActiveDownload &download);

    QUrl m_deviceBaseUrl;
    QNetworkAccessManager m_networkManager;
    LogDownloadListModel *m_availableLogsModel = nullptr;
    std::map<QString, ActiveDownload> m_activeDownloads;
    FileHashCache m_fileHashCache;
};
