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
    for (qsizetype i = 0, n = data.size(); i < n; ++i) {
        const auto &pair = std::as_const(data)[i];
        const ZelkorId id = pair.first;
        if (id.raw() & eventOrStringBits)
            continue;
        const double value = pair.second.toDouble();
        if (!std::isfinite(value))
            continue;
        const ChannelSlots::Slot slot = table.slotAt(i, id);
        const double filtered = m_filter.filterSlot(slot, nowMs, value, m_lowpass.at(slot, id));
        // A channel without smoothing passes as it came (the filter returns its value); writing
        // only what changed keeps the list shared when nothing is smoothed. Writing detaches the
        // list once; `pair` is not used after this.
        if (filtered != value || pair.second.typeId() != QMetaType::Double)
            data[i].second = QVariant(filtered);
    }
    emit outputValues(monotonicTimestampMs, data);
}
