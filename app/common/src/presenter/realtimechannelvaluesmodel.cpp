#include "realtimechannelvaluesmodel.h"

#include <QSignalBlocker>

RealtimeChannelValuesModel::RealtimeChannelValuesModel(RealtimeChannelData *, QObject *parent)
    : QObject(parent)
    , m_channelValues(new QQmlPropertyMap(this))
{
}

QString RealtimeChannelValuesModel::keyFor(ZelkorId id)
{
    return QStringLiteral("id%1").arg(id.raw());
}

// Bindings hear of a batch through channelValuesChanged, once. A write to a key the map already
// holds goes through insert with the map's signals blocked: like the index operator it raises no
// per-key change notification, and unlike it, it does not search the map's list of keys, which
// grows with the channels. Keys new to the map are added in one call: each call that adds keys
// rebuilds the map's meta-object, so adding a thousand channels one by one would stall the first
// batch for most of a second.
void RealtimeChannelValuesModel::updateChannelValues(qulonglong,
                                                     QList<std::pair<ZelkorId, QVariant>> newValues)
{
    QVariantHash added;
    {
        const QSignalBlocker quiet(m_channelValues);
        ChannelSlots &table = ChannelSlots::shared();
        for (qsizetype i = 0, n = newValues.size(); i < n; ++i) {
            const auto &[id, value] = std::as_const(newValues)[i];
            const ChannelSlots::Slot slot = table.slotAt(i, id);
            ensureSlot(m_keys, slot);
            QString &key = m_keys[slot];
            if (key.isNull()) {
                key = keyFor(id);
                added.insert(key, value);
            } else if (added.isEmpty() || !added.contains(key)) {
                m_channelValues->insert(key, value);
            } else {
                added.insert(key, value); // new in this batch and repeated: the later value wins
            }
        }
    }
    if (!added.isEmpty())
        m_channelValues->insert(added);
    Q_EMIT channelValuesChanged(m_channelValues);
}
