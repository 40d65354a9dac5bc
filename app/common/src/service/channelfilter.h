#pragma once

#include "channelslots.h"
#include "zelkorid.h"

#include <QObject>
#include <cmath>
#include <vector>

// First-order low-pass state per channel, on the caller's millisecond clock. The live-data filter
// and the data logger each keep one.
class ChannelFilter : public QObject
{
    Q_OBJECT
public:
    explicit ChannelFilter(QObject *parent = nullptr);

    // Smooths `value` with the time constant `timeConstantSeconds` (0: no smoothing) and returns
    // the output. A non-finite value is returned as it is and leaves the channel's state alone.
    double filter(ZelkorId id, quint64 nowMs, double value, double timeConstantSeconds);
    // The same for the channel of a shared slot, for callers that know it already.
    double filterSlot(ChannelSlots::Slot slot, quint64 nowMs, double value,
                      double timeConstantSeconds)
    {
        if (!std::isfinite(value))
            return value;
        ensureSlot(m_states, slot);
        return step(m_states[slot], nowMs, value, timeConstantSeconds);
    }
    void reset();

    struct State
    {
        quint64 timeMs = 0; // 0: no sample yet
        double output = 0.0;
    };
    // One step of one channel's state, for callers that keep the states themselves (a log file
    // filtered on a worker thread, where the shared slots may not be used).
    // Inline, as filterSlot: both run for every value of every batch.
    static double step(State &state, quint64 nowMs, double value, double timeConstantSeconds)
    {
        if (!std::isfinite(value))
            return value;
        if (state.timeMs == 0) {
            state.output = value;
            state.timeMs = nowMs;
            return value;
        }

        double alpha = 1.0;
        if (timeConstantSeconds > 0.0 && nowMs != state.timeMs) {
            // Unsigned on purpose: a clock that steps back gives a huge dt, so the new value
            // passes.
            const double dt = double(nowMs - state.timeMs);
            alpha = dt / (timeConstantSeconds * 1000.0 + dt);
        }
        state.timeMs = nowMs;
        state.output = (1.0 - alpha) * state.output + alpha * value;
        return state.output;
    }

private:
    // By shared slot; a slot without a sample has time 0, like a state never created.
    std::vector<State> m_states;
};
