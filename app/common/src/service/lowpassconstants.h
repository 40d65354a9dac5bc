#pragma once

#include "channelslots.h"
#include "zelkorid.h"

#include <QObject>
#include <cmath>
#include <limits>
#include <vector>

class ChannelLookup;

// The low-pass time constant of each channel, by shared slot, for the stages that filter every
// value of every batch. Asking the catalogue costs a hash probe and a cache miss per value; the
// constants change only when the catalogue says so (a preference override, a reload, new user or
// maths channels), and then the remembered ones are forgotten.
class LowpassConstants : public QObject
{
    Q_OBJECT
public:
    explicit LowpassConstants(ChannelLookup *catalogue, QObject *parent = nullptr);

    double at(ChannelSlots::Slot slot, ZelkorId id)
    {
        if (slot < m_constants.size()) {
            const double known = m_constants[slot];
            if (!std::isnan(known))
                return known;
        } else {
            ensureSlot(m_constants, slot, Unknown);
        }
        return m_constants[slot] = lookUp(id);
    }

    // Identifier 0 forgets every channel, as the catalogue's signals mean it.
    void forget(ZelkorId id);

private:
    static constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
    double lookUp(ZelkorId id) const;

    ChannelLookup *m_catalogue = nullptr;
    std::vector<double> m_constants;
};
