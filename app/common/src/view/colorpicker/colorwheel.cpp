/*
 * Draws a hue ring around a saturation-value square and turns mouse drags into colours. Everything
 * shares one coordinate system with its origin at the item's centre: updateGeometry() sizes the
 * parts when the item's geometry changes, paint() draws them and the mouse handlers test against
 * them. A press picks the zone, moves keep editing in that zone and a release ends the drag. The
 * two colorFrom helpers just store the colour; the handlers then emit colorChanged(), which also
 * schedules the repaint.
 */
#include "colorwheel.h"

#include <QConicalGradient>
#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

qreal hueOf(const QColor &c)
{
    // Achromatic colours have no hue (-1): draw them as red.
    return std::max<qreal>(0, c.hsvHueF());
}

} // namespace

ColorWheel::ColorWheel(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
    connect(this, &ColorWheel::colorChanged, this, [this] { update(); });
    connect(this, &QQuickItem::visibleChanged, this, [this] { update(); });
}

void ColorWheel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void ColorWheel::setHue(double hue)
{
    m_color = QColor::fromHsvF(hue, m_color.hsvSaturationF(), m_color.valueF(), m_color.alphaF());
    emit colorChanged();
}

void ColorWheel::forceRepaint()
{
    update();
}

void ColorWheel::updateGeometry()
{
    // Half the shorter side, so the wheel stays round in an oblong item. With r = 100 the ring
    // spans 75 to 99 and the hue marker's tip reaches 81.
    const qreal r = std::min(width(), height()) / 2;
    m_outerRadius = r - 1;
    m_innerRadius = 0.75 * r;
    m_hueMarker = { QPointF(m_innerRadius, 0.03 * r), QPointF(m_innerRadius + 0.06 * r, 0),
                    QPointF(m_innerRadius, -0.03 * r) };
    m_markerRadius = std::max<qreal>(1, 0.04 * m_innerRadius);
    // Puts the square's corners at 95% of the inner radius, clear of the ring: an inner radius of
    // 75 gives a half side of about 50.4.
    const qreal half = 0.95 * m_innerRadius * std::cos(M_PI / 4);
    m_square = QRectF(-half, -half, 2 * half, 2 * half);
}

void ColorWheel::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    updateGeometry();
    update();
}

void ColorWheel::paint(QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(width() / 2, height() / 2);

    // Conical gradients run anticlockwise from three o'clock, the same way colorFromAngle()
    // measures.
    QConicalGradient ring(0, 0, 0);
    ring.setColorAt(0, Qt::red);
    ring.setColorAt(1.0 / 6, Qt::yellow);
    ring.setColorAt(2.0 / 6, Qt::green);
    ring.setColorAt(3.0 / 6, Qt::cyan);
    ring.setColorAt(4.0 / 6, Qt::blue);
    ring.setColorAt(5.0 / 6, Qt::magenta);
    ring.setColorAt(1, Qt::red);
    QPainterPath ringPath;
    ringPath.addEllipse(QPointF(0, 0), m_outerRadius, m_outerRadius);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), m_innerRadius, m_innerRadius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ring);
    painter->drawPath(ringPath.subtracted(hole));

    const qreal hue = hueOf(m_color);
    // Two layers make the square: white to the full hue from left to right, then transparent to
    // black from top to bottom.
    QLinearGradient saturation(m_square.topLeft(), m_square.topRight());
    saturation.setColorAt(0, QColor::fromHsvF(hue, 0, 1));
    saturation.setColorAt(1, QColor::fromHsvF(hue, 1, 1));
    painter->setBrush(saturation);
    painter->drawRect(m_square);
    QLinearGradient value(m_square.topLeft(), m_square.bottomLeft());
    value.setColorAt(0, Qt::transparent);
    value.setColorAt(1, Qt::black);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(value);
    painter->drawRect(m_square);

    painter->save();
    // QPainter turns clockwise for positive angles, so the hue is negated to follow the ring; a
    // hue of 0.25 puts the marker at twelve o'clock.
    painter->rotate(-hue * 360);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawPolygon(m_hueMarker.data(), int(m_hueMarker.size()));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawLine(QPointF(m_innerRadius + 1, 0), QPointF(m_outerRadius, 0));
    painter->restore();

    // The inverse of colorFromSquare(): full saturation and value land on the top right corner, as
    // y grows downwards.
    const QPointF marker((m_color.hsvSaturationF() - 0.5) * m_square.width(),
                         (0.5 - m_color.valueF()) * m_square.height());
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(value);
    painter->drawEllipse(marker, m_markerRadius, m_markerRadius);
    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(m_color);
    painter->drawEllipse(marker, m_markerRadius - 1, m_markerRadius - 1);
    painter->restore();
}

QPointF ColorWheel::relative(const QPointF &position) const
{
    return QPointF(std::floor(position.x()) - width() / 2, std::floor(position.y()) - height() / 2);
}

void ColorWheel::colorFromAngle(QPointF p)
{
    const float x = float(p.x());
    const float y = float(p.y());
    const float length = std::sqrt(x * x + y * y);
    // The centre itself has no angle: the hue stays.
    if (length == 0)
        return;
    // acos() yields just 0 to 180 degrees, so points below the centre are mirrored: straight up
    // gives 90 and hue 0.25, straight down 270 and hue 0.75.
    float angle = std::acos(x / length) * 57.29578f;
    if (y > 0)
        angle = 360 - angle;
    m_color = QColor::fromHsvF(angle / 360, m_color.hsvSaturationF(), m_color.valueF(),
                               m_color.alphaF());
}

void ColorWheel::colorFromSquare(QPointF p)
{
    const qreal x = std::clamp(p.x(), m_square.left(), m_square.right());
    // y is negated so that up is brighter; the square is symmetric about the origin, so its bounds
    // still fit. In a square of side 100 the point (25, -25) gives saturation and value 0.75.
    // Clamping lets a drag leave the square and stick to its edge.
    const qreal y = std::clamp(-p.y(), m_square.top(), m_square.bottom());
    const qreal s = std::clamp(x / m_square.width() + 0.5, 0.0, 1.0);
    const qreal v = std::clamp(y / m_square.height() + 0.5, 0.0, 1.0);
    m_color = QColor::fromHsvF(m_color.hsvHueF(), s, v, m_color.alphaF());
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF p = relative(event->position());
    m_lastX = float(p.x());
    m_lastY = float(p.y());
    const qreal distance = std::hypot(p.x(), p.y());
    if (distance > m_innerRadius && distance < m_outerRadius) {
        m_dragMode = DragMode::Ring;
        colorFromAngle(p);
        setCursor(Qt::ClosedHandCursor);
    } else if (p.x() >= m_square.left() && p.x() <= m_square.right() && p.y() >= m_square.top()
               && p.y() <= m_square.bottom()) {
        m_dragMode = DragMode::Square;
        colorFromSquare(p);
        setCursor(Qt::BlankCursor);
    } else {
        // Presses between ring and square or outside the ring start no drag, so later moves change
        // nothing.
        return;
    }
    emit colorChanged();
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_dragMode == DragMode::None)
        return;
    const QPointF p = relative(event->position());
    m_lastX = float(p.x());
    m_lastY = float(p.y());
    if (m_dragMode == DragMode::Ring)
        colorFromAngle(p);
    else
        colorFromSquare(p);
    emit colorChanged();
}

void ColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dragging = m_dragMode != DragMode::None;
    // Reset before the signal, so that editFinished() handlers see no drag in progress.
    m_dragMode = DragMode::None;
    setCursor(Qt::ArrowCursor);
    if (dragging)
        emit editFinished();
}
