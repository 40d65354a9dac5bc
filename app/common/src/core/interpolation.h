#pragma once

// The straight line through (x0, y0) and (x1, y1) at x, extrapolating outside [x0, x1]; y0 when the
// two points share their x, so a degenerate segment never divides by zero.
inline double interpolateLinear(double x0, double x1, double y0, double y1, double x)
{
    return x0 == x1 ? y0 : y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}
