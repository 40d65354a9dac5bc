/*
 * Sets an axis's starting values, then merges three of its change signals into updated();
 * additionalScaleVisible is left out, so changing it alone does not raise updated().
 */
#include "plotaxisconfig.h"

PlotAxisConfig::PlotAxisConfig(QObject *parent)
    : QObject(parent)
{
    m_majorDivisions = 10;
    m_minorDivisions = 5;
    m_isVisible = true;
    m_additionalScaleVisible = true;
    connect(this, &PlotAxisConfig::majorDivisionsChanged, this, &PlotAxisConfig::updated);
    connect(this, &PlotAxisConfig::minorDivisionsChanged, this, &PlotAxisConfig::updated);
    connect(this, &PlotAxisConfig::isVisibleChanged, this, &PlotAxisConfig::updated);
}
