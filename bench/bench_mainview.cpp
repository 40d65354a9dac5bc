// One frame of the main view beside one frame of an empty window, both under xvfb-run on
// llvmpipe (QSG_RHI_BACKEND=opengl). The main view is a whole window as start-up makes it, in the
// "quad" layout: a 3 x 2 grid of numerical gauges, three time plots, the track and the gauges
// panel, with the live-data list of 1,000 channels. Each frame carries one telemetry batch of all
// 1,000 channels (at 25 Hz every frame of a 60 Hz display carries at most one): the batch goes
// through the live-data chain, the throttle's tick reaches the list, and the time is taken from
// the batch to frameSwapped. Aim: inside the 16.7 ms frame. Counter feed_ms: the part of it spent
// before the frame starts (chain, logger, bindings).

#include "applicationservices.h"
#include "applicationwindows.h"
#include "benchcatalogue.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "livedatalistmodel.h"
#include "livedatathrottle.h"
#include "livevalues.h"
#include "messages_halvoran.pb.h"
#include "nosecrets.h"
#include "protectedsettings.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "zkquickview.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr ZelkorId::Raw FirstId = 0x01000000;
constexpr int Channels = 1000;
const QSize WindowSize(1600, 900);

ZelkorId channel(int i)
{
    return ZelkorId(FirstId | ZelkorId::Raw(i));
}

BenchCatalogue &catalogue()
{
    static BenchCatalogue c(Channels, [](int i) {
        return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, units, "
                              "dec_places, lowpass_frequency_hz, is_event, is_string, is_runtime, "
                              "never_stale, access_level) VALUES (%1, 1, 'Channel %2', 'kPa', 2, "
                              "0, 0, 0, 1, 0, 0)")
            .arg(FirstId | ZelkorId::Raw(i))
            .arg(i);
    });
    return c;
}

// The quad layout: the grid of 3 x 2 numerical gauges in panel 0, three time plots in panel 1,
// the track and the gauges panel in 2 and 3 (their defaults).
std::shared_ptr<api::HalvoranClientConfig> quadDocument()
{
    auto document = std::make_shared<api::HalvoranClientConfig>();
    auto *window = document->add_windows();
    window->set_layout("quad");
    auto *grid = document->add_gridgroups()->add_gridviews();
    grid->set_name("Gauges");
    grid->set_rows(3);
    grid->set_columns(2);
    for (int i = 0; i < 6; ++i) {
        auto *component = grid->add_components();
        component->set_type(api::Numerical);
        component->mutable_numericalconfig()->set_channelid(channel(i).raw());
    }
    auto *page = document->add_logginggroups()->add_pages();
    page->set_name("Plots");
    for (int i = 0; i < 3; ++i) {
        auto *component = page->add_components();
        component->set_type(api::TimePlot);
        component->set_splitratio(0.333);
        component->mutable_timeplot()->set_channelid1(channel(10 + i).raw());
        component->mutable_timeplot()->set_autoscalechannelindex(0);
    }
    return document;
}

// Waits for the window's next frameSwapped; false after 5 s without one.
class FrameWaiter
{
public:
    explicit FrameWaiter(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, &m_loop, [this] {
            m_swapped = true;
            m_loop.quit();
        });
        m_timeout.setSingleShot(true);
        QObject::connect(&m_timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    }
    bool next()
    {
        m_swapped = false;
        m_timeout.start(5000);
        m_loop.exec();
        m_timeout.stop();
        return m_swapped;
    }

private:
    QEventLoop m_loop;
    QTimer m_timeout;
    bool m_swapped = false;
};

bool openGl(QQuickWindow *window, benchmark::State &state)
{
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGLRhi)
        return true;
    state.SkipWithError("needs an OpenGL QRhi: run under xvfb-run with QSG_RHI_BACKEND=opengl");
    return false;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The objects of a running application with one window, made as start-up makes them.
struct Application
{
    QTemporaryDir dir;
    std::shared_ptr<ProtectedSettings> secrets
        = std::make_shared<ProtectedSettings>(std::make_shared<NoSecrets>());
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<SavedCredentialsModel> credentials;
    std::unique_ptr<ConfigurationPresenter> configuration;
    std::unique_ptr<ApplicationServices> services;
    WindowList windows;

    Application()
    {
        settings = std::make_unique<SettingsPresenter>(secrets);
        settings->set_liveDrawerClosed(false);
        credentials = std::make_unique<SavedCredentialsModel>(secrets);
        ChannelManager *channels = catalogue().manager.get();
        configuration = std::make_unique<ConfigurationPresenter>(
            channels, QStringLiteral("api"), api::EnumReflectionAnchor_descriptor()->file());
        configuration->setBinaryClientConfiguration(quadDocument());
        const CoreObjects core { settings.get(), channels, configuration.get(),
                                 dir.filePath(QStringLiteral("client.bin")), QString() };
        services = std::make_unique<ApplicationServices>();
        services::createMathsServices(*services, core);
        services::createLiveServices(*services, core);
        WindowContext context;
        context.config = configuration.get();
        context.channelManager = channels;
        context.settingsPresenter = settings.get();
        context.savedCredentialsModel = credentials.get();
        services::publish(*services, context);
        windows.push_back(createQuickWindow(context, windowName(0), 0));
        windows.front()->resize(WindowSize);
        windows.front()->show();
    }
    ~Application() { windows.clear(); }

    // One telemetry batch of every channel, through the chain and the throttle's tick.
    void feed(qulonglong timestampMs, int frame)
    {
        LiveValueList batch;
        batch.reserve(Channels);
        for (int i = 0; i < Channels; ++i)
            batch.append({ channel(i), QVariant(100 * std::sin(frame * 0.05 + i)) });
        emit services->telemetry->liveValuesReceived(timestampMs, batch);
        QMetaObject::invokeMethod(services->throttle.get(), "outputTick");
    }
};

void BM_MainViewFrame(benchmark::State &state)
{
    Application app;
    QQuickWindow *window = app.windows.front().get();
    FrameWaiter frames(window);
    // The first frames load the panels, the plots and the list's delegates.
    qulonglong timestampMs = 1000;
    int frame = 0;
    for (; frame < 30; ++frame) {
        app.feed(timestampMs += 40, frame);
        window->update();
        if (!frames.next()) {
            state.SkipWithError("no frame rendered");
            return;
        }
    }
    if (!openGl(window, state))
        return;
    // ZK_BENCH_FRAME=<file.png> keeps a picture of the measured window, to see what it draws.
    if (const QString picture = qEnvironmentVariable("ZK_BENCH_FRAME"); !picture.isEmpty())
        window->grabWindow().save(picture);
    double feedMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        app.feed(timestampMs += 40, ++frame);
        window->update();
        QCoreApplication::sendPostedEvents();
        feedMs += msSince(timer);
        if (!frames.next()) {
            state.SkipWithError("no frame rendered");
            return;
        }
        state.SetIterationTime(msSince(timer) / 1000.0);
    }
    state.counters["feed_ms"] = benchmark::Counter(feedMs, benchmark::Counter::kAvgIterations);
    state.counters["list_rows"] = double(app.services->liveDataList->rowCount(QModelIndex()));
}

void BM_EmptyWindowFrame(benchmark::State &state)
{
    QQuickWindow view;
    view.setColor(Qt::black);
    view.resize(WindowSize);
    view.show();
    FrameWaiter frames(&view);
    view.update();
    if (!frames.next()) {
        state.SkipWithError("no frame rendered");
        return;
    }
    if (!openGl(&view, state))
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view.update();
        if (!frames.next()) {
            state.SkipWithError("no frame rendered");
            return;
        }
        state.SetIterationTime(msSince(timer) / 1000.0);
    }
}

} // namespace

BENCHMARK(BM_MainViewFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_EmptyWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    for (const char *font :
         { ":/fonts/MaterialSymbolsOutlined.ttf", ":/fonts/Inter-VariableFont_opsz,wght.ttf" })
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorBench"));
    QCoreApplication::setApplicationName(QStringLiteral("MainView"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
