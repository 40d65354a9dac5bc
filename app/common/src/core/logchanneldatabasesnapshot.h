#pragma once

#include "channelproperties.h"
#include "channelunitconversionstate.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

// A copy of what the channel catalogue knows, stored beside logged data so that a log can be
// shown with the presentation it was recorded with.
struct LogChannelDatabaseSnapshot
{
    ChannelIdToProperties channelProperties;
    QList<uint32_t> sortedChannelIds;
    QStringList unitSymbols;
    QSet<uint32_t> enumeratedChannels;
    QMap<uint32_t, QMap<int, QString>> enumerations;
    QMap<uint32_t, uint32_t> legacyIds;
    ChannelIdToUnitConversion unitConversions;
};

Q_DECLARE_METATYPE(LogChannelDatabaseSnapshot)
