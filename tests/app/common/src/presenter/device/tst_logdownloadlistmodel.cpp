/*
 * Checks a list model of log files that derives prefix, duration, date and time from each file
 * name and tracks a download for each row. Rows come in through setLogs(), after which the status
 * and the download id are set by file name, while progress and clearing go by download id. The
 * time in a name is read as UTC and shown in the local zone, so the tests set the process-wide TZ
 * variable and put it back to UTC before each run. Signal spies check which rows and roles each
 * change announces.
 */
#include "logdownloadlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

namespace {

// Only the name and status vary; the fixed size lets the size role be checked against 1234.
LogDownloadItem row(const QString &name, const QString &status = QStringLiteral("NotDownloaded"))
{
    LogDownloadItem item;
    item.name = name;
    item.size = 1234;
    item.syncStatus = status;
    return item;
}

// Changing the variable alone is not enough: tzset() makes the C library read it again. The
// setting applies to the whole process.
void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestLogDownloadListModel : public QObject
{
    Q_OBJECT

private:
    QVariant roleOf(LogDownloadListModel &model, int row, int role)
    {
        return model.data(model.index(row, 0), role);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a zone set by
    // localTimeZone() does not reach the next one.
    void init() { setZone("UTC"); }
    void cleanupTestCase() { setZone("UTC"); }

    void roleNumbersAndNames()
    {
        LogDownloadListModel model;
        const QHash<int, QByteArray> names = model.roleNames();
        const QList<QByteArray> expected {
            "name",       "size",     "syncStatus", "extraLogInfoAvailable",
            "logPrefix",  "logTime",  "logDate",    "logDuration",
            "downloadId", "progress", "received",   "total"
        };
        QCOMPARE(names.size(), expected.size());
        // Role numbers start at Qt::UserRole + 1 = 257 and follow the order of the list, so "name"
        // is 257 and "total" is 268. Inserting a role in the middle would shift those after it.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(names.value(257 + i), expected.at(i));
    }

    void derivedRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");

        // The name splits into prefix, seconds, date and time: race-01, 3600, 20261215 and 143000,
        // where 14:30 is shown as 2:30PM.
        QTest::newRow("full pattern")
            << "race-01-3600s-20261215-143000.zlo" << true << "race-01" << 3600 << "2:30PM"
            << "Tue 15th December 2026";
        QTest::newRow("morning, minutes padded")
            << "q-5s-20260301-090500.zlo" << true << "q" << 5 << "9:05AM"
            << "Sun 1st March 2026";
        QTest::newRow("midnight is 12AM")
            << "a-1s-20260102-000000.zlo" << true << "a" << 1 << "12:00AM"
            << "Fri 2nd January 2026";
        // Only the last duration before the date counts; the earlier "1s" stays in the prefix.
        QTest::newRow("longest prefix")
            << "a-1s-b-2s-20260102-000000.zlo" << true << "a-1s-b" << 2 << "12:00AM"
            << "Fri 2nd January 2026";
        // In this row and the next two the name does not fit the pattern, so the extra information
        // is reported as unavailable and each derived role is empty or 0.
        QTest::newRow("other extension")
            << "race-01-3600s-20261215-143000.log" << false << "" << 0 << ""
            << "";
        QTest::newRow("no s after the duration")
            << "race-01-3600-20261215-143000.zlo" << false << "" << 0 << ""
            << "";
        QTest::newRow("empty prefix") << "-3600s-20261215-143000.zlo" << false << "" << 0 << ""
                                      << "";
        // Availability depends on the shape of the name only. Date and time are read as one
        // moment, so the bad month empties the time as well.
        QTest::newRow("month 13 matches but has no date")
            << "race-60s-20261315-143000.zlo" << true << "race" << 60 << ""
            << "";
        // The reverse case: 20261215 is a valid day, but the bad hour leaves the date empty too.
        QTest::newRow("hour 25 has no time")
            << "race-60s-20261215-253000.zlo" << true << "race" << 60 << ""
            << "";
        // 12345678901 exceeds the int maximum of 2147483647, so the duration falls back to 0 while
        // the other roles stay filled.
        QTest::newRow("duration beyond an int")
            << "race-12345678901s-20261215-143000.zlo" << true << "race" << 0 << "2:30PM"
            << "Tue 15th December 2026";
    }

    void derivedRoles()
    {
        QFETCH(QString, name);
        QFETCH(bool, available);
        LogDownloadListModel model;
        // Attached before the rows are set, so it also checks the reset itself.
        QAbstractItemModelTester tester(&model);
        model.setLogs({ row(name) }, QStringLiteral("/tmp"));

        QCOMPARE(roleOf(model, 0, LogDownloadListModel::NameRole).toString(), name);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::SizeRole).toLongLong(), 1234);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::SyncStatusRole).toString(),
                 QStringLiteral("NotDownloaded"));
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ExtraLogInfoAvailableRole).toBool(),
                 available);
        QTEST(roleOf(model, 0, LogDownloadListModel::LogPrefixRole).toString(), "prefix");
        QTEST(roleOf(model, 0, LogDownloadListModel::LogDurationRole).toInt(), "duration");
        QTEST(roleOf(model, 0, LogDownloadListModel::LogTimeRole).toString(), "time");
        QTEST(roleOf(model, 0, LogDownloadListModel::LogDateRole).toString(), "date");
    }

    void localTimeZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        // 23:30 UTC is the baseline: the name's own time, unshifted.
        QTest::newRow("UTC") << QByteArray("UTC") << "11:30PM"
                             << "Thu 31st December 2026";
        // Nine hours east: the same moment is the next morning, in the next year.
        QTest::newRow("Asia/Tokyo") << QByteArray("Asia/Tokyo") << "8:30AM"
                                    << "Fri 1st January 2027";
    }

    void localTimeZone()
    {
        QFETCH(QByteArray, zone);
        // Set before the model is filled, so the new zone holds both when the name is parsed and
        // when the roles are read.
        setZone(zone.constData());
        LogDownloadListModel model;
        model.setLogs({ row(QStringLiteral("race-10s-20261231-233000.zlo")) }, QString());
        QTEST(roleOf(model, 0, LogDownloadListModel::LogTimeRole).toString(), "time");
        QTEST(roleOf(model, 0, LogDownloadListModel::LogDateRole).toString(), "date");
    }

    void ordinalSuffixes_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("suffix");
        // Covers the exceptions: 11, 12 and 13 take "th" although 1, 2 and 3 do not, while 21, 22,
        // 23 and 31 follow their last digit again.
        const QList<QPair<int, const char *>> days { { 1, "st" },  { 2, "nd" },  { 3, "rd" },
                                                     { 4, "th" },  { 11, "th" }, { 12, "th" },
                                                     { 13, "th" }, { 21, "st" }, { 22, "nd" },
                                                     { 23, "rd" }, { 30, "th" }, { 31, "st" } };
        for (const auto &[day, suffix] : days)
            QTest::addRow("%d", day) << day << QString::fromLatin1(suffix);
    }

    void ordinalSuffixes()
    {
        QFETCH(int, day);
        QFETCH(QString, suffix);
        QCOMPARE(LogDownloadListModel::ordinalSuffix(day), suffix);
        // And as the date role shows it (March has 31 days).
        LogDownloadListModel model;
        // The day is padded to two digits, so 2 gives x-1s-20260302-120000.zlo.
        model.setLogs(
            { row(QStringLiteral("x-1s-202603%1-120000.zlo").arg(day, 2, 10, QLatin1Char('0'))) },
            QString());
        // The leading space matters: " 1st March" does not match inside "21st March".
        QVERIFY2(roleOf(model, 0, LogDownloadListModel::LogDateRole)
                     .toString()
                     .contains(QStringLiteral(" %1%2 March").arg(day).arg(suffix)),
                 qPrintable(roleOf(model, 0, LogDownloadListModel::LogDateRole).toString()));
    }

    void invalidIndexAndRole()
    {
        LogDownloadListModel model;
        model.setLogs({ row(QStringLiteral("a")) }, QString());
        QCOMPARE(model.rowCount(), 1);
        // A row has no children: the list is flat, so a valid parent gives 0.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        // Row 1 is just past the end of a one-row model, so index() returns an invalid index.
        QVERIFY(!model.data(model.index(1, 0), LogDownloadListModel::NameRole).isValid());
        QVERIFY(!roleOf(model, 0, Qt::DisplayRole).isValid());
        // The first number after the last role must give nothing.
        QVERIFY(!roleOf(model, 0, LogDownloadListModel::TotalRole + 1).isValid());
    }

    void setLogsResetsAndStoresFolder()
    {
        LogDownloadListModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setLogs({ row(QStringLiteral("a")), row(QStringLiteral("b")) },
                      QStringLiteral("/data/logs"));
        QCOMPARE(aboutToReset.size(), 1);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.localFolder(), QStringLiteral("/data/logs"));
        // An empty list goes through the same reset, which makes the second one counted below.
        model.setLogs({}, QString());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 2);
    }

    void updateOperations()
    {
        LogDownloadListModel model;
        QAbstractItemModelTester tester(&model);
        model.setLogs({ row(QStringLiteral("a")), row(QStringLiteral("twice")),
                        row(QStringLiteral("twice")) },
                      QString());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The third argument of dataChanged is the list of roles.
        auto lastRoles = [&] { return changed.last().at(2).value<QList<int>>(); };
        // Gives the row only if the range is a single cell; a wider range becomes -1 and fails the
        // comparison.
        auto lastRow = [&] {
            const QModelIndex first = changed.last().at(0).toModelIndex();
            const QModelIndex last = changed.last().at(1).toModelIndex();
            return first == last ? first.row() : -1;
        };

        // A name listed twice: only the first row changes.
        model.setSyncStatus(QStringLiteral("twice"), QStringLiteral("Synced"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(lastRow(), 1);
        QCOMPARE(lastRoles(), QList<int>({ LogDownloadListModel::SyncStatusRole }));
        QCOMPARE(model.logs().at(2).syncStatus, QStringLiteral("NotDownloaded"));
        // Notified even when nothing changed.
        model.setSyncStatus(QStringLiteral("twice"), QStringLiteral("Synced"));
        QCOMPARE(changed.size(), 2);
        // An unknown name does nothing.
        model.setSyncStatus(QStringLiteral("missing"), QStringLiteral("Synced"));
        QCOMPARE(changed.size(), 2);

        // Addressed by file name, unlike the progress calls below. The figures are announced along
        // with the id because a new id resets them.
        model.setDownloadId(QStringLiteral("a"), QStringLiteral("id-1"));
        QCOMPARE(lastRow(), 0);
        QCOMPARE(
            lastRoles(),
            QList<int>({ LogDownloadListModel::DownloadIdRole, LogDownloadListModel::ProgressRole,
                         LogDownloadListModel::ReceivedRole, LogDownloadListModel::TotalRole }));
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::DownloadIdRole).toString(),
                 QStringLiteral("id-1"));

        // Found by download id: 50 of 200 gives a progress of 0.25.
        model.setDownloadProgress(QStringLiteral("id-1"), 50, 200);
        QCOMPARE(
            lastRoles(),
            QList<int>({ LogDownloadListModel::ProgressRole, LogDownloadListModel::ReceivedRole,
                         LogDownloadListModel::TotalRole }));
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ProgressRole).toDouble(), 0.25);
        // A total of -1 or 0 cannot be divided by, so progress is 0.0, while the received count
        // and the total are stored as given.
        model.setDownloadProgress(QStringLiteral("id-1"), 70, -1);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ProgressRole).toDouble(), 0.0);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ReceivedRole).toLongLong(), 70);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::TotalRole).toLongLong(), -1);
        model.setDownloadProgress(QStringLiteral("id-1"), 70, 0);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ProgressRole).toDouble(), 0.0);

        // A fresh id zeroes the figures.
        model.setDownloadProgress(QStringLiteral("id-1"), 100, 100);
        // The old transfer stood at 100 of 100, so any figure carried over to the new id would be
        // visible.
        model.setDownloadId(QStringLiteral("a"), QStringLiteral("id-2"));
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ReceivedRole).toLongLong(), 0);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::TotalRole).toLongLong(), 0);
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ProgressRole).toDouble(), 0.0);

        // Clearing keeps the figures.
        model.setDownloadProgress(QStringLiteral("id-2"), 10, 40);
        const int before = int(changed.size());
        // The row now carries id-2, so the old id matches nothing and no signal is sent.
        model.clearDownloadId(QStringLiteral("id-1"));
        QCOMPARE(changed.size(), before);
        model.clearDownloadId(QStringLiteral("id-2"));
        QCOMPARE(lastRoles(), QList<int>({ LogDownloadListModel::DownloadIdRole }));
        QVERIFY(roleOf(model, 0, LogDownloadListModel::DownloadIdRole).toString().isEmpty());
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ReceivedRole).toLongLong(), 10);
        // 10 of 40 stays at 0.25 after the id is gone, so a view can go on showing how far the
        // transfer got.
        QCOMPARE(roleOf(model, 0, LogDownloadListModel::ProgressRole).toDouble(), 0.25);
        // The rows without a transfer are not addressed by the empty id.
        model.setDownloadProgress(QString(), 1, 2);
        model.clearDownloadId(QString());
        // The one extra signal comes from clearing id-2; the two calls with an empty id add none.
        QCOMPARE(changed.size(), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestLogDownloadListModel)
#include "tst_logdownloadlistmodel.moc"
