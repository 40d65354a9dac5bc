#include "colorscale.h"

#include "interpolation.h"

QColor colorForValue(double maximum, double minimum, const QList<QColor> &stops, double value)
{
    const qsizetype n = stops.size();
    if (n == 0)
        return QColor(QStringLiteral("black"));
    if (n == 1 || value <= minimum)
        return stops.first();

    const double step = (maximum - minimum) / double(n - 1);
    for (qsizetype i = 1; i < n; ++i) {
        const double x1 = minimum + double(i) * step;
        // Written as "not at or above" so that a NaN value, which no position reaches, falls
        // through to the last stop instead of interpolating to nonsense.
        if (!(x1 >= value))
            continue;
        const double x0 = minimum + double(i - 1) * step;
        const QColor &a = stops[i - 1];
        const QColor &b = stops[i];
        return QColor::fromRgbF(float(interpolateLinear(x0, x1, a.redF(), b.redF(), value)),
                                float(interpolateLinear(x0, x1, a.greenF(), b.greenF(), value)),
                                float(interpolateLinear(x0, x1, a.blueF(), b.blueF(), value)),
                                1.0f);
    }
    // Above the maximum, or above the last position when (n - 1) steps round below the maximum.
    return stops.last();
}

QColor textColorForBackground(const QColor &background, const QColor &dark, const QColor &light)
{
    const double luminance
        = 0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    return luminance >= 0.5 ? dark : light;
}
