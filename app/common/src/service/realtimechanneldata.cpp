#include "realtimechanneldata.h"

#include "channelmanager.h"

#include <QTimer>

namespace {
qint64 g_staleThresholdMs = 1500;
qint64 g_timedOutThresholdMs = 5000;
constexpr int scanIntervalMs = 250;
} // namespace

RealtimeChannelData::RealtimeChannelData(ChannelManager *channelManager, QObject *parent)
    : QObject(parent)
    , m_statusTimer(new QTimer(this))
    , m_channelManager(channelManager)
{
    m_clock.start();
    m_statusTimer->setInterval(scanIntervalMs);
    m_statusTimer->setSingleShot(false);
    connect(m_statusTimer, &QTimer::timeout, this, &RealtimeChannelData::scanChannelStatus);
}

void RealtimeChannelData::setChannelStatusThresholds(qint64 staleThresholdMs,
                                                     qint64 timedOutThresholdMs)
{
    g_staleThresholdMs = staleThresholdMs;
    g_timedOutThresholdMs = timedOutThresholdMs;
}

qint64 RealtimeChannelData::staleThresholdMs()
{
    return g_staleThresholdMs;
}

qint64 RealtimeChannelData::timedOutThresholdMs()
{
    return g_timedOutThresholdMs;
}

RealtimeChannelData::ChannelStatus RealtimeChannelData::statusForAge(qint64 ageMs)
{
    if (ageMs >= g_timedOutThresholdMs)
        return TimedOut;
    if (ageMs >= g_staleThresholdMs)
        return Stale;
    return Active;
}

qint64 RealtimeChannelData::currentTimeMs() const
{
    return m_agingPaused ? m_pausedAtMs : m_clock.elapsed();
}

RealtimeChannelData::ChannelStatus RealtimeChannelData::statusAt(ZelkorId id, qint64 nowMs) const
{
    if (m_channelManager && m_channelManager->neverStale(id))
        return Active;
    const auto it = m_lastUpdateMs.constFind(id);
    if (it == m_lastUpdateMs.constEnd())
        return TimedOut;
    return statusForAge(nowMs - it.value());
}

RealtimeChannelData::ChannelStatus RealtimeChannelData::channelStatus(ZelkorId id) const
{
    return statusAt(id, currentTimeMs());
}

void RealtimeChannelData::realtimeChannelValuesUpdate(
    qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> newValues)
{
    const qint64 nowMs = currentTimeMs();
    // A value just stored has age 0; with any sensible thresholds that is Active for every
    // channel, never-stale or not, so the catalogue need not be asked per value.
    const ChannelStatus fresh = statusForAge(0);
    bool changed = false;
    for (const auto &[id, value] : std::as_const(newValues)) {
        auto statusIt = m_statuses.find(id);
        const ChannelStatus before
            = statusIt != m_statuses.end() ? statusIt.value() : statusAt(id, nowMs);
        m_values.insert(id, value);
        m_lastUpdateMs.insert(id, nowMs);
        const ChannelStatus after
            = (fresh == Active || (m_channelManager && m_channelManager->neverStale(id))) ? Active
                                                                                          : fresh;
        if (before != after)
            changed = true;
        if (statusIt != m_statuses.end())
            statusIt.value() = after;
        else
            m_statuses.insert(id, after);
    }
    if (!m_statusTimer->isActive() && !m_lastUpdateMs.isEmpty())
        m_statusTimer->start();
    if (changed)
        emit realtimeChannelStatusChanged();
    emit realtimeChannelValuesChanged(monotonicTimestampMs, newValues);
}

QVariant RealtimeChannelData::getChannelValue(ZelkorId::Raw channelId)
{
    return m_values.value(ZelkorId(channelId));
}

void RealtimeChannelData::setStatusAgingPaused(bool paused)
{
    if (paused == m_agingPaused)
        return;
    if (paused) {
        m_pausedAtMs = m_clock.elapsed();
        m_agingPaused = true;
        return;
    }
    const qint64 nowMs = m_clock.elapsed();
    m_agingPaused = false;
    const qint64 span = nowMs - m_pausedAtMs;
    if (span <= 0)
        return;
    for (auto it = m_lastUpdateMs.begin(); it != m_lastUpdateMs.end(); ++it)
        it.value() += span;
}

void RealtimeChannelData::scanChannelStatus()
{
    if (m_agingPaused)
        return;
    if (m_lastUpdateMs.isEmpty()) {
        m_statusTimer->stop();
        return;
    }
    const qint64 nowMs = currentTimeMs();
    bool changed = false;
    for (auto it = m_lastUpdateMs.constBegin(); it != m_lastUpdateMs.constEnd(); ++it) {
        const ChannelStatus status = statusAt(it.key(), nowMs);
        auto statusIt = m_statuses.find(it.key());
        if (statusIt == m_statuses.end()) {
            m_statuses.insert(it.key(), status);
        } else if (statusIt.value() != status) {
            statusIt.value() = status;
            changed = true;
        }
    }
    if (changed)
        emit realtimeChannelStatusChanged();
}
