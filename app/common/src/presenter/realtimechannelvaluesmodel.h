#pragma once

#include "channelslots.h"
#include "zelkorid.h"

#include <QList>
#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class RealtimeChannelData;

// Every channel of a live value store's batches in one property map, keyed "id<raw id>" in
// decimal, for bindings that pick channels by identifier.
class RealtimeChannelValuesModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap *channelValues READ channelValues NOTIFY channelValuesChanged)

public:
    // The store is not used: whoever builds the model connects the store's batches to
    // updateChannelValues.
    explicit RealtimeChannelValuesModel(RealtimeChannelData *source, QObject *parent = nullptr);

    QQmlPropertyMap *channelValues() const { return m_channelValues; }

    static QString keyFor(ZelkorId id);

Q_SIGNALS:
    void channelValuesChanged(QQmlPropertyMap *channelValues);

public Q_SLOTS:
    void updateChannelValues(qulonglong timestampMonotonic,
                             QList<std::pair<ZelkorId, QVariant>> newValues);

private:
    QQmlPropertyMap *m_channelValues = nullptr;
    // Keys are built once per channel, not once per value, indexed by the channel's shared
    // slot; a null text stands for a channel the map does not hold yet.
    std::vector<QString> m_keys;
};
