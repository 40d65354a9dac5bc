#include "channelslots.h"

namespace {
constexpr int initialBits = 10; // 1,024 entries: half full at 512 channels
}

ChannelSlots &ChannelSlots::shared()
{
    static ChannelSlots table;
    return table;
}

ChannelSlots::ChannelSlots()
    : m_table(std::size_t(1) << initialBits)
    , m_mask((std::size_t(1) << initialBits) - 1)
    , m_shift(64 - initialBits)
{
}

ChannelSlots::Slot ChannelSlots::add(ZelkorId id, std::size_t at)
{
    const Slot slot = Slot(m_ids.size());
    m_ids.push_back(id);
    m_table[at] = { id.raw(), slot + 1 };
    // Kept at most half full, so that a probe rarely passes more than one or two entries.
    if (m_ids.size() * 2 > m_table.size())
        grow();
    return slot;
}

void ChannelSlots::grow()
{
    const std::size_t size = m_table.size() * 2;
    m_table.assign(size, Entry());
    m_mask = size - 1;
    --m_shift;
    for (Slot slot = 0; slot < Slot(m_ids.size()); ++slot) {
        std::size_t at = home(m_ids[slot].raw());
        while (m_table[at].slotPlusOne != 0)
            at = (at + 1) & m_mask;
        m_table[at] = { m_ids[slot].raw(), slot + 1 };
    }
}
