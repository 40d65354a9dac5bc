#pragma once

#include "messages_halvoran.pb.h"
#include "zelkorid.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ChannelManagerCommon;
class ConfigurationPresenter;
class RealtimeChannelData;
class SettingsPresenter;

// Runtime side of one alert, matched to the document's alerts by position.
struct AlertRuntimeState
{
    bool active = false; // fired, and its conditions have held since
    bool armed = true; // may fire when its conditions hold
    qint64 lastFiredMs = -1; // clock time of the last firing; -1 = never
};

// Tests the alerts of the client document each time the live value store publishes values, and
// fires an alert (error toast, optionally a sound) when its conditions hold. A fired alert stays
// active until its conditions stop holding or the user clears it; one alert fires at most once
// every RefireGapMs.
class ChannelAlertPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Can not create this class")
    Q_PROPERTY(int activeCount READ activeCount NOTIFY activeCountChanged)

public:
    static constexpr qint64 RefireGapMs = 5000;
    static constexpr int ToastDurationMs = 8000;
    static constexpr double EqualityTolerance = 0.0001;
    static constexpr const char *LegacySettingName = "channelAlertsJson";

    // Milliseconds of a monotonic clock. Without one the presenter uses its own elapsed timer,
    // started at construction.
    using Clock = std::function<qint64()>;
    // Plays the alert sound. Without one the presenter plays its sound effect.
    using SoundPlayer = std::function<void()>;

    ChannelAlertPresenter(RealtimeChannelData *values, ChannelManagerCommon *catalogue,
                          ConfigurationPresenter *configuration, SettingsPresenter *settings,
                          QObject *parent = nullptr, Clock clock = {});
    ~ChannelAlertPresenter() override;

    int activeCount() const { return m_activeCount; }
    void setSoundPlayer(SoundPlayer player) { m_soundPlayer = std::move(player); }
    // Made on first use: the first sound effect starts the audio system, which start-up leaves
    // until after the first frame.
    QObject *sound();
    const api::HalvoranChannelAlerts &alerts() const { return m_alerts; }

    Q_INVOKABLE bool isActive(int row) const;
    Q_INVOKABLE void clearActive();

Q_SIGNALS:
    void activeCountChanged(int activeCount);
    void alertsRuntimeChanged();

public Q_SLOTS:
    void onRealtimeValues(qulonglong monotonicTimestampMs,
                          QList<std::pair<ZelkorId, QVariant>> newValues);
    void onConfigChanged(std::shared_ptr<google::protobuf::Message> msg);

private:
    void loadChannelAlerts();
    void reloadAlerts();
    void resizeStates();
    void evaluateAlerts();
    bool conditionsHold(const api::HalvoranChannelAlert &alert) const;
    bool testCondition(const api::Condition &condition) const;
    std::optional<double> channelValue(ZelkorId::Raw id) const;
    void fireAlert(int index, qint64 nowMs);
    void updateActiveCount();
    qint64 now() const;

    RealtimeChannelData *m_values = nullptr;
    ChannelManagerCommon *m_catalogue = nullptr;
    ConfigurationPresenter *m_configuration = nullptr;
    SettingsPresenter *m_settings = nullptr;
    api::HalvoranChannelAlerts m_alerts;
    QList<AlertRuntimeState> m_states;
    QObject *m_sound = nullptr;
    QElapsedTimer m_elapsed;
    Clock m_clock;
    SoundPlayer m_soundPlayer;
    int m_activeCount = 0;
};
