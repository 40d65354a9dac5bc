#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace zktest {

// Watches the calling thread's event loop while long work runs elsewhere: a 100 ms timer notes
// when it fires and runs `onTick` there, where a test reads what the window would show. A blocked
// loop shows as one gap as long as the work.
class EventLoopWatch
{
public:
    static constexpr int IntervalMs = 100;

    explicit EventLoopWatch(std::function<void()> onTick = {})
    {
        m_timer.setInterval(IntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, onTick = std::move(onTick)] {
            m_ticks << m_clock.elapsed();
            if (onTick)
                onTick();
        });
    }

    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        m_tookMs = m_clock.elapsed();
    }

    qint64 tookMs() const { return m_tookMs; }
    qsizetype ticks() const { return m_ticks.size(); }
    // The longest time without a tick, from start() to stop().
    qint64 longestGapMs() const
    {
        qint64 previous = 0;
        qint64 longest = 0;
        for (const qint64 tick : m_ticks) {
            longest = std::max(longest, tick - previous);
            previous = tick;
        }
        return std::max(longest, m_tookMs - previous);
    }
    // No gap of `slackMs` (generous, for a loaded machine: a blocked loop misses the whole run) and
    // at least a third of the ticks the run's length allows.
    bool keptTurning(qint64 slackMs = 1500) const
    {
        return longestGapMs() < slackMs && ticks() >= m_tookMs / IntervalMs / 3;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<qint64> m_ticks;
    qint64 m_tookMs = 0;
};

} // namespace zktest
