#pragma once

#include "objectproperty.h"
#include "plotconfig.h"
#include "plotdatasource.h"
#include "property.h"

#include <QColor>
#include <QFont>
#include <QQuickFramebufferObject>

class ChannelManagerCommon;

// Base of the plot items that paint with QPainter into an OpenGL framebuffer object: the plot
// configuration, a primary and a secondary data source, colours, font, switches and the data
// indexes shown. It decides when to repaint and keeps the series' decimal places in step with the
// channel catalogue; the subclass's renderer reads all of it at each synchronisation.
class PlotView : public QQuickFramebufferObject
{
    Q_OBJECT
    ZK_OBJECT_PROPERTY(PlotConfig, plotConfig)
    ZK_OBJECT_PROPERTY(PlotDataSource, plotData)
    ZK_OBJECT_PROPERTY(PlotDataSource, plotDataSecondary)
    ZK_PROPERTY(QFont, font)
    ZK_PROPERTY(QColor, backgroundColor)
    ZK_PROPERTY(QColor, foregroundColor)
    ZK_PROPERTY(QColor, cursorColor)
    ZK_PROPERTY(QColor, focusColor)
    ZK_PROPERTY(bool, realTimeTracesVisible)
    ZK_PROPERTY(bool, referenceBestTracesVisible)
    ZK_PROPERTY(bool, showXAxisLabel)
    ZK_PROPERTY(bool, showYAxisLabel)
    ZK_PROPERTY(bool, showLegend)
    ZK_PROPERTY(int, dataLineWidth)
    ZK_PROPERTY(int, legendDataIndex)
    ZK_PROPERTY(int, cursorDataIndex)
    ZK_PROPERTY(int, selectedDataIndex)

public:
    explicit PlotView(QQuickItem *parent = nullptr);

    void classBegin() override;
    void componentComplete() override;

    // Decimal places of the x and y rows that do not override them, from the channel catalogue.
    void refreshSeriesDecimals();

public Q_SLOTS:
    void repaint();

private Q_SLOTS:
    void updateRequested(PlotDataSource::PlotUpdateReason reason);
    void updateRequestedNoReason();

private:
    ChannelManagerCommon *m_channelManager = nullptr;
};
