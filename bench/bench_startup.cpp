// Start-up beside its limit: the core objects, the services and one window of the main view, made
// the way runHalvoran makes them, until one frame of the window is rendered; beside a bare
// QQuickView of an empty item, shown and rendered once. The catalogue's database load is timed
// apart (counter catalogue_ms, not in the iteration time), and the shutdown of each (counter
// shutdown_ms).

#include "applicationservices.h"
#include "applicationwindows.h"
#include "channelmanager.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "halvoranstartup.h"
#include "messages_halvoran.pb.h"
#include "nosecrets.h"
#include "protectedsettings.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "uitranslator.h"
#include "zkquickview.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Renders the window's scene once, as its first frame does; false when nothing is shown.
bool renderFrame(QQuickWindow *window)
{
    return !window->grabWindow().isNull();
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The objects of one start, in the order runHalvoran makes them; members go in reverse.
struct Started
{
    std::shared_ptr<ProtectedSettings> secrets
        = std::make_shared<ProtectedSettings>(std::make_shared<NoSecrets>());
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<SavedCredentialsModel> credentials;
    std::unique_ptr<UiTranslator> translator;
    std::unique_ptr<ChannelManager> catalogue;
    std::unique_ptr<ConfigurationPresenter> configuration;
    std::shared_ptr<api::HalvoranClientConfig> document;
    std::unique_ptr<ApplicationServices> services;
    std::unique_ptr<QQmlEngine> mainViewEngine;
    WindowList windows;

    ~Started() { windows.clear(); }
};

// Times of one start and its shutdown, in milliseconds; false when no frame was rendered.
struct StartTimes
{
    double startMs = 0; // without the catalogue load
    double catalogueMs = 0;
    double shutdownMs = 0;
};

bool startAndStop(const QTemporaryDir &dir, StartTimes &times)
{
    QElapsedTimer timer;
    timer.start();
    auto run = std::make_unique<Started>();
    run->mainViewEngine = prepareMainViewEngine();
    run->settings = std::make_unique<SettingsPresenter>(run->secrets);
    run->credentials = std::make_unique<SavedCredentialsModel>(run->secrets);
    const QLocale locale = startup::chooseLocale(run->settings.get(), QLocale(), nullptr);
    run->translator = std::make_unique<UiTranslator>(qApp, QStringLiteral("halvoran"));
    run->translator->load(locale);
    run->catalogue = std::make_unique<ChannelManager>(QStringLiteral("display_"), locale.name());
    run->catalogue->setChannelsDatabaseFilePath(QStringLiteral(ZK_BENCH_CHANNELS_DB));
    run->catalogue->setPreferencesDatabaseFilePath(
        dir.filePath(QStringLiteral("channels-prefs.db")));
    run->configuration
        = std::make_unique<ConfigurationPresenter>(run->catalogue.get(), QStringLiteral("api"),
                                                   api::EnumReflectionAnchor_descriptor()->file());
    run->document = std::make_shared<api::HalvoranClientConfig>();
    migrateViewState(run->settings.get(), run->document.get());
    run->configuration->setBinaryClientConfiguration(run->document);

    const CoreObjects core { run->settings.get(), run->catalogue.get(), run->configuration.get(),
                             dir.filePath(QStringLiteral("client.bin")), QString() };
    run->services = std::make_unique<ApplicationServices>();
    services::createMathsServices(*run->services, core);
    services::createLiveServices(*run->services, core);
    WindowContext context;
    context.config = run->configuration.get();
    context.channelManager = run->catalogue.get();
    context.settingsPresenter = run->settings.get();
    context.savedCredentialsModel = run->credentials.get();
    services::publish(*run->services, context);
    times.startMs = msSince(timer);

    // What processEvents runs at start-up: the queued catalogue load.
    timer.restart();
    run->catalogue->loadFixedChannelsFromDatabaseFile();
    times.catalogueMs = msSince(timer);

    timer.restart();
    run->windows.push_back(createQuickWindow(context, windowName(0), 0, run->mainViewEngine.get()));
    if (!renderFrame(run->windows.front().get()))
        return false;
    times.startMs += msSince(timer);

    timer.restart();
    run.reset();
    times.shutdownMs = msSince(timer);
    return true;
}

// Both benchmarks start once untimed first: the first start of a process loads the QML types,
// plugins and fonts that every later window shares.
void BM_StartupCoreAndWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    StartTimes times;
    if (!startAndStop(dir, times)) {
        state.SkipWithError("no frame rendered");
        return;
    }
    double catalogueMs = 0;
    double shutdownMs = 0;
    for (auto _ : state) {
        if (!startAndStop(dir, times)) {
            state.SkipWithError("no frame rendered");
            return;
        }
        state.SetIterationTime(times.startMs / 1000.0);
        catalogueMs += times.catalogueMs;
        shutdownMs += times.shutdownMs;
    }
    state.counters["catalogue_ms"]
        = benchmark::Counter(catalogueMs, benchmark::Counter::kAvgIterations);
    state.counters["shutdown_ms"]
        = benchmark::Counter(shutdownMs, benchmark::Counter::kAvgIterations);
}

bool bareViewAndStop(const QString &path, StartTimes &times)
{
    QElapsedTimer timer;
    timer.start();
    auto view = std::make_unique<QQuickView>();
    view->setSource(QUrl::fromLocalFile(path));
    view->show();
    if (!renderFrame(view.get()))
        return false;
    times.startMs = msSince(timer);
    timer.restart();
    view.reset();
    times.shutdownMs = msSince(timer);
    return true;
}

void BM_BareQuickView(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.qml"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("import QtQuick\nItem { width: 1400; height: 1000 }\n");
    }
    StartTimes times;
    if (!bareViewAndStop(path, times)) {
        state.SkipWithError("no frame rendered");
        return;
    }
    double shutdownMs = 0;
    for (auto _ : state) {
        if (!bareViewAndStop(path, times)) {
            state.SkipWithError("no frame rendered");
            return;
        }
        state.SetIterationTime(times.startMs / 1000.0);
        shutdownMs += times.shutdownMs;
    }
    state.counters["shutdown_ms"]
        = benchmark::Counter(shutdownMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_StartupCoreAndWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareQuickView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Once per process, as at start-up: the registrations and the fonts.
    for (const char *font :
         { ":/fonts/MaterialSymbolsOutlined.ttf", ":/fonts/Inter-VariableFont_opsz,wght.ttf" })
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QTemporaryDir settingsDir;
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorBench"));
    QCoreApplication::setApplicationName(QStringLiteral("Startup"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
