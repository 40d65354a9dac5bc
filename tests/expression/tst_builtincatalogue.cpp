/*
 * Pins the numeric ids, kinds and argument ranges of the builtin functions, and the search that
 * turns a namespace and a name into an id. Two of the tests are table-driven, each fed by the slot
 * of the same name ending in _data, while rowsInIdOrder walks the whole table. The expected values
 * are literals, so renumbering a builtin fails here even when the rest of the program still agrees
 * with itself. The tests share no state and can run in any order.
 */
#include "builtincatalogue.h"

#include <QtTest>

using namespace zk::expr;

class TestBuiltinCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void rowsInIdOrder();
    void kindsAndArgumentRanges_data();
    void kindsAndArgumentRanges();
};

void TestBuiltinCatalogue::lookup_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id"); // -1: not found

    QTest::newRow("math.Sin") << "math"
                              << "Sin" << 0;
    QTest::newRow("case matters") << "math"
                                  << "sin" << -1;
    QTest::newRow("namespace case matters") << "Math"
                                            << "Sin" << -1;
    QTest::newRow("empty namespace") << ""
                                     << "Sin" << -1;
    // Two namespaces have a Ramp, so the name alone does not decide: gen gives 72 and filter gives
    // 39.
    QTest::newRow("gen.Ramp is timed") << "gen"
                                       << "Ramp" << 72;
    QTest::newRow("filter.Ramp is stateful") << "filter"
                                             << "Ramp" << 39;
    QTest::newRow("namespace must fit") << "gen"
                                        << "Sin" << -1;
    // This row and the next catch a comparison that stops at the end of the shorter text.
    QTest::newRow("prefix of a name") << "math"
                                      << "Si" << -1;
    QTest::newRow("longer than a name") << "math"
                                        << "Sinh" << -1;
    QTest::newRow("util.DistanceDelta") << "util"
                                        << "DistanceDelta" << 64;
    QTest::newRow("last row") << "gen"
                              << "Chirp" << 74;
    QTest::newRow("math.PI is no builtin") << "math"
                                           << "PI" << -1;
}

void TestBuiltinCatalogue::lookup()
{
    QFETCH(QString, ns);
    QFETCH(QString, name);
    QFETCH(int, id);
    // The byte arrays must outlive the call below, which receives only their pointers and lengths.
    const QByteArray n = ns.toUtf8();
    const QByteArray f = name.toUtf8();
    const auto found
        = findBuiltin({ n.constData(), size_t(n.size()) }, { f.constData(), size_t(f.size()) });
    if (id < 0) {
        QVERIFY(!found.has_value());
    } else {
        QVERIFY(found.has_value());
        QCOMPARE(int(*found), id);
    }
}

void TestBuiltinCatalogue::rowsInIdOrder()
{
    const auto &rows = allBuiltins();
    // Ids run from 0 to 74, so adding a builtin changes this count.
    QCOMPARE(rows.size(), size_t(75));
    QCOMPARE(&allBuiltins(), &rows); // built once
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row's position must equal its id. The fallback 999 used below lies outside 0 to 74, so
        // a failed search cannot pass for a match.
        QCOMPARE(rows[i].id, std::uint16_t(i));
        QCOMPARE(builtinInfo(std::uint16_t(i)).name, rows[i].name);
        // Every row is reachable by its own qualified name.
        QCOMPARE(findBuiltin(rows[i].ns, rows[i].name).value_or(999), std::uint16_t(i));
        QVERIFY(rows[i].minArgs >= 1 && rows[i].minArgs <= rows[i].maxArgs);
    }
}

void TestBuiltinCatalogue::kindsAndArgumentRanges_data()
{
    QTest::addColumn<int>("id");
    // Kinds are compared as plain numbers: 0 is pure, 1 is stateful and 2 is timed.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minArgs");
    QTest::addColumn<int>("maxArgs");

    // The rows sit on both sides of the kind borders at 30/31, 53/54 and 63/64, where an inserted
    // or moved builtin shows first.
    QTest::newRow("math.IsInf last pure of math") << 30 << 0 << 1 << 1;
    QTest::newRow("filter.Exponential first stateful") << 31 << 1 << 2 << 2;
    QTest::newRow("filter.DelayedSchmitt") << 36 << 1 << 5 << 5;
    QTest::newRow("calc.IntegrateClamped") << 47 << 1 << 6 << 6;
    QTest::newRow("calc.EdgeCount last stateful") << 53 << 1 << 2 << 2;
    QTest::newRow("util.IfNaN pure again") << 54 << 0 << 2 << 2;
    QTest::newRow("util.Coalesce") << 60 << 0 << 2 << 8;
    QTest::newRow("util.Piecewise") << 63 << 0 << 5 << 13;
    QTest::newRow("util.DistanceDelta timed") << 64 << 2 << 1 << 1;
    QTest::newRow("gen.Square optional duty") << 67 << 2 << 3 << 4;
    QTest::newRow("gen.Chirp") << 74 << 2 << 4 << 4;
}

void TestBuiltinCatalogue::kindsAndArgumentRanges()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(int, minArgs);
    QFETCH(int, maxArgs);
    const BuiltinInfo &row = builtinInfo(std::uint16_t(id));
    QCOMPARE(int(row.kind), kind);
    QCOMPARE(int(row.minArgs), minArgs);
    QCOMPARE(int(row.maxArgs), maxArgs);
}

QTEST_APPLESS_MAIN(TestBuiltinCatalogue)
#include "tst_builtincatalogue.moc"
