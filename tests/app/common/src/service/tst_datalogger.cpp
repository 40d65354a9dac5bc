/*
 * Feeds batches of channel values to a DataLogger and checks what it hands back: ring state,
 * series, value ranges, cursor values and signals. Batches enter through logValues with a source
 * time; the logger places them on its own time axis in a ring of LiveCapacity rows, and the tests
 * read them back through getSeries, getRecentSeries, valueAtTime and latestValue. initTestCase has
 * to run first, because it builds the shared catalogue and sets the degF override that the Temp
 * expectations rest on. Tests build their own loggers, so no rows pass from one to the next. Two
 * randomised tests check reads against a plain scan or a recorded model.
 */
#include "conversionfactors.h"
#include "dataloggerfixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

using namespace zktest;

// Lets a Batch travel inside a QVariant, which is how QSignalSpy stores signal arguments; the
// value<Batch>() calls below would not compile without it.
Q_DECLARE_METATYPE(Batch)

class TestDataLogger : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class and owned here. Loggers get only the bare pointer, so they
    // have to die before the harness; as locals of the test methods they do.
    std::unique_ptr<CatalogueHarness> m_catalogue;
    // Valid only once initTestCase has filled m_catalogue; before that it would dereference a null
    // pointer.
    ChannelManager *catalogue() const { return m_catalogue->manager.get(); }

private slots:
    void initTestCase()
    {
        // The spies look up argument types at run time, so both types are registered before any
        // spy is made. TimestampMs is registered under its written name as well, since a signal's
        // signature carries that name as text.
        qRegisterMetaType<Batch>();
        qRegisterMetaType<TimestampMs>("TimestampMs");
        m_catalogue = std::make_unique<CatalogueHarness>(loggerCatalogueSql());
        QVERIFY(catalogue()->ready());
        // The override stays in force for the whole run. It makes Temp read in degF while batches
        // still carry degC: 20 logged comes back as 20 * 1.8 + 32 = 68.
        catalogue()->setUnitsOverride(150, QStringLiteral("degF"));
        QVERIFY(catalogue()->unitConversion(Temp).has_value());
    }

    // Pins the state before any batch: recording is on, both time bounds are 0, and the capacity
    // is already the full ring although the length is 0.
    void constructionState()
    {
        DataLogger logger(catalogue());
        QVERIFY(logger.recordNewData());
        QCOMPARE(logger.oldestRecordedData(), 0);
        QCOMPARE(logger.newestRecordedData(), 0);
        QCOMPARE(logger.lastOpenedLogPath(), QString());
        QCOMPARE(logger.capacity(), DataLogger::LiveCapacity);
        QCOMPARE(logger.length(), 0);
        QCOMPARE(logger.productTag(), 0u);
    }

    // Fills the ring exactly, then adds one batch more to see the oldest row replaced. Batch i has
    // time 1000 + i * 10 and value i, so an expected value can be read off its time: 1040 holds 4,
    // and the last batch before the wrap, 59999, sits at 600990.
    void ringWrapsAtCapacity()
    {
        DataLogger logger(catalogue());
        QSignalSpy oldest(&logger, &DataLogger::oldestRecordedDataChanged);
        for (int i = 0; i < DataLogger::LiveCapacity; ++i)
            logger.logValues(qulonglong(1000 + i * 10), batch({ { Plain, double(i) } }));
        QCOMPARE(logger.length(), DataLogger::LiveCapacity);
        QCOMPARE(logger.oldestRecordedData(), 1000);
        // The oldest time changes once, with the first row, and then stays at 1000 while the ring
        // fills. The next change comes only when that row is overwritten, which makes the count 2
        // further down.
        QCOMPARE(oldest.count(), 1);
        // The 60001st batch overwrites row 0.
        logger.logValues(qulonglong(1000 + DataLogger::LiveCapacity * 10),
                         batch({ { Plain, -1.0 } }));
        QCOMPARE(logger.length(), DataLogger::LiveCapacity);
        QCOMPARE(logger.oldestRecordedData(), 1010);
        QCOMPARE(logger.newestRecordedData(), 1000 + DataLogger::LiveCapacity * 10);
        QCOMPARE(oldest.count(), 2);
        // Time 0 lies before the whole ring, so the nearest row answers: the one at 1010, which
        // holds 1. The 0 recorded at 1000 is gone.
        QCOMPARE(logger.valueAtTime(Plain, 0), 1.0);
        QCOMPARE(logger.latestValue(Plain), -1.0);
        QCOMPARE(logger.valueAtTime(Plain, logger.newestRecordedData()), -1.0);

        // Series walk the wrapped ring in time order and skip the newest row.
        std::vector<float> out;
        logger.getSeries(Plain, 1010, 1040, 0, out, true);
        QCOMPARE(pairsOf(out),
                 (QList<std::pair<float, float>> { { -30, 1 }, { -20, 2 }, { -10, 3 }, { 0, 4 } }));
        const TimestampMs end = logger.newestRecordedData();
        // The window reaches back 20 ms from 601000, to 600980 inclusive. Unlike getSeries, this
        // read runs from the newest row backwards and includes that row, hence -1 first, then
        // 59999 and 59998.
        logger.getRecentSeries(Plain, end, 20, out, true);
        QCOMPARE(pairsOf(out),
                 (QList<std::pair<float, float>> { { 0, -1 }, { -10, 59999 }, { -20, 59998 } }));
        // A full recent scan never reaches the oldest row.
        logger.getRecentSeries(Plain, end, end, out, false);
        // A span as long as the end time puts the limit at 0, so no row is too old, yet one is
        // still missing: the oldest, at 1010 with value 1. The last value delivered is therefore
        // 2.
        QCOMPARE(out.size(), std::size_t(DataLogger::LiveCapacity - 1));
        QCOMPARE(out.back(), 2.0f);
        // The refresh has passed over the column: values gone from the ring no longer widen it.
        const ChannelRange r = logger.getValueRange(Plain);
        // The margin is 5% of the width on both sides. The column runs from -1 to 59999, a width
        // of 60000, so 3000 is added at each end: -3001 to 62999.
        QCOMPARE(r.min, -1 - 0.05 * 60000);
        QCOMPARE(r.max, 59999 + 0.05 * 60000);
    }

    // Time spent paused is cut out of the logger's axis. The first batch after the resume takes
    // the time of the last stored row, and later batches keep their distance to it: 5000 lands on
    // 1100, 5100 on 1200 and 5200 on 1300.
    void pauseLeavesNoGap()
    {
        DataLogger logger(catalogue());
        QSignalSpy resume(&logger, &DataLogger::resumeTimeChanged);
        logger.logValues(1000, batch({ { Plain, 1 } }));
        logger.logValues(1100, batch({ { Plain, 2 } }));
        QVERIFY(logger.set_recordNewData(false));
        logger.logValues(3000, batch({ { Plain, 99 } })); // ignored while paused
        QCOMPARE(logger.length(), 2);
        QVERIFY(logger.set_recordNewData(true));
        QCOMPARE(resume.count(), 1);
        QVERIFY(logger.resumeTime() >= 1100);
        // Shares the time 1100 with the row before the pause, so from here on two rows have equal
        // times. Both must show up in the series below, in the order they were logged.
        logger.logValues(5000, batch({ { Plain, 3 } }));
        QCOMPARE(logger.newestRecordedData(), 1100);
        logger.logValues(5100, batch({ { Plain, 4 } }));
        QCOMPARE(logger.newestRecordedData(), 1200);
        logger.logValues(5200, batch({ { Plain, 5 } }));
        std::vector<float> out;
        logger.getSeries(Plain, 1000, 1300, 0, out, true);
        // The row at 1300 is the newest and is left out. The row at 1200 would be at -100 from the
        // window end, but the last point of a series is moved to 0, so the trace reaches the edge.
        QCOMPARE(
            pairsOf(out),
            (QList<std::pair<float, float>> { { -300, 1 }, { -200, 2 }, { -200, 3 }, { 0, 4 } }));
        // The logger's clock continues from the newest row.
        QVERIFY(logger.logTimeNow(0) >= 1300);
        // The clock runs on in real time after the newest row, so only bounds can be checked. Five
        // seconds leave room for a slow machine.
        QVERIFY(logger.logTimeNow(0) < 1300 + 5000);
    }

    // A restarted service or a rebooted device starts its clock again: the logger's axis goes on
    // from the newest row by the time that really passed, and every row already held stays.
    void sourceClockSteppingBack()
    {
        // Fifty rows with a steady clock come first, 100000 to 100490, so that the step back to 20
        // has a history to preserve.
        DataLogger logger(catalogue());
        for (int i = 0; i < 49; ++i)
            logger.logValues(qulonglong(100000 + i * 10), batch({ { Plain, double(i) } }));
        QElapsedTimer sinceLast; // started before the logger's own, so never behind it
        sinceLast.start();
        logger.logValues(100490, batch({ { Plain, 49.0 } }));
        const TimestampMs before = logger.newestRecordedData();
        QCOMPARE(before, 100490);
        // The new row cannot be placed by its source time. It goes after the newest row by the
        // real time elapsed, which the test cannot know exactly; hence the two bounds on jump, the
        // upper one from sinceLast.
        logger.logValues(20, batch({ { Plain, 50.0 } })); // the clock restarted
        const TimestampMs jump = logger.newestRecordedData();
        QVERIFY(jump >= before);
        QVERIFY(jump <= before + sinceLast.elapsed());
        logger.logValues(30, batch({ { Plain, 51.0 } }));
        // After the step, source differences count again: 30 - 20 = 10 ms on the logger's axis.
        QCOMPARE(logger.newestRecordedData(), jump + 10);
        QCOMPARE(logger.length(), 52);
        QCOMPARE(logger.oldestRecordedData(), 100000);
        // The plots see one ascending trace: no row before the step is newer than one after it.
        std::vector<float> out;
        logger.getSeries(Plain, 100000, jump + 10, 0, out, false);
        QCOMPARE(out.size(), std::size_t(51)); // every row but the newest
        QCOMPARE(out.back(), 50.0f);
        // If less than a millisecond passed before the step, the row with 50 has the time 100490
        // too. The value 49 is still right then, because the first of several rows with equal
        // times wins.
        QCOMPARE(logger.valueAtTime(Plain, 100490), 49.0);
        QCOMPARE(logger.latestValue(Plain), 51.0);
    }

    // Source times at or above 2^63, and pauses whose shift would not fit in 64 bits, are out of
    // range: such a batch changes nothing, and the recording goes on with the next good one.
    void timesAtTheTopOfTheRange()
    {
        // Kept unsigned so that Top + 1 is 2^63 and not a signed overflow. It is the first time
        // that no longer fits a TimestampMs.
        constexpr qulonglong Top = qulonglong(std::numeric_limits<TimestampMs>::max());
        DataLogger logger(catalogue());
        logger.logValues(1000, batch({ { Plain, 1 } }));
        QSignalSpy logged(&logger, &DataLogger::newValuesLogged);
        for (const qulonglong t : { Top + 1, std::numeric_limits<qulonglong>::max() })
            logger.logValues(t, batch({ { Plain, 2 } }));
        QCOMPARE(logger.length(), 1);
        QCOMPARE(logger.newestRecordedData(), 1000);
        // A good batch directly after the refused ones shows that they did not disturb the
        // logger's idea of the last source time: 1010 is stored as it is.
        logger.logValues(1010, batch({ { Plain, 3 } }));
        QCOMPARE(logger.length(), 2);
        QCOMPARE(logger.latestValue(Plain), 3.0);

        // Recorded near the top, paused, resumed from a small time: the gap closes as usual ...
        DataLogger high(catalogue());
        high.logValues(Top - 20, batch({ { Plain, 1 } }));
        QVERIFY(high.set_recordNewData(false));
        QVERIFY(high.set_recordNewData(true));
        // The first batch after the resume goes to the newest row's time, Top - 20, which makes
        // the shift Top - 25. So 15 becomes Top - 10, while 40 would become Top + 15 and is
        // dropped.
        high.logValues(5, batch({ { Plain, 2 } }));
        QCOMPARE(high.newestRecordedData(), TimestampMs(Top - 20));
        high.logValues(15, batch({ { Plain, 3 } }));
        QCOMPARE(high.newestRecordedData(), TimestampMs(Top - 10));
        // ... and a time that would land beyond the top is dropped.
        high.logValues(40, batch({ { Plain, 4 } }));
        QCOMPARE(high.newestRecordedData(), TimestampMs(Top - 10));
        QCOMPARE(high.length(), 3);
        QCOMPARE(high.latestValue(Plain), 3.0);
    }

    // A channel missing from a batch keeps its last value in that row, and a channel that first
    // appears late has no value in the rows before. Plain is in every batch here, Temp only in the
    // one at 500.
    void heldValuesAndLateChannels()
    {
        DataLogger logger(catalogue());
        for (int i = 0; i < 4; ++i)
            logger.logValues(qulonglong(100 * (i + 1)), batch({ { Plain, i } }));
        logger.logValues(500, batch({ { Plain, 4 }, { Temp, 20 } }));
        logger.logValues(600, batch({ { Plain, 5 } }));
        logger.logValues(700, batch({ { Plain, 6 } }));
        // Temp (converted to degF) has no value before row 4 and holds 20 degC afterwards.
        std::vector<float> out;
        // Rows 500 and 600 hold 68 and the newest, 700, is left out. The points would be at -200
        // and -100; the second is moved to 0.
        logger.getSeries(Temp, 0, 700, 0, out, true);
        QCOMPARE(pairsOf(out), (QList<std::pair<float, float>> { { -200, 68 }, { 0, 68 } }));
        QCOMPARE(logger.valueAtTime(Temp, 100), 68.0); // nearest row with a value
        QCOMPARE(logger.valueAtTime(Plain, 100), 0.0);
        // A channel seen twice in one batch: the later pair decides.
        logger.logValues(800, batch({ { Plain, 7 }, { Plain, 8 } }));
        QCOMPARE(logger.latestValue(Plain), 8.0);
        QCOMPARE(logger.valueAtTime(Plain, 800), 8.0);
    }

    // The column "skipped" says whether the value leaves a hole instead of a sample, and "latest"
    // is what Plain should read afterwards.
    void nonFiniteAndUnconvertibleValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<double>("latest");
        // Non-finite numbers leave the earlier 3 as the latest value. Below, a variant that does
        // not convert to a number counts as 0 and is recorded like a real sample.
        QTest::newRow("NaN") << QVariant(NaN) << true << 3.0;
        QTest::newRow("infinity") << QVariant(Inf) << true << 3.0;
        QTest::newRow("minus infinity") << QVariant(-Inf) << true << 3.0;
        QTest::newRow("empty variant records 0") << QVariant() << false << 0.0;
        QTest::newRow("text records 0") << QVariant(QStringLiteral("abc")) << false << 0.0;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("7.5")) << false << 7.5;
    }

    // Logs 3, then the value under test, then a batch with Temp only. That third row matters:
    // getSeries leaves out the newest row, so without it the row at 200 would not be seen in the
    // series.
    void nonFiniteAndUnconvertibleValues()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, skipped);
        QFETCH(double, latest);
        DataLogger logger(catalogue());
        logger.logValues(100, batch({ { Plain, 3 } }));
        logger.logValues(200, batch({ { Plain, value } }));
        logger.logValues(300, batch({ { Temp, 1 } }));
        QCOMPARE(logger.latestValue(Plain), latest);
        // The row at 200 reads NaN when the value was not finite: the cursor finds the held row
        // at 300 or the row at 100 instead.
        QCOMPARE(logger.valueAtTime(Plain, 200), latest);
        std::vector<float> out;
        logger.getSeries(Plain, 0, 300, 0, out, true);
        // With a hole at 200 only the sample at 100 is left, and one sample is drawn as a level
        // line over the window, -300 to 0. Otherwise there are two points, at -200 and at -100
        // moved to 0.
        if (skipped) // one sample left: the level line
            QCOMPARE(out, (std::vector<float> { -300, 3, 0, 3 }));
        else
            QCOMPARE(out, (std::vector<float> { -200, 3, 0, float(latest) }));
        const ChannelRange r = logger.getValueRange(Plain);
        if (skipped) {
            QCOMPARE(r.min, -0.15); // {0, 3} after the refresh of a constant 3
            QCOMPARE(r.max, 3.15);
        }
    }

    // A constant column has no width, so its range is stretched to make one: from 0 up to a
    // positive value, or from a value of zero or below up to 1. The columns give the range before
    // the margin.
    void rangeRefresh_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("all 5") << 5.0 << 0.0 << 5.0;
        QTest::newRow("all -2") << -2.0 << -2.0 << 1.0;
        QTest::newRow("all 0") << 0.0 << 0.0 << 1.0;
    }

    void rangeRefresh()
    {
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        DataLogger logger(catalogue());
        for (int i = 1; i <= 3; ++i)
            logger.logValues(qulonglong(i * 100), batch({ { Plain, value } }));
        const ChannelRange r = logger.getValueRange(Plain);
        // For -2 the stretched range is -2 to 1, width 3, so the margin is 0.15 and the result
        // -2.15 to 1.15. For 5 it is -0.25 to 5.25.
        const double margin = 0.05 * (max - min);
        QCOMPARE(r.min, min - margin);
        QCOMPARE(r.max, max + margin);
    }

    // Checks that conversion reaches the default range, the recorded range, single values and
    // series alike, with Plain and Unknown as unconverted counterparts.
    void valueRangeAndConversions()
    {
        DataLogger logger(catalogue());
        // No range yet: {0, 100}, converted.
        QCOMPARE(logger.getValueRange(Temp).min, 32.0);
        QCOMPARE(logger.getValueRange(Temp).max, 212.0);
        QCOMPARE(logger.getValueRange(Unknown).max, 100.0);
        // Without a recorded value the answer is a bare 0, not 0 degC converted to 32.
        QCOMPARE(logger.latestValue(Temp), 0.0);
        logger.logValues(100, batch({ { Temp, 0 }, { Plain, 0 } }));
        logger.logValues(200, batch({ { Temp, 100 }, { Plain, 5 } }));
        // Repeats the values of 200 so that the row at 200 is no longer the newest and can appear
        // in the series below.
        logger.logValues(300, batch({ { Temp, 100 }, { Plain, 5 } }));
        QCOMPARE(logger.latestValue(Temp), 212.0);
        QCOMPARE(logger.valueAtTime(Temp, 90), 32.0);
        const ChannelRange p = logger.getValueRange(Plain);
        QCOMPARE(p.min, -0.25);
        QCOMPARE(p.max, 5.25);
        const ChannelRange t = logger.getValueRange(Temp);
        // 0 to 100 degC with a 5% margin is -5 to 105, which is 23 to 221 in degF.
        QCOMPARE(t.min, -5 * 1.8 + 32);
        QCOMPARE(t.max, 105 * 1.8 + 32);
        std::vector<float> out;
        logger.getSeries(Temp, 0, 300, 0, out, true);
        QCOMPARE(out, (std::vector<float> { -200, 32, 0, 212 }));
        // An unknown channel is stored and returned unconverted and unfiltered.
        logger.logValues(400, batch({ { Unknown, 7 } }));
        QCOMPARE(logger.latestValue(Unknown), 7.0);
    }

    // Goes through the window cases on ten rows, 1000 to 1900 with values 0 to 9: a window past
    // the data, padding, too few samples, and no samples.
    void seriesWindows()
    {
        DataLogger logger(catalogue());
        QCOMPARE(logger.valueAtTime(Plain, 0), 0.0);
        // Filled beforehand to show that a series read empties the caller's vector even when there
        // is nothing to deliver.
        std::vector<float> out { 1, 2, 3 };
        logger.getSeries(Plain, 0, 1000, 0, out, true);
        QVERIFY(out.empty()); // never recorded
        for (int i = 0; i < 10; ++i)
            logger.logValues(qulonglong(1000 + 100 * i), batch({ { Plain, i } }));

        // Samples ending before the window end: the last point moves to time 0.
        logger.getSeries(Plain, 1000, 2000, 0, out, true);
        QCOMPARE(pairsOf(out).size(), 9);
        QCOMPARE(out[0], -1000.0f);
        QCOMPARE(out[out.size() - 2], 0.0f); // was -200 (row at 1800)
        // Padding widens the window on both sides.
        logger.getSeries(Plain, 1250, 1350, 60, out, false);
        // With 60 ms of padding the window becomes 1190 to 1410 and takes in the rows at 1200,
        // 1300 and 1400. Times are switched off, so only the values come out.
        QCOMPARE(out, (std::vector<float> { 2, 3, 4 }));
        // One sample in the window: a level line at the latest value over the window.
        logger.getSeries(Plain, 1250, 1350, 0, out, true);
        // The one row inside is 1300 with value 3, but the line is drawn at the latest value, 9.
        // It runs from start - end = -100 to 0.
        QCOMPARE(out, (std::vector<float> { -100, 9, 0, 9 }));
        logger.getSeries(Plain, 5000, 6000, 0, out, true);
        QCOMPARE(out, (std::vector<float> { -1000, 9, 0, 9 }));

        logger.getRecentSeries(Plain, 1900, 250, out, true);
        QCOMPARE(pairsOf(out),
                 (QList<std::pair<float, float>> { { 0, 9 }, { -100, 8 }, { -200, 7 } }));
        DataLogger one(catalogue());
        one.logValues(5, batch({ { Plain, 1 } }));
        // The only row is also the oldest, which a recent series leaves out, so nothing is
        // delivered. getSeries leaves it out as the newest, but then falls back to the level line.
        one.getRecentSeries(Plain, 5, 100, out, true);
        QVERIFY(out.empty());
        one.getSeries(Plain, 0, 5, 0, out, true);
        QCOMPARE(out, (std::vector<float> { -5, 1, 0, 1 }));
    }

    // Fixes which row wins when two are equally near, for valueAtTime and for the cursor signal
    // alike: the earlier one. Rows at 100, 200, 200 and 300 hold 1, 2, 3 and 4, so each value
    // names its row.
    void nearestRowTies()
    {
        DataLogger logger(catalogue());
        logger.logValues(100, batch({ { Plain, 1 } }));
        logger.logValues(200, batch({ { Plain, 2 } }));
        logger.logValues(200, batch({ { Plain, 3 } }));
        logger.logValues(300, batch({ { Plain, 4 } }));
        QSignalSpy historic(&logger, &DataLogger::historicValuesChanged);
        QCOMPARE(logger.valueAtTime(Plain, 150), 1.0);
        QCOMPARE(logger.valueAtTime(Plain, 200), 2.0);
        // 50 ms from both rows at 200 and from the one at 300. The first row at 200 wins, so the
        // answer is 2 and not 3 or 4.
        QCOMPARE(logger.valueAtTime(Plain, 250), 2.0);
        // The ties from above, plus a time just after the last row and one far before the first.
        for (TimestampMs t : { 150, 200, 250, 301, -5000 }) {
            logger.emitHistoricValues(t);
            // takeLast removes the signal just emitted, so each turn reads its own. Argument 1 is
            // the batch of values, which has one entry because only Plain was recorded.
            const Batch values = historic.takeLast().at(1).value<Batch>();
            QCOMPARE(values.size(), 1);
            QCOMPARE(values.first().second.toDouble(), logger.valueAtTime(Plain, t));
        }
    }

    // The signal still fires when there is nothing to report, with the requested time and an empty
    // batch, so a receiver hears back from every request.
    void historicValuesOnEmptyRing()
    {
        DataLogger logger(catalogue());
        QSignalSpy historic(&logger, &DataLogger::historicValuesChanged);
        logger.emitHistoricValues(100);
        QCOMPARE(historic.count(), 1);
        QCOMPARE(historic.first().at(0).value<TimestampMs>(), 100);
        QVERIFY(historic.first().at(1).value<Batch>().isEmpty());
    }

    // The cursor's per-channel bisection agrees with the scan of valueAtTime on random rings:
    // NaN cells, late channels, repeated times, a wrapped ring and times between and beyond rows.
    void historicValuesMatchTheScan_data()
    {
        // Fixed seeds make a failing row repeatable. The last case allows steps back only in its
        // first 1000 rows, and the ring drops 1500, so none of those rows is left when it is read.
        QTest::addColumn<int>("rows");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("stepBackUntil"); // rows before this one may step back in time
        QTest::newRow("short ring") << 300 << 1u << 0;
        QTest::newRow("repeated times") << 2000 << 2u << 0;
        QTest::newRow("clock steps back") << 2000 << 4u << 2000;
        QTest::newRow("wrapped ring") << DataLogger::LiveCapacity + 1500 << 3u << 0;
        QTest::newRow("step back has left the ring")
            << DataLogger::LiveCapacity + 1500 << 5u << 1000;
    }

    void historicValuesMatchTheScan()
    {
        QFETCH(int, rows);
        QFETCH(quint32, seed);
        QFETCH(int, stepBackUntil);
        QRandomGenerator rng(seed);
        DataLogger logger(nullptr);
        const ZelkorId::Raw ids[] = { 1, 2, 3, 4, 5 };
        qulonglong t = 10;
        for (int r = 0; r < rows; ++r) {
            // Steps of 0, 5 or 10 ms, so about a third of the rows repeat the time before them.
            t += rng.bounded(3) * 5; // 0 gives rows of equal time
            if (r < stepBackUntil && rng.bounded(100) == 0)
                t -= 40;
            Batch b;
            for (ZelkorId::Raw id : ids) {
                if (id == 5 && r < rows / 2)
                    continue; // a late channel
                // Three in ten cells are NaN, which stores no value, four are a number, and in
                // three the channel is left out of the batch and holds its earlier value.
                const int dice = int(rng.bounded(10));
                if (dice < 3)
                    b.append({ ZelkorId(id), NaN });
                else if (dice < 7)
                    b.append({ ZelkorId(id), double(rng.bounded(1000)) });
            }
            // An empty batch would store no row, so one value is put in to let each turn of the
            // loop offer the logger something to record.
            if (b.isEmpty())
                b.append({ ZelkorId(1), double(r) });
            logger.logValues(t, b);
        }
        QSignalSpy historic(&logger, &DataLogger::historicValuesChanged);
        const TimestampMs lo = logger.oldestRecordedData();
        const TimestampMs hi = logger.newestRecordedData();
        // Both ends, times beyond them and the middle; the loop adds 300 random times between the
        // oldest and the newest row, both included.
        QList<TimestampMs> times { lo, hi, lo - 100, hi + 100, (lo + hi) / 2 };
        for (int i = 0; i < 300; ++i)
            times << lo + TimestampMs(rng.bounded(quint32(hi - lo + 1)));
        for (TimestampMs time : times) {
            logger.emitHistoricValues(time);
            const Batch values = historic.takeLast().at(1).value<Batch>();
            QHash<ZelkorId::Raw, double> got;
            for (const auto &[id, v] : values)
                got.insert(id.raw(), v.toDouble());
            for (ZelkorId::Raw id : ids) {
                const double expected = logger.valueAtTime(id, time);
                // Every channel has to be in the batch, even at times before its first value,
                // where the nearest row with a value answers. The message gives the time that
                // failed.
                QVERIFY2(got.contains(id), qPrintable(QString::number(time)));
                QCOMPARE(got.value(id), expected);
            }
        }
    }

    // Windowed series agree with the rows as recorded on random rings: cells without a value,
    // repeated times, a converted channel, a wrapped ring and a clock that stepped back.
    void seriesMatchTheRecordedRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("stepBackUntil"); // rows before this one may step back in time
        QTest::newRow("short ring") << 300 << 11u << 0;
        QTest::newRow("clock steps back") << 3000 << 12u << 3000;
        QTest::newRow("wrapped ring") << DataLogger::LiveCapacity + 1500 << 13u << 0;
        // Steps back may occur in the first 30000 rows, of which only 1500 are overwritten, so the
        // wrapped ring still holds the rows after them.
        QTest::newRow("wrapped, step back still held")
            << DataLogger::LiveCapacity + 1500 << 14u << 30000;
    }

    void seriesMatchTheRecordedRows()
    {
        QFETCH(int, rows);
        QFETCH(quint32, seed);
        QFETCH(int, stepBackUntil);
        QRandomGenerator rng(seed);
        DataLogger logger(catalogue());
        const std::optional<ConversionFactors> cv = catalogue()->unitConversion(Temp);
        QVERIFY(cv.has_value());
        struct Row
        {
            TimestampMs time;
            float plain;
            float temp;
        };
        // The reference: one entry per logged batch, with Temp unconverted. The expected series
        // are worked out from it by plain scans.
        std::vector<Row> model;
        qulonglong t = 1000;
        for (int r = 0; r < rows; ++r) {
            t += rng.bounded(3) * 5;
            if (r < stepBackUntil && rng.bounded(200) == 0)
                t -= 40;
            // One Plain cell in five is a hole, while Temp has a value in each row. The same rows
            // thus test a column with gaps and one without.
            const bool gap = rng.bounded(10) < 2;
            const double plain = double(rng.bounded(1000));
            const double temp = double(rng.bounded(500));
            logger.logValues(t, batch({ { Plain, gap ? NaN : plain }, { Temp, temp } }));
            // A step back of the source clock is stored where the logger's axis goes on.
            model.push_back(
                { logger.newestRecordedData(), gap ? float(NaN) : float(plain), float(temp) });
        }
        // Keeps the last LiveCapacity rows, as the ring does. In the wrapped cases the first 1500
        // go.
        if (model.size() > std::size_t(DataLogger::LiveCapacity))
            model.erase(model.begin(), model.end() - DataLogger::LiveCapacity);

        // Works out what getSeries should return by visiting the rows one by one, stopping short
        // of the newest.
        const auto expected
            = [&](bool temp, TimestampMs start, TimestampMs end, TimestampMs pad, bool withTime) {
                  std::vector<float> out;
                  float latest = 0;
                  for (std::size_t i = 0; i + 1 < model.size(); ++i) {
                      const float v = temp ? model[i].temp : model[i].plain;
                      const TimestampMs rowTime = model[i].time;
                      if (std::isnan(v) || rowTime < start - pad || rowTime > end + pad)
                          continue;
                      if (withTime)
                          out.push_back(float(rowTime - end));
                      out.push_back(temp ? float(applyConversion(*cv, double(v))) : v);
                  }
                  // The level line uses the last value of the whole model, newest row included,
                  // and not the last one inside the window.
                  for (const Row &row : model) {
                      const float v = temp ? row.temp : row.plain;
                      if (!std::isnan(v))
                          latest = temp ? float(applyConversion(*cv, double(v))) : v;
                  }
                  if (withTime && out.size() >= 4 && out[out.size() - 2] < 0)
                      out[out.size() - 2] = 0;
                  // Counts floats, not points. With times that is one sample at most; without
                  // times it is up to two values, and these too are replaced by the four numbers
                  // of the level line.
                  if (out.size() <= 2)
                      out = { float(start - end), latest, 0.0f, latest };
                  return out;
              };

        // Newest first, never the oldest row, until a row with a value is older than end - span.
        const auto expectedRecent
            = [&](bool temp, TimestampMs end, TimestampMs span, bool withTime) {
                  std::vector<float> out;
                  // Stops at row 1, which leaves out the oldest and keeps the unsigned index from
                  // wrapping below 0.
                  for (std::size_t i = model.size() - 1; i >= 1; --i) {
                      const float v = temp ? model[i].temp : model[i].plain;
                      if (std::isnan(v))
                          continue;
                      // The logger's axis never runs backwards, so once one row is too old the
                      // remaining ones are as well, and the scan can end.
                      if (model[i].time < end - span)
                          break;
                      if (withTime)
                          out.push_back(float(model[i].time - end));
                      out.push_back(temp ? float(applyConversion(*cv, double(v))) : v);
                  }
                  return out;
              };

        const TimestampMs first = model.front().time;
        const TimestampMs last = model.back().time;
        // The whole recording, more than the whole, a stretch after the newest row where no sample
        // lies, and one from the inside of the ring.
        QList<std::pair<TimestampMs, TimestampMs>> windows { { first, last },
                                                             { first - 100, last + 100 },
                                                             { last + 10, last + 20 },
                                                             { model[model.size() / 3].time,
                                                               model[model.size() / 2].time } };
        for (int i = 0; i < 40; ++i) {
            const TimestampMs a = first + TimestampMs(rng.bounded(quint32(last - first + 1)));
            windows << std::pair { a, a + TimestampMs(rng.bounded(2000)) };
        }
        std::vector<float> out;
        for (const auto &[start, end] : windows) {
            for (const bool temp : { false, true }) {
                const ZelkorId::Raw id = temp ? Temp : Plain;
                // Rows are mostly 0, 5 or 10 ms apart, so 7 ms of padding can bring in a row one 5
                // ms step outside the window but not one 10 ms away.
                for (const TimestampMs pad : { TimestampMs(0), TimestampMs(7) }) {
                    logger.getSeries(id, start, end, pad, out, true);
                    QVERIFY2(out == expected(temp, start, end, pad, true),
                             qPrintable(QStringLiteral("%1..%2").arg(start).arg(end)));
                    logger.getSeries(id, start, end, pad, out, false);
                    QVERIFY2(out == expected(temp, start, end, pad, false),
                             qPrintable(QStringLiteral("%1..%2").arg(start).arg(end)));
                }
                for (const bool withTime : { true, false }) {
                    logger.getRecentSeries(id, end, end - start, out, withTime);
                    QVERIFY2(out == expectedRecent(temp, end, end - start, withTime),
                             qPrintable(QStringLiteral("recent %1..%2").arg(start).arg(end)));
                }
            }
        }
    }

    // Covers both kinds of ignored batch, then one that counts. The spies show that ignored
    // batches raise no signals.
    void emptyBatchesAndPausedBatchesChangeNothing()
    {
        DataLogger logger(catalogue());
        QSignalSpy logged(&logger, &DataLogger::newValuesLogged);
        QSignalSpy newest(&logger, &DataLogger::newestRecordedDataChanged);
        logger.logValues(100, {});
        logger.set_recordNewData(false);
        logger.logValues(200, batch({ { Plain, 1 } }));
        // newValuesLogged arrives through the event loop. Without this call a count of 0 would
        // prove nothing, since the signal might still be waiting.
        QCoreApplication::processEvents();
        QCOMPARE(logged.count(), 0);
        QCOMPARE(newest.count(), 0);
        QCOMPARE(logger.length(), 0);
        logger.set_recordNewData(true);
        logger.logValues(300, batch({ { Plain, 1 } }));
        QCOMPARE(logged.count(), 0); // queued
        QCoreApplication::processEvents();
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logger.length(), 1);
        // The first row after the resume sits at the last stored time, 0 after construction.
        QCOMPARE(logger.newestRecordedData(), 0);
    }

    // clear drops the rows and the ranges but not the time bounds, the channels or their last
    // values. No signal tells of it, as the bounds do not change.
    void clearKeepsChannelsAndHeldValues()
    {
        DataLogger logger(catalogue());
        logger.logValues(100, batch({ { Plain, 1 }, { Temp, 10 } }));
        logger.logValues(200, batch({ { Plain, 2 } }));
        QSignalSpy oldest(&logger, &DataLogger::oldestRecordedDataChanged);
        QSignalSpy newest(&logger, &DataLogger::newestRecordedDataChanged);
        logger.clear();
        QCOMPARE(logger.length(), 0);
        QCOMPARE(logger.oldestRecordedData(), 100);
        QCOMPARE(logger.newestRecordedData(), 200);
        QCOMPARE(oldest.count() + newest.count(), 0);
        QCOMPARE(logger.getValueRange(Plain).max, 100.0); // ranges emptied
        QCOMPARE(logger.latestValue(Temp), 50.0); // 10 degC held in degF
        std::vector<float> out;
        // No rows are left, so the read falls back to the level line at the held value 2.
        logger.getSeries(Plain, 0, 200, 0, out, true);
        QCOMPARE(out, (std::vector<float> { -200, 2, 0, 2 })); // level line at the held value
        // Clearing is not a pause: the first row afterwards keeps its own time, 1000. Temp is
        // missing from this batch, yet its column is filled with the value held from before.
        logger.logValues(1000, batch({ { Plain, 3 } }));
        logger.logValues(1100, batch({ { Plain, 4 } }));
        QCOMPARE(logger.oldestRecordedData(), 1000);
        QCOMPARE(logger.newestRecordedData(), 1100);
        // Temp continues from its value before the clear.
        QCOMPARE(logger.valueAtTime(Temp, 1000), 50.0);
    }

    void lowPassFilterAppliesWhileRecording()
    {
        DataLogger logger(catalogue());
        logger.logValues(1000, batch({ { Smooth, 0 } }));
        logger.logValues(1100, batch({ { Smooth, 10 } }));
        // tau = 1 / (2 pi) s: alpha = 100 / (159.15 + 100).
        const double tau = catalogue()->lowpassFilterParameters(ZelkorId(Smooth));
        // One filter step from 0 towards 10 after 100 ms: the new value takes the share dt / (tau
        // + dt), about 0.386 here, which gives about 3.86. The factor 1000 turns tau from seconds
        // into milliseconds.
        const double expected = 10 * 100 / (tau * 1000 + 100);
        QCOMPARE(logger.latestValue(Smooth), expected);
        QCOMPARE(float(logger.valueAtTime(Smooth, 1100)), float(expected));
    }

    // Receivers that read the logger inside each of its signals must not deadlock.
    void receiversMayReadInsideSignals()
    {
        DataLogger logger(catalogue());
        int reads = 0;
        // Calls three readers of the logger from inside a slot. Sender and receiver live in one
        // thread, so the slot runs during the emission; if the logger still held a plain lock at
        // that point, the test would hang here.
        const auto read = [&] {
            std::vector<float> out;
            logger.getSeries(Plain, 0, 1000, 0, out, true);
            (void)logger.latestValue(Plain);
            (void)logger.logTimeNow(0);
            ++reads;
        };
        connect(&logger, &DataLogger::newestRecordedDataChanged, this, read);
        connect(&logger, &DataLogger::oldestRecordedDataChanged, this, read);
        connect(&logger, &DataLogger::historicValuesChanged, this, read);
        connect(&logger, &DataLogger::lastOpenedLogPathChanged, this, read);
        connect(&logger, &DataLogger::resumeTimeChanged, this, read);
        connect(&logger, &DataLogger::recordNewDataChanged, this, read);
        logger.logValues(100, batch({ { Plain, 1 } }));
        logger.logValues(200, batch({ { Plain, 2 } }));
        logger.emitHistoricValues(150);
        logger.set_recordNewData(false);
        logger.set_recordNewData(true);
        // Guards against a test that passes because the slots never ran.
        QVERIFY(reads >= 6);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop that queued signals need,
// without a display. The moc file is included after it because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestDataLogger)
#include "tst_datalogger.moc"
