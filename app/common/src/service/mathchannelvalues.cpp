/*
 * Keeps channel values across runs and prepares each batch for the maths work. beginRun() takes
 * the batch's finite numbers into the slots and closes the gaps left by event pairs; publish()
 * then writes into that same batch through m_batch until endRun() lets go of it. Stored positions
 * and run values count only while their serial equals m_run, so raising m_run invalidates them all
 * at once. The batch must outlive the run and keep its order meanwhile.
 */
#include "mathchannelvalues.h"

#include <cmath>

namespace {

// A value the maths can use: a number that converts and is finite.
bool finiteNumber(const QVariant &value, double &out)
{
    // Live values are doubles: read in place, without the general conversion.
    if (livevalues::holdsDouble(value)) {
        out = livevalues::heldDouble(value);
        return std::isfinite(out);
    }
    bool ok = false;
    out = value.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool keepsLastValue(ZelkorId::Raw id)
{
    return (id & (ZelkorId::EventBit | ZelkorId::StringBit)) == 0;
}

} // namespace

MathChannelSlot *MathChannelValues::slot(ZelkorId::Raw id)
{
    MathChannelSlot *&found = m_index[id];
    if (!found) {
        // The count starts at BlockSize, so the first identifier already allocates a block and
        // back() is never called on an empty list.
        if (m_usedInLastBlock == BlockSize) {
            m_blocks.push_back(std::make_unique<MathChannelSlot[]>(size_t(BlockSize)));
            m_usedInLastBlock = 0;
        }
        found = &m_blocks.back()[size_t(m_usedInLastBlock++)];
        found->id = id;
    }
    return found;
}

const MathChannelSlot *MathChannelValues::findSlot(ZelkorId::Raw id) const
{
    return m_index.value(id, nullptr);
}

const double *MathChannelValues::value(ZelkorId::Raw id) const
{
    const MathChannelSlot *s = findSlot(id);
    return s ? value(*s) : nullptr;
}

void MathChannelValues::beginRun(LiveValueList &batch, qint64 nowMs, bool keepalive,
                                 qint64 staleThresholdMs, qsizetype expectedAppends)
{
    ++m_run;
    m_batch = &batch;
    m_nowMs = nowMs;
    m_keepalive = keepalive;
    m_staleThresholdMs = staleThresholdMs;
    m_duplicates = false;

    // Compacted in place: pairs only ever move towards the front.
    batch.reserve(batch.size() + expectedAppends);
    qsizetype kept = 0;
    const qsizetype count = batch.size();
    if (m_positionMemo.size() < std::size_t(count))
        m_positionMemo.resize(std::size_t(count));
    // Detached by the reserve above: the pairs are reached without a check per pair.
    LiveValue *pairs = batch.data();
    for (qsizetype i = 0; i < count; ++i) {
        LiveValue &pair = pairs[i];
        PositionMemo &memo = m_positionMemo[std::size_t(i)];
        if (!memo.slot || memo.id != pair.first.raw())
            memo = { pair.first.raw(), slot(pair.first.raw()) };
        MathChannelSlot &s = *memo.slot;
        double v = 0.0;
        if (!pair.first.string() && finiteNumber(pair.second, v)) {
            // A keepalive batch does not count as an arrival; otherwise its repeated values would
            // keep a silent channel fresh forever.
            if (!keepalive) {
                s.arrived = true;
                s.arrivedMs = nowMs;
            }
            if (pair.first.event()) {
                set(s, v);
                // Skips the move below, which drops the pair. An event whose value is not a finite
                // number does not get here and stays in the batch.
                continue;
            }
            s.lastValue = v;
            s.hasLast = true;
        }
        if (s.positionSerial == m_run) {
            m_duplicates = true;
        } else {
            s.positionSerial = m_run;
            // The position after compaction: with an event at 0 and this channel at 1, the pair
            // moves to 0 and 0 is stored.
            s.position = kept;
        }
        if (kept != i)
            pairs[kept] = std::move(pair);
        ++kept;
    }
    if (kept != count)
        batch.resize(kept);
}

void MathChannelValues::replaceInBatch(const MathChannelSlot &s, double value)
{
    (*m_batch)[s.position].second.setValue(value);
}

void MathChannelValues::endRun()
{
    // With duplicates publish() leaves lastValue alone, since it changes only the first pair. If A
    // came as 1 and 2 and 5 is published, the batch holds 5 and 2, and 2 is kept.
    if (m_duplicates && m_batch) {
        for (const LiveValue &pair : std::as_const(*m_batch)) {
            double v = 0.0;
            if (!keepsLastValue(pair.first.raw()) || !finiteNumber(pair.second, v))
                continue;
            MathChannelSlot &s = *slot(pair.first.raw());
            s.lastValue = v;
            s.hasLast = true;
        }
    }
    m_batch = nullptr;
}

QHash<ZelkorId::Raw, double> MathChannelValues::lastValues() const
{
    QHash<ZelkorId::Raw, double> out;
    for (const MathChannelSlot *s : m_index) {
        if (s->hasLast)
            out.insert(s->id, s->lastValue);
    }
    return out;
}
