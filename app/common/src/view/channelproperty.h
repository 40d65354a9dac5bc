#pragma once

#include "property.h"

#include <QObject>
#include <QQmlProperty>
#include <QQmlPropertyValueSource>
#include <QtQml/qqmlregistration.h>

class ChannelManagerCommon;

// A QML property value source that keeps its target equal to one attribute of one channel (name,
// units, name with units or decimal places), following the catalogue's changes.
class ChannelProperty : public QObject, public QQmlPropertyValueSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlPropertyValueSource)

public:
    enum PropertyType {
        Name = 0,
        Units = 1,
        NameWithUnits = 2,
        DecPlaces = 3,
    };
    Q_ENUM(PropertyType)

private:
    ZK_PROPERTY(PropertyType, property)
    ZK_PROPERTY(int, channelId)

public:
    explicit ChannelProperty(QObject *parent = nullptr);

    void setTarget(const QQmlProperty &target) override;

    // The catalogue every instance reads, found once through the first bound instance's context.
    static ChannelManagerCommon *sharedChannelManager();

private Q_SLOTS:
    void update();

private:
    QQmlProperty m_target;
};
