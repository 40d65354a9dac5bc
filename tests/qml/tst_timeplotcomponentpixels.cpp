/*
 * Records fixed channel values, shows a frozen ten-second stretch of them in a real plot component
 * and checks single pixels of the grabbed window. The setup builds a catalogue, a logger fed from
 * it and two presenters once; the test hands these to QML by name before the component loads. The
 * expected rows and columns follow from three figures that must change together: the 600 by 300
 * window, the time window of 10000 to 20000 ms and the value axis of 0 to 100.
 */
#include "configurationcommand.h"
#include "configurationpresenter.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "messages_halvoran.pb.h"
#include "pixelfixture.h"
#include "testcatalogue.h"
#include "zizudararuruvav.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlExpression>

using namespace zktest;

// TimePlotComponent on screen: three recorded channels drawn in the library's plot colours over
// its background, with the legend, labels and settings button around them.
class TestTimePlotComponentPixels : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 0x01000000u | 144;
    static constexpr ZelkorId::Raw gear = 0x01000000u | 145;
    static constexpr ZelkorId::Raw rpm = 0x01000000u | 146;

    // Declared in order of dependence, since members are destroyed in reverse: the presenters go
    // first, then the logger whose raw pointer one of them was given, and last the catalogue whose
    // manager both logger and logger presenter use.
    std::unique_ptr<TestCatalogue> catalogue;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> loggerPresenter;
    std::unique_ptr<ConfigurationPresenter> config;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialSymbolsOutlined.ttf"));
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/Inter-VariableFont_opsz,wght.ttf"));
        catalogue = std::make_unique<TestCatalogue>();
        QVERIFY(catalogue->addChannel(TestChannel(speed, "Speed", "km/h")));
        QVERIFY(catalogue->addChannel(TestChannel(gear, "Gear")));
        QVERIFY(catalogue->addChannel(TestChannel(rpm, "Rpm", "rpm")));
        QVERIFY(catalogue->load());
        logger = std::make_unique<DataLogger>(catalogue->manager());
        loggerPresenter = std::make_unique<DataLoggerPresenter>(logger.get(), catalogue->manager());
        config = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        config->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        // Constant speed 25 and gear 50; rpm climbs from 0 to 100 over the 30 s recorded.
        for (qulonglong t = 0; t <= 30000; t += 1000) {
            const QList<std::pair<ZelkorId, QVariant>> row { { ZelkorId(speed), 25.0 },
                                                             { ZelkorId(gear), 50.0 },
                                                             { ZelkorId(rpm), t / 300.0 } };
            logger->logValues(t, row);
        }
        // Runs whatever the logging has queued before the presenter is paused and given its fixed
        // window.
        QCoreApplication::processEvents();
        loggerPresenter->set_paused(true);
        // Ten seconds across 600 pixels make about 16.7 ms a column, so 18000 ms falls on (18000 -
        // 10000) / 10000 * 600 = column 480.
        loggerPresenter->setWindow(10000, 20000);
        loggerPresenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15000);
    }

    void tracesInThePlotColours()
    {
        PixelWindow window(QSize(600, 300));
        window.engine()->addImportPath(QStringLiteral("qrc:/modules"));
        QQmlContext *context = window.view().rootContext();
        context->setContextProperty(QStringLiteral("config"), config.get());
        context->setContextProperty(QStringLiteral("channelManager"), catalogue->manager());
        context->setContextProperty(QStringLiteral("dataLoggerPresenter"), loggerPresenter.get());
        // The fourth channel slot is used and the third left out, so rpm is drawn in the fourth
        // plot colour, matching colorOnPlot4 below. The axis is fixed at 0 to 100 because the
        // expected rows are worked out from it.
        const QByteArray qml = "import QtQuick\nimport Zelkor.UIComponents\nimport Zelkor 1.0\n"
                               "import Zelkor.Shell\n"
                               "TimePlotComponent { channelId1: "
            + QByteArray::number(speed) + "; channelId2: " + QByteArray::number(gear)
            + "; channelId4: " + QByteArray::number(rpm)
            + "; yAxisMinimum: 0; yAxisMaximum: 100; autoScaleChannelIndex: -1\n"
              "path: \"loggingGroups[0].pages[0].components[0].timePlot\" }\n";
        QVERIFY(window.showQml(qml));
        QVERIFY(window.ready());
        // The legend loads in the background.
        QTest::qWait(200);
        const QImage image = window.grab();
        QVERIFY(image.save(QDir::temp().filePath(QStringLiteral("leftovers-timeplot.png"))));

        QQuickItem *plot = window.view().contentItem()->childItems().value(0);
        QVERIFY(plot);
        // Evaluated in the plot's own context, where Style resolves through the imports of the QML
        // above, so the expected colours come from the library and not from copies here.
        QQmlExpression colours(qmlContext(plot), plot,
                               QStringLiteral("[Style.colorOnPlot1, Style.colorOnPlot2, "
                                              "Style.colorOnPlot4, Style.colorBackground]"));
        const QVariantList styled = colours.evaluate().toList();
        QCOMPARE(styled.size(), 4);
        const QColor speedColour = styled[0].value<QColor>();
        const QColor gearColour = styled[1].value<QColor>();
        const QColor rpmColour = styled[2].value<QColor>();
        const QColor background = styled[3].value<QColor>();
        QVERIFY(speedColour != gearColour && gearColour != rpmColour);

        // Right of the legend and away from the cursor (column 300): speed 25 of 0 ... 100 at
        // row 225, gear 50 at row 150; rpm at 18000 ms (column 480) is 60: row 120.
        QVERIFY(colourNearRow(image, 500, 225, speedColour));
        QVERIFY(colourNearRow(image, 500, 150, gearColour));
        QVERIFY(colourNearRow(image, 480, 120, rpmColour));
        // The rpm line climbs 100 rows over 600 columns, one row in six, so at a single column it
        // is hardly taller than its stroke. More rows of its colour would mean a steeper or
        // doubled trace.
        QVERIFY(rowsOfColour(image, 500, rpmColour).size() <= 4);
        // The clear colour is the library's background, between grid lines and traces.
        QVERIFY(sameRgb(image.pixel(515, 105), background, 4));
    }
};

QTEST_MAIN(TestTimePlotComponentPixels)
#include "tst_timeplotcomponentpixels.moc"
