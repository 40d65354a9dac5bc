#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QVector3D>
#include <array>
#include <cstdint>

// The value snapshot of one two-dimensional table: column breakpoints, row breakpoints and the
// cells indexed [column][row]. Implicitly shared lists: a copy is cheap and detaches on write.
struct SurfaceTableData
{
    QList<float> xValues;
    QList<float> yValues;
    QList<QList<float>> zValues;
    float zMin = 0;
    // Kept above zMin while hasData: all cells v give zMin v, zMax v + 1.
    float zMax = 1;
    bool hasData = false;
};

// The found flag and the (column, row) of a pick.
struct SurfacePick
{
    bool found = false;
    int column = -1;
    int row = -1;
};

// Floats of one surface vertex: nx, ny, nz, then red, green, blue, alpha in 0 ... 1.
inline constexpr int SurfaceVertexFloats = 7;

// Unit-cube position of a breakpoint: (v - first) / (last - first), or v - first when the axis
// does not ascend from first to last (a descending or constant axis is shifted, not rescaled).
float normalisedAxis(const QList<float> &axis, float v);
// 0.5 without a positive range, else (z - zMin) / (zMax - zMin) clamped to 0 ... 1.
float normalisedValue(const SurfaceTableData &table, float z);

// A working copy in which a single row becomes two equal rows at y 0 and 1, and a single column
// two equal columns at x 0 and 1, so that every table forms a surface.
SurfaceTableData expandSingleLines(const SurfaceTableData &table);

// P * V * M for the camera: zoom, pitch (elevation - 90) and rotation in degrees.
QMatrix4x4 surfaceMvp(double zoom, double pitch, double rotation, double aspect);
// Width / height, or 1 when the height is not positive.
double surfaceAspect(double width, double height);
// (screen x, screen y, depth) of a normalised point; screen y grows downwards.
QVector3D projectToScreen(const QMatrix4x4 &mvp, float nx, float ny, float nz, float width,
                          float height);

// The cell nearest to (px, py) within radius pixels; ties of distance go to the nearer cell, then
// to the first in column-then-row order. An axis of one entry reports index 0.
SurfacePick pickCell(const SurfaceTableData &table, double zoom, double pitch, double rotation,
                     double width, double height, int px, int py, double radius);

// Triangle-strip vertices of the surface, one strip per column pair joined by degenerate
// triangles: (C - 1) * 2R + 2 (C - 2) vertices of SurfaceVertexFloats floats. Empty without data.
QList<float> buildSurfaceVertices(const SurfaceTableData &table);
// Appends into `out` (cleared first, capacity kept).
void buildSurfaceVertices(const SurfaceTableData &table, QList<float> &out);

// The colour scale: cyan, green, yellow, orange, red over t in 0 ... 1 (limited; NaN gives 0).
std::array<std::uint8_t, 4> surfaceColor(float t);

// Qt's fuzzy rule for doubles, with NaN equal to NaN.
bool surfaceFuzzyEqual(double a, double b);
