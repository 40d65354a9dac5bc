// The time plot's frame at 8 traces of 10,000 and 60,000 samples (60,000 rows is the live ring's
// whole capacity, the most one window can hold):
// - the CPU part (the renderer's synchronisation: eight getTimeSeries calls, grid, cursor; then
//   the stream assembly) beside a plain copy of the same samples out of vectors plus a memcpy of
//   the finished stream;
// - the same with the traces thinned to 1,200 pixel columns (what the GPU frame draws);
// - a whole frame on the GPU (run under xvfb-run with QSG_RHI_BACKEND=opengl: llvmpipe), update
//   to frameSwapped, with the bytes uploaded per frame; budget 16 ms. Without an OpenGL QRhi it
//   reports an error instead of a figure.
#include "benchcatalogue.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "gputimeplot.h"
#include "plotrenderer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr ZelkorId::Raw FirstId = 0x01000000;
constexpr int Traces = 8;

ChannelManager *catalogue()
{
    static BenchCatalogue c(Traces, [](int i) {
        return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, "
                              "lowpass_frequency_hz, is_event, is_string, is_runtime, "
                              "never_stale, access_level) VALUES (%1, 1, 'c%2', 0, 0, 0, 1, 0, 0)")
            .arg(FirstId | ZelkorId::Raw(i))
            .arg(i);
    });
    return c.manager.get();
}

// A logger of `samples` rows 1 ms apart and a presenter paused over all of them.
struct Recording
{
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> presenter;
    IdList ids;

    explicit Recording(int samples)
    {
        logger = std::make_unique<DataLogger>(catalogue());
        for (int r = 0; r < samples; ++r) {
            LiveValueList b;
            for (int c = 0; c < Traces; ++c)
                b.append({ ZelkorId(FirstId | ZelkorId::Raw(c)),
                           QVariant(std::sin(r * 0.001 * (c + 1)) * 100) });
            logger->logValues(qulonglong(1000 + r), b);
            if (r % 1024 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        presenter = std::make_unique<DataLoggerPresenter>(logger.get(), catalogue());
        presenter->set_paused(true);
        presenter->setWindow(1000, 1000 + samples - 1);
        presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW,
                                          1000 + samples / 2);
        for (int c = 0; c < Traces; ++c)
            ids << (FirstId | ZelkorId::Raw(c));
    }
};

Recording &recording(int samples)
{
    static std::map<int, std::unique_ptr<Recording>> held;
    std::unique_ptr<Recording> &r = held[samples];
    if (!r)
        r = std::make_unique<Recording>(samples);
    return *r;
}

void configure(GpuTimePlot &plot, Recording &r)
{
    plot.set_presenter(r.presenter.get());
    plot.set_plottedIds(r.ids);
    plot.set_plottedColors(
        { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white, Qt::gray });
    plot.set_gridlineColor(QColor(0x2e, 0x2e, 0x2e));
    plot.set_autoscaleIndex(0);
}

void BM_FrameCpu(benchmark::State &state)
{
    Recording &r = recording(int(state.range(0)));
    GpuTimePlot plot;
    configure(plot, r);
    // Width 0: the exact stream; 1200: thinned to that many pixel columns.
    plot.setWidth(double(state.range(1)));
    PlotRenderer renderer;
    std::size_t words = 0;
    for (auto _ : state) {
        renderer.synchronize(&plot);
        words = renderer.assembleStream().size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["stream_bytes"] = double(words * 4);
}

// The same samples copied out of plain vectors, then the finished stream copied once.
void BM_FrameCpuLimit_CopyAndMemcpy(benchmark::State &state)
{
    const std::size_t samples = std::size_t(state.range(0));
    std::vector<std::vector<float>> source(Traces, std::vector<float>(samples * 2, 1.0f));
    std::vector<std::vector<float>> copies(Traces);
    const std::size_t streamWords = (samples + 2) * 3 * Traces + 200;
    std::vector<std::uint32_t> stream(streamWords, 7), target(streamWords);
    for (auto _ : state) {
        for (int c = 0; c < Traces; ++c)
            copies[std::size_t(c)].assign(source[std::size_t(c)].begin(),
                                          source[std::size_t(c)].end());
        std::memcpy(target.data(), stream.data(), streamWords * 4);
        benchmark::DoNotOptimize(copies.data());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void BM_FrameGpu(benchmark::State &state)
{
    Recording &r = recording(int(state.range(0)));
    QQuickView view;
    view.resize(1200, 400);
    auto *plot = new GpuTimePlot(view.contentItem());
    plot->setSize(QSizeF(1200, 400));
    configure(*plot, r);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto nextFrame = [&] {
        timeout.start(5000);
        loop.exec();
        timeout.stop();
    };
    nextFrame();
    if (view.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGLRhi) {
        state.SkipWithError("needs an OpenGL QRhi: run under xvfb-run with QSG_RHI_BACKEND=opengl");
        return;
    }
    for (auto _ : state) {
        plot->update();
        nextFrame();
    }
    PlotRenderer probe;
    probe.synchronize(plot);
    state.counters["uploaded_bytes"] = double(probe.assembleStream().size() * 4 + 16);
}

} // namespace

BENCHMARK(BM_FrameCpu)->Args({ 10000, 0 })->Args({ 10000, 1200 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCpuLimit_CopyAndMemcpy)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCpu)->Args({ 60000, 0 })->Args({ 60000, 1200 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCpuLimit_CopyAndMemcpy)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGpu)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameGpu)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
