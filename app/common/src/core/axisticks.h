#pragma once

#include <limits>

// Tick marks of a numeric plot axis at "nice" values (1, 2, 2.5 or 5 times a power of ten, and
// their multiples up to 500). A step of 0 means no ticks.
struct AxisTicks
{
    double firstTick = std::numeric_limits<double>::quiet_NaN();
    double firstTickOffset = std::numeric_limits<double>::quiet_NaN();
    double step = std::numeric_limits<double>::quiet_NaN();
    double pixelStep = std::numeric_limits<double>::quiet_NaN();
    int labelExponent = -1;
};

// Ticks for the value range [min, max] drawn at pixelsPerUnit, with at most maxDivisions steps
// across the range. The ticks lie at firstTick + k * step, firstTickOffset + k * pixelStep pixels
// from the axis start.
AxisTicks computeAxisTicks(double min, double max, double pixelsPerUnit, int maxDivisions);
