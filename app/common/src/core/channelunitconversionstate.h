#pragma once

#include "conversionfactors.h"

#include <QHash>
#include <QMetaType>
#include <cstdint>

// Units conversion of one channel, from the units its values are stored in to the ones shown.
struct ChannelUnitConversionState
{
    int32_t baseUnitsId = 0;
    int32_t currentUnitsId = 0;
    ConversionFactors factors;
    bool hasConversion = false;
};

// Keyed by the raw channel identifier.
using ChannelIdToUnitConversion = QHash<uint32_t, ChannelUnitConversionState>;

Q_DECLARE_METATYPE(ChannelUnitConversionState)
Q_DECLARE_METATYPE(ChannelIdToUnitConversion)
