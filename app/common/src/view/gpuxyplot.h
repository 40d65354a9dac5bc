// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include "dataloggerpresenter.h"
#include "plottypes.h"
#include "property.h"
#include "zkrhiitem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The data logger's window as points: x from one channel, y from the plotted channels, paired by
// sample position. Drawn by XYPlotRenderer; keys and wheel as the time plot, no mouse.
class GpuXyPlot : public ZkRhiItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        DataLoggerPresenter *presenter READ presenter WRITE set_presenter NOTIFY presenterChanged)
    ZK_PROPERTY(QColor, backgroundColor)
    ZK_PROPERTY(QColor, gridlineColor)
    ZK_PROPERTY(IdList, plottedIds)
    ZK_PROPERTY(ColorList, plottedColors)
    ZK_PROPERTY(ZelkorId::Raw, xChannelId)
    ZK_PROPERTY(double, xValueMin)
    ZK_PROPERTY(double, xValueMax)
    ZK_PROPERTY(bool, autoScaleX)
    ZK_PROPERTY(double, valueMin)
    ZK_PROPERTY(double, valueMax)
    ZK_PROPERTY(int, autoscaleIndex)
    ZK_PROPERTY(bool, connectPoints)
    ZK_PROPERTY(bool, disableRendering)

public:
    explicit GpuXyPlot(QQuickItem *parent = nullptr);

    DataLoggerPresenter *presenter() const { return m_presenter; }
    Q_SLOT bool set_presenter(DataLoggerPresenter *presenter);
    Q_SIGNAL void presenterChanged(DataLoggerPresenter *presenter);

    bool event(QEvent *event) override;
    ZkRhiItemRenderer *createRenderer() override;

private:
    DataLoggerPresenter *m_presenter = nullptr;
};
