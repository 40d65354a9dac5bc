/*
 * Checks when a PlotXYView asks to be repainted, how it follows its sources and configuration, and
 * what reaches the renderer. Repaints are read from the item's private dirty flags and not from
 * drawn frames, so most checks clear the flags, trigger one change and read them again.
 * Synchronisation is called by hand on an XYRenderer, with no window involved. The tests of
 * decimal places create the item from QML, because completion and the lookup of the catalogue in
 * the context need an engine.
 */
#include "testcatalogue.h"
#include "xyfixture.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <private/qquickitem_p.h>

using namespace zktest;

namespace {

// Whether the item asked for a repaint since the last call; clears the request.
bool repaintRequested(QQuickItem *item)
{
    // No window draws these items, so nothing else clears the flags and a request stays set until
    // it is read here. That makes two calls in a row differ: the first reports the request and the
    // second finds none.
    QQuickItemPrivate *d = QQuickItemPrivate::get(item);
    const bool requested = d->dirtyAttributes & QQuickItemPrivate::Content;
    d->dirtyAttributes = 0;
    return requested;
}

} // namespace

class TestPlotView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<PlotDataSource::PlotUpdateReason>(); }

    // Window moves and new samples repaint only when the real-time data is on show.
    void repaintByReason_data()
    {
        QTest::addColumn<bool>("realTime");
        QTest::addColumn<int>("indexes"); // cursor, legend and selected index alike
        QTest::addColumn<int>("legend");
        // Passed as a number and cast to PlotUpdateReason in the test; the row names say which is
        // meant, such as 4 for a changed series and 6 for new data.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("window, real time hidden") << false << 1 << 1 << 5 << true << false;
        QTest::newRow("new data, real time hidden") << false << 1 << 1 << 6 << true << false;
        QTest::newRow("series changed, real time hidden") << false << 1 << 1 << 4 << true << true;
        QTest::newRow("view, real time hidden") << false << 1 << 1 << 8 << true << true;
        QTest::newRow("cursor, real time hidden") << false << 1 << 1 << 1 << true << true;
        // Index 0 is the real-time data. A legend or cursor pointing at it counts as showing it
        // even with its traces hidden, so the window move repaints here but not in the first row.
        QTest::newRow("window, legend on real time") << false << 1 << 0 << 5 << true << true;
        QTest::newRow("new data, cursor on real time") << false << 0 << 1 << 6 << true << true;
        QTest::newRow("window, real time shown") << true << 1 << 1 << 5 << true << true;
        // Real time is fully on show in both hidden rows, so visibility alone holds back the
        // repaint.
        QTest::newRow("hidden item, series changed") << true << 0 << 0 << 4 << false << false;
        QTest::newRow("hidden item, new data") << true << 0 << 0 << 6 << false << false;
    }

    void repaintByReason()
    {
        QFETCH(bool, realTime);
        QFETCH(int, indexes);
        QFETCH(int, legend);
        QFETCH(int, reason);
        QFETCH(bool, visible);
        QFETCH(bool, repaints);
        PlotXYView view;
        RecordingSource source;
        view.set_plotData(&source);
        view.set_realTimeTracesVisible(realTime);
        view.set_cursorDataIndex(indexes);
        view.set_selectedDataIndex(indexes);
        view.set_legendDataIndex(legend);
        view.setVisible(visible);
        // The setters above can request a repaint themselves. Clearing that request leaves only
        // the effect of the signal to be measured.
        repaintRequested(&view);
        Q_EMIT source.updated(PlotDataSource::PlotUpdateReason(reason));
        QCOMPARE(repaintRequested(&view), repaints);
    }

    // Both sources and the configuration reach the item; one source set twice is followed once,
    // and a replaced one stays connected.
    void connections()
    {
        PlotXYView view;
        RecordingSource first;
        RecordingSource second;
        PlotConfig config;
        // The same source is set, unset, set again and then made secondary. A connection per call
        // would run the item's slot several times for each update, so the receiver count has to
        // stay at one.
        view.set_plotData(&first);
        view.set_plotData(nullptr);
        view.set_plotData(&first);
        view.set_plotDataSecondary(&first);
        QCOMPARE(first.updatedReceivers(), 1);
        view.set_plotData(&second);
        view.set_plotConfig(&config);
        repaintRequested(&view);
        // The first source is no longer primary but is still the secondary one, so its updates
        // must go on reaching the item.
        Q_EMIT first.updated(PlotDataSource::REASON_VIEW);
        QVERIFY(repaintRequested(&view));
        Q_EMIT second.updated(PlotDataSource::REASON_VIEW);
        QVERIFY(repaintRequested(&view));
        config.notifyPlotsOfChange();
        QVERIFY(repaintRequested(&view));
        // Unlike colours and switches, the three index setters request a repaint themselves. Each
        // check also clears the flag, so no result is carried over to the next.
        view.set_selectedDataIndex(3);
        QVERIFY(repaintRequested(&view));
        view.set_legendDataIndex(3);
        QVERIFY(repaintRequested(&view));
        view.set_cursorDataIndex(3);
        QVERIFY(repaintRequested(&view));
        view.repaint();
        QVERIFY(repaintRequested(&view));
    }

    // Sources and configurations belong to others and may go at any time: a destroyed one
    // reads as unset, says so, and the next frame's synchronisation reads nothing of it.
    void destroyedObjectsReadAsUnset()
    {
        PlotXYView view;
        auto source = std::make_unique<RecordingSource>();
        auto config = std::make_unique<PlotConfig>();
        view.set_plotData(source.get());
        view.set_plotDataSecondary(source.get());
        view.set_plotConfig(config.get());
        XYRenderer renderer;
        // Synchronising while everything is alive gives the renderer the chance to pick up the
        // objects. The later calls then show that it does not return to one that has been
        // destroyed.
        renderer.synchronize(&view);

        // Only the axis goes and its configuration stays, so the configuration must report the
        // missing axis as null and synchronisation must cope with a partial configuration.
        delete config->xAxis();
        QCOMPARE(config->xAxis(), nullptr);
        renderer.synchronize(&view);

        QSignalSpy primary(&view, &PlotView::plotDataChanged);
        QSignalSpy secondary(&view, &PlotView::plotDataSecondaryChanged);
        QSignalSpy configuration(&view, &PlotView::plotConfigChanged);
        repaintRequested(&view);
        // One source fills both roles, so its destruction has to clear both properties and send
        // one change signal for each. The signal carries the new value, null, and the item asks
        // for a repaint to drop the old traces.
        source.reset();
        QCOMPARE(view.plotData(), nullptr);
        QCOMPARE(view.plotDataSecondary(), nullptr);
        QCOMPARE(primary.count(), 1);
        QCOMPARE(primary.first().first().value<PlotDataSource *>(), nullptr);
        QCOMPARE(secondary.count(), 1);
        QVERIFY(repaintRequested(&view));
        renderer.synchronize(&view);
        config.reset();
        QCOMPARE(view.plotConfig(), nullptr);
        QCOMPARE(configuration.count(), 1);
        renderer.synchronize(&view);

        // A new source is taken and followed as before.
        RecordingSource next;
        QVERIFY(view.set_plotData(&next));
        repaintRequested(&view);
        Q_EMIT next.updated(PlotDataSource::REASON_VIEW);
        QVERIFY(repaintRequested(&view));
    }

    // Colours and switches wait for the next repaint; a focus change is one.
    void colourWaitsForRepaint()
    {
        PlotXYView view;
        repaintRequested(&view);
        view.set_backgroundColor(Qt::darkRed);
        view.set_dataLineWidth(4);
        view.set_showLegend(false);
        // The three setters store their values without requesting a frame, so code that changes
        // them alone must call repaint or wait for another cause.
        QVERIFY(!repaintRequested(&view));
        view.setFocus(true);
        QVERIFY(repaintRequested(&view));
        XYRenderer renderer;
        // Synchronisation reads the item's current settings, so everything changed since the last
        // frame arrives together.
        renderer.synchronize(&view);
        QCOMPARE(renderer.backgroundColor, QColor(Qt::darkRed));
        QCOMPARE(renderer.darkBackground, true);
        QCOMPARE(renderer.dataLineWidth, 4);
    }

    void defaults()
    {
        PlotXYView view;
        QCOMPARE(view.backgroundColor(), QColor(Qt::black));
        QCOMPARE(view.foregroundColor(), QColor(Qt::white));
        QCOMPARE(view.cursorColor(), QColor(Qt::yellow));
        QCOMPARE(view.focusColor(), QColor(Qt::blue));
        QVERIFY(view.realTimeTracesVisible());
        QVERIFY(!view.referenceBestTracesVisible());
        QVERIFY(view.showXAxisLabel() && view.showYAxisLabel() && view.showLegend());
        QCOMPARE(view.dataLineWidth(), 1);
        QVERIFY(view.mirrorVertically());
        QVERIFY(view.textureFollowsItemSize());
        // The plotting area is a null rectangle on a new item, so code that uses it must allow for
        // one that is still empty.
        QCOMPARE(view.plottingSurfaceRect(), QRect());
        QCOMPARE(view.acceptedMouseButtons(), Qt::LeftButton | Qt::RightButton);
        QVERIFY(view.acceptHoverEvents());
    }

    // Decimal places come from the catalogue at completion and on every "series changed", except
    // for rows that override them; the z list is left alone. Without the catalogue nothing
    // changes, and it is looked for again next time.
    void decimals()
    {
        TestCatalogue catalogue;
        // The last argument is the number of decimal places. 1 and 4 both differ from the 3 that
        // rows start with, so a refresh is visible in either list.
        catalogue.addChannel(TestChannel(SpeedId, "Speed", "km/h", 1));
        catalogue.addChannel(TestChannel(GearId, "Gear", {}, 4));
        QVERIFY(catalogue.load());
        QQmlEngine engine;
        PlotConfig config;
        config.getXSeriesConfig(0)->set_seriesId(SpeedId);
        config.getYSeriesConfig(0)->set_seriesId(GearId);
        config.getYSeriesConfig(1)->set_seriesId(GearId);
        // This row has the same channel as the one before it, so only the override can explain a
        // different result.
        config.getYSeriesConfig(1)->set_overrideChannelManager(true);
        config.getYSeriesConfig(1)->set_decPlaces(7);
        // The z list is given a row before at(0) is used. The row names a known channel, so its
        // unchanged 3 places below mean that the list was skipped and not that the lookup failed.
        config.zSeries()->resizeRows(1, &config);
        config.zSeries()->at(0)->set_seriesId(GearId);
        RecordingSource source;
        engine.rootContext()->setContextProperty("testConfig", &config);
        engine.rootContext()->setContextProperty("source", &source);
        QQmlComponent component(&engine);
        component.setData(
            "import Zelkor.View\nPlotXYView { plotConfig: testConfig; plotData: source }",
            QUrl("qrc:/tst/Plot.qml"));
        // Creation also completes the item, which is the first attempt to find the catalogue.
        // Declared after the engine, the configuration and the source, the item is destroyed
        // before them.
        std::unique_ptr<QObject> plot(component.create());
        QVERIFY2(plot, qPrintable(component.errorString()));
        // No catalogue in the context yet: nothing changed.
        QCOMPARE(config.getXSeriesConfig(0)->decPlaces(), 3u);

        // The item already exists, so it can only see this property by looking the name up again
        // at the next "series changed".
        engine.rootContext()->setContextProperty("channelManager", catalogue.manager());
        QSignalSpy decimalsChanged(config.getYSeriesConfig(0), &PlotSeriesConfig::decPlacesChanged);
        Q_EMIT source.updated(PlotDataSource::REASON_SERIES_CHANGED);
        QCOMPARE(config.getXSeriesConfig(0)->decPlaces(), 1u);
        QCOMPARE(config.getYSeriesConfig(0)->decPlaces(), 4u);
        QCOMPARE(decimalsChanged.count(), 1);
        QCOMPARE(config.getYSeriesConfig(1)->decPlaces(), 7u);
        QCOMPARE(config.zSeries()->at(0)->decPlaces(), 3u);
        // Unchanged counts announce nothing; other reasons do not refresh.
        Q_EMIT source.updated(PlotDataSource::REASON_SERIES_CHANGED);
        QCOMPARE(decimalsChanged.count(), 1);
        // Setting 2 by hand makes a refresh detectable: it stays after new data, and the
        // catalogue's 4 comes back after a changed series.
        config.getYSeriesConfig(0)->set_decPlaces(2);
        Q_EMIT source.updated(PlotDataSource::REASON_NEW_DATA);
        QCOMPARE(config.getYSeriesConfig(0)->decPlaces(), 2u);
        // A hidden item asks for no repaint but still refreshes its decimal places, so the
        // configuration is up to date when the item is shown again.
        qobject_cast<QQuickItem *>(plot.get())->setVisible(false);
        Q_EMIT source.updated(PlotDataSource::REASON_SERIES_CHANGED);
        QCOMPARE(config.getYSeriesConfig(0)->decPlaces(), 4u);
    }

    void decimalsAtCompletion()
    {
        TestCatalogue catalogue;
        catalogue.addChannel(TestChannel(GearId, "Gear", {}, 2));
        QVERIFY(catalogue.load());
        QQmlEngine engine;
        PlotConfig config;
        config.getYSeriesConfig(0)->set_seriesId(GearId);
        // The catalogue is in the context before the item is created, and no source is attached,
        // so completion alone has to fill in the decimal places.
        engine.rootContext()->setContextProperty("channelManager", catalogue.manager());
        engine.rootContext()->setContextProperty("testConfig", &config);
        QQmlComponent component(&engine);
        component.setData("import Zelkor.View\nPlotXYView { plotConfig: testConfig }",
                          QUrl("qrc:/tst/Plot.qml"));
        std::unique_ptr<QObject> plot(component.create());
        QVERIFY2(plot, qPrintable(component.errorString()));
        QCOMPARE(config.getYSeriesConfig(0)->decPlaces(), 2u);
        // Rows without a channel take what the catalogue says of none.
        QCOMPARE(config.getYSeriesConfig(1)->decPlaces(), 0u);
    }
};

// Quick items need a GUI application, so this test cannot use the guiless main.
QTEST_MAIN(TestPlotView)
#include "tst_plotview.moc"
