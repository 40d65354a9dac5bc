/*
 * Turns keys, wheel and mouse into calls on the presenter and schedules a repaint when the
 * presenter's data or a plot property changes. Keys and wheel pass through event() to
 * forwardPlotInput(); the mouse handlers act just while the presenter is paused, placing the
 * cursor or dragging the overlay. The drawing itself is left to the PlotRenderer.
 */
#include "gputimeplot.h"

#include "dataloggerpresenter.h"
#include "plotrenderer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

// Does nothing without a presenter. The event is not marked as accepted here, so the caller can
// still pass it on.
void forwardPlotInput(DataLoggerPresenter *presenter, QEvent *event)
{
    if (!presenter)
        return;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift makes a key step ten times larger: Up calls zoom(1), Shift+Up zoom(10).
        const double f = key->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
        const bool control = key->modifiers().testFlag(Qt::ControlModifier);
        switch (key->key()) {
        case Qt::Key_Up:
            presenter->zoom(f);
            break;
        case Qt::Key_Down:
            presenter->zoom(-f);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const double v = key->key() == Qt::Key_Left ? -f : f;
            if (control)
                presenter->pan(v);
            else
                presenter->panCursor(v);
            break;
        }
        default:
            break;
        }
    } else if (event->type() == QEvent::Wheel) {
        // Just the sign counts, so a fast wheel turn zooms no more per event than a slow one.
        const int dy = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (dy > 0)
            presenter->zoom(2);
        else if (dy < 0)
            presenter->zoom(-2);
    }
}

GpuTimePlot::GpuTimePlot(QQuickItem *parent)
    : ZkRhiItem(parent)
{
    // Earlier presenters stay connected: the plots are bound once to the application's one
    // presenter.
    connect(this, &GpuTimePlot::presenterChanged, this, [this](DataLoggerPresenter *presenter) {
        if (presenter)
            connect(presenter, &PlotDataSource::updated, this, [this] { update(); });
    });
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAntialiasing(true);
    setFlag(ItemIsFocusScope);
    const auto redraw = [this] { update(); };
    connect(this, &GpuTimePlot::valueMinChanged, this, redraw);
    connect(this, &GpuTimePlot::valueMaxChanged, this, redraw);
    connect(this, &GpuTimePlot::plottedIdsChanged, this, redraw);
    connect(this, &GpuTimePlot::autoscaleIndexChanged, this, redraw);
    connect(this, &QQuickItem::visibleChanged, this, redraw);
}

bool GpuTimePlot::set_presenter(DataLoggerPresenter *presenter)
{
    if (m_presenter == presenter)
        return false;
    // Stored before the signal, so handlers that read the property see the new presenter.
    m_presenter = presenter;
    Q_EMIT presenterChanged(presenter);
    return true;
}

bool GpuTimePlot::event(QEvent *event)
{
    forwardPlotInput(m_presenter, event);
    return ZkRhiItem::event(event);
}

ZkRhiItemRenderer *GpuTimePlot::createRenderer()
{
    return new PlotRenderer;
}

// Needs a presenter; both callers check for one. The position scales to the window's time span: at
// x = 200 of 800, a 10000 ms window starting at 2000 ms gives 4500 ms. Taking the focus lets the
// arrow keys carry on from there.
void GpuTimePlot::placeCursor(double x)
{
    const double t
        = x / width() * m_presenter->windowTotalTimeMs() + m_presenter->windowStartTimeMs();
    m_presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, t);
    forceActiveFocus();
}

void GpuTimePlot::mousePressEvent(QMouseEvent *event)
{
    if (!m_presenter || event->button() != Qt::LeftButton || !m_presenter->paused())
        return;
    // Shift matters just at the press; from then on m_draggingOverlay decides what moves do.
    if (event->modifiers().testFlag(Qt::ShiftModifier) && m_presenter->overlayLoaded()) {
        m_draggingOverlay = true;
        m_lastDragX = float(event->position().x());
        return;
    }
    placeCursor(event->position().x());
}

void GpuTimePlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_presenter || !event->buttons().testFlag(Qt::LeftButton) || !m_presenter->paused())
        return;
    const double x = event->position().x();
    if (m_draggingOverlay) {
        // Each move adds the distance since the previous one, so m_lastDragX must advance every
        // time. 80 of 800 pixels in a 10000 ms window shift the overlay by 1000 ms.
        const double dx = x - double(m_lastDragX);
        m_lastDragX = float(x);
        m_presenter->adjustOverlayOffset(dx / width() * m_presenter->windowTotalTimeMs());
        return;
    }
    placeCursor(x);
}

void GpuTimePlot::mouseReleaseEvent(QMouseEvent *)
{
    // Cleared without checking presenter or pause, so a drag that outlasts the pause cannot leave
    // the flag set for the next one.
    m_draggingOverlay = false;
}
