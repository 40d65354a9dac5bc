#include "livedatafilter.h"

#include "channelmanager.h"

#include <QDateTime>
#include <cmath>

namespace {
constexpr ZelkorId::Raw eventOrStringBits = 0x60000000u;
}

LiveDataFilter::LiveDataFilter(ChannelManager *channelManager, QObject *parent)
    : QObject(parent)
    , m_channelManager(channelManager)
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
        const double tau = m_channelManager ? m_channelManager->lowpassFilterParameters(id) : 0.0;
        // Writing detaches the list once; `pair` is not used after this.
        const ChannelSlots::Slot slot = table.slotAt(i, id);
        data[i].second = QVariant(m_filter.filterSlot(slot, nowMs, value, tau));
    }
    emit outputValues(monotonicTimestampMs, data);
}
