#include "realtimechannelvaluesmodel.h"

RealtimeChannelValuesModel::RealtimeChannelValuesModel(RealtimeChannelData *, QObject *parent)
    : QObject(parent)
    , m_channelValues(new QQmlPropertyMap(this))
{
}

QString RealtimeChannelValuesModel::keyFor(ZelkorId id)
{
    return QStringLiteral("id%1").arg(id.raw());
}

// Writes go through insert, which adds a missing key and raises no per-key notification, like
// the index operator, at a fraction of its cost. Keys new to the map are added in one call: each
// call that adds keys rebuilds the map's meta-object, so adding a thousand channels one by one
// would stall the first batch for most of a second.
void RealtimeChannelValuesModel::updateChannelValues(qulonglong,
                                                     QList<std::pair<ZelkorId, QVariant>> newValues)
{
    QVariantHash added;
    for (const auto &[id, value] : std::as_const(newValues)) {
        auto key = m_keys.constFind(id);
        if (key == m_keys.constEnd()) {
            key = m_keys.insert(id, keyFor(id));
            added.insert(*key, value);
        } else if (added.isEmpty() || !added.contains(*key)) {
            m_channelValues->insert(*key, value);
        } else {
            added.insert(*key, value); // new in this batch and repeated: the later value wins
        }
    }
    if (!added.isEmpty())
        m_channelValues->insert(added);
    Q_EMIT channelValuesChanged(m_channelValues);
}
