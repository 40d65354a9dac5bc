#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

class UnitConversion;

// The catalogue's in-memory row for one channel: filled by the database load, the user channels
// and the maths channels, read by every lookup.
struct ChannelRecord
{
    uint32_t id = 0;
    QString name;
    QString abbreviation;
    uint32_t baseUnitsId = 0;
    uint32_t unitsId = 0;
    uint32_t overrideUnitsId = 0;
    QString baseUnits;
    QString units;
    QString quantity;
    bool isEvent = false;
    bool isString = false;
    bool isRuntime = true;
    int32_t typeId = 1;
    QString typeName;
    QString category;
    QString color;
    int32_t baseDecPlaces = 0;
    int32_t decPlaces = 0;
    int32_t decPlacesOffset = 0;
    double displayMin = 0;
    double displayMax = 100;
    double warningMin = 0;
    double warningMax = 100;
    bool neverStale = false;
    bool interpolate = false;
    double lowpassHz = 0;
    double lowpassOverrideHz = 0;
    double effectiveLowpassHz = 0;
    double lowpassTimeConstant = 0;
    QString variableName;
    QMap<int, QString> enumValues;
    int32_t accessLevel = 0;
};

// Most decimal places a value is shown with: what the number editors take at most, and past a
// double's 17 significant digits more places only add noise. Counts read from the channel
// files are bounded on reading, so that no sum of them can overflow, and every count the
// catalogue hands out is bounded again.
constexpr int maxDecimalPlaces = 16;
// `places` bounded to 0 ... maxDecimalPlaces.
int boundedDecimalPlaces(int64_t places);
// A user's offset bounded to -maxDecimalPlaces ... maxDecimalPlaces: one further only ever moves
// the sum onto a bound.
int boundedDecimalPlacesOffset(int64_t offset);

// Time constant in seconds of a low-pass cut-off in Hz, 1 / (2 pi fc); 0 for no filtering.
double channelLowpassTimeConstant(double cutoffHz);

// Sets the units a record shows (units, unitsId, decPlaces) from its base units and its override.
// Only units the base units convert to may label the value: anything else would show an
// unconverted number under foreign units, so such an override falls back to the base units and
// the result is false.
bool resolveRecordUnits(ChannelRecord &record, const UnitConversion &conversion);
