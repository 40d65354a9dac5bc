#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "gpuxyplot.h"
#include "graphicsdrivers.h"
#include "testcatalogue.h"
#include "uifixture.h"

#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>
#include <memory>

using namespace zktest;

namespace {

constexpr ZelkorId::Raw Speed = 0x01000000u | 144;
constexpr ZelkorId::Raw Gear = 0x01000000u | 145;

bool sameRgb(QRgb pixel, const QColor &colour, int tolerance = 24)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance
        && qAbs(qGreen(pixel) - colour.green()) <= tolerance
        && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

int count(const QImage &image, const QRect &rect, const QColor &colour)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += sameRgb(image.pixel(x, y), colour) ? 1 : 0;
    }
    return n;
}

} // namespace

// The component library's XY plot drawn on the GPU from a real logger: gear against speed.
class TestZkDataLoggerXYPlotPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        keepGraphicsDriversLoaded();
        qRegisterMetaType<TimestampMs>("TimestampMs");
    }

    void gearAgainstSpeed()
    {
        TestCatalogue catalogue;
        QVERIFY(catalogue.addChannel(TestChannel(Speed, QStringLiteral("Speed"), "km/h", 1)));
        QVERIFY(catalogue.addChannel(TestChannel(Gear, QStringLiteral("Gear"))));
        QVERIFY(catalogue.load());
        DataLogger logger(catalogue.manager());
        DataLoggerPresenter presenter(&logger, catalogue.manager());
        for (qulonglong t = 0; t <= 30000; t += 250)
            logger.logValues(t,
                             { { ZelkorId(Speed), double(t) / 100 },
                               { ZelkorId(Gear), 1 + double(t) / 10000 } });
        QCoreApplication::processEvents();
        presenter.set_paused(true);
        presenter.setWindow(0, 30000);
        presenter.setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15000);

        UiFixture ui;
        ui.view->rootContext()->setContextProperty(QStringLiteral("dataLoggerPresenter"),
                                                   &presenter);
        ui.view->rootContext()->setContextProperty(QStringLiteral("channelManager"),
                                                   catalogue.manager());
        auto *plot = qobject_cast<GpuXyPlot *>(
            ui.load("import Zelkor 1.0\nZkDataLoggerXYPlot { presenter: dataLoggerPresenter\n"
                    "  channelCatalogue: channelManager\n"
                    "  backgroundColor: \"#080808\" }",
                    QSize(600, 400)));
        QVERIFY(plot);
        QCOMPARE(ui.view->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGLRhi);
        QVariantMap settings {
            { "xChannelId", Speed },   { "xValueMin", 0 },
            { "xValueMax", 300 },      { "autoScaleX", false },
            { "connectPoints", true }, { "plottedIds", QVariantList { Gear, 0, 0, 0, 0, 0, 0, 0 } },
            { "valueMin", 0 },         { "valueMax", 5 },
            { "autoscaleIndex", -1 }
        };
        QMetaObject::invokeMethod(plot, "loadSettings", Q_ARG(QVariant, QVariant(settings)));
        // Two frames drawn after the settings: counted on this thread and asked for again at
        // every poll, so a swap the render thread signals before anything waits is not lost. The
        // count is shared with the slot, which a swap queued before the disconnection may reach.
        const auto swapped = std::make_shared<int>(0);
        const QMetaObject::Connection counting = connect(
            ui.view.get(), &QQuickWindow::frameSwapped, this, [swapped] { ++*swapped; },
            Qt::QueuedConnection);
        const auto stopCounting = qScopeGuard([counting] { disconnect(counting); });
        QTRY_VERIFY_WITH_TIMEOUT((plot->update(), *swapped >= 2), 20000);
        const QImage image = ui.view->grabWindow().convertToFormat(QImage::Format_RGB32);
        image.save(QStringLiteral("/tmp/xyplot-zkxyplot-render.png"));

        // Gear 1 ... 4 over speeds 0 ... 300 is a line across the plot in the first slot's colour;
        // the cursor at 15 s is a yellow vertical line at speed 150, half way across.
        QVERIFY(count(image, QRect(50, 100, 500, 250), QColor("#00FFCC")) > 200);
        QVERIFY(count(image, QRect(295, 20, 10, 360), QColor(Qt::yellow)) > 100);
    }
};

QTEST_MAIN(TestZkDataLoggerXYPlotPixels)
#include "tst_zkdataloggerxyplotpixels.moc"
