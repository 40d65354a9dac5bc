#pragma once

#include "channelrecord.h"
#include "logchanneldatabasesnapshot.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

class QSqlDatabase;
class UnitConversion;

// The channel database as the data logger records it: every row of the base view with the
// catalogue's current units and decimal places, the legacy identifiers and parameters, and the
// unit symbols. Reads the database and the catalogue; changes neither.
class ChannelSnapshotBuilder
{
public:
    using LegacyEnumValues = QMap<uint32_t, QMap<int, QString>>;
    using RecordLookup = std::function<const ChannelRecord *(uint32_t id)>;

    ChannelSnapshotBuilder(const UnitConversion &conversion,
                           const LegacyEnumValues &legacyEnumValues, RecordLookup lookup);

    // Empty when db is not open.
    LogChannelDatabaseSnapshot build(const QSqlDatabase &db) const;

private:
    const UnitConversion &m_conversion;
    const LegacyEnumValues &m_legacyEnumValues;
    RecordLookup m_lookup;
};
