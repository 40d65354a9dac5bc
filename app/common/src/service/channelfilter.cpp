#include "channelfilter.h"

#include <cmath>

ChannelFilter::ChannelFilter(QObject *parent)
    : QObject(parent)
{
}

double ChannelFilter::filter(ZelkorId id, quint64 nowMs, double value, double timeConstantSeconds)
{
    if (!std::isfinite(value))
        return value;
    return filterSlot(ChannelSlots::shared().slotOf(id), nowMs, value, timeConstantSeconds);
}

double ChannelFilter::filterSlot(ChannelSlots::Slot slot, quint64 nowMs, double value,
                                 double timeConstantSeconds)
{
    if (!std::isfinite(value))
        return value;
    ensureSlot(m_states, slot);
    return step(m_states[slot], nowMs, value, timeConstantSeconds);
}

double ChannelFilter::step(State &state, quint64 nowMs, double value, double timeConstantSeconds)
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
        // Unsigned on purpose: a clock that steps back gives a huge dt, so the new value passes.
        const double dt = double(nowMs - state.timeMs);
        alpha = dt / (timeConstantSeconds * 1000.0 + dt);
    }
    state.timeMs = nowMs;
    state.output = (1.0 - alpha) * state.output + alpha * value;
    return state.output;
}

void ChannelFilter::reset()
{
    m_states.clear();
    m_states.shrink_to_fit();
}
