#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <array>

// A hue ring around a saturation-value square. Dragging on the ring sets the hue, dragging in the
// square sets saturation and value; editFinished() follows the release of a drag.
class ColorWheel : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)

public:
    enum class DragMode { None = 0, Ring = 1, Square = 2 };

    explicit ColorWheel(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    Q_INVOKABLE void setHue(double hue);
    Q_INVOKABLE void forceRepaint();

    void paint(QPainter *painter) override;

    // Geometry, exposed for tests.
    qreal outerRadius() const { return m_outerRadius; }
    qreal innerRadius() const { return m_innerRadius; }
    qreal markerRadius() const { return m_markerRadius; }
    QRectF square() const { return m_square; }
    DragMode dragMode() const { return m_dragMode; }

signals:
    void colorChanged();
    void editFinished();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF relative(const QPointF &position) const;
    void colorFromAngle(QPointF p);
    void colorFromSquare(QPointF p);
    void updateGeometry();

    QColor m_color = Qt::red;
    qreal m_outerRadius = 0;
    qreal m_innerRadius = 0;
    qreal m_markerRadius = 1;
    QRectF m_square;
    std::array<QPointF, 3> m_hueMarker;
    float m_lastX = 0;
    float m_lastY = 0;
    DragMode m_dragMode = DragMode::None;
};
