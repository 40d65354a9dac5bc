/*
 * Checks how an axis range is turned into ticks, and what a plot data source does by itself when
 * its subclass supplies almost nothing. The tick test is driven by a table: the function ending in
 * _data fills the rows, and the test of the same name fetches each column by name, so names and
 * types must agree in both. The data source tests build a small stub, switch data sets on through
 * its flags and then question the base class.
 */
#include "axisticks.h"
#include "displaytouser.h"
#include "plotdatasource.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// A source whose data sets are whatever the test says.
class FlagSource : public PlotDataSource
{
public:
    // Public so that a test can switch a data set on directly. Both getTimeSeries and
    // availableDataIndexes read it, so the samples and the reported availability cannot disagree.
    DataIndexFlags flags {};

    void getTimeSeries(DataIndex index, ZelkorId::Raw, PlotTraceData &out) override
    {
        // An absent data set leaves the output untouched, so a trace that was empty before the
        // call is still empty after it. dataSourceBase relies on this.
        if (!flags[index])
            return;
        out.values = { -10.f, 1.f, 0.f, 2.f };
    }
    void getXYSeries(DataIndex, ZelkorId::Raw, ZelkorId::Raw, PlotTraceData &) override { }
    ChannelRange getValueRange(DataIndex, ZelkorId::Raw) override { return {}; }
    double getValueAtTime(DataIndex, ZelkorId::Raw, TimestampMs) override { return 0; }
    double getValueAtValue(DataIndex, ZelkorId::Raw, ZelkorId::Raw, double) override { return 0; }
    double getCursorValue(DataIndex, ZelkorId::Raw) override { return 0; }
    DataIndexFlags availableDataIndexes() const override { return flags; }
    void setCursorFromTimeValue(DataIndex, double time) override
    {
        // The time is stored before updated is emitted, so a receiver that reads cursorTimeMs in
        // its slot already gets the new value.
        set_cursorTimeMs(time);
        Q_EMIT updated(REASON_CURSOR);
    }
    void setCursorFromValue(DataIndex, ZelkorId::Raw, double) override { }
    void offsetCursorLogPosition(DataIndex, ZelkorId::Raw, int) override { }
    QString channelName(ZelkorId::Raw) override { return {}; }
    QString channelUnits(ZelkorId::Raw) override { return {}; }
    int decPlaces(ZelkorId::Raw) override { return 0; }
};

} // namespace

class TestAxisTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticks_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("pixelsPerUnit");
        QTest::addColumn<int>("maxDivisions");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("firstTick");
        QTest::addColumn<double>("firstTickOffset");
        QTest::addColumn<double>("pixelStep");
        QTest::addColumn<int>("labelExponent");
        // The span of 10 over 5 divisions gives a step of 2, and 2 units at 100 pixels each give
        // 200 pixels. In these rows the exponent is 0 for a step of 1, -1 for 2, 2.5 and 5, and -2
        // for 0.2.
        QTest::newRow("0..10, 5 divisions")
            << 0.0 << 10.0 << 100.0 << 5 << 2.0 << 0.0 << 0.0 << 200.0 << -1;
        // 0.74 / 4 is 0.185, which rounds up to a step of 0.2. The first multiple at or above 0.13
        // is 0.2, and that lies 0.07 * 1000 = 70 pixels from the start.
        QTest::newRow("0.13..0.87, 4 divisions")
            << 0.13 << 0.87 << 1000.0 << 4 << 0.2 << 0.2 << 70.0 << 200.0 << -2;
        QTest::newRow("0..10, 10 divisions")
            << 0.0 << 10.0 << 100.0 << 10 << 1.0 << 0.0 << 0.0 << 100.0 << 0;
        // Rounding goes towards the inside of the range: with a step of 5 the first multiple at or
        // above -7 is -5, which is 2 units or 20 pixels in.
        QTest::newRow("negative start")
            << -7.0 << 13.0 << 10.0 << 4 << 5.0 << -5.0 << 20.0 << 50.0 << -1;
        // 10 / 4 is exactly 2.5, so 2.5 has to be among the allowed steps. With only 1, 2 and 5
        // the result would be 5.
        QTest::newRow("2.5 step") << 0.0 << 10.0 << 1.0 << 4 << 2.5 << 0.0 << 0.0 << 2.5 << -1;
        // From this row on the input cannot give an axis, and the expected answer is zero in the
        // four numbers with an exponent of -1. This differs from a default-constructed AxisTicks,
        // which holds NaN.
        QTest::newRow("equal bounds") << 3.0 << 3.0 << 100.0 << 5 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        QTest::newRow("inverted bounds")
            << 5.0 << 3.0 << 100.0 << 5 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        QTest::newRow("zero pixel scale")
            << 0.0 << 10.0 << 0.0 << 5 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        // Ten divisions are accepted above and 101 are refused, so there is an upper limit between
        // them. These rows do not pin down where.
        QTest::newRow("101 divisions")
            << 0.0 << 10.0 << 100.0 << 101 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        QTest::newRow("no divisions")
            << 0.0 << 10.0 << 100.0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        QTest::newRow("infinite max")
            << 0.0 << qInf() << 100.0 << 5 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
        QTest::newRow("NaN min") << qQNaN() << 1.0 << 100.0 << 5 << 0.0 << 0.0 << 0.0 << 0.0 << -1;
    }

    void ticks()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, pixelsPerUnit);
        QFETCH(int, maxDivisions);
        const AxisTicks ticks = computeAxisTicks(min, max, pixelsPerUnit, maxDivisions);
        // The tolerance grows with the expected value: 1e-9 around 0, about 2e-7 around 200. A NaN
        // result fails, because a comparison with NaN is false.
        auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(b)); };
        QFETCH(double, step);
        QFETCH(double, firstTick);
        QFETCH(double, firstTickOffset);
        QFETCH(double, pixelStep);
        QFETCH(int, labelExponent);
        QVERIFY2(near(ticks.step, step), qPrintable(QString::number(ticks.step)));
        QVERIFY2(near(ticks.firstTick, firstTick), qPrintable(QString::number(ticks.firstTick)));
        QVERIFY2(near(ticks.firstTickOffset, firstTickOffset),
                 qPrintable(QString::number(ticks.firstTickOffset)));
        QVERIFY2(near(ticks.pixelStep, pixelStep), qPrintable(QString::number(ticks.pixelStep)));
        QCOMPARE(ticks.labelExponent, labelExponent);
        // Rules for any usable range: the first tick lies less than one step above the minimum,
        // and the division limit holds. Rows with a zero step are left out, since the last check
        // divides by the step.
        if (step > 0) {
            QVERIFY(ticks.firstTick >= min - 1e-9);
            QVERIFY(ticks.firstTick < min + ticks.step);
            QVERIFY((max - min) / ticks.step <= maxDivisions + 1e-9);
        }
    }

    void defaultResultIsNaN()
    {
        const AxisTicks ticks;
        QVERIFY(std::isnan(ticks.firstTick));
        QVERIFY(std::isnan(ticks.step));
        QCOMPARE(ticks.labelExponent, -1);
    }

    void firstAvailableDataIndex_data()
    {
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<int>("expected");
        QTest::newRow("reference only") << QList<int> { 1 } << 1;
        // With no data set present the answer is 16, one past the last index, so callers must
        // check for it before using the result as an index.
        QTest::newRow("nothing") << QList<int> {} << 16;
        QTest::newRow("live and reference") << QList<int> { 0, 1 } << 0;
        // The lowest index wins whatever order the flags were set in: 15 is set first here, yet 3
        // is returned.
        QTest::newRow("best reference") << QList<int> { 15, 3 } << 3;
    }

    void firstAvailableDataIndex()
    {
        QFETCH(QList<int>, present);
        QFETCH(int, expected);
        FlagSource source;
        for (int index : present)
            source.flags[index] = true;
        QCOMPARE(int(source.firstAvailableDataIndex()), expected);
    }

    void dataSourceBase()
    {
        FlagSource source;
        QCOMPARE(source.cursorTimeMs(), 0.0);
        for (int index = 0; index < PlotDataSource::INDEX_COUNT; ++index)
            QVERIFY(!source.dataIndexColorOverride(PlotDataSource::DataIndex(index)));
        source.flags[PlotDataSource::INDEX_REALTIME_FIXED_WINDOW] = true;
        PlotTraceData out;
        source.getTimeSeries(PlotDataSource::INDEX_REFERENCE, 1, out);
        QVERIFY(out.values.empty());
        source.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, out);
        QCOMPARE(out.values.size(), size_t(4));

        // x values, the one member the renderers own, then the values: nothing more.
        auto &[xValues, rendererValue, values] = out;
        // The binding above needs one name for each member, so adding a member to PlotTraceData
        // stops this test from compiling. The address checks then fix the place of the first and
        // the last one.
        QCOMPARE(&xValues, &out.xValues);
        QCOMPARE(&values, &out.values);
        QCOMPARE(sizeof(rendererValue), size_t(4));

        // Both spies must exist before the cursor is moved, since a spy records only what is
        // emitted after its construction.
        QSignalSpy cursor(&source, &PlotDataSource::cursorTimeMsChanged);
        QSignalSpy updated(&source, &PlotDataSource::updated);
        source.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1500);
        QCOMPARE(cursor.count(), 1);
        QCOMPARE(updated.at(0).at(0).value<PlotDataSource::PlotUpdateReason>(),
                 PlotDataSource::REASON_CURSOR);

        // keyToValue returns -1 for an unknown name, so renaming an enumerator fails here just as
        // renumbering it does.
        const QMetaEnum index = QMetaEnum::fromType<PlotDataSource::DataIndex>();
        QCOMPARE(index.keyToValue("INDEX_ADDITIONAL_REFERENCE_12"), 14);
        QCOMPARE(index.keyToValue("INDEX_ADDITIONAL_REFERENCE_BEST"), 15);
        QCOMPARE(index.keyToValue("INDEX_ADDITIONAL_REFERENCE_COUNT"), 13);
        const QMetaEnum reason = QMetaEnum::fromType<PlotDataSource::PlotUpdateReason>();
        QCOMPARE(reason.keyToValue("REASON_VIEW"), 8);
        const QMetaProperty property
            = source.metaObject()->property(source.metaObject()->indexOfProperty("cursorTimeMs"));
        // The property is read-only through the meta-object, although C++ code can still call
        // set_cursorTimeMs as FlagSource does.
        QVERIFY(!property.isWritable());
    }

    void displayToUserCategory()
    {
        QCOMPARE(QByteArray(displayToUser().categoryName()), QByteArray("displayToUser"));
        QVERIFY(displayToUser().isInfoEnabled());
        QVERIFY(displayToUser().isDebugEnabled());
    }
};

QTEST_GUILESS_MAIN(TestAxisTicks)
#include "tst_axisticks.moc"
