#pragma once

#include "accesslevel.h"
#include "zelkorid.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

// The channel catalogue as the rest of the application sees it: change signals and lookups by
// channel identifier. Lookups never fail: an unknown channel gets a neutral answer.
class ChannelManagerCommon : public QObject
{
    Q_OBJECT

public:
    explicit ChannelManagerCommon(QObject *parent = nullptr);

Q_SIGNALS:
    // Identifier 0 stands for every channel (after a reload).
    void channelUnitsChanged(ZelkorId id);
    void channelLowpassFilterChanged(ZelkorId id);
    void channelDecimalPlacesChanged(ZelkorId id);
    void channelExportedChanged(ZelkorId id);
    void channelPropertiesChanged();

public Q_SLOTS:
    virtual QString name(ZelkorId::Raw id) const = 0;
    virtual QString variableName(ZelkorId::Raw id) const = 0;
    virtual QString displayValue(ZelkorId::Raw id, const QVariant &value,
                                 bool convertUnits) const = 0;
    QString displayValue(ZelkorId::Raw id, const QVariant &value) const
    {
        return displayValue(id, value, true);
    }
    virtual QString units(ZelkorId::Raw id) const = 0;
    virtual int decPlaces(ZelkorId::Raw id) const = 0;
    virtual double value(ZelkorId::Raw id, double rawValue) const = 0;
    virtual double rawValue(ZelkorId::Raw id, double value) const = 0;
    virtual AccessLevel::Level accessLevel(ZelkorId::Raw id) const = 0;
    virtual QByteArray getPreferencesDatabaseAsBytes() const = 0;
    // False when the bytes are refused or cannot be written (the old preferences stay).
    virtual bool setPreferencesDatabaseFromBytes(const QByteArray &data) = 0;
    virtual bool exportEnabled(ZelkorId::Raw id) const = 0;
};
