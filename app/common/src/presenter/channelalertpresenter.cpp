/*
 * Turns the alerts in the client configuration into toasts and optional sounds, judged against the
 * latest channel values. Construction first moves any alerts of the old JSON setting into the
 * document, then copies the document's alerts into m_alerts. Both a new client configuration and a
 * publication of live values lead to evaluateAlerts, which tests each alert and decides whether it
 * fires, stays as it is or is armed again. m_states runs parallel to m_alerts by index, so the two
 * must have equal length before either is indexed. The active count and the runtime signal are
 * derived from m_states after each change.
 */
#include "channelalertpresenter.h"

#include "channelmanagercommon.h"
#include "configurationpresenter.h"
#include "realtimechanneldata.h"
#include "settingspresenter.h"
#include "soundeffects.h"
#include "toastmanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>
#include <cmath>

Q_LOGGING_CATEGORY(lcAlerts, "zelkor.alerts")

namespace {

// The low 32 bits of the integer part of a JSON number, as an earlier version stored channel
// identifiers; NaN and infinities give 0.
uint32_t lowBitsOfInteger(double number)
{
    // Identifiers are taken modulo 2^32: 4294967301.0 gives 5.
    constexpr double TwoTo32 = 4294967296.0;
    if (!std::isfinite(number))
        return 0;
    // fmod keeps the sign of its first operand, so -1.0 leaves -1 here and the addition below
    // makes it 4294967295. The result must lie in the range of uint32_t before the cast, since
    // converting a double outside that range is undefined.
    double low = std::fmod(std::trunc(number), TwoTo32);
    if (low < 0)
        low += TwoTo32;
    return uint32_t(low);
}

// Compares a channel with the constant rhs; a right-hand channel of 0 is what makes testCondition
// use that constant. The logic value joins this condition to the one after it, so conditionsHold
// ignores it on the last condition.
api::Condition makeCondition(uint32_t channel, api::ConditionComparison comparison, double rhs,
                             api::ConditionLogic logic)
{
    api::Condition condition;
    condition.set_channelid(channel);
    condition.set_comparison(comparison);
    condition.set_rhs(rhs);
    condition.set_logic(logic);
    condition.set_rhschannelid(0);
    return condition;
}

} // namespace

ChannelAlertPresenter::ChannelAlertPresenter(RealtimeChannelData *values,
                                             ChannelManagerCommon *catalogue,
                                             ConfigurationPresenter *configuration,
                                             SettingsPresenter *settings, QObject *parent,
                                             Clock clock)
    : QObject(parent)
    , m_values(values)
    , m_catalogue(catalogue)
    , m_configuration(configuration)
    , m_settings(settings)
    , m_clock(std::move(clock))
{
    // Must run before reloadAlerts, which evaluates the alerts at once and may ask now() for the
    // time.
    m_elapsed.start();

    // The migration comes before the reload so that moved alerts can be picked up by it. Neither
    // signal is connected yet, so the explicit reload below does the first load.
    loadChannelAlerts();
    reloadAlerts();

    if (m_values)
        connect(m_values, &RealtimeChannelData::realtimeChannelValuesChanged, this,
                &ChannelAlertPresenter::onRealtimeValues);
    if (m_configuration)
        connect(m_configuration, &ConfigurationPresenter::configChanged, this,
                &ChannelAlertPresenter::onConfigChanged);
}

ChannelAlertPresenter::~ChannelAlertPresenter() = default;

QObject *ChannelAlertPresenter::sound()
{
    // Without an audio device or the resource the effect stays silent; nothing else depends
    // on it.
    if (!m_sound)
        m_sound
            = soundeffects::make(QUrl(QStringLiteral("qrc:/assets/speak-start.wav")), 0.85f, this);
    return m_sound;
}

// An injected clock must use the same scale throughout, because firing times are stored and later
// subtracted from its readings.
qint64 ChannelAlertPresenter::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

bool ChannelAlertPresenter::isActive(int row) const
{
    if (row < 0 || row >= m_states.size())
        return false;
    return m_states.at(row).active;
}

// Rearms the alerts but keeps lastFiredMs, so clearing does not shorten the gap. An alert fired at
// 1000 and cleared at 2000 whose conditions still hold stays quiet at 5999 and may fire again from
// 6000 on.
void ChannelAlertPresenter::clearActive()
{
    bool changed = false;
    for (AlertRuntimeState &state : m_states) {
        if (state.active || !state.armed) {
            state.active = false;
            state.armed = true;
            changed = true;
        }
    }
    if (changed) {
        updateActiveCount();
        Q_EMIT alertsRuntimeChanged();
    }
}

// The published values are ignored; the tests read the store through channelValue, since a
// condition may need channels that are not in this batch.
void ChannelAlertPresenter::onRealtimeValues(qulonglong, QList<std::pair<ZelkorId, QVariant>>)
{
    if (m_alerts.alerts_size() > 0)
        evaluateAlerts();
}

// The signal also carries other message types. The cast gives null for those and for an empty
// pointer, and the alerts then stay as they are.
void ChannelAlertPresenter::onConfigChanged(std::shared_ptr<google::protobuf::Message> msg)
{
    if (dynamic_cast<const api::HalvoranClientConfig *>(msg.get()))
        reloadAlerts();
}

// Copies the alerts out of the document, so m_alerts stays valid after the local shared pointer is
// released. Runtime states survive by position: an alert that keeps its index keeps its active
// mark and its last firing time. Without a client document both lists become empty.
void ChannelAlertPresenter::reloadAlerts()
{
    const auto document = m_configuration ? m_configuration->clientConfiguration() : nullptr;
    const auto *client = dynamic_cast<const api::HalvoranClientConfig *>(document.get());
    if (!client) {
        m_alerts.Clear();
        m_states.clear();
        updateActiveCount();
        Q_EMIT alertsRuntimeChanged();
        return;
    }
    m_alerts = client->channelalerts();
    resizeStates();
    updateActiveCount();
    Q_EMIT alertsRuntimeChanged();
    evaluateAlerts();
}

// Drops states past the end of a shorter list and appends armed, never fired states for a longer
// one; the remaining states are untouched.
void ChannelAlertPresenter::resizeStates()
{
    const qsizetype count = m_alerts.alerts_size();
    if (m_states.size() > count)
        m_states.resize(count);
    while (m_states.size() < count)
        m_states.append(AlertRuntimeState {});
}

// An alert that holds fires only when it is armed and the gap has passed; one that holds but has
// already fired is left alone. One that is disabled or no longer holds becomes inactive and armed.
// Changes are gathered so that listeners get one runtime signal per pass.
void ChannelAlertPresenter::evaluateAlerts()
{
    if (m_states.size() != m_alerts.alerts_size())
        resizeStates();
    const qint64 nowMs = now();
    bool changed = false;
    for (int i = 0; i < m_alerts.alerts_size(); ++i) {
        const api::HalvoranChannelAlert &alert = m_alerts.alerts(i);
        AlertRuntimeState &state = m_states[i];
        if (!alert.disabled() && conditionsHold(alert)) {
            // The -1 needs its own test because the clock can start near zero: at 300 ms the
            // difference would be 301, and the first firing would wait for the gap.
            const bool due = state.lastFiredMs == -1 || nowMs - state.lastFiredMs >= RefireGapMs;
            if (state.armed && due) {
                fireAlert(i, nowMs);
                changed = true;
            }
        } else if (state.active || !state.armed) {
            // lastFiredMs stays, so conditions that flicker on and off cannot fire the alert more
            // often than the gap allows.
            state.active = false;
            state.armed = true;
            changed = true;
        }
    }
    if (changed) {
        updateActiveCount();
        Q_EMIT alertsRuntimeChanged();
    }
}

// An alert without conditions does not hold. The logic of condition i joins the result so far with
// condition i + 1: A with Or, B with And, then C is read as (A or B) and C.
bool ChannelAlertPresenter::conditionsHold(const api::HalvoranChannelAlert &alert) const
{
    const int count = alert.conditions_size();
    if (count == 0)
        return false;
    // Left to right without precedence, and every condition is tested.
    bool result = testCondition(alert.conditions(0));
    for (int i = 0; i + 1 < count; ++i) {
        const bool next = testCondition(alert.conditions(i + 1));
        switch (alert.conditions(i).logic()) {
        case api::Or:
            result = result || next;
            break;
        case api::Nor:
            result = !(result || next);
            break;
        default:
            result = result && next;
            break;
        }
    }
    return result;
}

// The two constant comparisons are answered first and need no channel value. For the others a
// missing value on either side gives false, NotEqual included, though a Nor join in conditionsHold
// can still turn that into a true result.
bool ChannelAlertPresenter::testCondition(const api::Condition &condition) const
{
    switch (condition.comparison()) {
    case api::AlwaysFalse:
        return false;
    case api::AlwaysTrue:
        return true;
    default:
        break;
    }
    const std::optional<double> lhs = channelValue(condition.channelid());
    if (!lhs)
        return false;
    double rhs = condition.rhs();
    if (condition.rhschannelid() != 0) {
        const std::optional<double> other = channelValue(condition.rhschannelid());
        if (!other)
            return false;
        rhs = *other;
    }
    // Every comparison with NaN is false, the inequality included.
    if (std::isnan(*lhs) || std::isnan(rhs))
        return false;
    switch (condition.comparison()) {
    case api::GreaterThan:
        return *lhs > rhs;
    case api::LessThan:
        return *lhs < rhs;
    case api::Equal:
        // Values closer than the tolerance count as equal: 1.00005 equals 1. The ordering
        // comparisons use no tolerance, so the same value is also greater than 1.
        return std::abs(*lhs - rhs) < EqualityTolerance;
    case api::NotEqual:
        return std::abs(*lhs - rhs) >= EqualityTolerance;
    case api::GreaterThanOrEqualTo:
        return *lhs >= rhs;
    case api::LessThanOrEqualTo:
        return *lhs <= rhs;
    default:
        return false;
    }
}

// Gives no value for id 0, for a missing store, for a channel without a value and for a value that
// does not convert to a number. Callers can thus tell a real 0.0 from an absent reading.
std::optional<double> ChannelAlertPresenter::channelValue(ZelkorId::Raw id) const
{
    if (id == 0 || !m_values)
        return std::nullopt;
    const QVariant value = m_values->getChannelValue(id);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Expects a valid index into both lists. The state is updated before the toast and sound, and
// evaluateAlerts recounts and signals afterwards.
void ChannelAlertPresenter::fireAlert(int index, qint64 nowMs)
{
    AlertRuntimeState &state = m_states[index];
    state.active = true;
    state.armed = false;
    state.lastFiredMs = nowMs;

    const api::HalvoranChannelAlert &alert = m_alerts.alerts(index);
    QString subject;
    // The toast names only the channel of the first condition; if that has no name, the number of
    // conditions takes its place.
    if (alert.conditions_size() > 0 && alert.conditions(0).channelid() != 0 && m_catalogue)
        subject = m_catalogue->name(alert.conditions(0).channelid());
    if (subject.isEmpty())
        subject = tr("%1 condition(s)").arg(alert.conditions_size());
    ToastManager::instance().show(QString::fromStdString(alert.name()) + QStringLiteral(": ")
                                      + subject,
                                  ToastManager::Error, ToastDurationMs);
    if (alert.soundenabled()) {
        if (m_soundPlayer)
            m_soundPlayer();
        else
            soundeffects::play(sound());
    }
}

// Recounts from the states instead of adjusting a counter, so it is correct after any mix of
// firing, clearing and resizing.
void ChannelAlertPresenter::updateActiveCount()
{
    int count = 0;
    for (const AlertRuntimeState &state : std::as_const(m_states))
        count += state.active ? 1 : 0;
    if (count != m_activeCount) {
        m_activeCount = count;
        Q_EMIT activeCountChanged(count);
    }
}

// Moves the old JSON list into the client document. It does nothing while there is no client
// document, leaving the setting for a later start, or when the document already has alerts, which
// take precedence.
void ChannelAlertPresenter::loadChannelAlerts()
{
    if (!m_configuration || !m_settings)
        return;
    const auto document = m_configuration->clientConfiguration();
    const auto *client = dynamic_cast<const api::HalvoranClientConfig *>(document.get());
    if (!client || client->channelalerts().alerts_size() > 0)
        return;

    const QString key = QLatin1String(LegacySettingName);
    const QVariant stored = m_settings->read(key);
    if (!stored.isValid())
        return;
    const QString text = stored.toString();
    if (text.isEmpty())
        return;

    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    // Malformed JSON yields a document that is not an array and ends here too. The empty string
    // written back makes the next start return at the isEmpty test.
    if (!json.isArray() || json.array().isEmpty()) {
        qCInfo(lcAlerts) << "Dropping legacy alerts that are not a list of alerts";
        m_settings->write(key, QString());
        return;
    }

    // Works on a copy of the whole document, so the other client settings are carried along and
    // the shared one is not altered.
    auto migrated = std::make_shared<api::HalvoranClientConfig>(*client);
    api::HalvoranChannelAlerts *target = migrated->mutable_channelalerts();
    for (const QJsonValue &element : json.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        // Code 1 is below the threshold, 2 is outside the two thresholds and 3 is skipped. A
        // missing code reads as 0 and, like other unlisted codes, means above the threshold.
        const int code = object.value(QLatin1String("condition")).toInt(0);
        if (code == 3)
            continue;
        api::HalvoranChannelAlert *alert = target->add_alerts();
        const QJsonValue name = object.value(QLatin1String("name"));
        alert->set_name((name.isString() ? name.toString() : tr("Alert")).toStdString());
        alert->set_soundenabled(object.value(QLatin1String("soundEnabled")).toBool(true));
        alert->set_disabled(!object.value(QLatin1String("enabled")).toBool(true));

        const uint32_t channel
            = lowBitsOfInteger(object.value(QLatin1String("channelId")).toDouble(0));
        const double low = object.value(QLatin1String("threshold")).toDouble(0);
        const double high = object.value(QLatin1String("thresholdHigh")).toDouble(0);
        // With thresholds 10 and 20 this holds at 5 and at 25 but not at 15. The Or sits on the
        // first condition because that one joins the pair.
        if (code == 2) {
            *alert->add_conditions() = makeCondition(channel, api::LessThan, low, api::Or);
            *alert->add_conditions() = makeCondition(channel, api::GreaterThan, high, api::And);
        } else if (code == 1) {
            *alert->add_conditions() = makeCondition(channel, api::LessThan, low, api::And);
        } else {
            *alert->add_conditions() = makeCondition(channel, api::GreaterThan, low, api::And);
        }
    }
    m_settings->write(key, QString());
    if (target->alerts_size() > 0) {
        qCInfo(lcAlerts) << "Moved" << target->alerts_size()
                         << "legacy alerts into the client document";
        m_configuration->setBinaryClientConfiguration(migrated);
    }
}
