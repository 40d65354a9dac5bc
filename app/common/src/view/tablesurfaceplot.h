#pragma once

#include "surfacegeometry.h"
#include "zkrhiitem.h"

#include <QAbstractItemModel>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <limits>
#include <memory>

class TableSurfacePlotOverlay;

// What the plot item, its overlay and its renderer share: the table snapshot and the camera. Every
// access holds `mutex`, only for a copy or a small update.
struct SurfacePlotSharedData
{
    QMutex mutex;
    SurfaceTableData table;
    double rotation = 0;
    // Elevation - 90, -90 ... 0.
    double pitch = -30;
    double zoom = 1;
    int selX1 = -1;
    int selY1 = -1;
    // One past the last selected column and row.
    int selX2 = -1;
    int selY2 = -1;
    double activeX = std::numeric_limits<double>::quiet_NaN();
    double activeY = std::numeric_limits<double>::quiet_NaN();
    QString captionX;
    QString captionY;
    // Written by the renderer on the render thread, read by diagnostics and tests (no lock).
    std::atomic<qint64> rendererVertexBufferBytes { 0 };
    std::atomic<int> rendererMeshBuilds { 0 };
    std::atomic<int> rendererPasses { 0 };
};

// A two-dimensional table model (column headers x, row headers y, cells the values) as a coloured
// surface: drawn on the GPU by SurfacePlotRenderer, with the wireframe, selection, live marker and
// labels painted over it by a child TableSurfacePlotOverlay. The mouse turns, tilts and zooms the
// view; clicks, shift-clicks and press-and-hold drags on cells are reported as signals, never
// written to the model.
class TableSurfacePlot : public ZkRhiItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(double elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(int selX1 READ selX1 WRITE setSelX1 NOTIFY selX1Changed)
    Q_PROPERTY(int selY1 READ selY1 WRITE setSelY1 NOTIFY selY1Changed)
    Q_PROPERTY(int selX2 READ selX2 WRITE setSelX2 NOTIFY selX2Changed)
    Q_PROPERTY(int selY2 READ selY2 WRITE setSelY2 NOTIFY selY2Changed)
    Q_PROPERTY(QString captionX READ captionX WRITE setCaptionX NOTIFY captionXChanged)
    Q_PROPERTY(QString captionY READ captionY WRITE setCaptionY NOTIFY captionYChanged)
    Q_PROPERTY(double activeX READ activeX WRITE setActiveX NOTIFY activeXChanged)
    Q_PROPERTY(double activeY READ activeY WRITE setActiveY NOTIFY activeYChanged)

public:
    static constexpr int HoldMs = 250;
    static constexpr int ReloadMs = 16;
    static constexpr double ClickRadius = 18;
    static constexpr double HoldRadius = 28;

    explicit TableSurfacePlot(QQuickItem *parent = nullptr);
    ~TableSurfacePlot() override;

    // A destroyed model counts as none.
    QAbstractItemModel *model() const { return m_model.data(); }
    void setModel(QAbstractItemModel *model);
    double rotation() const;
    void setRotation(double value);
    double elevation() const;
    void setElevation(double value);
    double zoom() const;
    void setZoom(double value);
    int selX1() const;
    void setSelX1(int value);
    int selY1() const;
    void setSelY1(int value);
    int selX2() const;
    void setSelX2(int value);
    int selY2() const;
    void setSelY2(int value);
    QString captionX() const;
    void setCaptionX(const QString &value);
    QString captionY() const;
    void setCaptionY(const QString &value);
    double activeX() const;
    void setActiveX(double value);
    double activeY() const;
    void setActiveY(double value);

    std::shared_ptr<SurfacePlotSharedData> sharedData() const { return m_shared; }
    TableSurfacePlotOverlay *overlay() const { return m_overlay; }
    // A copy of the snapshot under the lock.
    SurfaceTableData snapshot() const;
    bool isValueDragging() const { return m_dragging; }

    ZkRhiItemRenderer *createRenderer() override;

public slots:
    // Re-reads the whole model into a new snapshot (GUI thread).
    void reloadFromModel();
    void scheduleReload();

signals:
    void modelChanged();
    void rotationChanged();
    void elevationChanged();
    void zoomChanged();
    void selX1Changed();
    void selY1Changed();
    void selX2Changed();
    void selY2Changed();
    void captionXChanged();
    void captionYChanged();
    void activeXChanged();
    void activeYChanged();
    void cellClicked(int col, int row);
    void cellRangeClicked(int col1, int row1, int col2, int row2);
    void cellValueDragStarted(int col, int row);
    void cellValueDragged(int col, int row, double delta);
    // Every value drag that started ends with this, however it ends: a release, a second button,
    // a lost grab, the window losing activation, the item hidden, disabled or taken off the
    // window. Hosts close what they opened on the start (an undo group) here.
    void cellValueDragFinished(int col, int row);

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void beginValueDrag();
    // Stops a pending hold; ends a value drag under way (cursor, reload, finished signal).
    void finishValueDrag();
    void followWindow(QQuickWindow *shownIn);
    void repaint();
    SurfacePick pickAt(int x, int y, double radius) const;
    void disconnectModel();
    bool setSharedDouble(double SurfacePlotSharedData::*field, double value);
    bool setSharedInt(int SurfacePlotSharedData::*field, int value);
    bool setSharedString(QString SurfacePlotSharedData::*field, const QString &value);

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    std::shared_ptr<SurfacePlotSharedData> m_shared;
    // The snapshot replaced by the last reload, whose buffers the next one reuses.
    SurfaceTableData m_spare;
    TableSurfacePlotOverlay *m_overlay = nullptr;
    QPoint m_lastPos;
    QPoint m_pressPos;
    bool m_moved = false;
    int m_anchorColumn = -1;
    int m_anchorRow = -1;
    bool m_dragging = false;
    int m_dragColumn = -1;
    int m_dragRow = -1;
    QTimer m_holdTimer;
    QTimer m_reloadTimer;
    QMetaObject::Connection m_windowActiveConnection;
};
