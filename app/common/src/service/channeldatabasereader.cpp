/*
 * Opens the channels database as Qt's default SQLite connection, attaches the preferences database
 * to it under the schema name prefs, and reads the catalogue's content out of the pair. setUp has
 * to succeed before the reads, because they fetch the default connection by themselves and take no
 * database argument. The texts from readLegacyEnumFallbacks are an input of readChannels, so they
 * must be read before it. Channel rows go through one template, readChannelRecord, whether they
 * come straight from SQLite or through QSqlQuery, so the rules for filling a record stand in one
 * place.
 */
#include "channeldatabasereader.h"

#include "cataloguelog.h"
#include "enumparser.h"
#include "legacychannelid.h"
#include "zelkorenum.h"

#include <QElapsedTimer>
#include <QGlobalStatic>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <sqlite3.h>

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
// Built on first use and shared by the whole process. Its fields are read and written without a
// lock, and Qt ties a connection to the thread that made it, so setUp belongs on a single thread.
Q_GLOBAL_STATIC(OpenCatalogueConnection, s_openConnection)

const void *connectionHandle(const QSqlDatabase &db)
{
    return db.driver() ? db.driver()->handle().data() : nullptr;
}

// Whether db is still the connection set up for these files, with the preferences attached.
bool isSetUpFor(const QSqlDatabase &db, const QString &channels, const QString &prefs)
{
    if (!db.isValid() || !db.isOpen() || !s_openConnection->handle
        || connectionHandle(db) != s_openConnection->handle
        || s_openConnection->channels != channels || s_openConnection->prefs != prefs
        || db.databaseName() != channels)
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

// A row of a QSqlQuery, converted through QVariant.
struct QueryRow
{
    // A reference, so the query must outlive the row. After each next() the same QueryRow reads
    // the new current row.
    const QSqlQuery &query;
    qlonglong toLongLong(int c) const { return query.value(c).toLongLong(); }
    int toInt(int c) const { return query.value(c).toInt(); }
    uint toUInt(int c) const { return query.value(c).toUInt(); }
    bool toBool(int c) const { return query.value(c).toBool(); }
    double toDouble(int c) const { return query.value(c).toDouble(); }
    QString toString(int c) const { return query.value(c).toString(); }
};

// The current row of a stepped SQLite statement. INTEGER, FLOAT, TEXT and NULL columns convert
// directly, with the results QVariant gives for the qlonglong, double, QString and null QString
// the Qt driver would make of them; anything else goes through the same QVariant.
struct SqliteRow
{
    sqlite3_stmt *statement;

    // A linear scan in which the first match wins. It runs while ChannelColumns is built, once per
    // wanted column, and not again for the rows.
    int indexOf(const char *name) const
    {
        // As QSqlRecord::indexOf over the driver's field names: without a table prefix, any case.
        const QLatin1String wanted(name);
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            QString column = QString::fromUtf8(sqlite3_column_name(statement, i));
            const qsizetype dot = column.lastIndexOf(u'.');
            if (dot >= 0)
                column = column.mid(dot + 1);
            if (column.compare(wanted, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // A negative position, which indexOf gives for a column it did not find, counts as NULL. The
    // converters below then give 0, false or a null string without calling SQLite with a bad
    // index.
    int type(int c) const { return c < 0 ? SQLITE_NULL : sqlite3_column_type(statement, c); }
    // The value the Qt driver makes of a column.
    QVariant variant(int c) const
    {
        switch (type(c)) {
        case SQLITE_BLOB:
            // QByteArray copies the bytes here, which is needed because SQLite's pointer does not
            // survive the next step or the finalize.
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, c)),
                              sqlite3_column_bytes(statement, c));
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(statement, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, c);
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        // Reached for TEXT, which toString reads directly. That is why the two functions can call
        // each other without looping: toString comes back to variant just for the types handled in
        // the cases above.
        default:
            return toString(c);
        }
    }
    qlonglong toLongLong(int c) const
    {
        const int t = type(c);
        if (t == SQLITE_INTEGER)
            return sqlite3_column_int64(statement, c);
        return t == SQLITE_NULL ? 0 : variant(c).toLongLong();
    }
    int toInt(int c) const
    {
        const int t = type(c);
        if (t == SQLITE_INTEGER)
            return int(sqlite3_column_int64(statement, c));
        return t == SQLITE_NULL ? 0 : variant(c).toInt();
    }
    uint toUInt(int c) const
    {
        const int t = type(c);
        // The cast keeps the low 32 bits, so 4294967297 becomes 1. Numbers stored as text or as
        // floating point take the QVariant route below instead.
        if (t == SQLITE_INTEGER)
            return uint(sqlite3_column_int64(statement, c));
        return t == SQLITE_NULL ? 0 : variant(c).toUInt();
    }
    bool toBool(int c) const
    {
        const int t = type(c);
        if (t == SQLITE_INTEGER)
            return sqlite3_column_int64(statement, c) != 0;
        return t == SQLITE_NULL ? false : variant(c).toBool();
    }
    double toDouble(int c) const
    {
        const int t = type(c);
        if (t == SQLITE_FLOAT)
            return sqlite3_column_double(statement, c);
        if (t == SQLITE_INTEGER)
            return double(sqlite3_column_int64(statement, c));
        return t == SQLITE_NULL ? 0.0 : variant(c).toDouble();
    }
    QString toString(int c) const
    {
        const int t = type(c);
        if (t == SQLITE_NULL)
            return QString();
        if (t == SQLITE_TEXT) {
            // UTF-16 from SQLite, as the driver reads text.
            const void *text = sqlite3_column_text16(statement, c);
            // Must come after sqlite3_column_text16, which converts the column to UTF-16; the byte
            // count then belongs to that form. A text of 5 UTF-16 units reports 10 bytes, and 10 /
            // 2 gives the length 5.
            const int bytes = sqlite3_column_bytes16(statement, c);
            return QString(static_cast<const QChar *>(text), bytes / qsizetype(sizeof(QChar)));
        }
        return variant(c).toString();
    }
};

// Null when there is no driver or its handle is not a sqlite3 pointer, which sends readChannels
// down the QSqlQuery route. The type name is checked before the cast because QVariant hands out an
// untyped pointer to the stored pointer. The variant stays in a local so that its storage is alive
// while it is read.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Column positions of the channel select, found by name as QSqlRecord::indexOf finds them.
struct ChannelColumns
{
    // A position is -1 when the lookup does not find the column, and both row types turn that into
    // zero, false or an empty string.
    int cQualifiedId, cTypeId, cTypeName, cName, cAbbreviation, cUnits, cUnitsId, cDecPlaces,
        cInterpolate, cLowpass, cIsEvent, cIsString, cIsRuntime, cDisplayMin, cDisplayMax,
        cWarningMin, cWarningMax, cNeverStale, cCategory, cQuantity, cVariableName,
        cEnumerationText, cOverrideUnitsId, cDecPlacesOffset, cAccessLevel, cLowpassOverride;

    // The lookup is passed in so that the SQLite statement and the QSqlRecord share one list of
    // names. These names must match the columns and aliases of the select in readChannels; a
    // renamed alias such as override_units_id would not fail but silently read as 0.
    template<typename IndexOf>
    ChannelColumns(IndexOf col, bool hasNeverStale)
        : cQualifiedId(col("qualified_id"))
        , cTypeId(col("type_id"))
        , cTypeName(col("type_name"))
        , cName(col("name"))
        , cAbbreviation(col("abbreviation"))
        , cUnits(col("units"))
        , cUnitsId(col("units_id"))
        , cDecPlaces(col("dec_places"))
        , cInterpolate(col("interpolate"))
        , cLowpass(col("lowpass_frequency_hz"))
        , cIsEvent(col("is_event"))
        , cIsString(col("is_string"))
        , cIsRuntime(col("is_runtime"))
        , cDisplayMin(col("display_min"))
        , cDisplayMax(col("display_max"))
        , cWarningMin(col("warning_min"))
        , cWarningMax(col("warning_max"))
        , cNeverStale(hasNeverStale ? col("never_stale") : -1)
        , cCategory(col("category"))
        , cQuantity(col("quantity"))
        , cVariableName(col("variable_name"))
        , cEnumerationText(col("enumeration_text"))
        , cOverrideUnitsId(col("override_units_id"))
        , cDecPlacesOffset(col("dec_places_offset"))
        , cAccessLevel(col("access_level"))
        , cLowpassOverride(col("lowpass_frequency_override_hz"))
    {
    }
};

// One channel row into a record; false for the row of id 0, which is skipped. Row converts a
// column as QVariant::toX would convert the value the SQLite driver gives for it.
template<typename Row>
bool readChannelRecord(const Row &row, const ChannelColumns &c,
                       const ChannelDatabaseReader::EnumValueMaps &legacyEnumValues,
                       ChannelRecord &r)
{
    // Read as 64 bits and then cut to 32, so ids from 2147483648 up to 4294967295 keep their
    // value. The zero test below works on the cut value.
    r.id = uint32_t(row.toLongLong(c.cQualifiedId));
    if (r.id == 0)
        return false;
    r.name = row.toString(c.cName).trimmed();
    r.abbreviation = row.toString(c.cAbbreviation).trimmed();
    r.baseUnitsId = row.toUInt(c.cUnitsId);
    // A channel without a row in units_override gets NULL from the LEFT JOIN, which converts to 0,
    // so 0 here means that no override is stored.
    r.overrideUnitsId = row.toUInt(c.cOverrideUnitsId);
    r.baseUnits = row.toString(c.cUnits).trimmed();
    r.quantity = row.toString(c.cQuantity).trimmed();
    r.isEvent = row.toBool(c.cIsEvent);
    r.isString = row.toBool(c.cIsString);
    r.isRuntime = row.toBool(c.cIsRuntime);
    r.typeId = row.toInt(c.cTypeId);
    r.typeName = row.toString(c.cTypeName).trimmed();
    r.category = row.toString(c.cCategory).trimmed();
    // Passed on as 64 bits so that the bounding function sees the stored number uncut. Through
    // toInt a stored 4294967298 would already have turned into 2 and looked like a valid count.
    r.baseDecPlaces = boundedDecimalPlaces(row.toLongLong(c.cDecPlaces));
    r.decPlacesOffset = boundedDecimalPlacesOffset(row.toLongLong(c.cDecPlacesOffset));
    r.displayMin = row.toDouble(c.cDisplayMin);
    r.displayMax = row.toDouble(c.cDisplayMax);
    r.warningMin = row.toDouble(c.cWarningMin);
    r.warningMax = row.toDouble(c.cWarningMax);
    r.neverStale = c.cNeverStale >= 0 && row.toBool(c.cNeverStale);
    r.interpolate = row.toBool(c.cInterpolate);
    r.lowpassHz = row.toDouble(c.cLowpass);
    r.lowpassOverrideHz = row.toDouble(c.cLowpassOverride);
    r.variableName = row.toString(c.cVariableName).trimmed();
    r.accessLevel = row.toInt(c.cAccessLevel);

    // An override of 0 and a missing override row both leave the channel's own frequency in force:
    // 10 with override 0 stays 10, while 10 with override 2.5 becomes 2.5. The time constant is
    // derived from this result, so it has to be computed afterwards.
    r.effectiveLowpassHz = r.lowpassOverrideHz != 0 ? r.lowpassOverrideHz : r.lowpassHz;
    r.lowpassTimeConstant = channelLowpassTimeConstant(r.effectiveLowpassHz);

    // The channel's own enumeration text comes first. The legacy map is consulted when that text
    // is blank or parses to nothing, and an id missing there too leaves enumValues empty.
    const QString enumText = row.toString(c.cEnumerationText).trimmed();
    if (!enumText.isEmpty())
        r.enumValues = EnumParser::parseToMap(enumText);
    if (r.enumValues.isEmpty())
        r.enumValues = legacyEnumValues.value(r.id);

    return true;
}
} // namespace

// Returns true at once when isSetUpFor accepts the present connection. Otherwise the remembered
// state is cleared first and written again after the last step that can fail, so a setup that
// stopped halfway is not taken for a finished one and the next call starts from the beginning. A
// false return can leave the default connection registered and open.
bool ChannelDatabaseReader::setUp(const QString &channelsPath, const QString &preferencesPath)
{
    qCInfo(lcCatalogue) << "Setting up database" << channelsPath;

    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    // The false argument asks for the connection without opening it; by default
    // QSqlDatabase::database would open a closed one as a side effect.
    if (QSqlDatabase::contains(connection)
        && isSetUpFor(QSqlDatabase::database(connection, false), channelsPath, preferencesPath)) {
        return true;
    }
    *s_openConnection = {};

    if (QSqlDatabase::contains(connection)) {
        // close() keeps its QSqlDatabase copy in its own scope, so that copy is gone before
        // removeDatabase runs. Qt warns about a connection removed while copies of it are still in
        // use.
        close();
        QSqlDatabase::removeDatabase(connection);
    }
    // Without a name argument this registers the default connection, the one the read functions
    // get from QSqlDatabase::database().
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(channelsPath);
    if (!db.open()) {
        qCInfo(lcCatalogue) << "Failed to open database : " << channelsPath;
        return false;
    }

    QSqlQuery attach(db);
    const QString attachText = QStringLiteral("ATTACH DATABASE :path AS prefs");
    attach.prepare(attachText);
    // Bound as a parameter, so a path containing a quote needs no escaping.
    attach.bindValue(QStringLiteral(":path"), preferencesPath);
    if (!attach.exec()) {
        qCInfo(lcCatalogue) << "Prefs attach failed" << attachText << attach.lastError();
        return false;
    }

    // The channel select joins three of these tables and could not be prepared without them, so a
    // failed statement ends the setup. IF NOT EXISTS leaves the tables and rows of existing
    // preferences as they are.
    for (const char *statement : prefsTableStatements) {
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(statement))) {
            qCInfo(lcCatalogue) << "Prefs create table failed" << statement << create.lastError();
            return false;
        }
    }
    *s_openConnection = { connectionHandle(db), channelsPath, preferencesPath };
    return true;
}

// Closes the default connection but leaves it registered, and does nothing when there is none. The
// remembered file names stay as well; isSetUpFor rejects a closed connection, so the next setUp
// starts afresh.
void ChannelDatabaseReader::close()
{
    if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))) {
        QSqlDatabase db
            = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
}

// Chooses the view, builds a select from the columns it has, and reads it with the preference
// overrides joined in. A successful result starts with the UNASSIGNED record, so a list of one
// means that no channels were found, while an empty list means that a query failed.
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
        // The match is exact and case sensitive. With the prefix "x_" the translated view has to
        // be called "x_base_tr"; otherwise "x_base" is read and languageCode goes unused.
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
        // The probe looks at the base view even when the translated one will be read. SQLite
        // returns no rows for an unknown name instead of an error, so a missing view shows up
        // later, when the select is prepared.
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
    // The translated view must offer never_stale whenever the base view does, because selecting a
    // column that does not exist makes the whole statement fail.
    if (hasNeverStale)
        text += QStringLiteral("%1.never_stale, ");
    text += QStringLiteral("%1.category, %1.quantity, %1.variable_name, %1.enumeration_text, "
                           "prefs.units_override.units_id override_units_id, "
                           "prefs.decimal_places_override.dec_places_offset dec_places_offset, ");
    // With translations the column is selected whatever the probe found, so the translated view
    // must have it. A base view without it yields the constant 0 under the same name, which keeps
    // the lookup by name working.
    text += (hasAccessLevel || translations) ? QStringLiteral("%1.access_level")
                                             : QStringLiteral("0 as access_level");
    text += QStringLiteral(", ");
    text += QStringLiteral(
        "prefs.lowpass_filter_override.lowpass_frequency_hz lowpass_frequency_override_hz");
    // LEFT JOIN keeps channels that have no preferences. channel_base_id is the primary key of the
    // joined tables, so a join cannot multiply rows, and one override applies to all channels
    // sharing its base_id: a units row for base 7 reaches three channels that have base_id 7.
    text += QStringLiteral(" from %1 LEFT JOIN prefs.units_override on %1.base_id = "
                           "prefs.units_override.channel_base_id "
                           "LEFT JOIN prefs.lowpass_filter_override on %1.base_id = "
                           "prefs.lowpass_filter_override.channel_base_id");
    text += QStringLiteral(" LEFT JOIN prefs.decimal_places_override on %1.base_id = "
                           "prefs.decimal_places_override.channel_base_id");
    // The language code is always one of the fixed codes of languageCodeFor.
    if (translations)
        text += QStringLiteral(" where %1.language_code = '") + languageCode + QStringLiteral("'");
    // Has to follow the last append, since the joins and the where clause contain the placeholder
    // too.
    text.replace(QStringLiteral("%1"),
                 translations ? viewPrefix + QStringLiteral("base_tr")
                              : (viewPrefix + QStringLiteral("base")));

    const bool hasNeverStaleColumn = hasNeverStale;
    QList<ChannelRecord> records;
    ChannelRecord unassigned;
    // This first record does not come from the database. The logged channel count includes it, so
    // 200 loaded channels are reported as 201.
    unassigned.name = QStringLiteral("UNASSIGNED");
    unassigned.abbreviation = QStringLiteral("UNASSIGNED");
    records.append(unassigned);

    // Straight from the SQLite statement where the connection is SQLite: no QVariant per column.
    if (sqlite3 *handle = sqliteHandle(db)) {
        // Held in a local so that the bytes stay valid while SQLite compiles the statement.
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr)
            == SQLITE_OK) {
            // Holds just the statement pointer, so the one object shows the new row after each
            // sqlite3_step. It must not be used once the statement is finalized.
            const SqliteRow row { statement };
            const ChannelColumns c([&row](const char *name) { return row.indexOf(name); },
                                   hasNeverStaleColumn);
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
                ChannelRecord r;
                if (readChannelRecord(row, c, legacyEnumValues, r))
                    records.append(std::move(r));
            }
            sqlite3_finalize(statement);
            // The loop also ends when a step fails, and SQLITE_DONE is what tells a complete read
            // from a broken one. After a failure the rows read so far are dropped and the first
            // record is kept, so the second attempt through Qt does not add duplicates.
            if (step == SQLITE_DONE) {
                qCInfo(lcCatalogue) << "Loaded New Database in" << timer.elapsed()
                                    << "number of channels" << records.size();
                return records;
            }
        } else {
            // After a failed prepare the statement is null, which sqlite3_finalize accepts and
            // ignores.
            sqlite3_finalize(statement);
        }
        // Failed: run it through Qt as well, which logs the error as it always did.
        records.resize(1);
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(text) || !query.exec()) {
        qCInfo(lcCatalogue).noquote() << text;
        qCInfo(lcCatalogue) << query.lastError();
        return {};
    }

    // Taken after exec and before the first row, so the positions are looked up once for the whole
    // result.
    const QSqlRecord columns = query.record();
    const ChannelColumns c(
        [&columns](const char *name) { return columns.indexOf(QLatin1String(name)); },
        hasNeverStaleColumn);
    const QueryRow row { query };
    while (query.next()) {
        ChannelRecord r;
        if (readChannelRecord(row, c, legacyEnumValues, r))
            records.append(std::move(r));
    }

    qCInfo(lcCatalogue) << "Loaded New Database in" << timer.elapsed() << "number of channels"
                        << records.size();
    return records;
}

// No value means the enums table is absent or a query failed; an empty result means the table is
// there but held no usable row. The caller can therefore tell the two apart.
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
        // Inserting into a QMap replaces an existing key, so where a definition gives one value
        // twice the later entry's name stands.
        for (const EnumEntry &entry : EnumParser::parse(definition)) {
            values.insert(entry.value, entry.name);
            if (!entry.shortName.isEmpty())
                shortNames.insert(entry.value, entry.shortName);
        }
        // The three maps share the id reduced by the mask as their key. Ids that differ just in
        // bits outside the mask meet on one key, and the row read last supplies the values and the
        // name.
        const uint32_t key = id & ZelkorEnum::EnumIdMask;
        read.values.insert(key, values);
        // An enumeration without short names gets no entry here, though it has one in values and
        // names, so a lookup must allow for the missing key.
        if (!shortNames.isEmpty())
            read.shortNames.insert(key, shortNames);
        // The substitute name uses the id as stored, before masking: a blank name with id 12
        // becomes "Enum 12".
        if (name.isEmpty())
            name = QStringLiteral("Enum %1").arg(id);
        read.names.insert(key, name);
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "fixed enums from database";
    return read;
}

// Collects the enumeration texts of the legacy parameters under the ids of the channels that
// replaced them. A closed connection or a failed query gives an empty map, which the caller cannot
// tell from a database without such texts.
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
        // Built with the same function as the values of readLegacyIdMap. The ids must equal the
        // qualified ids cut to 32 bits in readChannelRecord, or the fallback is not found there.
        const uint32_t id
            = legacyChannelId(query.value(0).toULongLong(), query.value(1).toULongLong());
        const EnumValueMap map = EnumParser::parseToMap(query.value(2).toString().trimmed());
        // Texts that parse to nothing are left out, so they do not replace an earlier usable map
        // for the same channel.
        if (map.isEmpty())
            continue;
        fallbacks.insert(id, map);
        // Counts inserted rows, not distinct channels: two legacy parameters upgraded to one
        // channel count twice, and the later one's texts remain.
        ++count;
    }
    qCInfo(lcCatalogue) << "Loaded" << count << "legacy enum fallbacks from upgrade table";
    return fallbacks;
}

// Maps legacy ids to channel ids. Unlike the other reads it returns an empty map without logging
// when the query fails.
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
        // Several legacy ids may lead to the same channel. If one legacy id occurs in several
        // rows, the row delivered last wins, and the select sets no order.
        map.insert(query.value(0).toUInt(),
                   legacyChannelId(query.value(1).toULongLong(), query.value(2).toULongLong()));
    }
    return map;
}
