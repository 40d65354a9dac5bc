/*
 * Fills the cache of low-pass constants from the catalogue on demand and sets entries back to NaN
 * when a catalogue signal arrives, so the next at() asks again.
 */
#include "lowpassconstants.h"

#include "channellookup.h"

LowpassConstants::LowpassConstants(ChannelLookup *catalogue, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
{
    if (!m_catalogue)
        return;
    connect(m_catalogue, &ChannelManagerCommon::channelLowpassFilterChanged, this,
            &LowpassConstants::forget);
    connect(m_catalogue, &ChannelManagerCommon::channelPropertiesChanged, this,
            [this] { forget(ZelkorId(0)); });
}

void LowpassConstants::forget(ZelkorId id)
{
    if (id.raw() == 0) {
        std::fill(m_constants.begin(), m_constants.end(), Unknown);
        return;
    }
    const ChannelSlots::Slot slot = ChannelSlots::shared().find(id);
    if (slot < m_constants.size())
        m_constants[slot] = Unknown;
}

double LowpassConstants::lookUp(ZelkorId id) const
{
    const double constant = m_catalogue ? m_catalogue->lowpassFilterParameters(id) : 0.0;
    // NaN marks a slot that is not remembered, so returning it would repeat the lookup for every
    // value.
    return std::isnan(constant) ? 0.0 : constant;
}
