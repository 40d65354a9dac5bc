#pragma once

#include <QColor>
#include <QList>

// Colour of `value` on a scale of evenly spaced stops from `minimum` to `maximum`: the first stop
// at or below the minimum, the last above the maximum, linear in red, green and blue in between,
// always opaque. No stops give black.
QColor colorForValue(double maximum, double minimum, const QList<QColor> &stops, double value);

// `dark` on a light background, `light` on a dark one (Rec. 709 luminance of the stored
// components, threshold 0.5).
QColor textColorForBackground(const QColor &background, const QColor &dark, const QColor &light);
