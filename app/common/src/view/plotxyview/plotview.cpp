/*
 * Decides when a plot item repaints. The constructor connects changes of source, configuration and
 * shown indexes to update; signals from a source pass through updateRequested, which drops those
 * that cannot alter the picture. refreshSeriesDecimals writes the catalogue's decimals into the
 * configuration's rows, once the item is complete and again when a source reports changed series.
 */
#include "plotview.h"

#include "channelmanagercommon.h"
#include "channelmanagercontext.h"

PlotView::PlotView(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
{
    m_backgroundColor = Qt::black;
    m_foregroundColor = Qt::white;
    m_cursorColor = Qt::yellow;
    m_focusColor = Qt::blue;
    m_realTimeTracesVisible = true;
    m_showXAxisLabel = true;
    m_showYAxisLabel = true;
    m_showLegend = true;
    m_dataLineWidth = 1;

    // QPainter's output in the framebuffer object would appear upside down in the scene without
    // this.
    setMirrorVertically(true);
    setTextureFollowsItemSize(true);

    // Replaced sources and configurations stay connected; setting one twice connects it once.
    // A source or configuration that is replaced or destroyed is drawn no more at the next frame.
    const auto followSource = [this](PlotDataSource *source) {
        // Qt::UniqueConnection works with member functions but not with lambdas, hence the named
        // slots as targets here and below.
        if (source)
            connect(source, &PlotDataSource::updated, this, &PlotView::updateRequested,
                    Qt::UniqueConnection);
        update();
    };
    connect(this, &PlotView::plotDataChanged, this, followSource);
    connect(this, &PlotView::plotDataSecondaryChanged, this, followSource);
    connect(this, &PlotView::plotConfigChanged, this, [this](PlotConfig *config) {
        if (config)
            connect(config, &PlotConfig::updated, this, &PlotView::updateRequestedNoReason,
                    Qt::UniqueConnection);
        update();
    });
    connect(this, &QQuickItem::focusChanged, this, &QQuickItem::update);
    connect(this, &PlotView::selectedDataIndexChanged, this, &PlotView::updateRequestedNoReason);
    connect(this, &PlotView::legendDataIndexChanged, this, &PlotView::updateRequestedNoReason);
    connect(this, &PlotView::cursorDataIndexChanged, this, &PlotView::updateRequestedNoReason);
}

void PlotView::classBegin()
{
    QQuickFramebufferObject::classBegin();
}

void PlotView::componentComplete()
{
    QQuickFramebufferObject::componentComplete();
    // Waits for completion because the configuration set from QML may not be there earlier.
    refreshSeriesDecimals();
}

void PlotView::repaint()
{
    update();
}

void PlotView::updateRequestedNoReason()
{
    update();
}

void PlotView::updateRequested(PlotDataSource::PlotUpdateReason reason)
{
    // Done before the visibility test, so that a hidden plot has the right decimals when it is
    // shown again.
    if (reason == PlotDataSource::REASON_SERIES_CHANGED)
        refreshSeriesDecimals();
    if (!isVisible())
        return;
    if (reason == PlotDataSource::REASON_WINDOW || reason == PlotDataSource::REASON_NEW_DATA) {
        // Window moves and new samples only change the real-time data.
        constexpr int realTime = PlotDataSource::INDEX_REALTIME_FIXED_WINDOW;
        // One use of the real-time data is enough. With its traces off and cursor, legend and
        // selection on other indexes, new samples cause no repaint.
        if (m_realTimeTracesVisible || m_cursorDataIndex == realTime
            || m_legendDataIndex == realTime || m_selectedDataIndex == realTime)
            update();
        return;
    }
    update();
}

void PlotView::refreshSeriesDecimals()
{
    // Looked up again on later calls as long as none was found.
    if (!m_channelManager)
        m_channelManager = channelManagerFromContext(this);
    if (!m_plotConfig || !m_channelManager)
        return;
    for (PlotSeriesConfigs *list : { m_plotConfig->xSeries(), m_plotConfig->ySeries() }) {
        if (!list)
            continue;
        for (int row = 0; row < list->rowCount(); ++row) {
            PlotSeriesConfig *series = list->at(row);
            if (!series || series->overrideChannelManager())
                continue;
            // A units offset can take the count below 0, which the unsigned field cannot hold.
            const int decimals = m_channelManager->decPlaces(series->seriesId());
            if (decimals >= 0)
                series->set_decPlaces(quint32(decimals));
        }
    }
}
