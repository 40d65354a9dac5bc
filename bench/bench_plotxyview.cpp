// The framebuffer XY plot's painting pass at 8 y series x 10,000 samples into a 1200 x 400
// multisampled framebuffer object, beside a bare QPainter that fills the same framebuffer and
// strokes the same eight paths, built beforehand, with the same pens; each iteration ends with
// glFinish so that the GPU work is counted. Aim: within 1.5x. Run under xvfb-run (llvmpipe):
// without an OpenGL context both report an error instead of a figure.
#include "plotxyview/xyrenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int Series = 8;
constexpr int Samples = 10000;
const QSize Size(1200, 400);

struct GlTarget
{
    GlTarget()
    {
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface))
            return;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(8);
        fbo = std::make_unique<QOpenGLFramebufferObject>(Size, format);
        fbo->bind();
    }
    bool ok() const { return fbo && fbo->isValid(); }
    void finish() { context.functions()->glFinish(); }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

// Made in main after the application object and deleted before it.
GlTarget *glTarget = nullptr;

GlTarget &target()
{
    return *glTarget;
}

// Eight series of different shapes in the x range 0 ... 100 and value range -100 ... 100.
void fill(XYRenderer &r)
{
    r.xSeries.seriesId = 1;
    r.xSeries.rangeMin = 0;
    r.xSeries.rangeMax = 100;
    r.xSeries.label.setText(QStringLiteral("Distance (m)"));
    r.xAxis = { 10, 5, true };
    r.yAxis = { 10, 5, true };
    r.ySeriesCount = Series;
    r.availableIndexes[0] = true;
    r.cursorDataIndex = 0;
    for (int i = 0; i < Series; ++i) {
        XYRenderer::SeriesSettings &s = r.ySeries[std::size_t(i)];
        s.seriesId = ZelkorId::Raw(2 + i);
        s.rangeMin = -100;
        s.rangeMax = 100;
        s.label.setText(QStringLiteral("Channel %1 (u)").arg(i));
        s.colourOnDark = QColor::fromHsv(i * 45, 255, 255);
        s.colourOnLight = s.colourOnDark;
        PlotTraceData &t = r.traces[0][std::size_t(i)].samples;
        t.xValues.resize(Samples);
        t.values.resize(Samples);
        for (int k = 0; k < Samples; ++k) {
            t.xValues[std::size_t(k)] = float(100.0 * k / Samples);
            t.values[std::size_t(k)] = float(90 * std::sin(k * 0.002 * (i + 1)));
        }
        r.traces[0][std::size_t(i)].cursorX = 50;
        r.traces[0][std::size_t(i)].cursorY = 10;
    }
    r.synchronised = true;
}

void BM_XYRendererPaint(benchmark::State &state)
{
    if (!target().ok()) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    XYRenderer renderer;
    fill(renderer);
    renderer.paint(Size); // the label caches fill once, as after a plot's first frame
    target().finish();
    for (auto _ : state) {
        renderer.paint(Size);
        target().finish();
    }
}
BENCHMARK(BM_XYRendererPaint)->Unit(benchmark::kMillisecond);

void BM_BareStroke(benchmark::State &state)
{
    if (!target().ok()) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    XYRenderer renderer;
    fill(renderer);
    renderer.paint(Size); // lays out plotRect for the mapping
    std::vector<QPainterPath> paths(Series);
    for (int i = 0; i < Series; ++i) {
        const PlotTraceData &t = renderer.traces[0][std::size_t(i)].samples;
        paths[std::size_t(i)].moveTo(renderer.valueToPixel(t.xValues[0], t.values[0], i));
        for (int k = 1; k < Samples; ++k)
            paths[std::size_t(i)].lineTo(
                renderer.valueToPixel(t.xValues[std::size_t(k)], t.values[std::size_t(k)], i));
    }
    // Index 0 is the selected one: its traces are 2 pixels wider.
    const int width = renderer.dataLineWidth + 2;
    target().finish();
    for (auto _ : state) {
        QOpenGLPaintDevice device(Size);
        QPainter painter(&device);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
        painter.fillRect(QRect(QPoint(0, 0), Size), Qt::black);
        for (int i = 0; i < Series; ++i)
            painter.strokePath(paths[std::size_t(i)],
                               QPen(QBrush(renderer.ySeries[std::size_t(i)].colourOnDark), width,
                                    Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.end();
        target().finish();
    }
}
BENCHMARK(BM_BareStroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    glTarget = new GlTarget;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete glTarget;
    return 0;
}
