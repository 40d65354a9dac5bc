/*
 * Batches queue up between timer ticks, and each tick merges them into one that starts with the
 * whole newest batch and adds channels found only in older ones. The result carries the newest
 * batch's timestamp, even for older values; an empty queue emits nothing.
 */
#include "livedatathrottle.h"

#include <algorithm>

LiveDataThrottle::LiveDataThrottle(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &LiveDataThrottle::outputTick);
    connect(this, &LiveDataThrottle::outputRateHzChanged, this, &LiveDataThrottle::applyRate);
    // The signal fires only on a change, so the initial rate is applied by hand.
    applyRate(m_outputRateHz);
    m_timer->setSingleShot(false);
    m_timer->start();
}

bool LiveDataThrottle::set_outputRateHz(int outputRateHz)
{
    // Rejecting rates below 1 keeps applyRate from dividing by zero.
    if (outputRateHz < 1 || outputRateHz == m_outputRateHz)
        return false;
    m_outputRateHz = outputRateHz;
    emit outputRateHzChanged(m_outputRateHz);
    return true;
}

void LiveDataThrottle::applyRate(int outputRateHz)
{
    // Truncates to whole milliseconds: 30 Hz gives 33.
    m_timer->setInterval(int(1.0 / outputRateHz * 1000.0));
}

void LiveDataThrottle::inputValues(qulonglong monotonicTimestampMs,
                                   QList<std::pair<ZelkorId, QVariant>> data)
{
    m_queue.append({ monotonicTimestampMs, std::move(data) });
}

void LiveDataThrottle::outputTick()
{
    if (m_queue.isEmpty())
        return;

    const auto &newest = m_queue.constLast();
    const qulonglong timestamp = newest.first;
    QList<std::pair<ZelkorId, QVariant>> result = newest.second;

    // One batch since the last tick, the common case when the ticks are as fast as the batches:
    // it passes as it came, and nothing needs marking.
    if (m_queue.size() > 1) {
        if (++m_tick == 0) { // wrapped: old marks could match again
            std::fill(m_seen.begin(), m_seen.end(), 0u);
            m_tick = 1;
        }
        ChannelSlots &table = ChannelSlots::shared();
        for (qsizetype i = 0, n = newest.second.size(); i < n; ++i) {
            const ChannelSlots::Slot slot = table.slotAt(i, newest.second.at(i).first);
            ensureSlot(m_seen, slot, 0u);
            m_seen[slot] = m_tick;
        }
        // Walks from newer to older, so the first value to mark a channel wins: A=1, B=2 followed
        // by A=3 yields A=3, B=2.
        for (qsizetype b = m_queue.size() - 2; b >= 0; --b) {
            const auto &older = m_queue.at(b).second;
            for (qsizetype i = 0, n = older.size(); i < n; ++i) {
                const auto &pair = older.at(i);
                const ChannelSlots::Slot slot = table.slotAt(i, pair.first);
                ensureSlot(m_seen, slot, 0u);
                quint32 &mark = m_seen[slot];
                if (mark == m_tick)
                    continue;
                mark = m_tick;
                result.append(pair);
            }
        }
    }

    // Ends the life of what newest refers to, hence the copies above; clearing before the emit
    // keeps batches queued by a receiver.
    m_queue.clear();
    emit outputValues(timestamp, result);
}
