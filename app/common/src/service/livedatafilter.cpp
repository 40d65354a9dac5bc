#include "livedatafilter.h"

#include <QDateTime>
#include <cmath>

namespace {
constexpr ZelkorId::Raw eventOrStringBits = 0x60000000u;
}

LiveDataFilter::LiveDataFilter(ChannelLookup *channelManager, QObject *parent)
    : QObject(parent)
    , m_lowpass(channelManager)
{
}

void LiveDataFilter::inputValues(qulonglong monotonicTimestampMs,
                                 QList<std::pair<ZelkorId, QVariant>> data)
{
    const quint64 nowMs = quint64(QDateTime::currentMSecsSinceEpoch());
    ChannelSlots &table = ChannelSlots::shared();
    // A channel without smoothing passes as it came (the filter returns its value). While
    // nothing has changed the batch passes shared; from the first change on, the batch is
    // written into one of the stage's own lists (what came before that change copied first).
    LiveValueList *out = nullptr;
    LiveValue *written = nullptr;
    const LiveValue *in = std::as_const(data).constData();
    for (qsizetype i = 0, n = data.size(); i < n; ++i) {
        const LiveValue &pair = in[i];
        const ZelkorId id = pair.first;
        bool replaced = false;
        double filtered = 0.0;
        if (!(id.raw() & eventOrStringBits)) {
            const bool isDouble = livevalues::holdsDouble(pair.second);
            const double value
                = isDouble ? livevalues::heldDouble(pair.second) : pair.second.toDouble();
            if (std::isfinite(value)) {
                const ChannelSlots::Slot slot = table.slotAt(i, id);
                filtered = m_filter.filterSlot(slot, nowMs, value, m_lowpass.at(slot, id));
                replaced = filtered != value || !isDouble;
            }
        }
        if (replaced && !out) {
            out = &m_buffers.take(n);
            LiveValueBuffers::copyRange(*out, data, 0, i);
            written = out->data();
        }
        if (!written)
            continue;
        LiveValue &to = written[i];
        if (replaced) {
            to.first = id;
            to.second.setValue(filtered);
        } else {
            livevalues::assign(to, pair);
        }
    }
    emit outputValues(monotonicTimestampMs, out ? *out : data);
}
