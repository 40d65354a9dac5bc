// The machine runs every maths expression on every live batch: once warm, a run must not touch
// the heap. This executable counts every allocation of the process.

#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations { 0 };
}

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

using namespace zk::expr;

class TestVmAllocations : public QObject
{
    Q_OBJECT

private slots:
    void warmRunsAllocateNothing_data();
    void warmRunsAllocateNothing();
};

void TestVmAllocations::warmRunsAllocateNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "a * 2 + b";
    QTest::newRow("branches and pure calls") << "a > b ? math.Sin(a * 2) * b : -math.Sqrt(b + a)";
    QTest::newRow("locals") << "let t = a * 2; let u = t + b; t * u";
    QTest::newRow("windows") << "filter.Median(a, 1024) + filter.MovingAverage(b, 16) + "
                                "filter.WindowMax(a, 3)";
    QTest::newRow("timed") << "gen.Noise(1, 0, 7) + gen.Chirp(1, 3, 2, a)";
    // Each level leaves seven values on the stack under the next: 84 at the innermost.
    QString deep = "a";
    for (int i = 0; i < 12; ++i)
        deep = QStringLiteral("util.Coalesce(a, b, a, b, a, b, a, %1)").arg(deep);
    QTest::newRow("deeper than the inline stack") << deep;
}

void TestVmAllocations::warmRunsAllocateNothing()
{
    QFETCH(QString, text);
    std::string error;
    const auto program = compileExpression(text.toStdString(), { "a", "b" }, &error);
    QVERIFY2(program.has_value(), error.c_str());
    EvalState state(program->program()->slotCounts);
    double values[2] = { 1.0, 2.0 };
    const auto run = [&](int i) {
        values[0] = i * 0.5;
        return runProgram(*program->program(), state,
                          EvalInputs { values, 2, 0.01, i * 0.01, 0.0 });
    };
    run(0); // windows take their storage on their first call
    const long before = allocations.load();
    double sum = 0.0;
    for (int i = 1; i < 2000; ++i)
        sum += run(i);
    QCOMPARE(allocations.load() - before, 0L);
    volatile double sink = sum; // keep the runs
    Q_UNUSED(sink);
}

QTEST_APPLESS_MAIN(TestVmAllocations)
#include "tst_vmallocations.moc"
