#pragma once

#include "channelrecord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

// The channel database with the preferences database attached as "prefs", on Qt's default
// connection: setting that connection up and every read of the catalogue's fixed data. Reads
// never change the files; failures are logged and give empty results.
class ChannelDatabaseReader
{
public:
    using EnumValueMap = QMap<int, QString>;
    using EnumValueMaps = QMap<uint32_t, EnumValueMap>;

    struct Enumerations
    {
        EnumValueMaps values;
        QMap<uint32_t, QString> names;
        EnumValueMaps shortNames;
    };

    // Opens channelsPath, attaches preferencesPath and creates the preference tables. A
    // connection still open on the same files (same SQLite handle, prefs attached) is kept as it
    // is, so a reload does not reopen it and rerun the schema statements. Callers release their
    // own queries on the connection first.
    static bool setUp(const QString &channelsPath, const QString &preferencesPath);
    static void close();

    // The rows of "<viewPrefix>base" (or "<viewPrefix>base_tr" in the language, when the
    // database has translations) with the preference tables joined; the first record is
    // "UNASSIGNED". Channels without enumeration text take their legacy fallback.
    static QList<ChannelRecord> readChannels(const QString &viewPrefix, const QString &languageCode,
                                             const EnumValueMaps &legacyEnumValues);
    // The "enums" table keyed by the enumeration identifier; nullopt when the table is missing
    // or cannot be read.
    static std::optional<Enumerations> readEnumerations();
    // Enumeration texts of the legacy parameters, keyed by the upgraded channel identifier.
    static EnumValueMaps readLegacyEnumFallbacks();
    // Legacy identifier to channel identifier.
    static QMap<uint32_t, uint32_t> readLegacyIdMap();
};
