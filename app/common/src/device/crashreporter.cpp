/*
 * Fetches a crash archive from a device over HTTP and posts it to the configured server, using
 * libcurl on a worker thread. sendCrashReport reads the upload target and starts a sender that
 * deletes itself when finished; its run() holds the process-wide mutex while it downloads and then
 * uploads. Both transfers share the same handle set-up and count as successful only when curl
 * reports no error and the status is 2xx.
 */
#include "crashreporter.h"

#include "devicelogslog.h"
#include "displaytouser.h"
#include "platform/username.h"
#include "protectedsettings.h"
#include "safefilewrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// One forwarding at a time in the whole process.
QMutex &senderMutex()
{
    static QMutex mutex;
    return mutex;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// curl's global set-up is not thread-safe and the transfers run on worker threads, so it runs
// once here before the first handle, rather than relying on curl_easy_init() doing it on demand.
EasyHandle newEasyHandle()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_ALL); });
    // May hold null when curl cannot create a handle; both transfers check for that before use.
    return EasyHandle(curl_easy_init(), &curl_easy_cleanup);
}

// Plain HTTP(S) only, also after a redirect; no signals (we run on a worker thread); limits so a
// stalled peer gives up.
void setCommonOptions(CURL *curl, const QByteArray &url, const AsyncCrashSender::Timeouts &limits)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // There is no limit on total time: a slow transfer may go on as long as it keeps above the
    // low-speed limit.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
}

// curl_easy_perform() also returns CURLE_OK for an answer such as 404, so the status needs a check
// of its own. Redirects are not followed by default, so a 302 counts as a failure here.
bool isSuccessStatus(CURL *curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

size_t writeToSaveFile(char *data, size_t size, size_t count, void *target)
{
    auto *file = static_cast<QSaveFile *>(target);
    // Fewer bytes than offered make libcurl stop with a write error.
    return writeFully(*file, data, qint64(size * count)) ? size * count : 0;
}

// Claims the whole body as consumed. Without a write callback libcurl would print the server's
// answer to standard output.
size_t discardBody(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Header values go on one line; a name with a line break would start a header of its own.
QString withoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    return clean;
}

} // namespace

CrashUploadTarget CrashUploadTarget::fromSettings(ProtectedSettings &secrets)
{
    CrashUploadTarget target;
    target.endpoint = QSettings().value(QStringLiteral("crashReport/uploadEndpoint")).toString();
    // A missing token becomes an empty string, which uploadCrashReport later refuses.
    target.token = secrets.read(QStringLiteral("crashReport/uploadToken")).value_or(QString());
    return target;
}

QString CrashReporter::archivePath()
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + executable + QStringLiteral("-crash.zip");
}

void CrashReporter::sendCrashReport(QString deviceUrl, QString userName)
{
    sendCrashReport(std::move(deviceUrl), std::move(userName), *ProtectedSettings::shared());
}

void CrashReporter::sendCrashReport(QString deviceUrl, QString userName, ProtectedSettings &secrets)
{
    auto *sender = new AsyncCrashSender(std::move(deviceUrl), archivePath(), std::move(userName),
                                        CrashUploadTarget::fromSettings(secrets));
    // Connected before start(), so that even a very short run is not missed. The sender object
    // belongs to the calling thread, so its deletion needs that thread's event loop.
    QObject::connect(sender, &QThread::finished, sender, &QObject::deleteLater);
    sender->start(QThread::InheritPriority);
}

AsyncCrashSender::AsyncCrashSender(QString deviceUrl, QString zipPath, QString userName,
                                   CrashUploadTarget target)
    : m_deviceUrl(std::move(deviceUrl))
    , m_zipPath(std::move(zipPath))
    , m_userName(std::move(userName))
    , m_target(std::move(target))
{
}

void AsyncCrashSender::run()
{
    // Held across both steps because senders made by sendCrashReport share one archive path;
    // otherwise a second download could replace the file before the first had uploaded it.
    const QMutexLocker lock(&senderMutex());
    qCInfo(displayToUser).noquote() << tr("Downloading Crash Report from Device");
    if (!downloadCrashReport(m_deviceUrl, m_zipPath)) {
        qCInfo(displayToUser).noquote() << tr("Download Failed");
        return;
    }
    qCInfo(displayToUser).noquote() << tr("Uploading Crash Report to Server");
    if (uploadCrashReport(m_zipPath, m_userName))
        qCInfo(displayToUser).noquote() << tr("Complete");
    else
        qCInfo(displayToUser).noquote() << tr("Upload Failed");
}

bool AsyncCrashSender::downloadCrashReport(const QString &url, const QString &filePath)
{
    const EasyHandle curl = newEasyHandle();
    if (!curl)
        return false;
    setCommonOptions(curl.get(), url.toUtf8(), m_timeouts);

    // Writes go to a temporary file, and only commit() puts it in place of the previous archive.
    QSaveFile file(filePath);
    // Opened before the request, so an unwritable location fails without contacting the device.
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcDeviceLogs).noquote()
            << "Crash report archive cannot be written:" << file.errorString();
        return false;
    }
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &writeToSaveFile);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &file);

    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK || !isSuccessStatus(curl.get())) {
        if (result != CURLE_OK)
            qCWarning(lcDeviceLogs).noquote()
                << "Crash report download failed:" << curl_easy_strerror(result)
                << (result == CURLE_WRITE_ERROR ? file.errorString() : QString());
        file.cancelWriting();
        return false;
    }
    // Returns false if an earlier write or the final replacement failed, so a finished transfer
    // alone is not enough.
    return file.commit();
}

bool AsyncCrashSender::uploadCrashReport(const QString &filePath, const QString &userName)
{
    // Checked only after run() has downloaded, so without a target the archive is still left on
    // disk.
    if (m_target.endpoint.isEmpty() || m_target.token.isEmpty()) {
        qCWarning(lcDeviceLogs) << "Crash report upload endpoint or token is not set";
        return false;
    }
    const EasyHandle curl = newEasyHandle();
    if (!curl)
        return false;
    setCommonOptions(curl.get(), m_target.endpoint.toUtf8(), m_timeouts);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &discardBody);

    // Declared after the curl handle and therefore freed before it, but not until the transfer
    // below has ended, since the handle only refers to the form.
    const std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(curl_mime_init(curl.get()),
                                                                     &curl_mime_free);
    curl_mimepart *part = form ? curl_mime_addpart(form.get()) : nullptr;
    // Only the path is handed over here; curl reads the file's contents during the transfer.
    if (!part || curl_mime_name(part, "file") != CURLE_OK
        || curl_mime_filedata(part, QFile::encodeName(filePath).constData()) != CURLE_OK)
        return false;
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());

    // The caller's name wins and the platform's user name fills in for an empty one. Filtering
    // comes last, so it covers both: "a\r\nb" becomes "ab".
    const QString user
        = withoutControlCharacters(userName.isEmpty() ? zelkor::platformUserName() : userName);
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, ("Authorization: " + m_target.token.toUtf8()).constData());
    // "User:" alone would tell libcurl to drop the header; "User;" sends it empty.
    headers = curl_slist_append(headers,
                                user.isEmpty() ? "User;" : ("User: " + user.toUtf8()).constData());
    // curl keeps a pointer to the list rather than a copy, so this owner has to outlive
    // curl_easy_perform(). The strings themselves were copied on appending, so the temporaries
    // above may go.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(
        headers, &curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK) {
        qCWarning(lcDeviceLogs).noquote()
            << "Crash report upload failed:" << curl_easy_strerror(result);
        return false;
    }
    return isSuccessStatus(curl.get());
}
