/*
 * Exercises XYRenderer and the PlotXYView it reads, by calling the renderer's methods and
 * inspecting its fields instead of looking at pixels. The stateful tests set up a configuration
 * and one or two data sources, send events to the view, and then call synchronize(), which copies
 * settings, samples and pointer state into the renderer. The same call passes results the other
 * way: the plot rectangle goes to the view and cursor requests go to the source. View and source
 * changes must therefore come before the synchronize() whose effect is checked. Tick layout, pixel
 * mapping, drawing order and the text caches are tested on the renderer alone, mostly from tables
 * of rows.
 */
#include "logcapture.h"
#include "xyfixture.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

using namespace zktest;

namespace {

// Unlike an id of 0, which leaves a row's trace untouched, this id makes synchronize() reset the
// row's cursor values; noChannel() checks both.
constexpr ZelkorId::Raw NoChannel = XYRenderer::NoChannelId;

// A plot of 400 x 300 in a window that is never shown: the renderer is synchronised by hand on
// this thread, as Qt Quick does while the GUI thread waits.
struct Plot
{
    // Gives the view a fixed size and one x/y channel pair, so that a single synchronize() is
    // enough to fetch a trace. The x range ends at 100, which the expected cursor values rely on.
    // The y range is left as the configuration has it, and a test that needs a certain y range
    // sets it itself.
    Plot()
    {
        view.setParentItem(window.contentItem());
        view.setSize(QSizeF(400, 300));
        view.set_plotConfig(&config);
        config.getXSeriesConfig(0)->set_seriesId(SpeedId);
        config.getXSeriesConfig(0)->set_displayMax(100);
        config.getYSeriesConfig(0)->set_seriesId(GearId);
    }

    // For a press, button alone is enough, because it is also merged into the held buttons. A move
    // has no causing button, so a drag passes NoButton and names the pressed button in held.
    // sendEvent() delivers directly, so the view has handled the event when this returns.
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at,
               Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(type, at, at, button, held | button, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void hover(QEvent::Type type, QPointF at)
    {
        QHoverEvent event(type, at, at, QPointF());
        QCoreApplication::sendEvent(&view, &event);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // view goes before the configuration it points to and before the window whose content item is
    // its parent.
    QQuickWindow window;
    PlotConfig config;
    PlotXYView view;
    XYRenderer renderer;
};

} // namespace

// The class has no members that hold state. Each test builds its own Plot or renderer, so table
// rows can run alone or in any order.
class TestXYRenderer : public QObject
{
    Q_OBJECT

private slots:
    // Registration under this name lets queued signals carry the type.
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    void labels_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("label");
        QTest::newRow("from the source") << true << ""
                                         << ""
                                         << "ch145 (u)";
        // Overriding the name replaces the whole label, so the source's units disappear as well
        // unless units are overridden too.
        QTest::newRow("name override") << true << "Brake"
                                       << ""
                                       << "Brake";
        QTest::newRow("both overrides") << true << "Brake"
                                        << "bar"
                                        << "Brake (bar)";
        // A units override has no effect without a name override: the label stays entirely the
        // source's.
        QTest::newRow("units override alone") << true << ""
                                              << "bar"
                                              << "ch145 (u)";
        QTest::newRow("no source") << false << ""
                                   << ""
                                   << "";
        QTest::newRow("no source, name override") << false << "Brake"
                                                  << ""
                                                  << "Brake";
    }

    void labels()
    {
        QFETCH(bool, withSource);
        QFETCH(QString, name);
        QFETCH(QString, units);
        QFETCH(QString, label);
        Plot plot;
        RecordingSource source;
        if (withSource)
            plot.view.set_plotData(&source);
        PlotSeriesConfig *y = plot.config.getYSeriesConfig(0);
        y->set_nameOverride(name);
        y->set_unitsOverride(units);
        // Differs from the source's answer only if GearId % 5 is not 2; the last check uses it to
        // tell the row's own setting from the source's.
        y->set_decPlaces(2);
        plot.renderer.synchronize(&plot.view);
        QCOMPARE(plot.renderer.ySeries[0].label.text(), label);
        // Without a source the row's own decimals stand.
        QCOMPARE(plot.renderer.ySeries[0].decPlaces, withSource ? int(GearId % 5) : 2);
    }

    // Series settings are copied with ordered ranges; the x series adds its second scale only
    // where the x axis permits it; y lists are cut at 16 rows.
    void seriesSettings()
    {
        Plot plot;
        PlotSeriesConfig *x = plot.config.getXSeriesConfig(0);
        // Minimum and maximum are given in reverse on purpose. The renderer must swap them to 0
        // and 100, since its range is expected in ascending order.
        x->set_displayMin(100);
        x->set_displayMax(0);
        x->set_displayColor("#ff8000");
        x->set_additionalScaleVisible(true);
        x->set_additionalScaleMultiplier(3.6);
        x->set_additionalScaleName("Speed");
        x->set_additionalScaleUnits("m/s");
        x->set_referenceLineMaxVisible(true);
        x->set_referenceLineMax(70);
        PlotSeriesConfig *y = plot.config.getYSeriesConfig(1);
        y->set_displayMin(5);
        y->set_displayMax(-5);
        // An unreadable colour must arrive as an invalid QColor, not as some default, so that
        // drawing code can tell that no colour was given.
        y->set_displayColor("no such colour");
        plot.config.yAxis()->set_majorDivisions(4);
        plot.config.yAxis()->set_isVisible(false);
        XYRenderer &r = plot.renderer;
        // These are the renderer's own starting values. After synchronisation the y axis has 4 and
        // 5 instead, although the test sets only the 4: the 5 comes from the configuration, which
        // shows that both numbers are copied.
        QCOMPARE(r.xAxis.majorDivisions, 5);
        QCOMPARE(r.xAxis.minorDivisions, 10);
        r.synchronize(&plot.view);
        QCOMPARE(r.xSeries.rangeMin, 0.0);
        QCOMPARE(r.xSeries.rangeMax, 100.0);
        QCOMPARE(r.xSeries.colourOnDark, QColor("#ff8000"));
        QCOMPARE(r.xSeries.colourOnLight, QColor("#ff8000"));
        QVERIFY(r.xSeries.additionalScaleVisible);
        QCOMPARE(r.xSeries.additionalScaleMultiplier, 3.6);
        QCOMPARE(r.xSeries.additionalScaleLabel.text(), "Speed (m/s)");
        QVERIFY(r.xSeries.referenceLineMaxVisible);
        QCOMPARE(r.xSeries.referenceLineMax, 70.0);
        QCOMPARE(r.ySeries[1].rangeMin, -5.0);
        QCOMPARE(r.ySeries[1].rangeMax, 5.0);
        QVERIFY(!r.ySeries[1].colourOnDark.isValid());
        // The configuration starts with 8 rows. All of them are counted, including those with no
        // channel.
        QCOMPARE(r.ySeriesCount, 8);
        QCOMPARE(r.yAxis.majorDivisions, 4);
        QCOMPARE(r.yAxis.minorDivisions, 5);
        QVERIFY(!r.yAxis.isVisible);
        QVERIFY(r.synchronised.load());

        // The series still asks for its second scale here, so the scale disappears through the
        // axis setting alone. Both flags must be set for it to show.
        plot.config.xAxis()->set_additionalScaleVisible(false);
        plot.config.ySeries()->resizeRows(20, &plot.config);
        r.synchronize(&plot.view);
        QVERIFY(!r.xSeries.additionalScaleVisible);
        QCOMPARE(r.ySeriesCount, 16);

        // Without a configuration the series keep what they had.
        plot.view.set_plotConfig(nullptr);
        // Colours belong to the view and not to the configuration, so they are still taken over
        // when the configuration is null.
        plot.view.set_foregroundColor(Qt::green);
        r.synchronize(&plot.view);
        QCOMPARE(r.ySeriesCount, 16);
        QCOMPARE(r.xSeries.rangeMax, 100.0);
        QCOMPARE(r.foregroundColor, QColor(Qt::green));
        // Grid colours are not set separately: they are the foreground colour at 35 % opacity for
        // major lines and 10 % for minor ones.
        QCOMPARE(r.gridMajorColor, QColor::fromRgbF(0, 1, 0, 0.35f));
        QCOMPARE(r.gridMinorColor, QColor::fromRgbF(0, 1, 0, 0.1f));
    }

    // Where both sources have a data index, the secondary one's traces win; cursor values come
    // from the source's cursor at the x channel.
    void sources_data()
    {
        QTest::addColumn<bool>("loggerSecondary");
        QTest::newRow("logger secondary") << true;
        QTest::newRow("logger primary") << false;
    }

    void sources()
    {
        QFETCH(bool, loggerSecondary);
        Plot plot;
        PlotFixture data;
        // At 15000 ms these functions give speed 150 and gear 15, values that the two fixed
        // samples of the other source cannot produce.
        data.record([](qulonglong t) { return double(t) / 100; },
                    [](qulonglong t) { return double(t) / 1000; });
        data.pause();
        RecordingSource fixed;
        fixed.appendToSeries(1, 2);
        fixed.appendToSeries(3, 4);
        // The cast gives both branches of the conditional a common pointer type, as the two
        // sources are of different classes.
        plot.view.set_plotData(loggerSecondary ? static_cast<PlotDataSource *>(&fixed)
                                               : data.presenter.get());
        plot.view.set_plotDataSecondary(
            loggerSecondary ? static_cast<PlotDataSource *>(data.presenter.get()) : &fixed);
        XYRenderer &r = plot.renderer;
        r.synchronize(&plot.view);
        QVERIFY(r.availableIndexes[0]);
        // Both sources offer data index 0 and no other, so the two sets of indexes merge into a
        // single flag.
        QCOMPARE(std::count(r.availableIndexes.begin(), r.availableIndexes.end(), true), 1);
        const PlotTraceData &samples = r.traces[0][0].samples;
        if (loggerSecondary) {
            PlotTraceData expected;
            data.presenter->getXYSeries(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, SpeedId,
                                        GearId, expected);
            // Two empty series would compare equal, so the reference must first be shown to hold
            // samples.
            QVERIFY(expected.values.size() > 5);
            QCOMPARE(samples.xValues, expected.xValues);
            QCOMPARE(samples.values, expected.values);
            // The logger's cursor at 15000 ms: speed 150, and no value at a value while paused.
            QCOMPARE(r.traces[0][0].cursorX, 150.0f);
            QCOMPARE(r.traces[0][0].cursorY, 0.0f);
        } else {
            QCOMPARE(samples.xValues, (std::vector<float> { 1, 3 }));
            QCOMPARE(samples.values, (std::vector<float> { 2, 4 }));
            // The cursor value follows the source that won the index. If the logger were still
            // asked, this would be 150.
            QCOMPARE(r.traces[0][0].cursorX, 0.0f);
        }
        // Rows without a channel are not fetched.
        QVERIFY(r.traces[0][1].samples.values.empty());
    }

    // The no-channel id zeroes the cursor values and fetches nothing; an id of 0 changes nothing.
    void noChannel()
    {
        Plot plot;
        RecordingSource source;
        source.appendToSeries(1, 2);
        plot.view.set_plotData(&source);
        XYRenderer &r = plot.renderer;
        // The nines mark values left over from an earlier pass. Row 1 has the no-channel id and
        // must lose them, while row 2 has an id of 0 and must keep its own.
        r.traces[0][1].cursorX = 9;
        r.traces[0][1].cursorY = 9;
        r.traces[0][2].cursorX = 9;
        plot.config.getYSeriesConfig(1)->set_seriesId(NoChannel);
        r.synchronize(&plot.view);
        QCOMPARE(r.traces[0][1].cursorX, 0.0f);
        QCOMPARE(r.traces[0][1].cursorY, 0.0f);
        QVERIFY(r.traces[0][1].samples.values.empty());
        QCOMPARE(r.traces[0][2].cursorX, 9.0f);
        QCOMPARE(r.traces[0][0].samples.values.size(), std::size_t(1));

        // With no x channel even row 0 is skipped. The source now holds two samples, so a size of
        // 1 below means that the old trace was neither fetched again nor cleared.
        plot.config.getXSeriesConfig(0)->set_seriesId(NoChannel);
        source.appendToSeries(3, 4);
        r.synchronize(&plot.view);
        QCOMPARE(r.traces[0][0].samples.values.size(), std::size_t(1));
    }

    // The plot area before the first paint is the item; the window learns it in item pixels.
    void plottingSurface()
    {
        Plot plot;
        QSignalSpy changed(&plot.view, &PlotXYView::plottingSurfaceRectChanged);
        plot.renderer.synchronize(&plot.view);
        QCOMPARE(plot.renderer.plotRect, QRect(0, 0, 400, 300));
        QCOMPARE(plot.view.plottingSurfaceRect(), QRect(0, 0, 400, 300));
        // Stands in for what painting would store once the axis bands are known, here 60 pixels on
        // the left and 40 at the bottom.
        plot.renderer.plotRect = QRect(60, 0, 340, 260);
        plot.renderer.synchronize(&plot.view);
        plot.renderer.synchronize(&plot.view);
        QCOMPARE(plot.view.plottingSurfaceRect(), QRect(60, 0, 340, 260));
        // Three synchronisations but two different rectangles: the view signals only when the
        // rectangle really changes.
        QCOMPARE(changed.count(), 2);
    }

    // A press sends one cursor request per new position, at the x value under the pointer, for
    // data index 2.
    void pressAndDrag()
    {
        Plot plot;
        RecordingSource source;
        plot.view.set_plotData(&source);
        XYRenderer &r = plot.renderer;
        r.synchronize(&plot.view);
        QVERIFY(source.cursorRequests.isEmpty());
        // The view rounds the position to whole pixels, so 199.6 becomes 200. The release and
        // press at exactly 200 further down therefore count as the same position and send no new
        // request.
        plot.mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(199.6, 10));
        QCOMPARE(plot.view.pressPosition(), QPoint(200, 10));
        r.synchronize(&plot.view);
        r.synchronize(&plot.view);
        QCOMPARE(source.cursorRequests.size(), 1);
        const auto [index, id, value] = source.cursorRequests.first();
        QCOMPARE(index, 2);
        QCOMPARE(id, SpeedId);
        // The divisor is 399 and not 400, because pixel 399 is the last one inside and stands for
        // the maximum. Pixel 200 thus gives about 50.13.
        QCOMPARE(value, 200.0 * 100 / 399);
        plot.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(200, 10));
        plot.mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(200, 10));
        r.synchronize(&plot.view);
        QCOMPARE(source.cursorRequests.size(), 1);
        // Dragging: one request per synchronisation in which the rounded position moved.
        plot.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(210, 10), Qt::LeftButton);
        // Both moves happen before the next synchronisation, so only the later position, 220,
        // reaches the source.
        plot.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(220, 10), Qt::LeftButton);
        r.synchronize(&plot.view);
        // Here x still rounds to 220 and only y changes, from 10 to 11. That is enough for another
        // request, which brings the total to three: the press, the move to 220 and this one.
        plot.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(220.2, 11), Qt::LeftButton);
        r.synchronize(&plot.view);
        QCOMPARE(source.cursorRequests.size(), 3);
        // Moving without the button does nothing.
        plot.mouse(QEvent::MouseMove, Qt::NoButton, QPointF(5, 5));
        QCOMPARE(plot.view.pressPosition(), QPoint(220, 11));
    }

    // The right button switches the crosshair; hovering then shows it with the values there.
    void crosshair()
    {
        Plot plot;
        RecordingSource source;
        plot.view.set_plotData(&source);
        // A y range of 0 to 10 differs from the x range, so mixing up the two axes would show in
        // the hover texts.
        plot.config.getYSeriesConfig(0)->set_displayMax(10);
        XYRenderer &r = plot.renderer;
        plot.hover(QEvent::HoverMove, QPointF(100, 150));
        QVERIFY(!plot.view.crosshairVisible());
        plot.mouse(QEvent::MouseButtonPress, Qt::RightButton, QPointF(1, 1));
        QVERIFY(plot.view.crosshairEnabled());
        QVERIFY(!plot.view.crosshairVisible());
        plot.hover(QEvent::HoverEnter, QPointF(100, 150));
        QVERIFY(plot.view.crosshairVisible());
        // Rounds to (100, 150), the same pixel as the hover before it.
        plot.hover(QEvent::HoverMove, QPointF(100.4, 149.5));
        QCOMPARE(plot.view.hoverPosition(), QPoint(100, 150));
        r.synchronize(&plot.view);
        QVERIFY(r.crosshairVisible);
        QCOMPARE(r.hoverPoint, QPointF(100, 150));
        QCOMPARE(r.hoverXText, QString::number(100.0 * 100 / 399, 'f', 1));
        // Pixel rows count downwards and values upwards, so row 150 lies 149 above the bottom row
        // 299, which gives 149 * 10 / 299, or about 4.98.
        QCOMPARE(r.hoverYText, QString::number(149.0 * 10 / 299, 'f', int(GearId % 5)));
        plot.hover(QEvent::HoverLeave, QPointF(100, 150));
        QVERIFY(!plot.view.crosshairVisible());
        // Leaving only hid the crosshair and did not switch it off, so the pointer can return
        // without another right press. The press that follows must then clear both the enabled and
        // the visible state.
        plot.hover(QEvent::HoverEnter, QPointF(100, 150));
        plot.mouse(QEvent::MouseButtonPress, Qt::RightButton, QPointF(1, 1));
        QVERIFY(!plot.view.crosshairEnabled());
        QVERIFY(!plot.view.crosshairVisible());
        r.synchronize(&plot.view);
        QVERIFY(!r.crosshairVisible);
        // Right presses never move the cursor.
        QVERIFY(source.cursorRequests.isEmpty());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("step");
        QTest::newRow("left") << int(Qt::Key_Left) << false << -3;
        QTest::newRow("shift left") << int(Qt::Key_Left) << true << -10;
        QTest::newRow("right") << int(Qt::Key_Right) << false << 3;
        QTest::newRow("shift right") << int(Qt::Key_Right) << true << 10;
        // A step of 0 marks a key that must send nothing.
        QTest::newRow("up") << int(Qt::Key_Up) << false << 0;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, step);
        Plot plot;
        RecordingSource source;
        plot.view.set_plotData(&source);
        // No synchronize() is needed here: unlike a press, a key reaches the source straight from
        // the view.
        plot.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        if (step == 0) {
            QVERIFY(source.steps.isEmpty());
            return;
        }
        QCOMPARE(source.steps.size(), 1);
        QCOMPARE(source.steps.first(), std::make_tuple(0, SpeedId, step));
        // Without a configuration there is no x channel to step along.
        plot.view.set_plotConfig(nullptr);
        plot.key(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(source.steps.size(), 1);
    }

    // Nice ticks; the last major value below max; bounded however small the step.
    void tickLayout_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("pixels");
        QTest::addColumn<int>("minorCount");
        // 100 is missing because a major tick on the maximum itself is left out.
        const QList<double> tens { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90 };
        QList<double> across;
        QList<double> upward;
        for (int k = 0; k < 10; ++k) {
            across << 10 + 40.0 * k;
            // A vertical axis runs against the pixel direction: value 0 sits at 410, the far end,
            // and each step of 10 goes 40 pixels up.
            upward << 10 + 400 - 40.0 * k;
        }
        QTest::newRow("0 to 100") << 0.0 << 100.0 << 10 << 5 << false << tens << across << 50;
        QTest::newRow("vertical") << 0.0 << 100.0 << 10 << 5 << true << tens << upward << 50;
        QTest::newRow("no minor") << 0.0 << 100.0 << 10 << 0 << false << tens << across << 0;
        // Above an upper limit the minor ticks are dropped altogether rather than reduced, while
        // the major ones stay.
        QTest::newRow("101 minor") << 0.0 << 100.0 << 10 << 101 << false << tens << across << 0;
        QTest::newRow("zero range")
            << 5.0 << 5.0 << 10 << 5 << false << QList<double>() << QList<double>() << 0;
        QTest::newRow("no major") << 0.0 << 100.0 << 0 << 5 << false << QList<double>()
                                  << QList<double>() << 0;
        // NaN and infinite limits give an empty layout, since no step can be derived from them.
        QTest::newRow("NaN") << std::nan("") << 100.0 << 10 << 5 << false << QList<double>()
                             << QList<double>() << 0;
        QTest::newRow("infinite") << 0.0 << std::numeric_limits<double>::infinity() << 10 << 5
                                  << false << QList<double>() << QList<double>() << 0;
    }

    void tickLayout()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, vertical);
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, pixels);
        QFETCH(int, minorCount);
        const XYRenderer::TickLayout layout
            = XYRenderer::computeTickLayout(10, 400, min, max, major, minor, vertical);
        QCOMPARE(QList<double>(layout.majorTickValues.begin(), layout.majorTickValues.end()),
                 values);
        QCOMPARE(QList<double>(layout.majorTickPixelPositions.begin(),
                               layout.majorTickPixelPositions.end()),
                 pixels);
        QCOMPARE(int(layout.minorTickPixelPositions.size()), minorCount);
        if (minorCount == 50) {
            // Every 8 pixels, the first of each interval on its major tick.
            QCOMPARE(layout.minorTickPixelPositions[0], pixels[0]);
            QCOMPARE(layout.minorTickPixelPositions[1], pixels[0] + (vertical ? -8 : 8));
            // With five minor ticks to an interval, index 5 opens the second interval: pixel 50
            // across, or 370 upwards.
            QCOMPARE(layout.minorTickPixelPositions[5], pixels[1]);
        }
    }

    // An axis a few units wide around 1e17 has a step below the spacing of doubles there.
    void tickLayoutEnds()
    {
        // Doubles near 1e17 are 16 apart, while a tenth of this range is 6.4. Adding so small a
        // step can leave the value unchanged, so a loop that only waits for the maximum might not
        // end. The count must stay within one more than the requested divisions.
        const XYRenderer::TickLayout layout
            = XYRenderer::computeTickLayout(0, 400, 1e17, 1e17 + 64, 10, 5, false);
        QVERIFY(layout.majorTickValues.size() <= 11);
        // Values and pixel positions are parallel lists, matched by index.
        QCOMPARE(layout.majorTickValues.size(), layout.majorTickPixelPositions.size());
        // Minor ticks before the first major one, when it does not lie at the start.
        const XYRenderer::TickLayout offset
            = XYRenderer::computeTickLayout(0, 400, 5, 105, 10, 5, false);
        // One unit is 4 pixels here and the axis starts at 5, so the major tick for 10 lies at 20.
        // Minor ticks are 2 units apart: 6 and 8 fall at 4 and 12, and 4 is left out because it
        // lies before the start.
        QCOMPARE(offset.majorTickValues.front(), 10.0);
        QCOMPARE(offset.majorTickPixelPositions.front(), 20.0);
        QCOMPARE(offset.minorTickPixelPositions.front(), 4.0);
        QCOMPARE(offset.minorTickPixelPositions[1], 12.0);
        QCOMPARE(offset.minorTickPixelPositions[2], 20.0);
    }

    void pixelMapping_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("origin") << 0.0 << 0.0 << QPoint(60, 300);
        QTest::newRow("middle") << 50.0 << 5.0 << QPoint(260, 150);
        // The fraction is cut off after the offset from the bottom is taken: 300 - 299.7 leaves
        // 0.3 and so row 0. Truncating 299.7 first would give row 1.
        QTest::newRow("truncated") << 0.1 << 9.99 << QPoint(60, 0);
        // NaN has no position, so it gets the lower limit of the clamp; the other coordinate is
        // still mapped normally.
        QTest::newRow("NaN") << std::nan("") << 5.0 << QPoint(-1000000, 150);
        // Clamping to a million either way keeps the conversion to int defined. A hugely negative
        // y ends up at the positive limit, because rows grow downwards.
        QTest::newRow("far out") << 1e300 << -1e300 << QPoint(1000000, 1000000);
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << 0.0
                                  << QPoint(-1000000, 300);
    }

    void pixelMapping()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QPoint, pixel);
        XYRenderer r;
        r.plotRect = QRect(60, 0, 400, 300);
        r.xSeries.rangeMax = 100;
        r.ySeries[0].rangeMax = 10;
        QCOMPARE(r.valueToPixel(x, y, 0), pixel);
        // The inverse, with right and bottom the last pixel inside.
        const auto [vx, vy] = r.pixelToValue(QPoint(260, 150), 0);
        // Not an exact inverse: mapping 50 gives pixel 260, but pixel 260 gives about 50.13, as
        // one direction scales by 400 and the other by 399.
        QCOMPARE(vx, 200.0 * 100 / 399);
        QCOMPARE(vy, 149.0 * 10 / 299);
        // A zero-width range maps every pair that uses it to (0, 0).
        r.ySeries[3].rangeMin = r.ySeries[3].rangeMax = 7;
        QCOMPARE(r.valueToPixel(x, y, 3), QPoint(0, 0));
        // In a plot one pixel wide the first and last columns coincide and the divisor would be 0.
        // Both values then become 0, even though the height is still usable.
        r.plotRect = QRect(60, 0, 1, 300);
        QCOMPARE(r.pixelToValue(QPoint(60, 10), 0), std::make_pair(0.0, 0.0));
    }

    void drawingOrder_data()
    {
        QTest::addColumn<QList<int>>("available");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("order");
        // The selected index goes last so that it is painted over the others. It trades places
        // with the last entry instead of the rest moving up, hence 3, 1, 0 and not 1, 3, 0.
        QTest::newRow("selected first") << QList<int> { 0, 1, 3 } << 0 << QList<int> { 3, 1, 0 };
        QTest::newRow("selected middle") << QList<int> { 0, 1, 3 } << 1 << QList<int> { 0, 3, 1 };
        QTest::newRow("selected last") << QList<int> { 0, 1, 3 } << 3 << QList<int> { 0, 1, 3 };
        // Selecting an index that has no data must neither add it nor disturb the order.
        QTest::newRow("selected absent") << QList<int> { 0, 2 } << 5 << QList<int> { 0, 2 };
        QTest::newRow("one index") << QList<int> { 4 } << 4 << QList<int> { 4 };
        QTest::newRow("none") << QList<int>() << 0 << QList<int>();
    }

    void drawingOrder()
    {
        QFETCH(QList<int>, available);
        QFETCH(int, selected);
        QFETCH(QList<int>, order);
        std::array<bool, XYRenderer::IndexCount> flags {};
        for (const int i : available)
            flags[std::size_t(i)] = true;
        const std::vector<int> drawn = XYRenderer::drawingOrder(flags, selected);
        QCOMPARE(QList<int>(drawn.begin(), drawn.end()), order);
    }

    // Past 256 entries the next lookup empties the label cache, says so once and inserts anew.
    void textCache()
    {
        XYRenderer r;
        for (int i = 0; i < 257; ++i)
            r.cachedStaticText(QString::number(i));
        // The size is checked before inserting: the 257th lookup found 256 entries, which is still
        // allowed, so the cache can hold 257 until the next call.
        QCOMPARE(r.staticTextCache.size(), 257);
        {
            LogCapture log;
            // This text was already cached, yet the lookup still flushes first, so the entry is
            // built again and is the only one left. The second lookup of the same text finds it
            // and logs nothing.
            QStaticText &entry = r.cachedStaticText("5");
            QCOMPARE(entry.text(), "5");
            QCOMPARE(entry.performanceHint(), QStaticText::AggressiveCaching);
            QCOMPARE(log.lines().filter("Static Text Cache Flush").size(), 1);
            QCOMPARE(r.cachedStaticText("5").text(), "5");
            QCOMPARE(log.lines().filter("Static Text Cache Flush").size(), 1);
        }
        QCOMPARE(r.staticTextCache.size(), 1);
        // Widths are measured once per text and kept.
        QFont font;
        font.setPixelSize(12);
        const QFontMetrics metrics(font);
        const int width = r.cachedTextWidth("Speed (km/h)", metrics);
        QCOMPARE(width, metrics.horizontalAdvance("Speed (km/h)"));
        font.setPixelSize(40);
        // The width is stored under the text alone, without the font, so asking again with a 40
        // pixel font still returns the width measured at 12 pixels.
        QCOMPARE(r.cachedTextWidth("Speed (km/h)", QFontMetrics(font)), width);
    }
};

// This main function creates the application object that the window and the font measurements
// need.
QTEST_MAIN(TestXYRenderer)
#include "tst_xyrenderer.moc"
