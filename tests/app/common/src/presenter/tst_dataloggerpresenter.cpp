/*
 * Drives a DataLoggerPresenter over a DataLogger and checks the window, series, cursor values,
 * files and overlay it hands to the plots. A test builds its own logger and presenter, logs rows,
 * lets the event loop run and then reads back state or recorded signals, while one channel
 * catalogue and one temporary directory serve the whole run. Logged batches reach the presenter's
 * window through the event loop, so processEvents() has to come between logging and checking. A
 * window given to setWindow() takes effect while paused; while following, the default length
 * decides. Saves and loads run on a worker and report through fileTaskFinished, which also needs a
 * turning event loop.
 */
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "eventloopwatch.h"
#include "log22.h"
#include "testcatalogue.h"
#include "toastmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zktest;
using Batch = QList<std::pair<ZelkorId, QVariant>>;
// Lets a Batch be held in a QVariant. The macro has to stand at global scope, hence its place
// before the unnamed namespace.
Q_DECLARE_METATYPE(Batch)

namespace {

// The low part, 144, is the number lowPassChangeReloadsTheShownFileOnAWorker() passes to
// setLowpassFilterOverride(), which takes it without the upper bit.
constexpr ZelkorId::Raw Speed = 0x01000000u | 144;
constexpr ZelkorId::Raw Gear = 0x01000000u | 145;

Batch batch(ZelkorId::Raw id, double value)
{
    return { { ZelkorId(id), QVariant(value) } };
}

// Takes the first argument of the recorded updated() signals in order of emission, so a test can
// ask for one reason, the last one or the exact list.
QList<PlotDataSource::PlotUpdateReason> reasons(const QSignalSpy &spy)
{
    QList<PlotDataSource::PlotUpdateReason> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).value<PlotDataSource::PlotUpdateReason>();
    return out;
}

// Rows every 1000 ms from 0 to 30000 with the value t / 1000.
void recordSpan(DataLogger &logger, TimestampMs first = 0)
{
    // The bound is inclusive, so this logs 31 rows, a number later length checks rely on. `first`
    // moves the times but not the values: with 5000, the row at 5000 holds 0 and the row at 35000
    // holds 30.
    for (TimestampMs t = 0; t <= 30000; t += 1000)
        logger.logValues(qulonglong(first + t), batch(Speed, double(t) / 1000));
}

} // namespace

class TestDataLoggerPresenter : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase() and then shared through a pointer, so a test that changes it
    // has to put it back before it ends.
    TestCatalogue m_catalogue;
    // Files stay here until the whole run is over, so tests use different names. No test may
    // create missing.dlf, which stands for a file that does not exist.
    QTemporaryDir m_dir;
    ChannelManager *catalogue() const { return m_catalogue.manager(); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

    // Waits for the running save or load; its result.
    static bool finished(DataLoggerPresenter &p)
    {
        // The spy sees only what is emitted from here on. Call this straight after starting the
        // task, with no event loop turn between; otherwise the signal is missed and the wait runs
        // out its 60 s.
        QSignalSpy done(&p, &DataLoggerPresenter::fileTaskFinished);
        // False can mean a timeout, a task still marked active or a failed task, so tests that
        // expect a failure check the error text as well.
        if (!done.wait(60000) || p.fileTaskActive())
            return false;
        return done.first().at(0).toBool();
    }

    // A paused presenter over rows 0..30000 showing [start, end].
    void pausedAt(DataLogger &logger, DataLoggerPresenter &p, TimestampMs start, TimestampMs end)
    {
        recordSpan(logger);
        // The order matters: the pending refresh from logging is handled first, then the pause
        // stops following, and only then does setWindow() keep the given edges.
        QCoreApplication::processEvents();
        p.set_paused(true);
        p.setWindow(start, end);
    }

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    void initTestCase()
    {
        qRegisterMetaType<Batch>();
        // Registered under the alias name, so that a lookup by the spelling used in a signal's
        // signature finds the type.
        qRegisterMetaType<TimestampMs>("TimestampMs");
        QVERIFY(m_dir.isValid());
        // The unit and the 1 come back in construction() as channelUnits() and decPlaces().
        QVERIFY(m_catalogue.addChannel(
            TestChannel(Speed, QStringLiteral("Speed"), QStringLiteral("km/h"), 1)));
        QVERIFY(m_catalogue.addChannel(TestChannel(Gear, QStringLiteral("Gear"))));
        QVERIFY(m_catalogue.load());
    }

    // The state before any row arrives: live, following and recording, with a window of 10000 ms
    // and a grid of 1000 ms, which makes ten divisions.
    void construction()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        QVERIFY(p.followNewData());
        QVERIFY(p.recordNewData());
        QVERIFY(!p.paused());
        QCOMPARE(p.defaultRealTimeWindowMs(), 10000.0);
        QCOMPARE(p.timePerDivisionMs(), 1000.0);
        QCOMPARE(p.cursorTimeMs(), 0.0);
        // The live series alone is present at first. Slot 1 turns on when an overlay is loaded and
        // off again when it goes, see overlayRunsBesideTheRecording().
        const auto flags = p.availableDataIndexes();
        QVERIFY(flags[0]);
        for (int i = 1; i < PlotDataSource::INDEX_COUNT; ++i)
            QVERIFY(!flags[std::size_t(i)]);
        QVERIFY(!p.dataIndexColorOverride(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW));
        const auto grey = p.dataIndexColorOverride(PlotDataSource::INDEX_REFERENCE);
        QVERIFY(grey);
        QCOMPARE(grey->first, QColor(140, 140, 140, 220));
        QCOMPARE(grey->second, QColor(140, 140, 140, 220));
        QCOMPARE(p.channelName(Speed), QStringLiteral("Speed"));
        QCOMPARE(p.channelUnits(Speed), QStringLiteral("km/h"));
        QCOMPARE(p.decPlaces(Speed), 1);
    }

    void followingWindowSlidesWithEachBatch()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        QSignalSpy updated(&p, &PlotDataSource::updated);
        // The value equals the time, so a value read back tells which row it came from.
        for (TimestampMs t = 0; t <= 20000; t += 500)
            logger.logValues(qulonglong(t), batch(Speed, double(t)));
        QVERIFY(updated.isEmpty()); // once per batch, from the event loop
        QCoreApplication::processEvents();
        QVERIFY(reasons(updated).contains(PlotDataSource::REASON_NEW_DATA));
        QVERIFY(reasons(updated).contains(PlotDataSource::REASON_WINDOW));
        QCOMPARE(p.windowTotalTimeMs(), 10000.0);
        // The end may run ahead of the newest row, so up to 400 ms are allowed instead of an exact
        // time.
        QVERIFY(p.windowEndTimeMs() >= 20000 && p.windowEndTimeMs() < 20400);
        QCOMPARE(p.loggedStartTimeMs(), 0.0);
        QCOMPARE(p.loggedEndTimeMs(), 20000.0);
        QCOMPARE(p.loggedTotalTimeMs(), 20000.0);

        // While following the series spans the window plus 1000 ms, newest first.
        PlotTraceData out;
        p.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, out);
        QVERIFY(out.values.size() >= 4);
        // Values are interleaved as time, value, time, value, so index 1 is the newest row's value
        // and back() the oldest one's. With the window end at 20000 the series reaches back 11000
        // ms to 9000; with an end of 20300 it reaches 9300, and 9500 is the oldest row inside.
        QCOMPARE(out.values[1], 20000.0f);
        // 10500 ms back lies inside the 1000 ms pad, 11500 ms back outside it.
        QVERIFY(out.values.back() == 9500.0f || out.values.back() == 9000.0f);
        QCOMPARE(p.getCursorValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed), 20000.0);
        // Gear has no rows here, yet the live answer is the newest Speed value. Once paused, the
        // same kind of question gives 0, see cursorPausesAndReadsTheNearestRow().
        QCOMPARE(p.getValueAtValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, Gear, 3),
                 20000.0);
        QCOMPARE(p.loggedValue(Speed), 20000.0);
        // Unlike a time series, an XY series keeps x and y in separate vectors. Live, the newest
        // point comes first; paused, the oldest does, see pausedXYSeriesUseTheWindow().
        p.getXYSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, Speed, out);
        QCOMPARE(out.xValues, out.values);
        QCOMPARE(out.values.front(), 20000.0f);

        // A new default length applies at the next refresh; the grid keeps its spacing.
        p.set_defaultRealTimeWindowMs(5000);
        // Setting the length does not move the window by itself; this batch and the event loop
        // turn after it bring the refresh.
        logger.logValues(20500, batch(Speed, 1));
        QCoreApplication::processEvents();
        QCOMPARE(p.windowTotalTimeMs(), 5000.0);
        QCOMPARE(p.timePerDivisionMs(), 1000.0);
    }

    // Any positive length the user types gives a window that starts before it ends; before,
    // lengths above 2^31 ms wrapped through a 32-bit cast and blanked every time plot.
    void longDefaultWindowsStayUpright_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("expected");
        QTest::newRow("just above 2^31 ms") << 2147483648.0 << 2147483648.0;
        QTest::newRow("three billion") << 3e9 << 3e9;
        QTest::newRow("above 2^32 ms") << 5e9 << 5e9;
        // The one length here that is not taken as given: it is cut to MaxWindowMs.
        QTest::newRow("beyond any clock") << 1e300 << double(DataLoggerPresenter::MaxWindowMs);
    }

    void longDefaultWindowsStayUpright()
    {
        QFETCH(double, length);
        QFETCH(double, expected);
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        QVERIFY(p.set_defaultRealTimeWindowMs(length));
        // The rows run from 100000 to 130000, so even the shortest of these windows starts far
        // below time zero. A negative start is valid as long as it lies before the end.
        recordSpan(logger, 100000);
        QCoreApplication::processEvents();
        QVERIFY(p.windowStartTimeMs() < p.windowEndTimeMs());
        QCOMPARE(p.windowTotalTimeMs(), expected);
        PlotTraceData out;
        p.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, out);
        // A point takes two floats, so 31 rows less one give 60.
        QCOMPARE(out.values.size(), std::size_t(2 * 30)); // every row but the oldest
        QCOMPARE(out.values[1], 30.0f);
    }

    void pinsHoldWindowEdges()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        logger.logValues(1000, batch(Speed, 1));
        QCoreApplication::processEvents();
        // Pins the start at the present and puts the end on the same time, so the window has no
        // length until the next batch moves the end on.
        p.pinWindowStartToNow();
        const double start = p.windowStartTimeMs();
        QCOMPARE(p.windowEndTimeMs(), start);
        QCOMPARE(p.windowTotalTimeMs(), 0.0);
        logger.logValues(4000, batch(Speed, 2));
        QCoreApplication::processEvents();
        QCOMPARE(p.windowStartTimeMs(), start); // the window grows from the pin
        QVERIFY(p.windowEndTimeMs() >= 4000);
        // With both edges pinned the window stands still, and the row at 9000 below is recorded
        // without moving it.
        p.pinWindowEndToNow();
        const double end = p.windowEndTimeMs();
        logger.logValues(9000, batch(Speed, 3));
        QCoreApplication::processEvents();
        QCOMPARE(p.windowEndTimeMs(), end);
        // Takes effect at once, without a batch: the default length is back and the end has caught
        // up with the newest row.
        p.unpinWindow();
        QCOMPARE(p.windowTotalTimeMs(), 10000.0);
        QVERIFY(p.windowEndTimeMs() >= 9000);
    }

    void pauseFreezesAndResumeFollows()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        recordSpan(logger);
        QCoreApplication::processEvents();
        QSignalSpy paused(&p, &DataLoggerPresenter::pausedChanged);
        QSignalSpy follow(&p, &DataLoggerPresenter::followNewDataChanged);
        QVERIFY(p.set_paused(true));
        // The setter returns whether the value changed. The second call changes nothing and emits
        // nothing, so both counts below stay at 1.
        QVERIFY(!p.set_paused(true));
        QCOMPARE(paused.count(), 1);
        QCOMPARE(follow.count(), 1);
        QVERIFY(!logger.recordNewData());
        // Pausing pins both edges where the window stood. Pins are whole milliseconds, so the
        // shown times are cut to TimestampMs before they are compared.
        QCOMPARE(p.pinnedEndMs(), TimestampMs(p.windowEndTimeMs()));
        QCOMPARE(p.pinnedStartMs(), TimestampMs(p.windowStartTimeMs()));
        const double end = p.windowEndTimeMs();
        logger.logValues(90000, batch(Speed, 5)); // ignored
        QCoreApplication::processEvents();
        QCOMPARE(p.windowEndTimeMs(), end);
        QCOMPARE(logger.newestRecordedData(), 30000);

        QVERIFY(p.set_paused(false));
        QVERIFY(logger.recordNewData());
        QVERIFY(p.followNewData());
        QCOMPARE(p.resumeTimeMs(), double(logger.resumeTime()));
        // The batch stamped 95000 leaves the newest time at 30000: the 65000 ms since the last row
        // before the pause do not show up in the recording.
        logger.logValues(95000, batch(Speed, 6));
        QCOMPARE(logger.newestRecordedData(), 30000); // the pause leaves no gap
    }

    void timePerDivision_data()
    {
        // The spans sit on both sides of the limits 800, 2000, 4000 and 15000, where the lower
        // number still gets the smaller step. 6999 and 8000 only bracket the change from 500 to
        // 1000 without fixing where it happens.
        QTest::addColumn<int>("span");
        QTest::addColumn<double>("step");
        QTest::newRow("799") << 799 << 10.0;
        QTest::newRow("800") << 800 << 100.0;
        QTest::newRow("1999") << 1999 << 100.0;
        QTest::newRow("2000") << 2000 << 200.0;
        QTest::newRow("3999") << 3999 << 200.0;
        QTest::newRow("4000") << 4000 << 500.0;
        QTest::newRow("6999") << 6999 << 500.0;
        QTest::newRow("8000") << 8000 << 1000.0;
        QTest::newRow("14999") << 14999 << 1000.0;
        QTest::newRow("15000") << 15000 << 2000.0;
    }

    void timePerDivision()
    {
        QFETCH(int, span);
        QFETCH(double, step);
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        p.setWindow(1000, 1000 + span); // following: the default length decides
        QCOMPARE(p.timePerDivisionMs(), 1000.0);
        p.set_paused(true);
        p.setWindow(1000, 1000 + span);
        QCOMPARE(p.timePerDivisionMs(), step);
        QCOMPARE(p.windowStartTimeMs(), 1000.0);
        QCOMPARE(p.windowTotalTimeMs(), double(span));
    }

    void panMovesAndClamps()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        pausedAt(logger, p, 5000, 25000);
        QSignalSpy updated(&p, &PlotDataSource::updated);
        // One pan unit is 1/200 of the window length. Here that is 20000 / 200 = 100 ms, so 10
        // units move both edges by 1000 ms.
        p.pan(10);
        QCOMPARE(p.windowStartTimeMs(), 6000.0);
        QCOMPARE(p.windowEndTimeMs(), 26000.0);
        QCOMPARE(reasons(updated).last(), PlotDataSource::REASON_VIEW);
        // The start stops at the logged start; the moved end stays, so the window shrinks.
        p.setWindow(500, 20500);
        // 20 units are 2000 ms: the end goes from 20500 to 18500, while the start would reach
        // -1500 and is held at 0.
        p.pan(-20);
        QCOMPARE(p.pinnedStartMs(), 0);
        QCOMPARE(p.pinnedEndMs(), 18500);
        QCOMPARE(p.windowTotalTimeMs(), 18500.0);
        // And the end at the logged end.
        p.setWindow(20000, 30000);
        // This window is 10000 ms long, so a unit is 50 ms and 100 units are 5000 ms. The start
        // moves to 25000, the end would be 35000 and is held at 30000, which halves the window.
        p.pan(100);
        QCOMPARE(p.pinnedStartMs(), 25000);
        QCOMPARE(p.pinnedEndMs(), 30000);
    }

    void zoomAroundTheCursor_data()
    {
        // The window before the zoom is 0 to 20000 over rows up to 30000. Factor 10 shortens it by
        // 2000 ms: from the centre to 1000..19000, near the end to 2300..20300. Near the start the
        // mirrored result would be -300..17700, and the start is held at the logged start, 0.
        // Factor -10 moves the edges out by 1000 ms, and the start is held there again.
        QTest::addColumn<double>("cursor");
        QTest::addColumn<double>("factor");
        QTest::addColumn<TimestampMs>("start");
        QTest::addColumn<TimestampMs>("end");
        QTest::newRow("near the start, clamped")
            << 2000.0 << 10.0 << TimestampMs(0) << TimestampMs(17700);
        QTest::newRow("centre when the cursor is outside")
            << 25000.0 << 10.0 << TimestampMs(1000) << TimestampMs(19000);
        QTest::newRow("near the end") << 18000.0 << 10.0 << TimestampMs(2300) << TimestampMs(20300);
        QTest::newRow("zoom out") << -1.0 << -10.0 << TimestampMs(0) << TimestampMs(21000);
        QTest::newRow("too narrow keeps the window")
            << 10000.0 << 49.99 << TimestampMs(0) << TimestampMs(20000);
    }

    void zoomAroundTheCursor()
    {
        QFETCH(double, cursor);
        QFETCH(double, factor);
        QFETCH(TimestampMs, start);
        QFETCH(TimestampMs, end);
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        pausedAt(logger, p, 0, 20000);
        // A negative cursor in the table means that the test places none.
        if (cursor >= 0)
            p.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, cursor);
        QSignalSpy updated(&p, &PlotDataSource::updated);
        p.zoom(factor);
        QCOMPARE(p.pinnedStartMs(), start);
        QCOMPARE(p.pinnedEndMs(), end);
        QCOMPARE(p.windowStartTimeMs(), double(start));
        // This holds for the row that is too narrow as well: a zoom that leaves the window as it
        // was still reports a view update.
        QCOMPARE(reasons(updated).last(), PlotDataSource::REASON_VIEW);
    }

    void cursorPausesAndReadsTheNearestRow()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        recordSpan(logger);
        QCoreApplication::processEvents();
        // Attached before the first cursor move, so the count of 1 below covers panCursor() too:
        // only the placed cursor is announced.
        QSignalSpy historic(&logger, &DataLogger::historicValuesChanged);
        QSignalSpy updated(&p, &PlotDataSource::updated);
        // A cursor key while live: panCursor pauses logging and places the cursor.
        p.panCursor(-10);
        QVERIFY(p.paused());
        QVERIFY(!logger.recordNewData());
        QCOMPARE(reasons(updated).last(), PlotDataSource::REASON_CURSOR);
        // The announced time is cut to whole milliseconds, 12400 and not 12401. The nearest row is
        // the one at 12000, so the value read is 12.
        p.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 12400.7);
        QCOMPARE(historic.count(), 1);
        QCOMPARE(historic.last().at(0).value<TimestampMs>(), 12400);
        QCOMPARE(p.getCursorValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed), 12.0);
        QCOMPARE(p.loggedValue(Speed), 12.0);
        // Reads at the given time whatever the cursor says: 29600 is nearer to the row at 30000
        // than to the one at 29000.
        QCOMPARE(p.getValueAtTime(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, 29600), 30.0);
        // Paused, the answer has to come from Gear's rows, and as none were logged it is 0.
        QCOMPARE(p.getValueAtValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, Gear, 1),
                 0.0);
        // The cursor keeps inside the window.
        p.setWindow(10000, 20000);
        p.panCursor(-1000);
        QCOMPARE(p.cursorTimeMs(), 10000.0);
        p.panCursor(1000);
        QCOMPARE(p.cursorTimeMs(), 20000.0);
        // With the cursor at 0 the value is read at the newest row.
        p.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 0);
        QCOMPARE(p.loggedValue(Speed), 30.0);
    }

    void filesAndTheLoadedView()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        // Rows run from 5000 to 35000, so the row at 10000 holds the value 5, which the loaded
        // window is checked for below.
        recordSpan(logger, 5000);
        QCoreApplication::processEvents();
        QVERIFY(p.saveToFile(url("all.dlf")));
        QVERIFY(p.fileTaskActive());
        QVERIFY(!p.saveToFile(url("second.dlf"))); // one at a time
        QVERIFY(finished(p));
        QVERIFY(QFile::exists(url("all.dlf").toLocalFile()));
        QCOMPARE(toasts.takeLast().at(0).toString(), QStringLiteral("Saved log: all.dlf"));
        p.set_paused(true);
        // Both edges are included in the save: 10000 to 15000 makes six rows with the values 5 to
        // 10.
        p.setWindow(10000, 15000);
        QVERIFY(p.saveVisibleWindowToFile(url("window.dlf")));
        QVERIFY(finished(p));
        QVERIFY(p.lastFileError().isEmpty());
        QSignalSpy fileError(&p, &DataLoggerPresenter::lastFileErrorChanged);
        // On Linux this device can be opened but refuses writes with "No space left on device",
        // which gives a write failure without filling a disk.
        QVERIFY(p.saveToFile(QUrl::fromLocalFile(QStringLiteral("/dev/full"))));
        QVERIFY(!finished(p));
        // The reason reaches the view with the system's own words.
        QCOMPARE(toasts.last().at(0).toString(),
                 QStringLiteral("Failed to save log: full (Cannot write /dev/full: No space left "
                                "on device)"));
        QCOMPARE(toasts.last().at(1).toInt(), int(ToastManager::Error));
        QCOMPARE(p.lastFileError(),
                 QStringLiteral("Cannot write /dev/full: No space left on device"));
        QCOMPARE(fileError.count(), 1);

        QSignalSpy updated(&p, &PlotDataSource::updated);
        // Resumed first, so that the paused state found after the load must come from the load
        // itself.
        p.set_paused(false);
        QVERIFY(p.loadFromFile(url("window.dlf")));
        QVERIFY(finished(p));
        QVERIFY(p.lastFileError().isEmpty());
        QVERIFY(p.paused());
        QVERIFY(!p.followNewData());
        QCOMPARE(p.lastOpenedLogName(), QStringLiteral("Unnamed Log"));
        // The file's times start again from 0: the window saved as 10000 to 15000 is shown as 0 to
        // 5000, and the value at time 0 is the 5 recorded at 10000.
        QCOMPARE(p.windowStartTimeMs(), 0.0);
        QCOMPARE(p.windowEndTimeMs(), 5000.0);
        QCOMPARE(p.loggedTotalTimeMs(), 5000.0);
        QVERIFY(reasons(updated).contains(PlotDataSource::REASON_DATA_RESET));
        QCOMPARE(p.getValueAtTime(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, 0), 5.0);

        // The call itself returns true, as the task has started, and the missing file is reported
        // when it finishes. loadOverlayFromFile() below returns false at once instead.
        QVERIFY(p.loadFromFile(url("missing.dlf")));
        QVERIFY(!finished(p));
        const QString missing = QStringLiteral("Cannot open %1: No such file or directory")
                                    .arg(url("missing.dlf").toLocalFile());
        QCOMPARE(p.lastFileError(), missing);
        QCOMPARE(toasts.last().at(0).toString(),
                 QStringLiteral("Failed to load log: missing.dlf (%1)").arg(missing));
        QCOMPARE(logger.length(), 6); // still the loaded file
        QVERIFY(!p.loadOverlayFromFile(url("missing.dlf")));
        QVERIFY(p.lastFileError().startsWith(QStringLiteral("Cannot open ")));

        updated.clear();
        // The reset is announced within the call, with no event loop turn, and exactly once.
        p.clearDataLogger();
        QCOMPARE(logger.length(), 0);
        QCOMPARE(reasons(updated),
                 QList<PlotDataSource::PlotUpdateReason> { PlotDataSource::REASON_DATA_RESET });
    }

    // The save of a large ring runs on a worker: while it runs the GUI thread's event loop keeps
    // turning (a 100 ms timer keeps firing), batches still take the logger's lock, the plots
    // still read, and the window shows the progress with an estimate of the time left.
    void largeSaveKeepsTheEventLoopTurning()
    {
        // Enough for a save of well over a second even on a quick machine, so that the ticks
        // below mean something.
        constexpr int Channels = 400;
        // Logger and presenter both work with a null catalogue, so the channel ids can be made up.
        DataLogger logger(nullptr);
        DataLoggerPresenter p(&logger, nullptr);
        Batch b;
        for (int c = 0; c < Channels; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(5000 + c)), 0.0 });
        // Fills the ring to its full capacity. Row r is stamped 10 * r ms, so the batch logged in
        // the watch below would be the next row if recording were on.
        for (int r = 0; r < DataLogger::LiveCapacity; ++r) {
            for (int c = 0; c < Channels; ++c)
                b[c].second = double((r * 7 + c * 13) % 5000) / 10;
            logger.logValues(qulonglong(10 * r), b);
        }
        // Paused before the save, so the batches logged while it runs add no rows and the length
        // read back at the end stays exact.
        p.set_paused(true);
        QCoreApplication::processEvents();

        // 0 and -1 mean that nothing was seen yet; the checks after the save need them to have
        // been replaced.
        double shownProgress = 0;
        double shownRemaining = -1;
        zktest::EventLoopWatch watch([&] {
            logger.logValues(qulonglong(10 * DataLogger::LiveCapacity), b); // paused: a no-op
            PlotTraceData out;
            p.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 5000, out);
            // Only fractions strictly between 0 and 1 count, because the two end values would also
            // appear if progress were never reported during the save.
            if (p.fileTaskProgress() > 0 && p.fileTaskProgress() < 1)
                shownProgress = p.fileTaskProgress();
            shownRemaining = std::max(shownRemaining, p.fileTaskRemainingMs());
        });
        // Connected before the task starts, so its end cannot be missed. Argument 0 is the result
        // and argument 1 the message shown when it failed.
        QSignalSpy done(&p, &DataLoggerPresenter::fileTaskFinished);
        watch.start();
        QVERIFY(p.saveToFile(url("large.dlf")));
        QCOMPARE(p.fileTaskText(), QStringLiteral("Saving large.dlf"));
        QVERIFY(done.wait(240000));
        watch.stop();
        QVERIFY2(done.first().at(0).toBool(), qPrintable(done.first().at(1).toString()));
        QVERIFY(!p.fileTaskActive());
        qInfo("save of %d channels x %d rows: %lld ms, %lld ticks, longest gap %lld ms", Channels,
              DataLogger::LiveCapacity, watch.tookMs(), qint64(watch.ticks()),
              watch.longestGapMs());
        QVERIFY2(watch.tookMs() > 1000, "the save ended too soon to show anything");
        QVERIFY2(watch.keptTurning(), qPrintable(QString::number(watch.longestGapMs())));
        QVERIFY(shownProgress > 0);
        QVERIFY(shownRemaining >= 0);
        // The logger's own load has the rows in place when it returns, so no event loop turn is
        // needed before the length is read.
        DataLogger loaded(nullptr);
        QVERIFY(loaded.loadFromFile(url("large.dlf").toLocalFile()));
        QCOMPARE(loaded.length(), DataLogger::LiveCapacity);
    }

    // A large log file written directly, without the logger's save: every frame names every
    // channel.
    static bool writeLargeLog(const QString &path, int channels, int rows)
    {
        log22::Writer writer;
        std::vector<log22::Entry> entries(static_cast<std::size_t>(channels));
        for (int r = 0; r < rows; ++r) {
            // The value changes every 50 rows by integer division: row 120 of channel 7 holds (120
            // / 50 + 7) % 100 = 9.
            for (int c = 0; c < channels; ++c)
                entries[std::size_t(c)] = { std::uint32_t(5000 + c), double((r / 50 + c) % 100) };
            writer.addFrame(std::uint32_t(10 * r), entries);
        }
        const std::vector<std::uint8_t> image = writer.save();
        QFile file(path);
        // An empty image, a file that cannot be opened and a short write all give false.
        return !image.empty() && file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char *>(image.data()), qint64(image.size()))
            == qint64(image.size());
    }

    // The load of a large log runs on a worker, the ring's rows built there too: while it runs
    // the GUI thread's event loop keeps turning (a 100 ms timer keeps firing), and the window
    // shows the progress. The file's rows arrive whole.
    void largeLoadKeepsTheEventLoopTurning()
    {
        constexpr int Channels = 300;
        QVERIFY(writeLargeLog(m_dir.filePath(QStringLiteral("large22.dlf")), Channels,
                              DataLogger::LiveCapacity));
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        // A recording of 31 rows for the load to replace, which makes the moment of the swap
        // visible in length().
        recordSpan(logger);
        QCoreApplication::processEvents();

        double shownProgress = 0;
        zktest::EventLoopWatch watch([&] {
            PlotTraceData out;
            p.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, out);
            if (p.fileTaskProgress() > 0 && p.fileTaskProgress() < 1)
                shownProgress = p.fileTaskProgress();
        });
        QSignalSpy done(&p, &DataLoggerPresenter::fileTaskFinished);
        watch.start();
        QVERIFY(p.loadFromFile(url("large22.dlf")));
        QCOMPARE(p.fileTaskText(), QStringLiteral("Loading large22.dlf"));
        QVERIFY(p.fileTaskActive());
        // Until the rows are swapped in, the recording stays as it was.
        QCOMPARE(logger.length(), 31);
        QVERIFY(done.wait(240000));
        watch.stop();
        QVERIFY2(done.first().at(0).toBool(), qPrintable(done.first().at(1).toString()));
        QVERIFY(!p.fileTaskActive());
        qInfo("load of %d channels x %d rows: %lld ms, %lld ticks, longest gap %lld ms", Channels,
              DataLogger::LiveCapacity, watch.tookMs(), qint64(watch.ticks()),
              watch.longestGapMs());
        QVERIFY2(watch.keptTurning(), qPrintable(QString::number(watch.longestGapMs())));
        // A quick load may end before a tick has caught a fraction, so progress is demanded only
        // of one that took over a second.
        if (watch.tookMs() > 1000)
            QVERIFY(shownProgress > 0);
        QCOMPARE(logger.length(), DataLogger::LiveCapacity);
        QVERIFY(logger.logLoaded());
        QCOMPARE(logger.newestRecordedData(), TimestampMs(10 * (DataLogger::LiveCapacity - 1)));
        // Time 1200 is row 120, written by writeLargeLog() as 2 + 7 = 9. The next check takes the
        // last channel, 299, in the first row: 299 % 100 = 99.
        QCOMPARE(logger.valueAtTime(5000 + 7, 10 * 120), double((120 / 50 + 7) % 100));
        QCOMPARE(logger.valueAtTime(5000 + Channels - 1, 0), double((Channels - 1) % 100));
    }

    // A change of low-pass constants reads the shown file again on a worker, shown in the window
    // like a load of its own, and the rows come back filtered anew.
    void lowPassChangeReloadsTheShownFileOnAWorker()
    {
        DataLogger source(catalogue());
        // 31 rows with a step from 0 to 100 at 1500. The value at 1600, just after the step,
        // depends on the filter constant, so a change of constant shows there.
        for (TimestampMs t = 0; t <= 3000; t += 100)
            source.logValues(qulonglong(t), batch(Speed, t < 1500 ? 0.0 : 100.0));
        QVERIFY(source.saveToFile(m_dir.filePath(QStringLiteral("reload.dlf"))));
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        QVERIFY(p.loadFromFile(url("reload.dlf")));
        QVERIFY(finished(p));
        const double before = logger.valueAtTime(Speed, 1600);
        // Attached after the first load has finished, so the counts below belong to the reloads
        // alone.
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        QSignalSpy active(&p, &DataLoggerPresenter::fileTaskActiveChanged);
        QSignalSpy done(&p, &DataLoggerPresenter::fileTaskFinished);
        // No call on the presenter follows: the change in the catalogue alone sets off the reload,
        // and QTRY_COMPARE turns the event loop until it has arrived.
        catalogue()->setLowpassFilterOverride(144, 0.5);
        QTRY_COMPARE(opened.count(), 1);
        QVERIFY(!p.fileTaskActive());
        QCOMPARE(active.count(), 2); // shown while it ran
        QCOMPARE(p.fileTaskText(), QStringLiteral("Loading reload.dlf"));
        QCOMPARE(done.count(), 0); // no toast: the user asked for no load
        QCOMPARE(logger.length(), 31);
        QVERIFY(logger.valueAtTime(Speed, 1600) != before);
        // Getting exactly the first value back shows that the rows are filtered from the file
        // again, not on top of the previous result. It also returns the shared catalogue to its
        // state before this test.
        catalogue()->clearAllLowpassFilterOverrides();
        QTRY_COMPARE(opened.count(), 2);
        QCOMPARE(logger.valueAtTime(Speed, 1600), before);
    }

    // Closing the window during a load (the presenter destroyed) abandons it: the recording
    // stays as it was, and nothing arrives later.
    void closingDuringALoadChangesNothing()
    {
        QVERIFY(writeLargeLog(m_dir.filePath(QStringLiteral("abandoned.dlf")), 200, 20000));
        DataLogger logger(catalogue());
        recordSpan(logger);
        QSignalSpy opened(&logger, &DataLogger::logFileOpened);
        {
            // The inner scope destroys the presenter 30 ms into the load while the logger lives
            // on, so a result arriving late would show up in the checks after it.
            DataLoggerPresenter p(&logger, catalogue());
            QVERIFY(p.loadFromFile(url("abandoned.dlf")));
            QTest::qWait(30);
        }
        // Gives anything still queued a chance to be delivered before the checks.
        QTest::qWait(50);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(logger.length(), 31);
        QVERIFY(!logger.logLoaded());
        QVERIFY(logger.recordNewData());
    }

    // Destroying the presenter during a save (the application closing) abandons it cleanly:
    // the old file stays as it was and no temporary is left behind.
    void closingDuringASaveLeavesNoHalfFile()
    {
        DataLogger logger(nullptr);
        Batch b;
        for (int c = 0; c < 100; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(7000 + c)), 0.0 });
        for (int r = 0; r < 20000; ++r) {
            for (int c = 0; c < 100; ++c)
                b[c].second = double((r + c) % 977);
            logger.logValues(qulonglong(10 * r), b);
        }
        // A directory of its own, so the listing at the end holds no files from other tests.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kept.dlf"));
        {
            // The block closes the file, which puts the old text on disk before the save starts.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        {
            DataLoggerPresenter p(&logger, nullptr);
            QVERIFY(p.saveToFile(QUrl::fromLocalFile(target)));
            QTest::qWait(50);
        }
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old file"));
        // Hidden files are listed too, so a temporary with a leading dot would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { QStringLiteral("kept.dlf") });
    }

    void overlayRunsBesideTheRecording()
    {
        DataLogger source(catalogue());
        source.logValues(0, batch(Speed, 7));
        source.logValues(1000, batch(Speed, 8));
        source.logValues(2000, batch(Speed, 9));
        QVERIFY(source.saveToFile(m_dir.filePath("overlay.dlf")));

        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        recordSpan(logger, 50000);
        QCoreApplication::processEvents();
        QSignalSpy updated(&p, &PlotDataSource::updated);
        QVERIFY(!p.loadOverlayFromFile(url("missing.dlf")));
        QVERIFY(!p.overlayLoaded());
        PlotTraceData out;
        // Filled beforehand to show that a series without data empties the vector rather than
        // leaving the old points in it.
        out.values = { 1, 2 };
        p.getTimeSeries(PlotDataSource::INDEX_REFERENCE, Speed, out);
        QVERIFY(out.values.empty());
        QCOMPARE(p.getValueRange(PlotDataSource::INDEX_REFERENCE, Speed).max, 0.0);
        QCOMPARE(p.getCursorValue(PlotDataSource::INDEX_REFERENCE, Speed), 0.0);

        QVERIFY(p.loadOverlayFromFile(url("overlay.dlf")));
        QVERIFY(finished(p)); // read on a worker
        QVERIFY(p.overlayLoaded());
        // The overlay's time 0 is laid on the oldest live row, which recordSpan() put at 50000.
        // Its values 7, 8 and 9 therefore appear at 50000, 51000 and 52000.
        QCOMPARE(p.overlayOffsetMs(), 50000.0);
        // The spy was attached before the failed attempt above, so this exact list also shows that
        // the failure emitted nothing.
        QCOMPARE(reasons(updated),
                 QList<PlotDataSource::PlotUpdateReason> { PlotDataSource::REASON_SERIES_CHANGED });
        QVERIFY(p.availableDataIndexes()[1]);
        QVERIFY(!p.availableDataIndexes()[2]);
        QCOMPARE(p.getValueAtTime(PlotDataSource::INDEX_REFERENCE, Speed, 50000), 7.0);
        QCOMPARE(p.getValueAtTime(PlotDataSource::INDEX_REFERENCE, Speed, 52000), 9.0);
        // The range reaches beyond the largest overlay value, 9, so the test asks for more than 9
        // and not for equality.
        QVERIFY(p.getValueRange(PlotDataSource::INDEX_REFERENCE, Speed).max > 9);
        QCOMPARE(p.getValueAtTime(PlotDataSource::INDEX_ADDITIONAL_REFERENCE_0, Speed, 50000), 0.0);

        p.set_paused(true);
        p.setWindow(50000, 52000);
        p.getTimeSeries(PlotDataSource::INDEX_REFERENCE, Speed, out);
        // Overlay row 0 sits at live time 50000, 2000 ms before the window end.
        QCOMPARE(out.values[0], -2000.0f);
        QCOMPARE(out.values[1], 7.0f);
        p.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 51000);
        // Live time 51000 less the offset of 50000 is overlay time 1000, which holds 8.
        QCOMPARE(p.getCursorValue(PlotDataSource::INDEX_REFERENCE, Speed), 8.0);
        updated.clear();
        // A shift by 0 is announced like a real one, which is why two updates are expected below.
        p.adjustOverlayOffset(0);
        p.adjustOverlayOffset(1000);
        QCOMPARE(p.overlayOffsetMs(), 51000.0);
        QCOMPARE(
            reasons(updated),
            (QList<PlotDataSource::PlotUpdateReason> { PlotDataSource::REASON_SERIES_CHANGED,
                                                       PlotDataSource::REASON_SERIES_CHANGED }));
        // The cursor has not moved, but with the offset at 51000 it now falls on overlay time 0,
        // which holds 7.
        QCOMPARE(p.getCursorValue(PlotDataSource::INDEX_REFERENCE, Speed), 7.0);

        // A failed load keeps the overlay; resuming removes it.
        QVERIFY(!p.loadOverlayFromFile(url("missing.dlf")));
        QVERIFY(p.overlay());
        updated.clear();
        p.set_paused(false);
        QVERIFY(!p.overlayLoaded());
        QVERIFY(!p.overlay());
        QCOMPARE(p.overlayOffsetMs(), 0.0);
        QVERIFY(reasons(updated).contains(PlotDataSource::REASON_SERIES_CHANGED));
        QVERIFY(!p.availableDataIndexes()[1]);
    }

    void pausedXYSeriesUseTheWindow()
    {
        DataLogger logger(catalogue());
        DataLoggerPresenter p(&logger, catalogue());
        for (TimestampMs t = 0; t <= 5000; t += 1000) {
            logger.logValues(
                qulonglong(t),
                { { ZelkorId(Speed), double(t) }, { ZelkorId(Gear), double(t / 1000) } });
        }
        QCoreApplication::processEvents();
        p.set_paused(true);
        p.setWindow(1000, 3000);
        PlotTraceData out;
        p.getXYSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, Speed, Gear, out);
        // Both window edges are included and the oldest point comes first. Speed is the time
        // itself and Gear the time in whole seconds, so the pairs can be read off the rows.
        QCOMPARE(out.xValues, (std::vector<float> { 1000, 2000, 3000 }));
        QCOMPARE(out.values, (std::vector<float> { 1, 2, 3 }));
        // Without an overlay both vectors are emptied, though they still held the three points
        // from the call before.
        p.getXYSeries(PlotDataSource::INDEX_REFERENCE, Speed, Gear, out);
        QVERIFY(out.xValues.empty() && out.values.empty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataLoggerPresenter)
#include "tst_dataloggerpresenter.moc"
