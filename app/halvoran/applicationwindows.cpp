/*
 * Builds the main-view windows and keeps the client document's window states in step with their
 * number. createQuickWindow fills a QML context with the shared objects, loads the view and shows
 * it. applyWindowCount calls it until the list is long enough, each time with an engine of the
 * window's own, and drops windows from the end when the list is too long. migrateViewState works
 * on the document alone and opens nothing.
 */
#include "applicationwindows.h"

#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "settingspresenter.h"
#include "windowsaver.h"
#include "windowstates.h"
#include "zkquickview.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <atomic>

Q_LOGGING_CATEGORY(lcWindows, "zelkor.startup")

namespace {

// True in the settings once a document has window states; from then on migrateViewState passes
// false as the last argument of ensureWindowStates.
const char *const MigratedKey = "halvoranViewStateMigrated";

// Keeps the pointer, not the values: a read happens when the reader is called, and the presenter
// must still be alive then.
WindowStateReader settingsReader(SettingsPresenter *settings)
{
    return [settings](const QString &key) { return settings->read(key); };
}

void setShared(QQmlContext *context, const char *name, QObject *object)
{
    // Views may hold references to the shared objects; the script engine must never delete them.
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    // A null object is still registered, so the name reads as null in QML instead of raising a
    // reference error.
    context->setContextProperty(QString::fromLatin1(name), object);
}

// The early load and setSource share this URL; with two different ones the window would not find
// the type already in the engine's cache.
QUrl mainViewUrl()
{
    return QUrl(QStringLiteral("qrc:/modules/Zelkor/Shell/Main.qml"));
}

} // namespace

std::unique_ptr<QQmlEngine> prepareMainViewEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    // Set before the load starts, because the view's imports are looked up along this path.
    engine->addImportPath(QStringLiteral("qrc:/modules"));
    // The component only starts the load; the view's own component finds the loaded type in the
    // engine's cache (waiting for the loader thread if it is not done).
    new QQmlComponent(engine.get(), mainViewUrl(), QQmlComponent::Asynchronous, engine.get());
    return engine;
}

QString windowName(int index)
{
    return QString::asprintf("window%d", index);
}

std::unique_ptr<ZkQuickView> createQuickWindow(const WindowContext &shared, const QString &name,
                                               int index, QQmlEngine *engine)
{
    auto view = engine ? std::make_unique<ZkQuickView>(engine) : std::make_unique<ZkQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);

    // This is the engine's root context, so windowIndex and quickView hold for one window per
    // engine. The names are set before setSource, since bindings look them up while the view is
    // being created.
    QQmlContext *context = view->rootContext();
    context->setContextProperty(QStringLiteral("windowIndex"), index);
    context->setContextProperty(QStringLiteral("quickView"), view.get());
    context->setContextProperty(QStringLiteral("isBetaBuild"), false);
    setShared(context, "helpPresenter", shared.helpPresenter);
    setShared(context, "releaseNotesPresenter", shared.releaseNotesPresenter);
    context->setContextProperty(QStringLiteral("status"), static_cast<QObject *>(nullptr));
    setShared(context, "realtimeChannelData", shared.realtimeChannelData);
    setShared(context, "realtimeChannelValuesModel", shared.realtimeChannelValuesModel);
    setShared(context, "config", shared.config);
    setShared(context, "liveDataListModel", shared.liveDataListModel);
    setShared(context, "liveEventListModel", shared.liveEventListModel);
    setShared(context, "channelManager", shared.channelManager);
    setShared(context, "processPresenter", shared.processPresenter);
    setShared(context, "settingsPresenter", shared.settingsPresenter);
    setShared(context, "mathsPresenter", shared.mathsPresenter);
    setShared(context, "constantsYamlPresenter", shared.constantsYamlPresenter);
    setShared(context, "clientSetupPackPresenter", shared.clientSetupPackPresenter);
    setShared(context, "workspace", shared.workspace);
    setShared(context, "savedCredentialsModel", shared.savedCredentialsModel);
    setShared(context, "voiceClient", shared.voiceClient);
    setShared(context, "textClient", shared.textClient);
    setShared(context, "dataLoggerPresenter", shared.dataLoggerPresenter);
    setShared(context, "channelAlertPresenter", shared.channelAlertPresenter);
    setShared(context, "sessionBookmarkPresenter", shared.sessionBookmarkPresenter);
    setShared(context, "access", shared.access);
    setShared(context, "telemetryClient", shared.telemetryClient);
    setShared(context, "channelPreferencesPresenter", shared.channelPreferencesPresenter);
    // The same object as dataLoggerPresenter, under a second name.
    setShared(context, "dataLoggerDataSource", shared.dataLoggerPresenter);
    setShared(context, "screenMousePosition", shared.screenMousePosition);

    view->engine()->addImportPath(QStringLiteral("qrc:/modules"));
    view->setSource(mainViewUrl());

    view->setTitle(QStringLiteral("Halvoran"));
    view->setWidth(1400);
    view->setHeight(1000);
    view->setMinimumHeight(540);
    view->setMinimumWidth(960);

    // Qt.quit() in QML only emits this signal; without the connection it would not end the
    // application.
    QObject::connect(view->engine(), &QQmlEngine::quit, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    view->setFlag(Qt::CustomizeWindowHint);
    // The moment a user first sees the application, for start-up timings taken from outside
    // (bench/startup-from-outside.sh). The render thread swaps, so the flag is atomic.
    static std::atomic_bool firstFrameSeen = false;
    if (!firstFrameSeen.load()) {
        // A direct connection logs at the swap itself; a queued one would wait for the event loop
        // of the view's thread.
        QObject::connect(
            view.get(), &QQuickWindow::frameSwapped, view.get(),
            [] {
                // Several windows may connect before the first frame; exchange returns the old
                // value, so just one of them logs.
                if (!firstFrameSeen.exchange(true))
                    qCInfo(lcWindows) << "First frame swapped";
            },
            Qt::DirectConnection);
    }
    // Windows opened together step down and right from one another.
    restoreWindowGeometry(view.get(), name, QPoint(40, 40) * index);

    QCoreApplication::processEvents();
    view->setVisible(true);
    QCoreApplication::processEvents();
    return view;
}

void applyWindowCount(const WindowContext &context, WindowList &windows, int count)
{
    if (count < MinimumWindowCount || count > MaximumWindowCount)
        return;
    if (context.config) {
        // The cast yields null if no document is mounted or it is of another type; the windows
        // still follow the count then.
        auto mounted = context.config->clientConfiguration();
        auto document = std::dynamic_pointer_cast<api::HalvoranClientConfig>(mounted);
        if (document
            && ensureWindowStates(document.get(), count, settingsReader(context.settingsPresenter),
                                  false))
            context.config->setBinaryClientConfiguration(document);
    }
    // Going from 1 window to 3 makes indexes 1 and 2, named window1 and window2, with offsets of
    // 40 and 80 on both axes.
    while (static_cast<int>(windows.size()) < count) {
        const int index = static_cast<int>(windows.size());
        windows.push_back(createQuickWindow(context, windowName(index), index));
    }
    while (static_cast<int>(windows.size()) > count) {
        // release keeps the unique_ptr from deleting the window at once; deleteLater waits for the
        // event loop, so code of that window still on the call stack can return first.
        windows.back().release()->deleteLater();
        windows.pop_back();
    }
}

void migrateViewState(SettingsPresenter *settings, api::HalvoranClientConfig *document)
{
    if (!document || !settings)
        return;
    const bool migrated = settings->read(QString::fromLatin1(MigratedKey)).toBool();
    // Changes the document in place; the result is not needed, because nothing is handed back to a
    // presenter here.
    ensureWindowStates(document, settings->windowCount(), settingsReader(settings), !migrated);
    // Only once: a write rewrites and syncs the whole settings file, on every start otherwise.
    if (!migrated && document->windows_size() > 0)
        settings->write(QString::fromLatin1(MigratedKey), true);
}
