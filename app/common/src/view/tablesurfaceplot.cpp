/*
 * Keeps a table snapshot, camera and selection in a state shared with the renderer and the
 * overlay, and turns mouse input into camera moves, cell clicks and value drags. Model signals
 * start a short timer, whose reload builds a new snapshot, swaps it in under the mutex and
 * repaints. A value drag edits only the snapshot and reports each step by signal; when it ends,
 * the model is read again. Signals are emitted after the mutex is released, because the getters a
 * handler may call lock it too.
 */
#include "tablesurfaceplot.h"

#include "configtablemodel.h"
#include "surfaceplotrenderer.h"
#include "tablesurfaceplotoverlay.h"

#include <QCursor>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QQuickWindow>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A value that does not convert counts as 0, so one odd cell or header does not discard the table,
// though a cell's 0 still takes part in the range.
float toFloat(const QVariant &value)
{
    bool ok = false;
    const float f = value.toFloat(&ok);
    return ok ? f : 0.f;
}

// The first cell seeds both ends and the others widen them. A table of nothing but 5 would give 5
// and 5, so the upper end becomes 6 and the range can be divided by.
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
    // Every button is accepted so that a second one pressed during a value drag also arrives here
    // and can end it.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(false);
    set_alphaBlending(true);
    // The overlay reads the same shared state as the renderer, and as a child of this item it is
    // deleted with it.
    m_overlay = new TableSurfacePlotOverlay(m_shared, this);
    // A press held for HoldMs near a cell becomes a value drag; stopping this timer keeps the
    // press an ordinary one.
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(HoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, &TableSurfacePlot::beginValueDrag);
    // Each start() begins the wait anew, so a burst of model signals leads to one reload, ReloadMs
    // after the last of them.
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

// The old connections are cut before the pointer changes, so the former model can no longer
// trigger a reload. The new model is read at once, not through the timer, and modelChanged is
// emitted when the snapshot already fits it.
void TableSurfacePlot::setModel(QAbstractItemModel *model)
{
    if (m_model.data() == model)
        return;
    disconnectModel();
    m_model = model;
    if (model) {
        // Each connection is recorded, so disconnectModel cuts exactly these and leaves other
        // connections to the model alone.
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
            // The connections end with their sender, so the list is just emptied. A pending reload
            // is dropped in favour of the direct one below.
            m_modelConnections.clear();
            m_reloadTimer.stop();
            reloadFromModel();
        });
    }
    reloadFromModel();
    Q_EMIT modelChanged();
}

// During a value drag model signals are ignored, since a reload would replace the snapshot being
// edited. finishValueDrag reads the model once afterwards and so catches up with them.
void TableSurfacePlot::scheduleReload()
{
    if (!m_dragging)
        m_reloadTimer.start();
}

namespace {

// The configuration table model's own copy of the table, read without a variant per cell: the same
// values its data() and headerData() give (a header past the list is its section number, a
// missing cell 0).
void readConfigTable(const ConfigTableModel &model, SurfaceTableData &table)
{
    const int cols = model.columnCount();
    const int rows = model.rowCount();
    // The passed table may hold an older snapshot, so it is reset as a whole, which also clears
    // hasData.
    if (cols < 1 || rows < 1) {
        table = SurfaceTableData();
        return;
    }
    const api::Table &source = model.shownTable();
    table.xValues.resize(cols);
    table.yValues.resize(rows);
    for (int i = 0; i < cols; ++i)
        table.xValues[i]
            = i < source.columnheaders_size() ? float(source.columnheaders(i)) : float(i);
    for (int j = 0; j < rows; ++j)
        table.yValues[j] = j < source.rowheaders_size() ? float(source.rowheaders(j)) : float(j);
    table.zValues.resize(cols);
    // One pass over the document's rows, writing each column through its own pointer (no detach
    // check per cell) and keeping the range as it goes.
    std::vector<float *> columns(std::size_t(cols), nullptr);
    // Every column gets its final size before its pointer is taken, and none is resized or copied
    // until the loops end, so the pointers stay valid.
    for (int c = 0; c < cols; ++c) {
        table.zValues[c].resize(rows);
        columns[std::size_t(c)] = table.zValues[c].data();
    }
    // The seeds lie at the opposite ends, so the first ordinary cell sets both. std::min and
    // std::max keep their first argument when the second is NaN, so a NaN cell does not touch the
    // range.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    // Blocks of rows, column by column inside a block: the reads walk a few document rows and the
    // writes stay inside one column, so neither side jumps across memory for every cell.
    constexpr int Block = 16;
    const double *rowValues[Block];
    int rowLengths[Block];
    // The last block may be shorter: 40 rows are read as 16, 16 and 8.
    for (int r0 = 0; r0 < rows; r0 += Block) {
        const int n = std::min(Block, rows - r0);
        for (int k = 0; k < n; ++k) {
            const int r = r0 + k;
            const api::TableRow *row = r < source.rows_size() ? &source.rows(r) : nullptr;
            // The length is limited to the cells the row really has and to the column count: a
            // short or absent row is filled up with 0, a longer one is cut.
            rowLengths[k] = row ? std::min(row->columns_size(), cols) : 0;
            rowValues[k] = rowLengths[k] > 0 ? row->columns().data() : nullptr;
        }
        for (int c = 0; c < cols; ++c) {
            float *out = columns[std::size_t(c)] + r0;
            for (int k = 0; k < n; ++k) {
                const float v = c < rowLengths[k] ? float(rowValues[k][c]) : 0.f;
                out[k] = v;
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    }
    table.zMin = low;
    table.zMax = high;
    if (!(table.zMin < table.zMax))
        table.zMax = table.zMin + 1;
    table.hasData = true;
}

} // namespace

// Reads the model without holding the mutex and takes it only to swap the result in. Without a
// model, or with one that has no rows or columns, hasData stays false and the plot is cleared.
void TableSurfacePlot::reloadFromModel()
{
    SurfaceTableData table;
    QAbstractItemModel *model = m_model.data();
    // Only the class itself: a subclass may show something else.
    const auto *configTable = qobject_cast<const ConfigTableModel *>(model);
    if (configTable && configTable->metaObject() == &ConfigTableModel::staticMetaObject) {
        // Into the buffers of an older snapshot: fresh memory for every drag step costs page
        // faults. Copy-on-write keeps any copy the renderer or overlay still holds intact.
        table = std::exchange(m_spare, SurfaceTableData());
        readConfigTable(*configTable, table);
    } else if (model) {
        // Any other model is read through the general interface, with one variant per header and
        // cell.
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
                // The snapshot is indexed column first, while the model's index takes the row
                // first.
                for (int r = 0; r < rows; ++r)
                    column[r] = toFloat(model->data(model->index(r, c), Qt::DisplayRole));
                table.zValues[c] = std::move(column);
            }
            recomputeRange(table);
            table.hasData = true;
        }
    }
    {
        // Only list handles and a few numbers change places under the lock, so the renderer never
        // waits for a model read.
        QMutexLocker lock(&m_shared->mutex);
        std::swap(m_shared->table, table);
    }
    // The replaced snapshot becomes the buffer for the next configuration table read, which
    // overwrites its sizes, cells, range and flag.
    m_spare = std::move(table);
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

// Returns whether the value changed, and the setters emit their signal only then, which stops two
// properties bound to each other from notifying without end. The inner block ends the lock before
// the repaint and before the caller's signal.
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

// Only the overlay is updated, because the surface renderer takes the table and the camera from
// the shared state and no captions.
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

// The return value is copied before the lock is released, so a string cannot be changed by another
// thread halfway through the copy.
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
    // The shared state holds the pitch from -90 to 0 and the property runs from 0 to 90: a pitch
    // of -30 reads as an elevation of 60.
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->pitch + 90;
}

void TableSurfacePlot::setRotation(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::rotation, value))
        Q_EMIT rotationChanged();
}

// The limit is applied before the comparison, so setting 120 while the elevation is already 90
// stores pitch 0 again and emits nothing.
void TableSurfacePlot::setElevation(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::pitch, std::clamp(value, 0.0, 90.0) - 90))
        Q_EMIT elevationChanged();
}

// The same limits, 0.5 to 3, apply to the wheel and to the right-button drag; they have to be
// changed together.
void TableSurfacePlot::setZoom(double value)
{
    if (setSharedDouble(&SurfacePlotSharedData::zoom, std::clamp(value, 0.5, 3.0)))
        Q_EMIT zoomChanged();
}

// A new selection repaints both items but costs no new mesh, since the renderer compares only the
// table.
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

// The fuzzy comparison treats NaN as equal to NaN, so storing NaN twice does not notify twice.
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

// The overlay is kept at the exact size of the plot, so both work in the same pixel coordinates.
void TableSurfacePlot::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ZkRhiItem::geometryChange(newGeometry, oldGeometry);
    if (m_overlay) {
        m_overlay->setPosition(QPointF(0, 0));
        m_overlay->setSize(newGeometry.size());
    }
}

// Table and camera are copied in one lock, so they belong together, and the search over the cells
// runs after it is released. The position is in item pixels, matching the width and height passed
// on.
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
    // A second button ends a value drag (or a pending hold); what follows of this press is no
    // click and starts no hold.
    const bool interrupted = m_dragging || m_holdTimer.isActive();
    // This clears both the drag flag and the hold timer, so the interrupted state has to be read
    // before it.
    finishValueDrag();
    const QPoint pos(int(event->position().x()), int(event->position().y()));
    m_lastPos = m_pressPos = pos;
    m_moved = interrupted;
    m_dragColumn = m_dragRow = -1;
    // Away from any cell no hold starts, and the press can only rotate or end as a click.
    if (!interrupted && event->button() == Qt::LeftButton
        && pickAt(pos.x(), pos.y(), HoldRadius).found)
        m_holdTimer.start();
    event->accept();
}

// Runs when the hold timer expires. The cell is picked again at the press position, not the
// present one, because a reload may have changed the table meanwhile and the mouse may have
// drifted a little. If nothing is found, the press goes on as an ordinary one.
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
        // The squared distance is compared with 6 pixels squared: a move of (4, 4) gives 32 and
        // keeps the hold, (5, 4) gives 41 and ends it.
        if (dx * dx + dy * dy > 36)
            m_holdTimer.stop();
    }
    const Qt::MouseButtons buttons = event->buttons();
    if (m_dragging && m_dragColumn >= 0 && (buttons & Qt::LeftButton)) {
        m_moved = true;
        double delta = 0;
        {
            QMutexLocker lock(&m_shared->mutex);
            // Travel of 600 pixels covers the whole range, upwards being positive: with values
            // from 0 to 200, moving 3 pixels up adds 1. A range close to zero counts as 1, so the
            // cell can still be moved.
            double range = double(m_shared->table.zMax) - double(m_shared->table.zMin);
            if (range < 1e-6)
                range = 1;
            delta = double(previous.y() - pos.y()) * range / 600.0;
            SurfaceTableData &table = m_shared->table;
            // The indices date from the start of the drag and the table may have been replaced by
            // a smaller one since, so they are checked at every step.
            if (table.hasData && m_dragColumn < table.zValues.size()
                && m_dragRow < table.zValues[m_dragColumn].size()) {
                table.zValues[m_dragColumn][m_dragRow] += float(delta);
                // Pulling a cell past the maximum widens the range at once, and the next step is
                // scaled by the new range.
                recomputeRange(table);
            }
        }
        repaint();
        Q_EMIT cellValueDragged(m_dragColumn, m_dragRow, delta);
    } else if (buttons & Qt::LeftButton) {
        // More than 4 pixels along one axis rules out a click, but the view already turns from the
        // first pixel. A move of 5 pixels sideways is thus no click, yet its 25 leaves a pending
        // hold running.
        if (std::abs(pos.x() - m_pressPos.x()) > 4 || std::abs(pos.y() - m_pressPos.y()) > 4)
            m_moved = true;
        {
            QMutexLocker lock(&m_shared->mutex);
            // 100 pixels turn the view by 35 degrees. The pitch stops at the limits setElevation
            // uses, while the rotation wraps: 370 becomes 10, which is the same view.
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
            // Moving down zooms out: 100 pixels take a zoom of 1 to 0.6.
            m_shared->zoom
                = std::clamp(m_shared->zoom - (pos.y() - previous.y()) * 0.004, 0.5, 3.0);
        }
        repaint();
        Q_EMIT zoomChanged();
    }
    event->accept();
}

// The common end of a value drag, for a release, a second button, a lost grab, or a window or item
// that goes away. Without a drag it only stops the hold timer, so callers need not check first.
void TableSurfacePlot::finishValueDrag()
{
    m_holdTimer.stop();
    if (!m_dragging)
        return;
    unsetCursor();
    // Cleared before the reload and the signal, so model changes made by a handler schedule a
    // reload again and a nested call returns early.
    m_dragging = false;
    // The model's values replace the edited snapshot, so a dragged value that nobody wrote to the
    // model disappears here.
    reloadFromModel();
    Q_EMIT cellValueDragFinished(m_dragColumn, m_dragRow);
}

// When the grab is lost no release event follows, so the drag has to be ended here.
void TableSurfacePlot::mouseUngrabEvent()
{
    finishValueDrag();
    ZkRhiItem::mouseUngrabEvent();
}

// Only the window now showing the item is watched: the old connection is cut first, and a null
// window leaves none. If that window loses its active state, a running drag ends.
void TableSurfacePlot::followWindow(QQuickWindow *shownIn)
{
    disconnect(m_windowActiveConnection);
    m_windowActiveConnection = {};
    if (!shownIn)
        return;
    m_windowActiveConnection = connect(shownIn, &QWindow::activeChanged, this, [this, shownIn] {
        if (!shownIn->isActive())
            finishValueDrag();
    });
}

void TableSurfacePlot::itemChange(ItemChange change, const ItemChangeData &value)
{
    ZkRhiItem::itemChange(change, value);
    switch (change) {
    case ItemSceneChange:
        // The drag ends before the new window is followed, as its release would belong to the old
        // scene.
        finishValueDrag();
        followWindow(value.window);
        break;
    case ItemVisibleHasChanged:
    case ItemEnabledHasChanged:
        if (!value.boolValue)
            finishValueDrag();
        break;
    default:
        break;
    }
}

void TableSurfacePlot::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before finishValueDrag clears it; otherwise the end of a value drag without movement
    // would count as a click.
    const bool dragging = m_dragging;
    finishValueDrag();
    if (!dragging && !m_moved && event->button() == Qt::LeftButton) {
        const SurfacePick pick = pickAt(m_pressPos.x(), m_pressPos.y(), ClickRadius);
        if (pick.found) {
            if ((event->modifiers() & Qt::ShiftModifier) && m_anchorColumn >= 0
                && m_anchorRow >= 0) {
                // The anchor stays where it is, so further shift clicks stretch the range from the
                // same cell. The corners are put in order: anchor (4, 1) and pick (2, 5) report
                // columns 2 to 4 and rows 1 to 5.
                Q_EMIT cellRangeClicked(
                    std::min(m_anchorColumn, pick.column), std::min(m_anchorRow, pick.row),
                    std::max(m_anchorColumn, pick.column), std::max(m_anchorRow, pick.row));
            } else {
                // A plain click sets the anchor for later shift clicks, as does a shift click
                // while there is no anchor yet.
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
        // A usual wheel notch is 120 units and changes the zoom by 0.1; finer devices send less,
        // so 30 units give 0.025.
        m_shared->zoom
            = std::clamp(m_shared->zoom + (event->angleDelta().y() / 120.0) * 0.1, 0.5, 3.0);
    }
    repaint();
    Q_EMIT zoomChanged();
    event->accept();
}
