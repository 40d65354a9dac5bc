/*
 * Generates an SQLite channel database and loads it into a ChannelManager, so that a benchmark
 * runs against a catalogue read from disk. All the work happens in the constructor: it writes
 * schema and rows over a connection of its own, drops that connection, then points the manager at
 * the finished file and loads it. The manager's files live in the directory the struct holds, so
 * both share its lifetime.
 */
#pragma once

#include "channelmanager.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A real channel catalogue over a generated channel database in a temporary directory, for the
// benchmarks that need real lookups. insertFor(i) gives the INSERT statement of channel i.
struct BenchCatalogue
{
    // Declared before the manager, so destroyed after it: the files stay until the manager is
    // gone.
    QTemporaryDir dir;
    std::unique_ptr<ChannelManager> manager;

    BenchCatalogue(int count, const std::function<QString(int)> &insertFor)
    {
        // This switch holds for the whole process and comes first, so that standard paths asked
        // for later lead to test locations, not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        const QString path = dir.filePath("channels.db");
        const QString connection = QStringLiteral("bench-catalogue");
        {
            // The block ends the life of the query and the database handle before removeDatabase,
            // which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            const char *schema[] = {
                "CREATE TABLE units (id INTEGER PRIMARY KEY, symbol TEXT)",
                "CREATE TABLE unit_conversions_all (from_unit, to_unit, offset_pre_multiply, "
                "multiplier, offset_post_multiply, precision_adjust)",
                "CREATE TABLE enums (id INTEGER, name TEXT, definition TEXT)",
                "CREATE TABLE legacy_parameters (id INTEGER PRIMARY KEY, name, units, decplaces, "
                "enumeration_text)",
                "CREATE TABLE legacy_id_upgrade (legacy_id, parameter_id, instance_id)",
                "CREATE TABLE channels (qualified_id INTEGER PRIMARY KEY, type_id, type_name, "
                "name, abbreviation, units, units_id, dec_places, interpolate, "
                "lowpass_frequency_hz, is_event, is_string, is_runtime, display_min, "
                "display_max, warning_min, warning_max, category, quantity, variable_name, "
                "enumeration_text, never_stale, access_level)",
                "CREATE VIEW display_base AS SELECT qualified_id & 65535 AS base_id, * FROM "
                "channels",
            };
            for (const char *statement : schema)
                q.exec(statement);
            // One transaction for all rows; otherwise SQLite would commit each INSERT by itself,
            // which makes large counts slow.
            db.transaction();
            for (int i = 0; i < count; ++i)
                q.exec(insertFor(i));
            db.commit();
        }
        QSqlDatabase::removeDatabase(connection);
        manager = std::make_unique<ChannelManager>("display_", "en_GB");
        manager->setChannelsDatabaseFilePath(path);
        manager->setPreferencesDatabaseFilePath(dir.filePath("prefs.db"));
        manager->loadFixedChannelsFromDatabaseFile();
    }
};
