#include "channeldatabasereader.h"

#include "cataloguelog.h"
#include "enumparser.h"
#include "legacychannelid.h"
#include "zelkorenum.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The four preference tables, each created only when the one before it was.
const char *const prefsTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS prefs.units_override (     channel_base_id INTEGER PRIMARY KEY  "
    "                           NOT NULL,     units_id         INTEGER NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.lowpass_filter_override (channel_base_id INTEGER PRIMARY "
    "KEY NOT NULL, lowpass_frequency_hz REAL NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.decimal_places_override (channel_base_id INTEGER PRIMARY "
    "KEY NOT NULL, dec_places_offset INTEGER NOT NULL )",
    "CREATE TABLE IF NOT EXISTS prefs.export_enabled (channel_id INTEGER PRIMARY KEY NOT NULL )",
};

// The files the default connection was last set up for, and the SQLite handle it had then. A
// reload over the same files reuses the open connection instead of reopening it and running the
// schema statements again; anything else (closed, reopened, other files) sets it up afresh.
struct OpenCatalogueConnection
{
    const void *handle = nullptr;
    QString channels;
    QString prefs;
};
OpenCatalogueConnection s_openConnection;

const void *connectionHandle(const QSqlDatabase &db)
{
    return db.driver() ? db.driver()->handle().data() : nullptr;
}

// Whether db is still the connection set up for these files, with the preferences attached.
bool isSetUpFor(const QSqlDatabase &db, const QString &channels, const QString &prefs)
{
    if (!db.isValid() || !db.isOpen() || !s_openConnection.handle
        || connectionHandle(db) != s_openConnection.handle || s_openConnection.channels != channels
        || s_openConnection.prefs != prefs || db.databaseName() != channels)
        return false;
    // The handle's address may come back after a close and an open elsewhere: ask SQLite
    // whether the preferences schema is still attached.
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (!list.exec(QStringLiteral("PRAGMA database_list")))
        return false;
    while (list.next()) {
        if (list.value(1).toString() == QLatin1String("prefs"))
            return true;
    }
    return false;
}

} // namespace

bool ChannelDatabaseReader::setUp(const QString &channelsPath, const QString &preferencesPath)
{
    qCInfo(lcCatalogue) << "Setting up database" << channelsPath;

    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(connection)
        && isSetUpFor(QSqlDatabase::database(connection, false), channelsPath, preferencesPath)) {
        return true;
    }
    s_openConnection = {};

    if (QSqlDatabase::contains(connection)) {
        close();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(channelsPath);
    if (!db.open()) {
        qCInfo(lcCatalogue) << "Failed to open database : " << channelsPath;
        return false;
    }

    QSqlQuery attach(db);
    const QString attachText = QStringLiteral("ATTACH DATABASE :path AS prefs");
    attach.prepare(attachText);
    attach.bindValue(QStringLiteral(":path"), preferencesPath);
    if (!attach.exec()) {
        qCInfo(lcCatalogue) << "Prefs attach failed" << attachText << attach.lastError();
        return false;
    }

    for (const char *statement : prefsTableStatements) {
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(statement))) {
            qCInfo(lcCatalogue) << "Prefs create table failed" << statement << create.lastError();
            return false;
        }
    }
    s_openConnection = { connectionHandle(db), channelsPath, preferencesPath };
    return true;
}

void ChannelDatabaseReader::close()
{
    if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))) {
        QSqlDatabase db
            = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
}

QList<ChannelRecord> ChannelDatabaseReader::readChannels(const QString &viewPrefix,
                                                         const QString &languageCode,
                                                         const EnumValueMaps &legacyEnumValues)
{
    QElapsedTimer timer;
    timer.start();
    qCInfo(lcCatalogue) << "Loading new channels" << viewPrefix;
    const QSqlDatabase db = QSqlDatabase::database();

    bool translations = false;
    {
        QSqlQuery views(db);
        views.setForwardOnly(true);
        if (!views.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view'"))) {
            qCInfo(lcCatalogue) << "Failed to get view data" << views.lastError();
            return {};
        }
        const QString translatedView = viewPrefix + QStringLiteral("base_tr");
        while (views.next()) {
            if (views.value(0).toString() == translatedView) {
                translations = true;
                break;
            }
        }
        qCInfo(lcCatalogue) << "Channel database supports translations" << translations;
    }

    bool hasAccessLevel = false;
    bool hasNeverStale = false;
    {
        QSqlQuery columns(db);
        columns.setForwardOnly(true);
        if (!columns.exec(QStringLiteral("PRAGMA table_info(%1)")
                              .arg((viewPrefix + QStringLiteral("base"))))) {
            qCInfo(lcCatalogue) << columns.lastError();
            return {};
        }
        const int nameColumn = columns.record().indexOf(QStringLiteral("name"));
        while (columns.next()) {
            const QString column = columns.value(nameColumn).toString();
            if (column == QLatin1String("access_level"))
                hasAccessLevel = true;
            else if (column == QLatin1String("never_stale"))
                hasNeverStale = true;
        }
    }

    QString text = QStringLiteral(
        "select %1.qualified_id, %1.type_id, %1.type_name, %1.name, %1.abbreviation, %1.units, "
        "%1.units_id, %1.dec_places, %1.interpolate, %1.lowpass_frequency_hz, %1.is_event, "
        "%1.is_string, %1.is_runtime, %1.display_min, %1.display_max, %1.warning_min, "
        "%1.warning_max, ");
    if (hasNeverStale)
        text += QStringLiteral("%1.never_stale, ");
    text += QStringLiteral("%1.category, %1.quantity, %1.variable_name, %1.enumeration_text, "
                           "prefs.units_override.units_id override_units_id, "
                           "prefs.decimal_places_override.dec_places_offset dec_places_offset, ");
    text += (hasAccessLevel || translations) ? QStringLiteral("%1.access_level")
                                             : QStringLiteral("0 as access_level");
    text += QStringLiteral(", ");
    text += QStringLiteral(
        "prefs.lowpass_filter_override.lowpass_frequency_hz lowpass_frequency_override_hz");
    text += QStringLiteral(" from %1 LEFT JOIN prefs.units_override on %1.base_id = "
                           "prefs.units_override.channel_base_id "
                           "LEFT JOIN prefs.lowpass_filter_override on %1.base_id = "
                           "prefs.lowpass_filter_override.channel_base_id");
    text += QStringLiteral(" LEFT JOIN prefs.decimal_places_override on %1.base_id = "
                           "prefs.decimal_places_override.channel_base_id");
    // The language code is always one of the fixed codes of languageCodeFor.
    if (translations)
        text += QStringLiteral(" where %1.language_code = '") + languageCode + QStringLiteral("'");
    text.replace(QStringLiteral("%1"),
                 translations ? viewPrefix + QStringLiteral("base_tr")
                              : (viewPrefix + QStringLiteral("base")));

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text) || !query.exec()) {
        qCInfo(lcCatalogue).noquote() << text;
        qCInfo(lcCatalogue) << query.lastError();
        return {};
    }

    const QSqlRecord columns = query.record();
    const auto col = [&columns](const char *name) { return columns.indexOf(QLatin1String(name)); };
    const int cQualifiedId = col("qualified_id");
    const int cTypeId = col("type_id");
    const int cTypeName = col("type_name");
    const int cName = col("name");
    const int cAbbreviation = col("abbreviation");
    const int cUnits = col("units");
    const int cUnitsId = col("units_id");
    const int cDecPlaces = col("dec_places");
    const int cInterpolate = col("interpolate");
    const int cLowpass = col("lowpass_frequency_hz");
    const int cIsEvent = col("is_event");
    const int cIsString = col("is_string");
    const int cIsRuntime = col("is_runtime");
    const int cDisplayMin = col("display_min");
    const int cDisplayMax = col("display_max");
    const int cWarningMin = col("warning_min");
    const int cWarningMax = col("warning_max");
    const int cNeverStale = hasNeverStale ? col("never_stale") : -1;
    const int cCategory = col("category");
    const int cQuantity = col("quantity");
    const int cVariableName = col("variable_name");
    const int cEnumerationText = col("enumeration_text");
    const int cOverrideUnitsId = col("override_units_id");
    const int cDecPlacesOffset = col("dec_places_offset");
    const int cAccessLevel = col("access_level");
    const int cLowpassOverride = col("lowpass_frequency_override_hz");

    QList<ChannelRecord> records;
    ChannelRecord unassigned;
    unassigned.name = QStringLiteral("UNASSIGNED");
    unassigned.abbreviation = QStringLiteral("UNASSIGNED");
    records.append(unassigned);

    while (query.next()) {
        ChannelRecord r;
        r.id = uint32_t(query.value(cQualifiedId).toLongLong());
        if (r.id == 0)
            continue;
        r.name = query.value(cName).toString().trimmed();
        r.abbreviation = query.value(cAbbreviation).toString().trimmed();
        r.baseUnitsId = query.value(cUnitsId).toUInt();
        r.overrideUnitsId = query.value(cOverrideUnitsId).toUInt();
        r.baseUnits = query.value(cUnits).toString().trimmed();
        r.quantity = query.value(cQuantity).toString().trimmed();
        r.isEvent = query.value(cIsEvent).toBool();
        r.isString = query.value(cIsString).toBool();
        r.isRuntime = query.value(cIsRuntime).toBool();
        r.typeId = query.value(cTypeId).toInt();
        r.typeName = query.value(cTypeName).toString().trimmed();
        r.category = query.value(cCategory).toString().trimmed();
        r.baseDecPlaces = query.value(cDecPlaces).toInt();
        r.decPlacesOffset = query.value(cDecPlacesOffset).toInt();
        r.displayMin = query.value(cDisplayMin).toDouble();
        r.displayMax = query.value(cDisplayMax).toDouble();
        r.warningMin = query.value(cWarningMin).toDouble();
        r.warningMax = query.value(cWarningMax).toDouble();
        r.neverStale = cNeverStale >= 0 && query.value(cNeverStale).toBool();
        r.interpolate = query.value(cInterpolate).toBool();
        r.lowpassHz = query.value(cLowpass).toDouble();
        r.lowpassOverrideHz = query.value(cLowpassOverride).toDouble();
        r.variableName = query.value(cVariableName).toString().trimmed();
        r.accessLevel = query.value(cAccessLevel).toInt();

        r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
        r.lowpassTimeConstant = channelLowpassTimeConstant(r.effectiveLowpassHz);

        const QString enumText = query.value(cEnumerationText).toString().trimmed();
        if (!enumText.isEmpty())
            r.enumValues = EnumParser::parseToMap(enumText);
        if (r.enumValues.isEmpty())
            r.enumValues = legacyEnumValues.value(r.id);

        records.append(std::move(r));
    }

    qCInfo(lcCatalogue) << "Loaded New Database in" << timer.elapsed() << "number of channels"
                        << records.size();
    return records;
}

std::optional<ChannelDatabaseReader::Enumerations> ChannelDatabaseReader::readEnumerations()
{
    Enumerations read;
    const QSqlDatabase db = QSqlDatabase::database();

    QSqlQuery check(db);
    if (!check.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='enums'"))) {
        qCInfo(lcCatalogue) << "Failed to check for enums table:" << check.lastError();
        return std::nullopt;
    }
    if (!check.next()) {
        qCInfo(lcCatalogue) << "Enums table does not exist in database";
        return std::nullopt;
    }
    qCInfo(lcCatalogue) << "Enums table found, querying data...";

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, name, definition FROM enums"))) {
        qCInfo(lcCatalogue) << "Failed to load enums from database:" << query.lastError();
        return std::nullopt;
    }
    int count = 0;
    while (query.next()) {
        const uint32_t id = query.value(0).toUInt();
        QString name = query.value(1).toString().trimmed();
        const QString definition = query.value(2).toString().trimmed();
        if (id == 0 || definition.isEmpty()) {
            qCInfo(lcCatalogue) << "Skipping enum with ID" << id << "(empty definition)";
            continue;
        }
        EnumValueMap values;
        EnumValueMap shortNames;
        for (const EnumEntry &entry : EnumParser::parse(definition)) {
            values.insert(entry.value, entry.name);
            if (!entry.shortName.isEmpty())
                shortNames.insert(entry.value, entry.shortName);
        }
        const uint32_t key = id & ZelkorEnum::EnumIdMask;
        read.values.insert(key, values);
        if (!shortNames.isEmpty())
            read.shortNames.insert(key, shortNames);
        if (name.isEmpty())
            name = QStringLiteral("Enum %1").arg(id);
        read.names.insert(key, name);
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "fixed enums from database";
    return read;
}

ChannelDatabaseReader::EnumValueMaps ChannelDatabaseReader::readLegacyEnumFallbacks()
{
    EnumValueMaps fallbacks;
    const QSqlDatabase db = QSqlDatabase::database();
    if (!db.isOpen())
        return fallbacks;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT u.parameter_id, u.instance_id, lp.enumeration_text FROM legacy_id_upgrade u "
            "INNER JOIN legacy_parameters lp ON lp.id = u.legacy_id WHERE lp.enumeration_text IS "
            "NOT NULL AND trim(lp.enumeration_text) != ''"))) {
        qCInfo(lcCatalogue) << "Failed to load legacy enum fallback map:" << query.lastError();
        return fallbacks;
    }
    int count = 0;
    while (query.next()) {
        const uint32_t id
            = legacyChannelId(query.value(0).toULongLong(), query.value(1).toULongLong());
        const EnumValueMap map = EnumParser::parseToMap(query.value(2).toString().trimmed());
        if (map.isEmpty())
            continue;
        fallbacks.insert(id, map);
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "legacy enum fallbacks from upgrade table";
    return fallbacks;
}

QMap<uint32_t, uint32_t> ChannelDatabaseReader::readLegacyIdMap()
{
    QMap<uint32_t, uint32_t> map;
    const QSqlDatabase db = QSqlDatabase::database();
    if (!db.isOpen())
        return map;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT legacy_id, parameter_id, instance_id FROM legacy_id_upgrade")))
        return map;
    while (query.next()) {
        map.insert(query.value(0).toUInt(),
                   legacyChannelId(query.value(1).toULongLong(), query.value(2).toULongLong()));
    }
    return map;
}
