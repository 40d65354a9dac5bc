/*
 * Feeds batches of channel values to a LiveDataFilter by calling inputValues() directly, and reads
 * what leaves through outputValues with a QSignalSpy, whose argument 0 is the timestamp and
 * argument 1 the batch. The cases cover what passes unchanged, what is smoothed, and where the
 * cut-off comes from: the channel catalogue, or an override set between two batches. Each case
 * builds its own filter, so no smoothing state carries over.
 */
#include "livebatch.h"
#include "livedatafilter.h"
#include "testcatalogue.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using zktest::Batch;
using zktest::batch;
using zktest::idsOf;

namespace {

// Both flags are ORed onto a channel number, so the identifiers that leave must be compared with
// the flag still on.
constexpr ZelkorId::Raw eventBit = 1u << 29;
constexpr ZelkorId::Raw stringBit = 1u << 30;

} // namespace

class TestLiveDataFilter : public QObject
{
    Q_OBJECT

private slots:
    // The spy stores signal arguments as QVariant, so the batch type has to be registered before
    // the first spy records one.
    void initTestCase() { qRegisterMetaType<Batch>(); }
    void filterPassesEventsTextAndNonFinite();
    void filterPassesEmptyBatch();
    void filterWithoutTimeConstantGivesDoubles();
    void filterUsesTheCatalogueTimeConstant();
    void filterFollowsAnOverrideSetWhileStreaming_data();
    void filterFollowsAnOverrideSetWhileStreaming();
};

void TestLiveDataFilter::filterPassesEventsTextAndNonFinite()
{
    LiveDataFilter filter(nullptr);
    QSignalSpy out(&filter, &LiveDataFilter::outputValues);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    filter.inputValues(5,
                       batch({ { eventBit | 1, QStringLiteral("evt") },
                               { stringBit | 2, QStringLiteral("text") },
                               { 3, nan },
                               { 4, 1 } }));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().at(0).toULongLong(), 5ull);
    const auto values = out.first().at(1).value<Batch>();
    QCOMPARE(idsOf(values), (QList<ZelkorId::Raw> { eventBit | 1, stringBit | 2, 3, 4 }));
    QCOMPARE(values.at(0).second, QVariant(QStringLiteral("evt")));
    QCOMPARE(values.at(1).second, QVariant(QStringLiteral("text")));
    // NaN is unequal to itself, hence the test by isnan.
    QVERIFY(std::isnan(values.at(2).second.toDouble()));
    // A numeric value leaves as a double.
    QCOMPARE(values.at(3).second.metaType(), QMetaType::fromType<double>());
    QCOMPARE(values.at(3).second.toDouble(), 1.0);
}

void TestLiveDataFilter::filterPassesEmptyBatch()
{
    LiveDataFilter filter(nullptr);
    QSignalSpy out(&filter, &LiveDataFilter::outputValues);
    // An empty batch still causes one emission, with its timestamp; listeners may count on one
    // output per input.
    filter.inputValues(9, {});
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().at(0).toULongLong(), 9ull);
    QVERIFY(out.first().at(1).value<Batch>().isEmpty());
}

void TestLiveDataFilter::filterWithoutTimeConstantGivesDoubles()
{
    LiveDataFilter filter(nullptr);
    QSignalSpy out(&filter, &LiveDataFilter::outputValues);
    filter.inputValues(1, batch({ { 7, 10.0 } }));
    // Falling from 10 to 0 would leave a remainder if the channel were smoothed; with no channel
    // manager the output must be 0 at once.
    filter.inputValues(2, batch({ { 7, 0.0 } }));
    QCOMPARE(out.size(), 2);
    QCOMPARE(out.at(1).at(1).value<Batch>().first().second.toDouble(), 0.0);
}

// The time constant comes from the catalogue per channel: a very low cut-off holds the first value,
// a channel without one follows its input, an unknown channel too.
void TestLiveDataFilter::filterUsesTheCatalogueTimeConstant()
{
    zktest::TestCatalogue catalogue;
    QVERIFY(catalogue.addChannel(0x10, QStringLiteral("Damper"), 0, false, 0.0001));
    QVERIFY(catalogue.addChannel(0x11, QStringLiteral("Throttle")));
    QVERIFY(catalogue.load());

    LiveDataFilter filter(catalogue.manager());
    QSignalSpy out(&filter, &LiveDataFilter::outputValues);
    filter.inputValues(1, batch({ { 0x10, 100.0 }, { 0x11, 100.0 }, { 0x12, 100.0 } }));
    // At 0.0001 Hz a first-order low-pass has a time constant of 1 / (2π · 0.0001), about 1592 s.
    // A drop from 100 to 0 would need some 16 s to reach 99, so a slow machine that overshoots the
    // 20 ms still passes. The check below 100 proves that the value moves at all.
    QTest::qWait(20);
    filter.inputValues(2, batch({ { 0x10, 0.0 }, { 0x11, 0.0 }, { 0x12, 0.0 } }));
    QCOMPARE(out.size(), 2);
    const auto second = out.at(1).at(1).value<Batch>();
    QCOMPARE(out.at(1).at(0).toULongLong(), 2ull);
    QVERIFY2(second.at(0).second.toDouble() > 99.0,
             qPrintable(QString::number(second.at(0).second.toDouble())));
    QVERIFY(second.at(0).second.toDouble() < 100.0);
    QCOMPARE(second.at(1).second.toDouble(), 0.0);
    QCOMPARE(second.at(2).second.toDouble(), 0.0);
}

// The filter remembers each channel's time constant: a user's override must still reach the
// very next batch.
void TestLiveDataFilter::filterFollowsAnOverrideSetWhileStreaming_data()
{
    QTest::addColumn<double>("databaseHz");
    QTest::addColumn<double>("overrideHz");
    QTest::addColumn<bool>("smoothedAfter");
    QTest::newRow("smoothing switched on") << 0.0 << 0.0001 << true;
    // At 1 MHz the time constant is about 0.16 µs, far below the 20 ms between batches, so the old
    // 100 is practically gone in one step.
    QTest::newRow("cut-off raised far above the rate") << 0.0001 << 1.0e6 << false;
}

void TestLiveDataFilter::filterFollowsAnOverrideSetWhileStreaming()
{
    QFETCH(double, databaseHz);
    QFETCH(double, overrideHz);
    QFETCH(bool, smoothedAfter);
    zktest::TestCatalogue catalogue;
    QVERIFY(catalogue.addChannel(0x10, QStringLiteral("Damper"), 0, false, databaseHz));
    QVERIFY(catalogue.load());

    LiveDataFilter filter(catalogue.manager());
    QSignalSpy out(&filter, &LiveDataFilter::outputValues);
    filter.inputValues(1, batch({ { 0x10, 100.0 } }));
    QTest::qWait(20);
    // By now the filter has handled the channel twice with the catalogue's cut-off, so the
    // override meets a remembered time constant, not a first lookup.
    filter.inputValues(2, batch({ { 0x10, 100.0 } }));
    catalogue.manager()->setLowpassFilterOverride(0x10, overrideHz);
    QTest::qWait(20);
    filter.inputValues(3, batch({ { 0x10, 0.0 } }));
    QCOMPARE(out.size(), 3);
    const double after = out.at(2).at(1).value<Batch>().first().second.toDouble();
    if (smoothedAfter)
        QVERIFY2(after > 99.0, qPrintable(QString::number(after)));
    else
        QVERIFY2(after < 1.0, qPrintable(QString::number(after)));
}

// A core application without a GUI is enough: qWait() needs just an event loop.
QTEST_GUILESS_MAIN(TestLiveDataFilter)
#include "tst_livedatafilter.moc"
