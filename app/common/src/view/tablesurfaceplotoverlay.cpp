/*
 * Projects the cells of a table snapshot into pixels and draws the line work and text above the
 * coloured surface with QPainter. The item's paint takes one copy of the shared data through
 * state(), which holds the mutex only while copying, and hands it to paintSurfaceOverlay. From
 * there on the free functions work on that copy alone, so they need neither the item nor the lock.
 * Positions are first normalised to 0..1 along each axis and in height, then projected with the
 * camera matrix. A table with a single column or row is expanded before it is drawn, while its
 * original size still decides which labels and selection apply.
 */
#include "tablesurfaceplotoverlay.h"

#include "tablesurfaceplot.h"

#include <QFontMetricsF>
#include <QMutexLocker>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the camera matrix together with the pixel size it was built for. The depth of the
// projected point is dropped, so nothing here is hidden by the surface: painting order alone
// decides what covers what.
struct Projector
{
    QMatrix4x4 mvp;
    float width;
    float height;
    QPointF operator()(double nx, double ny, double nz) const
    {
        const QVector3D s = projectToScreen(mvp, float(nx), float(ny), float(nz), width, height);
        return QPointF(s.x(), s.y());
    }
};

// Maps a header to its normalised position as (header - origin) / span.
struct AxisFrame
{
    float origin = 0;
    float span = 1;
};

// Headers 1000, 2000, 5000 give origin 1000 and span 4000, so 2000 lies at 0.25. An empty axis
// keeps origin 0 and span 1.
AxisFrame frameOf(const QList<float> &axis)
{
    AxisFrame frame;
    if (axis.isEmpty())
        return frame;
    frame.origin = axis.first();
    // A last header that is not above the first gives span 1, which keeps divisions by the span
    // defined.
    frame.span = frame.origin < axis.last() ? axis.last() - frame.origin : 1.f;
    return frame;
}

// Height of a value between the table's lowest and highest: with a range of 10 to 50, the value 30
// lies at 0.5. With clampValue, values outside the range stick to 0 or 1.
double nzOf(const SurfaceTableData &t, double v, bool clampValue)
{
    const double range = double(t.zMax) - double(t.zMin);
    // Written as a negation so that a NaN range also ends here. A flat table sits at half height
    // instead of dividing by zero.
    if (!(range > 0))
        return 0.5;
    const double nz = (v - t.zMin) / range;
    return clampValue ? std::clamp(nz, 0.0, 1.0) : nz;
}

// Cells are stored column first. Columns may be shorter than the row headers, so a missing cell
// reads as 0 instead of running past the end.
float cell(const SurfaceTableData &t, int c, int r)
{
    if (c < 0 || c >= t.zValues.size() || r < 0 || r >= t.zValues[c].size())
        return 0.f;
    return t.zValues[c][r];
}

// The matrix depends on the aspect ratio, so width and height must be those of the area painted
// into.
Projector projectorFor(const SurfaceOverlayState &state, double width, double height)
{
    return { surfaceMvp(state.zoom, state.pitch, state.rotation, surfaceAspect(width, height)),
             float(width), float(height) };
}

QPen pen(QColor colour, double width, Qt::PenStyle style = Qt::SolidLine,
         Qt::PenCapStyle cap = Qt::SquareCap)
{
    QPen p(colour, width, style, cap, Qt::BevelJoin);
    return p;
}

// The active marker's grid-space quantities.
struct Active
{
    // fx and fy are the fractions along the two axes, ci and cj the lower corner of the table cell
    // the marker is in, tx and ty the position inside that cell (0..1), and nz the normalised
    // height.
    double fx = 0, fy = 0, tx = 0, ty = 0, nz = 0.5;
    int ci = 0, cj = 0;
};

// With headers running from 1000 to 5000, the value 2000 gives 0.25 and 6000 is held at 1. An axis
// with one header has no extent, so the marker goes to its middle.
double activeFraction(const QList<float> &axis, double value, bool single)
{
    if (single || axis.size() < 2)
        return 0.5;
    const double first = axis.first();
    const double last = axis.last();
    double f = (value - first) / (last - first);
    f = std::min(f, 1.0);
    f = std::max(f, 0.0);
    // Equal first and last headers, with the value on them, give 0/0. The NaN survives both
    // comparisons above and is turned into 0 here, before it can reach an int conversion.
    return std::isnan(f) ? 0.0 : f;
}

// Finds the cell under the live position and interpolates its height from the four corners.
// Fractions come from the original headers in state.table, cells from the expanded table t. *out
// is written only on success.
bool activeOf(const SurfaceOverlayState &state, const SurfaceTableData &t, bool singleColumn,
              bool singleRow, Active *out)
{
    // NaN in either coordinate means that there is no live position.
    if (std::isnan(state.activeX) || std::isnan(state.activeY))
        return false;
    const int columns = t.xValues.size();
    const int rows = t.yValues.size();
    if (columns < 2 || rows < 2)
        return false;
    Active a;
    a.fx = activeFraction(state.table.xValues, state.activeX, singleColumn);
    a.fy = activeFraction(state.table.yValues, state.activeY, singleRow);
    const double cx = (columns - 1) * a.fx;
    const double cy = (rows - 1) * a.fy;
    // With 5 columns and fx 0.6, cx is 2.4, so ci is 2 and tx 0.4. At fx 1, cx is 4 but ci is held
    // at 3 and tx becomes 1, so column ci + 1 still exists.
    a.ci = std::clamp(int(cx), 0, columns - 2);
    a.cj = std::clamp(int(cy), 0, rows - 2);
    a.tx = std::clamp(cx - a.ci, 0.0, 1.0);
    a.ty = std::clamp(cy - a.cj, 0.0, 1.0);
    // The four weights add up to 1; a marker exactly on a corner takes that corner's value alone.
    const double v = (1 - a.tx) * (1 - a.ty) * cell(t, a.ci, a.cj)
        + a.tx * (1 - a.ty) * cell(t, a.ci + 1, a.cj) + (1 - a.tx) * a.ty * cell(t, a.ci, a.cj + 1)
        + a.tx * a.ty * cell(t, a.ci + 1, a.cj + 1);
    a.nz = nzOf(t, v, true);
    *out = a;
    return true;
}

} // namespace

// 6500 stays "6500", while 12000 needs more than four integer digits and becomes "1.2e+04".
QString surfaceTickText(double value)
{
    return QString::number(value, 'g', 4);
}

// Yields anchors only; paintSurfaceOverlay adds the offsets that depend on the font. Ticks and
// captions are anchored at negative heights, below the base plane, with the captions lower than
// the ticks.
QList<SurfaceOverlayLabel> surfaceOverlayLabels(const SurfaceOverlayState &state, double width,
                                                double height)
{
    QList<SurfaceOverlayLabel> labels;
    if (!state.table.hasData)
        return labels;
    // Read from the original table, because the expanded copy no longer tells whether an axis had
    // a single header. Such an axis gets no ticks and no caption.
    const bool singleColumn = state.table.xValues.size() == 1;
    const bool singleRow = state.table.yValues.size() == 1;
    const SurfaceTableData t = expandSingleLines(state.table);
    const Projector project = projectorFor(state, width, height);
    const AxisFrame fx = frameOf(t.xValues);
    const AxisFrame fy = frameOf(t.yValues);
    // One turn is added to a negative rotation so that the comparisons below can pick the edges to
    // label. A rotation of -45 becomes 315 and puts both sets of labels on the far ends, at 1; 200
    // moves only the row labels there.
    const double r = state.rotation < 0 ? state.rotation + 360 : state.rotation;
    const double rowEdge = r < 270 ? 0 : 1;
    const double columnEdge = r < 180 ? 0 : 1;
    if (!singleColumn) {
        // Above 12 headers every second one is labelled: 13 headers give 7 ticks, at indices 0, 2
        // ... 12.
        const int step = t.xValues.size() > 12 ? 2 : 1;
        for (int i = 0; i < t.xValues.size(); i += step)
            labels.append({ SurfaceOverlayLabel::ColumnTick, surfaceTickText(t.xValues[i]),
                            project((t.xValues[i] - fx.origin) / fx.span, rowEdge, -0.07) });
    }
    if (!singleRow) {
        const int step = t.yValues.size() > 12 ? 2 : 1;
        for (int j = 0; j < t.yValues.size(); j += step)
            labels.append({ SurfaceOverlayLabel::RowTick, surfaceTickText(t.yValues[j]),
                            project(columnEdge, (t.yValues[j] - fy.origin) / fy.span, -0.07) });
    }
    if (!state.captionX.isEmpty() && !singleColumn)
        labels.append(
            { SurfaceOverlayLabel::CaptionX, state.captionX, project(0.5, rowEdge, -0.12) });
    if (!state.captionY.isEmpty() && !singleRow)
        labels.append(
            { SurfaceOverlayLabel::CaptionY, state.captionY, project(columnEdge, 0.5, -0.12) });
    return labels;
}

// Uses the same calculation as the painted marker. *point stays untouched when the result is
// false.
bool surfaceActivePoint(const SurfaceOverlayState &state, QVector3D *point)
{
    if (!state.table.hasData)
        return false;
    const SurfaceTableData t = expandSingleLines(state.table);
    Active a;
    if (!activeOf(state, t, state.table.xValues.size() == 1, state.table.yValues.size() == 1, &a))
        return false;
    *point = QVector3D(float(a.fx), float(a.fy), float(a.nz));
    return true;
}

// Paints from back to front: base outline, wireframe, selection, live marker, labels. Each block
// sets the pen, brush and antialiasing it needs, as the previous block leaves its own behind.
void paintSurfaceOverlay(QPainter &painter, const SurfaceOverlayState &state, double width,
                         double height)
{
    if (!state.table.hasData)
        return;
    const bool singleColumn = state.table.xValues.size() == 1;
    const bool singleRow = state.table.yValues.size() == 1;
    const SurfaceTableData t = expandSingleLines(state.table);
    // Limited to the columns that have both a header and values. Rows follow the headers alone,
    // since cell() covers short columns.
    const int C = std::min<int>(t.xValues.size(), t.zValues.size());
    const int R = t.yValues.size();
    if (C < 1 || R < 1)
        return;
    const AxisFrame fx = frameOf(t.xValues);
    const AxisFrame fy = frameOf(t.yValues);
    const Projector project = projectorFor(state, width, height);
    auto nx = [&](int i) { return double((t.xValues[i] - fx.origin) / fx.span); };
    auto ny = [&](int j) { return double((t.yValues[j] - fy.origin) / fy.span); };
    auto point = [&](int i, int j) { return project(nx(i), ny(j), nzOf(t, cell(t, i, j), true)); };

    // Paired with the restore at the end, so the caller gets its pen, brush, font and render hints
    // back.
    painter.save();
    // Base plane.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen(QColor(60, 60, 60, 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(
        QPolygonF({ project(0, 0, 0), project(1, 0, 0), project(1, 1, 0), project(0, 1, 0) }));

    // Wireframe.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen(QColor(0, 0, 0, 210), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Lines along the rows first, then along the columns: 3 columns and 2 rows give 4 + 3 = 7
    // segments.
    for (int j = 0; j < R; ++j)
        for (int i = 0; i + 1 < C; ++i)
            painter.drawLine(point(i, j), point(i + 1, j));
    for (int i = 0; i < C; ++i)
        for (int j = 0; j + 1 < R; ++j)
            painter.drawLine(point(i, j), point(i, j + 1));

    // Selection: the larger bounds are one past the last selected column and row.
    if (std::min(state.selX1, state.selX2) >= 0 && std::min(state.selY1, state.selY2) >= 0) {
        // Turns two bounds in either order into first and last indices, both included. Bounds 5
        // and 2 of 8 columns give 2 and 4, and bounds beyond the table stick to its last line.
        // Bounds 3 and 3 give first 3 and last 2, so the loops below draw nothing. A single line
        // is always index 0, whatever the bounds say.
        auto range = [](int a, int b, int count, bool single, int *first, int *last) {
            if (single) {
                *first = *last = 0;
                return;
            }
            *first = std::clamp(std::min(a, b), 0, count - 1);
            *last = std::max(std::min(std::max(a, b), count) - 1, 0);
        };
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        range(state.selX1, state.selX2, C, singleColumn, &c0, &c1);
        range(state.selY1, state.selY2, R, singleRow, &r0, &r1);
        painter.setPen(pen(QColor(0, 128, 255, 200), 1.5));
        // Stops one short of c1 because each segment reaches to i + 1; only edges between two
        // selected cells are drawn.
        for (int j = r0; j <= r1; ++j)
            for (int i = c0; i < c1; ++i)
                painter.drawLine(point(i, j), point(i + 1, j));
        for (int i = c0; i <= c1; ++i)
            for (int j = r0; j < r1; ++j)
                painter.drawLine(point(i, j), point(i, j + 1));
        // Dots come after the edges so that they cover the line ends.
        for (int i = c0; i <= c1; ++i) {
            for (int j = r0; j <= r1; ++j) {
                const QPointF p = point(i, j);
                painter.setPen(pen(QColor(0, 128, 255, 240), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(p, 6, 6);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(80, 180, 255, 230));
                painter.drawEllipse(p, 3, 3);
            }
        }
        painter.setBrush(Qt::NoBrush);
    }

    // Live marker with its two cross-sections.
    Active a;
    if (activeOf(state, t, singleColumn, singleRow, &a)) {
        // S is the marker on the surface and B its foot on the base plane, joined by the dashed
        // line.
        const QPointF S = project(a.fx, a.fy, a.nz);
        const QPointF B = project(a.fx, a.fy, 0);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen(QColor(255, 28, 140, 210), 1.8, Qt::DashLine));
        painter.drawLine(B, S);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The tip is at S and the shaft ends 22 pixels above it, as y grows downwards. The offsets
        // are in pixels, so zooming does not change the arrow's size.
        const QPolygonF arrow({ S, QPointF(S.x() - 8, S.y() - 8), QPointF(S.x() - 2.5, S.y() - 8),
                                QPointF(S.x() - 2.5, S.y() - 22), QPointF(S.x() + 2.5, S.y() - 22),
                                QPointF(S.x() + 2.5, S.y() - 8), QPointF(S.x() + 8, S.y() - 8) });
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 28, 140, 220));
        painter.drawPolygon(arrow);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen(QColor(255, 255, 255, 180), 1));
        painter.drawPolygon(arrow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 28, 140, 255));
        painter.drawEllipse(S, 3.5, 3.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(pen(QColor(255, 28, 140, 200), 1.5, Qt::DashLine));
        const double sx = std::max<double>(fx.span, 1e-6);
        const double sy = std::max<double>(fy.span, 1e-6);
        QPolygonF alongRow;
        // Section at the marker's row position, blended at each column from rows cj and cj + 1:
        // values 10 and 20 with ty 0.25 give 12.5. activeOf keeps cj + 1 inside the table.
        for (int k = 0; k < C; ++k) {
            const double v = (1 - a.ty) * cell(t, k, a.cj) + a.ty * cell(t, k, a.cj + 1);
            alongRow << project((t.xValues[k] - fx.origin) / sx, a.fy, nzOf(t, v, true));
        }
        painter.drawPolyline(alongRow);
        QPolygonF alongColumn;
        // The same section the other way, blended from columns ci and ci + 1 at each row.
        for (int k = 0; k < R; ++k) {
            const double v = (1 - a.tx) * cell(t, a.ci, k) + a.tx * cell(t, a.ci + 1, k);
            alongColumn << project(a.fx, (t.yValues[k] - fy.origin) / sy, nzOf(t, v, true));
        }
        painter.drawPolyline(alongColumn);
    }

    // Labels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont captionFont = painter.font();
    captionFont.setPixelSize(11);
    captionFont.setWeight(QFont::Normal);
    QFont tickFont = captionFont;
    tickFont.setPixelSize(9);
    const QFontMetricsF tickMetrics(tickFont);
    const QFontMetricsF captionMetrics(captionFont);
    for (const SurfaceOverlayLabel &label : surfaceOverlayLabels(state, width, height)) {
        const QPointF &P = label.anchor;
        switch (label.kind) {
        case SurfaceOverlayLabel::ColumnTick:
            painter.setFont(tickFont);
            painter.setPen(QColor(150, 150, 150));
            // drawText takes the baseline, so adding the text height places the label below its
            // anchor, centred by half its width.
            painter.drawText(QPointF(P.x() - tickMetrics.horizontalAdvance(label.text) / 2,
                                     P.y() + tickMetrics.height()),
                             label.text);
            break;
        case SurfaceOverlayLabel::RowTick:
            painter.setFont(tickFont);
            painter.setPen(QColor(150, 150, 150));
            // Ends 3 pixels left of the anchor; 0.4 of the height lowers the baseline so that the
            // text is roughly centred on it.
            painter.drawText(QPointF(P.x() - tickMetrics.horizontalAdvance(label.text) - 3,
                                     P.y() + 0.4 * tickMetrics.height()),
                             label.text);
            break;
        case SurfaceOverlayLabel::CaptionX:
        case SurfaceOverlayLabel::CaptionY:
            painter.setFont(captionFont);
            painter.setPen(QColor(200, 200, 200));
            painter.drawText(QPointF(P.x() - captionMetrics.horizontalAdvance(label.text) / 2,
                                     P.y() + captionMetrics.height()),
                             label.text);
            break;
        }
    }
    painter.restore();
}

TableSurfacePlotOverlay::TableSurfacePlotOverlay(std::shared_ptr<SurfacePlotSharedData> shared,
                                                 QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_shared(std::move(shared))
{
    // The item lies above the surface, which has to show through wherever nothing is painted.
    setFillColor(Qt::transparent);
    // Leaves mouse presses to the plot item underneath, which handles them.
    setAcceptedMouseButtons(Qt::NoButton);
}

// One lock covers all fields, so a paint cannot mix the table of one update with the camera or
// selection of another.
SurfaceOverlayState TableSurfacePlotOverlay::state() const
{
    SurfaceOverlayState s;
    QMutexLocker lock(&m_shared->mutex);
    s.table = m_shared->table;
    s.rotation = m_shared->rotation;
    s.pitch = m_shared->pitch;
    s.zoom = m_shared->zoom;
    s.selX1 = m_shared->selX1;
    s.selY1 = m_shared->selY1;
    s.selX2 = m_shared->selX2;
    s.selY2 = m_shared->selY2;
    s.activeX = m_shared->activeX;
    s.activeY = m_shared->activeY;
    s.captionX = m_shared->captionX;
    s.captionY = m_shared->captionY;
    return s;
}

// The scene graph may call this on its render thread, so the plot's data is reached only through
// the locked copy.
void TableSurfacePlotOverlay::paint(QPainter *painter)
{
    paintSurfaceOverlay(*painter, state(), width(), height());
}
