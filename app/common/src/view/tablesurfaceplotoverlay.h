#pragma once

#include "surfacegeometry.h"

#include <QPointF>
#include <QQuickPaintedItem>
#include <QString>
#include <memory>

struct SurfacePlotSharedData;
class QPainter;

// Everything one overlay paint reads, copied from the shared data under its lock.
struct SurfaceOverlayState
{
    SurfaceTableData table;
    double rotation = 0;
    double pitch = -30;
    double zoom = 1;
    int selX1 = -1;
    int selY1 = -1;
    int selX2 = -1;
    int selY2 = -1;
    double activeX = 0;
    double activeY = 0;
    QString captionX;
    QString captionY;
};

// One tick label or caption: its text and the projected point it is placed from.
struct SurfaceOverlayLabel
{
    enum Kind { ColumnTick, RowTick, CaptionX, CaptionY };
    Kind kind;
    QString text;
    QPointF anchor;
};

// A breakpoint as its tick label shows it: four significant digits.
QString surfaceTickText(double value);
// The tick labels (columns, then rows) and captions of a state, with their anchors in pixels.
QList<SurfaceOverlayLabel> surfaceOverlayLabels(const SurfaceOverlayState &state, double width,
                                                double height);
// The live marker's normalised position (fx, fy) and its height nz; false without a marker.
bool surfaceActivePoint(const SurfaceOverlayState &state, QVector3D *point);
// Paints the whole overlay of a state into a width x height area.
void paintSurfaceOverlay(QPainter &painter, const SurfaceOverlayState &state, double width,
                         double height);

// The painted layer above the GPU surface of a TableSurfacePlot: base outline, wireframe,
// selection, live marker with its cross-sections, tick labels and captions. Takes no input.
class TableSurfacePlotOverlay : public QQuickPaintedItem
{
    Q_OBJECT

public:
    TableSurfacePlotOverlay(std::shared_ptr<SurfacePlotSharedData> shared, QQuickItem *parent);

    SurfaceOverlayState state() const;
    void paint(QPainter *painter) override;

private:
    std::shared_ptr<SurfacePlotSharedData> m_shared;
};
