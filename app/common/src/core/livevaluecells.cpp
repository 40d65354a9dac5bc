/*
 * Moves values out of the per-slot arrays, with the kind byte deciding which array is read.
 */
#include "livevaluecells.h"

#include <utility>

QVariant LiveValueCells::take(ChannelSlots::Slot slot)
{
    if (slot >= m_kinds.size())
        return QVariant();
    const Kind kind = Kind(m_kinds[slot]);
    m_kinds[slot] = Unset;
    switch (kind) {
    case Double:
        return QVariant(m_doubles[slot]);
    case Boxed:
        // The exchange leaves an invalid variant behind, so the slot no longer holds the payload.
        return std::exchange(m_boxed[slot], QVariant());
    default:
        return QVariant();
    }
}

void LiveValueCells::clear()
{
    m_kinds.clear();
    m_doubles.clear();
    m_boxed.clear();
}
