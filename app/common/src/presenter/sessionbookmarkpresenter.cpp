/*
 * Keeps a list of bookmarks on the logger's recorded time line and cuts the data around one of
 * them into a clip file, which can also be handed to an external viewer. Saving and opening both
 * go through writeClip, which gets its limits from clipRange and waits for a worker task. The
 * window lengths and the viewer path persist in the settings, while the bookmarks are held in
 * memory. Failures reach the user as toasts or as returned text.
 */
#include "sessionbookmarkpresenter.h"

#include "datalogger.h"
#include "localfilepath.h"
#include "logfiletask.h"
#include "settingspresenter.h"
#include "toastmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcBookmarks, "zelkor.bookmarks")

namespace {

const QString PreWindowKey = QStringLiteral("bookmarkPreWindowMs");
const QString PostWindowKey = QStringLiteral("bookmarkPostWindowMs");
const QString ViewerPathKey = QStringLiteral("marivanePath");
const QString LogPathKey = QStringLiteral("logpath");
const QString ClipSuffix = QStringLiteral(".lwl");
// Bounds the search for a free name, so that a crowded folder cannot keep it going.
constexpr int MaxGeneratedNameAttempts = 100;

// Tried in this order, relative to the folder of the executable.
const char *const ViewerCandidates[] = {
    "marivane.exe",
    "Marivane.exe",
    "../marivane/marivane.exe",
    "../Marivane/marivane.exe",
    "../../marivane/RelWithDebInfo/marivane.exe",
    "../../marivane/Release/marivane.exe",
};

// The suffix is matched without case: "run.LWL" stays as it is, "run" becomes "run.lwl".
QString withClipSuffix(const QString &path)
{
    return path.endsWith(ClipSuffix, Qt::CaseInsensitive) ? path : path + ClipSuffix;
}

// A folder only this user can enter: no other account may plant or read a clip in it.
bool isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    // lstat looks at the entry itself, so a symbolic link is not followed and fails the directory
    // test below.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The mask 077 covers all rights of group and others: mode 0700 passes, while 0750 leaves 050
    // and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
#else
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
#endif
}

} // namespace

// The logger is used without a null check, so it has to be there for every call that reads
// recorded data. The settings may be null; then the defaults apply and nothing is stored.
SessionBookmarkPresenter::SessionBookmarkPresenter(DataLogger *logger, SettingsPresenter *settings,
                                                   QObject *parent)
    : QAbstractListModel(parent)
    , m_logger(logger)
    , m_settings(settings)
{
    m_preWindowMs = DefaultWindowMs;
    m_postWindowMs = DefaultWindowMs;
    if (m_settings) {
        const QVariant pre = m_settings->read(PreWindowKey);
        if (pre.isValid())
            set_preWindowMs(pre.toDouble());
        const QVariant post = m_settings->read(PostWindowKey);
        if (post.isValid())
            set_postWindowMs(post.toDouble());
        const QVariant viewer = m_settings->read(ViewerPathKey);
        if (viewer.isValid())
            set_marivanePath(viewer.toString());
    }
    // Connected only after the stored values were read. saveSettings writes all three keys at
    // once, so with these connections in place earlier, setting the first window would store the
    // defaults over the two keys not read yet.
    connect(this, &SessionBookmarkPresenter::preWindowMsChanged, this,
            &SessionBookmarkPresenter::saveSettings);
    connect(this, &SessionBookmarkPresenter::postWindowMsChanged, this,
            &SessionBookmarkPresenter::saveSettings);
    connect(this, &SessionBookmarkPresenter::marivanePathChanged, this,
            &SessionBookmarkPresenter::saveSettings);
}

void SessionBookmarkPresenter::saveSettings()
{
    if (!m_settings)
        return;
    m_settings->write(PreWindowKey, m_preWindowMs);
    m_settings->write(PostWindowKey, m_postWindowMs);
    m_settings->write(ViewerPathKey, m_marivanePath);
}

int SessionBookmarkPresenter::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bookmarks.size());
}

QVariant SessionBookmarkPresenter::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_bookmarks.size())
        return {};
    const Bookmark &bookmark = m_bookmarks.at(index.row());
    switch (role) {
    case LabelRole:
        return bookmark.label;
    case TimestampMsRole:
        return bookmark.timestampMs;
    case DisplayTimeRole: {
        // Counted from the oldest data the logger holds at the time of the call, so the text
        // shifts when that start moves. A bookmark older than the start shows a dash.
        const double seconds
            = (bookmark.timestampMs - double(m_logger->oldestRecordedData())) / 1000.0;
        if (seconds < 0)
            return QStringLiteral("\u2014");
        // 125.5 seconds are cut to 125 and shown as "2:05". Minutes do not roll over into hours:
        // 3725 seconds give "62:05".
        const qint64 whole = qint64(seconds);
        return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionBookmarkPresenter::roleNames() const
{
    return {
        { LabelRole, "label" },
        { TimestampMsRole, "timestampMs" },
        { DisplayTimeRole, "displayTime" },
    };
}

int SessionBookmarkPresenter::addBookmark(const QString &label)
{
    const TimestampMs newest = m_logger->newestRecordedData();
    const TimestampMs oldest = m_logger->oldestRecordedData();
    // A newest time of zero or less, or one before the oldest, counts as an empty log.
    if (newest <= 0 || oldest > newest) {
        ToastManager::instance().show(tr("No logged data to bookmark yet"), ToastManager::Warning,
                                      6000);
        return -1;
    }
    Bookmark bookmark;
    bookmark.label = label.trimmed();
    if (bookmark.label.isEmpty())
        bookmark.label = tr("Bookmark");
    // The bookmark takes the time of the newest recorded data, not the clock's, so it lies within
    // the log even when recording has paused.
    bookmark.timestampMs = double(newest);
    const int row = int(m_bookmarks.size());
    beginInsertRows(QModelIndex(), row, row);
    m_bookmarks.append(bookmark);
    endInsertRows();
    ToastManager::instance().show(tr("Bookmark added: %1").arg(bookmark.label),
                                  ToastManager::Success, 3000);
    return row;
}

int SessionBookmarkPresenter::addBookmark()
{
    return addBookmark(QString());
}

void SessionBookmarkPresenter::removeBookmark(int row)
{
    if (row < 0 || row >= m_bookmarks.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_bookmarks.removeAt(row);
    endRemoveRows();
}

void SessionBookmarkPresenter::clearBookmarks()
{
    // Without this check views would go through a reset for a list that was empty already.
    if (m_bookmarks.isEmpty())
        return;
    beginResetModel();
    m_bookmarks.clear();
    endResetModel();
}

// Cuts the window around the bookmark down to what the logger holds, and sets the two results only
// when it returns true.
bool SessionBookmarkPresenter::clipRange(double timestampMs, qint64 *start, qint64 *end) const
{
    const double newest = double(m_logger->newestRecordedData());
    const double oldest = double(m_logger->oldestRecordedData());
    if (newest <= 0 || oldest > newest)
        return false;
    // With data from 1000 to 9000, a bookmark at 8000 and windows of 2000 before and 5000 after,
    // the range is 6000 to 9000: the end of 13000 is pulled back to the newest data.
    const double first = std::max(oldest, timestampMs - m_preWindowMs);
    const double last = std::min(newest, timestampMs + m_postWindowMs);
    // The ends meet or cross when the log holds a single instant, when both windows are zero, or
    // when the oldest data now lies past the end of the window.
    if (!(first < last))
        return false;
    *start = qint64(first);
    *end = qint64(last);
    return true;
}

// Returns once the file is written or has failed. The reason may be null when the caller has no
// use for the text.
bool SessionBookmarkPresenter::writeClip(double timestampMs, const QString &path, QString *reason)
{
    qint64 start = 0;
    qint64 end = 0;
    if (!clipRange(timestampMs, &start, &end)) {
        qCInfo(lcBookmarks) << "No rows to clip around" << timestampMs;
        if (reason)
            *reason = tr("no data around the bookmark");
        return false;
    }
    std::optional<DataLogger::SaveSelection> rows = m_logger->selectRange(start, end);
    if (!rows)
        return m_logger->saveRangeToFile(path, start, end, reason); // refused, with its reason
    // The tag makes the save a signed version-3 clip; the logger's own saves stay untagged.
    rows->productTag = ClipProductTag;
    // The clip is written on a worker while this loop keeps the window repainting and the
    // telemetry socket read; the caller still gets the outcome when the call returns. A window
    // closed meanwhile waits for the clip to be written whole.
    const std::unique_ptr<LogFileTask> task = LogFileTask::save(*m_logger, *rows, path);
    // Other events are handled while this waits, so bookmarks may be added or removed before the
    // call returns. That is why the time is passed by value; callers must not use their row number
    // afterwards.
    QEventLoop loop;
    connect(task.get(), &LogFileTask::finished, &loop, &QEventLoop::quit);
    // A task that is done already would not signal again, and the loop would then never quit.
    if (!task->isFinished())
        loop.exec();
    const LogFileSave::Result &result = task->saveResult();
    if (!result.ok)
        qCWarning(lcBookmarks).noquote() << "Clip not saved:" << result.error << "-" << path;
    if (reason)
        *reason = result.error;
    return result.ok;
}

bool SessionBookmarkPresenter::saveBookmarkWindow(int row, const QUrl &filepath)
{
    // A bad row or a location that is not a local file is refused without a toast; a clip that
    // fails to save does show one.
    if (row < 0 || row >= m_bookmarks.size() || !filepath.isValid()
        || localFilePath(filepath).isEmpty())
        return false;
    const QString path = withClipSuffix(localFilePath(filepath));
    QString reason;
    if (!writeClip(m_bookmarks.at(row).timestampMs, path, &reason)) {
        ToastManager::instance().show(tr("Could not save bookmark clip") + QStringLiteral(": ")
                                          + reason,
                                      ToastManager::Error, 6000);
        return false;
    }
    ToastManager::instance().show(tr("Saved clip for Marivane"), ToastManager::Success, 6000);
    // Remembers the folder of the clip, not the file, and only after a successful save.
    if (m_settings)
        m_settings->write(LogPathKey, QFileInfo(path).absolutePath());
    return true;
}

// The folder for clips the user did not name, created on first use. Empty when there is no cache
// location or the folder fails the check.
QString SessionBookmarkPresenter::clipFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = cache + QStringLiteral("/clips");
    if (!QFileInfo::exists(folder)) {
        // mkdir makes one level only, so the cache folder has to exist first. The permissions go
        // in with the creation, which leaves no moment when the folder is open to others.
        QDir().mkpath(cache);
        QDir().mkdir(folder,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Also covers a folder that existed before and a creation that failed, as the results of the
    // two calls above are not looked at.
    if (!isPrivateFolder(folder)) {
        qCWarning(lcBookmarks) << "Clip folder" << folder
                               << "is missing or open to other users; not using it";
        return {};
    }
    return folder;
}

// Reserves a name by creating the empty file, which writeClip then fills. The caller has to remove
// it if no clip gets written.
QString SessionBookmarkPresenter::createGeneratedClipFile(int row) const
{
    const QString folder = clipFolder();
    if (folder.isEmpty())
        return {};
    const QString stem
        = QStringLiteral("%1/bookmark-%2-%3")
              .arg(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
              .arg(row);
    // For row 2 the name ends in "-2.lwl", then "-2-1.lwl", "-2-2.lwl" and so on, for clips of the
    // same row made within one second.
    for (int attempt = 0; attempt < MaxGeneratedNameAttempts; ++attempt) {
        const QString path = attempt == 0
            ? stem + ClipSuffix
            : QStringLiteral("%1-%2%3").arg(stem).arg(attempt).arg(ClipSuffix);
        QFile file(path);
        // NewOnly fails when the file exists, so testing the name and taking it are a single step
        // and no existing clip is overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!file.exists())
            break; // not a clash: the folder refuses new files
    }
    qCWarning(lcBookmarks) << "Could not create a clip file in" << folder;
    return {};
}

// Returns an empty text on success and a message for the user otherwise.
QString SessionBookmarkPresenter::openBookmarkInMarivane(int row, const QUrl &filepath)
{
    if (row < 0 || row >= m_bookmarks.size())
        return tr("Invalid bookmark");
    QString path;
    // Tells a placeholder made here from a file the user chose; after a failed save only the
    // placeholder is deleted.
    bool generated = false;
    if (filepath.isValid() && !localFilePath(filepath).isEmpty()) {
        path = withClipSuffix(localFilePath(filepath));
    } else {
        path = createGeneratedClipFile(row);
        generated = true;
        if (path.isEmpty())
            return tr("Could not save bookmark clip");
    }
    if (!writeClip(m_bookmarks.at(row).timestampMs, path)) {
        if (generated)
            QFile::remove(path); // the empty placeholder holds no clip
        return tr("Could not save bookmark clip");
    }
    if (startViewer(path)) {
        ToastManager::instance().show(tr("Opening clip in Marivane"), ToastManager::Success, 6000);
        return {};
    }
    // The clip is kept when the viewer does not start, and the returned text says where it is.
    ToastManager::instance().show(
        tr("Clip saved, but Marivane was not found. Open the .lwl file manually."),
        ToastManager::Warning, 8000);
    return tr("Marivane not found \u2014 clip saved to %1").arg(path);
}

QString SessionBookmarkPresenter::openBookmarkInMarivane(int row)
{
    return openBookmarkInMarivane(row, QUrl());
}

// True means that the viewer was started, not that it could read the clip. It runs detached and
// may outlive this program.
bool SessionBookmarkPresenter::startViewer(const QString &clipPath) const
{
    const QString program = resolveMarivanePath();
    if (program.isEmpty())
        return false;
    // An argument list, never a shell: the clip's path is passed as it is.
    return QProcess::startDetached(program, { QStringLiteral("--open"), clipPath }, QString());
}

QString SessionBookmarkPresenter::resolveMarivanePath() const
{
    // The configured path wins only while it names an existing file; otherwise the search goes on
    // as if none were set.
    if (!m_marivanePath.isEmpty() && QFileInfo(m_marivanePath).isFile())
        return m_marivanePath;
    const QDir applicationDir(QCoreApplication::applicationDirPath());
    for (const char *candidate : ViewerCandidates) {
        QStringList names { QString::fromLatin1(candidate) };
#ifndef Q_OS_WIN
        names.append(names.first().chopped(4)); // the same program without ".exe"
#endif
        for (const QString &name : names) {
            const QFileInfo info(applicationDir.filePath(name));
            // The first match ends the search. The ".." parts are folded away: from /opt/app/bin,
            // "../marivane/marivane.exe" becomes /opt/app/marivane/marivane.exe.
            if (info.isFile())
                return QDir::cleanPath(info.absoluteFilePath());
        }
    }
    return {};
}
