/*
 * Smooths channel values per shared slot; non-finite values return before a slot is looked up, and
 * reset drops every state with its memory.
 */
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

void ChannelFilter::reset()
{
    m_states.clear();
    m_states.shrink_to_fit();
}
