/*
 * Holds the presentation of a channel as a plain value: texts, colour, number format, limits and
 * unit ids. Code can reach the fields through the typed accessors or by property name through the
 * static meta-object, and both end in the same members. The record checks nothing and links no
 * fields to each other, so whoever fills it keeps them consistent. Records are collected in a map
 * keyed by channel identifier, and both the record and the map can be held in a QVariant.
 */
#pragma once

#include "zelkorid.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

// How one channel is presented. Setters are plain slots so that the record can be filled through
// its meta-object; they neither compare nor notify.
class ChannelProperties
{
    // A gadget has a meta-object but no QObject base, so records can be copied and compared as
    // values but cannot emit change signals. A reader that holds a copy does not see later
    // changes.
    Q_GADGET
    Q_PROPERTY(QString name READ name WRITE set_name)
    Q_PROPERTY(QString abbreviation READ abbreviation WRITE set_abbreviation)
    Q_PROPERTY(QString units READ units WRITE set_units)
    Q_PROPERTY(QColor color READ color WRITE set_color)
    Q_PROPERTY(QString quantity READ quantity WRITE set_quantity)
    Q_PROPERTY(QString category READ category WRITE set_category)
    Q_PROPERTY(int decPlaces READ decPlaces WRITE set_decPlaces)
    Q_PROPERTY(double displayMin READ displayMin WRITE set_displayMin)
    Q_PROPERTY(double displayMax READ displayMax WRITE set_displayMax)
    Q_PROPERTY(double warningMin READ warningMin WRITE set_warningMin)
    Q_PROPERTY(double warningMax READ warningMax WRITE set_warningMax)
    Q_PROPERTY(bool interpolate READ interpolate WRITE set_interpolate)
    Q_PROPERTY(QString variableName READ variableName WRITE set_variableName)
    Q_PROPERTY(int baseUnitsId READ baseUnitsId WRITE set_baseUnitsId)
    Q_PROPERTY(int currentUnitsId READ currentUnitsId WRITE set_currentUnitsId)

public:
    // The members get their start values from the initialisers below; the colour starts as an
    // invalid QColor.
    ChannelProperties();

    QString name() const { return m_name; }
    QString abbreviation() const { return m_abbreviation; }
    QString units() const { return m_units; }
    QColor color() const { return m_color; }
    QString quantity() const { return m_quantity; }
    QString category() const { return m_category; }
    int decPlaces() const { return m_decPlaces; }
    double displayMin() const { return m_displayMin; }
    double displayMax() const { return m_displayMax; }
    double warningMin() const { return m_warningMin; }
    double warningMax() const { return m_warningMax; }
    bool interpolate() const { return m_interpolate; }
    QString variableName() const { return m_variableName; }
    int baseUnitsId() const { return m_baseUnitsId; }
    int currentUnitsId() const { return m_currentUnitsId; }

    // Equality ignores variableName: two channels presented alike are the same presentation.
    bool operator==(const ChannelProperties &other) const;
    // Defined through operator== so that the two cannot disagree about which members count.
    bool operator!=(const ChannelProperties &other) const { return !(*this == other); }

    // The JSON form leaves variableName out, so that name has to be carried separately.
    QJsonObject toJson() const;
    void readJson(const QJsonObject &object);

public Q_SLOTS:
    void set_name(const QString &value) { m_name = value; }
    void set_abbreviation(const QString &value) { m_abbreviation = value; }
    // Sets the text alone; currentUnitsId stays as it is, so a change of units needs both setters.
    void set_units(const QString &value) { m_units = value; }
    void set_color(const QColor &value) { m_color = value; }
    void set_quantity(const QString &value) { m_quantity = value; }
    void set_category(const QString &value) { m_category = value; }
    void set_decPlaces(int value) { m_decPlaces = value; }
    // Neither this nor the next setter compares the two limits, so min may pass max while they are
    // set one after the other.
    void set_displayMin(double value) { m_displayMin = value; }
    void set_displayMax(double value) { m_displayMax = value; }
    void set_warningMin(double value) { m_warningMin = value; }
    void set_warningMax(double value) { m_warningMax = value; }
    void set_interpolate(bool value) { m_interpolate = value; }
    void set_variableName(const QString &value) { m_variableName = value; }
    void set_baseUnitsId(int value) { m_baseUnitsId = value; }
    void set_currentUnitsId(int value) { m_currentUnitsId = value; }

private:
    QString m_name;
    QString m_abbreviation;
    QString m_units;
    QColor m_color;
    QString m_quantity;
    QString m_category;
    // Start value of a new record; readJson puts 0 here when the key is missing.
    int m_decPlaces = 3;
    double m_displayMin = 0.0;
    double m_displayMax = 0.0;
    double m_warningMin = 0.0;
    double m_warningMax = 0.0;
    bool m_interpolate = true;
    // Outside both equality and JSON, so a change to it alone does not make two records differ.
    QString m_variableName;
    int m_baseUnitsId = 0;
    int m_currentUnitsId = 0;
};

using ChannelIdToProperties = QMap<ZelkorId, ChannelProperties>;

// Lets QVariant hold the type. The map is declared through its alias because the comma in its
// template arguments would split the macro's argument.
Q_DECLARE_METATYPE(ChannelProperties)
Q_DECLARE_METATYPE(ChannelIdToProperties)
