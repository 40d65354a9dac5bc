#pragma once

#include "property.h"
#include "realtimechanneldata.h"
#include "zelkorid.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ChannelLookup;

// One channel of one live value store as notifying properties for a view: the latest value, its
// display text and units from the catalogue, whether a value is present and whether the channel
// has gone stale or timed out. Each property signals only a real change, so read-outs of
// channels a batch does not touch cost the views nothing.
class RealtimeChannelValueModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RealtimeChannelData *realTimeDataSource READ realTimeDataSource WRITE
                   set_realTimeDataSource NOTIFY realTimeDataSourceChanged)
    Q_PROPERTY(ZelkorId::Raw channelId READ channelId WRITE set_channelId NOTIFY channelIdChanged)

    // Declared ahead of the read-only properties so that the change signals keep the order of
    // the properties.
Q_SIGNALS:
    void realTimeDataSourceChanged(RealtimeChannelData *realTimeDataSource);
    void channelIdChanged(ZelkorId::Raw channelId);

private:
    ZK_READONLY_PROPERTY(QVariant, value)
    ZK_READONLY_PROPERTY(QString, displayValue)
    ZK_READONLY_PROPERTY(QString, units)
    ZK_READONLY_PROPERTY(bool, valid)
    ZK_READONLY_PROPERTY(bool, stale)
    ZK_READONLY_PROPERTY(bool, timedOut)

public:
    explicit RealtimeChannelValueModel(QObject *parent = nullptr);

    RealtimeChannelData *realTimeDataSource() const { return m_realTimeDataSource; }
    ZelkorId::Raw channelId() const { return m_channelId; }

public Q_SLOTS:
    bool set_realTimeDataSource(RealtimeChannelData *realTimeDataSource);
    bool set_channelId(ZelkorId::Raw channelId);

private Q_SLOTS:
    void updateChannelValue();
    void updateChannelStatus();
    void updateUnits();
    void channelManagerChannelUnitsChanging(ZelkorId id);

private:
    void attachToStore(RealtimeChannelData *store);
    ChannelLookup *catalogue() const;

    // Guarded: a view may outlive the store it was given.
    QPointer<RealtimeChannelData> m_realTimeDataSource;
    ZelkorId::Raw m_channelId = 0;
    QPointer<RealtimeChannelData> m_connectedStore;
    QPointer<ChannelLookup> m_connectedCatalogue;
    QMetaObject::Connection m_valuesConnection;
    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_unitsConnection;
};
