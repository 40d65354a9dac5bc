#include "xyfixture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>

using namespace zktest;

// At a device pixel ratio of 2 the renderer works in framebuffer pixels and reports the plot
// area to the item in item pixels.
class TestXYRendererRatio : public QObject
{
    Q_OBJECT

private slots:
    void ratioTwo()
    {
        QQuickWindow window;
        QCOMPARE(window.devicePixelRatio(), 2.0);
        PlotConfig config;
        config.getXSeriesConfig(0)->set_seriesId(SpeedId);
        config.getXSeriesConfig(0)->set_displayMax(100);
        RecordingSource source;
        PlotXYView view;
        view.setParentItem(window.contentItem());
        view.setSize(QSizeF(230, 150));
        view.set_plotConfig(&config);
        view.set_plotData(&source);
        QFont font;
        font.setPixelSize(11);
        view.set_font(font);
        XYRenderer renderer;
        renderer.plotRect = QRect(60, 0, 400, 300);
        renderer.synchronize(&view);
        QCOMPARE(renderer.devicePixelRatio, 2.0);
        QCOMPARE(renderer.fontPixelSize, 22);
        QCOMPARE(view.plottingSurfaceRect(), QRect(30, 0, 200, 150));

        // A press at item pixel 130 is framebuffer pixel 260: the middle of the x range.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(130, 20), QPointF(130, 20),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        renderer.synchronize(&view);
        QCOMPARE(source.cursorRequests.size(), 1);
        QCOMPARE(std::get<2>(source.cursorRequests.first()), 200.0 * 100 / 399);
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    TestXYRendererRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xyrendererratio.moc"
