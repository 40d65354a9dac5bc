/*
 * Finds the decade of the range, widens the step by the first multiple that keeps the division
 * count within the limit, then puts the first tick on a round value at or above min. Input that
 * cannot be scaled gives a result with step 0.
 */
#include "axisticks.h"

#include <cmath>

namespace {

AxisTicks emptyTicks()
{
    AxisTicks ticks;
    ticks.firstTick = 0;
    ticks.firstTickOffset = 0;
    ticks.step = 0;
    ticks.pixelStep = 0;
    ticks.labelExponent = -1;
    return ticks;
}

constexpr double multipliers[] = { 2, 2.5, 5, 10, 20, 25, 50, 100, 200, 500 };

} // namespace

AxisTicks computeAxisTicks(double min, double max, double pixelsPerUnit, int maxDivisions)
{
    const double range = max - min;
    // Infinite or NaN bounds would make the decade below undefined.
    if (!(range > 0) || !(pixelsPerUnit > 0) || maxDivisions > 100 || !std::isfinite(range)
        || !std::isfinite(min) || !std::isfinite(pixelsPerUnit))
        return emptyTicks();

    // For range 7 and 10 divisions p drops from 0 to -1, so g is 70, h becomes 10 and the step is
    // 1.
    int p = int(std::floor(std::log10(range)));
    while (maxDivisions > range / std::pow(10.0, p))
        --p;

    const double g = range / std::pow(10.0, p);
    double h = 0;
    if (g <= maxDivisions) {
        h = 1;
    } else {
        for (const double candidate : multipliers) {
            if (g / candidate <= maxDivisions) {
                h = candidate;
                break;
            }
        }
    }
    // No multiple fits when maxDivisions is 0 or less.
    if (h == 0)
        return emptyTicks();

    AxisTicks ticks;
    ticks.step = h * std::pow(10.0, p);
    // Ticks are counted from min rounded down to a multiple of 10^(p+1): with min 0.3 and step 1,
    // base is 0 and the first tick 1.
    const double scale = std::pow(10.0, -(p + 1));
    const double base = std::floor(min * scale) / scale;
    ticks.firstTick = base + std::ceil((min - base) / ticks.step) * ticks.step;
    ticks.firstTickOffset = (ticks.firstTick - min) * pixelsPerUnit;
    ticks.pixelStep = pixelsPerUnit * ticks.step;
    ticks.labelExponent = int(std::floor(std::log10(ticks.step)));
    // A step of 0.25 has exponent -1 but needs two decimals, hence -2.
    if (h != 1 && h != 10 && h != 100)
        ticks.labelExponent -= 1;
    return ticks;
}
