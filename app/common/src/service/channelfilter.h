#pragma once

#include "channelslots.h"
#include "zelkorid.h"

#include <QObject>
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
                      double timeConstantSeconds);
    void reset();

    struct State
    {
        quint64 timeMs = 0; // 0: no sample yet
        double output = 0.0;
    };
    // One step of one channel's state, for callers that keep the states themselves (a log file
    // filtered on a worker thread, where the shared slots may not be used).
    static double step(State &state, quint64 nowMs, double value, double timeConstantSeconds);

private:
    // By shared slot; a slot without a sample has time 0, like a state never created.
    std::vector<State> m_states;
};
