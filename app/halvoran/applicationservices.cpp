/*
 * Builds the application's services in two steps, wires them together by signals, and holds the
 * actions needed once they run. The first step leads from the client document to its file and to
 * the maths push; the second joins the telemetry link, filter, maths, mux, value stores and logger
 * into one chain. Both fill the same ApplicationServices, and later objects are built on pointers
 * taken from earlier ones, so the steps cannot be swapped. Passwords and sounds follow after the
 * first frame, and publish() hands the finished objects to each window's context.
 */
#include "applicationservices.h"

#include "accesspresenter.h"
#include "applicationwindows.h"
#include "audioplugin.h"
#include "channelalertpresenter.h"
#include "channelmanager.h"
#include "channelpreferencespresenter.h"
#include "clientsetuppackpresenter.h"
#include "configurationpresenter.h"
#include "constantsyamlpresenter.h"
#include "cursorpositionprovider.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "helppresenter.h"
#include "livedatafilter.h"
#include "livedatalistmodel.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "liveeventlistmodel.h"
#include "livelinksettings.h"
#include "livevaluedispatcher.h"
#include "logauth.h"
#include "mathspresenter.h"
#include "messagefile.h"
#include "messages_halvoran.pb.h"
#include "processpresenter.h"
#include "pttkeyeventfilter.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluesmodel.h"
#include "releasenotespresenter.h"
#include "savedcredentialsmodel.h"
#include "sessionbookmarkpresenter.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "textclient.h"
#include "toastmanager.h"
#include "uitranslator.h"
#include "voiceaudioio.h"
#include "voiceclient.h"
#include "workspacepresenter.h"
#include "zkquickview.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcServices, "zelkor.services")

ApplicationServices::ApplicationServices() = default;

// Defined here, where the member classes are complete, because the unique_ptr members need the
// whole type to delete their objects. When the application object is already gone there is nothing
// to remove the filter from, hence the check.
ApplicationServices::~ApplicationServices()
{
    // The key filter must leave the application before it goes; the members then go in reverse
    // order of creation.
    if (pttKeyFilter && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(pttKeyFilter.get());
}

namespace services {

namespace {

// The toasts of the services share one translation context.
struct Text
{
    // Gives this plain struct a tr() without making it a QObject. The context name is part of the
    // key under which translations are found, so changing it would leave these toasts untranslated
    // until the catalogues follow.
    Q_DECLARE_TR_FUNCTIONS(ApplicationServices)
};

void toast(const QString &text, ToastManager::Type type)
{
    ToastManager::instance().show(text, type, ToastManager::DefaultDurationMs);
}

void connectionToast(bool connected, const QString &connectedText, const QString &disconnectedText)
{
    if (connected)
        toast(connectedText, ToastManager::Success);
    else
        toast(disconnectedText, ToastManager::Warning);
}

} // namespace

void saveClientDocument(const QString &path, MathConfigWorkerSync *sync,
                        const std::shared_ptr<google::protobuf::Message> &message, bool *failing)
{
    // A null message or a document of another type leaves here before anything is written, so it
    // neither changes the failure flag nor schedules a push.
    if (!message || !dynamic_cast<const api::HalvoranClientConfig *>(message.get()))
        return;
    // A failed write is logged by the writer and leaves the last good file; the next change tries
    // again. The user hears of it once per run of failures, not once per edit.
    const bool saved = saveMessageToFile(path, message);
    // The toast appears only when the flag goes from false to true. For the results failed,
    // failed, saved, failed, the flag becomes true, true, false, true, and the user sees a toast
    // for the first and the fourth write. Without a flag, failures show no toast at all.
    if (failing) {
        if (!saved && !*failing)
            toast(Text::tr(
                      "Could not save the working set to %1. The last saved copy is kept; saving "
                      "is tried again with the next change.")
                      .arg(QDir::toNativeSeparators(path)),
                  ToastManager::Error);
        *failing = !saved;
    }
    // Reached whether or not the write succeeded, so a disk problem does not hold back the maths.
    sync->schedulePushToWorker();
}

// The catalogue is connected to userChannelsChanged before the maths synchroniser is. Direct
// connections run in the order they were made, so on each change the catalogue has the new
// channels before the push starts. Keep that order when adding handlers.
void createMathsServices(ApplicationServices &s, const CoreObjects &core)
{
    ChannelManager *catalogue = core.channelManager;
    ConfigurationPresenter *configuration = core.configuration;

    // The user channels of the mounted document go to the catalogue now and on every change.
    QObject::connect(configuration, &ConfigurationPresenter::userChannelsChanged, catalogue,
                     &ChannelManager::setUserChannelsFromProtobuf);
    // Created even when no client document is mounted or it has no user channels, so the catalogue
    // receives an empty list and not a null pointer.
    s.userChannels = std::make_shared<api::Channels>();
    if (const auto *document = dynamic_cast<const api::HalvoranClientConfig *>(
            configuration->clientConfiguration().get());
        document && document->has_userchannels()) {
        // A deep copy, so later edits of the document do not reach it. Changes arrive at the
        // catalogue through the signal above, and this member keeps the state from start-up.
        s.userChannels->CopyFrom(document->userchannels());
    }
    catalogue->setUserChannelsFromProtobuf(s.userChannels);

    // The presenters over the client document and the catalogue.
    s.maths = std::make_unique<MathsPresenter>(catalogue);
    s.constants = std::make_unique<ConstantsYamlPresenter>(configuration, catalogue);
    s.setupPack = std::make_unique<ClientSetupPackPresenter>(configuration);
    s.workspace = std::make_unique<WorkspacePresenter>(configuration, core.settings, catalogue);
    SettingsPresenter *settings = core.settings;
    // The handler alters the incoming document in place, so it has to run directly within the
    // signal, before the workspace applies it. A null or differently typed message makes the cast
    // null and is left alone.
    QObject::connect(s.workspace.get(), &WorkspacePresenter::aboutToApply,
                     [settings](const std::shared_ptr<google::protobuf::Message> &incoming) {
                         if (auto *document
                             = dynamic_cast<api::HalvoranClientConfig *>(incoming.get()))
                             migrateViewState(settings, document);
                     });

    std::function<void()> push = makeMathsPushFunction(configuration, s.maths.get());
    // Runs once at once, before the synchroniser exists, so the maths presenter has its
    // configuration without waiting for a first change.
    push();
    s.mathsSync = std::make_unique<MathConfigWorkerSync>(push, MathsPushDebounceMs);
    MathConfigWorkerSync *sync = s.mathsSync.get();
    // The synchroniser is the context of the handlers on the longer-lived core objects, so that
    // they end with it (delivery stays direct: everything is on the main thread).
    QObject::connect(configuration, &ConfigurationPresenter::userChannelsChanged, sync,
                     [sync] { sync->pushToWorker(); });
    // Copied, because the handler below runs long after this function has returned and must not
    // depend on `core` still being there.
    const QString clientPath = core.clientDocumentPath;
    // Shared with the handler, whose captured copy keeps the flag alive between saves. It starts
    // as false, so the very first failure is reported.
    auto failing = std::make_shared<bool>(false);
    QObject::connect(
        configuration, &ConfigurationPresenter::configChanged, sync,
        [clientPath, sync, failing](const std::shared_ptr<google::protobuf::Message> &message) {
            saveClientDocument(clientPath, sync, message, failing.get());
        });
    QObject::connect(catalogue, &ChannelManager::readyChanged, sync, [sync](bool ready) {
        if (ready)
            sync->pushToWorker();
    });
    // A catalogue that became ready before the connection was made sends no further signal for it,
    // so its state is asked for once here.
    if (catalogue->ready())
        sync->pushToWorker();
}

// Uses s.maths as a link in the live chain, so that presenter must already exist when this runs.
void createLiveServices(ApplicationServices &s, const CoreObjects &core)
{
    ChannelManager *catalogue = core.channelManager;
    SettingsPresenter *settings = core.settings;

    installLattimerworksLogAuth();
    // The alert and voice sounds come from the audio module, loaded when the first one plays.
    audioplugin::install();

    s.logger = std::make_unique<DataLogger>(catalogue);
    s.loggerPresenter = std::make_unique<DataLoggerPresenter>(s.logger.get(), catalogue);

    // The channel status thresholds are set before any store exists.
    RealtimeChannelData::setChannelStatusThresholds(StaleAfterMs, TimedOutAfterMs);

    s.dispatcher = std::make_unique<LiveValueDispatcher>();
    s.liveDataList = std::make_unique<LiveDataListModel>(catalogue);
    s.liveEventList = std::make_unique<LiveEventListModel>(catalogue);
    s.shownValues = std::make_unique<RealtimeChannelData>(catalogue);
    s.mathsValues = std::make_unique<RealtimeChannelData>(catalogue);
    DataLoggerPresenter *loggerPresenter = s.loggerPresenter.get();
    QObject::connect(loggerPresenter, &DataLoggerPresenter::pausedChanged, s.liveDataList.get(),
                     &LiveDataListModel::setStatusAgingPaused);
    QObject::connect(loggerPresenter, &DataLoggerPresenter::pausedChanged, s.shownValues.get(),
                     &RealtimeChannelData::setStatusAgingPaused);
    QObject::connect(loggerPresenter, &DataLoggerPresenter::pausedChanged, s.mathsValues.get(),
                     &RealtimeChannelData::setStatusAgingPaused);
    // The connections above carry only later changes, so the pause state the logger presenter has
    // now is copied by hand to the list and to both stores.
    s.liveDataList->setStatusAgingPaused(loggerPresenter->paused());
    s.shownValues->setStatusAgingPaused(loggerPresenter->paused());
    s.mathsValues->setStatusAgingPaused(loggerPresenter->paused());

    s.channelPreferences = std::make_unique<ChannelPreferencesPresenter>(catalogue);

    // Each client starts with what the settings store holds and stores every change.
    s.telemetry = std::make_unique<TelemetryClient>();
    zelkor::bindToSettings(s.telemetry.get(), settings);
    // Later puts off the sound cues, which completeAfterFirstFrame() makes through
    // prepareSoundCues().
    s.voice = std::make_unique<VoiceClient>(nullptr, VoiceClient::Cues::Later);
    zelkor::bindToSettings(s.voice.get(), settings);
    s.text = std::make_unique<TextClient>();
    zelkor::bindToSettings(s.text.get(), settings);

    // The live-data chain. The order of connections is the order of delivery: a batch
    // reaches the dispatcher, then the filter (and behind it maths, mux, throttle and store #1),
    // and the logger last.
    s.filter = std::make_unique<LiveDataFilter>(catalogue);
    s.mux = std::make_unique<LiveDataMux>();
    // The logger's signal, connected below, reports only changes, so the starting choice is set
    // here: the primary input, which the maths presenter feeds.
    s.mux->set_primaryInput(true);
    TelemetryClient *telemetry = s.telemetry.get();
    QObject::connect(telemetry, &TelemetryClient::liveValuesReceived, s.dispatcher.get(),
                     &LiveValueDispatcher::updateLiveValues);
    QObject::connect(telemetry, &TelemetryClient::liveValuesReceived, s.filter.get(),
                     &LiveDataFilter::inputValues);
    QObject::connect(s.dispatcher.get(), &LiveValueDispatcher::liveEventsRecieved,
                     s.liveEventList.get(), &LiveEventListModel::updateEvents);
    QObject::connect(s.filter.get(), &LiveDataFilter::outputValues, s.maths.get(),
                     &MathsPresenter::inputValues);
    QObject::connect(s.maths.get(), &MathsPresenter::outputValues, s.mux.get(),
                     &LiveDataMux::inputValuesPrimary);
    // Taken before the mux, so store #2 goes on receiving maths output while the mux is switched
    // to historic values.
    QObject::connect(s.maths.get(), &MathsPresenter::outputValues, s.mathsValues.get(),
                     &RealtimeChannelData::realtimeChannelValuesUpdate);
    // The logger has two sources: the values the maths presenter gives for logging, here, and the
    // telemetry batch straight from the client, in the next connection. The second one bypasses
    // the filter, so the filter does not decide what is recorded from telemetry.
    QObject::connect(s.maths.get(), &MathsPresenter::mathValuesLogged, s.logger.get(),
                     &DataLogger::logValues);
    QObject::connect(telemetry, &TelemetryClient::liveValuesReceived, s.logger.get(),
                     &DataLogger::logValues);
    // The logger's flag picks the mux input: true selects the primary one with the maths output,
    // false the secondary one, which receives the logger's historic values. Both inputs stay
    // connected all the time.
    QObject::connect(s.logger.get(), &DataLogger::recordNewDataChanged, s.mux.get(),
                     &LiveDataMux::set_primaryInput);
    QObject::connect(s.logger.get(), &DataLogger::historicValuesChanged, s.mux.get(),
                     &LiveDataMux::inputValuesSecondary);
    // The throttle stands only in front of the list model. Store #1 is connected to the mux
    // itself, further down, and so receives every batch the mux sends out.
    s.throttle = std::make_unique<LiveDataThrottle>();
    QObject::connect(s.mux.get(), &LiveDataMux::outputValues, s.throttle.get(),
                     &LiveDataThrottle::inputValues);
    QObject::connect(s.throttle.get(), &LiveDataThrottle::outputValues, s.liveDataList.get(),
                     &LiveDataListModel::updateValues);
    QObject::connect(s.mux.get(), &LiveDataMux::outputValues, s.shownValues.get(),
                     &RealtimeChannelData::realtimeChannelValuesUpdate);
    // Built on store #1 and refreshed by its change signal, so it shows the same values as that
    // store, live or historic.
    s.valuesModel = std::make_unique<RealtimeChannelValuesModel>(s.shownValues.get());
    QObject::connect(s.shownValues.get(), &RealtimeChannelData::realtimeChannelValuesChanged,
                     s.valuesModel.get(), &RealtimeChannelValuesModel::updateChannelValues);

    // Works from store #1, behind the mux, and not from the maths values in store #2.
    s.alerts = std::make_unique<ChannelAlertPresenter>(s.shownValues.get(), catalogue,
                                                       core.configuration, settings);
    s.bookmarks = std::make_unique<SessionBookmarkPresenter>(s.logger.get(), settings);
    s.access = std::make_unique<AccessPresenter>();
    s.process = &ProcessPresenter::instance();
    s.cursorPosition = std::make_unique<CursorPositionProvider>();
    s.help = std::make_unique<HelpPresenter>(
        core.helpBaseUrl.isEmpty() ? HelpPresenter::defaultBaseUrl() : core.helpBaseUrl);
    s.releaseNotes = std::make_unique<ReleaseNotesPresenter>(QStringLiteral("halvoran"), false);

    // Audio starts before the connection's toast is asked for.
    VoiceClient *voice = s.voice.get();
    // The captured pointer is the sender itself, so the connection ends with the object it uses
    // and needs no context object. The handler asks for the current state instead of taking the
    // signal's argument.
    QObject::connect(voice, &VoiceClient::connectedChanged, [voice] {
        if (voice->connected()) {
            voice->startAudioCapture();
            voice->startAudioPlayback();
        }
    });
    // This handler and the toast handlers after it capture nothing and end with their senders.
    QObject::connect(telemetry, &TelemetryClient::connectedChanged, [](bool connected) {
        connectionToast(connected, Text::tr("Telemetry connected"),
                        Text::tr("Telemetry disconnected"));
    });
    QObject::connect(telemetry, &TelemetryClient::errorOccurred, [](const QString &error) {
        toast(Text::tr("Telemetry error: ") + error, ToastManager::Error);
    });
    QObject::connect(voice, &VoiceClient::connectedChanged, [](bool connected) {
        connectionToast(connected, Text::tr("Voice connected"), Text::tr("Voice disconnected"));
    });
    QObject::connect(voice, &VoiceClient::errorOccurred, [](const QString &error) {
        toast(Text::tr("Voice error: ") + error, ToastManager::Error);
    });
    QObject::connect(s.text.get(), &TextClient::connectedChanged, [](bool connected) {
        connectionToast(connected, Text::tr("Chat connected"), Text::tr("Chat disconnected"));
    });
    QObject::connect(s.text.get(), &TextClient::loginError, [](const QString &error) {
        toast(Text::tr("Chat login failed: ") + error, ToastManager::Error);
    });
    // Installed on the application object, the filter sees events before the objects they are
    // meant for. It is the last member made and therefore the first destroyed, while the voice
    // client it was given still exists.
    s.pttKeyFilter = std::make_unique<PttKeyEventFilter>(voice, settings);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(s.pttKeyFilter.get());
    qCInfo(lcServices) << "Services created";
}

void completeAfterFirstFrame(ApplicationServices &s, SettingsPresenter *settings,
                             SavedCredentialsModel *savedCredentials)
{
    // Makes the vault reading happen once: a second call skips the passwords and goes on with the
    // saved credentials and the sounds. The store is filled first, because the three clients are
    // then given their passwords from it.
    if (settings && !settings->passwordsRead()) {
        settings->readPasswords();
        // The clients took the settings when they were bound, before the passwords were read.
        if (s.telemetry)
            s.telemetry->set_password(settings->password());
        if (s.voice)
            s.voice->set_voicePassword(settings->voicePassword());
        if (s.text)
            s.text->set_textPassword(settings->textPassword());
    }
    if (savedCredentials)
        savedCredentials->load();
    // Makes the cues that the voice client was told to leave for later at its construction.
    if (s.voice)
        s.voice->prepareSoundCues();
    if (s.alerts)
        s.alerts->sound();
    qCInfo(lcServices) << "Credentials read and sound cues made";
}

// The translator and the catalogue change first, because retranslating makes each engine evaluate
// its translated bindings again, and they should then find the new language. Every entry in
// `windows` must be non-null. With no windows open, the language still changes for those created
// later.
void changeLanguage(const QString &code, UiTranslator &translator, ChannelManager &catalogue,
                    const std::vector<std::unique_ptr<ZkQuickView>> &windows)
{
    qCInfo(lcServices) << "Changing language to" << code;
    translator.load(QLocale(code));
    catalogue.setLanguage(code);
    for (const auto &window : windows)
        window->engine()->retranslate();
}

// Copies plain pointers without passing on ownership, so the services must outlive the windows
// that receive them. Services not yet created are published as null, so call this after both
// creation steps. The settings, catalogue and configuration presenter are not set here, and
// neither is store #2.
void publish(const ApplicationServices &s, WindowContext &context)
{
    context.helpPresenter = s.help.get();
    context.releaseNotesPresenter = s.releaseNotes.get();
    context.realtimeChannelData = s.shownValues.get();
    context.realtimeChannelValuesModel = s.valuesModel.get();
    context.liveDataListModel = s.liveDataList.get();
    context.liveEventListModel = s.liveEventList.get();
    context.processPresenter = s.process;
    context.mathsPresenter = s.maths.get();
    context.constantsYamlPresenter = s.constants.get();
    context.clientSetupPackPresenter = s.setupPack.get();
    context.workspace = s.workspace.get();
    context.voiceClient = s.voice.get();
    context.textClient = s.text.get();
    context.dataLoggerPresenter = s.loggerPresenter.get();
    context.channelAlertPresenter = s.alerts.get();
    context.sessionBookmarkPresenter = s.bookmarks.get();
    context.access = s.access.get();
    context.telemetryClient = s.telemetry.get();
    context.channelPreferencesPresenter = s.channelPreferences.get();
    context.screenMousePosition = s.cursorPosition.get();
}

} // namespace services
