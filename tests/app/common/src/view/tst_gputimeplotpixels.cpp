#include "gputimeplot.h"
#include "pixelfixture.h"
#include "plotfixture.h"

#include <QTest>

using namespace zktest;

namespace {

const QColor Background(0x10, 0x10, 0x30);
const QColor GridColour(0x50, 0x50, 0x50);
const QColor TraceColour(0x00, 0xFF, 0xCC);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor ReferenceGrey(140, 140, 140);

// 200 x 100 pixels; window [10000, 20000] ms, values 0 ... 40 unless a test says otherwise.
struct PixelPlot
{
    PixelWindow window;
    PlotFixture data;
    GpuTimePlot *plot = new GpuTimePlot;

    explicit PixelPlot(double value = 10)
    {
        data.record([value](qulonglong) { return value; },
                    [](qulonglong t) { return double(t) / 1000; });
        plot->set_presenter(data.presenter.get());
        plot->set_backgroundColor(Background);
        plot->set_gridlineColor(GridColour);
        plot->set_valueMin(0);
        plot->set_valueMax(40);
        plot->set_autoscaleIndex(-1);
        plot->set_plottedIds({ SpeedId });
        plot->set_plottedColors({ TraceColour });
    }
};

} // namespace

class TestGpuTimePlotPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<TimestampMs>("TimestampMs"); }

    // Value 10 of 0 ... 40 sits a quarter up: row 75 of 100. Up is up.
    void traceRowForValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("row");
        QTest::newRow("10 of 40") << 10.0 << 75;
        QTest::newRow("30 of 40") << 30.0 << 25;
    }

    void traceRowForValue()
    {
        QFETCH(double, value);
        QFETCH(int, row);
        PixelPlot p(value);
        p.data.pause();
        QVERIFY(p.window.showItem(p.plot));
        QVERIFY(p.window.ready());
        const QImage image = p.window.grab();
        QVERIFY(colourNearRow(image, 150, row, TraceColour));
        QVERIFY(colourNearRow(image, 30, row, TraceColour));
        // Background away from every line.
        QVERIFY(sameRgb(image.pixel(15, 5), Background));
    }

    // Nine horizontal lines at tenths (rows 10 ... 90), nine vertical ones at tenths of the width;
    // the joins run outside the viewport and leave no line of their own.
    void gridLines()
    {
        PixelPlot p(10);
        p.plot->set_plottedIds({});
        p.data.pause();
        p.data.presenter->set_followNewData(true);
        QVERIFY(p.window.showItem(p.plot));
        QVERIFY(p.window.ready());
        const QImage image = p.window.grab();
        const QList<int> rows = rowsOfColour(image, 5, GridColour);
        for (int k = 1; k <= 9; ++k)
            QVERIFY2(colourNearRow(image, 5, k * 10, GridColour), qPrintable(QString::number(k)));
        QVERIFY2(rows.size() <= 9 * 2, qPrintable(QString::number(rows.size())));
        const QList<int> columns = columnsOfColour(image, 5, GridColour);
        QVERIFY2(columns.size() >= 9 && columns.size() <= 9 * 2,
                 qPrintable(QString::number(columns.size())));
        // A join's midpoint (between two vertical lines, inside the plot) is background.
        QVERIFY(sameRgb(image.pixel(30, 55), Background));
    }

    void cursorOnlyWhenNotFollowing_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("paused") << false;
        QTest::newRow("following") << true;
    }

    void cursorOnlyWhenNotFollowing()
    {
        QFETCH(bool, follow);
        PixelPlot p(10);
        p.plot->set_plottedIds({});
        p.data.pause();
        p.data.presenter->set_followNewData(follow);
        QVERIFY(p.window.showItem(p.plot));
        QVERIFY(p.window.ready());
        const QImage image = p.window.grab();
        // Cursor at 15000 of [10000, 20000]: column 100.
        const QList<int> yellow = columnsOfColour(image, 45, Yellow, 40);
        if (follow) {
            QVERIFY(yellow.isEmpty());
        } else {
            QVERIFY(!yellow.isEmpty());
            QVERIFY2(qAbs(yellow.first() - 100) <= 1, qPrintable(QString::number(yellow.first())));
        }
    }

    void referenceInGrey()
    {
        QTemporaryDir dir;
        PixelPlot p(10);
        const QUrl file = QUrl::fromLocalFile(dir.filePath(QStringLiteral("ref.zklog")));
        QVERIFY(p.data.save(file));
        QVERIFY(p.data.presenter->loadOverlayFromFile(file));
        QTRY_VERIFY(p.data.presenter->overlayLoaded()); // read on a worker
        p.data.pause();
        p.data.presenter->set_followNewData(true);
        p.plot->set_plottedIds({ GearId });
        // Shifted 5000 ms to the right, clear of the live trace.
        p.data.presenter->adjustOverlayOffset(5000);
        QVERIFY(p.window.showItem(p.plot));
        QVERIFY(p.window.ready());
        const QImage image = p.window.grab();
        // Gear is t / 1000: live 15 at the middle column (15000 ms), row 100 - 15 * 100 / 40;
        // the reference there shows 10000 ms: row 75.
        const QColor onBackground((ReferenceGrey.red() * 220 + Background.red() * 35) / 255,
                                  (ReferenceGrey.green() * 220 + Background.green() * 35) / 255,
                                  (ReferenceGrey.blue() * 220 + Background.blue() * 35) / 255);
        QVERIFY(colourNearRow(image, 100, 75, onBackground, 16));
        QVERIFY(colourNearRow(image, 100, 62, TraceColour));
    }

    // The texture follows the item's size; a zero-sized item draws nothing and survives.
    void resizeAndZeroSize()
    {
        PixelPlot p(10);
        p.data.pause();
        QVERIFY(p.window.showItem(p.plot));
        QVERIFY(p.window.ready());
        p.plot->setSize(QSizeF(0, 0));
        QVERIFY(p.window.frame());
        QImage image = p.window.grab();
        QVERIFY(sameRgb(image.pixel(100, 50), Qt::black));
        p.plot->setSize(QSizeF(100, 100));
        image = p.window.grab();
        QVERIFY(sameRgb(image.pixel(150, 5), Qt::black));
        QVERIFY(sameRgb(image.pixel(15, 5), Background));
        QVERIFY(colourNearRow(image, 60, 75, TraceColour));
    }
};

QTEST_MAIN(TestGpuTimePlotPixels)
#include "tst_gputimeplotpixels.moc"
