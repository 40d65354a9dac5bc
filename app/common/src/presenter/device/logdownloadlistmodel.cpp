/*
 * Holds the device's logs as list rows and answers role queries from views. Prefix, duration, date
 * and time are not stored but derived from the log's name at each query. setLogs() replaces all
 * rows with a model reset, while the other setters look up one row, change it and announce just
 * the roles they touch. A transfer is tied to its row by the download id, so setDownloadId() has
 * to come before progress reports, which are dropped when no row carries their id.
 */
#include "logdownloadlistmodel.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// The prefix is matched greedily and may hold hyphens itself: "race-a-90s-20240102-030405.zlo"
// gives "race-a", "90" and "20240102-030405".
const QRegularExpression &logNamePattern()
{
    // Built once and shared read-only; the static's initialisation is thread-safe.
    static const QRegularExpression pattern(QStringLiteral("^(.+)-(\\d+)s-(\\d{8}-\\d{6})\\.zlo$"));
    return pattern;
}

// The time stamp a matching name carries, converted from UTC to the computer's zone; invalid when
// the digits do not form a date and time.
QDateTime localStamp(const QString &stamp)
{
    // The pattern ensures 15 characters: eight digits of date, a hyphen at index 8 and six digits
    // of time from index 9. It does not check ranges, so month 13 gets this far and fails in
    // fromString().
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(stamp.mid(9), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The conversion can move the day: 23:30 UTC on 31 January is 01:30 on 1 February two hours
    // east. Date and time must therefore both come from the converted value.
    return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
}

// Day and month names stay English whatever language the user picked.
const QLocale &englishLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

LogDownloadListModel::LogDownloadListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// A list has no children, so a valid parent gives no rows.
int LogDownloadListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_logs.size());
}

// The teens go first, since their last digit would mislead: 11 would give "st" by its 1. So 11
// gives "th", while 21 gives "st".
QString LogDownloadListModel::ordinalSuffix(int day)
{
    if (day % 100 >= 11 && day % 100 <= 13)
        return QStringLiteral("th");
    switch (day % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QVariant LogDownloadListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_logs.size())
        return QVariant();
    const LogDownloadItem &item = m_logs.at(index.row());

    // Stored values return from this first switch; only the roles derived from the name go on to
    // the pattern match below.
    switch (role) {
    case NameRole:
        return item.name;
    case SizeRole:
        return qlonglong(item.size);
    case SyncStatusRole:
        return item.syncStatus;
    case DownloadIdRole:
        return item.downloadId;
    case ProgressRole:
        return item.progress;
    case ReceivedRole:
        return qlonglong(item.received);
    case TotalRole:
        return qlonglong(item.total);
    case ExtraLogInfoAvailableRole:
    case LogPrefixRole:
    case LogTimeRole:
    case LogDateRole:
    case LogDurationRole:
        break;
    default:
        return QVariant();
    }

    const QRegularExpressionMatch match = logNamePattern().match(item.name);
    const bool matched = match.hasMatch();
    switch (role) {
    case ExtraLogInfoAvailableRole:
        return matched;
    case LogPrefixRole:
        return matched ? match.captured(1) : QString();
    case LogDurationRole: {
        bool ok = false;
        // toInt() fails on a number too large for int, such as 99999999999; the duration is then
        // 0, as for a name that does not match.
        const int seconds = matched ? match.captured(2).toInt(&ok) : 0;
        return ok ? seconds : 0;
    }
    case LogTimeRole: {
        const QDateTime local = matched ? localStamp(match.captured(3)) : QDateTime();
        // A local time of 13:05 reads "1:05PM".
        return local.isValid() ? englishLocale().toString(local.time(), QStringLiteral("h:mmAP"))
                               : QString();
    }
    case LogDateRole: {
        const QDateTime local = matched ? localStamp(match.captured(3)) : QDateTime();
        if (!local.isValid())
            return QString();
        // The quotes keep %1 as plain text while the date is formatted, and arg() then fills it: 2
        // January 2024 becomes "Tue 2%1 January 2024" and then "Tue 2nd January 2024".
        return englishLocale()
            .toString(local.date(), QStringLiteral("ddd d'%1' MMMM yyyy"))
            .arg(ordinalSuffix(local.date().day()));
    }
    default:
        return QVariant();
    }
}

// Views bind to these strings, so a renamed one breaks them without a compile error.
QHash<int, QByteArray> LogDownloadListModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { SizeRole, "size" },
        { SyncStatusRole, "syncStatus" },
        { ExtraLogInfoAvailableRole, "extraLogInfoAvailable" },
        { LogPrefixRole, "logPrefix" },
        { LogTimeRole, "logTime" },
        { LogDateRole, "logDate" },
        { LogDurationRole, "logDuration" },
        { DownloadIdRole, "downloadId" },
        { ProgressRole, "progress" },
        { ReceivedRole, "received" },
        { TotalRole, "total" },
    };
}

void LogDownloadListModel::setLogs(const QList<LogDownloadItem> &logs, const QString &localFolder)
{
    // Rows and folder change inside one reset, so a view that reads back at its end sees both new.
    beginResetModel();
    m_logs = logs;
    m_localFolder = localFolder;
    endResetModel();
}

int LogDownloadListModel::rowByName(const QString &name) const
{
    for (int row = 0; row < m_logs.size(); ++row)
        if (m_logs.at(row).name == name)
            return row;
    return -1;
}

int LogDownloadListModel::rowByDownloadId(const QString &downloadId) const
{
    // Rows without a transfer carry the empty id; it names none of them.
    if (downloadId.isEmpty())
        return -1;
    for (int row = 0; row < m_logs.size(); ++row)
        if (m_logs.at(row).downloadId == downloadId)
            return row;
    return -1;
}

// The row must exist; callers return early on -1 before they get here.
void LogDownloadListModel::notifyRow(int row, const QList<int> &roles)
{
    const QModelIndex at = index(row, 0);
    Q_EMIT dataChanged(at, at, roles);
}

void LogDownloadListModel::setSyncStatus(const QString &name, const QString &status)
{
    const int row = rowByName(name);
    if (row < 0)
        return;
    m_logs[row].syncStatus = status;
    notifyRow(row, { SyncStatusRole });
}

void LogDownloadListModel::setDownloadId(const QString &name, const QString &downloadId)
{
    const int row = rowByName(name);
    if (row < 0)
        return;
    LogDownloadItem &item = m_logs[row];
    item.downloadId = downloadId;
    // Figures of an earlier transfer would otherwise show until the first progress report.
    item.received = 0;
    item.total = 0;
    item.progress = 0;
    notifyRow(row, { DownloadIdRole, ProgressRole, ReceivedRole, TotalRole });
}

void LogDownloadListModel::setDownloadProgress(const QString &downloadId, qlonglong received,
                                               qlonglong total)
{
    const int row = rowByDownloadId(downloadId);
    if (row < 0)
        return;
    LogDownloadItem &item = m_logs[row];
    item.received = received;
    item.total = total;
    // Qt reports a total of -1 when the size is unknown; progress then stays 0. Otherwise it is a
    // fraction: 512 of 2048 bytes gives 0.25.
    item.progress = total > 0 ? double(received) / double(total) : 0.0;
    notifyRow(row, { ProgressRole, ReceivedRole, TotalRole });
}

void LogDownloadListModel::clearDownloadId(const QString &downloadId)
{
    const int row = rowByDownloadId(downloadId);
    if (row < 0)
        return;
    m_logs[row].downloadId.clear();
    notifyRow(row, { DownloadIdRole });
}
