/*
 * Fetches the device's list of logs over the network, downloads logs into a local folder and keeps
 * each row's sync status. A refresh fills the model, and checkLocalFiles() then compares the
 * digests of local files with the listed ones. A download passes from startDownload() to
 * launchDownload() into m_activeDownloads, where the reply's signals find it by id. Its data goes
 * to a ".part" file and a running digest, and finishDownload() moves the file into place. Whoever
 * extracts the map entry ends the transfer, so it cannot be ended twice.
 */
#include "logdownloadpresenter.h"

#include "devicelogslog.h"
#include "localfilepath.h"
#include "logdownloadlist.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>
#include <cerrno>
#include <cstdio>

namespace {

// These texts are what the model hands to views as syncStatus.
const QString kNotDownloaded = QStringLiteral("NotDownloaded");
const QString kSynced = QStringLiteral("Synced");
const QString kNotSynced = QStringLiteral("NotSynced");
const QString kError = QStringLiteral("Error");

// Qt's reply error texts quote the request URL, which may carry the device's user:password.
QString replyErrorText(const QNetworkReply *reply)
{
    QString text = reply->errorString();
    // After a redirect the reply's URL differs from the requested one, and the text may quote
    // either.
    for (const QUrl &url : { reply->request().url(), reply->url() }) {
        if (url.password().isEmpty())
            continue;
        const QString safe = url.toString(QUrl::RemovePassword);
        // Escaped characters make the readable and the fully encoded form differ, so each spelling
        // is replaced.
        for (const QString &form :
             { url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString() })
            text.replace(form, safe);
    }
    return text;
}

// A name that stays a file directly inside the download folder.
bool isPlainFileName(const QString &name)
{
    // "../a.zlo" is refused for its slash, ".." by itself. The backslash is refused on every
    // platform, also where it would be a legal character.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(u'\0'));
}

// The one comparison of a local digest text with the listed one, exact as both are written.
QString syncStatusFor(const QString &digest, const QString &listed)
{
    // Must come before the comparison: an empty digest would otherwise equal an empty listed one
    // and count as synced.
    if (digest.isEmpty())
        return kError;
    return digest == listed ? kSynced : kNotSynced;
}

// The id is the key in both the download map and the model. The random part keeps ids apart when
// several downloads start within one millisecond, as downloadAllLogs() can cause.
QString newDownloadId()
{
    return QString::number(QRandomGenerator::global()->generate(), 16) + QLatin1Char('-')
        + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The partial file lies beside its destination, hence in the same folder, so the final rename does
// not have to cross file systems.
QString partPathFor(const QUrl &destination)
{
    return localFilePath(destination) + QStringLiteral(".part");
}

} // namespace

LogDownloadPresenter::LogDownloadPresenter(QUrl deviceBaseUrl, QObject *parent)
    : QObject(parent)
    , m_deviceBaseUrl(std::move(deviceBaseUrl))
{
    // The model is a child of the presenter and is deleted with it.
    m_availableLogsModel = new LogDownloadListModel(this);
    Q_EMIT availableLogsModelChanged(m_availableLogsModel);
    // A new folder changes which logs count as present, so the statuses are worked out again at
    // once.
    connect(this, &LogDownloadPresenter::localDownloadPathChanged, this,
            &LogDownloadPresenter::checkLocalFiles);
    // Scheme, user name, host and port remain; the password must not show in a link meant for
    // display.
    const QUrl root = m_deviceBaseUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery
                                               | QUrl::RemoveFragment | QUrl::RemovePassword);
    set_webInterfaceLink(root.toString() + QLatin1Char('/'));
}

LogDownloadPresenter::~LogDownloadPresenter()
{
    // No report for these: whoever listens is going away with the presenter.
    while (!m_activeDownloads.empty()) {
        // Taking the entry out first means no handler can find it while abort() runs. The ".part"
        // file stays on disk, and the next download of the same log truncates it.
        auto node = m_activeDownloads.extract(m_activeDownloads.begin());
        stopDownload(node.mapped());
    }
}

// The suffix must arrive percent-encoded, while the base path is decoded and encoded afresh here.
// Base path "/my dev" with suffix "/logs/a%23b.zlo" gives "/my%20dev/logs/a%23b.zlo". Without
// replaceQuery the base URL's own query is kept.
QUrl LogDownloadPresenter::requestUrl(const QString &encodedSuffix, const QString &query,
                                      bool replaceQuery) const
{
    QUrl url = m_deviceBaseUrl;
    const QByteArray basePath = QUrl::toPercentEncoding(m_deviceBaseUrl.path(QUrl::FullyDecoded),
                                                        QByteArrayLiteral("/!$&'()*+,;=:@"));
    url.setPath(QString::fromLatin1(basePath) + encodedSuffix, QUrl::TolerantMode);
    if (replaceQuery)
        url.setQuery(query, QUrl::TolerantMode);
    return url;
}

QString LogDownloadPresenter::localFolder() const
{
    return localFilePath(localDownloadPath());
}

QString LogDownloadPresenter::fileHash(const QString &path)
{
    return m_fileHashCache.fileHash(path);
}

// A log that has left the list gives an empty text, which syncStatusFor() turns into NotSynced for
// a file that has a digest.
QString LogDownloadPresenter::listedHash(const QString &logName) const
{
    for (const LogDownloadItem &item : m_availableLogsModel->logs())
        if (item.name == logName)
            return item.xxhash;
    return QString();
}

void LogDownloadPresenter::refreshAvailableLogs()
{
    set_refreshing(true);
    QNetworkReply *reply
        = m_networkManager.get(QNetworkRequest(requestUrl(QStringLiteral("/logs.json"))));
    connect(reply, &QNetworkReply::errorOccurred, this, [this] { set_refreshing(false); });
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        // The announced total stops an oversized list early; the received count covers replies
        // that announce no size. abort() ends the reply with an error, so onListReplyFinished()
        // drops it.
        if (received > kMaxListBytes || total > kMaxListBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &LogDownloadPresenter::onListReplyFinished);
}

void LogDownloadPresenter::onListReplyFinished()
{
    // sender() is set only while a signal is being delivered; a direct call just ends the
    // refreshing state.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply) {
        set_refreshing(false);
        return;
    }
    // Deletion is deferred because the reply is still emitting the signal that led here.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        set_refreshing(false);
        return;
    }

    QString error;
    const std::optional<LogDownloadList> list = parseLogDownloadList(reply->readAll(), &error);
    // A list that cannot be parsed leaves the old rows and statuses in place.
    if (!list) {
        qCWarning(lcDeviceLogs).noquote() << "logdownload: failed to parse logs.json" << error;
        set_refreshing(false);
        return;
    }
    // The byte figures are taken only from a list in object form; otherwise the previous ones
    // stay.
    if (list->isObject) {
        set_bytesUsed(list->bytesUsed);
        set_bytesTotal(list->bytesTotal);
    }
    // The new rows must be in the model before the check, which writes its result into them.
    m_availableLogsModel->setLogs(list->logs, localFolder());
    checkLocalFiles();
    set_refreshing(false);
}

void LogDownloadPresenter::checkLocalFiles()
{
    // Without a folder the statuses stay as they are; they are not reset to NotDownloaded.
    if (localDownloadPath().isEmpty())
        return;
    const QDir folder(localFolder());
    if (!folder.exists())
        return;
    const QStringList fileNames = folder.entryList(QDir::Files, QDir::Unsorted);
    // One directory listing serves all rows, and only files found in it are hashed. It holds bare
    // file names, so a listed name with a path in it never matches.
    const QSet<QString> present(fileNames.cbegin(), fileNames.cend());

    // A copy: the model's notifications may reach views that read it back.
    const QList<LogDownloadItem> rows = m_availableLogsModel->logs();
    for (const LogDownloadItem &row : rows) {
        QString status = kNotDownloaded;
        if (present.contains(row.name))
            status = syncStatusFor(fileHash(folder.filePath(row.name)), row.xxhash);
        m_availableLogsModel->setSyncStatus(row.name, status);
    }
}

void LogDownloadPresenter::sendCommand(const QUrl &url, bool warnOnFailure)
{
    QNetworkReply *reply = m_networkManager.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, warnOnFailure] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            // The list is fetched again only after a successful command and a delay. With the
            // presenter as context, the timer is dropped if the presenter goes first.
            QTimer::singleShot(kCommandRefreshDelayMs, this,
                               &LogDownloadPresenter::refreshAvailableLogs);
        } else if (warnOnFailure) {
            qCWarning(lcDeviceLogs).noquote()
                << QStringLiteral("logdownload: ") + replyErrorText(reply);
        }
    });
}

void LogDownloadPresenter::deleteLog(QString logName)
{
    QUrlQuery query;
    // Encoding the name beforehand keeps characters with a meaning in a query inside the value:
    // "a+b.zlo" is sent as "a%2Bb.zlo", and an "&" cannot start a new parameter.
    query.addQueryItem(QStringLiteral("file"),
                       QString::fromLatin1(QUrl::toPercentEncoding(logName)));
    sendCommand(requestUrl(QStringLiteral("/logs-clear"), query.query(QUrl::FullyEncoded), true),
                false);
}

void LogDownloadPresenter::deleteAllLogs()
{
    // This is the path deleteLog() uses too; the file parameter there is all that narrows the
    // request to one log.
    sendCommand(requestUrl(QStringLiteral("/logs-clear")), false);
}

// Unlike the delete commands, a failure here is logged.
void LogDownloadPresenter::finishCurrentLog()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("finish"));
    sendCommand(requestUrl(QStringLiteral("/log-control"), query.query(QUrl::FullyEncoded), true),
                true);
}

// Transfers

QString LogDownloadPresenter::startDownload(QString logName)
{
    // Nothing has an id yet at this point, so the report carries an empty one. The failures below
    // report the id they were given, and all of them return an empty string.
    if (localDownloadPath().isEmpty()) {
        Q_EMIT downloadFinished(QString(), QUrl(), false,
                                QStringLiteral("Local download path not set"));
        return QString();
    }

    const QString id = newDownloadId();
    // The row is marked before the launch so that progress reports find it; each failure path
    // below has to clear the mark again.
    m_availableLogsModel->setDownloadId(logName, id);

    const QString folder = localFolder();
    if (!QDir().mkpath(folder)) {
        m_availableLogsModel->clearDownloadId(id);
        Q_EMIT downloadFinished(id, QUrl(), false,
                                QStringLiteral("Cannot create destination directory"));
        return QString();
    }

    const QUrl destination = QUrl::fromLocalFile(QDir(folder).filePath(logName));
    // The name is checked before launchDownload() creates a file from it.
    if (!isPlainFileName(logName)) {
        m_availableLogsModel->clearDownloadId(id);
        Q_EMIT downloadFinished(id, destination, false,
                                QStringLiteral("Unable to open destination file"));
        return QString();
    }

    QString error;
    if (!launchDownload(id, logName, destination, &error)) {
        m_availableLogsModel->clearDownloadId(id);
        Q_EMIT downloadFinished(id, destination, false, error);
        return QString();
    }
    return id;
}

bool LogDownloadPresenter::launchDownload(const QString &id, const QString &logName,
                                          const QUrl &destination, QString *error)
{
    ActiveDownload download;
    download.destination = destination;
    download.logName = logName;
    // Unbuffered, so that a failing write shows at the write that failed.
    download.file = std::make_unique<QFile>(partPathFor(destination));
    if (!download.file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Unable to open destination file");
        return false;
    }
    // The file was just created, so it is removed again and a failed start leaves nothing behind.
    if (!download.digest.isValid()) {
        download.file->close();
        download.file->remove();
        *error = QStringLiteral("Unable to open destination file");
        return false;
    }

    // Encoding keeps the name a single path segment: "a#1.zlo" is requested as "a%231.zlo" and not
    // cut at the "#".
    const QString encodedName = QString::fromLatin1(QUrl::toPercentEncoding(logName));
    QNetworkReply *reply
        = m_networkManager.get(QNetworkRequest(requestUrl(QStringLiteral("/logs/") + encodedName)));
    download.reply = reply;
    // The local variable is moved from here, so only the reply pointer and the id are used
    // afterwards. The handlers capture the id, not the entry, so a signal that comes after the end
    // of the transfer finds nothing.
    m_activeDownloads.emplace(id, std::move(download));

    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, id](qint64 received, qint64 total) {
                m_availableLogsModel->setDownloadProgress(id, received, total);
                Q_EMIT downloadProgress(id, received, total);
            });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { onDownloadData(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { onDownloadReplyFinished(id); });
    return true;
}

void LogDownloadPresenter::onDownloadData(const QString &id)
{
    const auto it = m_activeDownloads.find(id);
    if (it == m_activeDownloads.end() || !it->second.file || !it->second.reply)
        return;
    ActiveDownload &download = it->second;
    const QByteArray chunk = download.reply->readAll();
    if (chunk.isEmpty())
        return;
    // A short write ends the transfer. finishDownload() destroys the entry, so the reference must
    // not be used after it and the method returns at once.
    if (download.file->write(chunk) != chunk.size()) {
        finishDownload(id, false, download.file->errorString());
        return;
    }
    // Added only after a complete write, so the digest covers the bytes in the file, in their
    // order.
    download.digest.add(chunk.constData(), chunk.size());
}

void LogDownloadPresenter::onDownloadReplyFinished(const QString &id)
{
    onDownloadData(id); // what arrived with the end of the reply
    // Looked up only now, because onDownloadData() may have ended the transfer over a failed
    // write.
    const auto it = m_activeDownloads.find(id);
    if (it == m_activeDownloads.end())
        return;
    const QNetworkReply *reply = it->second.reply;
    if (reply->error() != QNetworkReply::NoError)
        finishDownload(id, false, replyErrorText(reply));
    else
        finishDownload(id, true, QString());
}

void LogDownloadPresenter::stopDownload(ActiveDownload &download)
{
    if (download.reply) {
        // Must precede abort(), which emits finished and would otherwise lead back into
        // onDownloadReplyFinished().
        QObject::disconnect(download.reply, nullptr, this, nullptr);
        download.reply->abort();
        download.reply->deleteLater();
        download.reply = nullptr;
    }
    if (download.file) {
        download.file->close();
        download.file.reset();
    }
}

void LogDownloadPresenter::discardDownload(ActiveDownload &download)
{
    // The path is read first, since stopDownload() destroys the file object.
    const QString partPath = download.file ? download.file->fileName() : QString();
    stopDownload(download);
    if (!partPath.isEmpty())
        QFile::remove(partPath);
}

void LogDownloadPresenter::finishDownload(const QString &id, bool success, const QString &error)
{
    // The entry leaves the map but lives on in the node until this method returns, even if a
    // listener calls back into the presenter. A second call for the same id finds nothing and
    // returns.
    auto node = m_activeDownloads.extract(id);
    if (node.empty())
        return;
    ActiveDownload &download = node.mapped();
    QString errorText = error;
    const QString destinationPath = localFilePath(download.destination);
    const QString partPath = download.file->fileName();

    QString digest;
    if (success) {
        // A reply that ended well needs no abort, so it is only detached and released.
        QObject::disconnect(download.reply, nullptr, this, nullptr);
        download.reply->deleteLater();
        download.reply = nullptr;
        const bool flushed = download.file->flush();
        download.file->close();
        // A good reply is not enough: the file must also close without an error before it may
        // replace an older copy.
        if (!flushed || download.file->error() != QFileDevice::NoError) {
            success = false;
            errorText = download.file->errorString();
        }
    }
    if (success) {
        digest = download.digest.text();
        // rename(2) replaces the old copy in one step: there is never a moment without a whole
        // file.
        if (std::rename(QFile::encodeName(partPath).constData(),
                        QFile::encodeName(destinationPath).constData())
            != 0) {
            success = false;
            // errno is read straight after the failed rename, before another call can change it.
            errorText = qt_error_string(errno);
        }
    }
    // Only the ".part" file is removed; an older copy at the destination stays.
    if (!success)
        discardDownload(download);
    download.file.reset();

    if (success) {
        // The digest from the transfer is stored first, so that the lookup in the next statement
        // can use it without reading the whole file again.
        m_fileHashCache.store(destinationPath, digest);
        m_availableLogsModel->setSyncStatus(
            download.logName,
            syncStatusFor(fileHash(destinationPath), listedHash(download.logName)));
    }
    Q_EMIT downloadFinished(id, download.destination, success, errorText);
    checkLocalFiles();
    // The id stays on the row for a while, so views can still match it to the finished transfer.
    // If the log has been started again by then, the row carries a newer id and this call changes
    // nothing.
    QTimer::singleShot(kClearDownloadIdDelayMs, this,
                       [this, id] { m_availableLogsModel->clearDownloadId(id); });
}

int LogDownloadPresenter::downloadAllLogs()
{
    if (localDownloadPath().isEmpty()) {
        Q_EMIT downloadFinished(QString(), QUrl(), false,
                                QStringLiteral("Local download path not set"));
        return 0;
    }
    // A copy, because startDownload() changes the model's rows during the loop.
    const QList<LogDownloadItem> rows = m_availableLogsModel->logs();
    int started = 0;
    for (const LogDownloadItem &row : rows) {
        // Rows that still carry an id are skipped, which includes those finished a moment ago.
        // Logs that are missing, differ or could not be hashed are fetched. With five rows, one
        // synced, one running and one failing to start, the result is 2.
        if (!row.downloadId.isEmpty() || row.syncStatus == kSynced)
            continue;
        if (!startDownload(row.name).isEmpty())
            ++started;
    }
    return started;
}

// An unknown or already finished id is ignored without a report. Unlike finishDownload(), the
// row's id is cleared at once.
void LogDownloadPresenter::cancelDownload(QString downloadId)
{
    auto node = m_activeDownloads.extract(downloadId);
    if (!node.empty()) {
        const QUrl destination = node.mapped().destination;
        discardDownload(node.mapped());
        m_availableLogsModel->clearDownloadId(downloadId);
        Q_EMIT downloadFinished(downloadId, destination, false, QStringLiteral("Cancelled"));
    }
}
