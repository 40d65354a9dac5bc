#pragma once

#include "zelkorid.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <vector>

// Dense numbers for the channel identifiers of the live path. The first time an identifier is
// seen it takes the next free slot (0, 1, 2, ...) and keeps it for the life of the process, so
// every stage keeps its per-channel state in flat arrays indexed by slot instead of a hash table
// of its own, and all stages share one small table from identifier to slot. Main thread only,
// like the live path itself.
class ChannelSlots
{
public:
    using Slot = quint32;
    static constexpr Slot NoSlot = ~Slot(0);

    // The one table of the process.
    static ChannelSlots &shared();

    ChannelSlots();

    // The slot of `id`, taking the next free one when `id` is new.
    Slot slotOf(ZelkorId id)
    {
        std::size_t at = home(id.raw());
        for (;;) {
            const Entry &entry = m_table[at];
            if (entry.slotPlusOne == 0)
                return add(id, at);
            if (entry.raw == id.raw())
                return entry.slotPlusOne - 1;
            at = (at + 1) & m_mask;
        }
    }

    // The slot of `id`, or NoSlot when it has never been seen.
    Slot find(ZelkorId id) const
    {
        std::size_t at = home(id.raw());
        for (;;) {
            const Entry &entry = m_table[at];
            if (entry.slotPlusOne == 0)
                return NoSlot;
            if (entry.raw == id.raw())
                return entry.slotPlusOne - 1;
            at = (at + 1) & m_mask;
        }
    }

    // The slot of the value at `position` of a batch. The table remembers the identifier and
    // slot it last resolved at each position: batches carry their channels in the same order
    // from batch to batch and from stage to stage (extra channels, such as maths channels,
    // follow the telemetry's), so most values find their slot by one comparison, reading one
    // array front to back, shared by every stage, instead of probing the table.
    Slot slotAt(qsizetype position, ZelkorId id)
    {
        const std::size_t at = std::size_t(position);
        if (at < m_memo.size()) {
            const Entry &memo = m_memo[at];
            if (memo.raw == id.raw() && memo.slotPlusOne != 0)
                return memo.slotPlusOne - 1;
        } else {
            m_memo.resize(at + 1);
        }
        const Slot slot = slotOf(id);
        m_memo[at] = { id.raw(), slot + 1 };
        return slot;
    }

    ZelkorId idAt(Slot slot) const { return m_ids[slot]; }
    // Number of slots handed out; every slot below it is taken.
    Slot count() const { return Slot(m_ids.size()); }

private:
    struct Entry
    {
        ZelkorId::Raw raw = 0;
        Slot slotPlusOne = 0; // 0: free
    };

    std::size_t home(ZelkorId::Raw raw) const
    {
        return std::size_t((quint64(raw) * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }
    Slot add(ZelkorId id, std::size_t at);
    void grow();

    std::vector<Entry> m_table;
    std::vector<ZelkorId> m_ids;
    std::vector<Entry> m_memo; // by batch position
    std::size_t m_mask = 0;
    int m_shift = 0;
};

// Grows a per-slot array so that `slot` is inside it; new elements take `fill`. Grows to every
// slot handed out so far, so that a batch of new channels resizes once, not once per channel.
template<typename T>
inline void ensureSlot(std::vector<T> &array, ChannelSlots::Slot slot, const T &fill = T())
{
    if (slot < array.size())
        return;
    const std::size_t size
        = std::max<std::size_t>(std::size_t(slot) + 1, ChannelSlots::shared().count());
    array.resize(size, fill);
}
