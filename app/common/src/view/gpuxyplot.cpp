/*
 * Ties the repainting of a scatter plot to its presenter's updates and to its own view settings. A
 * changed setting draws nothing itself: it calls update(), and the XYPlotRenderer handed out by
 * createRenderer() does the painting. Events pass through the key and wheel handling shared with
 * the time plot and then go on to the base class.
 */
#include "gpuxyplot.h"

#include "gputimeplot.h"
#include "xyplotrenderer.h"

GpuXyPlot::GpuXyPlot(QQuickItem *parent)
    : ZkRhiItem(parent)
{
    // Connected before set_presenter() can run, so the first presenter is followed too. A null
    // presenter is announced like any other but leaves nothing to follow.
    connect(this, &GpuXyPlot::presenterChanged, this, [this](DataLoggerPresenter *presenter) {
        if (presenter)
            connect(presenter, &PlotDataSource::updated, this, [this] { update(); });
    });
    setAntialiasing(true);
    setFlag(ItemIsFocusScope);
    const auto redraw = [this] { update(); };
    connect(this, &GpuXyPlot::xChannelIdChanged, this, redraw);
    connect(this, &GpuXyPlot::xValueMinChanged, this, redraw);
    connect(this, &GpuXyPlot::xValueMaxChanged, this, redraw);
    connect(this, &GpuXyPlot::autoScaleXChanged, this, redraw);
    connect(this, &GpuXyPlot::valueMinChanged, this, redraw);
    connect(this, &GpuXyPlot::valueMaxChanged, this, redraw);
    connect(this, &GpuXyPlot::plottedIdsChanged, this, redraw);
    connect(this, &GpuXyPlot::autoscaleIndexChanged, this, redraw);
    connect(this, &GpuXyPlot::connectPointsChanged, this, redraw);
    connect(this, &QQuickItem::visibleChanged, this, redraw);
}

bool GpuXyPlot::set_presenter(DataLoggerPresenter *presenter)
{
    if (m_presenter == presenter)
        return false;
    m_presenter = presenter;
    Q_EMIT presenterChanged(presenter);
    return true;
}

bool GpuXyPlot::event(QEvent *event)
{
    forwardPlotInput(m_presenter, event);
    return ZkRhiItem::event(event);
}

ZkRhiItemRenderer *GpuXyPlot::createRenderer()
{
    return new XYPlotRenderer;
}
