/*
 * Checks the data that a compiled program carries: what a move leaves behind, how stateful
 * builtins map to slot counters, and which numbers count as true. The slot kind from
 * statefulSlotKind is the index into slotCounts, so the mapping and the counters have to agree.
 * Each test builds its own data, and the order of the tests does not matter.
 */
#include "builtincatalogue.h"
#include "bytecode.h"
#include "compiledprogram.h"
#include "statefulslotcounts.h"

#include <QtTest>
#include <limits>

using namespace zk::expr;

class TestCompiledProgram : public QObject
{
    Q_OBJECT

private slots:
    void moveLeavesSourceEmpty();
    void slotKindsCoverEveryStatefulBuiltin();
    void truth_data();
    void truth();
};

void TestCompiledProgram::moveLeavesSourceEmpty()
{
    CompiledProgram source;
    source.bytecode = { std::uint8_t(Opcode::Const), 0, 0 };
    source.constantPool = { 2.5 };
    // The counters and localCount get non-zero values because a plain member-by-member move would
    // copy the number in localCount and leave it in the source.
    source.slotCounts[15] = 2;
    source.variableIndex = { { "x", 0 } };
    source.localCount = 3;

    CompiledProgram target;
    // Move assignment is tested here and move construction further down, since each needs its own
    // clearing of the source.
    target = std::move(source);
    QCOMPARE(target.bytecode.size(), size_t(3));
    QCOMPARE(target.constantPool.front(), 2.5);
    QCOMPARE(target.slotCounts[15], std::uint16_t(2));
    QCOMPARE(target.variableIndex.at("x"), std::uint16_t(0));
    QCOMPARE(target.localCount, std::uint16_t(3));

    QVERIFY(source.bytecode.empty());
    QVERIFY(source.constantPool.empty());
    QVERIFY(source.slotCounts == StatefulSlotCounts {});
    QVERIFY(source.variableIndex.empty());
    QCOMPARE(source.localCount, std::uint16_t(0));

    CompiledProgram constructed(std::move(target));
    QCOMPARE(constructed.localCount, std::uint16_t(3));
    QCOMPARE(target.localCount, std::uint16_t(0));
    QVERIFY(target.slotCounts == StatefulSlotCounts {});
}

void TestCompiledProgram::slotKindsCoverEveryStatefulBuiltin()
{
    // Every stateful row has a kind; the only shared kind is the two integrators'.
    std::array<int, statefulKindCount> users {};
    for (const BuiltinInfo &row : allBuiltins()) {
        const int k = statefulSlotKind(row.id);
        // Both directions are checked: a stateful builtin must have a kind, and any other must
        // give -1.
        QCOMPARE(k >= 0, row.kind == BuiltinKind::Stateful);
        if (k >= 0)
            ++users[std::size_t(k)];
    }
    // A kind with no user would be a dead counter, and an unexpected second user would mix the
    // slots of two builtins.
    for (std::size_t k = 0; k < statefulKindCount; ++k)
        QCOMPARE(users[k], k == 15 ? 2 : 1);
    QCOMPARE(statefulSlotKind(builtin::FilterExponential), 0);
    QCOMPARE(statefulSlotKind(builtin::CalcIntegrateClamped), 15);
    QCOMPARE(statefulSlotKind(builtin::CalcDifferentiate), 16);
    QCOMPARE(statefulSlotKind(builtin::CalcEdgeCount), 21);
    // The first id past the table is not an error here; it simply has no kind.
    QCOMPARE(statefulSlotKind(builtinCount), -1);
}

void TestCompiledProgram::truth_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("truthy");
    QTest::newRow("0") << 0.0 << false;
    QTest::newRow("-0") << -0.0 << false;
    // NaN is false here, unlike in a C++ condition, where it converts to true.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    // There is no tolerance around zero: even the smallest positive double is true.
    QTest::newRow("tiny") << std::numeric_limits<double>::denorm_min() << true;
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << true;
}

void TestCompiledProgram::truth()
{
    QFETCH(double, value);
    QFETCH(bool, truthy);
    QCOMPARE(isTruthy(value), truthy);
}

QTEST_APPLESS_MAIN(TestCompiledProgram)
#include "tst_compiledprogram.moc"
