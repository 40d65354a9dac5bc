#pragma once

#include "accesslevel.h"
#include "channelrecord.h"
#include "conversionfactors.h"
#include "unitconversion.h"
#include "zelkorid.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <optional>

// The catalogue in memory: the channel records with their indexes, the enumerations, the unit
// tables, the export marks and the legacy identifiers, and every lookup ChannelManagerCommon
// answers from them. Filled by ChannelManager's loads; reads nothing itself. Lookups never fail:
// an unknown channel gets a neutral answer.
class ChannelCatalogue
{
public:
    using EnumValueMap = QMap<int, QString>;

    const ChannelRecord *findChannel(ZelkorId::Raw id) const;
    QString name(ZelkorId::Raw id) const;
    QString variableName(ZelkorId::Raw id) const;
    QString units(ZelkorId::Raw id) const;
    int decPlaces(ZelkorId::Raw id) const;
    AccessLevel::Level accessLevel(ZelkorId::Raw id) const;
    bool neverStale(ZelkorId id) const;
    double value(ZelkorId::Raw id, double rawValue) const;
    double rawValue(ZelkorId::Raw id, double value) const;
    bool exportEnabled(ZelkorId::Raw id) const;
    ZelkorId::Raw findChannelIdByVariableName(const QString &variableName) const;
    ZelkorId::Raw resolveChannelIdFromDbcTag(uint zelkorId) const;
    uint dbcZelkorIdForChannel(ZelkorId::Raw channelId) const;
    QString displayValue(ZelkorId::Raw id, const QVariant &value, bool convertUnits) const;
    QString enumName(uint32_t enumId) const;
    QVariantList enumValuesForChannel(ZelkorId::Raw channelId) const;
    bool channelHasEnumValues(ZelkorId::Raw channelId) const;
    QStringList availableUnits(ZelkorId::Raw id) const;
    int unitsIdFromName(const QString &unitName) const;
    QString unitNameFromId(int unitsId) const;
    double convertFromPreferred(ZelkorId::Raw id, double preferredValue, int forceUnitsId) const;
    QString unitsForDisplay(ZelkorId::Raw id, int forceUnitsId) const;
    int decPlacesForDisplay(ZelkorId::Raw id, int forceUnitsId) const;
    std::optional<ConversionFactors> unitConversionTo(ZelkorId::Raw id, int unitsId) const;
    std::optional<ConversionFactors> unitConversion(ZelkorId::Raw id) const;

    UnitConversion conversion;

    QMap<uint32_t, EnumValueMap> fixedEnumValues;
    QMap<uint32_t, QString> fixedEnumNames;
    QMap<uint32_t, EnumValueMap> fixedEnumShortNames;
    QMap<uint32_t, EnumValueMap> userEnumValues;
    QMap<uint32_t, QString> userEnumNames;
    QMap<uint32_t, EnumValueMap> userEnumShortNames;
    // Channel id to the ZelkorEnum raw value of its enumeration.
    QMap<uint32_t, uint32_t> enumAssociations;

    // Fixed channels and events, then maths channels; user channels, then user events. Each
    // index maps an id to the position of its record (the later one where a list holds it twice).
    QList<ChannelRecord> fixedChannelList;
    QHash<uint32_t, int> fixedChannelIndex;
    QList<ChannelRecord> userChannelList;
    QHash<uint32_t, int> userChannelIndex;

    QSet<uint32_t> exportEnabledSet;
    // Legacy identifier (the tag DBC files carry) to channel id.
    QMap<uint32_t, uint32_t> legacyIdMap;
    // Channel id to the enumeration texts of the legacy parameter table.
    QMap<uint32_t, EnumValueMap> legacyEnumValues;

private:
    QString valueText(const EnumValueMap *map, const QVariant &value, bool *found) const;
    const EnumValueMap *associatedEnumValues(uint32_t channelId, bool *associated,
                                             const EnumValueMap **shortNames) const;
    static QVariantList enumList(const EnumValueMap &values, const EnumValueMap *shortNames);
};
