#pragma once

#include "channelslots.h"
#include "livevaluecells.h"
#include "zelkorid.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QVariant>
#include <utility>
#include <vector>

class ChannelLookup;
class QTimer;

// Latest value of every channel seen live, with an ageing status that tells whether the channel
// is still being refreshed.
class RealtimeChannelData : public QObject
{
    Q_OBJECT
public:
    enum ChannelStatus { Active = 0, Stale = 1, TimedOut = 2 };
    Q_ENUM(ChannelStatus)

    RealtimeChannelData(ChannelLookup *channelManager, QObject *parent = nullptr);

    // Class-wide, shared by every store and by the live data list. Set once before any store
    // exists; any pair is accepted, the timed-out threshold is tested first.
    static void setChannelStatusThresholds(qint64 staleThresholdMs, qint64 timedOutThresholdMs);
    static qint64 staleThresholdMs();
    static qint64 timedOutThresholdMs();
    // The ageing rule for a value `ageMs` old, for a channel that does age.
    static ChannelStatus statusForAge(qint64 ageMs);

    ChannelLookup *channelManager() const { return m_channelManager; }
    ChannelStatus channelStatus(ZelkorId id) const;

public slots:
    void realtimeChannelValuesUpdate(qulonglong monotonicTimestampMs,
                                     QList<std::pair<ZelkorId, QVariant>> newValues);
    QVariant getChannelValue(ZelkorId::Raw channelId);
    void setStatusAgingPaused(bool paused);

signals:
    void realtimeChannelValuesChanged(qulonglong monotonicTimestampMs,
                                      QList<std::pair<ZelkorId, QVariant>> newValues);
    void realtimeChannelStatusChanged();

private slots:
    void scanChannelStatus();

private:
    qint64 currentTimeMs() const;
    ChannelStatus statusAt(ZelkorId id, qint64 nowMs) const;

    ChannelStatus statusAtSlot(ZelkorId id, ChannelSlots::Slot slot, qint64 nowMs) const;

    // Per channel, indexed by its shared slot; a slot this store has not received holds
    // `absent` as its status. m_received lists the slots received, in the order they arrived.
    static constexpr quint8 absent = 0xff;
    LiveValueCells m_values;
    std::vector<qint64> m_lastUpdateMs;
    std::vector<quint8> m_statuses;
    std::vector<ChannelSlots::Slot> m_received;
    QElapsedTimer m_clock;
    QTimer *m_statusTimer = nullptr;
    ChannelLookup *m_channelManager = nullptr;
    bool m_agingPaused = false;
    qint64 m_pausedAtMs = 0;
};
