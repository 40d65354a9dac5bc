/*
 * Builds the application's services with createMathsServices() and createLiveServices() and checks
 * how they are joined: the order they die in, the path of a telemetry batch, settings going to the
 * clients and back, late credentials, saves and pushes of the client document, toasts and
 * language. init() makes a new settings store and configuration for each test, but each test calls
 * build() itself, after preparing what the services take at construction. Document edits go in
 * through editClient(). The toast manager and the age thresholds are process-wide, so they carry
 * over from one test to the next.
 */
#include "accesspresenter.h"
#include "applicationservices.h"
#include "channelalertpresenter.h"
#include "channelmanager.h"
#include "channelpreferencespresenter.h"
#include "clientsetuppackpresenter.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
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
#include "livevaluedispatcher.h"
#include "loopbacktelemetryservice.h"
#include "mathspresenter.h"
#include "memorysecretstore.h"
#include "messagefile.h"
#include "messages_halvoran.pb.h"
#include "processpresenter.h"
#include "protectedsettings.h"
#include "pttkeyeventfilter.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluesmodel.h"
#include "releasenotespresenter.h"
#include "savedcredentialsmodel.h"
#include "sessionbookmarkpresenter.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "testcatalogue.h"
#include "textclient.h"
#include "toastmanager.h"
#include "uitranslator.h"
#include "voiceclient.h"
#include "workspacepresenter.h"
#include "zkquickview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>

using Batch = QList<std::pair<ZelkorId, QVariant>>;
using zktest::LoopbackTelemetryService;

namespace {

constexpr quint32 Speed = 0x01000001;
constexpr quint32 PitLimiter = 0x21000003; // an event
// Not put in the catalogue by initTestCase(); it reaches it through the userChannels of a client
// document.
constexpr quint32 UserChannel = 0x11000001;

struct Toast
{
    QString text;
    int type = -1;
    int durationMs = 0;
};

} // namespace

// The services built by the same functions start-up uses, over a real catalogue, a real
// configuration presenter whose client document lives in a temporary "client.bin", a real
// settings store and the loopback telemetry service; no windows except in the language case.
class TestApplicationServices : public QObject
{
    Q_OBJECT

private:
    zktest::TestCatalogue m_catalogue;
    QTemporaryDir m_dir;
    // Shared, so that a second SettingsPresenter can be made over the same secrets, as a restart
    // would find them.
    std::shared_ptr<zktest::MemorySecretStore> m_secrets;
    std::unique_ptr<SettingsPresenter> m_settings;
    std::unique_ptr<ConfigurationPresenter> m_configuration;
    std::unique_ptr<ApplicationServices> m_services;
    // Kept after the build so that a test can change one field and build again. Its pointers go
    // stale when m_settings or m_configuration is replaced, and build() fills them in anew.
    CoreObjects m_core;
    QList<Toast> m_toasts;

    QString clientPath() const { return m_dir.filePath(QStringLiteral("client.bin")); }
    ApplicationServices &s() { return *m_services; }

    void mount(const api::HalvoranClientConfig &document)
    {
        m_configuration->setBinaryClientConfiguration(
            std::make_shared<api::HalvoranClientConfig>(document));
    }
    // Takes the settings and the document as they stand, so both must be ready before the call. A
    // test that replaces m_settings after a build resets m_services first, because the old
    // services were given a pointer to the old store. The maths services are created before the
    // live ones, the order destroyedInReverseOrder() checks.
    void build()
    {
        m_core = CoreObjects { m_settings.get(), m_catalogue.manager(), m_configuration.get(),
                               clientPath(), QStringLiteral("https://help.test/") };
        m_services = std::make_unique<ApplicationServices>();
        services::createMathsServices(*m_services, m_core);
        services::createLiveServices(*m_services, m_core);
    }
    // Null when the file can't be loaded. It reads the disk at each call, so a non-null result
    // shows that the save has already happened.
    std::shared_ptr<api::HalvoranClientConfig> storedDocument() const
    {
        auto document = std::make_shared<api::HalvoranClientConfig>();
        return loadMessageFromFile(clientPath(), document) ? document : nullptr;
    }
    // The path names a field from the root of the client document, with an index for repeated
    // ones, as in "userChannels.channels[0].name".
    void editClient(const QString &path, const QVariant &value)
    {
        m_configuration->modify(ConfigurationCommand::Edit, path, value,
                                ConfigurationPresenter::Client);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Batch>();
        QVERIFY(m_catalogue.addChannel(Speed, QStringLiteral("Speed")));
        QVERIFY(m_catalogue.addChannel(PitLimiter, QStringLiteral("Pit limiter")));
        QVERIFY(m_catalogue.load());
        // Connected once for the whole run: the manager outlives each test, so a connection made
        // in init() would record each toast once more with every test.
        connect(&ToastManager::instance(), &ToastManager::toastRequested, this,
                [this](const QString &text, int type, int durationMs) {
                    m_toasts.append({ text, type, durationMs });
                });
    }

    void init()
    {
        // Must come before the SettingsPresenter is made, which would otherwise find what an
        // earlier test stored.
        QSettings().clear();
        QFile::remove(clientPath());
        m_toasts.clear();
        m_secrets = std::make_shared<zktest::MemorySecretStore>();
        m_settings
            = std::make_unique<SettingsPresenter>(std::make_shared<ProtectedSettings>(m_secrets));
        m_configuration = std::make_unique<ConfigurationPresenter>(
            m_catalogue.manager(), QStringLiteral("api"),
            api::EnumReflectionAnchor_descriptor()->file());
        // An empty document, so that editClient() has something to change; a test with content of
        // its own mounts again before build().
        mount(api::HalvoranClientConfig());
    }

    // Users before what they use: the services go first, then the presenters they were built on.
    void cleanup()
    {
        m_services.reset();
        m_configuration.reset();
        m_settings.reset();
    }

    // Runs first: no store exists before the thresholds are set.
    void thresholdsAreSetBeforeAnyStore()
    {
        // These are static values and build() overwrites them, so this holds only while no earlier
        // test has run; Qt Test calls the slots in the order of declaration.
        QCOMPARE(RealtimeChannelData::staleThresholdMs(), 1500);
        QCOMPARE(RealtimeChannelData::timedOutThresholdMs(), 5000);
        build();
        QCOMPARE(RealtimeChannelData::staleThresholdMs(), services::StaleAfterMs);
        QCOMPARE(RealtimeChannelData::timedOutThresholdMs(), services::TimedOutAfterMs);
        // Fixes the constants themselves; the two comparisons above would pass with any pair of
        // values.
        QCOMPARE(services::StaleAfterMs, 10000);
        QCOMPARE(services::TimedOutAfterMs, 15000);
        QVERIFY(s().mux->primaryInput());
        // The process-wide instance, which outlives the services, so it has no place in the list
        // of destroyedInReverseOrder().
        QCOMPARE(s().process, &ProcessPresenter::instance());
        QCOMPARE(s().help->baseUrl(), QStringLiteral("https://help.test/"));
        // Mounting the document and building the services writes nothing.
        QVERIFY(!QFile::exists(clientPath()));
    }

    void destroyedInReverseOrder()
    {
        build();
        // In order of creation: maths comes first and must die last, pttKeyFilter comes last and
        // must die first. A new service belongs here at the place where it is created.
        const QList<QObject *> created { s().maths.get(),
                                         s().constants.get(),
                                         s().setupPack.get(),
                                         s().workspace.get(),
                                         s().mathsSync.get(),
                                         s().logger.get(),
                                         s().loggerPresenter.get(),
                                         s().dispatcher.get(),
                                         s().liveDataList.get(),
                                         s().liveEventList.get(),
                                         s().shownValues.get(),
                                         s().mathsValues.get(),
                                         s().channelPreferences.get(),
                                         s().telemetry.get(),
                                         s().voice.get(),
                                         s().text.get(),
                                         s().filter.get(),
                                         s().mux.get(),
                                         s().throttle.get(),
                                         s().valuesModel.get(),
                                         s().alerts.get(),
                                         s().bookmarks.get(),
                                         s().access.get(),
                                         s().cursorPosition.get(),
                                         s().help.get(),
                                         s().releaseNotes.get(),
                                         s().pttKeyFilter.get() };
        QList<QObject *> destroyed;
        for (QObject *object : created) {
            QVERIFY(object);
            // destroyed is emitted from the QObject destructor, when the derived part is already
            // gone, so the pointer is just stored and compared, not used.
            connect(object, &QObject::destroyed, this,
                    [&destroyed](QObject *gone) { destroyed.append(gone); });
        }
        // Not a QObject, so it has no destroyed signal; the weak pointer shows whether its last
        // owner is gone.
        std::weak_ptr<api::Channels> userChannels = s().userChannels;
        QVERIFY(!userChannels.expired());
        m_services.reset();
        QList<QObject *> expected(created.rbegin(), created.rend());
        QCOMPARE(destroyed, expected);
        // Fails if anything outside the services still held a share of the message.
        QVERIFY(userChannels.expired());
    }

    void batchOrder()
    {
        LoopbackTelemetryService service;
        QVERIFY(service.listen());
        // The client takes its host when it is built, so the service must listen, and have its
        // port, before build().
        m_settings->set_host(service.hostAndPort());
        build();
        // Each receiver announces its turn from inside its slot; the throttle, which only queues,
        // is asked for a tick when store #1 has its turn.
        QStringList turns;
        bool throttleHadTheBatch = false;
        // These connections are on different senders, so the order they are made in doesn't affect
        // the order of turns.
        connect(s().dispatcher.get(), &LiveValueDispatcher::liveEventsRecieved, this,
                [&turns] { turns << QStringLiteral("dispatcher"); });
        connect(s().mathsValues.get(), &RealtimeChannelData::realtimeChannelValuesChanged, this,
                [&turns] { turns << QStringLiteral("store #2"); });
        connect(
            s().shownValues.get(), &RealtimeChannelData::realtimeChannelValuesChanged, this, [&] {
                turns << QStringLiteral("store #1");
                // The throttle's tick is forced here, in store #1's turn: one outputValues signal
                // means the batch was queued before store #1 announced it. DirectConnection runs
                // the tick inside this call, which the count below relies on.
                QSignalSpy ticked(s().throttle.get(), &LiveDataThrottle::outputValues);
                QMetaObject::invokeMethod(s().throttle.get(), "outputTick", Qt::DirectConnection);
                throttleHadTheBatch = ticked.count() == 1;
            });
        connect(s().logger.get(), &DataLogger::newValuesLogged, this, [&] {
            if (s().logger->newestRecordedData() > 0)
                turns << QStringLiteral("logger");
        });

        QSignalSpy connected(s().telemetry.get(), &TelemetryClient::connectedChanged);
        s().telemetry->loginAndConnect();
        QVERIFY(connected.wait(5000));
        // The client may be connected before the service has registered it, and the frame needs a
        // registered client.
        QVERIFY(service.waitForClient());
        service.sendBinary(LoopbackTelemetryService::plainFrame(
            LoopbackTelemetryService::content(5000, { { Speed, 42.0 }, { PitLimiter, 1.0 } })));
        // The logger is the last to take its turn, so once it appears the whole list can be
        // compared; a receiver served twice would fail as well.
        QTRY_VERIFY_WITH_TIMEOUT(turns.contains(QStringLiteral("logger")), 5000);
        QCOMPARE(turns,
                 QStringList({ QStringLiteral("dispatcher"), QStringLiteral("store #1"),
                               QStringLiteral("store #2"), QStringLiteral("logger") }));
        QVERIFY(throttleHadTheBatch);
        QCOMPARE(s().shownValues->getChannelValue(Speed), QVariant(42.0));
        QCOMPARE(s().mathsValues->getChannelValue(Speed), QVariant(42.0));
        // Of the two channels in the frame just PitLimiter is an event.
        QCOMPARE(s().liveEventList->rowCount(), 1);
        QCOMPARE(m_toasts.first().text, QStringLiteral("Telemetry connected"));

        // Recording off: the mux passes the logger's cursor values instead.
        s().logger->set_recordNewData(false);
        QVERIFY(!s().mux->primaryInput());
        QSignalSpy shown(s().shownValues.get(), &RealtimeChannelData::realtimeChannelValuesChanged);
        // Replays the values at the newest recorded time; with the primary input off they reach
        // store #1 through the mux as one batch.
        s().logger->emitHistoricValues(s().logger->newestRecordedData());
        QCOMPARE(shown.count(), 1);
        s().telemetry->disconnect();
    }

    void ageingFollowsTheLoggerPause()
    {
        build();
        QSignalSpy statuses(s().shownValues.get(),
                            &RealtimeChannelData::realtimeChannelStatusChanged);
        s().loggerPresenter->set_paused(true);
        // Static and set by build(), so they must be changed after it. Limits of 50 and 100 ms
        // against a wait of 600 ms leave a wide margin.
        RealtimeChannelData::setChannelStatusThresholds(50, 100);
        s().shownValues->realtimeChannelValuesUpdate(1, Batch { { ZelkorId(Speed), 1.0 } });
        s().mathsValues->realtimeChannelValuesUpdate(1, Batch { { ZelkorId(Speed), 1.0 } });
        QTest::qWait(600);
        // The results are kept and compared only after the thresholds are back: a failed QCOMPARE
        // returns at once and would leave 50 and 100 ms in force for the tests that follow.
        const auto shownWhilePaused = s().shownValues->channelStatus(ZelkorId(Speed));
        const auto mathsWhilePaused = s().mathsValues->channelStatus(ZelkorId(Speed));
        // By the next reading the value is about 1200 ms old, far past the 100 ms limit.
        s().loggerPresenter->set_paused(false);
        QTest::qWait(600);
        const auto shownAfter = s().shownValues->channelStatus(ZelkorId(Speed));
        RealtimeChannelData::setChannelStatusThresholds(services::StaleAfterMs,
                                                        services::TimedOutAfterMs);
        QCOMPARE(shownWhilePaused, RealtimeChannelData::Active);
        QCOMPARE(mathsWhilePaused, RealtimeChannelData::Active);
        QCOMPARE(shownAfter, RealtimeChannelData::TimedOut);
    }

    void clientsTakeAndStoreTheirSettings()
    {
        m_settings->set_host(QStringLiteral("telemetry.test:8080"));
        m_settings->set_useSSL(true);
        m_settings->set_voiceHost(QStringLiteral("voice.test"));
        m_settings->set_voicePriority(3);
        m_settings->set_textHost(QStringLiteral("chat.test"));
        m_settings->set_textDisplayName(QStringLiteral("Race engineer"));
        build();
        QCOMPARE(s().telemetry->host(), QStringLiteral("telemetry.test:8080"));
        QVERIFY(s().telemetry->useSSL());
        QCOMPARE(s().voice->voiceHost(), QStringLiteral("voice.test"));
        QCOMPARE(s().voice->voicePriority(), 3);
        QCOMPARE(s().text->textHost(), QStringLiteral("chat.test"));
        QCOMPARE(s().text->textDisplayName(), QStringLiteral("Race engineer"));

        // Now the other way: a change made on a client must arrive in the settings at once.
        s().telemetry->set_host(QStringLiteral("other.test"));
        s().voice->set_pushToTalkMode(true);
        s().text->set_textUsername(QStringLiteral("eng1"));
        s().telemetry->set_password(QStringLiteral("secret"));
        QCOMPARE(m_settings->host(), QStringLiteral("other.test"));
        QVERIFY(m_settings->pushToTalkMode());
        QCOMPARE(m_settings->textUsername(), QStringLiteral("eng1"));
        QCOMPARE(m_settings->password(), QStringLiteral("secret"));
        // The next start takes what was stored.
        m_services.reset();
        // A new settings store over the same secrets; other values, such as the host, can reach it
        // just through what the old one made persistent.
        m_settings
            = std::make_unique<SettingsPresenter>(std::make_shared<ProtectedSettings>(m_secrets));
        build();
        QCOMPARE(s().telemetry->host(), QStringLiteral("other.test"));
        QCOMPARE(s().telemetry->password(), QStringLiteral("secret"));
    }

    // Start-up leaves the credential store and the sound cues until after its first frame; the
    // stored passwords must still reach the three clients and the saved vehicles their list.
    void storedCredentialsArriveAfterTheFirstFrame()
    {
        // Put straight into the map, as if left by an earlier run, and with a different value for
        // each client, so that a mix-up shows.
        m_secrets->entries.insert(QStringLiteral("settings/password"), QStringLiteral("tele-pw"));
        m_secrets->entries.insert(QStringLiteral("settings/voicePassword"),
                                  QStringLiteral("voice-pw"));
        m_secrets->entries.insert(QStringLiteral("settings/textPassword"),
                                  QStringLiteral("text-pw"));
        m_secrets->entries.insert(QStringLiteral("credentials/saved"),
                                  QStringLiteral("[{\"name\":\"car 7\",\"password\":\"p7\"}]"));
        // One vault serves both the settings and the saved vehicles, so the read counter below
        // covers both.
        auto vault = std::make_shared<ProtectedSettings>(m_secrets);
        m_settings
            = std::make_unique<SettingsPresenter>(vault, SettingsPresenter::PasswordReading::Later);
        m_secrets->reads = 0; // those of init()'s settings store
        SavedCredentialsModel saved(vault, SavedCredentialsModel::Reading::Later);
        m_settings->set_username(QStringLiteral("car 7"));
        build();
        // With both readers set to Later, construction and build() must leave the store alone.
        QCOMPARE(m_secrets->reads, 0);
        QCOMPARE(s().telemetry->username(), QStringLiteral("car 7"));
        QCOMPARE(s().telemetry->password(), QString());
        QCOMPARE(saved.rowCount(), 0);
        QCOMPARE(s().voice->findChildren<QSoundEffect *>().size(), 0);

        QSignalSpy passwordChanged(s().telemetry.get(), &TelemetryClient::passwordChanged);
        QSignalSpy rowsInserted(&saved, &QAbstractItemModel::rowsInserted);
        services::completeAfterFirstFrame(s(), m_settings.get(), &saved);
        QCOMPARE(passwordChanged.count(), 1);
        QCOMPARE(s().telemetry->password(), QStringLiteral("tele-pw"));
        QCOMPARE(s().voice->voicePassword(), QStringLiteral("voice-pw"));
        QCOMPARE(s().text->textPassword(), QStringLiteral("text-pw"));
        // The row arrives as one insertion, so views attached before the first frame learn of it.
        QCOMPARE(rowsInserted.count(), 1);
        QCOMPARE(saved.rowCount(), 1);
        QCOMPARE(saved.nameAt(0), QStringLiteral("car 7"));
        QCOMPARE(saved.passwordAt(0), QStringLiteral("p7"));
        QCOMPARE(s().voice->findChildren<QSoundEffect *>().size(), 3);
        // Both come from the audio module, which the first sound loaded.
        QCOMPARE(s().alerts->sound()->property("source").toUrl(),
                 QUrl(QStringLiteral("qrc:/assets/speak-start.wav")));
        QVERIFY(qobject_cast<QSoundEffect *>(s().alerts->sound()));
        // Nothing was written back, and a second call reads nothing again.
        QCOMPARE(m_secrets->writes + m_secrets->removes, 0);
        const int reads = m_secrets->reads;
        services::completeAfterFirstFrame(s(), m_settings.get(), &saved);
        QCOMPARE(m_secrets->reads, reads);
        QCOMPARE(saved.rowCount(), 1);

        // A password the user gives a client later is stored as before.
        s().voice->set_voicePassword(QStringLiteral("voice-new"));
        // Passing the loaded passwords to the clients wrote nothing, but the link from client to
        // settings must still be working afterwards.
        QCOMPARE(m_secrets->entries.value(QStringLiteral("settings/voicePassword")),
                 QStringLiteral("voice-new"));
    }

    void burstOfEditsWritesEachAndPushesOnce()
    {
        build();
        QVERIFY(!s().mathsSync->pushPending());
        for (int version = 1; version <= 10; ++version) {
            editClient(QStringLiteral("math.version"), version);
            // Read back inside the loop: the file is written on each edit, while the push waits.
            const auto stored = storedDocument();
            QVERIFY(stored);
            QCOMPARE(int(stored->math().version()), version);
            QVERIFY(s().mathsSync->pushPending());
            QTest::qWait(30);
        }
        // Each edit starts the delay anew. The ten rounds take about 300 ms, so after this wait
        // some 700 ms have gone since the first edit but only 430 since the last: a delay counted
        // from the first would already have pushed.
        QTest::qWait(400);
        QVERIFY2(s().mathsSync->pushPending(), "pushed before 500 ms had passed");
        QTRY_VERIFY_WITH_TIMEOUT(!s().mathsSync->pushPending(), 1000);
    }

    void userChannelsReachTheCatalogueThenThePush()
    {
        api::HalvoranClientConfig document;
        api::ChannelProperties *channel = document.mutable_userchannels()->add_channels();
        channel->set_id(UserChannel);
        channel->set_name("Brake bias");
        // Replaces init()'s empty document before build(), so the services find the user channel
        // when they are created.
        mount(document);
        build();
        QCOMPARE(m_catalogue.manager()->name(UserChannel), QStringLiteral("Brake bias"));
        QCOMPARE(s().userChannels->channels_size(), 1);

        // A scheduled push, then a user channel change: the catalogue hears of it while the push
        // is still pending, and the push follows at once.
        editClient(QStringLiteral("math.version"), 7);
        QVERIFY(s().mathsSync->pushPending());
        bool pendingWhenCatalogueHeard = false;
        QString nameWhenCatalogueHeard;
        auto probe
            = connect(m_catalogue.manager(), &ChannelManager::channelPropertiesChanged, this, [&] {
                  // Sampled inside the signal, because after the edit returns the push has been
                  // made and the order could no longer be seen.
                  pendingWhenCatalogueHeard = s().mathsSync->pushPending();
                  nameWhenCatalogueHeard = m_catalogue.manager()->name(UserChannel);
              });
        editClient(QStringLiteral("userChannels.channels[0].name"), QStringLiteral("Bias"));
        disconnect(probe);
        QVERIFY(pendingWhenCatalogueHeard);
        QCOMPARE(nameWhenCatalogueHeard, QStringLiteral("Bias"));
        // Checked with no event loop in between: the push didn't wait for its delay to run out.
        QVERIFY(!s().mathsSync->pushPending());
    }

    void catalogueReadyPushesAtOnce()
    {
        build();
        // Leaves a push waiting, so the two steps below can show which of them releases it.
        editClient(QStringLiteral("math.version"), 3);
        QVERIFY(s().mathsSync->pushPending());
        // Becoming not ready pushes nothing.
        Q_EMIT m_catalogue.manager()->readyChanged(false);
        QVERIFY(s().mathsSync->pushPending());
        m_catalogue.manager()->loadFixedChannelsFromDatabaseFile();
        QVERIFY(m_catalogue.manager()->ready());
        // The load itself triggered the push; no event loop runs here in which the delay could
        // have ended.
        QVERIFY(!s().mathsSync->pushPending());
    }

    void saveHandlerKeepsGoingAfterAFailedWrite()
    {
        build();
        // Documents of the other roots are not the client's.
        services::saveClientDocument(clientPath(), s().mathsSync.get(),
                                     std::make_shared<api::Channels>());
        // A message of another type must be left alone entirely: no file is written and no push is
        // scheduled.
        QVERIFY(!QFile::exists(clientPath()));
        QVERIFY(!s().mathsSync->pushPending());

        // The folder doesn't exist, so writing the file fails until mkdir below creates it.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked/client.bin"));
        m_services.reset();
        // Built by hand, since build() would put clientPath() back into m_core.
        m_core.clientDocumentPath = blocked;
        m_services = std::make_unique<ApplicationServices>();
        services::createMathsServices(*m_services, m_core);
        services::createLiveServices(*m_services, m_core);
        m_toasts.clear();
        editClient(QStringLiteral("math.version"), 1);
        QVERIFY(!QFile::exists(blocked));
        // A failed save doesn't hold back the push.
        QVERIFY(s().mathsSync->pushPending());
        // The user is told once per run of failures, not once per edit.
        const auto saveErrors = [this] {
            int n = 0;
            for (const Toast &t : std::as_const(m_toasts))
                n += t.type == int(ToastManager::Error)
                        && t.text.contains(QLatin1String("client.bin"))
                    ? 1
                    : 0;
            return n;
        };
        QCOMPARE(saveErrors(), 1);
        editClient(QStringLiteral("math.version"), 4);
        QCOMPARE(saveErrors(), 1);
        // The run of edits is: versions 1 and 4 fail and give one toast, 2 is saved and ends the
        // run, 5 fails again and gives the second.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("blocked")));
        editClient(QStringLiteral("math.version"), 2);
        auto stored = std::make_shared<api::HalvoranClientConfig>();
        QVERIFY(loadMessageFromFile(blocked, stored));
        QCOMPARE(int(stored->math().version()), 2);
        QCOMPARE(saveErrors(), 1);
        // A new run of failures (a path under a regular file now) is told again.
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("blocked"))).removeRecursively());
        // With a regular file in the folder's place, no path below it can be opened, whatever the
        // user's rights.
        QVERIFY(QFile(m_dir.filePath(QStringLiteral("blocked"))).open(QIODevice::WriteOnly));
        editClient(QStringLiteral("math.version"), 5);
        QCOMPARE(saveErrors(), 2);
    }

    // The voice client's connection has no row, because it starts real audio devices;
    // voiceAudioStartsBeforeItsToast() covers it.
    void toasts_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("telemetry connected") << "telemetry up"
                                             << "Telemetry connected" << int(ToastManager::Success);
        QTest::newRow("telemetry disconnected")
            << "telemetry down"
            << "Telemetry disconnected" << int(ToastManager::Warning);
        QTest::newRow("telemetry error") << "telemetry error"
                                         << "Telemetry error: refused" << int(ToastManager::Error);
        QTest::newRow("voice disconnected") << "voice down"
                                            << "Voice disconnected" << int(ToastManager::Warning);
        QTest::newRow("voice error") << "voice error"
                                     << "Voice error: refused" << int(ToastManager::Error);
        QTest::newRow("chat connected") << "chat up"
                                        << "Chat connected" << int(ToastManager::Success);
        QTest::newRow("chat disconnected") << "chat down"
                                           << "Chat disconnected" << int(ToastManager::Warning);
        QTest::newRow("chat login")
            << "chat login"
            << "Chat login failed: wrong password" << int(ToastManager::Error);
    }

    void toasts()
    {
        QFETCH(QString, event);
        QFETCH(QString, text);
        QFETCH(int, type);
        build();
        const QString refused = QStringLiteral("refused");
        if (event == "telemetry up")
            Q_EMIT s().telemetry->connectedChanged(true);
        else if (event == "telemetry down")
            Q_EMIT s().telemetry->connectedChanged(false);
        else if (event == "telemetry error")
            Q_EMIT s().telemetry->errorOccurred(refused);
        else if (event == "voice down")
            Q_EMIT s().voice->connectedChanged(false);
        else if (event == "voice error")
            Q_EMIT s().voice->errorOccurred(refused);
        else if (event == "chat up")
            s().text->set_connected(true);
        else if (event == "chat down")
            Q_EMIT s().text->connectedChanged(false);
        else if (event == "chat login")
            Q_EMIT s().text->loginError(QStringLiteral("wrong password"));
        // Exactly one also shows that build() raises no toast of its own.
        QCOMPARE(m_toasts.size(), 1);
        QCOMPARE(m_toasts.first().text, text);
        QCOMPARE(m_toasts.first().type, type);
        QCOMPARE(m_toasts.first().durationMs, 6000);
    }

    void voiceAudioStartsBeforeItsToast()
    {
        build();
        // Whatever the machine's audio devices do, the start comes first: a started device says
        // so in the status, a missing one raises its error toast.
        QString statusAtToast;
        int toastsBefore = -1;
        connect(&ToastManager::instance(), &ToastManager::toastRequested, this,
                [&](const QString &text) {
                    if (text == QStringLiteral("Voice connected") && toastsBefore < 0) {
                        statusAtToast = s().voice->statusMessage();
                        // The recorder of initTestCase() was connected earlier and so has run
                        // already: the count includes this toast and is at least 1.
                        toastsBefore = int(m_toasts.size());
                    }
                });
        s().voice->set_connected(true);
        QVERIFY(toastsBefore >= 0);
        // With a working device the status starts with "Audio"; without one the first toast is the
        // error. Either can exist at this moment only if the start came before the toast.
        QVERIFY2(statusAtToast.startsWith(QStringLiteral("Audio"))
                     || m_toasts.first().text.startsWith(QStringLiteral("Voice error: Failed")),
                 qPrintable(statusAtToast));
        QCOMPARE(m_toasts.last().text, QStringLiteral("Voice connected"));
        QCOMPARE(m_toasts.last().type, int(ToastManager::Success));
        // Closes whatever devices set_connected() opened, so they don't run on into the next
        // tests.
        s().voice->stopAudioCapture();
        s().voice->stopAudioPlayback();
    }

    void keyFilterSeesEveryObjectsKeys()
    {
        m_settings->set_voicePttKeyCode(Qt::Key_F13);
        build();
        s().voice->set_pushToTalkMode(true);
        // A key event for any object of the application, as of a window opened later.
        QObject laterWindow;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier);
        // A plain QObject doesn't handle key events, so true can come only from the filter, which
        // has taken the press.
        QVERIFY(QCoreApplication::sendEvent(&laterWindow, &press));
        QVERIFY(s().voice->voiceActivityDetected());
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F13, Qt::NoModifier);
        QCoreApplication::sendEvent(&laterWindow, &release);
        QVERIFY(!s().voice->voiceActivityDetected());
        // Gone with the services: nothing is left installed on the application.
        m_services.reset();
        // The same event comes back as false now, since no filter takes it.
        QVERIFY(!QCoreApplication::sendEvent(&laterWindow, &press));
    }

    void languageChangeRetranslatesEveryWindow()
    {
        build();
        UiTranslator translator(qApp, QStringLiteral("halvoran"));
        QFile view(m_dir.filePath(QStringLiteral("view.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick\nItem { property string label: qsTranslate(\"Fixture\", "
                   "\"Logging\") }\n");
        view.close();
        std::vector<std::unique_ptr<ZkQuickView>> windows;
        // Two windows, so that a change reaching just the first would fail.
        for (int i = 0; i < 2; ++i) {
            windows.push_back(std::make_unique<ZkQuickView>());
            windows.back()->setSource(QUrl::fromLocalFile(view.fileName()));
            QVERIFY(windows.back()->rootObject());
            QCOMPARE(windows.back()->rootObject()->property("label").toString(),
                     QStringLiteral("Logging"));
        }
        services::changeLanguage(QStringLiteral("de"), translator, *m_catalogue.manager(), windows);
        // label is a binding on qsTranslate(), so it gets the new text only if this window's
        // engine evaluates it again.
        for (const auto &window : windows)
            QCOMPARE(window->rootObject()->property("label").toString(),
                     QStringLiteral("Aufzeichnung"));
        // English, whose catalogues are empty: every window goes back to the source texts.
        services::changeLanguage(QStringLiteral("en"), translator, *m_catalogue.manager(), windows);
        for (const auto &window : windows)
            QCOMPARE(window->rootObject()->property("label").toString(), QStringLiteral("Logging"));
        windows.clear();
    }
};

QTEST_MAIN(TestApplicationServices)
#include "tst_applicationservices.moc"
