/*
 * Starts a new series with three decimals and maxima of 100.
 */
#include "plotseriesconfig.h"

PlotSeriesConfig::PlotSeriesConfig(QObject *parent)
    : QObject(parent)
{
    m_decPlaces = 3;
    m_displayMax = 100;
    m_referenceLineMax = 100;
}
