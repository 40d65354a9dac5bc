/*
 * Compares channel records, converts them to and from JSON and registers the record types with
 * Qt's meta-type system. The comparison and the JSON functions name their members by hand, so a
 * new member takes part only once it is added there. The registration runs by itself at load time.
 */
#include "channelproperties.h"

#include "channelunitconversionstate.h"
#include "logchanneldatabasesnapshot.h"

#include <QJsonValue>

ChannelProperties::ChannelProperties() = default;

bool ChannelProperties::operator==(const ChannelProperties &other) const
{
    // The limits are compared exactly, so a NaN in one of them makes a record unequal even to its
    // own copy.
    return m_name == other.m_name && m_abbreviation == other.m_abbreviation
        && m_units == other.m_units && m_color == other.m_color && m_quantity == other.m_quantity
        && m_category == other.m_category && m_decPlaces == other.m_decPlaces
        && m_displayMin == other.m_displayMin && m_displayMax == other.m_displayMax
        && m_warningMin == other.m_warningMin && m_warningMax == other.m_warningMax
        && m_interpolate == other.m_interpolate && m_baseUnitsId == other.m_baseUnitsId
        && m_currentUnitsId == other.m_currentUnitsId;
}

QJsonObject ChannelProperties::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), m_name);
    o.insert(QStringLiteral("abbreviation"), m_abbreviation);
    o.insert(QStringLiteral("units"), m_units);
    // HexRgb writes #rrggbb, which leaves the alpha component out.
    o.insert(QStringLiteral("color"), m_color.name(QColor::HexRgb));
    o.insert(QStringLiteral("quantity"), m_quantity);
    o.insert(QStringLiteral("category"), m_category);
    o.insert(QStringLiteral("decPlaces"), m_decPlaces);
    o.insert(QStringLiteral("displayMin"), m_displayMin);
    o.insert(QStringLiteral("displayMax"), m_displayMax);
    o.insert(QStringLiteral("warningMin"), m_warningMin);
    o.insert(QStringLiteral("warningMax"), m_warningMax);
    o.insert(QStringLiteral("interpolate"), m_interpolate);
    o.insert(QStringLiteral("baseUnitsId"), m_baseUnitsId);
    o.insert(QStringLiteral("currentUnitsId"), m_currentUnitsId);
    return o;
}

// Resets rather than merges: a key read here that is absent or of the wrong type gives an empty
// string, 0 or, for interpolate, true. An object without decPlaces thus gives 0, not the 3 of a
// new record. variableName keeps its value.
void ChannelProperties::readJson(const QJsonObject &object)
{
    const auto str = [&](const char *key) { return object.value(QLatin1String(key)).toString(); };
    const auto num
        = [&](const char *key) { return object.value(QLatin1String(key)).toDouble(0.0); };
    // A number with a fraction, such as 2.5, also falls back to 0.
    const auto integer = [&](const char *key) { return object.value(QLatin1String(key)).toInt(0); };
    m_name = str("name");
    m_abbreviation = str("abbreviation");
    m_units = str("units");
    m_quantity = str("quantity");
    m_category = str("category");
    m_decPlaces = integer("decPlaces");
    m_displayMin = num("displayMin");
    m_displayMax = num("displayMax");
    m_warningMin = num("warningMin");
    m_warningMax = num("warningMax");
    m_interpolate = object.value(QLatin1String("interpolate")).toBool(true);
    m_baseUnitsId = integer("baseUnitsId");
    m_currentUnitsId = integer("currentUnitsId");
}

namespace {

// Registration by name lets these types travel through queued connections and be looked up from
// their type name.
void registerChannelPropertiesTypes()
{
    qRegisterMetaType<ChannelProperties>("ChannelProperties");
    qRegisterMetaType<ChannelIdToProperties>("ChannelIdToProperties");
    qRegisterMetaType<ChannelUnitConversionState>("ChannelUnitConversionState");
    qRegisterMetaType<ChannelIdToUnitConversion>("ChannelIdToUnitConversion");
    qRegisterMetaType<LogChannelDatabaseSnapshot>("LogChannelDatabaseSnapshot");
}

} // namespace

// Runs during static initialisation of the binary that holds this code, so no start-up code has to
// call it.
Q_CONSTRUCTOR_FUNCTION(registerChannelPropertiesTypes)
