/*
 * Gives the plot tests a data source that keeps what a plot asks of it: cursor calls are appended
 * to lists instead of moving a cursor, and channel names, units and decimal places are computed
 * without a catalogue, so a test can predict them.
 */
#pragma once

#include "../plotfixture.h"
#include "plotconfig.h"
#include "plotxyview/plotxyview.h"
#include "plotxyview/xyrenderer.h"
#include "staticplotpresenter.h"

#include <QList>
#include <tuple>

namespace zktest {

// A static series (no Q_OBJECT: it adds no signals) that also records the cursor requests a plot
// sends it.
class RecordingSource : public StaticPlotPresenter
{
public:
    using StaticPlotPresenter::StaticPlotPresenter;

    void setCursorFromValue(DataIndex index, ZelkorId::Raw id, double value) override
    {
        cursorRequests << std::make_tuple(int(index), id, value);
    }
    void offsetCursorLogPosition(DataIndex index, ZelkorId::Raw id, int offset) override
    {
        steps << std::make_tuple(int(index), id, offset);
    }
    QString channelName(ZelkorId::Raw id) override
    {
        return QStringLiteral("ch%1").arg(id & 0xFFFF);
    }
    QString channelUnits(ZelkorId::Raw) override { return QStringLiteral("u"); }
    int decPlaces(ZelkorId::Raw id) override { return int(id % 5); }

    // receivers() is protected in QObject, so tests need this member to see whether a plot is
    // still connected.
    int updatedReceivers() const { return receivers(SIGNAL(updated(PlotUpdateReason))); }

    QList<std::tuple<int, ZelkorId::Raw, double>> cursorRequests;
    QList<std::tuple<int, ZelkorId::Raw, int>> steps;
};

} // namespace zktest
