// Start-up and shutdown: the core objects that start-up makes before its first window (settings,
// saved credentials, channel catalogue, configuration presenter with an empty client document,
// window states) and one window of the main view, until its first frame is on screen; beside a
// bare QQuickView of an empty item. The catalogue's database load runs after the first window in
// the application (it is queued to the event loop), so it is timed on its own.
//
// Runs offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "applicationwindows.h"
#include "channelmanager.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "cursorpositionprovider.h"
#include "listmodelconcatenator.h"
#include "messages_halvoran.pb.h"
#include "processpresenter.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "zkquickview.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QTemporaryDir *scratch()
{
    static QTemporaryDir dir;
    return &dir;
}

// The objects start-up makes before its windows, in its order (services and wiring left out: they
// are not part of start-up itself).
struct Core
{
    SettingsPresenter settings;
    SavedCredentialsModel savedCredentials;
    ChannelManager channelManager { QStringLiteral("display_"), QStringLiteral("en_GB") };
    ConfigurationPresenter configuration { &channelManager, QStringLiteral("api"),
                                           api::EnumReflectionAnchor_descriptor()->file() };
    CursorPositionProvider cursorPosition;
    WindowContext context;

    Core()
    {
        auto document = std::make_shared<api::HalvoranClientConfig>();
        migrateViewState(&settings, document.get());
        configuration.setBinaryClientConfiguration(document);
        context.config = &configuration;
        context.channelManager = &channelManager;
        context.settingsPresenter = &settings;
        context.savedCredentialsModel = &savedCredentials;
        context.processPresenter = &ProcessPresenter::instance();
        context.screenMousePosition = &cursorPosition;
    }
};

// Notes the first frame of every Qt Quick window. Start-up shows its window and runs the event loop
// before it returns it, so the frame may be on screen by then: the watch connects to each window
// at its first event, before it can render.
class FrameWatch : public QObject
{
public:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (window && !window->property("benchWatched").toBool()) {
            window->setProperty("benchWatched", true);
            connect(window, &QQuickWindow::frameSwapped, window,
                    [window] { window->setProperty("benchFrameSwapped", true); });
        }
        return QObject::eventFilter(object, event);
    }
};

// Runs the event loop until the window has put a frame on screen.
bool waitForFrame(QQuickWindow *window)
{
    if (window->property("benchFrameSwapped").toBool())
        return true;
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return window->property("benchFrameSwapped").toBool();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QUrl emptyItemUrl()
{
    const QString path = scratch()->filePath(QStringLiteral("Empty.qml"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("import QtQuick\nItem {}\n");
    }
    return QUrl::fromLocalFile(path);
}

struct Started
{
    std::unique_ptr<Core> core;
    std::unique_ptr<ZkQuickView> window;
};

Started startApplication(benchmark::State &state)
{
    Started started;
    started.core = std::make_unique<Core>();
    started.window = createQuickWindow(started.core->context, windowName(0), 0);
    if (!started.window->rootObject())
        state.SkipWithError("the main view did not load");
    else if (!waitForFrame(started.window.get()))
        state.SkipWithError("the main view put no frame on screen");
    return started;
}

std::unique_ptr<QQuickView> startBareView(benchmark::State &state)
{
    auto view = std::make_unique<QQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(emptyItemUrl());
    view->resize(1400, 1000);
    view->show();
    if (!view->rootObject())
        state.SkipWithError("the bare view did not load");
    else if (!waitForFrame(view.get()))
        state.SkipWithError("the bare view put no frame on screen");
    return view;
}

void BM_StartupCoreAndMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Started started = startApplication(state);
        if (state.error_occurred())
            break;
        state.PauseTiming();
        started.window.reset();
        started.core.reset();
        flushDeletes();
        state.ResumeTiming();
    }
}

// The core objects alone, to tell their share from the window's.
void BM_StartupCoreOnly(benchmark::State &state)
{
    for (auto _ : state) {
        auto core = std::make_unique<Core>();
        state.PauseTiming();
        core.reset();
        flushDeletes();
        state.ResumeTiming();
    }
}

void BM_StartupBareViewLimit(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QQuickView> view = startBareView(state);
        if (state.error_occurred())
            break;
        state.PauseTiming();
        view.reset();
        flushDeletes();
        state.ResumeTiming();
    }
}

// Shutdown as start-up's end does it: the window first, then the core objects in reverse order.
void BM_ShutdownCoreAndMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Started started = startApplication(state);
        if (state.error_occurred())
            break;
        state.ResumeTiming();
        started.window.reset();
        started.core.reset();
        flushDeletes();
    }
}

void BM_ShutdownBareViewLimit(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QQuickView> view = startBareView(state);
        if (state.error_occurred())
            break;
        state.ResumeTiming();
        view.reset();
        flushDeletes();
    }
}

// The queued database load of the shipped channel database, on a catalogue of its own.
void BM_CatalogueLoad(benchmark::State &state)
{
    const QString database = scratch()->filePath(QStringLiteral("channels.db"));
    QFile::remove(database);
    if (!QFile::copy(QStringLiteral(ZK_BUILT_CHANNELS_DB), database)) {
        state.SkipWithError("no built channel database");
        return;
    }
    int channels = 0;
    for (auto _ : state) {
        ChannelManager catalogue(QStringLiteral("display_"), QStringLiteral("en_GB"));
        catalogue.setChannelsDatabaseFilePath(database);
        catalogue.setPreferencesDatabaseFilePath(scratch()->filePath(QStringLiteral("prefs.db")));
        catalogue.loadFixedChannelsFromDatabaseFile();
        channels = catalogue.allChannels()->rowCount();
    }
    state.counters["channels"] = channels;
}

BENCHMARK(BM_StartupCoreAndMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StartupCoreOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StartupBareViewLimit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ShutdownCoreAndMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ShutdownBareViewLimit)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    FrameWatch watch;
    app.installEventFilter(&watch);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorBench"));
    QCoreApplication::setApplicationName(QStringLiteral("Startup"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
