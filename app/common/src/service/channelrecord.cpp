/*
 * Clamps decimal-place counts, turns a cut-off into a time constant, and settles which units and
 * precision a channel record shows.
 */
#include "channelrecord.h"

#include "unitconversion.h"

#include <algorithm>
#include <numbers>

int boundedDecimalPlaces(int64_t places)
{
    return int(std::clamp<int64_t>(places, 0, maxDecimalPlaces));
}

int boundedDecimalPlacesOffset(int64_t offset)
{
    return int(std::clamp<int64_t>(offset, -maxDecimalPlaces, maxDecimalPlaces));
}

double channelLowpassTimeConstant(double cutoffHz)
{
    // Zero would divide by zero below; a cut-off of 10 Hz gives about 0.0159 s.
    if (cutoffHz == 0)
        return 0;
    return 1.0 / (2.0 * std::numbers::pi * cutoffHz);
}

bool resolveRecordUnits(ChannelRecord &r, const UnitConversion &conversion)
{
    const bool wanted = r.overrideUnitsId != 0 && r.overrideUnitsId != r.baseUnitsId;
    if (wanted
        && conversion.availableConversions(int(r.baseUnitsId)).contains(int(r.overrideUnitsId))) {
        r.unitsId = r.overrideUnitsId;
        r.units = conversion.unitName(int(r.overrideUnitsId));
        // Base places of 2 with an adjustment of -3 sum to -1, shown as 0.
        r.decPlaces = boundedDecimalPlaces(
            int64_t(r.baseDecPlaces)
            + conversion.precisionAdjust(int(r.baseUnitsId), int(r.overrideUnitsId)));
        return true;
    }
    r.unitsId = r.baseUnitsId;
    const QString name = conversion.unitName(int(r.baseUnitsId));
    r.units = name.isEmpty() ? r.baseUnits : name;
    r.decPlaces = boundedDecimalPlaces(r.baseDecPlaces);
    // True when no differing override was set, false when one was refused; overrideUnitsId itself
    // is left unchanged.
    return !wanted;
}
