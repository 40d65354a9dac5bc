/*
 * Mirrors one channel of a live store into properties a view can bind to. The two setters only
 * record the new store or id and emit; the handlers connected in the constructor then read value,
 * status and units again. Afterwards the store's own signals drive the value and status, and the
 * catalogue's signal drives the units, over connections that attachToStore moves when the store
 * changes.
 */
#include "realtimechannelvaluemodel.h"

#include "channellookup.h"
#include "realtimechanneldata.h"

RealtimeChannelValueModel::RealtimeChannelValueModel(QObject *parent)
    : QObject(parent)
{
    // Attaching comes first, so the new store's signals are already connected when its current
    // state is read. As a direct connection this runs inside the emit, and the properties match
    // the new store when the setter returns.
    connect(
        this, &RealtimeChannelValueModel::realTimeDataSourceChanged, this,
        [this](RealtimeChannelData *store) {
            attachToStore(store);
            updateChannelValue();
            updateChannelStatus();
            updateUnits();
        },
        Qt::DirectConnection);
    connect(this, &RealtimeChannelValueModel::channelIdChanged, this,
            &RealtimeChannelValueModel::updateChannelValue);
    connect(this, &RealtimeChannelValueModel::channelIdChanged, this,
            &RealtimeChannelValueModel::updateChannelStatus);
    connect(this, &RealtimeChannelValueModel::channelIdChanged, this,
            &RealtimeChannelValueModel::updateUnits);
}

bool RealtimeChannelValueModel::set_realTimeDataSource(RealtimeChannelData *realTimeDataSource)
{
    if (m_realTimeDataSource == realTimeDataSource)
        return false;
    // Stored before the signal, because the slots the signal runs read the member and not the
    // argument.
    m_realTimeDataSource = realTimeDataSource;
    Q_EMIT realTimeDataSourceChanged(realTimeDataSource);
    return true;
}

bool RealtimeChannelValueModel::set_channelId(ZelkorId::Raw channelId)
{
    if (m_channelId == channelId)
        return false;
    m_channelId = channelId;
    Q_EMIT channelIdChanged(channelId);
    return true;
}

ChannelLookup *RealtimeChannelValueModel::catalogue() const
{
    return m_realTimeDataSource ? m_realTimeDataSource->channelManager() : nullptr;
}

// Follows only the store it was last given: batches of an earlier store would otherwise keep
// re-reading this one.
void RealtimeChannelValueModel::attachToStore(RealtimeChannelData *store)
{
    // Connecting the same store again would run each update twice per batch.
    if (m_connectedStore != store) {
        disconnect(m_valuesConnection);
        disconnect(m_statusConnection);
        m_connectedStore = store;
        if (store) {
            m_valuesConnection = connect(store, &RealtimeChannelData::realtimeChannelValuesChanged,
                                         this, &RealtimeChannelValueModel::updateChannelValue);
            m_statusConnection = connect(store, &RealtimeChannelData::realtimeChannelStatusChanged,
                                         this, &RealtimeChannelValueModel::updateChannelStatus);
        }
    }
    // Compared apart from the store, since two stores may share a catalogue. A null store leaves
    // the units connection as it is, so going back to a store with the same catalogue does not
    // connect twice.
    ChannelLookup *manager = store ? store->channelManager() : nullptr;
    if (!store || m_connectedCatalogue == manager)
        return;
    disconnect(m_unitsConnection);
    m_connectedCatalogue = manager;
    if (manager)
        m_unitsConnection = connect(manager, &ChannelManagerCommon::channelUnitsChanged, this,
                                    &RealtimeChannelValueModel::channelManagerChannelUnitsChanging,
                                    Qt::UniqueConnection);
}

void RealtimeChannelValueModel::updateChannelValue()
{
    // Id 0 stands for no channel.
    if (m_realTimeDataSource && m_channelId != 0) {
        const QVariant v = m_realTimeDataSource->getChannelValue(m_channelId);
        if (v.isValid()) {
            ChannelLookup *manager = catalogue();
            // The value and its text are in place before valid turns true; below, valid turns
            // false before they are emptied.
            set_value(v);
            set_displayValue(manager ? manager->displayValue(m_channelId, v, true) : v.toString());
            set_valid(true);
            return;
        }
    }
    set_valid(false);
    set_value(QVariant());
    set_displayValue(QString());
}

void RealtimeChannelValueModel::updateChannelStatus()
{
    if (m_realTimeDataSource && m_channelId != 0) {
        const RealtimeChannelData::ChannelStatus s
            = m_realTimeDataSource->channelStatus(ZelkorId(m_channelId));
        set_stale(s == RealtimeChannelData::Stale);
        set_timedOut(s == RealtimeChannelData::TimedOut);
        return;
    }
    set_stale(false);
    set_timedOut(false);
}

void RealtimeChannelValueModel::updateUnits()
{
    // Units need no value to be present, only a catalogue.
    ChannelLookup *manager = catalogue();
    set_units(manager ? manager->units(m_channelId) : QString());
}

void RealtimeChannelValueModel::channelManagerChannelUnitsChanging(ZelkorId id)
{
    if (id.raw() == m_channelId)
        updateUnits();
}
