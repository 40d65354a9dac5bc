#pragma once

#include "livevalues.h"
#include "zelkorid.h"

#include <QHash>
#include <cmath>
#include <memory>
#include <vector>

// Everything the maths work knows about one channel identifier. The store hands out stable
// addresses, so compiled expressions and tables keep a pointer to the slots they read and write
// and never look an identifier up per batch.
struct MathChannelSlot
{
    // What reading a value looks at comes first, together.
    quint64 runSerial = 0; // runValue belongs to the run with this number
    double runValue = 0.0; // written in the current run (event value, constant, output)
    double lastValue = 0.0; // last finite value of a non-event, non-string channel
    bool hasLast = false;
    bool arrived = false;
    ZelkorId::Raw id = 0;
    qint64 arrivedMs = 0; // when it last arrived in a live batch, on the evaluator's clock
    quint64 positionSerial = 0;
    qsizetype position = 0; // its first pair in the batch of run positionSerial
    quint64 freshSerial = 0;
    quint64 constantSerial = 0;
};

// The values one run of the maths work reads: what the run wrote (this batch's event values, the
// constants, the table and maths outputs) over the last value of every channel from earlier
// batches. The last values are kept in place rather than copied for every batch; run serials
// tell which slots the current run wrote, so nothing is cleared between runs.
//
// Keepalive runs also answer whether a computed channel may be republished. Its inputs from live
// data decide: it is republished while one of them is still live (arrived in a live batch less
// than the stale threshold ago, or an output this run republished for that reason). Constants,
// and outputs computed from constants alone, never make a value live; a channel computed from
// nothing but constants is itself constant and always republished.
class MathChannelValues
{
public:
    // Created on first use; the address stays valid for the life of the store.
    MathChannelSlot *slot(ZelkorId::Raw id);
    const MathChannelSlot *findSlot(ZelkorId::Raw id) const;

    // Starts a run over `batch`: records its numeric values (the last value of every non-event
    // channel, the arrival time in live runs), drops event-flagged pairs, which only this run
    // sees, and keeps every other pair in order.
    void beginRun(LiveValueList &batch, qint64 nowMs, bool keepalive, qint64 staleThresholdMs,
                  qsizetype expectedAppends);
    // Stores the last values of what the run changed in the batch.
    void endRun();

    const double *value(const MathChannelSlot &s) const
    {
        if (s.runSerial == m_run)
            return &s.runValue;
        return s.hasLast ? &s.lastValue : nullptr;
    }
    const double *value(ZelkorId::Raw id) const;

    // A value for the run's own lookups only.
    void set(MathChannelSlot &s, double value)
    {
        s.runValue = value;
        s.runSerial = m_run;
    }
    // set(), then the batch's first pair with the identifier takes the value, or one is
    // appended.
    void publish(MathChannelSlot &s, double value)
    {
        set(s, value);
        if (s.positionSerial == m_run) {
            replaceInBatch(s, value);
        } else {
            s.positionSerial = m_run;
            s.position = m_batch->size();
            m_batch->emplaceBack(ZelkorId(s.id), value);
        }
        // With each identifier once in the batch, the value just written is the one the batch
        // ends with.
        if (!m_duplicates && (s.id & (ZelkorId::EventBit | ZelkorId::StringBit)) == 0
            && std::isfinite(value)) {
            s.lastValue = value;
            s.hasLast = true;
        }
    }

    bool keepalive() const { return m_keepalive; }
    bool isFresh(const MathChannelSlot &s) const
    {
        return s.freshSerial == m_run || (s.arrived && m_nowMs - s.arrivedMs < m_staleThresholdMs);
    }
    void markFresh(MathChannelSlot &s)
    {
        s.freshSerial = m_run;
        s.constantSerial = 0;
    }
    bool isConstant(const MathChannelSlot &s) const { return s.constantSerial == m_run; }
    void markConstant(MathChannelSlot &s) { s.constantSerial = m_run; }

    // A copy of every last value, for diagnostics and tests.
    QHash<ZelkorId::Raw, double> lastValues() const;

private:
    void replaceInBatch(const MathChannelSlot &s, double value);

    // Slots live in blocks that never move, so their addresses stay valid and neighbours
    // share cache lines; the index finds them by identifier.
    static constexpr qsizetype BlockSize = 256;
    std::vector<std::unique_ptr<MathChannelSlot[]>> m_blocks;
    qsizetype m_usedInLastBlock = BlockSize;
    QHash<ZelkorId::Raw, MathChannelSlot *> m_index;
    // The slot last found at each position of a batch: batches carry their channels in the same
    // order from one to the next, so most pairs find theirs by one comparison instead of a hash
    // probe.
    struct PositionMemo
    {
        ZelkorId::Raw id = 0;
        MathChannelSlot *slot = nullptr;
    };
    std::vector<PositionMemo> m_positionMemo;
    LiveValueList *m_batch = nullptr;
    quint64 m_run = 0;
    qint64 m_nowMs = 0;
    qint64 m_staleThresholdMs = 0;
    bool m_keepalive = false;
    // The batch holds an identifier twice: its last value is then taken from the whole batch
    // at the end (the last finite pair wins), as for any other batch.
    bool m_duplicates = false;
};
