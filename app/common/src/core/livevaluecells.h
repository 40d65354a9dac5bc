#pragma once

#include "channelslots.h"
#include "livevalues.h"

#include <QVariant>
#include <vector>

// The newest value of each channel of a live-path stage, indexed by shared slot.
//
// Nearly every live value is a double. A std::vector<QVariant> pays for each store with an
// out-of-line clear and copy through the meta-type, on 32 bytes a channel; at 10,000 channels
// those calls and that memory are a large part of a batch. Here a double is stored unboxed, 8
// bytes in an array of doubles, and only other values (text, integers, invalid variants) are
// kept as QVariant. at() gives back a variant equal to the one stored, of the same type.
class LiveValueCells
{
public:
    void set(ChannelSlots::Slot slot, const QVariant &value)
    {
        ensureSlot(m_kinds, slot, quint8(Unset));
        if (livevalues::holdsDouble(value)) {
            setDouble(slot, livevalues::heldDouble(value));
            return;
        }
        ensureSlot(m_boxed, slot);
        m_boxed[slot] = value;
        m_kinds[slot] = Boxed;
    }

    // Whether a value was set at `slot` since the cells were made or cleared.
    bool has(ChannelSlots::Slot slot) const
    {
        return slot < m_kinds.size() && m_kinds[slot] != Unset;
    }

    // The value set at `slot`, or an invalid variant when none was.
    QVariant at(ChannelSlots::Slot slot) const
    {
        if (slot >= m_kinds.size())
            return QVariant();
        switch (m_kinds[slot]) {
        case Double:
            return QVariant(m_doubles[slot]);
        case Boxed:
            return m_boxed[slot];
        default:
            return QVariant();
        }
    }

    // The value at `slot`, leaving the slot unset.
    QVariant take(ChannelSlots::Slot slot);

    void clear();

private:
    enum Kind : quint8 { Unset, Double, Boxed };

    void setDouble(ChannelSlots::Slot slot, double value)
    {
        ensureSlot(m_doubles, slot, 0.0);
        m_doubles[slot] = value;
        if (m_kinds[slot] == Boxed)
            m_boxed[slot] = QVariant(); // let go of what the variant held
        m_kinds[slot] = Double;
    }

    std::vector<quint8> m_kinds;
    std::vector<double> m_doubles;
    std::vector<QVariant> m_boxed; // grown only once a value other than a double arrives
};
