#pragma once

#include "dataloggerpresenter.h"
#include "plottypes.h"
#include "property.h"
#include "zkrhiitem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The data logger's recorded channels against time, drawn on the GPU by PlotRenderer. The item
// holds one plot's view settings and turns keys, wheel and mouse into the presenter's pan, zoom,
// cursor and overlay-offset requests; every plot bound to the presenter follows them.
class GpuTimePlot : public ZkRhiItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        DataLoggerPresenter *presenter READ presenter WRITE set_presenter NOTIFY presenterChanged)
    ZK_PROPERTY(QColor, backgroundColor)
    ZK_PROPERTY(QColor, gridlineColor)
    ZK_PROPERTY(IdList, plottedIds)
    ZK_PROPERTY(ColorList, plottedColors)
    ZK_PROPERTY(double, valueMin)
    ZK_PROPERTY(double, valueMax)
    ZK_PROPERTY(int, autoscaleIndex)
    ZK_PROPERTY(bool, disableRendering)

public:
    explicit GpuTimePlot(QQuickItem *parent = nullptr);

    DataLoggerPresenter *presenter() const { return m_presenter; }
    Q_SLOT bool set_presenter(DataLoggerPresenter *presenter);
    Q_SIGNAL void presenterChanged(DataLoggerPresenter *presenter);

    bool event(QEvent *event) override;
    ZkRhiItemRenderer *createRenderer() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeCursor(double x);

    DataLoggerPresenter *m_presenter = nullptr;
    bool m_draggingOverlay = false;
    float m_lastDragX = 0;
};

// Keys and wheel of the GPU plots, shared by the time and XY plots: arrows zoom (up, down), move
// the cursor or with Control pan (left, right), Shift ten times as far; the wheel zooms by 2.
// The event is never consumed.
void forwardPlotInput(DataLoggerPresenter *presenter, QEvent *event);
