// displayValue runs for every visible cell at 25 Hz and for every value model on every batch.
// Beside it, QString::number(value, 'f', 2) alone (the limit): the formatting it cannot avoid.
#include "channelmanager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 16777360 in decimal. The row below stores it as qualified_id and the bare 144 as base_id.
constexpr uint32_t channelId = 0x01000000u | 144;

struct Catalogue
{
    QTemporaryDir dir;
    std::unique_ptr<ChannelManager> manager;

    Catalogue()
    {
        const QString path = dir.filePath("channels.db");
        {
            // The handle and its query live in an inner scope because removeDatabase needs every
            // copy of the connection gone first; otherwise Qt warns that it is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-display");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec("CREATE TABLE units (id INTEGER PRIMARY KEY, symbol TEXT)");
            q.exec("INSERT INTO units VALUES (3, 'km/h'), (4, 'mph')");
            q.exec("CREATE TABLE unit_conversions_all (from_unit, to_unit, offset_pre_multiply, "
                   "multiplier, offset_post_multiply, precision_adjust)");
            // From unit 3 to unit 4 with zero offsets: 100 km/h is 62.1371 mph.
            q.exec("INSERT INTO unit_conversions_all VALUES (3, 4, 0, 0.621371, 0, 0)");
            q.exec("CREATE TABLE display_base (base_id, qualified_id, type_id, type_name, name, "
                   "abbreviation, units, units_id, dec_places, interpolate, lowpass_frequency_hz, "
                   "is_event, is_string, is_runtime, display_min, display_max, warning_min, "
                   "warning_max, category, quantity, variable_name, enumeration_text)");
            // No column list is given, so the 22 values go in by position and must follow the
            // order of the CREATE above. The row has units_id 3 and dec_places 2, the same two
            // decimals that BM_NumberOnly formats.
            q.exec(
                QStringLiteral("INSERT INTO display_base VALUES (144, %1, 1, '', 'Speed', 'SPD', "
                               "'km/h', 3, 2, 1, 0, 0, 0, 1, 0, 300, 0, 300, '', '', 'speed', '')")
                    .arg(channelId));
            // SQLite creates the attached file if it is missing, so one connection writes both
            // databases.
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS prefs").arg(dir.filePath("prefs.db")));
            q.exec("CREATE TABLE prefs.units_override (channel_base_id INTEGER PRIMARY KEY NOT "
                   "NULL, units_id INTEGER NOT NULL)");
            // Keyed by the base id 144, not the qualified id. It picks unit 4 for a channel stored
            // in unit 3, which is what calls for a conversion.
            q.exec("INSERT INTO prefs.units_override VALUES (144, 4)");
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench-display");
        manager
            = std::make_unique<ChannelManager>(QStringLiteral("display_"), QStringLiteral("en"));
        // Both paths are set before the load, which comes last.
        manager->setChannelsDatabaseFilePath(path);
        manager->setPreferencesDatabaseFilePath(dir.filePath("prefs.db"));
        manager->loadFixedChannelsFromDatabaseFile();
    }
};

Catalogue &catalogue()
{
    static Catalogue c;
    return c;
}

void BM_DisplayValueConverted(benchmark::State &state)
{
    const ChannelManager &m = *catalogue().manager;
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.displayValue(channelId, QVariant(v)));
        // The value moves on at each pass (0, 0.37, 0.74), so the same number is not formatted
        // over and over. BM_NumberOnly walks the same steps.
        v += 0.37;
    }
}

void BM_NumberOnly(benchmark::State &state)
{
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QString::number(v, 'f', 2));
        v += 0.37;
    }
}

} // namespace

BENCHMARK(BM_DisplayValueConverted);
BENCHMARK(BM_NumberOnly);

// Written out instead of BENCHMARK_MAIN because the application object must exist before the first
// benchmark opens a database: Qt loads its SQL drivers as plugins.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Sends QStandardPaths to its test locations, away from the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("zelkor.catalogue.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
