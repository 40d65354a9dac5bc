/*
 * Answers questions about channels from in-memory tables: names, units, precision, enumeration
 * texts and legacy ids. Most queries go through findChannel and fall back to a neutral answer when
 * the id has no record. Values are stored in a channel's base unit and shown in its preferred one,
 * with the conversion object supplying the factors between them. Enumeration texts can come from
 * an associated enum, the channel's own record or a legacy table, and the methods that read them
 * consult these in that order.
 */
#include "channelcatalogue.h"

#include "zelkorenum.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Record lookups

const ChannelRecord *ChannelCatalogue::findChannel(ZelkorId::Raw id) const
{
    // The id itself says which pair of index and list holds the channel, so a user id is never
    // looked up among the fixed ones.
    const bool user = id & ZelkorId::UserBit;
    const QHash<uint32_t, int> &index = user ? userChannelIndex : fixedChannelIndex;
    const QList<ChannelRecord> &list = user ? userChannelList : fixedChannelList;
    const auto it = index.constFind(id);
    // The position is checked against the list as well, so an index entry that does not fit the
    // list counts as an unknown channel. The pointer returned refers into the list and must not be
    // kept across a change of it.
    if (it == index.cend() || *it < 0 || *it >= list.size())
        return nullptr;
    return &list.at(*it);
}

QString ChannelCatalogue::name(ZelkorId::Raw id) const
{
    if (const ChannelRecord *r = findChannel(id))
        return r->name;
    const ZelkorId zid(id);
    return QStringLiteral("Unknown - %1 %2").arg(uint(zid.baseId())).arg(uint(zid.index()));
}

QString ChannelCatalogue::variableName(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? r->variableName : QString();
}

QString ChannelCatalogue::units(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? r->units : QString();
}

int ChannelCatalogue::decPlaces(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    // The sum is formed in 64 bits, so a negative offset larger than the digit count gives a
    // negative number for boundedDecimalPlaces to handle, not a wrapped one.
    return r ? boundedDecimalPlaces(int64_t(r->decPlaces) + r->decPlacesOffset) : 0;
}

AccessLevel::Level ChannelCatalogue::accessLevel(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    return r ? AccessLevel::Level(r->accessLevel) : AccessLevel::Level::All;
}

bool ChannelCatalogue::neverStale(ZelkorId id) const
{
    const ChannelRecord *r = findChannel(id.raw());
    return r && r->neverStale;
}

double ChannelCatalogue::value(ZelkorId::Raw id, double rawValue) const
{
    const ChannelRecord *r = findChannel(id);
    // With equal units the value passes through untouched, free of rounding. A pair of units that
    // cannot be converted also returns the input, so callers cannot tell the two cases apart.
    if (!r || r->baseUnitsId == r->unitsId)
        return rawValue;
    return conversion.convert(int(r->baseUnitsId), int(r->unitsId), rawValue).value_or(rawValue);
}

double ChannelCatalogue::rawValue(ZelkorId::Raw id, double value) const
{
    const ChannelRecord *r = findChannel(id);
    // The inverse of value(), with the two units swapped and the same fallbacks.
    if (!r || r->baseUnitsId == r->unitsId)
        return value;
    return conversion.convert(int(r->unitsId), int(r->baseUnitsId), value).value_or(value);
}

bool ChannelCatalogue::exportEnabled(ZelkorId::Raw id) const
{
    return exportEnabledSet.contains(id);
}

ZelkorId::Raw ChannelCatalogue::findChannelIdByVariableName(const QString &variableName) const
{
    if (variableName.isEmpty())
        return 0;
    // Fixed channels are searched first, so they win when a user channel has the same variable
    // name. The comparison is case-sensitive and the scan linear.
    for (const QList<ChannelRecord> *list : { &fixedChannelList, &userChannelList }) {
        for (const ChannelRecord &r : *list) {
            if (r.variableName == variableName)
                return r.id;
        }
    }
    return 0;
}

ZelkorId::Raw ChannelCatalogue::resolveChannelIdFromDbcTag(uint zelkorId) const
{
    if (zelkorId == 0)
        return 0;
    // The legacy map has priority: a tag that is both a legacy key and a current channel id
    // resolves to the mapped channel.
    const auto it = legacyIdMap.constFind(zelkorId);
    if (it != legacyIdMap.cend())
        return *it;
    return findChannel(zelkorId) ? zelkorId : 0;
}

uint ChannelCatalogue::dbcZelkorIdForChannel(ZelkorId::Raw channelId) const
{
    if (channelId == 0)
        return 0;
    // Searches the map backwards, by value. If several legacy ids lead to the channel, the first
    // one met is used; a channel without any is written under its own id, which
    // resolveChannelIdFromDbcTag looks up directly.
    for (auto it = legacyIdMap.cbegin(); it != legacyIdMap.cend(); ++it) {
        if (it.value() == channelId)
            return it.key();
    }
    return channelId;
}

// ---------------------------------------------------------------------------------------------
// Display values, units and enumerations

QString ChannelCatalogue::valueText(const EnumValueMap *map, const QVariant &value,
                                    bool *found) const
{
    *found = false;
    // Without entries the map has no say, and found stays false so that the caller can try its
    // next source. A map with entries is final: a value it lacks, say 7, gives "Unknown: 7" with
    // found set to true.
    if (!map || map->isEmpty())
        return {};
    *found = true;
    const auto it = map->constFind(value.toInt());
    if (it != map->cend())
        return *it;
    return QStringLiteral("Unknown: ") + value.toString();
}

const ChannelCatalogue::EnumValueMap *
ChannelCatalogue::associatedEnumValues(uint32_t channelId, bool *associated,
                                       const EnumValueMap **shortNames) const
{
    *associated = false;
    if (shortNames)
        *shortNames = nullptr;
    // Three outcomes are possible: no association (false, null), an association whose enum has no
    // value table (true, null), and a usable map. Callers need the flag to tell the first two
    // apart.
    const auto assoc = enumAssociations.constFind(channelId);
    if (assoc == enumAssociations.cend())
        return nullptr;
    *associated = true;
    const uint32_t ref = *assoc;
    // The enum reference carries its own user flag, so a fixed channel can be tied to a user enum
    // and the other way round.
    const bool user = ZelkorEnum(ref).user();
    const QMap<uint32_t, EnumValueMap> &values = user ? userEnumValues : fixedEnumValues;
    const auto it = values.constFind(ref);
    if (it == values.cend())
        return nullptr;
    if (shortNames) {
        const QMap<uint32_t, EnumValueMap> &shorts
            = user ? userEnumShortNames : fixedEnumShortNames;
        const auto s = shorts.constFind(ref);
        if (s != shorts.cend())
            *shortNames = &*s;
    }
    return &*it;
}

QString ChannelCatalogue::displayValue(ZelkorId::Raw id, const QVariant &value,
                                       bool convertUnits) const
{
    // Text channels skip enumerations and number formatting, which would turn their content into a
    // number.
    if (id & ZelkorId::StringBit)
        return value.toString();
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return value.toString();

    bool associated = false;
    if (const EnumValueMap *assoc = associatedEnumValues(id, &associated, nullptr)) {
        // A value missing from the associated enum is no final answer here; the record's own
        // enumeration comes next.
        const auto it = assoc->constFind(value.toInt());
        if (it != assoc->cend())
            return *it;
    }
    bool found = false;
    QString text = valueText(&r->enumValues, value, &found);
    if (found)
        return text;
    // An association rules the legacy table out, even when the associated enum lacks the value;
    // the channel then shows a plain number unless its record has an enumeration.
    if (!associated) {
        const auto legacy = legacyEnumValues.constFind(id);
        if (legacy != legacyEnumValues.cend()) {
            text = valueText(&*legacy, value, &found);
            if (found)
                return text;
        }
    }

    double number = value.toDouble();
    if (convertUnits && r->baseUnitsId != r->unitsId) {
        // If no conversion exists, the number stays in the base unit.
        if (const auto converted = conversion.convert(int(r->baseUnitsId), int(r->unitsId), number))
            number = *converted;
    }
    // A negative user offset can take the sum below 0; no digits is the most it can take away.
    // Upper-case 'F' so that a lost sensor reads "NAN" or "INF" in every view alike.
    return QString::number(number, 'F',
                           boundedDecimalPlaces(int64_t(r->decPlaces) + r->decPlacesOffset));
}

QString ChannelCatalogue::enumName(uint32_t enumId) const
{
    // A fixed enum hides a user enum with the same id; the suffix marks names that come from the
    // user table.
    const auto fixed = fixedEnumNames.constFind(enumId);
    if (fixed != fixedEnumNames.cend())
        return *fixed;
    const auto user = userEnumNames.constFind(enumId);
    if (user != userEnumNames.cend())
        return *user + QStringLiteral(" (User)");
    return QStringLiteral("Unknown Enum: %1").arg(enumId);
}

QVariantList ChannelCatalogue::enumList(const EnumValueMap &values, const EnumValueMap *shortNames)
{
    QVariantList list;
    list.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The shortName key is present in every entry, empty where there is none, so readers need
        // no check for a missing key.
        list.append(QVariantMap {
            { QStringLiteral("value"), it.key() },
            { QStringLiteral("name"), it.value() },
            { QStringLiteral("shortName"),
              shortNames ? shortNames->value(it.key(), QStringLiteral("")) : QStringLiteral("") },
        });
    }
    return list;
}

QVariantList ChannelCatalogue::enumValuesForChannel(ZelkorId::Raw channelId) const
{
    bool associated = false;
    const EnumValueMap *shortNames = nullptr;
    // A usable associated map is returned even if it is empty, which ends the search; only an
    // association without a map goes on to the record's own values.
    if (const EnumValueMap *assoc = associatedEnumValues(channelId, &associated, &shortNames))
        return enumList(*assoc, shortNames);
    const ChannelRecord *r = findChannel(channelId);
    if (r && !r->enumValues.isEmpty())
        return enumList(r->enumValues, nullptr);
    if (associated)
        return {};
    const auto legacy = legacyEnumValues.constFind(channelId);
    if (legacy != legacyEnumValues.cend() && !legacy->isEmpty())
        return enumList(*legacy, nullptr);
    return {};
}

bool ChannelCatalogue::channelHasEnumValues(ZelkorId::Raw channelId) const
{
    bool associated = false;
    const EnumValueMap *assoc = associatedEnumValues(channelId, &associated, nullptr);
    // An association decides alone here; the record and the legacy table count only for channels
    // without one.
    if (associated)
        return assoc && !assoc->isEmpty();
    const ChannelRecord *r = findChannel(channelId);
    if (r && !r->enumValues.isEmpty())
        return true;
    const auto legacy = legacyEnumValues.constFind(channelId);
    return legacy != legacyEnumValues.cend() && !legacy->isEmpty();
}

QStringList ChannelCatalogue::availableUnits(ZelkorId::Raw id) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return {};
    // The base unit always comes first. The others follow in the order of a QSet, which is not
    // fixed, so callers should not rely on their positions.
    QStringList list { conversion.unitName(int(r->baseUnitsId)) };
    const QSet<int> targets = conversion.availableConversions(int(r->baseUnitsId));
    for (const int unit : targets)
        list.append(conversion.unitName(unit));
    return list;
}

int ChannelCatalogue::unitsIdFromName(const QString &unitName) const
{
    return conversion.unitId(unitName);
}

QString ChannelCatalogue::unitNameFromId(int unitsId) const
{
    return conversion.unitName(unitsId);
}

double ChannelCatalogue::convertFromPreferred(ZelkorId::Raw id, double preferredValue,
                                              int forceUnitsId) const
{
    // Zero or a negative id means that no unit is forced, as in the two display methods below.
    if (forceUnitsId <= 0)
        return preferredValue;
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return preferredValue;
    // The given value is in the preferred unit, or in the base unit when the record names no
    // preferred one. If both are 0 there is nothing to convert from.
    const int current = int(r->unitsId != 0 ? r->unitsId : r->baseUnitsId);
    if (current == 0 || current == forceUnitsId)
        return preferredValue;
    const auto factors = conversion.conversionFactors(current, forceUnitsId);
    if (!factors)
        return preferredValue;
    return applyConversion(*factors, preferredValue);
}

QString ChannelCatalogue::unitsForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    if (forceUnitsId > 0) {
        const QString forced = conversion.unitName(forceUnitsId);
        // A forced id without a name falls through to the channel's own unit text.
        if (!forced.isEmpty())
            return forced;
    }
    const ChannelRecord *r = findChannel(id);
    return r ? r->units : QString();
}

int ChannelCatalogue::decPlacesForDisplay(ZelkorId::Raw id, int forceUnitsId) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return 0;
    // The record's digit count applies to its preferred unit. For another unit the count starts
    // from the base unit's digits plus an adjustment: 1 digit and an adjustment of 2 give 3 before
    // bounding.
    if (forceUnitsId <= 0 || uint32_t(forceUnitsId) == r->unitsId || r->baseUnitsId == 0)
        return boundedDecimalPlaces(r->decPlaces);
    return boundedDecimalPlaces(int64_t(r->baseDecPlaces)
                                + conversion.precisionAdjust(int(r->baseUnitsId), forceUnitsId));
}

std::optional<ConversionFactors> ChannelCatalogue::unitConversionTo(ZelkorId::Raw id,
                                                                    int unitsId) const
{
    const ChannelRecord *r = findChannel(id);
    if (!r)
        return std::nullopt;
    const uint32_t target = unitsId > 0 ? uint32_t(unitsId) : r->unitsId;
    // An empty result covers an unknown channel, no target unit, a target equal to the base unit
    // and, below, a pair without factors.
    if (target == 0 || target == r->baseUnitsId)
        return std::nullopt;
    return conversion.conversionFactors(int(r->baseUnitsId), int(target));
}

std::optional<ConversionFactors> ChannelCatalogue::unitConversion(ZelkorId::Raw id) const
{
    // A unit id of 0 selects the channel's preferred unit.
    return unitConversionTo(id, 0);
}
