/*
 * Computes the builtins whose result depends on their arguments alone: a switch on the id picks a
 * standard math call, a small helper or an inline formula. Nothing is stored between calls. Most
 * cases read fixed positions of the argument array without looking at argc, so the caller must
 * supply at least as many values as the builtin needs; the checking machine pads missing ones with
 * NaN. Only the builtins with a variable argument list use argc.
 */
#include "purebuiltins.h"

#include "builtincatalogue.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zk::expr {

namespace {

constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();

// Plain greater-than tests throughout, so a NaN is resolved by its position.
double minOf(double a, double b)
{
    // With a NaN on either side the test is false and the first argument is returned: (NaN, 3)
    // gives NaN, (3, NaN) gives 3.
    return a > b ? b : a;
}
double maxOf(double a, double b)
{
    return b > a ? b : a;
}

double clampOf(double x, double lo, double hi)
{
    // The upper limit is applied first, so the lower one wins when they cross: x 5 with lo 10 and
    // hi 0 becomes 0, then 10. A NaN x passes both tests and is returned.
    const double m = x > hi ? hi : x;
    return lo > m ? lo : m;
}

double blend(double t, double a, double b)
{
    // The weight is held to 0..1, so the result does not run past a or b; a NaN weight stays NaN.
    // Weight 0.25 between 10 and 20 gives 7.5 + 5 = 12.5.
    const double u = t > 1.0 ? 1.0 : (t < 0.0 ? 0.0 : t);
    return (1.0 - u) * a + u * b;
}

double sign(double x)
{
    if (x > 0.0)
        return 1.0;
    if (x < 0.0)
        return -1.0;
    // Both zeros and NaN end here.
    return 0.0;
}

} // namespace

double interpolatePiecewise(const double *args, std::size_t argc)
{
    // One argument is x and the rest are pairs: 5 arguments make 2 points, and a sixth without a
    // partner is ignored.
    const std::size_t n = argc > 0 ? (argc - 1) / 2 : 0;
    if (n == 0) // only hand-made bytecode gets here; the parser demands two points
        return quietNaN;
    const double x = args[0];
    const double *px = args + 1; // px[2 * i] is xi, px[2 * i + 1] is yi
    const auto xs = [px](std::size_t i) { return px[2 * i]; };
    const auto ys = [px](std::size_t i) { return px[2 * i + 1]; };

    // Outside the points the curve stays flat at the nearest end's y.
    if (x <= xs(0))
        return ys(0);
    if (x >= xs(n - 1))
        return ys(n - 1);
    // The first matching segment wins, which settles a repeated x: with (0, 0), (1, 10), (1, 20),
    // (2, 30), an x of 1 gives 10.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (x >= xs(i) && x <= xs(i + 1)) {
            const double span = xs(i + 1) - xs(i);
            if (span == 0.0)
                return ys(i);
            return (x - xs(i)) / span * (ys(i + 1) - ys(i)) + ys(i);
        }
    }
    // A NaN x fails each comparison above and gets the last y.
    return ys(n - 1);
}

double callPureBuiltin(std::uint16_t id, const double *a, std::size_t argc)
{
    using namespace builtin;
    switch (id) {
    case MathSin:
        return std::sin(a[0]);
    case MathCos:
        return std::cos(a[0]);
    case MathTan:
        return std::tan(a[0]);
    case MathAsin:
        return std::asin(a[0]);
    case MathAcos:
        return std::acos(a[0]);
    case MathAtan:
        return std::atan(a[0]);
    case MathAtan2:
        return std::atan2(a[0], a[1]);
    case MathHypot:
        return std::hypot(a[0], a[1]);
    case MathExp:
        return std::exp(a[0]);
    case MathAbs:
        return std::fabs(a[0]);
    case MathLog:
        return std::log(a[0]);
    case MathLog10:
        return std::log10(a[0]);
    case MathSqrt:
        return std::sqrt(a[0]);
    case MathMin:
        return minOf(a[0], a[1]);
    case MathMax:
        return maxOf(a[0], a[1]);
    case MathClamp:
        return clampOf(a[0], a[1], a[2]);
    case MathPow:
        return std::pow(a[0], a[1]);
    case MathPow10:
        return std::pow(10.0, a[0]);
    // Halves go away from zero: -2.5 gives -3.
    case MathRound:
        return std::round(a[0]);
    case MathFloor:
        return std::floor(a[0]);
    case MathCeil:
        return std::ceil(a[0]);
    case MathTrunc:
        return std::trunc(a[0]);
    case MathSign:
        return sign(a[0]);
    // The result has the sign of the dividend: -7 and 3 give -1. A zero divisor gives NaN.
    case MathMod:
        return std::fmod(a[0], a[1]);
    case MathDeg2Rad:
        return a[0] * 0.017453292519943295;
    case MathRad2Deg:
        return a[0] * 57.29577951308232;
    case MathBlend:
    case MathLerp:
        return blend(a[0], a[1], a[2]);
    case MathSq:
        return a[0] * a[0];
    case MathIsNaN:
        return std::isnan(a[0]) ? 1.0 : 0.0;
    case MathIsInf:
        return std::isinf(a[0]) ? 1.0 : 0.0;
    case UtilIfNaN:
        return std::isnan(a[0]) ? a[1] : a[0];
    case UtilSafeDiv:
        // Negative zero also compares equal to 0.0 and takes the fallback; a NaN divisor does not,
        // so the result is NaN.
        return a[1] == 0.0 ? a[2] : a[0] / a[1];
    case UtilScale: {
        const double span = a[2] - a[1];
        if (span == 0.0)
            return a[3];
        // Maps the range a[1]..a[2] onto a[3]..a[4] without limiting: with 0..10 onto 100..200, 5
        // gives 150 and 20 gives 300.
        return (a[0] - a[1]) / span * (a[4] - a[3]) + a[3];
    }
    case UtilWithin:
        // Both bounds are inclusive, and a NaN in any of the three gives 0.
        return (a[0] >= a[1] && a[0] <= a[2]) ? 1.0 : 0.0;
    case UtilKphToMps:
        return a[0] / 3.6;
    case UtilMpsToKph:
        return a[0] * 3.6;
    case UtilCoalesce:
        for (std::size_t i = 0; i < argc; ++i) {
            // Only NaN is skipped; an infinity counts as a value.
            if (!std::isnan(a[i]))
                return a[i];
        }
        return quietNaN;
    case UtilIfInf:
        return std::isinf(a[0]) ? a[1] : a[0];
    case UtilPercentError:
        if (a[1] == 0.0)
            return quietNaN;
        // Relative to the signed reference: 110 against 100 gives 10, -90 against -100 gives -10.
        return (a[0] - a[1]) / a[1] * 100.0;
    case UtilPiecewise:
        return interpolatePiecewise(a, argc);
    default:
        break;
    }
    throw std::runtime_error("unknown pure builtin");
}

} // namespace zk::expr
