/*
 * Checks what an XY plot hands to the GPU without drawing anything: recorded samples go into a
 * GpuXyPlot, XYPlotRenderer takes over the plot's state in synchronize(), and assembleStreams()
 * then fills one word list for lines and one for points. Decoded to vertices, these are compared
 * with lists built here by hand. Order counts, because the lines form one run: grid first, then a
 * connected trace, then the cursor. The axis ranges are read back through uniforms() after
 * synchronize().
 */
#include "gpuxyplot.h"
#include "plotfixture.h"
#include "plotgeometry.h"
#include "xyplotrenderer.h"

#include <QTest>

using namespace zktest;

namespace {

// Colours are packed with red in the highest byte and alpha in the lowest, so 0xFF0000FF is opaque
// red and a vertex colour of 0 is fully transparent.
constexpr std::uint32_t Grid = 0x202020FFu;
constexpr std::uint32_t Red = 0xFF0000FFu;
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Yellow = 0xFFFF00FFu;

// Builds the expected grid as one unbroken run of vertices. Lines alternate direction, so each
// starts on the side where the one before ended: for gridOf(0, 40, 0, 100), y = 10 runs from x =
// -1000 to 1040 and y = 20 runs back from 1040 to -1000. The joins between them therefore lie
// outside the visible range.
QList<Vertex> gridOf(float xStart, float xEnd, float low, float high)
{
    QList<Vertex> out;
    for (int k = 1; k <= 9; ++k) {
        const float y = (high - low) * float(k) / 10 + low;
        const float a = (k % 2) ? xStart - 1000 : xEnd + 1000;
        const float b = (k % 2) ? xEnd + 1000 : xStart - 1000;
        out << Vertex { a, y, Grid } << Vertex { b, y, Grid } << Vertex { b, y, 0 };
    }
    for (int k = 1; k <= 9; ++k) {
        const float x = (xEnd - xStart) * float(k) / 10 + xStart;
        const float a = (k % 2) ? low - 1000 : high + 1000;
        const float b = (k % 2) ? high + 1000 : low - 1000;
        // The last horizontal line ends on the right and the first vertical one starts below, so
        // this extra transparent vertex keeps the long join between them invisible over its full
        // length.
        if (k == 1)
            out << Vertex { x, a, 0 };
        out << Vertex { x, a, Grid } << Vertex { x, b, Grid } << Vertex { x, b, 0 };
    }
    return out;
}

// Speed (t / 1000) against gear (100 - t / 1000) over samples 9000 ... 21000.
QList<Vertex> pairsIn(std::uint32_t colour)
{
    // Thirteen pairs, from (9, 91) to (21, 79): one sample on either side of the 10000 to 20000 ms
    // window belongs to the trace too.
    QList<Vertex> out;
    for (int t = 9000; t <= 21000; t += 1000)
        out << Vertex { float(t) / 1000, 100 - float(t) / 1000, colour };
    return out;
}

// Repeats the end points with colour 0, which hides the joins to the grid before the trace and to
// the cursor after it.
QList<Vertex> connected(std::uint32_t colour)
{
    QList<Vertex> run = pairsIn(colour);
    return QList<Vertex> { { run.first().x, run.first().y, 0 } } + run
        + QList<Vertex> { { run.last().x, run.last().y, 0 } };
}

// The cursor at 15000 ms: speed 15.
const QList<Vertex> Cursor { { 15, 100, 0 }, { 15, 100, Yellow }, { 15, 0, Yellow }, { 15, 0, 0 } };

} // namespace

class TestGpuXyPlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    void streams_data()
    {
        QTest::addColumn<ZelkorId::Raw>("xId");
        QTest::addColumn<IdList>("ids");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QList<Vertex>>("lines");
        QTest::addColumn<QList<Vertex>>("points");

        const QList<Vertex> grid = gridOf(0, 40, 0, 100);
        QTest::newRow("connected, cursor") << SpeedId << IdList { GearId } << true << false
                                           << grid + connected(Red) + Cursor << QList<Vertex> {};
        QTest::newRow("points") << SpeedId << IdList { GearId } << false << false << grid + Cursor
                                << pairsIn(Red);
        // The cursor goes as well, although the plot is not following, because its x position is
        // read from the x channel.
        QTest::newRow("no x channel: grid only")
            << ZelkorId::Raw(0) << IdList { GearId } << true << false << grid << QList<Vertex> {};
        // Id 0 draws nothing but keeps its place in the list, so gear is at index 1, past the
        // single red entry, and falls back to white.
        QTest::newRow("short colour list: white")
            << SpeedId << IdList { 0, GearId } << false << false << grid + Cursor << pairsIn(White);
    }

    void streams()
    {
        QFETCH(ZelkorId::Raw, xId);
        QFETCH(IdList, ids);
        QFETCH(bool, connect);
        QFETCH(bool, follow);
        QFETCH(QList<Vertex>, lines);
        QFETCH(QList<Vertex>, points);

        PlotFixture f;
        f.record([](qulonglong t) { return double(t) / 1000; },
                 [](qulonglong t) { return 100 - double(t) / 1000; });
        f.pause();
        f.presenter->set_followNewData(follow);
        GpuXyPlot plot;
        plot.set_presenter(f.presenter.get());
        plot.set_gridlineColor(QColor(0x20, 0x20, 0x20));
        plot.set_xChannelId(xId);
        plot.set_xValueMin(0);
        plot.set_xValueMax(40);
        plot.set_valueMin(0);
        plot.set_valueMax(100);
        plot.set_autoscaleIndex(-1);
        plot.set_connectPoints(connect);
        plot.set_plottedIds(ids);
        plot.set_plottedColors({ Qt::red });

        XYPlotRenderer renderer;
        renderer.synchronize(&plot);
        std::vector<std::uint32_t> lineWords, pointWords;
        renderer.assembleStreams(lineWords, pointWords);
        QCOMPARE(verticesOf(lineWords), lines);
        QCOMPARE(verticesOf(pointWords), points);
    }

    void axes()
    {
        PlotFixture f;
        f.record([](qulonglong t) { return double(t) / 1000; }, [](qulonglong) { return 5.0; });
        f.pause();
        GpuXyPlot plot;
        plot.set_presenter(f.presenter.get());
        plot.set_xChannelId(SpeedId);
        plot.set_xValueMin(0);
        plot.set_xValueMax(40);
        plot.set_autoScaleX(true);
        plot.set_gridlineColor(QColor(0x20, 0x20, 0x20));
        plot.set_valueMin(4);
        plot.set_valueMax(4);
        plot.set_autoscaleIndex(-1);
        plot.set_plottedIds({ GearId });
        XYPlotRenderer renderer;
        // uniforms() gives x minimum, x maximum, value minimum and value maximum, in that order.
        renderer.synchronize(&plot);
        // x fitted to the window's samples; the empty value span widened.
        std::array<float, 4> expected { 9, 21, 3.5f, 4.5f };
        QCOMPARE(renderer.uniforms(), expected);

        // Following with nothing recorded yet: no x samples, so the fixed x range holds (its
        // zero span widened too), and no cursor is drawn.
        PlotFixture empty;
        // The same plot and renderer move on to another presenter, so nothing of the first
        // recording may survive in the ranges.
        plot.set_presenter(empty.presenter.get());
        plot.set_xValueMin(2);
        plot.set_xValueMax(2);
        renderer.synchronize(&plot);
        expected = { 1.5f, 2.5f, 3.5f, 4.5f };
        QCOMPARE(renderer.uniforms(), expected);
        std::vector<std::uint32_t> lineWords, pointWords;
        renderer.assembleStreams(lineWords, pointWords);
        QCOMPARE(verticesOf(lineWords), gridOf(1.5f, 2.5f, 3.5f, 4.5f));
    }

    void followingDrawsNoCursor()
    {
        PlotFixture f;
        f.record([](qulonglong t) { return double(t) / 1000; },
                 [](qulonglong t) { return 100 - double(t) / 1000; });
        GpuXyPlot plot;
        plot.set_presenter(f.presenter.get());
        plot.set_xChannelId(SpeedId);
        plot.set_plottedIds({ GearId });
        plot.set_connectPoints(true);
        XYPlotRenderer renderer;
        renderer.synchronize(&plot);
        std::vector<std::uint32_t> lineWords, pointWords;
        renderer.assembleStreams(lineWords, pointWords);
        for (const Vertex &v : verticesOf(lineWords))
            QVERIFY(v.colour != Yellow);
    }

    // Halfway between two samples the earlier one gives the cursor's x.
    void cursorBetweenSamples()
    {
        PlotFixture f;
        f.record([](qulonglong t) { return double(t) / 1000; },
                 [](qulonglong t) { return double(t); });
        f.pause();
        // The neighbouring samples at 15000 and 16000 have speeds 15 and 16; interpolation would
        // put the cursor at 15.5, the later sample at 16.
        f.presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15500);
        GpuXyPlot plot;
        plot.set_presenter(f.presenter.get());
        plot.set_xChannelId(SpeedId);
        plot.set_valueMin(0);
        plot.set_valueMax(10);
        plot.set_autoscaleIndex(-1);
        XYPlotRenderer renderer;
        renderer.synchronize(&plot);
        std::vector<std::uint32_t> lineWords, pointWords;
        renderer.assembleStreams(lineWords, pointWords);
        // The cursor closes the line stream, so its four vertices are the last four.
        const QList<Vertex> lines = verticesOf(lineWords);
        QCOMPARE(
            lines.mid(lines.size() - 4),
            (QList<Vertex> { { 15, 10, 0 }, { 15, 10, Yellow }, { 15, 0, Yellow }, { 15, 0, 0 } }));
    }
};

QTEST_MAIN(TestGpuXyPlot)
#include "tst_gpuxyplot.moc"
