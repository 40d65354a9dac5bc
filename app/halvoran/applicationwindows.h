#pragma once

#include <QString>
#include <memory>
#include <vector>

class QObject;
class SettingsPresenter;
class ConfigurationPresenter;
class QQmlEngine;
class ZkQuickView;

namespace api {
class HalvoranClientConfig;
}

// The shared objects every window receives as context properties. Objects that have not been
// created are null and reach QML as null.
struct WindowContext
{
    QObject *helpPresenter = nullptr;
    QObject *releaseNotesPresenter = nullptr;
    QObject *realtimeChannelData = nullptr;
    QObject *realtimeChannelValuesModel = nullptr;
    ConfigurationPresenter *config = nullptr;
    QObject *liveDataListModel = nullptr;
    QObject *liveEventListModel = nullptr;
    QObject *channelManager = nullptr;
    QObject *processPresenter = nullptr;
    SettingsPresenter *settingsPresenter = nullptr;
    QObject *mathsPresenter = nullptr;
    QObject *constantsYamlPresenter = nullptr;
    QObject *clientSetupPackPresenter = nullptr;
    QObject *workspace = nullptr;
    QObject *savedCredentialsModel = nullptr;
    QObject *voiceClient = nullptr;
    QObject *textClient = nullptr;
    QObject *dataLoggerPresenter = nullptr;
    QObject *channelAlertPresenter = nullptr;
    QObject *sessionBookmarkPresenter = nullptr;
    QObject *access = nullptr;
    QObject *telemetryClient = nullptr;
    QObject *channelPreferencesPresenter = nullptr;
    QObject *screenMousePosition = nullptr;
};

using WindowList = std::vector<std::unique_ptr<ZkQuickView>>;

constexpr int MinimumWindowCount = 1;
constexpr int MaximumWindowCount = 8;

QString windowName(int index);

// An engine that has begun loading the main view on its loader thread: its imports, their
// plugins and the compiled views load while start-up reads its settings, catalogue and working
// set, and the first window made with it finds them loaded. Outlives that window.
std::unique_ptr<QQmlEngine> prepareMainViewEngine();

// Builds, loads and shows one window of the main view "qrc:/modules/Zelkor/Shell/Main.qml", on
// `engine` (from prepareMainViewEngine, kept by the caller) or else an engine of its own.
std::unique_ptr<ZkQuickView> createQuickWindow(const WindowContext &context, const QString &name,
                                               int index, QQmlEngine *engine = nullptr);

// Follows a change of the window-count setting: the client document gets window states for
// every window, then windows are opened or closed (newest first) until there are `count`.
// Counts outside 1 to 8 are ignored.
void applyWindowCount(const WindowContext &context, WindowList &windows, int count);

// Keeps the document's window states in step with the window count. The first document that
// ends up with window states takes over the layout values earlier versions kept in the settings.
void migrateViewState(SettingsPresenter *settings, api::HalvoranClientConfig *document);
