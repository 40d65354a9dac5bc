#include "realtimechannelvaluesmodel.h"

#include <QMetaMethod>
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

QQmlPropertyMap *RealtimeChannelValuesModel::channelValues() const
{
    if (!m_published)
        publish();
    return m_channelValues;
}

// Moves what the batches left in the flat array into the map, in one insert: each call that adds
// keys rebuilds the map's meta-object, so adding channels one by one would stall for most of a
// second at a thousand channels.
void RealtimeChannelValuesModel::publish() const
{
    m_published = true;
    auto *self = const_cast<RealtimeChannelValuesModel *>(this);
    QVariantHash added;
    const ChannelSlots &table = ChannelSlots::shared();
    for (ChannelSlots::Slot slot = 0, n = table.count(); slot < n; ++slot) {
        if (!m_held.has(slot))
            continue;
        const ZelkorId id = table.idAt(slot);
        ensureSlot(self->m_keys, slot);
        QString &key = self->m_keys[slot];
        key = keyFor(id);
        added.insert(key, m_held.take(slot));
    }
    m_held = {};
    if (!added.isEmpty())
        m_channelValues->insert(added);
}

// Bindings hear of a batch through channelValuesChanged, once, also for an empty batch.
void RealtimeChannelValuesModel::updateChannelValues(qulonglong,
                                                     QList<std::pair<ZelkorId, QVariant>> newValues)
{
    static const QMetaMethod changed
        = QMetaMethod::fromSignal(&RealtimeChannelValuesModel::channelValuesChanged);
    if (!m_published && isSignalConnected(changed))
        publish(); // a listener gets the map with the signal
    if (m_published) {
        writeMap(newValues);
    } else {
        ChannelSlots &table = ChannelSlots::shared();
        for (qsizetype i = 0, n = newValues.size(); i < n; ++i) {
            const auto &[id, value] = std::as_const(newValues)[i];
            m_held.set(table.slotAt(i, id), value);
        }
    }
    Q_EMIT channelValuesChanged(m_channelValues);
}

// A write to a key the map already holds goes through insert with the map's signals blocked:
// like the index operator it raises no per-key change notification, and unlike it, it does not
// search the map's list of keys, which grows with the channels. Keys new to the map are added in
// one call, for the reason publish() gives.
void RealtimeChannelValuesModel::writeMap(const QList<std::pair<ZelkorId, QVariant>> &values)
{
    QVariantHash added;
    {
        const QSignalBlocker quiet(m_channelValues);
        ChannelSlots &table = ChannelSlots::shared();
        for (qsizetype i = 0, n = values.size(); i < n; ++i) {
            const auto &[id, value] = values[i];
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
}
