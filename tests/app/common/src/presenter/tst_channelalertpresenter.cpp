/*
 * Drives the channel alert presenter with a hand-set clock, a counted sound player and known
 * channel values, and checks when alerts fire, what they say and how old settings become alerts.
 * Values go into the store, alert definitions into the configuration presenter; a change in either
 * makes the alert presenter evaluate its conditions. The outcome is read from the active states,
 * the toasts of the shared ToastManager and the sound count. Because loading a document evaluates
 * at once, a spy meant to catch the first firing must exist before the alerts are loaded.
 */
#include "channelalertpresenter.h"
#include "livecatalogue.h"
#include "memorysecretstore.h"
#include "presenterfixture.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "settingspresenter.h"
#include "soundeffects.h"
#include "toastmanager.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cmath>
#include <limits>

using zktest::batch;

namespace {

// Channel ids with the values sendValues puts in the store. The migration rows write the first two
// in decimal: 16777217 is Speed and 16777218 is Near.
constexpr ZelkorId::Raw Speed = 0x01000001; // 10.0
constexpr ZelkorId::Raw Near = 0x01000002; // 1.00005
constexpr ZelkorId::Raw Text = 0x01000003; // "abc"
constexpr ZelkorId::Raw NotANumber = 0x01000004; // NaN
constexpr ZelkorId::Raw Limit = 0x01000005; // 12.0
// In the catalogue but left out of sendValues, so it stands for a channel without a value until a
// test sends one itself, as evaluatesOnEveryStoreUpdate does.
constexpr ZelkorId::Raw Silent = 0x01000006; // never sent
constexpr ZelkorId::Raw Unnamed = 0x01000007; // empty name in the catalogue
// toastText gives it a value, since an alert on it has to fire before its text can be checked.
constexpr ZelkorId::Raw Unknown = 0x00000005; // not in the catalogue

// One condition in short form for the test tables. The rows fill it by position, so the field
// order is part of every row: reordering the fields would change their meaning.
struct C
{
    // 0 means no channel.
    ZelkorId::Raw channel;
    api::ConditionComparison comparison;
    double rhs = 0;
    // Joins this condition to the one after it, so it has no effect on the last one.
    api::ConditionLogic logic = api::And;
    // When not 0, the value of this channel takes the place of rhs.
    ZelkorId::Raw rhsChannel = 0;
};

// Builds the protobuf alert from the short form. Sound is off by default, so a test that counts
// sounds has to ask for it.
api::HalvoranChannelAlert makeAlert(const QList<C> &conditions, const std::string &name = "A",
                                    bool sound = false, bool disabled = false)
{
    api::HalvoranChannelAlert alert;
    alert.set_name(name);
    alert.set_soundenabled(sound);
    alert.set_disabled(disabled);
    for (const C &c : conditions) {
        api::Condition *condition = alert.add_conditions();
        condition->set_channelid(c.channel);
        condition->set_comparison(c.comparison);
        condition->set_rhs(c.rhs);
        condition->set_logic(c.logic);
        condition->set_rhschannelid(c.rhsChannel);
    }
    return alert;
}

// Wraps copies of the alerts in a new client document. Loading such a document replaces the whole
// alert list, so a test that changes one alert passes the others again.
std::shared_ptr<api::HalvoranClientConfig>
documentWith(const QList<api::HalvoranChannelAlert> &alerts)
{
    auto document = std::make_shared<api::HalvoranClientConfig>();
    for (const api::HalvoranChannelAlert &alert : alerts)
        *document->mutable_channelalerts()->add_alerts() = alert;
    return document;
}

// Returns the presenter's client document, or null when it isn't a HalvoranClientConfig. The
// static pointer keeps the message alive for the caller; the next call replaces it, so a result
// must not be used across two calls.
const api::HalvoranClientConfig *clientOf(ConfigurationPresenter *presenter)
{
    static std::shared_ptr<google::protobuf::Message> held;
    held = presenter->clientConfiguration();
    return dynamic_cast<const api::HalvoranClientConfig *>(held.get());
}

} // namespace

// Lets these types be stored in a QVariant, which is how the columns of a data table carry them to
// QFETCH.
Q_DECLARE_METATYPE(QList<C>)
Q_DECLARE_METATYPE(api::HalvoranChannelAlert)

class TestChannelAlertPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::LiveCatalogue> catalogue;
    // Built on a raw pointer from the catalogue, so the catalogue has to outlive it; cleanup keeps
    // to that order.
    std::unique_ptr<RealtimeChannelData> store;
    std::unique_ptr<ConfigurationPresenter> config;
    std::shared_ptr<zktest::MemorySecretStore> secrets;
    std::unique_ptr<SettingsPresenter> settings;
    // The time the presenter sees, in milliseconds. Tests move it by hand, so the gap between
    // firings is checked to the millisecond without waiting.
    qint64 clockMs = 100000;
    // Counts the calls of the sound player, so no audio device is needed.
    int sounds = 0;

    // Makes a presenter on the shared fixtures. The counting player goes in after construction, so
    // a firing inside the constructor would not be counted. Both lambdas use this object's clock
    // and counter and are valid as long as the test object lives.
    std::unique_ptr<ChannelAlertPresenter> makeAlerts()
    {
        auto alerts = std::make_unique<ChannelAlertPresenter>(store.get(), catalogue->get(),
                                                              config.get(), settings.get(), nullptr,
                                                              [this] { return clockMs; });
        alerts->setSoundPlayer([this] { ++sounds; });
        return alerts;
    }

    // A presenter over a document holding the alerts, the reload having evaluated them once.
    std::unique_ptr<ChannelAlertPresenter> withAlerts(const QList<api::HalvoranChannelAlert> &a)
    {
        auto alerts = makeAlerts();
        config->setBinaryClientConfiguration(documentWith(a));
        return alerts;
    }

    // Sends the standard values as one batch. Beyond setting the values, this makes a presenter
    // that already exists evaluate its alerts again, which several tests use as their trigger.
    void sendValues()
    {
        store->realtimeChannelValuesUpdate(1,
                                           batch({ { Speed, 10.0 },
                                                   { Near, 1.00005 },
                                                   { Text, QStringLiteral("abc") },
                                                   { NotANumber, std::nan("") },
                                                   { Limit, 12.0 },
                                                   { Unnamed, 1.0 } }));
    }

private Q_SLOTS:
    // Runs before each test and each data row, so the alert states, clock and settings of one row
    // can't leak into the next.
    void init()
    {
        // Clears the application's own settings store; main gives the process a private name and
        // folder, so nothing of the user's is touched.
        QSettings().clear();
        catalogue.reset(new zktest::LiveCatalogue({ { Speed, QStringLiteral("Speed") },
                                                    { Near, QStringLiteral("Near") },
                                                    { Text, QStringLiteral("Text") },
                                                    { NotANumber, QStringLiteral("Nan") },
                                                    { Limit, QStringLiteral("Limit") },
                                                    { Silent, QStringLiteral("Silent") },
                                                    { Unnamed, QString() } }));
        store = std::make_unique<RealtimeChannelData>(catalogue->get());
        config = zktest::makePresenter();
        // An empty client document gives the modify calls and the migration something to write
        // into; withoutClientDocument covers the case without one.
        config->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        secrets = std::make_shared<zktest::MemorySecretStore>();
        settings
            = std::make_unique<SettingsPresenter>(std::make_shared<ProtectedSettings>(secrets));
        clockMs = 100000;
        sounds = 0;
        // The values are in place before any presenter exists, so the first evaluation after
        // loading alerts already sees them.
        sendValues();
    }

    // Takes the fixtures down in reverse order, because the store uses the catalogue. The
    // presenters are locals of the tests and are gone by now.
    void cleanup()
    {
        settings.reset();
        config.reset();
        store.reset();
        catalogue.reset();
    }

    // The alert sound comes from the application's maker of sound effects; without one the
    // presenter stays silent.
    void soundEffect()
    {
        // The maker is global to the process, so the test starts by removing it and removes it
        // again at the end; later tests then get no real sound effect.
        soundeffects::setMaker({});
        QVERIFY(!makeAlerts()->sound());
        soundeffects::setMaker([](const QUrl &source, float volume, QObject *parent) {
            auto *effect = new QSoundEffect(parent);
            effect->setSource(source);
            effect->setVolume(volume);
            return effect;
        });
        auto alerts = makeAlerts();
        auto *effect = qobject_cast<QSoundEffect *>(alerts->sound());
        QVERIFY(effect);
        // With the presenter as its parent, the effect is deleted together with it.
        QCOMPARE(effect->parent(), alerts.get());
        QCOMPARE(effect->source(), QUrl(QStringLiteral("qrc:/assets/speak-start.wav")));
        QCOMPARE(effect->volume(), 0.85f);
        // A second call gives the same object: the effect is made once and kept.
        QCOMPARE(alerts->sound(), effect);
        QCOMPARE(alerts->activeCount(), 0);
        soundeffects::setMaker({});
    }

    // One row per rule of evaluation. Rows that expect false are mostly built so that a plausible
    // wrong reading, such as taking a missing value as 0, would give true.
    void conditions_data()
    {
        QTest::addColumn<QList<C>>("conditions");
        QTest::addColumn<bool>("fires");
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // Speed is 10.0. The next rows put the constant at, above or below 10, so each comparison
        // is tried at its boundary, where strict and inclusive forms part.
        QTest::newRow("greater than") << QList<C> { { Speed, api::GreaterThan, 9.5 } } << true;
        QTest::newRow("greater than, equal")
            << QList<C> { { Speed, api::GreaterThan, 10 } } << false;
        QTest::newRow("less than") << QList<C> { { Speed, api::LessThan, 10.5 } } << true;
        QTest::newRow("less than, equal") << QList<C> { { Speed, api::LessThan, 10 } } << false;
        QTest::newRow("at least, equal")
            << QList<C> { { Speed, api::GreaterThanOrEqualTo, 10 } } << true;
        QTest::newRow("at least, below")
            << QList<C> { { Speed, api::GreaterThanOrEqualTo, 10.01 } } << false;
        QTest::newRow("at most, equal")
            << QList<C> { { Speed, api::LessThanOrEqualTo, 10 } } << true;
        QTest::newRow("at most, above")
            << QList<C> { { Speed, api::LessThanOrEqualTo, 9.99 } } << false;
        // Near is 1.00005, which is 0.00005 from 1.0 and so counts as equal. Against 1.00025 the
        // distance is 0.0002, beyond the tolerance, and both answers turn round.
        QTest::newRow("equal within 0.0001") << QList<C> { { Near, api::Equal, 1.0 } } << true;
        QTest::newRow("not equal within 0.0001")
            << QList<C> { { Near, api::NotEqual, 1.0 } } << false;
        QTest::newRow("equal, 0.0002 apart") << QList<C> { { Near, api::Equal, 1.00025 } } << false;
        QTest::newRow("not equal, 0.0002 apart")
            << QList<C> { { Near, api::NotEqual, 1.00025 } } << true;
        // The constant comparisons need no channel, which makes them handy for testing logic and
        // timing without values.
        QTest::newRow("always true") << QList<C> { { 0, api::AlwaysTrue } } << true;
        QTest::newRow("always false") << QList<C> { { Speed, api::AlwaysFalse } } << false;
        QTest::newRow("comparison outside the enumeration")
            << QList<C> { { Speed, api::ConditionComparison(42), 0 } } << false;
        // Reading the missing channel as 0 would make 0 < 1e9 true; without a channel the
        // condition is false.
        QTest::newRow("no channel") << QList<C> { { 0, api::LessThan, 1e9 } } << false;
        // An absent value makes the condition false even for NotEqual, although "nothing" does
        // differ from 1.
        QTest::newRow("channel without a value, not equal")
            << QList<C> { { Silent, api::NotEqual, 1 } } << false;
        QTest::newRow("text value") << QList<C> { { Text, api::NotEqual, 1 } } << false;
        // In C++ NaN != 1 is true, so a plain comparison would fire here. The same goes for a NaN
        // constant in the row after.
        QTest::newRow("NaN value, not equal")
            << QList<C> { { NotANumber, api::NotEqual, 1 } } << false;
        QTest::newRow("NaN constant, not equal")
            << QList<C> { { Speed, api::NotEqual, nan } } << false;
        // 10 < 12 holds, but so does 10 < 100; the next row is what tells the two apart, where the
        // constant gives 10 > 0 true and the channel gives 10 > 12 false.
        QTest::newRow("channel on the right")
            << QList<C> { { Speed, api::LessThan, 100, api::And, Limit } } << true;
        QTest::newRow("channel on the right replaces the constant")
            << QList<C> { { Speed, api::GreaterThan, 0, api::And, Limit } } << false;
        // A right-hand channel without a value doesn't fall back to the constant: 10 > 0 would
        // have fired.
        QTest::newRow("channel on the right without a value")
            << QList<C> { { Speed, api::GreaterThan, 0, api::And, Silent } } << false;
        QTest::newRow("true and true")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::And }, { 0, api::AlwaysTrue } } << true;
        QTest::newRow("true and false")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::And }, { 0, api::AlwaysFalse } } << false;
        // Codes without a meaning of their own act as And, so true with false gives false; Or
        // would have fired.
        QTest::newRow("logic off combines as and")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::EventLogicOff }, { 0, api::AlwaysFalse } }
            << false;
        QTest::newRow("logic outside the enumeration combines as and")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::ConditionLogic(9) },
                          { 0, api::AlwaysFalse } }
            << false;
        QTest::newRow("false or true")
            << QList<C> { { 0, api::AlwaysFalse, 0, api::Or }, { 0, api::AlwaysTrue } } << true;
        // Nor is true when neither side is: false with false fires, true with false does not.
        QTest::newRow("false nor false")
            << QList<C> { { 0, api::AlwaysFalse, 0, api::Nor }, { 0, api::AlwaysFalse } } << true;
        QTest::newRow("true nor false")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::Nor }, { 0, api::AlwaysFalse } } << false;
        // Evaluated in order, (true or false) and false is false. Giving And precedence, as C++
        // does, would read true or (false and false) and fire.
        QTest::newRow("A or B and C, left to right")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::Or },
                          { 0, api::AlwaysFalse, 0, api::And },
                          { 0, api::AlwaysFalse } }
            << false;
        QTest::newRow("logic of the last condition unused")
            << QList<C> { { 0, api::AlwaysTrue, 0, api::Nor } } << true;
        // An alert without conditions stays quiet rather than counting as trivially true; the
        // alert added in editsThroughModify relies on this.
        QTest::newRow("no conditions") << QList<C> {} << false;
    }

    // Loading the document evaluates the alert, so the result is there without another update of
    // the store.
    void conditions()
    {
        QFETCH(QList<C>, conditions);
        QFETCH(bool, fires);
        auto alerts = withAlerts({ makeAlert(conditions) });
        QCOMPARE(alerts->isActive(0), fires);
        QCOMPARE(alerts->activeCount(), fires ? 1 : 0);
    }

    void disabledAlertNeverFires()
    {
        auto alerts = withAlerts({ makeAlert({ { 0, api::AlwaysTrue } }, "A", true, true) });
        // The toast spy covers the update that follows, while the sound count also covers the
        // reload before it; sound is switched on so that a firing would be counted.
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        sendValues();
        QCOMPARE(alerts->activeCount(), 0);
        QCOMPARE(toasts.size(), 0);
        QCOMPARE(sounds, 0);
    }

    void firesOncePerGap()
    {
        // The spy has to come before the alerts, as the reload alone already produces the first
        // toast.
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        auto alerts = withAlerts({ makeAlert({ { 0, api::AlwaysTrue } }, "Always", true) });
        // The reload evaluates at once.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(sounds, 1);
        QCOMPARE(alerts->activeCount(), 1);

        QSignalSpy runtime(alerts.get(), &ChannelAlertPresenter::alertsRuntimeChanged);
        clockMs += 60000;
        sendValues();
        QCOMPARE(toasts.size(), 1); // still active: no second toast however long it holds
        QCOMPARE(runtime.size(), 0);

        // Works out the time of the firing, 100000. The clock is then set back to 1000 ms after
        // it, so that the gap of 5000 ms can still be tried from inside.
        const qint64 firedAt = clockMs - 60000;
        clockMs = firedAt + 1000;
        QSignalSpy count(alerts.get(), &ChannelAlertPresenter::activeCountChanged);
        // Clearing makes the alert idle but keeps the time of its last firing, which is why the
        // update at 4999 ms can't fire it again.
        alerts->clearActive();
        QCOMPARE(count.size(), 1);
        QCOMPARE(count.first().first().toInt(), 0);
        QCOMPARE(runtime.size(), 1);
        alerts->clearActive(); // nothing left to clear
        QCOMPARE(runtime.size(), 1);

        clockMs = firedAt + 4999;
        sendValues();
        QCOMPARE(toasts.size(), 1);
        // The condition is true, yet the alert is not active: being active follows a firing, not
        // the bare condition.
        QCOMPARE(alerts->activeCount(), 0);
        // Exactly 5000 ms after the firing is enough; the limit is inclusive.
        clockMs = firedAt + 5000;
        sendValues();
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(sounds, 2);
        QCOMPARE(alerts->activeCount(), 1);
    }

    void gapCountsFromThePreviousFiring()
    {
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        auto alerts = withAlerts({ makeAlert({ { Speed, api::GreaterThan, 50 } }) });
        // Sends one new speed and so triggers one evaluation; 60 is above the threshold of 50 and
        // 40 below it.
        const auto speed = [this](double v) {
            store->realtimeChannelValuesUpdate(1, batch({ { Speed, v } }));
        };
        speed(60);
        QCOMPARE(toasts.size(), 1);
        const qint64 firedAt = clockMs;

        clockMs = firedAt + 1000;
        speed(40);
        // The condition no longer holds, so the alert goes idle at once, without waiting for the
        // gap to end.
        QCOMPARE(alerts->activeCount(), 0);
        clockMs = firedAt + 3000;
        speed(60);
        QCOMPARE(toasts.size(), 1); // holds again, but not due
        QCOMPARE(alerts->activeCount(), 0);
        clockMs = firedAt + 4999;
        speed(61);
        QCOMPARE(toasts.size(), 1);
        // The attempts held back at 3000 and 4999 ms did not restart the gap. Counted from 3000,
        // the next firing would be due at 8000, not 5000.
        clockMs = firedAt + 5000;
        speed(62);
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(alerts->activeCount(), 1);
    }

    void disablingAnActiveAlert()
    {
        auto alerts = withAlerts({ makeAlert({ { Speed, api::GreaterThan, 5 } }),
                                   makeAlert({ { 0, api::AlwaysTrue } }) });
        QCOMPARE(alerts->activeCount(), 2);
        QSignalSpy count(alerts.get(), &ChannelAlertPresenter::activeCountChanged);
        auto document
            = documentWith({ makeAlert({ { Speed, api::GreaterThan, 5 } }, "A", false, true),
                             makeAlert({ { 0, api::AlwaysTrue } }) });
        // Reloads with the first alert disabled while its condition still holds. It must leave the
        // active state at once; the second alert keeps its own, so the count goes from 2 to 1 with
        // a single signal.
        config->setBinaryClientConfiguration(document);
        QCOMPARE(alerts->isActive(0), false);
        QCOMPARE(alerts->isActive(1), true);
        QCOMPARE(alerts->activeCount(), 1);
        QCOMPARE(count.size(), 1);
    }

    void isActiveOutsideTheList()
    {
        auto alerts = withAlerts({ makeAlert({ { 0, api::AlwaysTrue } }) });
        QVERIFY(alerts->isActive(0));
        // An index outside the list answers false, so a caller with an index from before a removal
        // gets no error.
        QVERIFY(!alerts->isActive(-1));
        QVERIFY(!alerts->isActive(1));
    }

    // States follow the alerts by position: an edit keeps the state, a removal in the middle
    // shifts the states behind it.
    void statesFollowPositions()
    {
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        auto alerts = withAlerts({ makeAlert({ { 0, api::AlwaysFalse } }, "first"),
                                   makeAlert({ { 0, api::AlwaysTrue } }, "second") });
        QCOMPARE(toasts.size(), 1);
        QSignalSpy runtime(alerts.get(), &ChannelAlertPresenter::alertsRuntimeChanged);
        config->setBinaryClientConfiguration(
            documentWith({ makeAlert({ { 0, api::AlwaysFalse } }, "first"),
                           makeAlert({ { 0, api::AlwaysTrue } }, "second, renamed") }));
        QCOMPARE(toasts.size(), 1); // kept its state: still active, no second toast
        QCOMPARE(runtime.size(), 1); // the reload itself
        QVERIFY(alerts->isActive(1));

        // Removing the first alert drops the last state: the second alert, now first, takes the
        // first alert's idle state and fires again.
        config->setBinaryClientConfiguration(
            documentWith({ makeAlert({ { 0, api::AlwaysTrue } }, "second") }));
        // The clock has not moved since the first toast. The new one is possible because the state
        // at position 0 had never fired; the second alert's own state would still be active and
        // stay silent.
        QCOMPARE(toasts.size(), 2);
        QVERIFY(alerts->isActive(0));
        QCOMPARE(alerts->activeCount(), 1);
    }

    // The alerts view edits the document through the configuration presenter; the alerts
    // follow through configChanged.
    void editsThroughModify()
    {
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        auto alerts = makeAlerts();
        const auto client = ConfigurationPresenter::Client;
        // Appends through the path into the document. The values come as a map of field names, the
        // form in which the rest of the test adds its conditions too.
        config->modify(ConfigurationCommand::Append, QStringLiteral("channelAlerts.alerts"),
                       QVariantMap { { "name", "Added" }, { "soundEnabled", true } }, client);
        QCOMPARE(alerts->alerts().alerts_size(), 1);
        QCOMPARE(alerts->activeCount(), 0); // no conditions: never fires

        // The added condition holds for Speed at 10.0 against 5.0, and the edit alone makes the
        // alert fire: no new value is sent in between.
        config->modify(
            ConfigurationCommand::Append, QStringLiteral("channelAlerts.alerts[0].conditions"),
            QVariantMap { { "channelId", Speed }, { "comparison", 1 }, { "rhs", 5.0 } }, client);
        QCOMPARE(alerts->activeCount(), 1);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), QStringLiteral("Added: Speed"));
        QCOMPARE(sounds, 1);

        config->modify(ConfigurationCommand::Edit,
                       QStringLiteral("channelAlerts.alerts[0].disabled"), true, client);
        // Disabling through an edit ends the active state just as a full reload does.
        QCOMPARE(alerts->activeCount(), 0);
        config->modify(ConfigurationCommand::Remove, QStringLiteral("channelAlerts.alerts[0]"),
                       QVariant(), client);
        QCOMPARE(alerts->alerts().alerts_size(), 0);
        QVERIFY(!alerts->isActive(0));
    }

    void reloadsOnlyForTheClientDocument()
    {
        auto alerts = withAlerts({ makeAlert({ { 0, api::AlwaysTrue } }) });
        QSignalSpy runtime(alerts.get(), &ChannelAlertPresenter::alertsRuntimeChanged);
        // The type of the message decides: a Channels document is none of the alerts' business, so
        // no reload follows.
        alerts->onConfigChanged(std::make_shared<api::Channels>());
        QCOMPARE(runtime.size(), 0);
        alerts->onConfigChanged(std::make_shared<api::HalvoranClientConfig>());
        QCOMPARE(runtime.size(), 1);
        QCOMPARE(alerts->alerts().alerts_size(), 1); // read from the presenter, not the argument
    }

    void withoutClientDocument()
    {
        // No document is ever loaded into this presenter. The alert list must then be empty and an
        // update of the store must pass without effect.
        auto empty = zktest::makePresenter();
        ChannelAlertPresenter alerts(store.get(), catalogue->get(), empty.get(), settings.get());
        QCOMPARE(alerts.alerts().alerts_size(), 0);
        QCOMPARE(alerts.activeCount(), 0);
        sendValues();
        QVERIFY(!alerts.isActive(0));
    }

    // The text is the alert's name, then the name of the first condition's channel or, without
    // one, the number of conditions.
    void toastText_data()
    {
        QTest::addColumn<api::HalvoranChannelAlert>("alert");
        QTest::addColumn<QString>("text");
        QTest::newRow("channel name")
            << makeAlert({ { Speed, api::GreaterThan, 1 } }, "Too fast") << "Too fast: Speed";
        // The first condition alone decides: it has no channel, so the text falls back to the
        // count although the second one names Speed.
        QTest::newRow("no channel") << makeAlert(
            { { 0, api::AlwaysTrue, 0, api::And }, { Speed, api::GreaterThan, 1 } }, "Check")
                                    << "Check: 2 condition(s)";
        QTest::newRow("empty name")
            << makeAlert({ { Speed, api::GreaterThan, 1 } }, "") << ": Speed";
        // A channel the catalogue doesn't know still gets a text with its id, 5; it doesn't fall
        // back to the count.
        QTest::newRow("unknown channel")
            << makeAlert({ { Unknown, api::LessThanOrEqualTo, 1e9 } }, "U") << "U: Unknown - 5 0";
        // Here the catalogue knows the channel but has an empty name for it, and the count is used
        // instead.
        QTest::newRow("channel without a name")
            << makeAlert({ { Unnamed, api::GreaterThan, 0 } }, "N") << "N: 1 condition(s)";
        QTest::newRow("UTF-8 name") << makeAlert({ { 0, api::AlwaysTrue } }, "Öl \xE2\x86\x91")
                                    << QString::fromUtf8("Öl \xE2\x86\x91: 1 condition(s)");
    }

    void toastText()
    {
        QFETCH(api::HalvoranChannelAlert, alert);
        QFETCH(QString, text);
        // Every row must fire for its text to appear. The unknown channel has no value yet; 0.5 is
        // below the 1e9 of its condition.
        store->realtimeChannelValuesUpdate(1, batch({ { Unknown, 0.5 } }));
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        auto alerts = withAlerts({ alert });
        QCOMPARE(toasts.size(), 1);
        // The whole signal is compared: the text, the kind of toast and the number that goes with
        // it.
        QCOMPARE(toasts.first(), (QList<QVariant> { text, int(ToastManager::Error), 8000 }));
        QCOMPARE(sounds, 0);
    }

    void evaluatesOnEveryStoreUpdate()
    {
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        // Silent has no value yet, so the alert starts idle.
        auto alerts = withAlerts({ makeAlert({ { Silent, api::GreaterThan, 3 } }) });
        QCOMPARE(alerts->activeCount(), 0);
        // The presenter follows the store by itself: 4.0 is above 3 and fires, and 2.0 afterwards
        // ends the active state.
        store->realtimeChannelValuesUpdate(1, batch({ { Silent, 4.0 } }));
        QCOMPARE(alerts->activeCount(), 1);
        QCOMPARE(toasts.size(), 1);
        store->realtimeChannelValuesUpdate(2, batch({ { Silent, 2.0 } }));
        QCOMPARE(alerts->activeCount(), 0);
    }

    // Alerts in the older JSON form, with the number expected to come through. Code 0 becomes
    // greater than, 1 less than, 2 a pair of conditions around a band, and entries with code 3 are
    // dropped.
    void migration_data()
    {
        QTest::addColumn<QString>("legacy");
        QTest::addColumn<int>("alertCount");
        QTest::newRow("codes 0, 2 and 3")
            << R"([{"name":"Hot","channelId":16777217,"condition":0,"threshold":90,"enabled":true,"soundEnabled":false},
                 {"name":"Band","channelId":16777218,"condition":2,"threshold":1.5,"thresholdHigh":4.5,"enabled":false},
                 {"name":"Gone","channelId":3,"condition":3,"threshold":1}])"
            << 2;
        // The number and the text in the array are not objects and are skipped, which leaves two
        // alerts with most of their fields missing.
        QTest::newRow("defaults and code 1")
            << R"([{"condition":1,"threshold":-2}, 7, "text", {"name":5,"channelId":-1.9}])" << 2;
        // Text that is no JSON array, or no JSON at all, gives no alerts and no failure.
        QTest::newRow("not an array") << R"({"name":"x"})" << 0;
        QTest::newRow("empty array") << "[]" << 0;
        QTest::newRow("not JSON") << "[{" << 0;
        QTest::newRow("only code 3") << R"([{"condition":3}])" << 0;
    }

    // Puts the old text in the settings first, because the migration runs while the presenter is
    // being constructed.
    void migration()
    {
        QFETCH(QString, legacy);
        QFETCH(int, alertCount);
        settings->write(QStringLiteral("channelAlertsJson"), legacy);
        auto alerts = makeAlerts();
        // The old text reads as empty afterwards in every row, also where it held nothing usable,
        // so a later start doesn't go through it again.
        QCOMPARE(settings->read(QStringLiteral("channelAlertsJson")).toString(), QString());
        const api::HalvoranClientConfig *client = clientOf(config.get());
        QVERIFY(client);
        QCOMPARE(client->channelalerts().alerts_size(), alertCount);
        QCOMPARE(alerts->alerts().alerts_size(), alertCount); // the reload read the new document

        const auto &migrated = client->channelalerts();
        // Compares a whole condition at once. The exact comparison of rhs is fine for these
        // numbers, as 90, 1.5, 4.5 and -2 have exact binary forms. The right-hand channel must be
        // unset, since the old form had constants only.
        const auto check
            = [](const api::Condition &c, uint32_t channel, api::ConditionComparison comparison,
                 double rhs, api::ConditionLogic logic) {
                  return c.channelid() == channel && c.comparison() == comparison && c.rhs() == rhs
                      && c.logic() == logic && c.rhschannelid() == 0;
              };
        // The detailed checks are chosen by the row's name. Renaming a row in migration_data
        // without changing it here would skip them without a failure.
        if (QByteArray(QTest::currentDataTag()) == "codes 0, 2 and 3") {
            const auto &hot = migrated.alerts(0);
            QCOMPARE(hot.name(), std::string("Hot"));
            QVERIFY(!hot.soundenabled());
            QVERIFY(!hot.disabled());
            QCOMPARE(hot.conditions_size(), 1);
            QVERIFY(check(hot.conditions(0), 16777217, api::GreaterThan, 90, api::And));
            const auto &band = migrated.alerts(1);
            QCOMPARE(band.name(), std::string("Band"));
            // The old entry has no soundEnabled, and a missing one counts as on. Its "enabled":
            // false turns into disabled.
            QVERIFY(band.soundenabled());
            QVERIFY(band.disabled());
            QCOMPARE(band.conditions_size(), 2);
            // A band from 1.5 to 4.5 alerts outside its limits: below 1.5 or above 4.5. The Or on
            // the first condition joins the two; And could never be true.
            QVERIFY(check(band.conditions(0), 16777218, api::LessThan, 1.5, api::Or));
            QVERIFY(check(band.conditions(1), 16777218, api::GreaterThan, 4.5, api::And));
        } else if (QByteArray(QTest::currentDataTag()) == "defaults and code 1") {
            const auto &first = migrated.alerts(0);
            // A missing name becomes "Alert" and a missing channel 0, while sound and the alert
            // itself are on unless the entry says otherwise.
            QCOMPARE(first.name(), std::string("Alert"));
            QVERIFY(first.soundenabled());
            QVERIFY(!first.disabled());
            QVERIFY(check(first.conditions(0), 0, api::LessThan, -2, api::And));
            const auto &second = migrated.alerts(1);
            QCOMPARE(second.name(), std::string("Alert")); // a number is not a name
            // -1.9 truncates to -1, whose low 32 bits are all set.
            QVERIFY(check(second.conditions(0), 0xFFFFFFFFu, api::GreaterThan, 0, api::And));
        }
    }

    // When the document already has alerts, the old text is neither merged in nor erased: the
    // document wins and the setting stays as it was.
    void migrationLeavesExistingAlerts()
    {
        config->setBinaryClientConfiguration(
            documentWith({ makeAlert({ { 0, api::AlwaysFalse } }, "kept") }));
        const QString legacy = QStringLiteral(R"([{"name":"old","condition":0}])");
        settings->write(QStringLiteral("channelAlertsJson"), legacy);
        auto alerts = makeAlerts();
        QCOMPARE(settings->read(QStringLiteral("channelAlertsJson")).toString(), legacy);
        QCOMPARE(clientOf(config.get())->channelalerts().alerts_size(), 1);
        QCOMPARE(alerts->alerts().alerts(0).name(), std::string("kept"));
    }

    void migrationWithoutLegacyText()
    {
        // Both spies are set before the presenter is made, since a needless write would happen in
        // its constructor.
        QSignalSpy written(settings.get(), &SettingsPresenter::propertyWritten);
        QSignalSpy changed(config.get(), &ConfigurationPresenter::configChanged);
        auto alerts = makeAlerts();
        QCOMPARE(written.size(), 0);
        QCOMPARE(changed.size(), 0);
        // The key must still be absent, not merely empty: the emptied text that a migration leaves
        // behind would be a write.
        QVERIFY(!settings->read(QStringLiteral("channelAlertsJson")).isValid());
    }
};

// Sets up a private place for the settings before any QSettings object is made. The folder is
// declared before the application and so outlives it.
int main(int argc, char **argv)
{
    QTemporaryDir config;
    // On Linux QSettings keeps its files under this folder, so it has to be set before the first
    // use.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    // QSettings without arguments finds its store by organisation and application name. The random
    // part keeps two runs at the same time apart, and on platforms that ignore the folder variable
    // it is what separates this store from others.
    QCoreApplication::setApplicationName(QStringLiteral("tst_channelalertpresenter-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestChannelAlertPresenter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_channelalertpresenter.moc"
