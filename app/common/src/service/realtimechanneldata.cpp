/*
 * Keeps the last value and arrival time of each received channel in arrays indexed by shared
 * slots, and derives a status from the value's age. Updates store values and refresh statuses; a
 * repeating timer, started once a value has been received, rescans the received slots so that
 * silent channels age too. Ages come from the store's own elapsed timer, not from the timestamp
 * passed with the values. Pausing freezes that time, and resuming shifts the stored arrival times
 * to match.
 */
#include "realtimechanneldata.h"

#include "channellookup.h"

#include <QTimer>

namespace {
qint64 g_staleThresholdMs = 1500;
qint64 g_timedOutThresholdMs = 5000;
// Ageing is announced up to about one interval late: a channel that turns stale at 1500 ms may be
// signalled near 1750 ms.
constexpr int scanIntervalMs = 250;
} // namespace

RealtimeChannelData::RealtimeChannelData(ChannelLookup *channelManager, QObject *parent)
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
    // Both limits are inclusive: with the default thresholds 1499 ms is Active, 1500 ms is Stale
    // and 5000 ms is TimedOut.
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

RealtimeChannelData::ChannelStatus
RealtimeChannelData::statusAtSlot(ZelkorId id, ChannelSlots::Slot slot, qint64 nowMs) const
{
    // Asked before the slot is looked at, so a never-stale channel is Active even before its first
    // value.
    if (m_channelManager && m_channelManager->neverStale(id))
        return Active;
    // m_statuses and m_lastUpdateMs are grown together, so this size check also covers the index
    // used below.
    if (slot >= m_statuses.size() || m_statuses[slot] == absent)
        return TimedOut;
    return statusForAge(nowMs - m_lastUpdateMs[slot]);
}

RealtimeChannelData::ChannelStatus RealtimeChannelData::statusAt(ZelkorId id, qint64 nowMs) const
{
    return statusAtSlot(id, ChannelSlots::shared().find(id), nowMs);
}

// Computed for the present moment, so it can be ahead of the stored status, which changes only on
// a scan or an update.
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
    ChannelSlots &table = ChannelSlots::shared();
    for (qsizetype i = 0, n = newValues.size(); i < n; ++i) {
        const auto &[id, value] = std::as_const(newValues)[i];
        const ChannelSlots::Slot slot = table.slotAt(i, id);
        ensureSlot(m_statuses, slot, absent);
        ensureSlot(m_lastUpdateMs, slot, qint64(0));
        const bool known = m_statuses[slot] != absent;
        // A channel without a value counts as TimedOut, or as Active if it is never stale; in the
        // latter case its first value normally announces no status change.
        const ChannelStatus before
            = known ? ChannelStatus(m_statuses[slot]) : statusAtSlot(id, slot, nowMs);
        // Each slot is listed once, even if its channel repeats within a batch; the shift on
        // resuming relies on that.
        if (!known)
            m_received.push_back(slot);
        m_values.set(slot, value);
        m_lastUpdateMs[slot] = nowMs;
        const ChannelStatus after
            = (fresh == Active || (m_channelManager && m_channelManager->neverStale(id))) ? Active
                                                                                          : fresh;
        if (before != after)
            changed = true;
        m_statuses[slot] = quint8(after);
    }
    if (!m_statusTimer->isActive() && !m_received.empty())
        m_statusTimer->start();
    // Emitted after the whole batch is stored, so handlers read the new values, and at most once
    // however many channels changed.
    if (changed)
        emit realtimeChannelStatusChanged();
    emit realtimeChannelValuesChanged(monotonicTimestampMs, newValues);
}

QVariant RealtimeChannelData::getChannelValue(ZelkorId::Raw channelId)
{
    const ChannelSlots::Slot slot = ChannelSlots::shared().find(ZelkorId(channelId));
    if (slot >= m_statuses.size() || m_statuses[slot] == absent)
        return QVariant();
    return m_values.at(slot);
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
    // Shifting the arrival times by the length of the pause preserves ages: a value stored at
    // 1000, paused at 1400 and resumed at 5400 moves to 5000 and is still 400 ms old. A value
    // received during the pause was stamped with the pause time, so it resumes at age 0.
    for (const ChannelSlots::Slot slot : m_received)
        m_lastUpdateMs[slot] += span;
}

void RealtimeChannelData::scanChannelStatus()
{
    if (m_agingPaused)
        return;
    if (m_received.empty()) {
        m_statusTimer->stop();
        return;
    }
    const qint64 nowMs = currentTimeMs();
    const ChannelSlots &table = ChannelSlots::shared();
    bool changed = false;
    for (const ChannelSlots::Slot slot : m_received) {
        const ChannelStatus status = statusAtSlot(table.idAt(slot), slot, nowMs);
        if (m_statuses[slot] != quint8(status)) {
            m_statuses[slot] = quint8(status);
            changed = true;
        }
    }
    if (changed)
        emit realtimeChannelStatusChanged();
}
