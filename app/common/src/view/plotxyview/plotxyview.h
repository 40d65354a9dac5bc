#pragma once

#include "plotview.h"
#include "property.h"

#include <QPoint>
#include <QRect>
#include <QtQml/qqmlregistration.h>

// The framebuffer XY plot: y channels against one x channel for every data index its sources
// offer, with a cursor set by pressing or the arrow keys and a crosshair that follows the mouse.
class PlotXYView : public PlotView
{
    Q_OBJECT
    QML_ELEMENT
    ZK_READONLY_PROPERTY(QRect, plottingSurfaceRect)

public:
    explicit PlotXYView(QQuickItem *parent = nullptr);

    Renderer *createRenderer() const override;

    bool crosshairVisible() const { return m_crosshairVisible; }
    bool crosshairEnabled() const { return m_crosshairEnabled; }
    QPoint hoverPosition() const { return m_hoverPosition; }
    QPoint pressPosition() const { return m_pressPosition; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;

private:
    void stepCursor(int step);

    bool m_crosshairVisible = false;
    bool m_crosshairEnabled = false;
    QPoint m_hoverPosition;
    QPoint m_pressPosition;
};
