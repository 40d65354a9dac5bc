/*
 * Shows a table surface plot in a 200 x 200 window and checks pixels grabbed from it, so the path
 * from item model to screen is tested as one. Each test builds a square model, gives it to the
 * plot and grabs the window before it looks at colours or at the renderer's counters. Expected
 * positions and colours are computed with helpers such as surfaceMvp and surfaceColor, not taken
 * from a stored picture.
 */
#include "pixelfixture.h"
#include "surfaceplotrenderer.h"
#include "tablesurfaceplot.h"

#include <QStandardItemModel>
#include <QTest>
#include <memory>

using namespace zktest;

namespace {

const QColor Surround(8, 8, 8);

// The headers carry the index itself, so column and row numbers serve directly as axis positions.
// The caller owns the model and has to keep it while the plot draws it.
std::unique_ptr<QStandardItemModel> squareModel(int n, double (*value)(int c, int r))
{
    auto model = std::make_unique<QStandardItemModel>(n, n);
    for (int i = 0; i < n; ++i) {
        model->setHeaderData(i, Qt::Horizontal, i);
        model->setHeaderData(i, Qt::Vertical, i);
    }
    // value takes the column first but index() takes the row first: cornerValue(1, 0) is 100 and
    // lands in row 0, column 1.
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            model->setData(model->index(r, c), value(c, r));
    return model;
}

// 2 x 2 from straight above: cyan, red / yellow, green at the corners (values 0, 100 / 50, 25).
double cornerValue(int c, int r)
{
    static const double v[2][2] = { { 0, 50 }, { 100, 25 } };
    return v[c][r];
}

QColor scaleColour(double t)
{
    const auto c = surfaceColor(float(t));
    return QColor(c[0], c[1], c[2]);
}

} // namespace

class TestTableSurfacePlotPixels : public QObject
{
    Q_OBJECT

    std::unique_ptr<PixelWindow> window;
    TableSurfacePlot *plot = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<PixelWindow>(QSize(200, 200));
        plot = new TableSurfacePlot;
        plot->setElevation(90);
        QVERIFY(window->showItem(plot));
        QVERIFY(window->ready());
    }
    void cleanup()
    {
        window.reset();
        plot = nullptr;
    }

    void cornersShowTheScaleOverTheSurround()
    {
        auto model = squareModel(2, cornerValue);
        plot->setModel(model.get());
        const QImage image = window->grab();
        const SurfaceTableData t = plot->snapshot();
        const QMatrix4x4 mvp = surfaceMvp(1, 0, 0, 1);
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 2; ++r) {
                const float nz = normalisedValue(t, float(cornerValue(c, r)));
                const QVector3D p = projectToScreen(mvp, float(c), float(r), nz, 200, 200);
                // A few pixels inside the corner, clear of the wireframe on the edges.
                const int x = int(p.x()) + (c == 0 ? 3 : -3);
                // The offset points inwards: for column 1, row 0 the pixel read is 3 to the left
                // of the projected corner and 3 below it.
                const int y = int(p.y()) + (r == 0 ? 3 : -3);
                // The tolerance is wide because 3 pixels in from the corner the colour has already
                // moved along the scale.
                QVERIFY2(sameRgb(image.pixel(x, y), scaleColour(nz), 45),
                         qPrintable(QStringLiteral("corner %1,%2 at %3,%4: %5")
                                        .arg(c)
                                        .arg(r)
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(image.pixel(x, y)).name())));
            }
        }
        QVERIFY(sameRgb(image.pixel(1, 1), Surround));
        QVERIFY(sameRgb(image.pixel(198, 198), Surround));
    }

    void removingTheModelClearsThePicture()
    {
        auto model = squareModel(2, cornerValue);
        plot->setModel(model.get());
        // The surface must cover the centre first, or the check for an empty picture would also
        // pass on a plot that drew nothing.
        QVERIFY(!sameRgb(window->grab().pixel(100, 100), Surround, 20));
        plot->setModel(nullptr);
        const QImage image = window->grab();
        for (int y = 20; y < 200; y += 40)
            for (int x = 20; x < 200; x += 40)
                QVERIFY(sameRgb(image.pixel(x, y), Surround));
    }

    void vertexBufferGrowsOnceAndMeshFollowsDataOnly()
    {
        auto small = squareModel(3, [](int c, int r) { return double(c + r); });
        plot->setModel(small.get());
        window->grab();
        const auto shared = plot->sharedData();
        QCOMPARE(shared->rendererVertexBufferBytes.load(),
                 qint64(SurfacePlotRenderer::InitialVertexBufferBytes));
        // 100 x 100: 19996 vertices, 559888 bytes, replaced by a buffer twice that size.
        auto large = squareModel(100, [](int c, int r) { return double(c * r); });
        plot->setModel(large.get());
        window->grab();
        QCOMPARE(shared->rendererVertexBufferBytes.load(), qint64(2 * 559888));
        // Read after the grab, so that the build for the large model is already counted. The
        // rotation below then has to cost a render pass, but neither a new mesh nor a new buffer.
        const int builds = shared->rendererMeshBuilds.load();
        const int passes = shared->rendererPasses.load();
        plot->setRotation(45);
        window->grab();
        QVERIFY(shared->rendererPasses.load() > passes);
        QCOMPARE(shared->rendererMeshBuilds.load(), builds);
        QCOMPARE(shared->rendererVertexBufferBytes.load(), qint64(2 * 559888));
    }
};

QTEST_MAIN(TestTableSurfacePlotPixels)
#include "tst_tablesurfaceplotpixels.moc"
