#include "../plotfixture.h"
#include "pixelfixture.h"
#include "xyfixture.h"

#include <QFontMetrics>
#include <QTest>
#include <cmath>
#include <initializer_list>
#include <utility>

using namespace zktest;

namespace {

int brightness(QRgb pixel)
{
    return qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
}

bool greenish(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

// Whether any pixel within `radius` of (x, y) passes `test`.
template<typename Test> bool near(const QImage &image, int x, int y, int radius, Test test)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && test(image.pixel(p)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestPlotXYViewPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    // A source or configuration destroyed while the plot shows it: the next frames draw without
    // it instead of reading freed memory.
    void destroyedSourceAndConfigurationLeaveThePlot()
    {
        PixelWindow window(QSize(400, 300));
        auto diagonal = std::make_unique<StaticPlotPresenter>();
        for (int v = 0; v <= 100; v += 5)
            diagonal->appendToSeries(v, v);
        auto config = std::make_unique<PlotConfig>();
        config->getXSeriesConfig(0)->set_seriesId(SpeedId);
        config->getYSeriesConfig(0)->set_seriesId(GearId);
        config->getYSeriesConfig(0)->set_displayColor("#00ff00");
        auto *plot = new PlotXYView;
        plot->set_plotConfig(config.get());
        plot->set_plotData(diagonal.get());
        plot->set_plotDataSecondary(diagonal.get());
        plot->set_dataLineWidth(3);
        plot->set_showLegend(false);
        plot->set_cursorDataIndex(PlotDataSource::INDEX_UNKNOWN);
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        const auto greenPixels = [](const QImage &image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += greenish(image.pixel(x, y)) ? 1 : 0;
            return n;
        };
        const QImage drawn = window.grab();
        drawn.save(QStringLiteral("/tmp/xyplot-source-before.png"));
        QVERIFY(greenPixels(drawn) > 50);

        diagonal.reset();
        QCOMPARE(plot->plotData(), nullptr);
        const QImage withoutSource = window.grab();
        withoutSource.save(QStringLiteral("/tmp/xyplot-source-destroyed.png"));
        QCOMPARE(greenPixels(withoutSource), 0);

        config.reset();
        QCOMPARE(plot->plotConfig(), nullptr);
        QVERIFY(!window.grab().isNull());
    }

    // Speed 0 ... 100 over 30 s against a constant gear of 50, paused on 10 ... 20 s: the logger
    // (secondary source) draws speeds 33 ... 67 at gear 50 and hides the static presenter's
    // diagonal of the same data index. The grid has its major lines every tenth of the plot.
    void gridAndTrace()
    {
        PixelWindow window(QSize(400, 300));
        PlotFixture data;
        data.record([](qulonglong t) { return double(t) / 300; }, [](qulonglong) { return 50.0; });
        data.pause();
        StaticPlotPresenter diagonal;
        for (int v = 0; v <= 100; v += 5)
            diagonal.appendToSeries(v, v);

        PlotConfig config;
        config.getXSeriesConfig(0)->set_seriesId(SpeedId);
        config.getYSeriesConfig(0)->set_seriesId(GearId);
        config.getYSeriesConfig(0)->set_displayColor("#00ff00");
        auto *plot = new PlotXYView;
        QFont font;
        font.setPixelSize(12);
        plot->set_font(font);
        plot->set_plotConfig(&config);
        plot->set_plotData(&diagonal);
        plot->set_plotDataSecondary(data.presenter.get());
        plot->set_dataLineWidth(3);
        plot->set_showLegend(false);
        plot->set_showXAxisLabel(false);
        plot->set_showYAxisLabel(false);
        plot->set_cursorDataIndex(PlotDataSource::INDEX_UNKNOWN);
        QSignalSpy surface(plot, &PlotXYView::plottingSurfaceRectChanged);
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        const QImage image = window.grab();
        image.save(QStringLiteral("/tmp/xyplot-plot-%1.png")
                       .arg(qEnvironmentVariable("QSG_RENDER_LOOP", "default")));

        // The axis bands come from the font: 2.5 lines on the left, 2 at the bottom.
        const QFontMetrics metrics(font);
        const int left = int(metrics.height() * 2.5);
        const QRect area(left, 0, int(400 - metrics.height() * 2.5), 300 - metrics.height() * 2);
        QTRY_COMPARE(plot->plottingSurfaceRect(), area);
        QVERIFY(surface.count() >= 1);

        const auto column
            = [&](double value) { return area.left() + int(area.width() * value / 100); };
        const auto row
            = [&](double value) { return area.height() - int(area.height() * value / 100); };
        // A major grid line at 20 and 70, the dark background between minor lines.
        for (const double value : { 20.0, 70.0 }) {
            QVERIFY2(near(image, column(value), row(85), 1,
                          [](QRgb p) { return brightness(p) > 50 && brightness(p) < 140; }),
                     qPrintable(QString::number(value)));
            QVERIFY(brightness(image.pixel(column(value) + 3, row(85))) < 16);
        }
        // The trace at gear 50 where the logger has speeds, nothing where it has none.
        QVERIFY(near(image, column(50), row(50), 2, greenish));
        QVERIFY(near(image, column(40), row(50), 2, greenish));
        QVERIFY(!near(image, column(20), row(50), 2, greenish));
        QVERIFY(!near(image, column(85), row(85), 3, greenish));
        // The x axis line lies at the top of the bottom band: the picture is not upside down.
        QVERIFY(near(image, column(50) + 3, area.height(), 1,
                     [](QRgb p) { return brightness(p) > 200; }));
        QVERIFY(!near(image, column(50) + 3, 300 - area.height(), 1,
                      [](QRgb p) { return brightness(p) > 200; }));
    }

    // A hidden axis gives its band to the plot area.
    void hiddenAxes_data()
    {
        QTest::addColumn<bool>("xVisible");
        QTest::addColumn<bool>("yVisible");
        QTest::newRow("no y axis") << true << false;
        QTest::newRow("no x axis") << false << true;
        QTest::newRow("neither") << false << false;
    }

    void hiddenAxes()
    {
        QFETCH(bool, xVisible);
        QFETCH(bool, yVisible);
        PixelWindow window(QSize(400, 300));
        PlotConfig config;
        config.xAxis()->set_isVisible(xVisible);
        config.yAxis()->set_isVisible(yVisible);
        auto *plot = new PlotXYView;
        QFont font;
        font.setPixelSize(12);
        plot->set_font(font);
        plot->set_plotConfig(&config);
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        window.grab();
        const QFontMetrics metrics(font);
        const int left = yVisible ? int(metrics.height() * 2.5) : 0;
        const int bottom = xVisible ? metrics.height() * 2 : 0;
        QTRY_COMPARE(plot->plottingSurfaceRect(), QRect(left, 0, 400 - left, 300 - bottom));
    }

    // Missing and far-out samples: a gap for the missing one, the far one clamped well outside the
    // framebuffer (the sanitizer build stops on an unbounded conversion), the rest drawn.
    void missingAndFarSamples()
    {
        PixelWindow window(QSize(400, 300));
        StaticPlotPresenter series;
        const double nan = std::nan("");
        for (const auto &[x, y] :
             std::initializer_list<std::pair<double, double>> { { 10, 10 },
                                                                { 20, nan },
                                                                { 30, 1e30 },
                                                                { nan, 5 },
                                                                { 40, 40 },
                                                                { 60, 60 },
                                                                { 1e300, -1e300 } })
            series.appendToSeries(x, y);
        PlotConfig config;
        config.getXSeriesConfig(0)->set_seriesId(SpeedId);
        config.getYSeriesConfig(0)->set_seriesId(GearId);
        config.getYSeriesConfig(0)->set_displayColor("#00ff00");
        auto *plot = new PlotXYView;
        plot->set_plotConfig(&config);
        plot->set_plotData(&series);
        plot->set_dataLineWidth(3);
        plot->set_showLegend(false);
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        const QImage image = window.grab();
        const QRect area = plot->plottingSurfaceRect();
        const auto at = [&](double x, double y) {
            return QPoint(area.left() + int(area.width() * x / 100),
                          area.height() - int(area.height() * y / 100));
        };
        const QPoint middle = at(50, 50);
        QVERIFY(near(image, middle.x(), middle.y(), 2, greenish));
        // Nothing joins (10, 10) to the sample after the gap.
        const QPoint gap = at(25, 25);
        QVERIFY(!near(image, gap.x(), gap.y(), 2, greenish));
    }

    // Everything at once: labels, second scale, reference line, legend, cursor and crosshair.
    // Text is not checked; the cursor's vertical line is.
    void fullPlot()
    {
        PixelWindow window(QSize(480, 320));
        PlotFixture data;
        data.record([](qulonglong t) { return double(t) / 300; },
                    [](qulonglong t) { return double(t) / 400; });
        data.pause();
        PlotConfig config;
        PlotSeriesConfig *x = config.getXSeriesConfig(0);
        x->set_seriesId(SpeedId);
        x->set_additionalScaleVisible(true);
        x->set_additionalScaleMultiplier(3.6);
        x->set_additionalScaleName("Speed");
        x->set_additionalScaleUnits("m/s");
        x->set_referenceLineMaxVisible(true);
        x->set_referenceLineMax(80);
        x->set_decPlaces(1);
        PlotSeriesConfig *y = config.getYSeriesConfig(0);
        y->set_seriesId(GearId);
        y->set_displayColor("#00ff00");
        y->set_referenceLineMinVisible(true);
        y->set_referenceLineMin(20);
        auto *plot = new PlotXYView;
        QFont font;
        font.setPixelSize(13);
        plot->set_font(font);
        plot->set_plotConfig(&config);
        plot->set_plotData(data.presenter.get());
        plot->set_dataLineWidth(2);
        plot->set_backgroundColor(QColor(0x10, 0x10, 0x20));
        QVERIFY(window.showItem(plot));
        QVERIFY(window.ready());
        QTest::mouseClick(&window.view(), Qt::RightButton, Qt::NoModifier, QPoint(300, 100));
        QTest::mouseMove(&window.view(), QPoint(310, 110));
        QTRY_VERIFY(plot->crosshairVisible());
        const QImage image = window.grab();
        image.save(QStringLiteral("/tmp/xyplot-full-%1.png")
                       .arg(qEnvironmentVariable("QSG_RENDER_LOOP", "default")));
        // The cursor at the logger's speed at 15 s (50), yellow at half opacity.
        const QRect area = plot->plottingSurfaceRect();
        QVERIFY(!area.isEmpty());
        const int cursorX = area.left() + int(area.width() * 0.5);
        QVERIFY(near(image, cursorX, area.height() / 3, 1, [](QRgb p) {
            return qRed(p) > 50 && qAbs(qRed(p) - qGreen(p)) < 12 && qBlue(p) < qRed(p) / 2;
        }));
    }
};

QTEST_MAIN(TestPlotXYViewPixels)
#include "tst_plotxyviewpixels.moc"
