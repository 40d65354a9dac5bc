#pragma once

#include <QString>
#include <memory>
#include <vector>

class AccessPresenter;
class ChannelAlertPresenter;
class ChannelManager;
class ChannelPreferencesPresenter;
class ClientSetupPackPresenter;
class ConfigurationPresenter;
class ConstantsYamlPresenter;
class CursorPositionProvider;
class DataLogger;
class DataLoggerPresenter;
class HelpPresenter;
class LiveDataFilter;
class LiveDataListModel;
class LiveDataMux;
class LiveDataThrottle;
class LiveEventListModel;
class LiveValueDispatcher;
class MathConfigWorkerSync;
class MathsPresenter;
class ProcessPresenter;
class PttKeyEventFilter;
class RealtimeChannelData;
class RealtimeChannelValuesModel;
class ReleaseNotesPresenter;
class SavedCredentialsModel;
class SessionBookmarkPresenter;
class SettingsPresenter;
class TelemetryClient;
class TextClient;
class UiTranslator;
class VoiceClient;
class WorkspacePresenter;
class ZkQuickView;
struct WindowContext;

namespace api {
class Channels;
}
namespace google::protobuf {
class Message;
}

// The objects start-up made before the services, which the services are built on and which
// outlive them.
struct CoreObjects
{
    SettingsPresenter *settings = nullptr;
    ChannelManager *channelManager = nullptr;
    ConfigurationPresenter *configuration = nullptr;
    // "client.bin", rewritten on every change of the client document.
    QString clientDocumentPath;
    // Base address of the help topics; the help presenter's own default when empty.
    QString helpBaseUrl;
};

// The application's services, in the order they are created. Members are destroyed in reverse
// order of declaration, which is the reverse of creation, so keep them in that order.
struct ApplicationServices
{
    ApplicationServices();
    ~ApplicationServices();
    ApplicationServices(const ApplicationServices &) = delete;
    ApplicationServices &operator=(const ApplicationServices &) = delete;

    std::shared_ptr<api::Channels> userChannels;
    std::unique_ptr<MathsPresenter> maths;
    std::unique_ptr<ConstantsYamlPresenter> constants;
    std::unique_ptr<ClientSetupPackPresenter> setupPack;
    std::unique_ptr<WorkspacePresenter> workspace;
    std::unique_ptr<MathConfigWorkerSync> mathsSync;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> loggerPresenter;
    std::unique_ptr<LiveValueDispatcher> dispatcher;
    std::unique_ptr<LiveDataListModel> liveDataList;
    std::unique_ptr<LiveEventListModel> liveEventList;
    // Store #1 holds the values after the mux and is what the views show; store #2 holds the
    // values after the maths presenter.
    std::unique_ptr<RealtimeChannelData> shownValues;
    std::unique_ptr<RealtimeChannelData> mathsValues;
    std::unique_ptr<ChannelPreferencesPresenter> channelPreferences;
    std::unique_ptr<TelemetryClient> telemetry;
    std::unique_ptr<VoiceClient> voice;
    std::unique_ptr<TextClient> text;
    std::unique_ptr<LiveDataFilter> filter;
    std::unique_ptr<LiveDataMux> mux;
    std::unique_ptr<LiveDataThrottle> throttle;
    std::unique_ptr<RealtimeChannelValuesModel> valuesModel;
    std::unique_ptr<ChannelAlertPresenter> alerts;
    std::unique_ptr<SessionBookmarkPresenter> bookmarks;
    std::unique_ptr<AccessPresenter> access;
    ProcessPresenter *process = nullptr; // the process-wide instance, not owned
    std::unique_ptr<CursorPositionProvider> cursorPosition;
    std::unique_ptr<HelpPresenter> help;
    std::unique_ptr<ReleaseNotesPresenter> releaseNotes;
    std::unique_ptr<PttKeyEventFilter> pttKeyFilter;
};

namespace services {

// Channel ageing of every live value store, set before the first store exists.
constexpr qint64 StaleAfterMs = 10000;
constexpr qint64 TimedOutAfterMs = 15000;
constexpr int MathsPushDebounceMs = 500;

// The user channels handed to the catalogue, the maths, constants, setup-pack and workspace
// presenters and the maths push with its connections (the client document's save handler among
// them). The client document must be mounted.
void createMathsServices(ApplicationServices &services, const CoreObjects &core);

// The log signing hooks, the data logger and its presenter, the ageing thresholds, the value
// stores and list models, the live-link clients bound to the settings store, the live-data chain,
// the remaining presenters, the client notifications and the push-to-talk key filter (installed
// on the application object when there is one). Needs createMathsServices first.
void createLiveServices(ApplicationServices &services, const CoreObjects &core);

// What start-up leaves until after the first frame, which needs none of it: the stored passwords
// (into the settings store and from there into the three live-link clients), the saved vehicles
// and the sound cues of the voice link and the alerts. Each credential read waits for the
// desktop's vault; the first sound effect starts the audio system.
void completeAfterFirstFrame(ApplicationServices &services, SettingsPresenter *settings,
                             SavedCredentialsModel *savedCredentials);

// The client-document save handler: writes a changed client document to `path` and schedules the
// maths push. Documents of the other roots are ignored. With `failing` (whether the last write
// failed, kept between calls) the first failure of a run shows an error toast.
void saveClientDocument(const QString &path, MathConfigWorkerSync *sync,
                        const std::shared_ptr<google::protobuf::Message> &message,
                        bool *failing = nullptr);

// The language change: the catalogues of `code`, the channel names in that language and every
// window's texts again, in window order.
void changeLanguage(const QString &code, UiTranslator &translator, ChannelManager &catalogue,
                    const std::vector<std::unique_ptr<ZkQuickView>> &windows);

// Puts the services into the context properties every window receives.
void publish(const ApplicationServices &services, WindowContext &context);

} // namespace services
