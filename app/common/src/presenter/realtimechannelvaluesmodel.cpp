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

void RealtimeChannelValuesModel::updateChannelValues(qulonglong,
                                                     QList<std::pair<ZelkorId, QVariant>> newValues)
{
    for (const auto &[id, value] : std::as_const(newValues)) {
        auto key = m_keys.constFind(id);
        if (key == m_keys.constEnd())
            key = m_keys.insert(id, keyFor(id));
        (*m_channelValues)[*key] = value;
    }
    Q_EMIT channelValuesChanged(m_channelValues);
}
