/*
 * Drives four pieces of live-value handling, each on its own: a split of batches into event ids
 * and other ids, a per-channel low-pass filter, a switch between two inputs, and a throttle that
 * merges queued batches. Inputs are direct calls; the filter is judged by its return value, the
 * others by the signals a QSignalSpy records. The splitter, filter and switch answer within the
 * call, while the throttle emits on a later tick, so its tests must run the event loop through
 * wait() or qWait(). Test objects are locals, so no filter or queue state passes from one test or
 * data row to the next.
 */
#include "channelfilter.h"
#include "livebatch.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "livevaluedispatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using zktest::Batch;
using zktest::batch;
using zktest::idsOf;

namespace {

// An id with this bit set is expected on the event signal. An id with stringBit set still counts
// as a value.
constexpr ZelkorId::Raw eventBit = 1u << 29;
constexpr ZelkorId::Raw stringBit = 1u << 30;

} // namespace

// QTest finds the tests through the meta-object, so they must stay private slots. A slot named
// like a test plus "_data" supplies its rows, and the test then runs once per row.
class TestLiveDataChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dispatcherSplitsEvents_data();
    void dispatcherSplitsEvents();

    void lowpassStep_data();
    void lowpassStep();
    void lowpassIgnoresNonFinite();
    void lowpassReset();

    void muxSwitchesInputs();

    void throttleMerge_data();
    void throttleMerge();
    void throttleTickWithoutInputEmitsNothing();
    void throttleRate_data();
    void throttleRate();
    void throttleLimitsOutputRate();
};

void TestLiveDataChain::initTestCase()
{
    // QTest calls initTestCase before the first test. The spies keep signal arguments as QVariant,
    // and reading them back with value<Batch>() relies on this metatype.
    qRegisterMetaType<Batch>();
}

void TestLiveDataChain::dispatcherSplitsEvents_data()
{
    QTest::addColumn<Batch>("input");
    QTest::addColumn<QList<ZelkorId::Raw>>("events");
    QTest::addColumn<QList<ZelkorId::Raw>>("values");

    // Events and values are interleaved here to show that the split is stable: 7 stays ahead of 3
    // although it is the larger number, so neither output is sorted by id.
    QTest::newRow("mixed, each keeps input order")
        << batch({ { 1, 1.0 },
                   { eventBit | 7, 1.0 },
                   { 2, 2.0 },
                   { eventBit | 3, 0.0 },
                   { stringBit | 4, 0.0 } })
        << QList<ZelkorId::Raw> { eventBit | 7, eventBit | 3 }
        << QList<ZelkorId::Raw> { 1, 2, stringBit | 4 };
    QTest::newRow("only events") << batch({ { eventBit | 1, 1.0 }, { eventBit | 2, 1.0 } })
                                 << QList<ZelkorId::Raw> { eventBit | 1, eventBit | 2 }
                                 << QList<ZelkorId::Raw> {};
    QTest::newRow("only values") << batch({ { 1, 1.0 } }) << QList<ZelkorId::Raw> {}
                                 << QList<ZelkorId::Raw> { 1 };
    QTest::newRow("empty batch emits nothing")
        << Batch() << QList<ZelkorId::Raw> {} << QList<ZelkorId::Raw> {};
}

void TestLiveDataChain::dispatcherSplitsEvents()
{
    QFETCH(Batch, input);
    QFETCH(QList<ZelkorId::Raw>, events);
    QFETCH(QList<ZelkorId::Raw>, values);

    LiveValueDispatcher dispatcher;
    QSignalSpy eventSpy(&dispatcher, &LiveValueDispatcher::liveEventsRecieved);
    QSignalSpy valueSpy(&dispatcher, &LiveValueDispatcher::liveDataValuesRecieved);
    dispatcher.updateLiveValues(77, input);

    // A half without entries must stay silent rather than emit an empty batch, so the expected
    // count is 0 or 1 depending on the row.
    QCOMPARE(eventSpy.size(), events.isEmpty() ? 0 : 1);
    QCOMPARE(valueSpy.size(), values.isEmpty() ? 0 : 1);
    // first() needs a recorded signal. A failed QCOMPARE returns from the function, so the size
    // checks above guarantee one here.
    if (!events.isEmpty()) {
        QCOMPARE(eventSpy.first().at(0).toULongLong(), 77ull);
        QCOMPARE(idsOf(eventSpy.first().at(1).value<Batch>()), events);
    }
    if (!values.isEmpty()) {
        QCOMPARE(valueSpy.first().at(0).toULongLong(), 77ull);
        QCOMPARE(idsOf(valueSpy.first().at(1).value<Batch>()), values);
    }
}

void TestLiveDataChain::lowpassStep_data()
{
    QTest::addColumn<double>("tau");
    QTest::addColumn<quint64>("t1");
    QTest::addColumn<double>("v1");
    QTest::addColumn<quint64>("t2");
    QTest::addColumn<double>("v2");
    QTest::addColumn<double>("expected");

    // The expected value follows from alpha = dt / (tau + dt) = 0.1 / (0.1 + 0.1) = 0.5, which
    // gives 10 + 0.5 * (0 - 10) = 5.
    QTest::newRow("tau 0.1 s, 100 ms later: alpha 0.5")
        << 0.1 << 1000ull << 10.0 << 1100ull << 0.0 << 5.0;
    // With dt = 0 that formula would give alpha 0 and hold the old 10. The row demands the new 3
    // instead.
    QTest::newRow("same millisecond passes unchanged")
        << 0.1 << 1000ull << 10.0 << 1000ull << 3.0 << 3.0;
    QTest::newRow("tau 0 passes unchanged") << 0.0 << 1000ull << 10.0 << 1001ull << 3.0 << 3.0;
    // The stamps are unsigned, so a plain 4000 - 5000 would wrap to a huge time step instead of
    // going negative.
    QTest::newRow("clock stepping back: new value passes")
        << 0.1 << 5000ull << 10.0 << 4000ull << 3.0 << 3.0;
}

void TestLiveDataChain::lowpassStep()
{
    QFETCH(double, tau);
    QFETCH(quint64, t1);
    QFETCH(double, v1);
    QFETCH(quint64, t2);
    QFETCH(double, v2);
    QFETCH(double, expected);

    ChannelFilter filter;
    const ZelkorId id(42);
    QCOMPARE(filter.filter(id, t1, v1, tau), v1); // first sample passes as it is
    const double out = filter.filter(id, t2, v2, tau);
    // The stepped result is computed in floating point, so it gets an absolute tolerance; 17
    // digits in the failure text show the exact double.
    QVERIFY2(std::abs(out - expected) < 1e-9, qPrintable(QString::number(out, 'g', 17)));
    // The output became the state: the same time again gives alpha 1, and another channel is
    // independent.
    QCOMPARE(filter.filter(ZelkorId(43), t2, 1.0, tau), 1.0);
}

void TestLiveDataChain::lowpassIgnoresNonFinite()
{
    ChannelFilter filter;
    const ZelkorId id(1);
    QVERIFY(std::isnan(filter.filter(id, 100, std::numeric_limits<double>::quiet_NaN(), 0.1)));
    // NaN created no state: this is still the first sample.
    QCOMPARE(filter.filter(id, 200, 10.0, 0.1), 10.0);
    // Had infinity moved the stored time to 300, the next call would see dt = 0 and return 0
    // instead of 5.
    QVERIFY(std::isinf(filter.filter(id, 300, std::numeric_limits<double>::infinity(), 0.1)));
    // ...and left the state as it was (10 at 200 ms).
    QCOMPARE(filter.filter(id, 300, 0.0, 0.1), 5.0);
}

void TestLiveDataChain::lowpassReset()
{
    ChannelFilter filter;
    const ZelkorId id(1);
    filter.filter(id, 100, 10.0, 0.1);
    filter.reset();
    // Without the reset, 100 ms at tau 0.1 would give 5. Getting 0 back shows that the sample
    // counts as a first one again.
    QCOMPARE(filter.filter(id, 200, 0.0, 0.1), 0.0);
}

void TestLiveDataChain::muxSwitchesInputs()
{
    LiveDataMux mux;
    // The primary input is selected from construction on; the first half of the test depends on
    // it.
    QVERIFY(mux.primaryInput());
    QSignalSpy out(&mux, &LiveDataMux::outputValues);
    QSignalSpy switched(&mux, &LiveDataMux::primaryInputChanged);

    mux.inputValuesPrimary(1, batch({ { 1, 1.0 } }));
    mux.inputValuesSecondary(2, batch({ { 2, 2.0 } }));
    // Both inputs were fed but only the selected one comes out, with its own stamp. The other
    // batch is dropped, not held back: after the switch below the count rises by just one.
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).at(0).toULongLong(), 1ull);

    // Setting the current value again returns false and emits no change signal.
    QVERIFY(!mux.set_primaryInput(true));
    QCOMPARE(switched.size(), 0);
    QVERIFY(mux.set_primaryInput(false));
    QCOMPARE(switched.size(), 1);

    mux.inputValuesPrimary(3, batch({ { 1, 1.0 } }));
    mux.inputValuesSecondary(4, batch({ { 2, 2.0 } }));
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(1).at(0).toULongLong(), 4ull);
    QCOMPARE(idsOf(out.at(1).at(1).value<Batch>()), QList<ZelkorId::Raw> { 2 });
}

void TestLiveDataChain::throttleMerge_data()
{
    QTest::addColumn<QList<Batch>>("queue");
    QTest::addColumn<QList<qulonglong>>("stamps");
    QTest::addColumn<QList<ZelkorId::Raw>>("ids");
    QTest::addColumn<QList<double>>("values");

    // Channel 1 takes 3.0 from the newer batch, channel 2 is found only in the older one, and the
    // output carries the stamp of the last input.
    QTest::newRow("newest value per channel")
        << QList<Batch> { batch({ { 1, 1.0 }, { 2, 2.0 } }), batch({ { 1, 3.0 } }) }
        << QList<qulonglong> { 10, 20 } << QList<ZelkorId::Raw> { 1, 2 }
        << QList<double> { 3.0, 2.0 };
    // Traced: the newest batch gives 2, 1; the middle one adds 3; the oldest adds 4, while its
    // channel 1 is skipped as already seen.
    QTest::newRow("newest batch first, then older batches newest first")
        << QList<Batch> { batch({ { 4, 4.0 }, { 1, 0.0 } }), batch({ { 3, 3.0 } }),
                          batch({ { 2, 2.0 }, { 1, 1.0 } }) }
        << QList<qulonglong> { 1, 2, 3 } << QList<ZelkorId::Raw> { 2, 1, 3, 4 }
        << QList<double> { 2.0, 1.0, 3.0, 4.0 };
    // Duplicates are dropped between batches, not inside the newest one, which goes out whole. The
    // 9.0 of the older batch is still superseded.
    QTest::newRow("twice in the newest batch keeps both")
        << QList<Batch> { batch({ { 1, 9.0 } }), batch({ { 1, 1.0 }, { 1, 2.0 } }) }
        << QList<qulonglong> { 1, 2 } << QList<ZelkorId::Raw> { 1, 1 }
        << QList<double> { 1.0, 2.0 };
    QTest::newRow("twice in an older batch: its first counts")
        << QList<Batch> { batch({ { 2, 5.0 }, { 2, 6.0 } }), batch({ { 1, 1.0 } }) }
        << QList<qulonglong> { 1, 2 } << QList<ZelkorId::Raw> { 1, 2 }
        << QList<double> { 1.0, 5.0 };
    QTest::newRow("empty newest batch still takes its stamp")
        << QList<Batch> { batch({ { 1, 1.0 } }), Batch() } << QList<qulonglong> { 5, 6 }
        << QList<ZelkorId::Raw> { 1 } << QList<double> { 1.0 };
}

void TestLiveDataChain::throttleMerge()
{
    QFETCH(QList<Batch>, queue);
    QFETCH(QList<qulonglong>, stamps);
    QFETCH(QList<ZelkorId::Raw>, ids);
    QFETCH(QList<double>, values);

    LiveDataThrottle throttle;
    QSignalSpy out(&throttle, &LiveDataThrottle::outputValues);
    // Two rounds: the second shows the seen-ids table does not leak from one tick to the next.
    for (int round = 0; round < 2; ++round) {
        out.clear();
        for (qsizetype i = 0; i < queue.size(); ++i)
            throttle.inputValues(stamps.at(i), queue.at(i));
        // The event loop has not run since the inputs, so a signal counted here could only come
        // from inputValues itself.
        QCOMPARE(out.size(), 0); // nothing before the tick
        QVERIFY(out.wait(1000));
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.first().at(0).toULongLong(), stamps.last());
        const auto merged = out.first().at(1).value<Batch>();
        QCOMPARE(idsOf(merged), ids);
        // The id comparison above fixes the length of merged, so a row needs as many values as ids
        // for values.at(i) to stay in range.
        for (qsizetype i = 0; i < merged.size(); ++i)
            QCOMPARE(merged.at(i).second.toDouble(), values.at(i));
    }
}

void TestLiveDataChain::throttleTickWithoutInputEmitsNothing()
{
    LiveDataThrottle throttle;
    QSignalSpy out(&throttle, &LiveDataThrottle::outputValues);
    throttle.inputValues(10, batch({ { 1, 1.0 } }));
    QVERIFY(out.wait(1000));
    // 200 ms spans about five intervals at the default 40 ms.
    QVERIFY(!out.wait(200)); // the queue was emptied; the next ticks find nothing
    QCOMPARE(out.size(), 1);
}

void TestLiveDataChain::throttleRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rateAfter");
    QTest::addColumn<int>("interval");

    // 25 is already the default, so the setter reports false here because nothing changes, not
    // because the rate is invalid.
    QTest::newRow("25 Hz is 40 ms") << 25 << false << 25 << 40;
    // The interval is an integer division: 1000 / 30 = 33.
    QTest::newRow("30 Hz truncates to 33 ms") << 30 << true << 30 << 33;
    QTest::newRow("1 Hz") << 1 << true << 1 << 1000;
    QTest::newRow("0 Hz is refused") << 0 << false << 25 << 40;
    QTest::newRow("negative rate is refused") << -5 << false << 25 << 40;
}

void TestLiveDataChain::throttleRate()
{
    QFETCH(int, rate);
    QFETCH(bool, accepted);
    QFETCH(int, rateAfter);
    QFETCH(int, interval);

    LiveDataThrottle throttle;
    QCOMPARE(throttle.outputRateHz(), 25);
    QCOMPARE(throttle.intervalMs(), 40);
    QSignalSpy changed(&throttle, &LiveDataThrottle::outputRateHzChanged);
    QCOMPARE(throttle.set_outputRateHz(rate), accepted);
    QCOMPARE(changed.size(), accepted ? 1 : 0);
    QCOMPARE(throttle.outputRateHz(), rateAfter);
    QCOMPARE(throttle.intervalMs(), interval);

    // Still ticking after a refused rate.
    QSignalSpy out(&throttle, &LiveDataThrottle::outputValues);
    throttle.inputValues(1, batch({ { 1, 1.0 } }));
    // The 1 Hz row needs about a full second for its tick, hence the longer limit.
    QVERIFY(out.wait(2000));
}

// Telemetry far faster than 25 Hz reaches the list at no more than the throttle's rate, and
// every channel still arrives with its newest value.
void TestLiveDataChain::throttleLimitsOutputRate()
{
    LiveDataThrottle throttle;
    QSignalSpy out(&throttle, &LiveDataThrottle::outputValues);
    QElapsedTimer elapsed;
    elapsed.start();
    quint64 sent = 0;
    while (elapsed.elapsed() < 400) {
        // Bursts of five between event-loop turns: a busy machine cannot starve the input.
        for (int k = 0; k < 5; ++k) {
            ++sent;
            // Channel 1 is in each batch with a rising value, while the second id cycles through
            // 10 to 14, so one burst of five touches each of them once.
            throttle.inputValues(
                sent, batch({ { 1, double(sent) }, { ZelkorId::Raw(sent % 5 + 10), 0.0 } }));
        }
        QTest::qWait(1);
    }
    ++sent;
    throttle.inputValues(sent, batch({ { 1, double(sent) } }));
    // No event-loop turn lies between the last input and this wait, so the awaited tick must
    // include that input.
    QVERIFY(out.wait(1000));

    // Guards against a pass without any throttling: the inputs must outnumber the outputs by more
    // than two to one.
    QVERIFY2(sent > quint64(out.size()) * 2, qPrintable(QString::number(out.size())));
    QVERIFY2(out.size() <= 14, qPrintable(QString::number(out.size()))); // 400 ms at 25 Hz: ~10
    const auto last = out.last().at(1).value<Batch>();
    QCOMPARE(out.last().at(0).toULongLong(), sent);
    // The newest batch leads the merged output, and the last one sent holds channel 1 alone, so
    // that channel comes first.
    QCOMPARE(last.first().first.raw(), 1u);
    QCOMPARE(last.first().second.toDouble(), double(sent));
}

// The guiless main creates a QCoreApplication, which gives the throttle tests their event loop
// without a display.
QTEST_GUILESS_MAIN(TestLiveDataChain)
#include "tst_livedatachain.moc"
