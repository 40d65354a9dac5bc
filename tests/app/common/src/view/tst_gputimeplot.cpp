/*
 * Tests a time plot from three sides: the vertex stream and axis uniforms its renderer builds, the
 * geometry helpers for grid and decimation, and how keys, mouse and wheel change the presenter.
 * Most tests record two channels into a fixture and pause it, which gives a window of 10000 to
 * 20000 ms with the cursor at 15000. Drawing tests then synchronize a renderer with the plot
 * before reading the stream or uniforms. Expected streams come from the small builders at the top,
 * whose x is in milliseconds relative to the window's end, so the visible range is -10000 to 0.
 */
#include "gputimeplot.h"
#include "plotfixture.h"
#include "plotgeometry.h"
#include "plotrenderer.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace zktest;
using plotgeometry::packRgba;

// Lets the decimation rows hold float vectors: test columns are stored and fetched through Qt's
// meta type system.
Q_DECLARE_METATYPE(std::vector<float>)

namespace {

// Colours are packed with red in the highest byte and alpha in the lowest, so the trailing FF
// means opaque. White is what a trace gets when the colour list has no entry for its slot. Yellow
// is the cursor colour, which configure() leaves at the plot's own setting.
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t Blue = 0x0000FFFFu;
constexpr std::uint32_t Grid = 0x202020FFu;
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Yellow = 0xFFFF00FFu;

// The nine horizontal and nine vertical lines of a 10000 ms window at 1000 ms per division over
// [low, high], as they stand in the stream (joins included).
QList<Vertex> gridOf(float low, float high)
{
    // The lines form one continuous path, so both the order of the points and their direction
    // count in the comparison.
    QList<Vertex> out;
    for (int k = 1; k <= 9; ++k) {
        // Lines stand at tenths of the range, without the two edges: for 0 to 100 they run from 10
        // to 90.
        const float y = float(k) * (high - low) / 10 + low;
        // Odd lines run left to right and even ones back, so each line starts on the side where
        // the previous one ended. The connecting pieces lie at x = 1000 or x = -11000, outside the
        // visible -10000 to 0, and can therefore keep the grid colour.
        if (k % 2)
            out << Vertex { -11000, y, Grid } << Vertex { 1000, y, Grid };
        else
            out << Vertex { 1000, y, Grid } << Vertex { -11000, y, Grid };
    }
    out << Vertex { 1000, 9 * (high - low) / 10 + low, 0 };
    out << Vertex { -1000, low - 1000, 0 };
    for (int k = 1; k <= 9; ++k) {
        // Vertical lines count back from the window's end: k = 1 is one division left of it, at
        // -1000. They overshoot the value range by 1000 at both ends, which keeps their joins out
        // of view as well.
        const float x = float(-1000 * k);
        if (k % 2)
            out << Vertex { x, low - 1000, Grid } << Vertex { x, high + 1000, Grid };
        else
            out << Vertex { x, high + 1000, Grid } << Vertex { x, low - 1000, Grid };
    }
    // Closes the grid with a transparent copy of its last point, so whatever follows, a trace or
    // the cursor, is reached without a visible connecting line.
    out << Vertex { -9000, high + 1000, 0 };
    return out;
}

// A trace run of the paused window [10000, 20000]: samples 9000 ... 21000 of value(t).
template<typename F> QList<Vertex> traceOf(F value, std::uint32_t colour)
{
    // A run is 13 samples between two transparent copies of its end points. The samples at 9000
    // and 21000 lie one step outside the window, so the line reaches both edges instead of
    // stopping short of them.
    QList<Vertex> out;
    out << Vertex { -11000, float(value(9000)), 0 };
    for (int t = 9000; t <= 21000; t += 1000)
        out << Vertex { float(t - 20000), float(value(t)), colour };
    out << Vertex { 1000, float(value(21000)), 0 };
    return out;
}

// One transparent vertex leads in from the previous run, then the line goes from high down to low.
// No closing vertex follows, because the cursor is the last thing in the stream.
QList<Vertex> cursorAt(float x, float low, float high)
{
    return { { x, high, 0 }, { x, high, Yellow }, { x, low, Yellow } };
}

// The two test signals give whole numbers at the sampled times, which float holds exactly. Over
// 9000 to 21000 ms speed rises from 9 to 21 and gear falls from 91 to 79, so the traces cannot be
// mistaken for each other.
double speedOf(double t)
{
    return t / 1000;
}
double gearOf(double t)
{
    return 100 - t / 1000;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once per row of the function with the
// same name plus _data. A failed QCOMPARE or QVERIFY returns from the current function, so the
// checks after it may rely on it.
class TestGpuTimePlot : public QObject
{
    Q_OBJECT

private:
    // Pins what the expected streams assume: the grid colour and a fixed value axis of 0 to 100,
    // with autoscaling off through index -1. Ids and trace colours are left to the caller.
    void configure(GpuTimePlot &plot, PlotFixture &f)
    {
        plot.set_presenter(f.presenter.get());
        plot.set_gridlineColor(QColor(0x20, 0x20, 0x20));
        plot.set_valueMin(0);
        plot.set_valueMax(100);
        plot.set_autoscaleIndex(-1);
    }

private slots:
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    // The QML face the views use: ids and colours from JavaScript arrays, the presenter from a
    // context property.
    void fromQml()
    {
        // Declared first so that it is destroyed last: the engine's context and the created plot
        // both refer to the presenter without owning it.
        PlotFixture f;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("dataLoggerPresenter"),
                                                 f.presenter.get());
        QQmlComponent component(&engine);
        component.setData("import Zelkor.View\n"
                          "GpuTimePlot { presenter: dataLoggerPresenter;"
                          " plottedIds: [16777360, 0, 16777361];"
                          " plottedColors: ['#ff0000', 'blue']; valueMax: 16000;"
                          " autoscaleIndex: -1 }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *plot = qobject_cast<GpuTimePlot *>(object.get());
        QVERIFY(plot);
        QCOMPARE(plot->presenter(), f.presenter.get());
        QCOMPARE(plot->plottedIds(), (IdList { SpeedId, 0, GearId }));
        QCOMPARE(plot->plottedColors(), (ColorList { QColor(Qt::red), QColor(Qt::blue) }));
        QCOMPARE(plot->valueMax(), 16000.0);
        QCOMPARE(plot->autoscaleIndex(), -1);
        QVERIFY(!plot->alphaBlending());
    }

    void packsRedHigh()
    {
        // Four different bytes show a swapped channel at once. A default QColor is invalid but
        // still reads as black with full alpha, hence 0x000000FF.
        QCOMPARE(packRgba(QColor(0x12, 0x34, 0x56, 0x78)), 0x12345678u);
        QCOMPARE(packRgba(QColor()), 0x000000FFu);
    }

    void stream_data()
    {
        QTest::addColumn<IdList>("ids");
        QTest::addColumn<ColorList>("colours");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QList<Vertex>>("expected");

        const auto speed = [](double t) { return speedOf(t); };
        const auto gear = [](double t) { return gearOf(t); };
        QTest::newRow("one trace, cursor")
            << IdList { SpeedId } << ColorList { Qt::red } << false
            << gridOf(0, 100) + traceOf(speed, Red) + cursorAt(-5000, 0, 100);
        QTest::newRow("empty list: grid and cursor")
            << IdList {} << ColorList {} << false << gridOf(0, 100) + cursorAt(-5000, 0, 100);
        // Id 0 marks an empty slot: it draws nothing but still uses up its colour. Gear sits in
        // slot 2, past the end of the two colours, and so comes out white rather than blue.
        QTest::newRow("empty middle slot, colour list short")
            << IdList { SpeedId, 0, GearId } << ColorList { Qt::red, Qt::blue } << false
            << gridOf(0, 100) + traceOf(speed, Red) + traceOf(gear, White)
                + cursorAt(-5000, 0, 100);
        // The counterpart with a colour present: gear is the first trace drawn, yet takes the
        // colour of its slot, 1, which is blue.
        QTest::newRow("blue second slot")
            << IdList { 0, GearId } << ColorList { Qt::red, Qt::blue } << false
            << gridOf(0, 100) + traceOf(gear, Blue) + cursorAt(-5000, 0, 100);
    }

    void stream()
    {
        QFETCH(IdList, ids);
        QFETCH(ColorList, colours);
        QFETCH(bool, follow);
        QFETCH(QList<Vertex>, expected);

        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        f.pause();
        f.presenter->set_followNewData(follow);
        GpuTimePlot plot;
        configure(plot, f);
        plot.set_plottedIds(ids);
        plot.set_plottedColors(colours);

        PlotRenderer renderer;
        renderer.synchronize(&plot);
        QCOMPARE(verticesOf(renderer.assembleStream()), expected);
        // Left, right, bottom and top of the visible area. Time is relative to the window's end,
        // which keeps the numbers small enough for float precision however large the timestamps
        // are.
        const std::array<float, 4> uniforms { -10000, 0, 0, 100 };
        QCOMPARE(renderer.uniforms(), uniforms);
    }

    void followingDrawsNoCursor()
    {
        PlotFixture f;
        f.record([](qulonglong) { return 5.0; }, [](qulonglong) { return 6.0; });
        f.pause();
        GpuTimePlot plot;
        configure(plot, f);
        // Follow mode is switched on after the pause, so the cursor has a position and its absence
        // from the stream is due to following alone.
        f.presenter->set_followNewData(true);
        PlotRenderer renderer;
        renderer.synchronize(&plot);
        const QList<Vertex> words = verticesOf(renderer.assembleStream());
        for (const Vertex &v : words)
            QVERIFY(v.colour != Yellow);
    }

    void timeGrid_data()
    {
        QTest::addColumn<double>("perDivision");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("lines");
        // The expected count is one less than the number of whole divisions: 10 give 9 lines, 4
        // give 3, and 1500 / 1000 holds one whole division and gives none. A division below 1 ms
        // gives no lines, whatever the window length.
        QTest::newRow("10000 / 1000") << 1000.0 << 10000.0 << 9;
        QTest::newRow("1500 / 1000") << 1000.0 << 1500.0 << 0;
        QTest::newRow("below 1 ms") << 0.5 << 10000.0 << 0;
        QTest::newRow("2000 / 500") << 500.0 << 2000.0 << 3;
    }

    void timeGrid()
    {
        QFETCH(double, perDivision);
        QFETCH(double, total);
        QFETCH(int, lines);
        std::vector<float> out;
        plotgeometry::timeGrid(out, perDivision, total, 0, 10);
        // Each line is two points of x and y, so four floats. The size is checked before the
        // indexing below, which would be out of bounds on a short vector.
        QCOMPARE(int(out.size()), lines * 4);
        if (lines > 0) {
            // The first line lies one division left of the window's end and runs 1000 beyond the
            // range 0 to 10 on both sides, the same overshoot gridOf() expects.
            QCOMPARE(out[0], -float(perDivision));
            QCOMPARE(out[1], -1000.0f);
            QCOMPARE(out[3], 1010.0f);
        }
    }

    void decimation_data()
    {
        QTest::addColumn<std::vector<float>>("pairs");
        QTest::addColumn<std::vector<float>>("expected");
        // Two columns over [0, 2): each keeps its smallest and largest value in their order; a
        // flat column keeps one point; points past the right edge share one column.
        QTest::newRow("min and max per column")
            << std::vector<float> { 0, 5,    0.2f, 1,    0.4f, 9,    0.6f, 3,    1,
                                    4, 1.2f, 4,    1.4f, 4,    1.6f, 4,    2.5f, 7 }
            << std::vector<float> { 0.2f, 1, 0.4f, 9, 1, 4, 2.5f, 7 };
        QTest::newRow("max before min") << std::vector<float> { 0, 5, 0.2f, 9, 0.4f, 1, 0.6f, 3,
                                                                1, 4, 1.2f, 4, 1.4f, 4, 1.6f, 4 }
                                        << std::vector<float> { 0.2f, 9, 0.4f, 1, 1, 4 };
        // Of equal extremes the earliest stays; a value that is not a number is passed over,
        // unless it opens the column.
        QTest::newRow("ties keep the earliest")
            << std::vector<float> { 0, 5,    0.1f, 1, 0.2f, 9,    0.3f, 1,    0.4f, 9,    0.5f,
                                    1, 0.6f, 9,    1, 4,    1.2f, 4,    1.4f, 4,    1.6f, 4 }
            << std::vector<float> { 0.1f, 1, 0.2f, 9, 1, 4 };
        // In the first column the NaN at 0.2 is skipped, leaving 9 as maximum and 3 as minimum, in
        // time order. The second column opens with NaN, and as comparisons with NaN are false,
        // none of 4, 1 and 6 replaces it.
        QTest::newRow("not a number") << std::vector<float> { 0, 5,   0.2f, NAN, 0.4f, 9, 0.6f, 3,
                                                              1, NAN, 1.2f, 4,   1.4f, 1, 1.6f, 6 }
                                      << std::vector<float> { 0.4f, 9, 0.6f, 3, 1, NAN };
        // Nothing can be dropped here: the first column holds just its minimum 5 and maximum 9,
        // the second a single point.
        QTest::newRow("few points: untouched") << std::vector<float> { 0, 5, 0.2f, 9, 1, 4 }
                                               << std::vector<float> { 0, 5, 0.2f, 9, 1, 4 };
    }

    void decimation()
    {
        QFETCH(std::vector<float>, pairs);
        QFETCH(std::vector<float>, expected);
        // Works in place on the range 0 to 2 split into two columns, each 1 wide.
        plotgeometry::decimateToColumns(pairs, 0, 2, 2);
        // Bit for bit, so that a kept NaN compares equal.
        const auto bits = [](const std::vector<float> &v) {
            std::vector<std::uint32_t> out(v.size());
            std::memcpy(out.data(), v.data(), v.size() * sizeof(float));
            return out;
        };
        QCOMPARE(bits(pairs), bits(expected));
    }

    // The autoscale channel's range sets the axis; an empty span (valueMin = valueMax, or a
    // constant channel) would divide by zero on the GPU and is widened.
    void valueAxis()
    {
        PlotFixture f;
        f.record([](qulonglong) { return 7.0; }, [](qulonglong) { return 7.0; });
        f.pause();
        GpuTimePlot plot;
        configure(plot, f);
        plot.set_plottedIds({ SpeedId });
        // The index names a slot of plottedIds, so 0 picks the speed channel; valueMin and
        // valueMax from configure() then no longer set the axis.
        plot.set_autoscaleIndex(0);
        PlotRenderer renderer;
        renderer.synchronize(&plot);
        const ChannelRange range
            = f.presenter->getValueRange(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, SpeedId);
        const std::array<float, 4> uniforms { -10000, 0, float(range.min), float(range.max) };
        QCOMPARE(renderer.uniforms(), uniforms);

        plot.set_autoscaleIndex(-1);
        plot.set_valueMin(3);
        plot.set_valueMax(3);
        renderer.synchronize(&plot);
        // An empty span is widened by 0.5 on each side, so 3 to 3 becomes 2.5 to 3.5. The same
        // renderer is used again, which shows that a new synchronize() picks up changed
        // properties.
        const std::array<float, 4> fixed { -10000, 0, 2.5f, 3.5f };
        QCOMPARE(renderer.uniforms(), fixed);

        // A presenter that has seen no data has a window of no length.
        PlotFixture fresh;
        plot.set_presenter(fresh.presenter.get());
        renderer.synchronize(&plot);
        const std::array<float, 4> empty { -0.5f, 0.5f, 2.5f, 3.5f };
        QCOMPARE(renderer.uniforms(), empty);
    }

    void referenceTracesInGrey()
    {
        // Declared before the fixture so that the directory with the saved log is removed after
        // the presenter is gone.
        QTemporaryDir dir;
        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("ref.zklog")));
        QVERIFY(f.save(file));
        QVERIFY(f.presenter->loadOverlayFromFile(file));
        QTRY_VERIFY(f.presenter->overlayLoaded()); // read on a worker
        f.pause();
        GpuTimePlot plot;
        configure(plot, f);
        plot.set_plottedIds({ SpeedId });
        plot.set_plottedColors({ Qt::red });
        PlotRenderer renderer;
        renderer.synchronize(&plot);
        const std::uint32_t grey = packRgba(QColor(140, 140, 140, 220));
        const auto speed = [](double t) { return speedOf(t); };
        // The overlay is the same recording with no offset, so its trace repeats the red one point
        // for point in grey. It comes after the live traces and before the cursor.
        QCOMPARE(verticesOf(renderer.assembleStream()),
                 gridOf(0, 100) + traceOf(speed, Red) + traceOf(speed, grey)
                     + cursorAt(-5000, 0, 100));
    }

    void input_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("cursor");
        // Window [10000, 20000], cursor 15000 (inside: zoom anchors on it).
        QTest::newRow("up zooms in") << int(Qt::Key_Up) << 0 << 10050.0 << 19950.0 << 15000.0;
        // Plain keys work in steps of 50 ms, Shift makes them 500. Zooming moves both ends by one
        // step, evenly because the cursor is in the middle; panning shifts both ends the same way
        // and leaves the cursor's time alone.
        QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 10500.0 << 19500.0
                                  << 15000.0;
        QTest::newRow("down zooms out") << int(Qt::Key_Down) << 0 << 9950.0 << 20050.0 << 15000.0;
        QTest::newRow("left moves cursor")
            << int(Qt::Key_Left) << 0 << 10000.0 << 20000.0 << 14950.0;
        QTest::newRow("ctrl shift left pans")
            << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::ShiftModifier) << 9500.0
            << 19500.0 << 15000.0;
        QTest::newRow("ctrl right pans")
            << int(Qt::Key_Right) << int(Qt::ControlModifier) << 10050.0 << 20050.0 << 15000.0;
        QTest::newRow("other key") << int(Qt::Key_A) << 0 << 10000.0 << 20000.0 << 15000.0;
    }

    void input()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, cursor);
        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        f.pause();
        QQuickWindow window;
        window.resize(400, 100);
        // The plot is a stack object with a parent, so it must be declared after the window: it is
        // then destroyed first and detaches itself, instead of being deleted by its parent.
        GpuTimePlot plot(window.contentItem());
        plot.setSize(QSizeF(400, 100));
        plot.set_presenter(f.presenter.get());
        window.show();
        // Key events are sent to the window, which passes them to the item with active focus, so
        // the window must be up and the plot focused before the click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        plot.forceActiveFocus();
        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.presenter->windowStartTimeMs(), start);
        QCOMPARE(f.presenter->windowEndTimeMs(), end);
        QCOMPARE(f.presenter->cursorTimeMs(), cursor);
    }

    void mouse()
    {
        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        QQuickWindow window;
        window.resize(400, 100);
        GpuTimePlot plot(window.contentItem());
        plot.setSize(QSizeF(400, 100));
        plot.set_presenter(f.presenter.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Not paused: a click does nothing.
        const double before = f.presenter->cursorTimeMs();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(f.presenter->cursorTimeMs(), before);

        f.pause();
        QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(100, 50));
        QCOMPARE(f.presenter->cursorTimeMs(), 15000.0);
        // A quarter of the way: 12500; Shift without an overlay places the cursor too.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 50));
        QCOMPARE(f.presenter->cursorTimeMs(), 12500.0);
        QVERIFY(plot.hasActiveFocus());

        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(200, 50));
        // The press alone places the cursor, before any release: 200 of 400 pixels is the middle
        // of the window, 15000.
        QCOMPARE(f.presenter->cursorTimeMs(), 15000.0);
        // A drag step is built by hand: no button changes, but the left one is held. sendEvent()
        // delivers it at once, so the cursor can be read right after; 300 of 400 pixels is 17500.
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 50), QPointF(300, 50), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &move);
        QCOMPARE(f.presenter->cursorTimeMs(), 17500.0);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 50));
    }

    void overlayDrag()
    {
        QTemporaryDir dir;
        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("ref.zklog")));
        QVERIFY(f.save(file));
        QVERIFY(f.presenter->loadOverlayFromFile(file));
        QTRY_VERIFY(f.presenter->overlayLoaded()); // read on a worker
        f.pause();
        QQuickWindow window;
        window.resize(400, 100);
        GpuTimePlot plot(window.contentItem());
        plot.setSize(QSizeF(400, 100));
        plot.set_presenter(f.presenter.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mousePress(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 50));
        // With an overlay loaded, a Shift press grabs the overlay instead of placing the cursor,
        // which would otherwise have gone to 12500.
        QCOMPARE(f.presenter->cursorTimeMs(), 15000.0);
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 50), QPointF(200, 50), Qt::NoButton,
                         Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &move);
        // A drag of 100 pixels on a 400 pixel wide plot is a quarter of the 10000 ms window, so
        // the overlay shifts by 2500 ms.
        QCOMPARE(f.presenter->overlayOffsetMs(), 2500.0);
        QCOMPARE(f.presenter->cursorTimeMs(), 15000.0);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 50));
    }

    void wheelZooms()
    {
        PlotFixture f;
        f.record([](qulonglong t) { return speedOf(double(t)); },
                 [](qulonglong t) { return gearOf(double(t)); });
        f.pause();
        GpuTimePlot plot;
        plot.setSize(QSizeF(400, 100));
        plot.set_presenter(f.presenter.get());
        // The wheel events go straight to the item, so no window is needed. This one has a
        // horizontal angle only and must not zoom.
        QWheelEvent sideways(QPointF(10, 10), QPointF(10, 10), {}, QPoint(120, 0), Qt::NoButton, {},
                             Qt::NoScrollPhase, false);
        plot.event(&sideways);
        QCOMPARE(f.presenter->windowStartTimeMs(), 10000.0);
        QWheelEvent up(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 15), Qt::NoButton, {},
                       Qt::NoScrollPhase, false);
        plot.event(&up);
        // Both ends move in by 100 ms although the pointer is near the left edge at x = 10, so the
        // zoom is centred on the cursor at 15000, not on the pointer.
        QCOMPARE(f.presenter->windowStartTimeMs(), 10100.0);
        QCOMPARE(f.presenter->windowEndTimeMs(), 19900.0);
    }
};

// Supplies main() with an application object, which the windows and events above need. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestGpuTimePlot)
#include "tst_gputimeplot.moc"
