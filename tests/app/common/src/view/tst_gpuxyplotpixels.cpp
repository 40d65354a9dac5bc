/*
 * Draws the same recording once as points and once as lines in a window, then reads the pixels
 * between two samples, which stay background for points and take the trace colour for lines.
 */
#include "gpuxyplot.h"
#include "pixelfixture.h"
#include "plotfixture.h"

#include <QTest>

using namespace zktest;

namespace {

const QColor Background(0x10, 0x10, 0x30);

// The loose bounds let a blended edge pixel count as trace, while the background, with a green of
// 16, stays far below 120.
bool greenish(QRgb pixel)
{
    return qGreen(pixel) > 120 && qRed(pixel) < 80 && qBlue(pixel) < 110;
}

} // namespace

class TestGpuXyPlotPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    // Speed 9 ... 21 on an x axis of 0 ... 24 puts the samples 8 1/3 pixels apart along row 50
    // (gear constant 50 of 0 ... 100): points leave background between them, lines do not.
    void pointsVersusLines_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::newRow("points") << false;
        QTest::newRow("lines") << true;
    }

    void pointsVersusLines()
    {
        QFETCH(bool, connect);
        PixelWindow window;
        PlotFixture data;
        data.record([](qulonglong t) { return double(t) / 1000; }, [](qulonglong) { return 50.0; });
        data.pause();
        data.presenter->set_followNewData(true);
        auto *plot = new GpuXyPlot;
        plot->set_presenter(data.presenter.get());
        plot->set_backgroundColor(Background);
        // Gridlines take the background colour, since the one at value 50 would otherwise run
        // along the trace's own row 50.
        plot->set_gridlineColor(Background);
        plot->set_xChannelId(SpeedId);
        plot->set_xValueMin(0);
        plot->set_xValueMax(24);
        plot->set_valueMin(0);
        plot->set_valueMax(100);
        plot->set_autoscaleIndex(-1);
        plot->set_connectPoints(connect);
        plot->set_plottedIds({ GearId });
        plot->set_plottedColors({ QColor(0, 255, 0) });
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        const QImage image = window.grab();

        // Samples at 12 and 13: columns 100 and 108.3.
        const auto near = [&](int x) {
            // A hit anywhere in rows 48 to 52 counts, so the trace may lie slightly off row 50.
            for (int y = 48; y <= 52; ++y) {
                if (greenish(image.pixel(x, y)))
                    return true;
            }
            return false;
        };
        QVERIFY(near(100));
        // Column 104 is about midway between the two samples, so a hit there means the gap was
        // bridged.
        QCOMPARE(near(104), connect);
        QVERIFY(sameRgb(image.pixel(104, 30), Background));
    }
};

QTEST_MAIN(TestGpuXyPlotPixels)
#include "tst_gpuxyplotpixels.moc"
