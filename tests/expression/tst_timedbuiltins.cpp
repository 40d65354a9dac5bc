/*
 * Checks the builtins that depend on a run's time and step by calling them directly, with no
 * expression compiled. A table row names a builtin and gives its arguments, the two times and the
 * expected result; call() turns the name into an id and invokes it, and sameValue() judges the
 * outcome bit by bit. Noise has its own slot because its rules relate several calls to each other,
 * and the hash and phase helpers are also tested alone. The last pair of slots passes ids that
 * must be refused with an exception.
 */
#include "builtincatalogue.h"
#include "timedbuiltins.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zk::expr;

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double twoPi = 6.283185307179586;

// Compares bit patterns, so 0.0 and -0.0 differ and no rounding is forgiven, while an expected NaN
// accepts a NaN with any payload. A formula given as the expected value must therefore group its
// operations so that it rounds to the very same double.
bool sameValue(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

// A name missing from the catalogue throws std::logic_error, not std::runtime_error, which keeps a
// mistyped row apart from the error unknownIds() waits for. args is held by value until the
// return, so the pointer passed on stays valid during the call.
double call(const char *ns, const char *name, QList<double> args, double t, double dt)
{
    const auto id = findBuiltin(ns, name);
    if (!id)
        throw std::logic_error("no such builtin");
    EvalInputs inputs;
    inputs.totalTime = t;
    inputs.timeDelta = dt;
    return callTimedBuiltin(*id, inputs, args.constData(), std::size_t(args.size()));
}

} // namespace

class TestTimedBuiltins : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void noise();
    void hashAndPhase();
    void unknownIds_data();
    void unknownIds();
};

void TestTimedBuiltins::values_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("expected");

    using L = QList<double>;
    // 20 * 0.05 = 1; the total time of 7 plays no part.
    QTest::newRow("DistanceDelta") << "util"
                                   << "DistanceDelta" << L { 20 } << 7.0 << 0.05 << 1.0;
    QTest::newRow("DistanceDelta negative step")
        << "util"
        << "DistanceDelta" << L { 20 } << 7.0 << -0.05 << -1.0;
    // The arguments are frequency, amplitude and offset: a quarter period gives sin = 1, and 1 * 2
    // + 1 = 3.
    QTest::newRow("Sine quarter period") << "gen"
                                         << "Sine" << L { 1, 2, 1 } << 0.25 << 0.1 << 3.0;
    QTest::newRow("Sine at 0") << "gen"
                               << "Sine" << L { 1, 2, 1 } << 0.0 << 0.1 << 1.0;
    QTest::newRow("Cosine at 0") << "gen"
                                 << "Cosine" << L { 1, 2, 1 } << 0.0 << 0.1 << 3.0;
    QTest::newRow("Sine zero frequency") << "gen"
                                         << "Sine" << L { 0, 2, 1 } << 0.3 << 0.1 << 1.0;
    // Without a fourth argument the duty is one half, so phase 0.25 is high and phase 0.75 is low.
    QTest::newRow("Square high half") << "gen"
                                      << "Square" << L { 1, 1, 0 } << 0.25 << 0.1 << 1.0;
    QTest::newRow("Square low half") << "gen"
                                     << "Square" << L { 1, 1, 0 } << 0.75 << 0.1 << 0.0;
    // A duty of 1 acts as slightly less than 1, and a duty of 0 as slightly more than 0, so
    // neither makes the wave constant. These four rows probe just inside and just outside both
    // limits.
    QTest::newRow("Square duty 1 still low at 0.9995")
        << "gen"
        << "Square" << L { 1, 1, 0, 1 } << 0.9995 << 0.1 << 0.0;
    QTest::newRow("Square duty 1 high at 0.998")
        << "gen"
        << "Square" << L { 1, 1, 0, 1 } << 0.998 << 0.1 << 1.0;
    QTest::newRow("Square duty 0 high at 0.0005")
        << "gen"
        << "Square" << L { 1, 1, 0, 0 } << 0.0005 << 0.1 << 1.0;
    QTest::newRow("Square duty 0 low at 0.002")
        << "gen"
        << "Square" << L { 1, 1, 0, 0 } << 0.002 << 0.1 << 0.0;
    QTest::newRow("Square NaN duty is 0.001")
        << "gen"
        << "Square" << L { 1, 1, 0, qnan } << 0.002 << 0.1 << 0.0;
    // Phase 0.3 lies past the duty of 0.25, so the amplitude 5 is not added and only the offset 1
    // is left.
    QTest::newRow("Square duty 0.25") << "gen"
                                      << "Square" << L { 1, 5, 1, 0.25 } << 0.3 << 0.1 << 1.0;
    // Frequency 0 holds the phase at 0, which is in the high part: 2 + 1 = 3.
    QTest::newRow("Square zero frequency is high")
        << "gen"
        << "Square" << L { 0, 2, 1 } << 0.75 << 0.1 << 3.0;
    QTest::newRow("Triangle t 0") << "gen"
                                  << "Triangle" << L { 1, 2, 0 } << 0.0 << 0.1 << 0.0;
    QTest::newRow("Triangle t 0.25") << "gen"
                                     << "Triangle" << L { 1, 2, 0 } << 0.25 << 0.1 << 1.0;
    QTest::newRow("Triangle t 0.5") << "gen"
                                    << "Triangle" << L { 1, 2, 0 } << 0.5 << 0.1 << 2.0;
    QTest::newRow("Triangle t 0.75") << "gen"
                                     << "Triangle" << L { 1, 2, 0 } << 0.75 << 0.1 << 1.0;
    // A negative frequency also holds the phase at 0, which leaves the offset 4.
    QTest::newRow("Triangle negative frequency")
        << "gen"
        << "Triangle" << L { -1, 2, 4 } << 0.25 << 0.1 << 4.0;
    // 2 * 0.125 is phase 0.25, and 0.25 * 4 + 1 = 2.
    QTest::newRow("Sawtooth") << "gen"
                              << "Sawtooth" << L { 2, 4, 1 } << 0.125 << 0.1 << 2.0;
    QTest::newRow("Sawtooth zero frequency") << "gen"
                                             << "Sawtooth" << L { 0, 4, 1 } << 0.125 << 0.1 << 1.0;
    // NaN is not treated like a frequency of 0: it carries through to the result.
    QTest::newRow("Sawtooth NaN frequency")
        << "gen"
        << "Sawtooth" << L { qnan, 4, 1 } << 0.125 << 0.1 << qnan;
    QTest::newRow("Step before") << "gen"
                                 << "Step" << L { 5, 1, 2 } << 4.999 << 0.1 << 1.0;
    QTest::newRow("Step at") << "gen"
                             << "Step" << L { 5, 1, 2 } << 5.0 << 0.1 << 2.0;
    // A comparison with NaN is false, so a NaN on either side keeps the value from before the
    // step.
    QTest::newRow("Step NaN time") << "gen"
                                   << "Step" << L { qnan, 1, 2 } << 9.0 << 0.1 << 1.0;
    QTest::newRow("Step NaN t") << "gen"
                                << "Step" << L { 5, 1, 2 } << qnan << 0.1 << 1.0;
    QTest::newRow("Pulse inside") << "gen"
                                  << "Pulse" << L { 1, 1, 0, 0.2 } << 0.1 << 0.1 << 1.0;
    QTest::newRow("Pulse outside") << "gen"
                                   << "Pulse" << L { 1, 1, 0, 0.2 } << 0.5 << 0.1 << 0.0;
    QTest::newRow("Pulse next period") << "gen"
                                       << "Pulse" << L { 1, 1, 0, 0.2 } << 1.1 << 0.1 << 1.0;
    // The width 2e-9 is longer than the substituted period, so the time is inside the pulse
    // whatever its phase.
    QTest::newRow("Pulse zero period is 1e-9")
        << "gen"
        << "Pulse" << L { 0, 1, 0, 2e-9 } << 3.0 << 0.1 << 1.0;
    QTest::newRow("Ramp rising") << "gen"
                                 << "Ramp" << L { 2, 0, 5 } << 1.0 << 0.1 << 2.0;
    QTest::newRow("Ramp capped") << "gen"
                                 << "Ramp" << L { 2, 0, 5 } << 10.0 << 0.1 << 5.0;
    // -1 * 3 = -3 lies below the lower bound 0, so the bound is returned.
    QTest::newRow("Ramp negative slope held at min")
        << "gen"
        << "Ramp" << L { -1, 0, 5 } << 3.0 << 0.1 << 0.0;
    // Step 0 with seed 0 hashes to 0, the low end of the range, which maps to -1. Scaled in the
    // next row, that is 10 + 3 * -1 = 7.
    QTest::newRow("Noise step 0 seed 0") << "gen"
                                         << "Noise" << L { 1, 0, 0 } << 0.0 << 0.1 << -1.0;
    QTest::newRow("Noise scaled") << "gen"
                                  << "Noise" << L { 3, 10, 0 } << 0.0 << 0.1 << 7.0;
    // Halfway through a sweep from 1 to 3 over 2 seconds, 2 * 1 * 1 / 4 + 1 = 1.5 cycles have
    // passed.
    QTest::newRow("Chirp during sweep") << "gen"
                                        << "Chirp" << L { 1, 3, 2, 1 } << 1.0 << 0.1
                                        << std::sin(((2.0 * 1.0) * 1.0 / 4.0 + 1.0) * twoPi);
    // The sweep ends after 4 cycles; the one second beyond it runs at the final frequency 3,
    // continuing from that phase.
    QTest::newRow("Chirp after sweep")
        << "gen"
        << "Chirp" << L { 1, 3, 2, 2 } << 3.0 << 0.1
        << std::sin(((2.0 * 2.0) * 0.5 + 2.0) * twoPi + 1.0 * (3.0 * twoPi)) * 2.0;
    QTest::newRow("Chirp zero duration")
        << "gen"
        << "Chirp" << L { 1, 3, 0, 1 } << 0.1 << 0.1
        << std::sin(((2.0 * 1e-9) * 0.5 + 1e-9 * 1.0) * twoPi + (0.1 - 1e-9) * (3.0 * twoPi));
}

void TestTimedBuiltins::values()
{
    QFETCH(QString, ns);
    QFETCH(QString, name);
    QFETCH(QList<double>, args);
    QFETCH(double, t);
    QFETCH(double, dt);
    QFETCH(double, expected);

    const double got = call(qPrintable(ns), qPrintable(name), args, t, dt);
    // 17 significant digits tell any two different doubles apart, so a mismatch in the last bit
    // still shows in the message.
    if (!sameValue(got, expected))
        QFAIL(qPrintable(
            QStringLiteral("got %1, expected %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestTimedBuiltins::noise()
{
    const auto noise = [](double t, double dt, double seed) {
        return call("gen", "Noise", { 1, 0, seed }, t, dt);
    };
    // Only the step number t / dt and the seed count.
    QCOMPARE(noise(1.0, 0.1, 7), noise(2.0, 0.2, 7));
    QVERIFY(noise(1.0, 0.1, 7) != noise(1.1, 0.1, 7));
    QVERIFY(noise(1.0, 0.1, 7) != noise(1.0, 0.1, 8));
    QCOMPARE(noise(5.0, 0.1, 7), noise(5.0, 0.1, 7.9)); // seed truncated
    const double one = noise(1.0, 1.0, 0);
    // Step 1 with seed 0 hashes to 1753845952; dividing by 2^32 - 1 and stretching to [-1, 1]
    // gives about -0.183.
    QCOMPARE(one, 1753845952.0 / 4294967295.0 * 2.0 - 1.0);
    // A step of 0 or NaN counts as 1e-9 seconds.
    QCOMPARE(noise(1e-9, 0.0, 0), one);
    QCOMPARE(noise(1e-9, qnan, 0), one);
    // Negative step numbers are taken in two's complement: step -1 equals seed -1 at step 0.
    QCOMPARE(noise(-1.0, 1.0, 0), noise(0.0, 1.0, -1));
    // NaN and values outside the integer ranges become 0, the same as step 0 / seed 0.
    QCOMPARE(noise(0.0, 1.0, qnan), -1.0);
    // 2^63 is the first value too large for a signed 64-bit integer.
    QCOMPARE(noise(0.0, 1.0, 9223372036854775808.0), -1.0);
    QCOMPARE(noise(0.0, 1.0, -1e300), -1.0);
    QCOMPARE(noise(qnan, 1.0, 0), -1.0);
    QCOMPARE(noise(1e30, 1.0, 0), -1.0);
    QCOMPARE(noise(-1e30, 1.0, 0), -1.0);
    // 2^32 steps wrap to step 0 in the low bits.
    QCOMPARE(noise(4294967296.0, 1.0, 0), -1.0);
    // Amplitude 2 around offset 5 bounds the result to [3, 7], both ends included.
    for (double t = 0; t < 50; t += 1) {
        const double v = call("gen", "Noise", { 2, 5, 3 }, t, 1.0);
        QVERIFY(v >= 3.0 && v <= 7.0);
    }
}

void TestTimedBuiltins::hashAndPhase()
{
    QCOMPARE(noiseHash(0), 0u);
    QCOMPARE(noiseHash(1), 1753845952u);
    QCOMPARE(phaseFraction(2.75, 1.0), 0.75);
    // A second argument of 0 or less gives phase 0, while NaN is passed on, in line with the wave
    // rows in values_data().
    QCOMPARE(phaseFraction(2.75, 0.0), 0.0);
    QCOMPARE(phaseFraction(2.75, -3.0), 0.0);
    QVERIFY(std::isnan(phaseFraction(2.75, qnan)));
}

void TestTimedBuiltins::unknownIds_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("63") << 63;
    QTest::newRow("75") << 75;
    QTest::newRow("stateful") << 40;
    QTest::newRow("pure") << 0;
}

void TestTimedBuiltins::unknownIds()
{
    QFETCH(int, id);
    // Four readable arguments are supplied, so the id is the only thing left to refuse.
    const double args[4] = {};
    try {
        callTimedBuiltin(std::uint16_t(id), EvalInputs {}, args, 4);
        QFAIL("no error raised");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unknown timed builtin"));
    }
}

// No application object is created, as nothing here needs an event loop. The moc include has to
// follow the class, since Q_OBJECT is used inside a .cpp file.
QTEST_APPLESS_MAIN(TestTimedBuiltins)
#include "tst_timedbuiltins.moc"
