/*
 * Checks the arithmetic behind a 3D table surface on plain values, with no window or event loop.
 * The helper table() turns axes and cells into a SurfaceTableData, which goes through
 * buildSurfaceVertices() or pickCell(), and the flat float list or the pick is compared with
 * worked-out results. Where a test needs a screen position it projects through a matrix from
 * surfaceMvp(), so projection and picking have to agree on one normalised coordinate system.
 */
#include "surfacegeometry.h"

#include <QTest>
#include <cmath>

namespace {

// Cells are indexed column first, cells[c][r]: the outer list runs along xs, the inner lists along
// ys.
SurfaceTableData table(const QList<float> &xs, const QList<float> &ys,
                       const QList<QList<float>> &cells)
{
    SurfaceTableData t;
    t.xValues = xs;
    t.yValues = ys;
    t.zValues = cells;
    bool first = true;
    for (const auto &column : cells)
        for (float v : column) {
            t.zMin = first ? v : std::min(t.zMin, v);
            t.zMax = first ? v : std::max(t.zMax, v);
            first = false;
        }
    // A constant table gets a span of 1, so the value range is not empty: the single cell 3 gives
    // zMin 3 and zMax 4.
    if (!(t.zMin < t.zMax))
        t.zMax = t.zMin + 1;
    t.hasData = !xs.isEmpty() && !ys.isEmpty();
    return t;
}

// (column, row) of each vertex, recovered from its normalised position on an evenly spaced grid.
QList<QPoint> vertexCells(const QList<float> &v, int columns, int rows)
{
    QList<QPoint> out;
    // Undoes the normalisation: with 3 columns the x positions 0, 0.5 and 1 times 2 give columns
    // 0, 1 and 2. Rounding absorbs float error; unevenly spaced breakpoints would come out as
    // wrong columns.
    for (qsizetype i = 0; i + SurfaceVertexFloats <= v.size(); i += SurfaceVertexFloats)
        out << QPoint(qRound(v[i] * (columns - 1)), qRound(v[i + 1] * (rows - 1)));
    return out;
}

} // namespace

class TestSurfaceGeometry : public QObject
{
    Q_OBJECT

private slots:
    void colourScale_data()
    {
        QTest::addColumn<float>("t");
        QTest::addColumn<QColor>("colour");
        // Halfway from cyan to the pure green at 0.25, blue is 127.5 and is cut to 127, not
        // rounded up.
        QTest::newRow("0.125") << 0.125f << QColor(0, 255, 127);
        // A straight run from yellow at 0.5 to red at 1 would put green near 64 here; the expected
        // 82 means that the scale bends in between.
        QTest::newRow("0.875") << 0.875f << QColor(255, 82, 0);
        QTest::newRow("0.25 pure green") << 0.25f << QColor(0, 255, 0);
        QTest::newRow("0.5 yellow") << 0.5f << QColor(255, 255, 0);
        QTest::newRow("above 1 red") << 2.f << QColor(255, 0, 0);
        QTest::newRow("below 0 cyan") << -1.f << QColor(0, 255, 255);
        QTest::newRow("NaN cyan") << std::nanf("") << QColor(0, 255, 255);
    }
    void colourScale()
    {
        QFETCH(float, t);
        QFETCH(QColor, colour);
        const auto c = surfaceColor(t);
        QCOMPARE(QColor(c[0], c[1], c[2]), colour);
        QCOMPARE(int(c[3]), 255);
    }

    void vertexOrder_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<QPoint>>("cells");
        // Two strips of 4 vertices are joined by repeating (1, 1), the last of the first strip,
        // and (1, 0), the first of the next. The triangles across the joint have two equal corners
        // and so no area.
        QTest::newRow("3 x 2") << 3 << 2 << QList<QPoint> { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 },
                                                            { 1, 1 }, { 1, 0 }, { 1, 0 }, { 2, 0 },
                                                            { 1, 1 }, { 2, 1 } };
        QTest::newRow("2 x 2") << 2 << 2
                               << QList<QPoint> { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    }
    void vertexOrder()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QList<QPoint>, cells);
        QList<float> xs, ys;
        QList<QList<float>> z;
        for (int c = 0; c < columns; ++c) {
            xs << float(c * 10);
            z << QList<float>(rows, float(c));
        }
        for (int r = 0; r < rows; ++r)
            ys << float(r);
        const QList<float> v = buildSurfaceVertices(table(xs, ys, z));
        // For 3 x 2 that is 2 strips of 4 vertices plus 2 joint vertices, 10 in all, or 70 floats
        // at 7 per vertex.
        QCOMPARE(v.size(), qsizetype(((columns - 1) * 2 * rows + 2 * (columns - 2)) * 7));
        QCOMPARE(vertexCells(v, columns, rows), cells);
    }

    void hundredByHundredVertexCount()
    {
        QList<float> axis;
        for (int i = 0; i < 100; ++i)
            axis << float(i);
        const QList<QList<float>> z(100, QList<float>(100, 1.f));
        const QList<float> v = buildSurfaceVertices(table(axis, axis, z));
        // 99 strips of 200 vertices make 19800, and 98 joints of 2 add 196. The next check is the
        // size in bytes at 4 per float.
        QCOMPARE(v.size() / 7, qsizetype(19996));
        QCOMPARE(v.size() * 4, qsizetype(559888));
    }

    void singleLines()
    {
        // One column of four rows: a strip between nx 0 and 1, both edges the column's values.
        const SurfaceTableData column = table({ 7 }, { 0, 1, 2, 3 }, { { 1, 2, 3, 4 } });
        const QList<float> v = buildSurfaceVertices(column);
        QCOMPARE(v.size() / 7, qsizetype(8));
        // A step of 14 floats is one row: the vertex at nx 0 and its partner at nx 1, whose
        // heights at offset 2 have to match.
        for (qsizetype i = 0; i < v.size(); i += 14) {
            QCOMPARE(v[i], 0.f);
            QCOMPARE(v[i + 7], 1.f);
            QCOMPARE(v[i + 2], v[i + 9]);
        }
        // A 1 x 1 table is one flat square at its value.
        const SurfaceTableData one = table({ 5 }, { 5 }, { { 3 } });
        const QList<float> square = buildSurfaceVertices(one);
        QCOMPARE(square.size() / 7, qsizetype(4));
        for (qsizetype i = 0; i < square.size(); i += 7)
            QCOMPARE(square[i + 2], 0.f);
        // All cells equal: flat at nz 0 and cyan.
        QCOMPARE(one.zMax, 4.f);
        QCOMPARE(square[3], 0.f);
        QCOMPARE(square[4], 1.f);
        QCOMPARE(square[5], 1.f);
        // Either edge of the one-column strip picks column 0.
        for (int edge = 0; edge < 2; ++edge) {
            const QMatrix4x4 mvp = surfaceMvp(1, 0, 0, 1);
            const QVector3D p = projectToScreen(mvp, float(edge), 0.f, 0.f, 200, 200);
            const SurfacePick pick
                = pickCell(column, 1, 0, 0, 200, 200, int(p.x()), int(p.y()), 18);
            QVERIFY(pick.found);
            QCOMPARE(pick.column, 0);
            QCOMPARE(pick.row, 0);
        }
    }

    void descendingAxisIsShiftedNotScaled()
    {
        const SurfaceTableData t = table({ 10, 5, 0 }, { 0, 1 }, { { 0, 0 }, { 0, 0 }, { 0, 0 } });
        const QList<float> v = buildSurfaceVertices(t);
        QCOMPARE(v[0], 0.f);
        // With no rising span the axis keeps its units and just has its first breakpoint
        // subtracted: 10 - 10 = 0, 5 - 10 = -5, 0 - 10 = -10.
        QCOMPARE(v[7], -5.f);
        QCOMPARE(normalisedAxis(t.xValues, 0), -10.f);
    }

    // Straight above and square: the first column on the left, the first row at the top.
    void orientationFromAbove()
    {
        const QMatrix4x4 mvp = surfaceMvp(1, 0, 0, 1);
        const QVector3D origin = projectToScreen(mvp, 0, 0, 0.5f, 200, 200);
        const QVector3D right = projectToScreen(mvp, 1, 0, 0.5f, 200, 200);
        const QVector3D down = projectToScreen(mvp, 0, 1, 0.5f, 200, 200);
        QVERIFY(origin.x() < right.x());
        QVERIFY(qAbs(origin.y() - right.y()) < 0.01f);
        QVERIFY(origin.y() < down.y());
        QVERIFY(qAbs(origin.x() - down.x()) < 0.01f);
        // Nearer the eye (larger value from above) means a smaller depth.
        QVERIFY(projectToScreen(mvp, 0.5f, 0.5f, 1, 200, 200).z()
                < projectToScreen(mvp, 0.5f, 0.5f, 0, 200, 200).z());
    }

    void pickTies_data()
    {
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<int>("column");
        QTest::newRow("second nearer the eye") << 1.f << 9.f << 2;
        QTest::newRow("first nearer the eye") << 9.f << 1.f << 1;
        QTest::newRow("equal: first in order") << 5.f << 5.f << 1;
    }
    void pickTies()
    {
        // Columns 1 and 2 share the breakpoint 0.5: straight above, both cells of row 1 project
        // onto the centre of the area whatever their height.
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(int, column);
        // The 10 in the last corner fixes the value range at 0 to 10 in the three data rows, so 1
        // and 9 become heights 0.1 and 0.9.
        const SurfaceTableData t
            = table({ 0, 0.5f, 0.5f, 1 }, { 0, 0.5f, 1 },
                    { { 0, 0, 0 }, { 0, first, 0 }, { 0, second, 0 }, { 0, 0, 10 } });
        const SurfacePick pick = pickCell(t, 1, 0, 0, 200, 200, 100, 100, 18);
        QVERIFY(pick.found);
        QCOMPARE(pick.column, column);
        QCOMPARE(pick.row, 1);
    }

    void pickMisses()
    {
        const SurfaceTableData t = table({ 0, 1 }, { 0, 1 }, { { 5, 5 }, { 5, 5 } });
        QVERIFY(!pickCell(t, 1, 0, 0, 200, 200, -500, -500, 18).found);
        QVERIFY(!pickCell(t, 1, 0, 0, 200, 200, 100, 100, -3).found);
        QVERIFY(!pickCell(SurfaceTableData(), 1, 0, 0, 200, 200, 100, 100, 1000).found);
    }

    void fuzzyEquality()
    {
        // Two NaN count as equal here, unlike with ==, so setting NaN over NaN can be recognised
        // as no change.
        QVERIFY(surfaceFuzzyEqual(std::nan(""), std::nan("")));
        QVERIFY(!surfaceFuzzyEqual(std::nan(""), 0));
        QVERIFY(surfaceFuzzyEqual(0.1, 0.1 + 1e-15));
        QVERIFY(!surfaceFuzzyEqual(0.1, 0.1001));
    }
};

// No application object is needed, since the tests compute on values and open no window. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestSurfaceGeometry)
#include "tst_surfacegeometry.moc"
