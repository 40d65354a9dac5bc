/*
 * Turns a table of z values over an x and a y axis into a coloured 3D surface and finds the table
 * cell drawn nearest to a pixel. Building vertices and picking both widen single-line tables with
 * expandSingleLines() and then scale all three coordinates with the same two helpers, so a picked
 * point lies where its vertex is drawn. Picking goes on through surfaceMvp() and projectToScreen()
 * to reach pixels. The functions share no state and work only on their arguments.
 */
#include "surfacegeometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Relative comparison with a tolerance of one part in 100000. If one side is 0 only an exact match
// passes, which is why pickCell() adds 1 to both sides.
bool floatFuzzyEqual(float a, float b)
{
    return std::abs(a - b) * 100000.f <= std::min(std::abs(a), std::abs(b));
}

} // namespace

float normalisedAxis(const QList<float> &axis, float v)
{
    if (axis.isEmpty())
        return 0;
    const float first = axis.first();
    const float last = axis.last();
    // A single-entry axis would give a span of 0, so 1 is used whenever first is not below last.
    // For an axis from 10 to 30, v = 25 gives 15 / 20 = 0.75. The result is not clamped.
    const float span = first < last ? last - first : 1.f;
    return (v - first) / span;
}

float normalisedValue(const SurfaceTableData &table, float z)
{
    const float range = table.zMax - table.zMin;
    // Written as a negation so that a NaN range is caught as well as a zero one; a flat table is
    // then drawn at mid height.
    if (!(range > 0))
        return 0.5f;
    return std::clamp((z - table.zMin) / range, 0.f, 1.f);
}

// A surface needs two lines in each direction, so a lone row or column is doubled and its axis
// becomes 0 to 1. A 1x1 table holding 7 ends up as 2x2 with four sevens, and an empty column
// counts as 0.
SurfaceTableData expandSingleLines(const SurfaceTableData &table)
{
    SurfaceTableData out = table;
    if (out.yValues.size() == 1) {
        out.yValues = { 0.f, 1.f };
        for (QList<float> &column : out.zValues) {
            const float v = column.isEmpty() ? 0.f : column.first();
            column = { v, v };
        }
    }
    if (out.xValues.size() == 1) {
        out.xValues = { 0.f, 1.f };
        const QList<float> column = out.zValues.isEmpty() ? QList<float>() : out.zValues.first();
        out.zValues = { column, column };
    }
    return out;
}

QMatrix4x4 surfaceMvp(double zoom, double pitch, double rotation, double aspect)
{
    QMatrix4x4 projection;
    projection.perspective(45.f, float(aspect), 0.001f, 10.f);
    QMatrix4x4 view;
    view.lookAt(QVector3D(0, 0, 2), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    QMatrix4x4 model;
    // Each call multiplies from the right, so a vertex meets these steps in reverse: flip y,
    // centre the unit cube on the origin, rotate about z, pitch about x, then zoom. Reordering
    // them changes the pivot.
    model.scale(float(zoom));
    model.rotate(float(pitch), 1, 0, 0);
    model.rotate(float(rotation), 0, 0, 1);
    model.translate(-0.5f, -0.5f, -0.5f);
    // Together with the translation below this maps y to 1 - y, so the first row lies at y = 1 and
    // the last at y = 0.
    model.scale(1, -1, 1);
    model.translate(0, -1, 0);
    return (projection * view) * model;
}

double surfaceAspect(double width, double height)
{
    return height > 0 ? width / height : 1.0;
}

QVector3D projectToScreen(const QMatrix4x4 &mvp, float nx, float ny, float nz, float width,
                          float height)
{
    QVector4D clip = mvp * QVector4D(nx, ny, nz, 1.f);
    if (std::abs(clip.w()) > 1e-5f)
        clip /= clip.w();
    // Pixel y grows downwards while clip y grows upwards, hence 1 - y. Clip (0, 0) in an 800 by
    // 600 view lands on (400, 300). The z is kept as depth, smaller being nearer.
    return QVector3D((clip.x() + 1.f) * 0.5f * width, (1.f - clip.y()) * 0.5f * height, clip.z());
}

SurfacePick pickCell(const SurfaceTableData &table, double zoom, double pitch, double rotation,
                     double width, double height, int px, int py, double radius)
{
    SurfacePick pick;
    if (!table.hasData)
        return pick;
    // Read before the expansion, because the widened copy has two entries and a hit on the
    // duplicate must still be reported as index 0 of the caller's table.
    const bool singleColumn = table.xValues.size() == 1;
    const bool singleRow = table.yValues.size() == 1;
    const SurfaceTableData t = expandSingleLines(table);
    const QMatrix4x4 mvp = surfaceMvp(zoom, pitch, rotation, surfaceAspect(width, height));
    float best = std::numeric_limits<float>::max();
    float bestDepth = std::numeric_limits<float>::max();
    const float r = float(std::max(radius, 0.0));
    const int columns = std::min<int>(t.xValues.size(), t.zValues.size());
    for (int i = 0; i < columns; ++i) {
        const float nx = normalisedAxis(t.xValues, t.xValues[i]);
        const QList<float> &column = t.zValues[i];
        const int rows = std::min<int>(t.yValues.size(), column.size());
        for (int j = 0; j < rows; ++j) {
            const QVector3D s
                = projectToScreen(mvp, nx, normalisedAxis(t.yValues, t.yValues[j]),
                                  normalisedValue(t, column[j]), float(width), float(height));
            const float dx = s.x() - float(px);
            const float dy = s.y() - float(py);
            const float d2 = dx * dx + dy * dy;
            // The negated test also skips points whose distance is NaN, as happens with a NaN z
            // value.
            if (!(d2 <= r * r))
                continue;
            // A smaller distance wins whatever its depth. Nearly equal distances, such as 4 and
            // 4.00004, go to the point nearer the viewer.
            if (d2 < best || (floatFuzzyEqual(d2 + 1.f, best + 1.f) && s.z() < bestDepth)) {
                pick = { true, singleColumn ? 0 : i, singleRow ? 0 : j };
                best = d2;
                bestDepth = s.z();
            }
        }
    }
    return pick;
}

void buildSurfaceVertices(const SurfaceTableData &table, QList<float> &out)
{
    out.clear();
    if (!table.hasData)
        return;
    const SurfaceTableData t = expandSingleLines(table);
    const int columns = std::min<int>(t.xValues.size(), t.zValues.size());
    const int rows = t.yValues.size();
    if (columns < 2 || rows < 2)
        return;
    // Each cell's seven floats once; the strips then copy them (every inner cell is used twice).
    std::vector<float> cells(std::size_t(columns) * std::size_t(rows) * SurfaceVertexFloats);
    float *cell = cells.data();
    for (int c = 0; c < columns; ++c) {
        const float nx = normalisedAxis(t.xValues, t.xValues[c]);
        const QList<float> &column = t.zValues[c];
        for (int r = 0; r < rows; ++r, cell += SurfaceVertexFloats) {
            // A column shorter than the y axis is filled up with z = 0 here, whereas pickCell()
            // ignores its missing rows.
            const float nz = normalisedValue(t, r < column.size() ? column[r] : 0.f);
            const auto colour = surfaceColor(nz);
            cell[0] = nx;
            cell[1] = normalisedAxis(t.yValues, t.yValues[r]);
            cell[2] = nz;
            cell[3] = colour[0] / 255.f;
            cell[4] = colour[1] / 255.f;
            cell[5] = colour[2] / 255.f;
            cell[6] = colour[3] / 255.f;
        }
    }
    // Must match what the loops below emit, since they write through a raw pointer. With 4 columns
    // and 3 rows, 3 strips of 6 vertices plus 2 joins of 2 make 22.
    const qsizetype count = qsizetype((columns - 1) * 2 * rows + 2 * (columns - 2));
    out.resize(count * SurfaceVertexFloats);
    float *dst = out.data();
    auto vertex = [&](int c, int r) {
        std::memcpy(dst, cells.data() + (std::size_t(c) * rows + r) * SurfaceVertexFloats,
                    SurfaceVertexFloats * sizeof(float));
        dst += SurfaceVertexFloats;
    };
    for (int c = 0; c + 1 < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            vertex(c, r);
            vertex(c + 1, r);
        }
        // Repeating the last vertex of this strip and the first of the next yields zero-area
        // triangles that join the strips into one. Two extra vertices keep the count even, so the
        // winding stays the same in each strip.
        if (c < columns - 2) {
            vertex(c + 1, rows - 1);
            vertex(c + 1, 0);
        }
    }
}

QList<float> buildSurfaceVertices(const SurfaceTableData &table)
{
    QList<float> out;
    buildSurfaceVertices(table, out);
    return out;
}

std::array<std::uint8_t, 4> surfaceColor(float t)
{
    t = std::min(t, 1.f);
    t = std::max(t, 0.f);
    // NaN passes through both clamps above because its comparisons are false, and converting it to
    // an integer below would be undefined.
    if (std::isnan(t))
        t = 0;
    struct Stop
    {
        float at;
        float r, g, b;
    };
    static constexpr Stop stops[] = {
        { 0.00f, 0, 255, 255 }, { 0.25f, 0, 255, 0 }, { 0.50f, 255, 255, 0 },
        { 0.75f, 255, 165, 0 }, { 1.00f, 255, 0, 0 },
    };
    // The last segment is the default, so the loop tests only the first three upper bounds. For t
    // = 0.125 the segment is 0 and f is 0.5, giving (0, 255, 127) as the blue 127.5 is truncated.
    int segment = 3;
    for (int i = 0; i < 3; ++i) {
        if (t <= stops[i + 1].at) {
            segment = i;
            break;
        }
    }
    const Stop &lo = stops[segment];
    const Stop &hi = stops[segment + 1];
    const float f = hi.at > lo.at ? (t - lo.at) / (hi.at - lo.at) : 0.f;
    auto channel = [f](float a, float b) { return std::uint8_t(int(a + (b - a) * f)); };
    return { channel(lo.r, hi.r), channel(lo.g, hi.g), channel(lo.b, hi.b), 255 };
}

bool surfaceFuzzyEqual(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    // qFuzzyCompare() is relative and fails near zero; adding 1 makes 0 and 1e-13 compare equal.
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}
