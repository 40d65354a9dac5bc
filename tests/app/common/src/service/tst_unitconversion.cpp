/*
 * Loads UnitConversion from small SQLite files and checks its lookups, conversions and dump. Each
 * test passes a script to open, which writes a file and points the one default connection at it.
 * load reads the units and then the conversions, and replaces a table only when its query
 * succeeds, so a failed load can leave either or both as they were. A conversion computes (value +
 * pre-offset) * multiplier + post-offset, and works only in the direction stored.
 */
#include "sqlitefixture.h"
#include "unitconversion.h"

#include <QSqlDatabase>
#include <QTest>
#include <cmath>

namespace {

// Rows are inserted into conversions, but load reads unit_conversions_all, so the view has to
// expose the same columns.
const char *schema = R"(
CREATE TABLE units (id INTEGER PRIMARY KEY, symbol TEXT);
CREATE TABLE conversions (from_unit INTEGER, to_unit INTEGER, offset_pre_multiply REAL,
    multiplier REAL, offset_post_multiply REAL, precision_adjust INTEGER);
CREATE VIEW unit_conversions_all AS SELECT * FROM conversions;
)";

} // namespace

class TestUnitConversion : public QObject
{
    Q_OBJECT

    zktest::SqliteFixture m_fixture;

    // Returns the default connection, opened on a new file. Failures end the whole run through
    // qFatal, because QVERIFY returns without a value and cannot be used in a function that
    // returns one.
    QSqlDatabase open(const QString &fileName, const QString &sql)
    {
        const QString path = m_fixture.create(fileName, sql);
        if (path.isEmpty())
            qFatal("fixture failed: %s", qPrintable(m_fixture.lastError()));
        QSqlDatabase db = QSqlDatabase::database();
        // A new file name has no effect on a connection that is already open, and database() may
        // itself have opened it. This also closes the previous test's file, so anything loaded
        // earlier must live in memory.
        db.close();
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open fixture");
        return db;
    }

private Q_SLOTS:
    // Adding the driver without a connection name creates the default connection that open
    // fetches, so this has to run first.
    void initTestCase() { QSqlDatabase::addDatabase(QStringLiteral("QSQLITE")); }

    void convertsThroughStoredPairsOnly()
    {
        UnitConversion uc;
        QVERIFY(uc.load(open("basic.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'degC'), (2, 'degF'), (3, 'K'), (4, 'km/h'), (5, 'mph');
            INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0);
            INSERT INTO conversions VALUES (2, 3, -32, 0.5, 0, NULL);
            INSERT INTO conversions VALUES (4, 5, 0, 0.621371, 0, 1);
        )")));
        // (100 + 0) * 1.8 + 32 = 212. The reverse is not derived from this row: with only 1 to 2
        // stored, 2 to 1 has no result.
        QCOMPARE(uc.convert(1, 2, 100).value(), 212.0);
        QVERIFY(!uc.convert(2, 1, 212).has_value());
        // The offset applies before the multiplication.
        QCOMPARE(uc.convert(2, 3, 212).value(), 90.0);
        // A unit does not convert to itself without a row, and 1 to 3 is not chained through 2
        // although both steps are stored.
        QVERIFY(!uc.convert(5, 5, 1).has_value());
        QVERIFY(!uc.convert(1, 3, 1).has_value());

        QCOMPARE(uc.precisionAdjust(4, 5), 1);
        // The NULL in this row reads as 0, the same answer an unknown pair gives below.
        // conversionFactors is the call that tells a missing pair apart.
        QCOMPARE(uc.precisionAdjust(2, 3), 0);
        QCOMPARE(uc.precisionAdjust(9, 9), 0);
        QVERIFY(!uc.conversionFactors(9, 9).has_value());
        QCOMPARE(uc.conversionFactors(1, 2)->multiplier, 1.8);
        QCOMPARE(uc.conversionFactors(1, 2)->offsetPostMultiply, 32.0);

        QCOMPARE(uc.availableConversions(1), QSet<int> { 2 });
        QVERIFY(uc.availableConversions(3).isEmpty());
    }

    void unitLookups()
    {
        UnitConversion uc;
        QVERIFY(uc.load(open("lookups.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'bar'), (2, 'kPa'), (7, 'V');
        )")));
        QCOMPARE(uc.unitName(2), QStringLiteral("kPa"));
        QVERIFY(uc.unitName(99).isNull());
        QCOMPARE(uc.unitId(QStringLiteral("kPa")), 2);
        // Symbols match by exact case. An unknown or null symbol gives -1, whereas an unknown id
        // gives a null string.
        QCOMPARE(uc.unitId(QStringLiteral("kpa")), -1);
        QCOMPARE(uc.unitId(QString()), -1);
        QCOMPARE(uc.unitId(QStringLiteral("v")), -1);
    }

    void laterRowsReplace()
    {
        UnitConversion uc;
        QVERIFY(uc.load(open("dupes.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'a');
            INSERT INTO conversions VALUES (1, 2, 0, 2, 0, 0);
            INSERT INTO conversions VALUES (1, 2, 0, 3, 1, 2);
        )")));
        // The second row replaces the first completely: 1 * 3 + 1 = 4, where the first would give
        // 2. Its precision comes with it, and the target is listed once.
        QCOMPARE(uc.convert(1, 2, 1).value(), 4.0);
        QCOMPARE(uc.precisionAdjust(1, 2), 2);
        QCOMPARE(uc.availableConversions(1).size(), 1);
    }

    void zeroMultiplierRowIsSkipped()
    {
        UnitConversion uc;
        // The expected message has to be announced before load prints it, and the test fails if it
        // never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "Skipping unit conversion with multiplier 0 from unit 1 to unit 3");
        QVERIFY(uc.load(open("zero.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'a'), (2, 'b'), (3, 'c');
            INSERT INTO conversions VALUES (1, 2, 0, 2, 0, 0);
            INSERT INTO conversions VALUES (1, 3, 5, 0, 1, 0);
        )")));
        // Had the row been kept, any input would become 1, as in (10 + 5) * 0 + 1. The pair is
        // absent from every lookup, while the other row of the same load still works.
        QVERIFY(!uc.convert(1, 3, 10).has_value());
        QVERIFY(!uc.conversionFactors(1, 3).has_value());
        QCOMPARE(uc.availableConversions(1), QSet<int> { 2 });
        QCOMPARE(uc.convert(1, 2, 10).value(), 20.0);
    }

    void dumpListsEveryTable()
    {
        UnitConversion uc;
        QVERIFY(uc.load(open("dump.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'degC');
            INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0);
        )")));
        QTest::ignoreMessage(QtInfoMsg, "Unit Conversion Info");
        QTest::ignoreMessage(QtInfoMsg, "\nAll Units");
        QTest::ignoreMessage(QtInfoMsg, "    1 \"degC\"");
        QTest::ignoreMessage(QtInfoMsg, "\nAll Available Conversion");
        QTest::ignoreMessage(QtInfoMsg, "    1  ->  QSet(2)");
        QTest::ignoreMessage(QtInfoMsg, "\nConversion Factors");
        // The factors print as multiplier, pre-offset, post-offset and precision, which is not the
        // column order of the table.
        QTest::ignoreMessage(QtInfoMsg, "    std::pair(1,2) 1.8 0 32 0");
        uc.dump();
    }

    void failedQueriesKeepTables()
    {
        UnitConversion uc;
        QVERIFY(uc.load(open("good.db", QString::fromLatin1(schema) + R"(
            INSERT INTO units VALUES (1, 'a');
            INSERT INTO conversions VALUES (1, 2, 0, 2, 0, 0);
        )")));

        // No units table: neither table changes and the conversions query is not run.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no such table: units"));
        // The conversions table here is present but empty, so running its query would wipe the
        // pair 1 to 2. That the pair survives shows load stopped after the first failure.
        QVERIFY(!uc.load(open("nounits.db", R"(
            CREATE TABLE unit_conversions_all (from_unit, to_unit, offset_pre_multiply,
                multiplier, offset_post_multiply, precision_adjust);
        )")));
        QCOMPARE(uc.unitName(1), QStringLiteral("a"));
        QCOMPARE(uc.convert(1, 2, 1).value(), 2.0);

        // Units present, conversions missing: units replaced, conversions kept.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no such table: unit_conversions_all"));
        QVERIFY(!uc.load(open("noconv.db",
                              "CREATE TABLE units (id, symbol); "
                              "INSERT INTO units VALUES (5, 'e');")));
        // The units were replaced and not merged, so unit 1 is gone although a conversion from it
        // still works. After a false result the two tables may come from different files.
        QVERIFY(uc.unitName(1).isNull());
        QCOMPARE(uc.unitName(5), QStringLiteral("e"));
        QCOMPARE(uc.convert(1, 2, 1).value(), 2.0);
    }
};

QTEST_GUILESS_MAIN(TestUnitConversion)
#include "tst_unitconversion.moc"
