#pragma once

#include <QtGlobal>

// One unit conversion: value' = (value + offsetPreMultiply) * multiplier + offsetPostMultiply.
struct ConversionFactors
{
    double offsetPreMultiply = 0.0;
    double offsetPostMultiply = 0.0;
    double multiplier = 1.0;
    int precisionAdjust = 0;
};

// The one formula shared by the unit table, the catalogue and the data logger, so that all of
// them round alike: one addition, one multiplication, one addition.
inline double applyConversion(const ConversionFactors &cv, double value)
{
    Q_ASSERT_X(cv.multiplier != 0, "applyConversion", "cv.multiplier != 0");
    return (value + cv.offsetPreMultiply) * cv.multiplier + cv.offsetPostMultiply;
}
