/*
 * Turns keys and mouse into cursor moves and crosshair state. Arrow keys move the cursor in the
 * primary source directly, whereas a press or drag only stores its position, which
 * XYRenderer::synchronize converts to an x value. The crosshair takes two steps: a right click
 * enables it, and a hover event then makes it visible.
 */
#include "plotxyview.h"

#include "xyrenderer.h"

#include <QKeyEvent>
#include <QMouseEvent>

PlotXYView::PlotXYView(QQuickItem *parent)
    : PlotView(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
}

QQuickFramebufferObject::Renderer *PlotXYView::createRenderer() const
{
    return new XYRenderer;
}

// Does nothing without a primary source or a first x series.
void PlotXYView::stepCursor(int step)
{
    PlotDataSource *source = plotData();
    PlotConfig *config = plotConfig();
    PlotSeriesConfig *x = config ? config->getXSeriesConfig(0) : nullptr;
    if (!source || !x)
        return;
    source->offsetCursorLogPosition(source->firstAvailableDataIndex(), x->seriesId(), step);
}

void PlotXYView::keyPressEvent(QKeyEvent *event)
{
    // Left with Shift moves by -10, without it by -3. Other keys are ignored, so that they travel
    // on to the parent item.
    const int size = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 3;
    if (event->key() == Qt::Key_Left)
        stepCursor(-size);
    else if (event->key() == Qt::Key_Right)
        stepCursor(size);
    else {
        event->ignore();
        return;
    }
    update();
}

void PlotXYView::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

void PlotXYView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        forceActiveFocus(Qt::MouseFocusReason);
        update();
    } else if (event->button() == Qt::RightButton) {
        m_crosshairEnabled = !m_crosshairEnabled;
        // Disabling hides the crosshair at once; enabling leaves it hidden until the next hover
        // event supplies a position.
        if (!m_crosshairEnabled)
            m_crosshairVisible = false;
        update();
    }
    event->accept();
}

void PlotXYView::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging moves the cursor as repeated presses would.
    if (event->buttons().testFlag(Qt::LeftButton)) {
        m_pressPosition = event->position().toPoint();
        update();
    }
    event->accept();
}

void PlotXYView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void PlotXYView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void PlotXYView::hoverEnterEvent(QHoverEvent *event)
{
    if (m_crosshairEnabled) {
        m_crosshairVisible = true;
        update();
    }
    event->accept();
}

void PlotXYView::hoverMoveEvent(QHoverEvent *event)
{
    if (m_crosshairEnabled) {
        m_crosshairVisible = true;
        m_hoverPosition = event->position().toPoint();
        update();
    }
    event->accept();
}

void PlotXYView::hoverLeaveEvent(QHoverEvent *event)
{
    // The enabled flag stays, so the crosshair returns when the mouse does.
    m_crosshairVisible = false;
    update();
    event->accept();
}
