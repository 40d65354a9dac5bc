/*
 * Replays sequences of calls against builtins that remember something between calls, such as
 * filters, integrators, timers and edge detectors, and checks each result bit for bit. An
 * EvalState is built from a count of slots per kind; every call names a builtin id and a slot in
 * that state, and takes its time step from EvalInputs. Each sequence runs twice with a reset
 * between, so state left over from the first pass shows up as a mismatch. Further tests cover
 * window length conversion, building, resetting and moving the state, separation of slots, and
 * refusal of bad ids and slots.
 */
#include "builtincatalogue.h"
#include "evalstate.h"
#include "statefulbuiltins.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zk::expr;

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

bool sameValue(double actual, double expected)
{
    // Deciding NaN first keeps its payload out of the result; the bit comparison that follows
    // separates +0 from -0.
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

// One call: { timeDelta, arguments..., expected result }.
using Step = QList<double>;
using Steps = QList<Step>;

// Reserves one slot of the kind that this id uses, so slot 0 is the one valid index for it. The
// array is indexed by kind and not by id, since several ids can share a kind, as the two
// integrators do.
StatefulSlotCounts oneSlotFor(std::uint16_t id)
{
    StatefulSlotCounts counts;
    counts[std::size_t(statefulSlotKind(id))] = 1;
    return counts;
}

QString describe(double v)
{
    // The suffix makes a sign mismatch on zero readable, since sameValue rejects it and the two
    // numbers could otherwise look the same in the message.
    return QString::number(v, 'g', 17) + (std::signbit(v) && v == 0.0 ? " (-0)" : "");
}

} // namespace

class TestStatefulBuiltins : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void windowLengthConversion_data();
    void windowLengthConversion();
    void stateBuildResetMove();
    void slotsAreIndependent();
    void integratorsShareOneList();
    void errors();
};

// The numbers between the time step and the expected result are passed as the builtin's arguments.
// Steps within a row depend on the ones before them, so inserting or reordering steps changes the
// later expectations.
void TestStatefulBuiltins::sequences_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Steps>("steps");

    // Smoothing factor for a step of 0.01 and a second argument of 1: 0.01 / (0.15915 + 0.01),
    // about 0.0591. It is written as a formula because the result is compared bit for bit, so the
    // order of operations matters.
    const double lowPassA = 0.01 / (1.0 / (1.0 * 6.283185307179586) + 0.01);

    QTest::newRow("Exponential alpha 0 acts as 0.001")
        << "filter"
        << "Exponential" << Steps { { 0.1, 0, 0, 0 }, { 0.1, 1, 0, 0.001 } };
    QTest::newRow("Exponential alpha 1 acts as 0.999")
        << "filter"
        << "Exponential" << Steps { { 0.1, 0, 1, 0 }, { 0.1, 1, 1, (1 - 0.999) * 0 + 0.999 * 1 } };
    // The first call also goes through the blend, with the input as its own previous value: 0.7 *
    // 0.1 + 0.3 * 0.1 lands just below 0.1. Returning the input directly on the first call would
    // fail this row.
    QTest::newRow("Exponential first call rounds")
        << "filter"
        << "Exponential" << Steps { { 0.1, 0.1, 0.3, 0.09999999999999999 } };
    QTest::newRow("Exponential NaN alpha") << "filter"
                                           << "Exponential" << Steps { { 0.1, 1, qnan, qnan } };
    // The mean covers the samples seen so far until the window is full; then the oldest drops out,
    // so the fourth result is (2 + 3 + 4) / 3 = 3.
    QTest::newRow("MovingAverage n 3")
        << "filter"
        << "MovingAverage"
        << Steps { { 0.1, 1, 3, 1 }, { 0.1, 2, 3, 1.5 }, { 0.1, 3, 3, 2 }, { 0.1, 4, 3, 3 } };
    // Going from length 3 to 4 discards the samples 1 and 2, so the third result is 10 alone and
    // the fourth is (10 + 20) / 2 = 15.
    QTest::newRow("MovingAverage length change restarts")
        << "filter"
        << "MovingAverage"
        << Steps { { 0.1, 1, 3, 1 }, { 0.1, 2, 3, 1.5 }, { 0.1, 10, 4, 10 }, { 0.1, 20, 4, 15 } };
    QTest::newRow("MovingAverage n 2.9 is 2")
        << "filter"
        << "MovingAverage"
        << Steps { { 0.1, 1, 2.9, 1 }, { 0.1, 2, 2.9, 1.5 }, { 0.1, 3, 2.9, 2.5 } };
    QTest::newRow("MovingAverage n NaN is 1")
        << "filter"
        << "MovingAverage" << Steps { { 0.1, 1, qnan, 1 }, { 0.1, 2, qnan, 2 } };
    // An even number of samples averages the middle two: 1 and 5 give 3, and 1, 2, 3, 5 give 2.5.
    QTest::newRow("Median n 4") << "filter"
                                << "Median"
                                << Steps { { 0.1, 5, 4, 5 },
                                           { 0.1, 1, 4, 3 },
                                           { 0.1, 3, 4, 3 },
                                           { 0.1, 2, 4, 2.5 } };
    // The sort needs an ordering that places NaN explicitly, because plain < is not a strict weak
    // ordering once NaN is present and std::sort would then have undefined behaviour.
    QTest::newRow("Median NaN sorts last") << "filter"
                                           << "Median"
                                           << Steps { { 0.1, 1, 3, 1 },
                                                      { 0.1, qnan, 3, qnan }, // (1 + NaN) / 2
                                                      { 0.1, 3, 3, 3 }, // 1, 3, NaN
                                                      { 0.1, 5, 3, 5 }, // 3, 5, NaN
                                                      { 0.1, 0, 3, 3 } }; // NaN has left the window
    QTest::newRow("Median all NaN")
        << "filter"
        << "Median" << Steps { { 0.1, qnan, 1, qnan }, { 0.1, 4, 1, 4 } };
    // The limits are rates per second, up 10 and down 5. With a step of 0.1 the output may rise by
    // 1 and fall by 0.5, so 100 gives 1 and -100 then gives 1 - 0.5 = 0.5.
    QTest::newRow("RateOfChange limits both ways")
        << "filter"
        << "RateOfChange"
        << Steps { { 0.1, 0, 10, 5, 0 }, { 0.1, 100, 10, 5, 1 }, { 0.1, -100, 10, 5, 0.5 } };
    // With the substituted step the largest rise is 10 * 0.01 = 0.1. Using zero itself would
    // freeze the output.
    QTest::newRow("RateOfChange zero step uses 0.01")
        << "filter"
        << "RateOfChange" << Steps { { 0, 0, 10, 5, 0 }, { 0, 100, 10, 5, 0.1 } };
    QTest::newRow("RateOfChange within limit passes")
        << "filter"
        << "RateOfChange" << Steps { { 0.1, 0, 10, 5, 0 }, { 0.1, 0.5, 10, 5, 0.5 } };
    // Both thresholds are inclusive: 20 switches on and 10 switches off. 15 keeps the present
    // output, and so does NaN, shown once while on and once while off.
    QTest::newRow("Schmitt 10..20")
        << "filter"
        << "Schmitt"
        << Steps { { 0.1, 15, 10, 20, 0 },   { 0.1, 20, 10, 20, 1 }, { 0.1, 15, 10, 20, 1 },
                   { 0.1, qnan, 10, 20, 1 }, { 0.1, 10, 10, 20, 0 }, { 0.1, qnan, 10, 20, 0 } };
    // 0.05 / 0.02 is 2.5, so a change takes effect on the third consecutive sample at the
    // threshold. The same holds for switching off at 0 in the last three steps.
    QTest::newRow("DelayedSchmitt needs three samples")
        << "filter"
        << "DelayedSchmitt"
        << Steps { { 0.02, 10, 0, 10, 0.05, 0.05, 0 }, { 0.02, 10, 0, 10, 0.05, 0.05, 0 },
                   { 0.02, 5, 0, 10, 0.05, 0.05, 0 }, // below: the count restarts
                   { 0.02, 10, 0, 10, 0.05, 0.05, 0 }, { 0.02, 10, 0, 10, 0.05, 0.05, 0 },
                   { 0.02, 10, 0, 10, 0.05, 0.05, 1 }, { 0.02, 0, 0, 10, 0.05, 0.05, 1 },
                   { 0.02, 0, 0, 10, 0.05, 0.05, 1 },  { 0.02, 0, 0, 10, 0.05, 0.05, 0 } };
    QTest::newRow("DelayedSchmitt negative step never counts")
        << "filter"
        << "DelayedSchmitt"
        << Steps { { -1, 10, 0, 10, 0.05, 0.05, 0 }, { -1, 10, 0, 10, 0.05, 0.05, 0 } };
    QTest::newRow("LowPass zero step uses 0.01")
        << "filter"
        << "LowPass" << Steps { { 0, 0, 1, 0 }, { 0, 1, 1, lowPassA } };
    // NaN needs care here: a test like step <= 0 is false for it, and the NaN would then stay in
    // the filter's stored output.
    QTest::newRow("LowPass NaN step uses 0.01")
        << "filter"
        << "LowPass" << Steps { { qnan, 0, 1, 0 }, { qnan, 1, 1, lowPassA } };
    QTest::newRow("LowPass first call is the input") << "filter"
                                                     << "LowPass" << Steps { { 0.1, 2.5, 5, 2.5 } };
    // The output moves when the input differs from it by at least the width. 0.5 is held at 0, 1
    // passes, and 1.5 is again just 0.5 away from the new output.
    QTest::newRow("Deadband width 1")
        << "filter"
        << "Deadband"
        << Steps { { 0.1, 0, 1, 0 }, { 0.1, 0.5, 1, 0 }, { 0.1, 1, 1, 1 }, { 0.1, 1.5, 1, 1 } };
    // The rate 10 with a step of 0.1 allows a change of 1 per call. A NaN input passes straight
    // through, and the next number is taken as it is, so NaN does not stick in the state.
    QTest::newRow("Ramp limits rate") << "filter"
                                      << "Ramp"
                                      << Steps { { 0.1, 0, 10, 0 },
                                                 { 0.1, 5, 10, 1 },
                                                 { 0.1, -5, 10, 0 },
                                                 { 0.1, qnan, 10, qnan },
                                                 { 0.1, 3, 10, 3 } };
    // The held peak falls by 10 * 0.1 = 1 per call, from 5 to 4 to 3, until an input above it,
    // here 7, replaces it.
    QTest::newRow("PeakHold decays")
        << "filter"
        << "PeakHold"
        << Steps { { 0.1, 5, 10, 5 }, { 0.1, 3, 10, 4 }, { 0.1, 0, 10, 3 }, { 0.1, 7, 10, 7 } };
    QTest::newRow("Previous")
        << "filter"
        << "Previous" << Steps { { 0.1, 1, 1 }, { 0.1, 2, 1 }, { 0.1, -0.0, 2 }, { 0.1, 3, -0.0 } };
    // The arguments are the condition and the value. The first call takes the value even though
    // the condition is false, as nothing is held yet; later a zero or NaN condition keeps the held
    // 5.
    QTest::newRow("HoldWhile") << "filter"
                               << "HoldWhile"
                               << Steps { { 0.1, 0, 3, 3 },
                                          { 0.1, 1, 5, 5 },
                                          { 0.1, 0, 6, 5 },
                                          { 0.1, qnan, 7, 5 },
                                          { 0.1, 1, 8, 8 } };
    // The blend factor is step / (tau + step) = 0.1 / 0.2 = 0.5. An exponential form, 1 - exp(-1),
    // would give about 0.632.
    QTest::newRow("ExponentialTau half step")
        << "filter"
        << "ExponentialTau" << Steps { { 0.1, 0, 0.1, 0 }, { 0.1, 1, 0.1, 0.5 } };
    QTest::newRow("WindowMin n 3") << "filter"
                                   << "WindowMin"
                                   << Steps { { 0.1, 3, 3, 3 },
                                              { 0.1, 1, 3, 1 },
                                              { 0.1, 2, 3, 1 },
                                              { 0.1, 5, 3, 1 },
                                              { 0.1, 6, 3, 2 } };
    // A NaN that is the oldest sample becomes the starting minimum, and no comparison against it
    // succeeds, so it stays the result until it leaves the window. In the next row the NaN comes
    // later, and its failed comparison just skips it.
    QTest::newRow("WindowMin NaN first sample")
        << "filter"
        << "WindowMin" << Steps { { 0.1, qnan, 2, qnan }, { 0.1, 1, 2, qnan }, { 0.1, 2, 2, 1 } };
    QTest::newRow("WindowMin NaN later sample skipped")
        << "filter"
        << "WindowMin" << Steps { { 0.1, 1, 2, 1 }, { 0.1, qnan, 2, 1 } };
    QTest::newRow("WindowMax n 3")
        << "filter"
        << "WindowMax"
        << Steps { { 0.1, 3, 3, 3 }, { 0.1, 1, 3, 3 }, { 0.1, 2, 3, 3 }, { 0.1, 1, 3, 2 } };
    QTest::newRow("WindowMax n 5000 holds a long window")
        << "filter"
        << "WindowMax" << Steps { { 0.1, 9, 5000, 9 }, { 0.1, 1, 5000, 9 }, { 0.1, 1, 5000, 9 } };
    // The increment is the first argument times the second, 2 * 0.5 = 1; the time step of 9 plays
    // no part. When the last argument is zero or NaN the sum is set to the third, 7, and the
    // following step continues from there to 8.
    QTest::newRow("Integrate") << "calc"
                               << "Integrate"
                               << Steps { { 9, 2, 0.5, 7, 1, 1 },
                                          { 9, 2, 0.5, 7, 1, 2 },
                                          { 9, 2, 0.5, 7, 0, 7 },
                                          { 9, 2, 0.5, 7, qnan, 7 },
                                          { 9, 2, 0.5, 7, 1, 8 } };
    // The stored sum itself is limited, not just the result. After -100 it stands at 0, so adding
    // 4 gives 4 at once; an unlimited sum would still be far below zero. The last step loads 20,
    // which is limited to 10 too.
    QTest::newRow("IntegrateClamped stays in range") << "calc"
                                                     << "IntegrateClamped"
                                                     << Steps { { 0.1, 30, 0.5, 0, 0, 10, 1, 10 },
                                                                { 0.1, -100, 1, 0, 0, 10, 1, 0 },
                                                                { 0.1, 4, 1, 0, 0, 10, 1, 4 },
                                                                { 0.1, 4, 1, 20, 0, 10, 0, 10 } };
    QTest::newRow("IntegrateClamped min above max gives min")
        << "calc"
        << "IntegrateClamped" << Steps { { 0.1, 1, 1, 0, 5, 2, 1, 5 } };
    // A zero or negative step gives 0 but still stores the input: the fifth result is (5 - 4) /
    // 0.5 = 2, measured from the 4 seen at step -1. A NaN step is not caught and gives NaN.
    QTest::newRow("Differentiate")
        << "calc"
        << "Differentiate" << Steps { { 0.1, 1, 0 }, { 0.1, 2, 10 }, { 0, 3, 0 },
                                      { -1, 4, 0 },  { 0.5, 5, 2 },  { qnan, 6, qnan } };
    // The arguments are run and reset. A negative step adds nothing, a stopped timer keeps its
    // 0.2, and reset gives 0 without adding the current step, even while run is set.
    QTest::newRow("Timer") << "calc"
                           << "Timer" << Steps { { 0.1, 1, 0, 0.1 }, { 0.1, 1, 0, 0.2 },
                                                 { -1, 1, 0, 0.2 },  { 0.1, 0, 0, 0.2 },
                                                 { 0.1, 1, 1, 0 },   { 0.25, 1, 0, 0.25 } };
    // The arguments are the value, set and reset. The value passes through until set captures it;
    // reset releases it again. When both are given, set wins: 10 is captured and still returned
    // when the input is 11.
    QTest::newRow("Latch") << "calc"
                           << "Latch" << Steps { { 0.1, 5, 0, 0, 5 },  { 0.1, 6, 1, 0, 6 },
                                                 { 0.1, 7, 0, 0, 6 },  { 0.1, 8, 0, 1, 8 },
                                                 { 0.1, 9, 0, 0, 9 },  { 0.1, 10, 1, 1, 10 },
                                                 { 0.1, 11, 0, 0, 10 } };
    // The remembered condition starts as false, so a first true counts as an edge. Nonzero values
    // such as 2 are true and NaN is false, which is why the 1 after NaN fires again.
    QTest::newRow("Rising fires on a first true")
        << "calc"
        << "Rising" << Steps { { 0.1, 1, 1 }, { 0.1, 1, 0 },    { 0.1, 0, 0 },
                               { 0.1, 2, 1 }, { 0.1, qnan, 0 }, { 0.1, 1, 1 } };
    QTest::newRow("Falling never fires first")
        << "calc"
        << "Falling"
        << Steps { { 0.1, 0, 0 }, { 0.1, 1, 0 }, { 0.1, 0, 1 }, { 0.1, 1, 0 }, { 0.1, qnan, 1 } };
    // Reset clears the count before the edge is examined: with the condition unchanged the result
    // is 0, but a rising edge in the same call, as in the last step, gives 1.
    QTest::newRow("EdgeCount") << "calc"
                               << "EdgeCount"
                               << Steps { { 0.1, 1, 0, 1 }, { 0.1, 1, 0, 1 }, { 0.1, 0, 0, 1 },
                                          { 0.1, 1, 0, 2 }, { 0.1, 1, 1, 0 }, { 0.1, 0, 0, 0 },
                                          { 0.1, 1, 1, 1 } };
}

void TestStatefulBuiltins::sequences()
{
    QFETCH(QString, ns);
    QFETCH(QString, name);
    QFETCH(Steps, steps);

    const auto id = findBuiltin(ns.toStdString(), name.toStdString());
    QVERIFY(id.has_value());
    // A fresh state per row keeps one builtin's history out of the next.
    EvalState state(oneSlotFor(*id));

    // The second pass after reset must repeat the first exactly.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            // The time step and the expected result take two entries. Each row must supply the
            // full argument list, so a missing number is reported here and is not mistaken for a
            // wrong result.
            QCOMPARE(qsizetype(step.size() - 2), qsizetype(builtinInfo(*id).maxArgs));
            EvalInputs inputs;
            inputs.timeDelta = step.front();
            // The pointer skips the time step and the count leaves out the expected result, so the
            // builtin sees just its arguments.
            const double got = callStatefulBuiltin(*id, 0, state, inputs, step.constData() + 1,
                                                   std::size_t(step.size() - 2));
            if (!sameValue(got, step.back())) {
                QFAIL(qPrintable(QStringLiteral("pass %1 step %2: got %3, expected %4")
                                     .arg(pass)
                                     .arg(i)
                                     .arg(describe(got), describe(step.back()))));
            }
        }
        state.reset();
    }
}

// The length is truncated toward zero and limited to 1..1024, while a value that does not fit an
// int becomes 1. So 5000 gives 1024 but 3e9 gives 1.
void TestStatefulBuiltins::windowLengthConversion_data()
{
    QTest::addColumn<double>("n");
    QTest::addColumn<int>("length");
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("-5") << -5.0 << 1;
    QTest::newRow("NaN") << qnan << 1;
    QTest::newRow("inf") << inf << 1;
    QTest::newRow("-inf") << -inf << 1;
    QTest::newRow("3e9") << 3e9 << 1;
    QTest::newRow("-3e9") << -3e9 << 1;
    // This truncates to 2147483647, the largest int, and is then capped; 2^31 on the next row is
    // the first value too large. The range must be tested before the cast, as converting an
    // out-of-range double to int is undefined behaviour.
    QTest::newRow("2^31 - 0.5 truncates in range") << 2147483647.5 << 1024;
    QTest::newRow("2^31") << 2147483648.0 << 1;
    QTest::newRow("2.9") << 2.9 << 2;
    QTest::newRow("0.9") << 0.9 << 1;
    QTest::newRow("1024.7") << 1024.7 << 1024;
    QTest::newRow("5000") << 5000.0 << 1024;
}

void TestStatefulBuiltins::windowLengthConversion()
{
    QFETCH(double, n);
    QFETCH(int, length);
    QCOMPARE(windowLength(n), length);
}

void TestStatefulBuiltins::stateBuildResetMove()
{
    StatefulSlotCounts counts;
    // These indices are slot kinds, not builtin ids; the ids used in the calls below are the named
    // constants.
    counts[2] = 3; // Median
    counts[15] = 2; // integrators
    counts[21] = 1; // EdgeCount
    EvalState state(counts);
    QCOMPARE(state.median.size(), size_t(3));
    QCOMPARE(state.integrate.size(), size_t(2));
    QCOMPARE(state.edgeCount.size(), size_t(1));
    QVERIFY(state.exponential.empty());
    QVERIFY(state.counts() == counts);

    EvalInputs inputs;
    const double median[2] = { 4, 8 };
    callStatefulBuiltin(builtin::FilterMedian, 2, state, inputs, median, 2);
    // The buffer takes its full window length of 8 on the first call, although one sample has been
    // stored.
    QCOMPARE(state.median[2].buffer.size(), size_t(8));
    const double integrate[4] = { 1, 1, 0, 1 };
    callStatefulBuiltin(builtin::CalcIntegrate, 1, state, inputs, integrate, 4);
    QCOMPARE(state.integrate[1], 1.0);

    state.reset();
    // Reset clears what the slots hold but keeps their number, so slot indices remain valid for
    // later calls.
    QCOMPARE(state.median.size(), size_t(3));
    QVERIFY(state.median[2].buffer.empty());
    // The memory must be given back as well. Calling clear() on a std::vector would leave its
    // capacity unchanged.
    QCOMPARE(state.median[2].buffer.capacity(), size_t(0));
    QCOMPARE(state.median[2].capacity, 0);
    QCOMPARE(state.integrate[1], 0.0);

    // Puts a nonzero sum back after the reset, so the move below has a value whose arrival can be
    // checked.
    callStatefulBuiltin(builtin::CalcIntegrate, 1, state, inputs, integrate, 4);
    EvalState moved(std::move(state));
    QCOMPARE(moved.integrate[1], 1.0);
    QVERIFY(moved.counts() == counts);
    // The source must end up with no slots, which shows that the lists were handed over and not
    // copied.
    QVERIFY(state.integrate.empty());
    QVERIFY(state.median.empty());

    EvalState assigned;
    assigned = std::move(moved);
    QCOMPARE(assigned.integrate.size(), size_t(2));
    QCOMPARE(assigned.median.size(), size_t(3));
    QVERIFY(moved.integrate.empty());
}

// Two slots of the same builtin are called alternately. The third call must return 1, the last
// input of slot 0; a shared history would return 2.
void TestStatefulBuiltins::slotsAreIndependent()
{
    StatefulSlotCounts counts;
    counts[10] = 2; // Previous
    EvalState state(counts);
    EvalInputs inputs;
    const double one = 1, two = 2, three = 3;
    QCOMPARE(callStatefulBuiltin(builtin::FilterPrevious, 0, state, inputs, &one, 1), 1.0);
    QCOMPARE(callStatefulBuiltin(builtin::FilterPrevious, 1, state, inputs, &two, 1), 2.0);
    QCOMPARE(callStatefulBuiltin(builtin::FilterPrevious, 0, state, inputs, &three, 1), 1.0);
    QCOMPARE(callStatefulBuiltin(builtin::FilterPrevious, 1, state, inputs, &three, 1), 2.0);
}

// Integrate and IntegrateClamped draw their slots from the same kind, so two uses in one program
// need two different indices. Giving both index 0 would make them add to one sum.
void TestStatefulBuiltins::integratorsShareOneList()
{
    StatefulSlotCounts counts;
    counts[15] = 2;
    EvalState state(counts);
    EvalInputs inputs;
    const double integrate[4] = { 2, 1, 0, 1 };
    const double clamped[6] = { 3, 1, 0, 0, 100, 1 };
    QCOMPARE(callStatefulBuiltin(builtin::CalcIntegrate, 0, state, inputs, integrate, 4), 2.0);
    QCOMPARE(callStatefulBuiltin(builtin::CalcIntegrateClamped, 1, state, inputs, clamped, 6), 3.0);
    QCOMPARE(state.integrate[0], 2.0);
    QCOMPARE(state.integrate[1], 3.0);
}

void TestStatefulBuiltins::errors()
{
    StatefulSlotCounts counts;
    counts[0] = 1;
    EvalState state(counts);
    EvalInputs inputs;
    const double args[8] = {};
    // Returns the exception text, or an empty string when the call succeeds, so an accepted id or
    // slot fails the comparison.
    const auto message = [&](std::uint16_t id, std::uint16_t slot) {
        try {
            callStatefulBuiltin(id, slot, state, inputs, args, 2);
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // 30 and 54 lie directly outside the stateful range 31..53, so both ends of the range check
    // are exercised.
    QCOMPARE(message(30, 0), QStringLiteral("unknown stateful builtin"));
    QCOMPARE(message(54, 0), QStringLiteral("unknown stateful builtin"));
    QCOMPARE(message(64, 0), QStringLiteral("unknown stateful builtin"));
    // A state built for another program has no such slot: refused, nothing written.
    QCOMPARE(message(builtin::FilterExponential, 1), QStringLiteral("stateful slot out of range"));
    // This state has no LowPass slots at all, so even index 0 must be refused.
    QCOMPARE(message(builtin::FilterLowPass, 0), QStringLiteral("stateful slot out of range"));
    // The one existing slot must be untouched after the refused calls, so the slot check has to
    // come before any write.
    QVERIFY(!state.exponential[0].initialized);
}

QTEST_APPLESS_MAIN(TestStatefulBuiltins)
#include "tst_statefulbuiltins.moc"
