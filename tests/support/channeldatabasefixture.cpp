/*
 * Assembles the schema as one SQL string: the fixed tables first, then the views over
 * channels_src, then the optional tables. Both channel views start from one shared column list, so
 * a column added there appears in both, and it must exist in channels_src. The options change
 * which views, view columns and tables exist, while channels_src itself stays the same.
 */
#include "channeldatabasefixture.h"

namespace zktest {

QString channelDatabaseSchema(const ChannelDatabaseOptions &options)
{
    QString sql = QStringLiteral(R"(
CREATE TABLE units (id INTEGER PRIMARY KEY, symbol TEXT);
CREATE TABLE conversions (from_unit INTEGER, to_unit INTEGER, offset_pre_multiply REAL DEFAULT 0,
    multiplier REAL, offset_post_multiply REAL DEFAULT 0, precision_adjust INTEGER DEFAULT 0);
CREATE VIEW unit_conversions_all AS SELECT from_unit, to_unit, offset_pre_multiply, multiplier,
    offset_post_multiply, precision_adjust FROM conversions;
CREATE TABLE channels_src (
    qualified_id INTEGER, type_id INTEGER DEFAULT 1, type_name TEXT DEFAULT 'Measured',
    name TEXT DEFAULT '', abbreviation TEXT DEFAULT '', units TEXT DEFAULT '',
    units_id INTEGER DEFAULT 0, dec_places INTEGER DEFAULT 0, interpolate INTEGER DEFAULT 1,
    lowpass_frequency_hz REAL DEFAULT 0, is_event INTEGER DEFAULT 0, is_string INTEGER DEFAULT 0,
    is_runtime INTEGER DEFAULT 1, display_min REAL DEFAULT 0, display_max REAL DEFAULT 100,
    warning_min REAL DEFAULT 0, warning_max REAL DEFAULT 100, category TEXT DEFAULT '',
    quantity TEXT DEFAULT '', variable_name TEXT DEFAULT '', enumeration_text TEXT DEFAULT '',
    never_stale INTEGER DEFAULT 0, access_level INTEGER DEFAULT 0, color TEXT DEFAULT '');
CREATE TABLE channels_tr (qualified_id INTEGER, language_code TEXT, name TEXT);
)");
    // The %1 stands for the name column, which differs between the two views. base_id is the low
    // 16 bits of qualified_id, so 65541 gives 5.
    const QString columns = QStringLiteral(
        "qualified_id & 65535 AS base_id, qualified_id, type_id, type_name, %1, abbreviation, "
        "units, units_id, dec_places, interpolate, lowpass_frequency_hz, is_event, is_string, "
        "is_runtime, display_min, display_max, warning_min, warning_max, category, quantity, "
        "variable_name, enumeration_text, color");
    const QString base = options.viewPrefix + QStringLiteral("base");
    // Without optionalColumns only the view lacks never_stale and access_level; the table still
    // has them, so the same INSERT statements work either way.
    sql += QStringLiteral("CREATE VIEW %1 AS SELECT %2%3 FROM channels_src;\n")
               .arg(base, columns.arg(QStringLiteral("name")),
                    options.optionalColumns ? QStringLiteral(", never_stale, access_level")
                                            : QString());
    // Both joined tables have a qualified_id, so the bare name would be ambiguous in SQL; the two
    // replacements prefix it with c., first inside the base_id expression and then as a column of
    // its own. The join is an inner one: a channel with no row in channels_tr is missing from this
    // view, and one with two languages appears twice.
    if (options.translatedView) {
        sql += QStringLiteral(
                   "CREATE VIEW %1_tr AS SELECT %2, c.never_stale, c.access_level, "
                   "t.language_code FROM channels_src c JOIN channels_tr t ON t.qualified_id = "
                   "c.qualified_id;\n")
                   .arg(base,
                        columns.arg(QStringLiteral("t.name AS name"))
                            .replace(QStringLiteral("qualified_id & 65535"),
                                     QStringLiteral("c.qualified_id & 65535"))
                            .replace(QStringLiteral(", qualified_id,"),
                                     QStringLiteral(", c.qualified_id AS qualified_id,")));
    }
    if (options.enumsTable)
        sql += QStringLiteral("CREATE TABLE enums (id INTEGER, name TEXT, definition TEXT);\n");
    if (options.legacyTables) {
        sql += QStringLiteral(
            "CREATE TABLE legacy_parameters (id INTEGER PRIMARY KEY, name TEXT, units TEXT, "
            "decplaces INTEGER, enumeration_text TEXT);\n"
            "CREATE TABLE legacy_id_upgrade (legacy_id INTEGER, parameter_id INTEGER, "
            "instance_id INTEGER);\n");
    }
    // Each piece ends with a semicolon and a line break, so a caller can append its own INSERT
    // statements directly.
    return sql;
}

} // namespace zktest
