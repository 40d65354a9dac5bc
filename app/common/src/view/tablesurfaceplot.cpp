#include "tablesurfaceplot.h"

#include "surfaceplotrenderer.h"
#include "tablesurfaceplotoverlay.h"

#include <QCursor>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QWheelEvent>
#include <algorithm>

namespace {

float toFloat(const QVariant &value)
{
    bool ok = false;
    const float f = value.toFloat(&ok);
    return ok ? f : 0.f;
}

void recomputeRange(SurfaceTableData &table)
{
    bool first = true;
    for (const QList<float> &column : std::as_const(table.zValues)) {
        for (float v : column) {
            if (first) {
                table.zMin = table.zMax = v;
                first = false;
            } else {
                table.zMin = std::min(table.zMin, v);
                table.zMax = std::max(table.zMax, v);
            }
        }
    }
    if (!(table.zMin < table.zMax))
        table.zMax = table.zMin + 1;
}

} // namespace

TableSurfacePlot::TableSurfacePlot(QQuickItem *parent)
    : ZkRhiItem(parent)
    , m_shared(std::make_shared<SurfacePlotSharedData>())
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(false);
    set_alphaBlending(true);
    m_overlay = new TableSurfacePlotOverlay(m_shared, this);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(HoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, &TableSurfacePlot::beginValueDrag);
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(ReloadMs);
    connect(&m_reloadTimer, &QTimer::timeout, this, &TableSurfacePlot::reloadFromModel);
}

TableSurfacePlot::~TableSurfacePlot()
{
    disconnectModel();
    m_model.clear();
}

void TableSurfacePlot::disconnectModel()
{
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
}

void TableSurfacePlot::setModel(QAbstractItemModel *model)
{
    if (m_model.data() == model)
        return;
    disconnectModel();
    m_model = model;
    if (model) {
        auto follow = [this, model](auto signal) {
            m_modelConnections << connect(model, signal, this, &TableSurfacePlot::scheduleReload);
        };
        follow(&QAbstractItemModel::dataChanged);
        follow(&QAbstractItemModel::modelReset);
        follow(&QAbstractItemModel::layoutChanged);
        follow(&QAbstractItemModel::rowsInserted);
        follow(&QAbstractItemModel::rowsRemoved);
        follow(&QAbstractItemModel::columnsInserted);
        follow(&QAbstractItemModel::columnsRemoved);
        // The guarded pointer is already null here: the plot clears without touching the model.
        m_modelConnections << connect(model, &QObject::destroyed, this, [this] {
            m_modelConnections.clear();
            m_reloadTimer.stop();
            reloadFromModel();
        });
    }
    reloadFromModel();
    Q_EMIT modelChanged();
}

void TableSurfacePlot::scheduleReload()
{
    if (!m_dragging)
        m_reloadTimer.start();
}

void TableSurfacePlot::reloadFromModel()
{
    SurfaceTableData table;
    QAbstractItemModel *model = m_model.data();
    if (model) {
        const int cols = model->columnCount();
        const int rows = model->rowCount();
        if (cols >= 1 && rows >= 1) {
            table.xValues.resize(cols);
            table.yValues.resize(rows);
            for (int i = 0; i < cols; ++i)
                table.xValues[i] = toFloat(model->headerData(i, Qt::Horizontal, Qt::DisplayRole));
            for (int j = 0; j < rows; ++j)
                table.yValues[j] = toFloat(model->headerData(j, Qt::Vertical, Qt::DisplayRole));
            table.zValues.resize(cols);
            for (int c = 0; c < cols; ++c) {
                QList<float> column(rows);
                for (int r = 0; r < rows; ++r)
                    column[r] = toFloat(model->data(model->index(r, c), Qt::DisplayRole));
                table.zValues[c] = std::move(column);
            }
            recomputeRange(table);
            table.hasData = true;
        }
    }
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->table = std::move(table);
    }
    repaint();
}

SurfaceTableData TableSurfacePlot::snapshot() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->table;
}

void TableSurfacePlot::repaint()
{
    update();
    if (m_overlay)
        m_overlay->update();
}

bool TableSurfacePlot::setSharedDouble(double SurfacePlotSharedData::*field, double value)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (surfaceFuzzyEqual(m_shared.get()->*field, value))
            return false;
        m_shared.get()->*field = value;
    }
    repaint();
    return true;
}

bool TableSurfacePlot::setSharedInt(int SurfacePlotSharedData::*field, int value)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared.get()->*field == value)
            return false;
        m_shared.get()->*field = value;
    }
    repaint();
    return true;
}

bool TableSurfacePlot::setSharedString(QString SurfacePlotSharedData::*field, const QString &value)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        if (m_shared.get()->*field == value)
            return false;
        m_shared.get()->*field = value;
    }
    if (m_overlay)
        m_overlay->update();
    return true;
}

#define ZK_SURFACE_GETTER(type, name)                                                              \
    type TableSurfacePlot::name() const                                                            \
    {                                                                                              \
        QMutexLocker lock(&m_shared->mutex);                                                       \
        return m_shared->name;                                                                     \
    }

ZK_SURFACE_GETTER(double, rotation)
ZK_SURFACE_GETTER(double, zoom)
ZK_SURFACE_GETTER(int, selX1)
ZK_SURFACE_GETTER(int, selY1)
ZK_SURFACE_GETTER(int, selX2)
ZK_SURFACE_GETTER(int, selY2)
ZK_SURFACE_GETTER(QString, captionX)
ZK_SURFACE_GETTER(QString, captionY)
ZK_SURFACE_GETTER(double, activeX)
ZK_SURFACE_GETTER(double, activeY)
#undef ZK_SURFACE_GETTER

double TableSurfacePlot::elevation() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->pitch + 90;
}

void TableSurfacePlot::setRotation(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::rotation, value))
        Q_EMIT rotationChanged();
}

void TableSurfacePlot::setElevation(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::pitch, std::clamp(value, 0.0, 90.0) - 90))
        Q_EMIT elevationChanged();
}

void TableSurfacePlot::setZoom(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::zoom, std::clamp(value, 0.5, 3.0)))
        Q_EMIT zoomChanged();
}

void TableSurfacePlot::setSelX1(int value)
{
    if (setSharedInt(&SurfacePlotSharedData::selX1, value))
        Q_EMIT selX1Changed();
}

void TableSurfacePlot::setSelY1(int value)
{
    if (setSharedInt(&SurfacePlotSharedData::selY1, value))
        Q_EMIT selY1Changed();
}

void TableSurfacePlot::setSelX2(int value)
{
    if (setSharedInt(&SurfacePlotSharedData::selX2, value))
        Q_EMIT selX2Changed();
}

void TableSurfacePlot::setSelY2(int value)
{
    if (setSharedInt(&SurfacePlotSharedData::selY2, value))
        Q_EMIT selY2Changed();
}

void TableSurfacePlot::setCaptionX(const QString &value)
{
    if (setSharedString(&SurfacePlotSharedData::captionX, value))
        Q_EMIT captionXChanged();
}

void TableSurfacePlot::setCaptionY(const QString &value)
{
    if (setSharedString(&SurfacePlotSharedData::captionY, value))
        Q_EMIT captionYChanged();
}

void TableSurfacePlot::setActiveX(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::activeX, value))
        Q_EMIT activeXChanged();
}

void TableSurfacePlot::setActiveY(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::activeY, value))
        Q_EMIT activeYChanged();
}

ZkRhiItemRenderer *TableSurfacePlot::createRenderer()
{
    return new SurfacePlotRenderer;
}

void TableSurfacePlot::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ZkRhiItem::geometryChange(newGeometry, oldGeometry);
    if (m_overlay) {
        m_overlay->setPosition(QPointF(0, 0));
        m_overlay->setSize(newGeometry.size());
    }
}

SurfacePick TableSurfacePlot::pickAt(int x, int y, double radius) const
{
    SurfaceTableData table;
    double zoom = 1, pitch = 0, rotation = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        table = m_shared->table;
        zoom = m_shared->zoom;
        pitch = m_shared->pitch;
        rotation = m_shared->rotation;
    }
    return pickCell(table, zoom, pitch, rotation, width(), height(), x, y, radius);
}

void TableSurfacePlot::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos(int(event->position().x()), int(event->position().y()));
    m_lastPos = m_pressPos = pos;
    m_moved = false;
    m_dragging = false;
    m_dragColumn = m_dragRow = -1;
    if (event->button() == Qt::LeftButton && pickAt(pos.x(), pos.y(), HoldRadius).found)
        m_holdTimer.start();
    event->accept();
}

void TableSurfacePlot::beginValueDrag()
{
    const SurfacePick pick = pickAt(m_pressPos.x(), m_pressPos.y(), HoldRadius);
    if (!pick.found)
        return;
    m_dragging = true;
    m_dragColumn = pick.column;
    m_dragRow = pick.row;
    setCursor(Qt::SplitVCursor);
    Q_EMIT cellValueDragStarted(pick.column, pick.row);
}

void TableSurfacePlot::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint previous = m_lastPos;
    const QPoint pos(int(event->position().x()), int(event->position().y()));
    m_lastPos = pos;
    if (m_holdTimer.isActive()) {
        const int dx = pos.x() - m_pressPos.x();
        const int dy = pos.y() - m_pressPos.y();
        if (dx * dx + dy * dy > 36)
            m_holdTimer.stop();
    }
    const Qt::MouseButtons buttons = event->buttons();
    if (m_dragging && m_dragColumn >= 0 && (buttons & Qt::LeftButton)) {
        m_moved = true;
        double delta = 0;
        {
            QMutexLocker lock(&m_shared->mutex);
            double range = double(m_shared->table.zMax) - double(m_shared->table.zMin);
            if (range < 1e-6)
                range = 1;
            delta = double(previous.y() - pos.y()) * range / 600.0;
            SurfaceTableData &table = m_shared->table;
            if (table.hasData && m_dragColumn < table.zValues.size()
                && m_dragRow < table.zValues[m_dragColumn].size()) {
                table.zValues[m_dragColumn][m_dragRow] += float(delta);
                recomputeRange(table);
            }
        }
        repaint();
        Q_EMIT cellValueDragged(m_dragColumn, m_dragRow, delta);
    } else if (buttons & Qt::LeftButton) {
        if (std::abs(pos.x() - m_pressPos.x()) > 4 || std::abs(pos.y() - m_pressPos.y()) > 4)
            m_moved = true;
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->rotation += (pos.x() - previous.x()) * 0.35;
            m_shared->pitch
                = std::clamp(m_shared->pitch + (pos.y() - previous.y()) * 0.35, -90.0, 0.0);
            if (m_shared->rotation < -360)
                m_shared->rotation += 360;
            else if (m_shared->rotation > 360)
                m_shared->rotation -= 360;
        }
        repaint();
        Q_EMIT rotationChanged();
        Q_EMIT elevationChanged();
    } else if (buttons & Qt::RightButton) {
        {
            QMutexLocker lock(&m_shared->mutex);
            m_shared->zoom
                = std::clamp(m_shared->zoom - (pos.y() - previous.y()) * 0.004, 0.5, 3.0);
        }
        repaint();
        Q_EMIT zoomChanged();
    }
    event->accept();
}

void TableSurfacePlot::mouseReleaseEvent(QMouseEvent *event)
{
    m_holdTimer.stop();
    if (m_dragging) {
        unsetCursor();
        m_dragging = false;
        reloadFromModel();
        Q_EMIT cellValueDragFinished(m_dragColumn, m_dragRow);
    } else if (!m_moved && event->button() == Qt::LeftButton) {
        const SurfacePick pick = pickAt(m_pressPos.x(), m_pressPos.y(), ClickRadius);
        if (pick.found) {
            if ((event->modifiers() & Qt::ShiftModifier) && m_anchorColumn >= 0
                && m_anchorRow >= 0) {
                Q_EMIT cellRangeClicked(
                    std::min(m_anchorColumn, pick.column), std::min(m_anchorRow, pick.row),
                    std::max(m_anchorColumn, pick.column), std::max(m_anchorRow, pick.row));
            } else {
                m_anchorColumn = pick.column;
                m_anchorRow = pick.row;
                Q_EMIT cellClicked(pick.column, pick.row);
            }
        }
    }
    event->accept();
}

void TableSurfacePlot::wheelEvent(QWheelEvent *event)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->zoom
            = std::clamp(m_shared->zoom + (event->angleDelta().y() / 120.0) * 0.1, 0.5, 3.0);
    }
    repaint();
    Q_EMIT zoomChanged();
    event->accept();
}
