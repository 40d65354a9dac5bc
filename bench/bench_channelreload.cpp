// Reload of a catalogue (with preferences and enumerations) beside a bare QSqlQuery SELECT of the
// same rows (the limit), at 74, 740, 7,400 and 10,000 channels. The reload blocks the GUI thread
// at start-up and on every language change; at small sizes its fixed cost (queries besides the
// channel rows) is what shows.
#include "channelmanager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Builds the two SQLite files that both benchmarks read: a catalogue of the requested size and a
// preferences file with overrides for some of its channels. The files live as long as the fixture,
// since the temporary directory deletes itself with it.
struct Fixture
{
    QTemporaryDir dir;
    QString channels;
    QString prefs;

    explicit Fixture(int channelCount)
    {
        channels = dir.filePath("channels.db");
        prefs = dir.filePath("prefs.db");
        {
            // The inner block makes the connection and its query go out of scope before
            // removeDatabase below, which Qt requires: a connection must not be removed while
            // objects still use it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-build");
            db.setDatabaseName(channels);
            db.open();
            QSqlQuery q(db);
            // The view at the end derives base_id from the low 16 bits of the qualified id, so
            // 0x0101006B has base 107. Preferences are keyed by that base, not by the full id.
            const char *schema[] = {
                "CREATE TABLE units (id INTEGER PRIMARY KEY, symbol TEXT)",
                "CREATE TABLE unit_conversions_all (from_unit, to_unit, offset_pre_multiply, "
                "multiplier, offset_post_multiply, precision_adjust)",
                "CREATE TABLE enums (id INTEGER, name TEXT, definition TEXT)",
                "CREATE TABLE legacy_parameters (id INTEGER PRIMARY KEY, name, units, decplaces, "
                "enumeration_text)",
                "CREATE TABLE legacy_id_upgrade (legacy_id, parameter_id, instance_id)",
                "CREATE TABLE channels (qualified_id INTEGER PRIMARY KEY, type_id, type_name, "
                "name, "
                "abbreviation, units, units_id, dec_places, interpolate, lowpass_frequency_hz, "
                "is_event, is_string, is_runtime, display_min, display_max, warning_min, "
                "warning_max, category, quantity, variable_name, enumeration_text, never_stale, "
                "access_level)",
                "CREATE VIEW display_base AS SELECT qualified_id & 65535 AS base_id, * FROM "
                "channels",
            };
            for (const char *s : schema)
                q.exec(s);
            // One transaction around all the inserts spares SQLite a commit to disk for each row.
            db.transaction();
            for (int i = 1; i <= 40; ++i)
                q.exec(QStringLiteral("INSERT INTO units VALUES (%1, 'u%1')").arg(i));
            // Links the 40 units in a chain, 1 to 2, 2 to 3 and so on up to 39 to 40, which makes
            // 39 conversions.
            for (int i = 1; i < 40; ++i)
                q.exec(
                    QStringLiteral("INSERT INTO unit_conversions_all VALUES (%1, %2, 0, 2, 1, 0)")
                        .arg(i)
                        .arg(i + 1));
            for (int i = 1; i <= 50; ++i)
                q.exec(QStringLiteral(
                           "INSERT INTO enums VALUES (%1, 'Enum %1', '0=Off;1=On;2=Auto;3=Fault')")
                           .arg(i));
            // Eight values are left open; the addBindValue calls below must follow the order of
            // the question marks.
            q.prepare(
                "INSERT INTO channels VALUES (?, 1, 'Measured', ?, ?, ?, ?, 2, 1, 10, ?, 0, 1, "
                "0, 100, 0, 90, 'Category', 'Quantity', ?, ?, 0, 0)");
            for (int i = 0; i < channelCount; ++i) {
                // The low 16 bits run from 100 to 4099 and then start again with the next number
                // in the bits above, which keeps the ids unique. Channel 7 gets 0x0100006B and
                // channel 4007 gets 0x0101006B, both with base 107. Every fiftieth channel carries
                // an extra high bit, the same ones that are stored with is_event set to 1.
                const uint32_t id = 0x01000000u | (uint32_t(i / 4000) << 16)
                    | uint32_t(100 + i % 4000) | (i % 50 == 0 ? 0x20000000u : 0u);
                q.addBindValue(id);
                q.addBindValue(QStringLiteral("Channel %1").arg(i));
                q.addBindValue(QStringLiteral("C%1").arg(i));
                q.addBindValue(QStringLiteral("u%1").arg(1 + i % 40));
                q.addBindValue(1 + i % 40);
                q.addBindValue(i % 50 == 0 ? 1 : 0);
                q.addBindValue(QStringLiteral("channel%1").arg(i));
                q.addBindValue(i % 10 == 0 ? QStringLiteral("0=Off;1=On;2=Auto") : QString(""));
                q.exec();
            }
            db.commit();
            // SQLite creates the preferences file when it is attached, so one connection can fill
            // both databases.
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS prefs").arg(prefs));
            q.exec("CREATE TABLE prefs.units_override (channel_base_id INTEGER PRIMARY KEY NOT "
                   "NULL, units_id INTEGER NOT NULL)");
            q.exec("CREATE TABLE prefs.lowpass_filter_override (channel_base_id INTEGER PRIMARY "
                   "KEY NOT NULL, lowpass_frequency_hz REAL NOT NULL)");
            q.exec("CREATE TABLE prefs.decimal_places_override (channel_base_id INTEGER PRIMARY "
                   "KEY NOT NULL, dec_places_offset INTEGER NOT NULL)");
            q.exec("CREATE TABLE prefs.export_enabled (channel_id INTEGER PRIMARY KEY NOT NULL)");
            db.transaction();
            // Overrides go to every seventh base id. The loop stops at 4000 because bases repeat
            // from there on and each is a primary key in these tables. For i = 7 the base is 107
            // and the unit 9, where the channel's own unit is 8.
            for (int i = 0; i < std::min(channelCount, 4000); i += 7) {
                q.exec(QStringLiteral("INSERT INTO prefs.units_override VALUES (%1, %2)")
                           .arg(100 + i)
                           .arg(2 + i % 39));
                q.exec(QStringLiteral("INSERT INTO prefs.decimal_places_override VALUES (%1, 1)")
                           .arg(100 + i));
                q.exec(QStringLiteral("INSERT INTO prefs.lowpass_filter_override VALUES (%1, 5)")
                           .arg(100 + i));
            }
            db.commit();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench-build");
    }
};

// Keeps one fixture per channel count for the whole run. The benchmark library may call a
// benchmark function several times while it settles on an iteration count, and both benchmarks use
// the same sizes, so the files are built only on first use. The reference stays valid as the map
// grows.
Fixture &fixture(int channelCount)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &f = fixtures[channelCount];
    if (!f)
        f = std::make_unique<Fixture>(channelCount);
    return *f;
}

void BM_CatalogueReload(benchmark::State &state)
{
    const int channelCount = int(state.range(0));
    Fixture &f = fixture(channelCount);
    // The manager is created and given both paths outside the loop, so only the reload is timed.
    ChannelManager manager(QStringLiteral("display_"), QStringLiteral("en_GB"));
    manager.setChannelsDatabaseFilePath(f.channels);
    manager.setPreferencesDatabaseFilePath(f.prefs);
    for (auto _ : state) {
        manager.loadFixedChannelsFromDatabaseFile();
        // Asks for channel 7, which exists at every size and has a decimal-places override, and
        // keeps the result from being optimised away.
        benchmark::DoNotOptimize(manager.decPlaces(0x01000000u | 107));
    }
    state.SetItemsProcessed(state.iterations() * channelCount);
}

void BM_BareSelect(benchmark::State &state)
{
    const int channelCount = int(state.range(0));
    Fixture &f = fixture(channelCount);
    {
        // The connection has its own name and is removed at the end of the function, so that the
        // next call can add it again.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-bare");
        db.setDatabaseName(f.channels);
        db.open();
        QSqlQuery attach(db);
        attach.exec(QStringLiteral("ATTACH DATABASE '%1' AS prefs").arg(f.prefs));
        // The left joins return a row for every channel, with NULL in the override columns where
        // no preference exists.
        const QString text = QStringLiteral(
            "select b.qualified_id, b.type_id, b.type_name, b.name, b.abbreviation, b.units, "
            "b.units_id, b.dec_places, b.interpolate, b.lowpass_frequency_hz, b.is_event, "
            "b.is_string, b.is_runtime, b.display_min, b.display_max, b.warning_min, "
            "b.warning_max, "
            "b.never_stale, b.category, b.quantity, b.variable_name, b.enumeration_text, "
            "u.units_id, d.dec_places_offset, b.access_level, l.lowpass_frequency_hz from "
            "display_base b LEFT JOIN prefs.units_override u on b.base_id = u.channel_base_id "
            "LEFT JOIN prefs.lowpass_filter_override l on b.base_id = l.channel_base_id LEFT JOIN "
            "prefs.decimal_places_override d on b.base_id = d.channel_base_id");
        for (auto _ : state) {
            QSqlQuery q(db);
            // Rows are read once from front to back, so Qt need not cache those already passed.
            q.setForwardOnly(true);
            q.exec(text);
            long sum = 0;
            while (q.next()) {
                // Fetches all 26 selected columns, because converting values is part of the cost
                // of reading a row; the sum gives the loop a result to keep.
                for (int c = 0; c < 26; ++c)
                    sum += q.value(c).isNull() ? 0 : 1;
            }
            benchmark::DoNotOptimize(sum);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-bare");
    state.SetItemsProcessed(state.iterations() * channelCount);
}

} // namespace

// The two smaller sizes have distinct base ids. At 7,400 and 10,000 channels bases repeat, so one
// override row applies to two or three channels: base 107 belongs to channels 7, 4007 and, at the
// largest size, 8007.
BENCHMARK(BM_CatalogueReload)
    ->Arg(74)
    ->Arg(740)
    ->Arg(7400)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSelect)->Arg(74)->Arg(740)->Arg(7400)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A main of its own instead of the library's macro, because Qt needs an application object to load
// its SQL driver plugin. Test mode keeps QStandardPaths away from the user's real directories, and
// the log rule keeps the catalogue's info messages out of the timings.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("zelkor.catalogue.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
