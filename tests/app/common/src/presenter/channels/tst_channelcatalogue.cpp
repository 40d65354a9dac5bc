/*
 * Runs ChannelManager against small SQLite files written for the tests and checks the records,
 * lookups, item models and signals that come out. Most tests pass SQL rows to the catalogue()
 * helper, which writes the database and returns a manager that has its paths but has loaded
 * nothing. The test then attaches its signal spies, calls loadFixedChannelsFromDatabaseFile() and
 * compares results. Further tests replace the database from bytes, change the language, run free
 * SQL, or load a copy of the database that the build produces. The files belong to one shared
 * fixture member, which is renewed by catalogue() and dropped after each test.
 */
#include "catalogueharness.h"
#include "channeldatabasefixture.h"
#include "channelmanager.h"
#include "sqlitefixture.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using zktest::ChannelDatabaseOptions;

namespace {

// Identifiers in these tests are put together from bits: the base number in the low 16, an index
// from bit 16 up, and this flag at bit 24. Thus V | (1 << 16) | 102 is index 1 of base 102.
constexpr uint32_t V = 0x01000000u; // version flag of catalogue channels
// Bit 29, combined with V for rows that are stored with is_event set.
constexpr uint32_t Event = 0x20000000u;

// Each conversion row gives source unit, target unit, an unused-here 0, factor, offset and a
// change in decimal places. With the first row 100 degC becomes 100 * 1.8 + 32 = 212 degF. There
// are no rows for the reverse direction, and none between temperature and speed;
// unitPreferencesAtLoad depends on both gaps.
const char *unitsSql = R"(
INSERT INTO units VALUES (1, 'degC'), (2, 'degF'), (3, 'km/h'), (4, 'mph'), (5, 'bar'), (6, 'psi');
INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0), (3, 4, 0, 0.5, 0, 1), (5, 6, 0, 14.5, 0, -3);
)";

} // namespace

// The test functions share nothing but m_fixture, which owns the files of the latest catalogue()
// call. The managers are locals of the test functions, so they are destroyed before cleanup()
// drops the fixture.
class TestChannelCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::SqliteFixture> m_fixture;

    // A catalogue over a fresh channel database (schema of options plus sql) and a preferences
    // database (created by the catalogue, or from prefsSql when given).
    std::unique_ptr<ChannelManager> catalogue(const QString &sql,
                                              const ChannelDatabaseOptions &options = {},
                                              const QString &prefsSql = {},
                                              const QString &locale = QStringLiteral("en_GB"))
    {
        // The new fixture is constructed before the previous one is destroyed. A test that calls
        // this helper twice should be finished with the first manager's files by then.
        m_fixture = std::make_unique<zktest::SqliteFixture>();
        // The schema text has to come first, because sql inserts into the tables it creates.
        const QString db
            = m_fixture->create("channels.db", zktest::channelDatabaseSchema(options) + sql);
        // qFatal ends the whole run. QVERIFY cannot be used here, since on failure it executes a
        // plain return and this function has to return a manager.
        if (db.isEmpty())
            qFatal("fixture: %s", qPrintable(m_fixture->lastError()));
        // Without prefsSql no file is written, yet the path is still handed over below; the
        // manager then creates the preferences database when it loads.
        if (!prefsSql.isEmpty() && m_fixture->create("prefs.db", prefsSql).isEmpty())
            qFatal("prefs fixture: %s", qPrintable(m_fixture->lastError()));
        // The prefix comes from the same options as the schema, so the manager looks for the views
        // under the names the fixture gave them.
        auto manager = std::make_unique<ChannelManager>(options.viewPrefix, locale);
        // Setting the paths does not load anything. Tests rely on this to attach their spies
        // before the first load and count its signals exactly.
        manager->setChannelsDatabaseFilePath(db);
        manager->setPreferencesDatabaseFilePath(m_fixture->path("prefs.db"));
        return manager;
    }

    static QString prefsTables()
    {
        // The three override tables are keyed by the bare base number, without index or version
        // flag, so a row for 102 applies to V | 102 and to V | (1 << 16) | 102 alike. A prefsSql
        // that starts with these tables can go on to insert rows.
        return QStringLiteral(
            "CREATE TABLE units_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, units_id "
            "INTEGER NOT NULL);"
            "CREATE TABLE lowpass_filter_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, "
            "lowpass_frequency_hz REAL NOT NULL);"
            "CREATE TABLE decimal_places_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, "
            "dec_places_offset INTEGER NOT NULL);"
            "CREATE TABLE export_enabled (channel_id INTEGER PRIMARY KEY NOT NULL);");
    }

private Q_SLOTS:
    // Test mode moves the QStandardPaths locations to separate test folders. Without it
    // beforeFirstLoad, which leaves the manager on its default paths, would work in the user's
    // real data folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this after every test function, including failed ones, so files never carry
    // over to the next test.
    void cleanup() { m_fixture.reset(); }

    // Covers the state between construction and the first load, when getters must already give
    // usable answers for identifiers they do not know.
    void beforeFirstLoad()
    {
        ChannelManager manager(QStringLiteral("display_"), QStringLiteral("en_GB"));
        QVERIFY(!manager.ready());
        // An unknown identifier is named by its base number and index, here 5 and 2; the flags do
        // not show in the text.
        QCOMPARE(manager.name(ZelkorId(5, 2, false, false, false, 0, 1).raw()),
                 QStringLiteral("Unknown - 5 2"));
        QCOMPARE(manager.decPlaces(V | 100), 0);
        // With no record there is no conversion, so values pass through unchanged in both
        // directions.
        QCOMPARE(manager.value(V | 100, 3.5), 3.5);
        QCOMPARE(manager.rawValue(V | 100, 3.5), 3.5);
        QVERIFY(manager.variableName(V | 100).isEmpty());
        // Even the UNASSIGNED row is absent until a load has run.
        QCOMPARE(manager.fixedChannelsAndEvents()->rowCount(), 0);
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // No path was set on this manager, so both defaults are derived from the application data
        // location.
        QCOMPARE(manager.channelsDatabasePath(), data + "/device/channels.db");
        QCOMPARE(manager.preferencesDatabasePath(), data + "/channels-prefs.db");
        // The folder for the channel database exists although no file has been loaded or written.
        QVERIFY(QFileInfo(data + "/device").isDir());
    }

    // An absent channel database is treated as an empty catalogue and not as an error, so the
    // manager still becomes ready. Compare setupFailureKeepsWhatWasLoaded, where the set-up itself
    // fails.
    void missingFileEndsEmptyButReady()
    {
        zktest::SqliteFixture dir;
        ChannelManager manager(QStringLiteral("display_"), QStringLiteral("en_GB"));
        manager.setChannelsDatabaseFilePath(dir.path("absent.db"));
        manager.setPreferencesDatabaseFilePath(dir.path("prefs.db"));
        QSignalSpy ready(&manager, &ChannelManager::readyChanged);
        manager.loadFixedChannelsFromDatabaseFile();
        QVERIFY(manager.ready());
        // UNASSIGNED is missing too, unlike in translatedView, where an existing database without
        // matching rows still yields that one row.
        QCOMPARE(manager.fixedChannelsAndEvents()->rowCount(), 0);
        QCOMPARE(manager.name(0), QStringLiteral("Unknown - 0 0"));
        // A load from the ready state gives two signals, false and then true. Here the first of
        // them falls away.
        QCOMPARE(ready.count(), 1); // it was false already
        // The preferences database is created even though there was no channel database to go with
        // it.
        QVERIFY(QFile::exists(dir.path("prefs.db")));
    }

    // Loads once with success, then makes the second load fail while attaching the preferences.
    // The failure has to be reported without throwing away the records already in memory.
    void setupFailureKeepsWhatWasLoaded()
    {
        auto manager = catalogue(QStringLiteral("INSERT INTO channels_src (qualified_id, name) "
                                                "VALUES (%1, 'Engine Speed');")
                                     .arg(V | 100));
        manager->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(manager->name(V | 100), QStringLiteral("Engine Speed"));

        // A preferences path below a regular file cannot be attached.
        manager->setPreferencesDatabaseFilePath(m_fixture->path("channels.db") + "/prefs.db");
        // The spy is attached after the good load, so the count below belongs to the failing one.
        QSignalSpy error(manager.get(), &ChannelManager::userErrorMessage);
        manager->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).toString(),
                 QStringLiteral("Unable to load channels. Please try writing to a device, reading "
                                "back and then saving."));
        // Readiness and content are separate: the manager reports not ready, yet still answers
        // with the names from the earlier load.
        QVERIFY(!manager->ready());
        QCOMPARE(manager->name(V | 100), QStringLiteral("Engine Speed"));
    }

    // One load covers most of the record rules, with each inserted row standing for one case:
    // padded name, NULL limits, zero identifier, duplicate identifier, event, and a unit given
    // only as text.
    void loadsRecordsAndLookups()
    {
        ChannelDatabaseOptions options;
        // Leaves never_stale and access_level out of the view, so the checks on coolant further
        // down see their defaults.
        options.optionalColumns = false;
        // arg() replaces every occurrence of the lowest marker, which is how both copies get the
        // same identifier from a single %3.
        auto manager = catalogue(QString::fromLatin1(unitsSql)
                                     + QStringLiteral(R"(
            INSERT INTO channels_src (qualified_id, name, abbreviation, units, units_id, dec_places,
                lowpass_frequency_hz, display_min, display_max, warning_min, warning_max,
                variable_name, type_id, is_event, enumeration_text, category)
            VALUES
            (%1, '  Engine Speed ', 'RPM', 'rpm', 0, 0, 20, 0, 12000, 0, 11000, 'engineSpeed', 1, 0, '', 'Engine'),
            (%2, 'Coolant', 'ECT', 'degC', 1, 1, 0, NULL, NULL, NULL, NULL, 'coolant', 1, 0, '', ''),
            (0, 'Zero', '', '', 0, 0, 0, 0, 0, 0, 0, 'zero', 1, 0, '', ''),
            (%3, 'First Copy', '', '', 0, 2, 0, 0, 1, 0, 1, 'dup', 1, 0, '', ''),
            (%3, 'Second Copy', '', '', 0, 3, 0, 0, 1, 0, 1, 'dup2', 1, 0, '', ''),
            (%4, 'Lap Beacon', '', '', 0, 0, 0, 0, 1, 0, 1, 'beacon', 4, 1, '', ''),
            (%5, 'Speed', '', 'km/h', 0, 1, 0, 0, 300, 0, 300, 'speed', 2, 0, '0=Stopped;1=Rolling', '');
        )")
                                           .arg(V | 100)
                                           .arg(V | 101)
                                           .arg(V | 102)
                                           .arg(Event | V | 3)
                                           .arg(V | 144),
                                 options);
        QSignalSpy ready(manager.get(), &ChannelManager::readyChanged);
        QSignalSpy props(manager.get(), &ChannelManagerCommon::channelPropertiesChanged);
        QSignalSpy units(manager.get(), &ChannelManagerCommon::channelUnitsChanged);
        manager->loadFixedChannelsFromDatabaseFile();

        // The manager was not ready before, so the load gives a single change, to true.
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toBool(), true);
        QCOMPARE(props.count(), 1);
        QCOMPARE(units.count(), 1);
        // The load announces units once with identifier 0, not once per channel, so a listener has
        // to take 0 as a sign to refresh everything.
        QCOMPARE(units.at(0).at(0).value<ZelkorId>(), ZelkorId(0));

        // UNASSIGNED first, the zero row dropped, both copies kept.
        QCOMPARE(manager->fixedChannelsAndEvents()->rowCount(), 7);
        // The seven rows are UNASSIGNED, Engine Speed, Coolant, the two copies, Lap Beacon and
        // Speed. Identifier 0 belongs to the built-in row, which is why the stored 'Zero' row is
        // dropped.
        QCOMPARE(manager->name(0), QStringLiteral("UNASSIGNED"));
        QCOMPARE(manager->name(V | 100), QStringLiteral("Engine Speed"));
        // The models list both copies, but a lookup by identifier finds the later one, with its 3
        // decimal places instead of 2.
        QCOMPARE(manager->name(V | 102), QStringLiteral("Second Copy"));
        QCOMPARE(manager->decPlaces(V | 102), 3);
        QCOMPARE(manager->variableName(V | 100), QStringLiteral("engineSpeed"));
        QCOMPARE(manager->findChannelIdByVariableName("coolant"), V | 101);
        // An empty name finds nothing, and 0 is the answer for "not found".
        QCOMPARE(manager->findChannelIdByVariableName(""), 0u);
        // The stored variable name is 'coolant'. The display name 'Coolant' differs only in case
        // and must not match.
        QCOMPARE(manager->findChannelIdByVariableName("Coolant"), 0u);

        const ChannelRecord *coolant = manager->findChannel(V | 101);
        QVERIFY(coolant);
        QCOMPARE(coolant->displayMax, 0.0); // NULL reads as 0, not the record default
        QCOMPARE(coolant->warningMax, 0.0);
        // Level 0 is what a record gets when the view has no access_level column; it corresponds
        // to Level::All.
        QCOMPARE(coolant->accessLevel, 0);
        QVERIFY(!coolant->neverStale);
        QCOMPARE(manager->units(V | 101), QStringLiteral("degC"));

        const ChannelRecord *engine = manager->findChannel(V | 100);
        QCOMPARE(engine->effectiveLowpassHz, 20.0);
        // Time constant of a first-order low-pass, 1 / (2 * pi * f): 20 Hz gives about 0.00796 s.
        QCOMPARE(engine->lowpassTimeConstant, 1.0 / (2 * M_PI * 20));
        QCOMPARE(engine->category, QStringLiteral("Engine"));
        QCOMPARE(engine->units, QStringLiteral("rpm")); // unknown symbol keeps its text

        // A base unit given only as text is resolved through the unit table.
        const ChannelRecord *speed = manager->findChannel(V | 144);
        QCOMPARE(speed->baseUnitsId, 3u);
        QCOMPARE(speed->unitsId, 3u);
        QCOMPARE(speed->typeId, 2);
        // The text '0=Stopped;1=Rolling' is split into a map from number to label.
        QCOMPARE(speed->enumValues.value(1), QStringLiteral("Rolling"));

        const ChannelRecord *beacon = manager->findChannel(Event | V | 3);
        QVERIFY(beacon && beacon->isEvent);

        // Bit 28 selects the user list, which is empty.
        QVERIFY(!manager->findChannel(0x10000000u | V | 100));
        QCOMPARE(manager->name(0x10000000u | V | 100), QStringLiteral("Unknown - 100 0"));

        // No unit preference exists for this channel, so the value stays in its base unit.
        QCOMPARE(manager->value(V | 100, 2.5), 2.5);
        QCOMPARE(manager->accessLevel(V | 100), AccessLevel::Level::All);

        // The testers stay connected to the models' signals, so they check the consistency of the
        // models now and also during the second load below.
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester t1(manager->allChannelsAndEvents(), mode);
        QAbstractItemModelTester t2(manager->allChannels(), mode);
        QAbstractItemModelTester t3(manager->allEvents(), mode);
        QAbstractItemModelTester t4(manager->writableChannels(), mode);
        QAbstractItemModelTester t5(manager->fixedEnums(), mode);
        QAbstractItemModelTester t6(manager->allUnits(), mode);
        // UNASSIGNED is listed among the events as well, which makes two with Lap Beacon.
        QCOMPARE(manager->allEvents()->rowCount(), 2);
        // The five are UNASSIGNED, Engine Speed, Coolant and the two copies.
        QCOMPARE(manager->writableChannels()->rowCount(), 5); // speed is read only, beacon an event
        QCOMPARE(manager->allUnits()->rowCount(), 6);
        manager->loadFixedChannelsFromDatabaseFile();
        // The seven rows less the event. The count after a second load shows that loading replaces
        // the rows and does not append to them.
        QCOMPARE(manager->allChannels()->rowCount(), 6);
    }

    // The same insert is loaded through a view with and without never_stale and access_level. A
    // database lacking these columns must still load, with defaults in their place.
    void optionalColumns()
    {
        const QString rows
            = QStringLiteral(
                  "INSERT INTO channels_src (qualified_id, name, never_stale, access_level) VALUES "
                  "(%1, 'Fuel Level', 1, 3);")
                  .arg(V | 200);
        auto with = catalogue(rows);
        with->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(with->accessLevel(V | 200), AccessLevel::Level::Developer);
        QVERIFY(with->neverStale(ZelkorId(V | 200)));

        ChannelDatabaseOptions options;
        options.optionalColumns = false;
        // This call replaces the shared fixture, so the first manager is not used from here on.
        auto without = catalogue(rows, options);
        without->loadFixedChannelsFromDatabaseFile();
        // The source row still says level 3, but the view does not pass it on, so the channel
        // falls back to open access.
        QCOMPARE(without->accessLevel(V | 200), AccessLevel::Level::All);
        QVERIFY(!without->neverStale(ZelkorId(V | 200)));
        QCOMPARE(without->name(V | 200), QStringLiteral("Fuel Level"));
    }

    // With a translated view there is one row per channel and language, and the manager loads
    // those matching its language code.
    void translatedView()
    {
        ChannelDatabaseOptions options;
        options.translatedView = true;
        options.optionalColumns = false; // the translated view carries access_level itself
        // Speed is given in German and English, Gear in German only. That difference drives the
        // row counts below.
        const QString rows
            = QStringLiteral(
                  "INSERT INTO channels_src (qualified_id, name, access_level) VALUES (%1, 'Engine "
                  "Speed', 1), "
                  "(%2, 'Gear', 0);"
                  "INSERT INTO channels_tr VALUES (%1, 'de', 'Motordrehzahl'), (%2, 'de', 'Gang'), "
                  "(%1, 'en', 'Engine Speed');")
                  .arg(V | 100)
                  .arg(V | 112);
        auto manager = catalogue(rows, options, {}, QStringLiteral("de_CH"));
        // The locale is reduced to its code on construction, before any load.
        QCOMPARE(manager->languageCode(), QStringLiteral("de"));
        manager->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(manager->name(V | 100), QStringLiteral("Motordrehzahl"));
        QCOMPARE(manager->accessLevel(V | 100), AccessLevel::Level::Dealer);
        // UNASSIGNED plus the two German rows.
        QCOMPARE(manager->fixedChannelsAndEvents()->rowCount(), 3);

        // A language change reloads; English has one row here.
        QSignalSpy ready(manager.get(), &ChannelManager::readyChanged);
        manager->setLanguage(QStringLiteral("en_US"));
        // The reload passes through not ready, so the spy sees false and then true.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(manager->name(V | 100), QStringLiteral("Engine Speed"));
        // Gear has no English row and disappears; this test view offers no fallback to another
        // language.
        QCOMPARE(manager->fixedChannelsAndEvents()->rowCount(), 2);
        manager->setLanguage(QStringLiteral("en_GB"));
        QCOMPARE(ready.count(), 2); // same code, no reload

        // A code without rows leaves only UNASSIGNED.
        manager->setLanguage(QStringLiteral("ja_JP"));
        QCOMPARE(manager->fixedChannelsAndEvents()->rowCount(), 1);
        QCOMPARE(manager->name(0), QStringLiteral("UNASSIGNED"));
    }

    // Each row pairs a locale with the expected code. Qt Test finds this function by its _data
    // suffix and runs languageCodes once per row.
    void languageCodes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("de_CH") << "de_CH"
                               << "de";
        QTest::newRow("zh_TW") << "zh_TW"
                               << "zh";
        // A language without support of its own ends up as English, as does an empty locale.
        QTest::newRow("pt_BR") << "pt_BR"
                               << "en";
        // Both codes occur in this string. The result shows that the text is not simply split at
        // the underscore and that es takes precedence.
        QTest::newRow("es before de") << "de_es"
                                      << "es";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "fr";
        QTest::newRow("ja_JP") << "ja_JP"
                               << "ja";
        QTest::newRow("empty") << ""
                               << "en";
    }
    void languageCodes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(ChannelManager::languageCodeFor(locale), code);
    }

    // Stored preferences are applied while loading: unit, decimal places and low-pass frequency.
    // The rows include one base number with two indexes and one preference that cannot be
    // converted.
    void unitPreferencesAtLoad()
    {
        const QString rows = QString::fromLatin1(unitsSql)
            + QStringLiteral("INSERT INTO channels_src (qualified_id, name, units, units_id, "
                             "dec_places) VALUES "
                             "(%1, 'Oil Temp', 'degC', 1, 1), (%2, 'Oil Temp 2', 'degC', 1, 1),"
                             "(%3, 'Speed', 'km/h', 3, 0), (%4, 'Pressure', 'bar', 5, 2), (%5, "
                             "'Temp To Speed', 'degC', 1, 1);")
                  .arg(V | 102)
                  .arg(V | (1 << 16) | 102)
                  .arg(V | 144)
                  .arg(V | 103)
                  .arg(V | 110);
        // The keys are bare base numbers. Channel 110 asks for km/h although its base unit is
        // degC, for which no conversion exists.
        const QString prefs
            = prefsTables()
            + QStringLiteral(
                  "INSERT INTO units_override VALUES (102, 2), (144, 4), (103, 6), (110, 3);"
                  "INSERT INTO decimal_places_override VALUES (144, 2);"
                  "INSERT INTO lowpass_filter_override VALUES (102, 0), (144, 50);");
        auto manager = catalogue(rows, {}, prefs);
        manager->loadFixedChannelsFromDatabaseFile();

        // One preference covers every index of a base identifier.
        for (const uint32_t id : { V | 102, V | (1u << 16) | 102 }) {
            const ChannelRecord *r = manager->findChannel(id);
            QCOMPARE(r->unitsId, 2u);
            QCOMPARE(r->units, QStringLiteral("degF"));
            // 100 * 1.8 + 32 = 212.
            QCOMPARE(manager->value(id, 100), 212.0);
            // The way back is not derived by inverting the forward conversion; without a row of
            // its own the value is returned as it came.
            QCOMPARE(manager->rawValue(id, 212), 212.0); // no pair in that direction
            QCOMPARE(r->effectiveLowpassHz, 0.0); // stored 0 is no override at load
        }
        QCOMPARE(manager->units(V | 144), QStringLiteral("mph"));
        // The channel's own 0 places, plus 1 from the km/h to mph conversion, plus 2 from the
        // user's preference.
        QCOMPARE(manager->decPlaces(V | 144), 1 + 2);
        QCOMPARE(manager->findChannel(V | 144)->effectiveLowpassHz, 50.0);
        // The time constant follows the overriding frequency and not the one stored with the
        // channel.
        QCOMPARE(manager->findChannel(V | 144)->lowpassTimeConstant, 1.0 / (2 * M_PI * 50));
        QCOMPARE(manager->findChannel(V | 103)->decPlaces, 0); // 2 - 3 clamps at 0
        // No conversion from the base units: the preference is ignored.
        QCOMPARE(manager->findChannel(V | 110)->unitsId, 1u);
        QCOMPARE(manager->units(V | 110), QStringLiteral("degC"));
        // The rejected preference is still kept in the record, apart from the unit in effect,
        // which stays at 1.
        QCOMPARE(manager->findChannel(V | 110)->overrideUnitsId, 3u);
    }

    // Checks how rows of the enums table are merged, dropped or kept. 1048581 is 2^20 + 5 and
    // shares its low bits with 5, so these two rows meet under one identifier.
    void enumerations()
    {
        const QString rows = QStringLiteral(R"(
            INSERT INTO enums VALUES (1, 'Off/On', '0=Off;1=On');
            INSERT INTO enums VALUES (1048581, '', '[{"value":0,"name":"Dry","shortName":"D"}]');
            INSERT INTO enums VALUES (5, 'Tyres', '0=Slick;1=Wet');
            INSERT INTO enums VALUES (0, 'Zero', '0=A');
            INSERT INTO enums VALUES (9, 'Empty', '  ');
            INSERT INTO enums VALUES (10, 'Unreadable', 'not an enum');
        )");
        auto manager = catalogue(rows);
        // The expectation must be set before the load that prints the warning, and the test fails
        // if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to detect format"));
        manager->loadFixedChannelsFromDatabaseFile();

        QAbstractItemModelTester tester(manager->fixedEnums(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        EnumListModel *model = manager->fixedEnums();
        // Identifiers 1, 5 and 10 remain. The row with identifier 0 and the one with blank text
        // are dropped.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(0, 0).data(EnumListModel::EnumIdRole).toUInt(), 1u);
        // 2^20 + 5 lands under 5; the later row replaces values and name but keeps short names.
        QCOMPARE(model->index(1, 0).data(EnumListModel::EnumIdRole).toUInt(), 5u);
        QCOMPARE(model->index(1, 0).data(EnumListModel::EnumNameRole).toString(),
                 QStringLiteral("Tyres"));
        const QVariantList values = model->index(1, 0).data(EnumListModel::ValuesRole).toList();
        QCOMPARE(values.size(), 2);
        // "D" comes from the earlier JSON row; the later '0=Slick;1=Wet' text carries no short
        // names that could replace it.
        QCOMPARE(values.at(0).toMap().value("shortName").toString(), QStringLiteral("D"));
        QCOMPARE(model->index(2, 0).data(EnumListModel::EnumNameRole).toString(),
                 QStringLiteral("Unreadable"));
        // Text in an unknown format keeps its entry and name but has no values, whereas blank text
        // leaves no entry at all.
        QCOMPARE(model->index(2, 0).data(EnumListModel::ValuesRole).toList().size(), 0);
        QCOMPARE(manager->enumName(5), QStringLiteral("Tyres"));
    }

    void enumNameFromWholeId()
    {
        auto manager
            = catalogue(QStringLiteral("INSERT INTO enums VALUES (1048581, '', '0=Dry');"));
        manager->loadFixedChannelsFromDatabaseFile();
        // Without a stored name, one is made from the identifier as stored, although the lookup
        // uses the reduced number 5.
        QCOMPARE(manager->enumName(5), QStringLiteral("Enum 1048581"));
    }

    // A database without an enums table still loads; the list of fixed enums just stays empty.
    void noEnumsTableKeepsModel()
    {
        ChannelDatabaseOptions options;
        options.enumsTable = false;
        auto manager = catalogue({}, options);
        manager->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(manager->fixedEnums()->rowCount(), 0);
    }

    // Legacy rows serve two purposes: they supply value texts for channels that have none, and
    // they translate old tags into current identifiers. Each upgrade row holds the old tag, the
    // new base number and the index.
    void legacyTables()
    {
        const QString rows = QStringLiteral(R"(
            INSERT INTO channels_src (qualified_id, name, enumeration_text) VALUES
                (%1, 'Aux Output', ''), (%2, 'Gear', '0=N;1=First'), (%3, 'Mode', 'garbage'),
                (%4, 'Speed', '');
            INSERT INTO legacy_parameters VALUES
                (11, 'Aux', '', 0, '0=Off;1=On'),
                (12, 'Gear Pos', '', 0, '0=Neutral;1=One;2=Two'),
                (13, 'Blank', '', 0, '   '),
                (14, 'Mode', '', 0, '0=Normal;1=Sport'),
                (15, 'Big', '', 0, '0=Low');
            INSERT INTO legacy_id_upgrade VALUES (11, 2700, 0), (12, 112, 0), (13, 220, 0),
                (14, 113, 0), (15, 70000, 300), (16, 144, 0), (17, 144, 0);
        )")
                                 .arg(V | 2700)
                                 .arg(V | 112)
                                 .arg(V | 113)
                                 .arg(V | 144);
        auto manager = catalogue(rows);
        // Triggered by the 'garbage' text of the Mode channel.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to detect format"));
        manager->loadFixedChannelsFromDatabaseFile();

        // Fallback fills a channel without texts of its own, never one with texts.
        QCOMPARE(manager->findChannel(V | 2700)->enumValues.value(1), QStringLiteral("On"));
        // The legacy row for this channel has three labels with 'One' at 1, so 'First' and a size
        // of 2 show that nothing was mixed in.
        QCOMPARE(manager->findChannel(V | 112)->enumValues.value(1), QStringLiteral("First"));
        QCOMPARE(manager->findChannel(V | 112)->enumValues.size(), 2);
        // Unreadable text counts as no text, so the fallback applies here.
        QCOMPARE(manager->findChannel(V | 113)->enumValues.value(1), QStringLiteral("Sport"));
        // Tags 16 and 17 point to this channel, but neither has a row in legacy_parameters to take
        // texts from.
        QVERIFY(manager->findChannel(V | 144)->enumValues.isEmpty());
        QVERIFY(manager->legacyEnumFallback(V | 220).isEmpty());
        // 70000 cut to 16 bits, 300 to 8 bits, version set.
        const uint32_t big = 4464u | (44u << 16) | V;
        // 70000 - 65536 = 4464 and 300 - 256 = 44. The fallback is kept under this identifier
        // although no such channel is loaded.
        QCOMPARE(manager->legacyEnumFallback(big).value(0), QStringLiteral("Low"));

        QCOMPARE(manager->resolveChannelIdFromDbcTag(0), 0u);
        // Tag 11 goes through its upgrade row, and the version flag is added to the result.
        QCOMPARE(manager->resolveChannelIdFromDbcTag(11), V | 2700);
        // A current channel identifier without an upgrade row is returned unchanged.
        QCOMPARE(manager->resolveChannelIdFromDbcTag(V | 144), V | 144);
        // Neither an old tag nor a loaded channel, so the answer is 0.
        QCOMPARE(manager->resolveChannelIdFromDbcTag(99), 0u);
        QCOMPARE(manager->resolveChannelIdFromDbcTag(15), big);
        QCOMPARE(manager->dbcZelkorIdForChannel(V | 144), 16u); // the smaller of two
        // With no old tag pointing to it, an identifier is its own tag, even when no such channel
        // is loaded.
        QCOMPARE(manager->dbcZelkorIdForChannel(V | 100), V | 100);
        QCOMPARE(manager->dbcZelkorIdForChannel(0), 0u);
    }

    void legacyTagThatIsAlsoAChannel()
    {
        // V | 4 is both a loaded channel and an old tag that was moved to base 5, so the two
        // lookups compete.
        const QString rows
            = QStringLiteral(
                  "INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'A'), (%2, 'B');"
                  "INSERT INTO legacy_parameters VALUES (%1, 'Old', '', 0, NULL);"
                  "INSERT INTO legacy_id_upgrade VALUES (%1, 5, 0);")
                  .arg(V | 4)
                  .arg(V | 5);
        auto manager = catalogue(rows);
        manager->loadFixedChannelsFromDatabaseFile();
        // The upgrade row wins over the channel of the same number.
        QCOMPARE(manager->resolveChannelIdFromDbcTag(V | 4), V | 5);
    }

    // Without the legacy tables the load logs an information message and still completes; tags
    // then resolve to themselves when they name a loaded channel.
    void noLegacyTables()
    {
        ChannelDatabaseOptions options;
        options.legacyTables = false;
        auto manager = catalogue(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'A');")
                .arg(V | 4),
            options);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression("Failed to load legacy enum fallback map"));
        manager->loadFixedChannelsFromDatabaseFile();
        QVERIFY(manager->ready());
        QCOMPARE(manager->resolveChannelIdFromDbcTag(V | 4), V | 4);
        QCOMPARE(manager->dbcZelkorIdForChannel(V | 4), V | 4);
    }

    // Takes the manager through the outcomes of loading from bytes: ignored, refused, accepted,
    // and failing to write. The spy runs across the steps, so its counts add up.
    void replaceDatabaseFromBytes()
    {
        auto manager = catalogue(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'Old');")
                .arg(V | 1));
        manager->loadFixedChannelsFromDatabaseFile();
        const QByteArray current = manager->readChannelsDatabaseFile();
        QVERIFY(current.startsWith("SQLite format 3"));

        QSignalSpy ready(manager.get(), &ChannelManager::readyChanged);
        // Empty data is ignored; it does not clear the catalogue.
        manager->loadFixedChannelsFromDatabaseData({});
        manager->loadFixedChannelsFromDatabaseData(current);
        QCOMPARE(ready.count(), 0); // nothing, and unchanged while ready

        // Bytes that are not a database are refused and lose nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an SQLite database"));
        // The data is judged before the file is touched, so both the file and the loaded records
        // survive a refusal.
        manager->loadFixedChannelsFromDatabaseData("garbage that is no database");
        QCOMPARE(manager->readChannelsDatabaseFile(), current);
        QCOMPARE(manager->name(V | 1), QStringLiteral("Old"));

        zktest::SqliteFixture other;
        // Uses the same identifier with a different name, so the name alone tells which database
        // is loaded.
        const QString newer = other.create(
            "new.db",
            zktest::channelDatabaseSchema()
                + QStringLiteral(
                      "INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'New');")
                      .arg(V | 1));
        QFile newerFile(newer);
        QVERIFY(newerFile.open(QIODevice::ReadOnly));
        const QByteArray newBytes = newerFile.readAll();
        manager->loadFixedChannelsFromDatabaseData(newBytes);
        // Both signals, false and true, come from this replacement. The refused garbage above
        // therefore sent none.
        QCOMPARE(ready.count(), 2);
        QVERIFY(manager->ready());
        QCOMPARE(manager->name(V | 1), QStringLiteral("New"));
        // The file holds the given bytes exactly, so loading had no need to alter it.
        QCOMPARE(manager->readChannelsDatabaseFile(), newBytes);

        // A write that cannot happen leaves the old file and reloads it.
        manager->setChannelsDatabaseFilePath(newer + "/below-a-file.db");
        // The new path lies below a regular file, where no file can be created.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        manager->loadFixedChannelsFromDatabaseData(current);
        QVERIFY(!manager->ready()); // the set-up cannot open a path below a file
    }

    // Equal bytes are skipped only while the manager is ready. Before the first load the same
    // bytes have to cause one, or the catalogue would stay empty.
    void equalBytesReloadWhileNotReady()
    {
        auto manager = catalogue(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'Only');")
                .arg(V | 1));
        QFile file(manager->channelsDatabasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSignalSpy ready(manager.get(), &ChannelManager::readyChanged);
        manager->loadFixedChannelsFromDatabaseData(file.readAll());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(manager->name(V | 1), QStringLiteral("Only"));
    }

    // sqlQuery() runs free SQL on the loaded databases and reports through a result model and an
    // error text, where "OK" stands for success and empty means nothing has been run.
    void diagnosticConsole()
    {
        auto manager = catalogue(
            QStringLiteral(
                "INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'A'), (%2, 'B');")
                .arg(V | 1)
                .arg(V | 2));
        manager->loadFixedChannelsFromDatabaseFile();
        QVERIFY(manager->sqlError().isEmpty());
        QSignalSpy spy(manager.get(), &ChannelManager::sqlErrorChanged);
        QAbstractItemModelTester tester(manager->queryResult(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager->sqlQuery(QStringLiteral("SELECT name FROM display_base ORDER BY name"));
        QCOMPARE(manager->sqlError(), QStringLiteral("OK"));
        QCOMPARE(manager->queryResult()->rowCount(), 2);
        manager->sqlQuery(QStringLiteral("SELECT 1"));
        // The second successful query leaves the text at "OK", so the change signal is not sent
        // again.
        QCOMPARE(spy.count(), 1);
        manager->sqlQuery(QStringLiteral("SELECT x FROM nowhere"));
        // A failing query clears the row left by the previous one, so old results are not shown
        // next to a new error.
        QCOMPARE(manager->queryResult()->rowCount(), 0);
        QVERIFY2(manager->sqlError().contains("no such table"), qPrintable(manager->sqlError()));
        QCOMPARE(spy.count(), 2);
        // The preferences schema is reachable on the same connection.
        manager->sqlQuery(QStringLiteral("SELECT count(*) FROM prefs.export_enabled"));
        QCOMPARE(manager->sqlError(), QStringLiteral("OK"));
    }

    // Loads the database made by the build and checks entries by their plain numbers: 16777316 is
    // V | 100, and 16842858 and 16908394 are indexes 1 and 2 of base 106.
    void shippedDatabase()
    {
        zktest::SqliteFixture dir;
        const QString copy = dir.path("channels.db");
        // Works on a copy, so the test leaves the built file as it is.
        QVERIFY(QFile::copy(QStringLiteral(ZK_BUILT_CHANNELS_DB), copy));
        ChannelManager manager(QStringLiteral("display_"), QStringLiteral("en_GB"));
        manager.setChannelsDatabaseFilePath(copy);
        manager.setPreferencesDatabaseFilePath(dir.path("prefs.db"));
        manager.loadFixedChannelsFromDatabaseFile();
        QVERIFY(manager.ready());
        QCOMPARE(manager.name(16777316), QStringLiteral("Engine Speed"));
        QCOMPARE(manager.name(16842858), QStringLiteral("Throttle Position 1"));
        QCOMPARE(manager.name(16908394), QStringLiteral("Throttle Position 2"));
        QCOMPARE(manager.name(553648130), QStringLiteral("None"));
        QCOMPARE(manager.units(16777317), QStringLiteral("°C"));
        QCOMPARE(manager.findChannelIdByVariableName("gear"), 16777328u);
        QCOMPARE(manager.findChannel(16777328)->enumValues.value(15), QStringLiteral("Reverse"));
        // 1090519140 is 0x40000000 | V | 100: the same base number as Engine Speed, but a
        // different channel because of bit 30.
        QVERIFY(manager.findChannel(1090519140)->isString);
        QVERIFY(manager.findChannel(553648131)->isEvent);
        QVERIFY(manager.fixedEnums()->rowCount() >= 5);
        QCOMPARE(manager.resolveChannelIdFromDbcTag(1001), 16777316u);
        QVERIFY(manager.availableUnits(16777317).contains(QStringLiteral("°F")));
        QVERIFY(manager.allChannels()->rowCount() > 50);
        // 256 is Qt::UserRole, the first role number open to applications. The first event row is
        // UNASSIGNED with identifier 0.
        QCOMPARE(manager.allEvents()->index(0, 0).data(256).toUInt(), 0u);
        // These identifiers must exist in the built database; the failure message prints the one
        // that is missing.
        for (uint32_t id : { 16779828u, 16779829u, 16777360u, 16779008u, 16842859u, 16777357u,
                             16777425u, 16777416u, 16777377u, 16777378u })
            QVERIFY2(manager.findChannel(id), qPrintable(QString::number(id)));

        manager.setLanguage(QStringLiteral("de_DE"));
        QCOMPARE(manager.name(16777316), QStringLiteral("Motordrehzahl"));
        QCOMPARE(manager.name(16777360), QStringLiteral("Fahrgeschwindigkeit"));
        // Here the view itself supplies the English name, unlike the one in translatedView, which
        // would leave the channel out.
        QCOMPARE(manager.name(16777320),
                 QStringLiteral("Fuel Pressure")); // no German text: English
    }

    // Columns whose stored type is not the declared one read as QVariant's conversions of the
    // values Qt's driver gives for them, whichever way the rows are fetched.
    void oddStorageClassesConvertAsQVariant()
    {
        // SQLite keeps a value that does not fit the declared column type, so these rows can hold
        // a blob as name, text in number columns and fractions in integer columns.
        zktest::CatalogueHarness c(QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, dec_places, units_id, display_min, display_max,
    is_event, interpolate, abbreviation, lowpass_frequency_hz)
VALUES (%1, X'204F696C20', '2x', 2.9, '5abc', 7, 'true', 0.4, NULL, '12'),
       (%2, 'Plain', 3.7, 'x', 1.5, -2, 2, 'false', 'P', 2);
)")
                                       .arg(V | 301)
                                       .arg(V | 302));
        const ChannelRecord *odd = c->findChannel(V | 301);
        QVERIFY(odd);
        QCOMPARE(odd->name, QVariant(QByteArray(" Oil ")).toString().trimmed());
        // The expected values are computed with QVariant because SQLite's own conversions differ:
        // it would read '2x' as 2, while QVariant wants the whole text to be a number and gives 0.
        QCOMPARE(odd->baseDecPlaces, QVariant(QStringLiteral("2x")).toInt());
        // QVariant rounds 2.9 to 3, whereas an integer read in SQLite would cut it to 2.
        QCOMPARE(odd->baseUnitsId, QVariant(2.9).toUInt());
        QCOMPARE(odd->displayMin, QVariant(QStringLiteral("5abc")).toDouble());
        QCOMPARE(odd->displayMax, 7.0);
        QCOMPARE(odd->isEvent, QVariant(QStringLiteral("true")).toBool());
        QCOMPARE(odd->interpolate, QVariant(0.4).toBool());
        // A NULL text has to stay a null string; an empty one would fail here.
        QVERIFY(odd->abbreviation.isNull());
        QCOMPARE(odd->lowpassHz, 12.0); // REAL affinity turns the text into a number

        const ChannelRecord *plain = c->findChannel(V | 302);
        QVERIFY(plain);
        QCOMPARE(plain->baseDecPlaces, QVariant(3.7).toInt());
        QCOMPARE(plain->baseUnitsId, QVariant(QStringLiteral("x")).toUInt());
        QCOMPARE(plain->displayMax, -2.0);
        QVERIFY(plain->isEvent); // any non-zero integer
        // The text 'false' converts to false, although it is a non-empty string.
        QCOMPARE(plain->interpolate, QVariant(QStringLiteral("false")).toBool());
    }

    // The prefix becomes part of the view names in SQL, so one that is not a plain name is
    // ignored. The manager then falls back to display_, and the catalogue still loads.
    void unsafeViewPrefixIsRefused()
    {
        // Set before the manager is created, so that a warning from the constructor is caught as
        // well.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring channel view prefix"));
        ChannelDatabaseOptions options;
        // The schema must use the fallback prefix, otherwise the load would find no views.
        options.viewPrefix = QStringLiteral("display_");
        auto manager = std::make_unique<ChannelManager>(QStringLiteral("x; DROP TABLE units; --"),
                                                        QStringLiteral("en"));
        zktest::SqliteFixture dir;
        const QString db = dir.create(
            "c.db",
            zktest::channelDatabaseSchema(options)
                + QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'A');")
                      .arg(V | 1));
        manager->setChannelsDatabaseFilePath(db);
        manager->setPreferencesDatabaseFilePath(dir.path("p.db"));
        manager->loadFixedChannelsFromDatabaseFile();
        // The name can only be found if the views under display_ were read.
        QCOMPARE(manager->name(V | 1), QStringLiteral("A"));
    }
};

// Supplies main() with the application object. The moc include that follows is needed because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestChannelCatalogue)
#include "tst_channelcatalogue.moc"
