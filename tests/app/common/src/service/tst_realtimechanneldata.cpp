/*
 * Feeds hand-built batches to RealtimeChannelData stores and checks the stored values, the channel
 * status and the signals that come back. One catalogue, built in initTestCase, serves the whole
 * run, while the tests that need a store create their own. The ageing thresholds belong to the
 * class and not to a store, so init resets them before each test function and data row, and tests
 * that need quick ageing shrink them before creating a store. Ageing is tested in real time: the
 * waits keep the event loop running so that the store's scan timer can fire. A status read
 * directly can therefore change before the scan signals it.
 */
#include "livebatch.h"
#include "realtimechanneldata.h"
#include "testcatalogue.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using zktest::Batch;
using zktest::batch;
using zktest::idsOf;
using Status = RealtimeChannelData::ChannelStatus;

namespace {

// initTestCase registers these identifiers. speed and rpm age in the ordinary way, so either can
// be set against lap in one store.
constexpr ZelkorId::Raw speed = 0x0001;
constexpr ZelkorId::Raw rpm = 0x0002;
constexpr ZelkorId::Raw lap = 0x0003; // never goes stale

// Finds the scan timer as a child object of the store. The callers dereference the result at once,
// so a store has to own a QTimer from construction, even while it is idle and has received
// nothing.
QTimer *statusTimer(RealtimeChannelData &store)
{
    return store.findChild<QTimer *>();
}

} // namespace

// Qt Test runs the private slots in the order declared here and pairs a slot with its rows by the
// "_data" suffix. Renaming one of a pair without the other leaves the test without its rows.
class TestRealtimeChannelData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void statusRule_data();
    void statusRule();
    void neverReceived();
    void firstBatchSignalsStatusThenValues_data();
    void firstBatchSignalsStatusThenValues();
    void refreshOfActiveChannelOnlySignalsValues();
    void emptyBatch();
    void laterValueOfTheSameBatchWins();
    void scanPublishesStaleThenTimedOutAndRefreshRevives();
    void pauseStopsAgeing();
    void secondPauseKeepsTheFirstStart();
    void valueDuringPauseAgesFromResume();
    void resumeWhileRunningChangesNothing();
    void storesKeepTheirOwnChannels();
    void laterBatchReplacesTheValue_data();
    void laterBatchReplacesTheValue();

private:
    // Stores receive a raw pointer to this catalogue's manager. They are locals of the test
    // functions, so they are gone before the catalogue is destroyed.
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
};

void TestRealtimeChannelData::initTestCase()
{
    // QSignalSpy records signal arguments as QVariant, so the batch type has to be registered
    // before tests read it back with value<Batch>().
    qRegisterMetaType<Batch>();
    m_catalogue = std::make_unique<zktest::TestCatalogue>();
    QVERIFY(m_catalogue->addChannel(speed, QStringLiteral("Speed")));
    QVERIFY(m_catalogue->addChannel(rpm, QStringLiteral("RPM")));
    // The last argument exempts lap from ageing. Several tests depend on it to show a channel that
    // is Active without a value, or still Active when speed has timed out.
    QVERIFY(m_catalogue->addChannel(lap, QStringLiteral("Lap"), 0, true));
    // Loading comes after the channels are added. If any check in this function fails, Qt Test
    // skips all the test functions, so no test runs on a half-built catalogue.
    QVERIFY(m_catalogue->load());
}

void TestRealtimeChannelData::init()
{
    // Tests that keep these limits finish long before 10 seconds, so a channel they have updated
    // cannot turn Stale halfway through.
    RealtimeChannelData::setChannelStatusThresholds(10000, 15000);
}

void TestRealtimeChannelData::statusRule_data()
{
    QTest::addColumn<qint64>("stale");
    QTest::addColumn<qint64>("timedOut");
    QTest::addColumn<qint64>("age");
    QTest::addColumn<int>("status");

    // The rows sit on both sides of each limit. An age of 9999 is Active and 10000 is already
    // Stale; 14999 is Stale and 15000 is already TimedOut. An age equal to a limit therefore
    // belongs to the later status.
    QTest::newRow("fresh") << 10000ll << 15000ll << 0ll << int(RealtimeChannelData::Active);
    QTest::newRow("9999 ms active")
        << 10000ll << 15000ll << 9999ll << int(RealtimeChannelData::Active);
    QTest::newRow("10000 ms stale")
        << 10000ll << 15000ll << 10000ll << int(RealtimeChannelData::Stale);
    QTest::newRow("14999 ms stale")
        << 10000ll << 15000ll << 14999ll << int(RealtimeChannelData::Stale);
    QTest::newRow("15000 ms timed out")
        << 10000ll << 15000ll << 15000ll << int(RealtimeChannelData::TimedOut);
    QTest::newRow("class defaults: 1500 ms stale")
        << 1500ll << 5000ll << 1500ll << int(RealtimeChannelData::Stale);
    // The limits are the wrong way round here: an age of 2000 is below the stale limit of 5000 but
    // past the timed-out limit of 1000. A rule that began by calling everything below the stale
    // limit Active would answer Active, so TimedOut shows that its own limit decides alone.
    QTest::newRow("timed out is tested first")
        << 5000ll << 1000ll << 2000ll << int(RealtimeChannelData::TimedOut);
}

void TestRealtimeChannelData::statusRule()
{
    QFETCH(qint64, stale);
    QFETCH(qint64, timedOut);
    QFETCH(qint64, age);
    QFETCH(int, status);

    // No store is needed: the setter, both getters and statusForAge are static and work on the
    // class-wide limits.
    RealtimeChannelData::setChannelStatusThresholds(stale, timedOut);
    QCOMPARE(RealtimeChannelData::staleThresholdMs(), stale);
    QCOMPARE(RealtimeChannelData::timedOutThresholdMs(), timedOut);
    QCOMPARE(int(RealtimeChannelData::statusForAge(age)), status);
}

void TestRealtimeChannelData::neverReceived()
{
    RealtimeChannelData store(m_catalogue->manager());
    // An unknown channel gives an invalid QVariant, and its status is TimedOut, not a separate "no
    // data" status.
    QVERIFY(!store.getChannelValue(speed).isValid());
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::TimedOut);
    // The exemption from ageing outweighs the missing value, so lap is Active before anything has
    // arrived.
    QCOMPARE(store.channelStatus(lap), RealtimeChannelData::Active);
    QCOMPARE(store.channelManager(), m_catalogue->manager());
    // With nothing received there is nothing to age, so the timer is still idle. The first value
    // starts it.
    QVERIFY(!statusTimer(store)->isActive());
}

void TestRealtimeChannelData::firstBatchSignalsStatusThenValues_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QStringList>("signalOrder");

    // speed goes from TimedOut to Active, which is a change to announce. lap counts as Active
    // before its first value, so in the next row the same update changes no status and only the
    // values signal is sent.
    QTest::newRow("timed out to active") << quint32(speed) << QStringList { "status", "values" };
    QTest::newRow("never-stale channel: values only") << quint32(lap) << QStringList { "values" };
}

void TestRealtimeChannelData::firstBatchSignalsStatusThenValues()
{
    QFETCH(quint32, id);
    QFETCH(QStringList, signalOrder);

    RealtimeChannelData store(m_catalogue->manager());
    QStringList order;
    QVariant seenInValuesSignal;
    // Both slots append to one list, which records the order between the two signals; two separate
    // spies would only give counts. Sender and receiver share a thread, so the slots run inside
    // the update call and the list is complete when it returns.
    connect(&store, &RealtimeChannelData::realtimeChannelStatusChanged, this,
            [&] { order << "status"; });
    connect(&store, &RealtimeChannelData::realtimeChannelValuesChanged, this,
            [&](qulonglong ts, const Batch &values) {
                order << "values";
                // A failed comparison returns from this lambda only. The failure is still
                // recorded, but the test function carries on after the update.
                QCOMPARE(ts, 1234ull);
                QCOMPARE(values.size(), 1);
                // Listeners find the store already updated.
                seenInValuesSignal = store.getChannelValue(id);
            });

    store.realtimeChannelValuesUpdate(1234, batch({ { id, 42.5 } }));
    QCOMPARE(order, signalOrder);
    QCOMPARE(seenInValuesSignal, QVariant(42.5));
    QCOMPARE(store.channelStatus(id), RealtimeChannelData::Active);
    QVERIFY(statusTimer(store)->isActive());
    // The scan interval bounds how late a status signal can follow the actual change. The timeouts
    // of the ageing tests are generous compared with these 250 ms.
    QCOMPARE(statusTimer(store)->interval(), 250);
}

void TestRealtimeChannelData::refreshOfActiveChannelOnlySignalsValues()
{
    RealtimeChannelData store(m_catalogue->manager());
    store.realtimeChannelValuesUpdate(1, batch({ { speed, 1.0 }, { rpm, 2.0 } }));
    // The spies are created after the first batch, so the change of both channels to Active is not
    // counted and zero status signals can be expected below.
    QSignalSpy status(&store, &RealtimeChannelData::realtimeChannelStatusChanged);
    QSignalSpy values(&store, &RealtimeChannelData::realtimeChannelValuesChanged);
    store.realtimeChannelValuesUpdate(2, batch({ { speed, 3.0 } }));
    QCOMPARE(status.size(), 0);
    QCOMPARE(values.size(), 1);
    QCOMPARE(store.getChannelValue(speed), QVariant(3.0));
    // A batch updates just the channels it names: rpm was absent from the second one and keeps its
    // value.
    QCOMPARE(store.getChannelValue(rpm), QVariant(2.0));
}

void TestRealtimeChannelData::emptyBatch()
{
    RealtimeChannelData store(m_catalogue->manager());
    QSignalSpy status(&store, &RealtimeChannelData::realtimeChannelStatusChanged);
    QSignalSpy values(&store, &RealtimeChannelData::realtimeChannelValuesChanged);
    store.realtimeChannelValuesUpdate(5, {});
    // An empty batch is still announced, with its empty contents, so listeners cannot assume that
    // a values signal brings a value. It changes no status and does not start the timer.
    QCOMPARE(values.size(), 1);
    QVERIFY(values.first().at(1).value<Batch>().isEmpty());
    QCOMPARE(status.size(), 0);
    QVERIFY(!statusTimer(store)->isActive());
}

void TestRealtimeChannelData::laterValueOfTheSameBatchWins()
{
    RealtimeChannelData store(m_catalogue->manager());
    QSignalSpy values(&store, &RealtimeChannelData::realtimeChannelValuesChanged);
    // The two values differ in type as well as content, so the later pair has to replace the
    // stored QVariant entirely.
    const Batch input = batch({ { speed, 1.0 }, { speed, QStringLiteral("second") } });
    store.realtimeChannelValuesUpdate(1, input);
    QCOMPARE(store.getChannelValue(speed), QVariant(QStringLiteral("second")));
    // The batch is passed on exactly as received, both pairs included.
    QCOMPARE(values.first().at(1).value<Batch>(), input);
}

// Thresholds shrunk so the scan's transitions happen within the test.
void TestRealtimeChannelData::scanPublishesStaleThenTimedOutAndRefreshRevives()
{
    RealtimeChannelData::setChannelStatusThresholds(300, 700);
    RealtimeChannelData store(m_catalogue->manager());
    QSignalSpy status(&store, &RealtimeChannelData::realtimeChannelStatusChanged);
    // lap shares the batch so that it has the same age as speed throughout. Only speed changes
    // status on arrival, which gives the single signal.
    store.realtimeChannelValuesUpdate(1, batch({ { speed, 1.0 }, { lap, 1.0 } }));
    QCOMPARE(status.size(), 1);
    status.clear();

    // channelStatus works from the current age, so it can answer Stale before any signal is sent.
    // The signal is therefore awaited separately.
    QTRY_COMPARE_WITH_TIMEOUT(store.channelStatus(speed), RealtimeChannelData::Stale, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, 1000); // published by the next scan
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 2, 2000); // ...and TimedOut by a later one
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::TimedOut);
    QCOMPARE(store.channelStatus(lap), RealtimeChannelData::Active);

    // The return to Active is signalled by the update itself and not by a later scan. The spy was
    // cleared after the first batch, so the three signals are Stale, TimedOut and this one.
    store.realtimeChannelValuesUpdate(2, batch({ { speed, 2.0 } }));
    QCOMPARE(status.size(), 3);
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::Active);
    QVERIFY(statusTimer(store)->isActive());
}

void TestRealtimeChannelData::pauseStopsAgeing()
{
    RealtimeChannelData::setChannelStatusThresholds(1000, 5000);
    RealtimeChannelData store(m_catalogue->manager());
    QElapsedTimer sinceUpdate;
    store.realtimeChannelValuesUpdate(1, batch({ { speed, 1.0 } }));
    sinceUpdate.start();
    QTest::qWait(50);
    store.setStatusAgingPaused(true);
    // Read after the pause begins, so it covers the age gathered before it, about 50 ms. The check
    // at the end needs the measured figure because qWait may overrun.
    const qint64 ageAtPause = sinceUpdate.elapsed();
    QSignalSpy status(&store, &RealtimeChannelData::realtimeChannelStatusChanged);
    QTest::qWait(1200); // longer than the stale threshold
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::Active);
    QCOMPARE(status.size(), 0);
    QVERIFY(statusTimer(store)->isActive()); // the timer keeps running while paused

    QElapsedTimer sinceResume;
    // The clock has moved about 1250 ms since the update. If the 1200 ms pause counted, the
    // channel would pass the 1000 ms limit and be Stale as soon as ageing resumed.
    store.setStatusAgingPaused(false);
    // Starting this clock after the resume makes the measured time slightly short, which the 20 ms
    // allowance below absorbs. Polling can only notice Stale late, never early, so a lower bound
    // is all that can be checked.
    sinceResume.start();
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::Active);
    QTRY_COMPARE_WITH_TIMEOUT(store.channelStatus(speed), RealtimeChannelData::Stale, 3000);
    // Only the age before the pause counts: stale about (1000 - ageAtPause) ms after resuming.
    QVERIFY2(sinceResume.elapsed() >= 1000 - ageAtPause - 20,
             qPrintable(QStringLiteral("%1 ms after resuming, %2 ms old at the pause")
                            .arg(sinceResume.elapsed())
                            .arg(ageAtPause)));
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, 1000);
}

void TestRealtimeChannelData::secondPauseKeepsTheFirstStart()
{
    // The stale limit has to stay below 400 ms, the age that would remain if the second call
    // restarted the pause. With a higher limit both outcomes would read Active and the test would
    // prove nothing.
    RealtimeChannelData::setChannelStatusThresholds(300, 2000);
    RealtimeChannelData store(m_catalogue->manager());
    store.realtimeChannelValuesUpdate(1, batch({ { speed, 1.0 } }));
    store.setStatusAgingPaused(true);
    QTest::qWait(400);
    store.setStatusAgingPaused(true); // must not restart the pause
    QTest::qWait(100);
    store.setStatusAgingPaused(false);
    // The whole 500 ms pause is forgiven; counting from the second call would leave 400 ms.
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::Active);
}

void TestRealtimeChannelData::valueDuringPauseAgesFromResume()
{
    RealtimeChannelData::setChannelStatusThresholds(300, 2000);
    RealtimeChannelData store(m_catalogue->manager());
    // The pause begins before any value exists, so it also covers a store with nothing to age yet.
    store.setStatusAgingPaused(true);
    QSignalSpy status(&store, &RealtimeChannelData::realtimeChannelStatusChanged);
    store.realtimeChannelValuesUpdate(1, batch({ { rpm, 9000.0 } }));
    QCOMPARE(store.getChannelValue(rpm), QVariant(9000.0));
    QCOMPARE(store.channelStatus(rpm), RealtimeChannelData::Active);
    QCOMPARE(status.size(), 1); // a first value still makes the channel Active
    // The value is 400 ms old by the clock, beyond the 300 ms limit, yet its age counts from the
    // resume and is close to zero when the status is read.
    QTest::qWait(400);
    store.setStatusAgingPaused(false);
    QCOMPARE(store.channelStatus(rpm), RealtimeChannelData::Active);
}

void TestRealtimeChannelData::resumeWhileRunningChangesNothing()
{
    RealtimeChannelData::setChannelStatusThresholds(200, 2000);
    RealtimeChannelData store(m_catalogue->manager());
    store.realtimeChannelValuesUpdate(1, batch({ { speed, 1.0 } }));
    // 250 ms takes speed past the 200 ms limit. A resume without a pause that refreshed or shifted
    // the arrival time would make it Active again.
    QTest::qWait(250);
    store.setStatusAgingPaused(false);
    QCOMPARE(store.channelStatus(speed), RealtimeChannelData::Stale);
}

// Two stores see the same identifiers: what one has received is still unknown to the other.
void TestRealtimeChannelData::storesKeepTheirOwnChannels()
{
    RealtimeChannelData first(m_catalogue->manager());
    RealtimeChannelData second(m_catalogue->manager());
    first.realtimeChannelValuesUpdate(1, batch({ { speed, 12.5 } }));
    QVERIFY(!second.getChannelValue(speed).isValid());
    QCOMPARE(second.channelStatus(speed), RealtimeChannelData::TimedOut);

    QSignalSpy status(&second, &RealtimeChannelData::realtimeChannelStatusChanged);
    // The second store meets rpm before speed and the first has only met speed, so values must be
    // found by identifier and not by a position common to both stores. Two channels become Active
    // here, but one status signal covers the batch.
    second.realtimeChannelValuesUpdate(2, batch({ { rpm, 3000 }, { speed, 7.0 } }));
    QCOMPARE(status.size(), 1);
    QCOMPARE(second.getChannelValue(speed), QVariant(7.0));
    QCOMPARE(first.getChannelValue(speed), QVariant(12.5));
    QVERIFY(!first.getChannelValue(rpm).isValid());
    QCOMPARE(first.channelStatus(rpm), RealtimeChannelData::TimedOut);
}

void TestRealtimeChannelData::laterBatchReplacesTheValue_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<bool>("newChannel");

    const QVariant text(QStringLiteral("pit"));
    QTest::newRow("double then double") << QVariant(1.5) << QVariant(2.5) << false;
    QTest::newRow("double then text") << QVariant(1.5) << text << false;
    QTest::newRow("text then double") << text << QVariant(2.5) << false;
    // QVariant compares numbers across types, so 2.0 and 2 count as equal. The test compares the
    // meta types as well, otherwise these two rows would pass even if the old double or int stayed
    // in place.
    QTest::newRow("double then int") << QVariant(2.0) << QVariant(2) << false;
    QTest::newRow("int then double") << QVariant(2) << QVariant(2.0) << false;
    // An invalid QVariant replaces the stored value like any other. The channel still ends Active,
    // since status follows the arrival and not the content.
    QTest::newRow("double then invalid") << QVariant(2.0) << QVariant() << false;
    // A channel the process has never seen, first arriving in the second batch.
    QTest::newRow("channel new in the later batch") << QVariant(1.5) << QVariant(2.5) << true;
    QTest::newRow("text channel new in the later batch") << QVariant(1.5) << text << true;
}

void TestRealtimeChannelData::laterBatchReplacesTheValue()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(bool, newChannel);
    // Static, so the count carries on across data rows: the first new-channel row uses 0x0D000001
    // and the next 0x0D000002. A plain local would repeat an identifier that an earlier row had
    // already introduced.
    static ZelkorId::Raw unseen = 0x0D000000;
    const ZelkorId::Raw id = newChannel ? ++unseen : speed;

    RealtimeChannelData store(m_catalogue->manager());
    // rpm arrives first in every row, so the store already holds a channel when a new identifier
    // turns up in the later batch.
    store.realtimeChannelValuesUpdate(1, batch({ { rpm, first } }));
    if (!newChannel)
        store.realtimeChannelValuesUpdate(2, batch({ { id, first } }));
    store.realtimeChannelValuesUpdate(3, batch({ { rpm, 1.0 }, { id, second } }));
    const QVariant stored = store.getChannelValue(id);
    QCOMPARE(stored.metaType(), second.metaType());
    QCOMPARE(stored, second);
    QCOMPARE(store.getChannelValue(rpm), QVariant(1.0));
    QCOMPARE(store.channelStatus(id), RealtimeChannelData::Active);
}

// No window is needed, but the timers and waits need an event loop, which the core application
// provides. The moc include below is required because a Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestRealtimeChannelData)
#include "tst_realtimechanneldata.moc"
