#pragma once

#include "channelslots.h"
#include "livevaluecells.h"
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
//
// Writing the map costs a key conversion and a hash insert per value, which at 10,000 channels
// is most of the GUI thread's live-data time, and nothing may be reading the map at all. So until
// the map is first handed out (its getter is called, or something listens to
// channelValuesChanged) the batches only keep the newest value of each channel in a flat array;
// the first reader gets a map that holds exactly what the writes would have left there, and from
// then on every batch writes the map as it arrives.
class RealtimeChannelValuesModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap *channelValues READ channelValues NOTIFY channelValuesChanged)

public:
    // The store is not used: whoever builds the model connects the store's batches to
    // updateChannelValues.
    explicit RealtimeChannelValuesModel(RealtimeChannelData *source, QObject *parent = nullptr);

    QQmlPropertyMap *channelValues() const;

    static QString keyFor(ZelkorId id);

Q_SIGNALS:
    void channelValuesChanged(QQmlPropertyMap *channelValues);

public Q_SLOTS:
    void updateChannelValues(qulonglong timestampMonotonic,
                             QList<std::pair<ZelkorId, QVariant>> newValues);

private:
    void writeMap(const QList<std::pair<ZelkorId, QVariant>> &values);
    void publish() const;

    QQmlPropertyMap *m_channelValues = nullptr;
    // Keys are built once per channel, not once per value, indexed by the channel's shared
    // slot; a null text stands for a channel the map does not hold yet.
    std::vector<QString> m_keys;
    // Before the map is handed out: the newest value of each channel, by slot.
    mutable LiveValueCells m_held;
    mutable bool m_published = false;
};
