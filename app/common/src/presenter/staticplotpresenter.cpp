/*
 * Keeps one list of (x, y) points and copies it into a plot's arrays on request. Both mutators
 * emit updated after the list has changed, so a receiver that reads back at once gets the new
 * content. The other overrides report one available index and otherwise give zeros or empty
 * strings, or do nothing.
 */
#include "staticplotpresenter.h"

StaticPlotPresenter::StaticPlotPresenter(QObject *parent)
    : PlotDataSource(parent)
{
}

void StaticPlotPresenter::clearSeries()
{
    m_series.clear();
    Q_EMIT updated(REASON_SERIES_CHANGED);
}

void StaticPlotPresenter::appendToSeries(double xVal, double yVal)
{
    m_series.emplace_back(xVal, yVal);
    Q_EMIT updated(REASON_SERIES_CHANGED);
}

void StaticPlotPresenter::getTimeSeries(DataIndex, ZelkorId::Raw, PlotTraceData &) { }

void StaticPlotPresenter::getXYSeries(DataIndex, ZelkorId::Raw, ZelkorId::Raw, PlotTraceData &out)
{
    // Resizing both arrays replaces whatever length the trace had before; after clearSeries both
    // end up empty.
    out.xValues.resize(m_series.size());
    out.values.resize(m_series.size());
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        // Points are kept as double and narrowed here, so an x of 16777217 reaches the plot as
        // 16777216.
        out.xValues[i] = float(m_series[i].first);
        out.values[i] = float(m_series[i].second);
    }
}

ChannelRange StaticPlotPresenter::getValueRange(DataIndex, ZelkorId::Raw)
{
    return ChannelRange { 0, 0 };
}

double StaticPlotPresenter::getValueAtTime(DataIndex, ZelkorId::Raw, TimestampMs)
{
    return 0;
}

double StaticPlotPresenter::getValueAtValue(DataIndex, ZelkorId::Raw, ZelkorId::Raw, double)
{
    return 0;
}

double StaticPlotPresenter::getCursorValue(DataIndex, ZelkorId::Raw)
{
    return 0;
}

PlotDataSource::DataIndexFlags StaticPlotPresenter::availableDataIndexes() const
{
    DataIndexFlags flags {};
    flags[INDEX_REALTIME_FIXED_WINDOW] = true;
    return flags;
}

void StaticPlotPresenter::setCursorFromTimeValue(DataIndex, double) { }

void StaticPlotPresenter::setCursorFromValue(DataIndex, ZelkorId::Raw, double) { }

void StaticPlotPresenter::offsetCursorLogPosition(DataIndex, ZelkorId::Raw, int) { }

QString StaticPlotPresenter::channelName(ZelkorId::Raw)
{
    return {};
}

QString StaticPlotPresenter::channelUnits(ZelkorId::Raw)
{
    return {};
}

int StaticPlotPresenter::decPlaces(ZelkorId::Raw)
{
    return 0;
}
