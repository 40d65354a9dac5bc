/*
 * Tests a plot data source that holds one hand-filled XY series and ignores the index and channel
 * ids it is asked for. Points are appended as doubles, announced through the updated signal and
 * handed out as float vectors. The remaining queries of the data source interface give neutral
 * answers, and cursor calls have no effect. The last test fills the series from QML through the
 * same slots.
 */
#include "staticplotpresenter.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

class TestStaticPlotPresenter : public QObject
{
    Q_OBJECT

private slots:
    // The reason travels through the signal spy as a QVariant, so its type is registered before
    // any test runs.
    void initTestCase() { qRegisterMetaType<PlotDataSource::PlotUpdateReason>(); }

    // The one series comes back for any index and ids; every change says "series changed" once.
    void series()
    {
        StaticPlotPresenter presenter;
        QSignalSpy updated(&presenter, &PlotDataSource::updated);
        presenter.appendToSeries(1, 2);
        presenter.appendToSeries(3, 4);
        QCOMPARE(updated.count(), 2);
        QCOMPARE(updated.last().at(0).value<PlotDataSource::PlotUpdateReason>(),
                 PlotDataSource::REASON_SERIES_CHANGED);
        for (auto index : { PlotDataSource::INDEX_REALTIME_FIXED_WINDOW,
                            PlotDataSource::INDEX_ADDITIONAL_REFERENCE_BEST }) {
            PlotTraceData out;
            // Stale content, which the call must replace and not append to.
            out.xValues = { 9, 9, 9 };
            presenter.getXYSeries(index, 7, 0x21000002, out);
            QCOMPARE(out.xValues, (std::vector<float> { 1, 3 }));
            QCOMPARE(out.values, (std::vector<float> { 2, 4 }));
        }
        presenter.clearSeries();
        // Clearing an already empty series still announces a change: two appends and two clears
        // make four signals.
        presenter.clearSeries();
        QCOMPARE(updated.count(), 4);
        PlotTraceData out;
        // An empty series must also empty the vectors it is given, not leave them alone.
        out.values = { 1 };
        presenter.getXYSeries(PlotDataSource::INDEX_REFERENCE, 1, 2, out);
        QVERIFY(out.xValues.empty());
        QVERIFY(out.values.empty());
    }

    void beyondSinglePrecision()
    {
        StaticPlotPresenter presenter;
        // Far beyond the float maximum of about 3.4e38, so the values come back as infinities with
        // their sign kept.
        presenter.appendToSeries(1e300, -1e300);
        PlotTraceData out;
        presenter.getXYSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 0, 0, out);
        QCOMPARE(out.xValues.at(0), std::numeric_limits<float>::infinity());
        QCOMPARE(out.values.at(0), -std::numeric_limits<float>::infinity());
    }

    // Everything but the XY series answers nothing, and the cursor never moves.
    void otherQueries()
    {
        StaticPlotPresenter presenter;
        presenter.appendToSeries(5, 6);
        QSignalSpy cursor(&presenter, &PlotDataSource::cursorTimeMsChanged);
        PlotTraceData out;
        // Unlike getXYSeries(), getTimeSeries() leaves the output as it is, so these two values
        // must still be there afterwards.
        out.values = { 1, 2 };
        presenter.getTimeSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, out);
        QCOMPARE(out.values, (std::vector<float> { 1, 2 }));
        const ChannelRange range
            = presenter.getValueRange(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1);
        QCOMPARE(range.min, 0.0);
        QCOMPARE(range.max, 0.0);
        QCOMPARE(presenter.getValueAtTime(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, 5), 0.0);
        QCOMPARE(presenter.getValueAtValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, 2, 5),
                 0.0);
        QCOMPARE(presenter.getCursorValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1), 0.0);
        const PlotDataSource::DataIndexFlags flags = presenter.availableDataIndexes();
        // Exactly one index is offered, and the next lines pin down which one.
        QCOMPARE(std::count(flags.begin(), flags.end(), true), 1);
        QVERIFY(flags[PlotDataSource::INDEX_REALTIME_FIXED_WINDOW]);
        QCOMPARE(presenter.firstAvailableDataIndex(), PlotDataSource::INDEX_REALTIME_FIXED_WINDOW);
        QVERIFY(!presenter.dataIndexColorOverride(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW));
        // Three ways to move the cursor, each with a non-zero argument. The position stays at 0
        // and no change is signalled.
        presenter.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 100);
        presenter.setCursorFromValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, 100);
        presenter.offsetCursorLogPosition(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 1, 3);
        QCOMPARE(presenter.cursorTimeMs(), 0.0);
        QCOMPARE(cursor.count(), 0);
        QCOMPARE(presenter.channelName(1), QString());
        QCOMPARE(presenter.channelUnits(1), QString());
        QCOMPARE(presenter.decPlaces(1), 0);
    }

    // A view fills the series by hand through the slots.
    void fromQml()
    {
        QQmlEngine engine;
        StaticPlotPresenter presenter;
        // Has to be set before the component is created, since its completion handler already uses
        // the name.
        engine.rootContext()->setContextProperty("staticPlot", &presenter);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nQtObject { Component.onCompleted: { staticPlot.clearSeries();"
            " for (let i = 0; i < 3; ++i) staticPlot.appendToSeries(i, i * i) } }",
            QUrl("qrc:/tst/Fill.qml"));
        // Component.onCompleted runs inside create(), so the series is complete when the call
        // returns. The handler appends i * i for 0, 1 and 2, which gives 0, 1, 4.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        PlotTraceData out;
        presenter.getXYSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 0, 0, out);
        QCOMPARE(out.values, (std::vector<float> { 0, 1, 4 }));
    }
};

QTEST_MAIN(TestStaticPlotPresenter)
#include "tst_staticplotpresenter.moc"
