/*
 * Checks the stateless builtins of the expression language against a table of exact results, and
 * checks that the pure entry point refuses ids of other kinds. Each table row names a builtin by
 * namespace and name; the test looks the id up in the catalogue, confirms its kind and argument
 * count, calls it and compares the bits of the result. The rows concentrate on edge cases such as
 * NaN, signed zero, infinities and reversed bounds. A second, smaller table feeds raw ids to the
 * same entry point and expects an exception.
 */
#include "builtincatalogue.h"
#include "purebuiltins.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zk::expr;

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Any NaN matches a NaN expectation; everything else must match bit for bit, so +0 and -0
// differ.
bool sameValue(double actual, double expected)
{
    // NaN must be handled before the bit comparison, because NaNs with different sign or payload
    // bits would otherwise count as different results.
    if (std::isnan(expected))
        return std::isnan(actual);
    // If actual is NaN while a number is expected, the patterns differ and the comparison fails as
    // it should.
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row, so
// renaming one of a pair means renaming the other.
class TestPureBuiltins : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void nonPureIdsAreRefused_data();
    void nonPureIdsAreRefused();
};

// The arguments of a row are listed in the order the builtin takes them. The column names and
// types must agree with the QFETCH lines in values(), which are matched at run time and not by the
// compiler.
void TestPureBuiltins::values_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<double>("expected");

    using L = QList<double>;
    QTest::newRow("Sin 0") << "math"
                           << "Sin" << L { 0.0 } << 0.0;
    QTest::newRow("Sin -0 keeps sign") << "math"
                                       << "Sin" << L { -0.0 } << -0.0;
    QTest::newRow("Cos inf is NaN") << "math"
                                    << "Cos" << L { inf } << qnan;
    QTest::newRow("Asin outside domain") << "math"
                                         << "Asin" << L { 2.0 } << qnan;
    QTest::newRow("Atan2 y, x order") << "math"
                                      << "Atan2" << L { 1.0, 0.0 } << std::atan2(1.0, 0.0);
    // The sign of the zero picks the side of the branch cut: -0 gives -pi, while +0 would give
    // +pi.
    QTest::newRow("Atan2 -0, -1") << "math"
                                  << "Atan2" << L { -0.0, -1.0 } << -M_PI;
    QTest::newRow("Hypot 3 4") << "math"
                               << "Hypot" << L { 3.0, 4.0 } << 5.0;
    QTest::newRow("Exp 0") << "math"
                           << "Exp" << L { 0.0 } << 1.0;
    // A test such as x < 0 ? -x : x would return -0 here, since -0 is not less than zero, and
    // would fail the bitwise check.
    QTest::newRow("Abs -0 gives +0") << "math"
                                     << "Abs" << L { -0.0 } << 0.0;
    QTest::newRow("Abs -3") << "math"
                            << "Abs" << L { -3.0 } << 3.0;
    QTest::newRow("Abs NaN") << "math"
                             << "Abs" << L { qnan } << qnan;
    QTest::newRow("Log 0 is -inf") << "math"
                                   << "Log" << L { 0.0 } << -inf;
    QTest::newRow("Log -1 is NaN") << "math"
                                   << "Log" << L { -1.0 } << qnan;
    QTest::newRow("Log10 1000") << "math"
                                << "Log10" << L { 1000.0 } << 3.0;
    QTest::newRow("Sqrt -1 is NaN") << "math"
                                    << "Sqrt" << L { -1.0 } << qnan;
    QTest::newRow("Sqrt -0 is -0") << "math"
                                   << "Sqrt" << L { -0.0 } << -0.0;
    // The three Min rows describe one comparison that keeps the first argument unless the second
    // is strictly smaller. Equal zeros keep the first, and a NaN on either side makes the
    // comparison false, so the first argument comes back: NaN for (NaN, 1) but 1 for (1, NaN).
    // std::fmin would differ for a NaN in first place.
    QTest::newRow("Min equal returns first") << "math"
                                             << "Min" << L { 0.0, -0.0 } << 0.0;
    QTest::newRow("Min NaN first") << "math"
                                   << "Min" << L { qnan, 1.0 } << qnan;
    QTest::newRow("Min NaN second") << "math"
                                    << "Min" << L { 1.0, qnan } << 1.0;
    QTest::newRow("Max -0, 0 returns -0") << "math"
                                          << "Max" << L { -0.0, 0.0 } << -0.0;
    QTest::newRow("Max NaN first") << "math"
                                   << "Max" << L { qnan, 1.0 } << qnan;
    QTest::newRow("Max NaN second") << "math"
                                    << "Max" << L { 1.0, qnan } << 1.0;
    QTest::newRow("Clamp inside") << "math"
                                  << "Clamp" << L { 5.0, 0.0, 10.0 } << 5.0;
    // With reversed bounds the lower one wins: limiting 5 to hi 0 gives 0, and raising that to lo
    // 10 gives 10. std::clamp has undefined behaviour when lo is above hi, so it cannot stand in
    // here.
    QTest::newRow("Clamp lo above hi gives lo") << "math"
                                                << "Clamp" << L { 5.0, 10.0, 0.0 } << 10.0;
    QTest::newRow("Clamp NaN x") << "math"
                                 << "Clamp" << L { qnan, 0.0, 1.0 } << qnan;
    QTest::newRow("Clamp above") << "math"
                                 << "Clamp" << L { 11.0, 0.0, 10.0 } << 10.0;
    QTest::newRow("Pow") << "math"
                         << "Pow" << L { 2.0, 10.0 } << 1024.0;
    // This follows the C library rule that pow(x, 0) is 1 even for a NaN base, so NaN does not
    // propagate through Pow in this case.
    QTest::newRow("Pow NaN^0 is 1") << "math"
                                    << "Pow" << L { qnan, 0.0 } << 1.0;
    QTest::newRow("Pow10 2") << "math"
                             << "Pow10" << L { 2.0 } << 100.0;
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3. Rounding to even, as std::nearbyint does
    // by default, would give 2 and -2.
    QTest::newRow("Round 2.5") << "math"
                               << "Round" << L { 2.5 } << 3.0;
    QTest::newRow("Round -2.5") << "math"
                                << "Round" << L { -2.5 } << -3.0;
    QTest::newRow("Round -0.4 is -0") << "math"
                                      << "Round" << L { -0.4 } << -0.0;
    QTest::newRow("Floor -0.5") << "math"
                                << "Floor" << L { -0.5 } << -1.0;
    QTest::newRow("Ceil -0.5 is -0") << "math"
                                     << "Ceil" << L { -0.5 } << -0.0;
    QTest::newRow("Trunc -1.7") << "math"
                                << "Trunc" << L { -1.7 } << -1.0;
    QTest::newRow("Sign -0 gives +0") << "math"
                                      << "Sign" << L { -0.0 } << 0.0;
    QTest::newRow("Sign NaN gives +0") << "math"
                                       << "Sign" << L { qnan } << 0.0;
    QTest::newRow("Sign -3") << "math"
                             << "Sign" << L { -3.0 } << -1.0;
    QTest::newRow("Sign 0.1") << "math"
                              << "Sign" << L { 0.1 } << 1.0;
    // The remainder follows the dividend, as in std::fmod: -7 is -2 * 3 - 1, giving -1. A floored
    // modulo would give 2.
    QTest::newRow("Mod sign of x") << "math"
                                   << "Mod" << L { -7.0, 3.0 } << -1.0;
    QTest::newRow("Mod by 0") << "math"
                              << "Mod" << L { 5.0, 0.0 } << qnan;
    QTest::newRow("Mod -0 keeps sign") << "math"
                                       << "Mod" << L { -0.0, 3.0 } << -0.0;
    // The expected value is a single multiplication by the factor. Since bits are compared,
    // computing x * pi / 180 in two steps could round differently and fail.
    QTest::newRow("Deg2Rad 180") << "math"
                                 << "Deg2Rad" << L { 180.0 } << 180.0 * 0.017453292519943295;
    QTest::newRow("Rad2Deg 1") << "math"
                               << "Rad2Deg" << L { 1.0 } << 57.29577951308232;
    // The weight is limited to 0..1 before use, so 1.5 acts as 1 and yields 4; unlimited it would
    // give 2 + 1.5 * 2 = 5. Inside the range, 0.25 gives 2 + 0.25 * 2 = 2.5.
    QTest::newRow("Blend above 1") << "math"
                                   << "Blend" << L { 1.5, 2.0, 4.0 } << 4.0;
    QTest::newRow("Blend below 0") << "math"
                                   << "Blend" << L { -1.0, 2.0, 4.0 } << 2.0;
    QTest::newRow("Blend quarter") << "math"
                                   << "Blend" << L { 0.25, 2.0, 4.0 } << 2.5;
    QTest::newRow("Blend NaN t") << "math"
                                 << "Blend" << L { qnan, 2.0, 4.0 } << qnan;
    QTest::newRow("Lerp quarter") << "math"
                                  << "Lerp" << L { 0.25, 2.0, 4.0 } << 2.5;
    // Lerp limits its weight at the top just as Blend does, so it does not extrapolate to 5.
    QTest::newRow("Lerp above 1") << "math"
                                  << "Lerp" << L { 1.5, 2.0, 4.0 } << 4.0;
    QTest::newRow("Sq -3") << "math"
                           << "Sq" << L { -3.0 } << 9.0;
    QTest::newRow("IsNaN NaN") << "math"
                               << "IsNaN" << L { qnan } << 1.0;
    QTest::newRow("IsNaN inf") << "math"
                               << "IsNaN" << L { inf } << 0.0;
    QTest::newRow("IsInf -inf") << "math"
                                << "IsInf" << L { -inf } << 1.0;
    QTest::newRow("IsInf NaN") << "math"
                               << "IsInf" << L { qnan } << 0.0;
    QTest::newRow("IfNaN NaN") << "util"
                               << "IfNaN" << L { qnan, 7.0 } << 7.0;
    QTest::newRow("IfNaN -0 kept") << "util"
                                   << "IfNaN" << L { -0.0, 7.0 } << -0.0;
    // -0 compares equal to 0, so the fallback 7 is returned instead of -inf. A NaN divisor is not
    // equal to zero, so the next row divides and gets NaN, not the fallback.
    QTest::newRow("SafeDiv by -0") << "util"
                                   << "SafeDiv" << L { 1.0, -0.0, 7.0 } << 7.0;
    QTest::newRow("SafeDiv by NaN") << "util"
                                    << "SafeDiv" << L { 1.0, qnan, 7.0 } << qnan;
    QTest::newRow("SafeDiv") << "util"
                             << "SafeDiv" << L { 1.0, 4.0, 7.0 } << 0.25;
    // The arguments are the value, the input range and the output range. An input range of 2..2
    // would divide by zero, so the start of the output range, 10, is returned.
    QTest::newRow("Scale zero span") << "util"
                                     << "Scale" << L { 5.0, 2.0, 2.0, 10.0, 20.0 } << 10.0;
    // Values outside the input range extrapolate: 15 on 0..10 maps to 150 on 0..100.
    QTest::newRow("Scale not limited") << "util"
                                       << "Scale" << L { 15.0, 0.0, 10.0, 0.0, 100.0 } << 150.0;
    QTest::newRow("Within NaN") << "util"
                                << "Within" << L { qnan, 0.0, 1.0 } << 0.0;
    QTest::newRow("Within closed") << "util"
                                   << "Within" << L { 1.0, 1.0, 1.0 } << 1.0;
    // Reversed bounds are not swapped: 1 is not at or above 2, so the answer is 0.
    QTest::newRow("Within lo above hi") << "util"
                                        << "Within" << L { 1.0, 2.0, 0.0 } << 0.0;
    QTest::newRow("KphToMps divides") << "util"
                                      << "KphToMps" << L { 36.0 } << 10.0;
    QTest::newRow("MpsToKph multiplies") << "util"
                                         << "MpsToKph" << L { 10.0 } << 36.0;
    // The bits must equal those of 1.0 / 3.6, which a shortened decimal factor such as 0.2778
    // would miss.
    QTest::newRow("KphToMps 1 exactly 1/3.6") << "util"
                                              << "KphToMps" << L { 1.0 } << 1.0 / 3.6;
    QTest::newRow("Coalesce all NaN") << "util"
                                      << "Coalesce" << L { qnan, qnan } << qnan;
    QTest::newRow("Coalesce first non-NaN") << "util"
                                            << "Coalesce" << L { qnan, 3.0, 4.0 } << 3.0;
    // Seven NaNs are skipped and the eighth argument is returned. Being -0, it also shows that
    // zero counts as a value and keeps its sign.
    QTest::newRow("Coalesce eighth")
        << "util"
        << "Coalesce" << L { qnan, qnan, qnan, qnan, qnan, qnan, qnan, -0.0 } << -0.0;
    QTest::newRow("IfInf inf") << "util"
                               << "IfInf" << L { -inf, 2.0 } << 2.0;
    QTest::newRow("IfInf NaN passes") << "util"
                                      << "IfInf" << L { qnan, 2.0 } << qnan;
    QTest::newRow("PercentError") << "util"
                                  << "PercentError" << L { 110.0, 100.0 } << 10.0;
    // Dividing the error 1 by the target 0 would give infinity, so the zero target needs its own
    // case to give NaN.
    QTest::newRow("PercentError zero target") << "util"
                                              << "PercentError" << L { 1.0, 0.0 } << qnan;
    // The first argument is x and the rest are (x, y) points. Left of the first point the curve
    // stays flat, so -5 gives the first y, 0.
    QTest::newRow("Piecewise below") << "util"
                                     << "Piecewise" << L { -5, 0, 0, 10, 100 } << 0.0;
    QTest::newRow("Piecewise inside") << "util"
                                      << "Piecewise" << L { 5, 0, 0, 10, 100 } << 50.0;
    QTest::newRow("Piecewise above") << "util"
                                     << "Piecewise" << L { 20, 0, 0, 10, 100 } << 100.0;
    // Comparisons with NaN are false, so the order and direction of the range tests decide this
    // result; rewriting them can change it.
    QTest::newRow("Piecewise NaN gives last y")
        << "util"
        << "Piecewise" << L { qnan, 0, 0, 10, 100 } << 100.0;
    // 99 has no y to go with it, so the points remain (0, 0) and (10, 100) and the result is still
    // 50.
    QTest::newRow("Piecewise trailing argument ignored")
        << "util"
        << "Piecewise" << L { 5, 0, 0, 10, 100, 99 } << 50.0;
    QTest::newRow("Piecewise repeated x first wins")
        << "util"
        << "Piecewise" << L { 0, 0, 1, 0, 2, 5, 3 } << 1.0;
    // The points are (0, 1), (5, 2), (5, 3) and (10, 4). x = 5 is the end of the first segment and
    // gives 2, so the 5..5 segment is not interpolated, where its width would be a zero divisor.
    QTest::newRow("Piecewise zero-width segment")
        << "util"
        << "Piecewise" << L { 5, 0, 1, 5, 2, 5, 3, 10, 4 } << 2.0;
    // 7.5 is halfway from (5, 10) to (10, 30), giving 10 + 0.5 * 20 = 20.
    QTest::newRow("Piecewise second segment")
        << "util"
        << "Piecewise" << L { 7.5, 0, 0, 5, 10, 10, 30 } << 20.0;
    QTest::newRow("Piecewise six points")
        << "util"
        << "Piecewise" << L { 4.5, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6 } << 5.0;
    // The last point has x = 3, and 5 lies beyond it, so the last y, 30, is returned. A search
    // through the segments first would find 0..10 and give 5, so the test against the last point
    // has to take precedence.
    QTest::newRow("Piecewise out of order gives last y")
        << "util"
        << "Piecewise" << L { 5, 0, 0, 10, 10, 3, 30 } << 30.0;
}

void TestPureBuiltins::values()
{
    QFETCH(QString, ns);
    QFETCH(QString, name);
    QFETCH(QList<double>, args);
    QFETCH(double, expected);

    const std::string n = ns.toStdString();
    const std::string f = name.toStdString();
    const auto id = findBuiltin(n, f);
    // QVERIFY leaves the function on failure, so the lines below do not dereference an empty
    // optional.
    QVERIFY(id.has_value());
    QCOMPARE(builtinInfo(*id).kind, BuiltinKind::Pure);
    // A row with too few or too many arguments fails here, before the builtin is called with an
    // array of the wrong length.
    QVERIFY(args.size() >= qsizetype(builtinInfo(*id).minArgs));
    QVERIFY(args.size() <= qsizetype(builtinInfo(*id).maxArgs));

    const double actual = callPureBuiltin(*id, args.constData(), std::size_t(args.size()));
    // QCOMPARE on doubles is approximate and takes +0 and -0 as equal, so the exact helper is used
    // instead.
    if (!sameValue(actual, expected)) {
        // Seventeen significant digits tell any two different doubles apart, and the hexadecimal
        // bits show the sign of a zero and the payload of a NaN.
        QFAIL(qPrintable(QStringLiteral("got %1 (bits %2), expected %3 (bits %4)")
                             .arg(actual, 0, 'g', 17)
                             .arg(std::bit_cast<quint64>(actual), 16, 16, QChar('0'))
                             .arg(expected, 0, 'g', 17)
                             .arg(std::bit_cast<quint64>(expected), 16, 16, QChar('0'))));
    }
}

void TestPureBuiltins::nonPureIdsAreRefused_data()
{
    // The ids are plain ints in the table and are narrowed to 16 bits at the call, so rows must
    // stay within 0..65535.
    QTest::addColumn<int>("id");
    QTest::newRow("first stateful") << 31;
    QTest::newRow("last stateful") << 53;
    QTest::newRow("timed") << 64;
    QTest::newRow("one past the catalogue") << 75;
    QTest::newRow("far outside") << 65535;
}

void TestPureBuiltins::nonPureIdsAreRefused()
{
    QFETCH(int, id);
    // Zeros are enough because the id must be refused whatever the arguments are. The array is
    // longer than the count of 2 passed with it.
    const double args[8] = {};
    try {
        callPureBuiltin(std::uint16_t(id), args, 2);
        // Reached when the call returns normally, which means the id was accepted.
        QFAIL("no error raised");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unknown pure builtin"));
    }
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestPureBuiltins)
#include "tst_purebuiltins.moc"
