/*
 * Checks the component library's XY plot, which draws channels against another channel: its
 * settings map, slot filling, the settings popup and number entry in different locales. The logger
 * is filled once with 30 s of data, and the presenter is paused with its cursor at 15 s; the tests
 * share both, so a test that moves the cursor moves it back. Each test loads its own scene through
 * loadPlot and compares what QML shows with the GpuXyPlot underneath.
 */
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "gpuxyplot.h"
#include "testcatalogue.h"
#include "uifixture.h"

#include <QTest>

using namespace zktest;

namespace {

constexpr ZelkorId::Raw Speed = 0x01000000u | 144;
constexpr ZelkorId::Raw Gear = 0x01000000u | 145;
// In the catalogue but never logged; it serves to fill slots.
constexpr ZelkorId::Raw Rpm = 0x01000000u | 146;

} // namespace

// The XY plot of the component library over a real logger and presenter.
class TestZkDataLoggerXYPlot : public QObject
{
    Q_OBJECT

private:
    // Has to outlive the logger and the presenter, which use its manager, and is therefore
    // declared before them.
    TestCatalogue m_catalogue;
    std::unique_ptr<DataLogger> m_logger;
    std::unique_ptr<DataLoggerPresenter> m_presenter;

    // Returns null if loading failed or the root is not a GpuXyPlot, so callers check the result
    // before using it. The body must contain an opening brace, behind which the catalogue binding
    // is inserted.
    GpuXyPlot *loadPlot(UiFixture &ui, const QByteArray &body)
    {
        ui.view->rootContext()->setContextProperty(QStringLiteral("dataLoggerPresenter"),
                                                   m_presenter.get());
        ui.view->rootContext()->setContextProperty(QStringLiteral("channelManager"),
                                                   m_catalogue.manager());
        // The plot is handed the catalogue by whoever makes it.
        const qsizetype open = body.indexOf('{') + 1;
        return qobject_cast<GpuXyPlot *>(ui.load("import Zelkor 1.0\n" + body.left(open)
                                                     + " channelCatalogue: channelManager;"
                                                     + body.mid(open),
                                                 QSize(900, 600)));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        // The application leaves the GPU XY plot unregistered; a view that hosts it registers it.
        QVERIFY(m_catalogue.addChannel(TestChannel(Speed, QStringLiteral("Speed"), "km/h", 1)));
        QVERIFY(m_catalogue.addChannel(TestChannel(Gear, QStringLiteral("Gear"))));
        QVERIFY(m_catalogue.addChannel(TestChannel(Rpm, QStringLiteral("Rpm"))));
        QVERIFY(m_catalogue.load());
        m_logger = std::make_unique<DataLogger>(m_catalogue.manager());
        m_presenter = std::make_unique<DataLoggerPresenter>(m_logger.get(), m_catalogue.manager());
        // Speed is a hundredth of the time, 150 at 15 s and 250 at 25 s. Gear uses integer
        // division and so rises in steps: 1 below 10 s, 2 from 10 s, 3 from 20 s and 4 at 30 s.
        for (qulonglong t = 0; t <= 30000; t += 1000)
            m_logger->logValues(t,
                                { { ZelkorId(Speed), double(t) / 100 },
                                  { ZelkorId(Gear), double(t / 10000 + 1) } });
        QCoreApplication::processEvents();
        // Paused before the window and cursor are set, so that they stay where the tests expect
        // them.
        m_presenter->set_paused(true);
        m_presenter->setWindow(0, 30000);
        m_presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15000);
    }

    void defaultsAndSettings()
    {
        UiFixture ui;
        GpuXyPlot *plot = loadPlot(ui, "ZkDataLoggerXYPlot { presenter: dataLoggerPresenter }");
        QVERIFY(plot);
        QCOMPARE(plot->plottedIds(), IdList(8, 0));
        QCOMPARE(plot->plottedColors().size(), 8);
        QCOMPARE(plot->xValueMin(), 0.0);
        QCOMPARE(plot->xValueMax(), 100.0);
        QVERIFY(!plot->autoScaleX());
        QVERIFY(plot->connectPoints());
        QCOMPARE(plot->valueMax(), 16000.0);

        QVariant settings;
        QMetaObject::invokeMethod(plot, "getSettings", Q_RETURN_ARG(QVariant, settings));
        QVariantMap map = settings.toMap();
        // A QVariantMap returns its keys sorted, so the order in which QML wrote them does not
        // matter. A setting that is added or dropped makes this comparison fail.
        QCOMPARE(map.keys(),
                 (QStringList { "autoScaleX", "autoscaleIndex", "connectPoints", "plottedIds",
                                "valueMax", "valueMin", "xChannelId", "xValueMax", "xValueMin" }));
        // All nine entries are set before loading, among them a negative minimum and a gap in the
        // slots.
        map["xChannelId"] = Speed;
        map["xValueMin"] = -5;
        map["xValueMax"] = 300;
        map["autoScaleX"] = true;
        map["connectPoints"] = false;
        map["plottedIds"] = QVariantList { Gear, 0, Rpm, 0, 0, 0, 0, 0 };
        map["valueMin"] = 1;
        map["valueMax"] = 4;
        map["autoscaleIndex"] = -1;
        QMetaObject::invokeMethod(plot, "loadSettings", Q_ARG(QVariant, QVariant(map)));
        QCOMPARE(plot->xChannelId(), Speed);
        QCOMPARE(plot->xValueMin(), -5.0);
        QCOMPARE(plot->xValueMax(), 300.0);
        QVERIFY(plot->autoScaleX());
        QVERIFY(!plot->connectPoints());
        QCOMPARE(plot->plottedIds(), (IdList { Gear, 0, Rpm, 0, 0, 0, 0, 0 }));
        QCOMPARE(plot->valueMax(), 4.0);
        QCOMPARE(plot->autoscaleIndex(), -1);
        // Reading the settings back shows that the ids come out of QML as whole numbers: the third
        // entry is still exactly Rpm.
        QMetaObject::invokeMethod(plot, "getSettings", Q_RETURN_ARG(QVariant, settings));
        QCOMPARE(settings.toMap().value("plottedIds").toList().at(2).toUInt(), Rpm);
    }

    // A drop fills the first empty slot; with none left it changes nothing.
    void slotFilling()
    {
        UiFixture ui;
        GpuXyPlot *plot = loadPlot(ui, "ZkDataLoggerXYPlot {}");
        QVERIFY(plot);
        // The second slot is the first empty one, so Rpm lands there and Gear keeps its place.
        plot->set_plottedIds({ Speed, 0, Gear, 0, 0, 0, 0, 0 });
        QVariant added;
        QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Rpm)));
        QVERIFY(added.toBool());
        QCOMPARE(plot->plottedIds(), (IdList { Speed, Rpm, Gear, 0, 0, 0, 0, 0 }));
        // Five slots are still empty, and the same channel may take them all; the call after the
        // loop finds none left.
        for (int i = 0; i < 5; ++i)
            QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                      Q_ARG(QVariant, QVariant(Rpm)));
        QVERIFY(added.toBool());
        QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Speed)));
        QVERIFY(!added.toBool());
        QCOMPARE(plot->plottedIds().indexOf(0), -1);
    }

    // The popup edits the plot at once and shows the logger's values at the cursor.
    void settingsPopup()
    {
        UiFixture ui;
        GpuXyPlot *plot = loadPlot(ui, "ZkDataLoggerXYPlot { presenter: dataLoggerPresenter }");
        QVERIFY(plot);
        plot->set_xChannelId(Speed);
        // Gear is put in the second slot behind an empty one, to tell numbering by slot from
        // numbering by plotted channel.
        plot->set_plottedIds({ 0, Gear, 0, 0, 0, 0, 0, 0 });
        plot->set_autoscaleIndex(1);
        QMetaObject::invokeMethod(plot, "openSettings");
        QTRY_VERIFY(ui.findInScene("settings"));
        QQuickItem *settings = ui.findInScene("settings");
        // At 15 s Speed is 15000 / 100 = 150 and Gear is 15000 / 10000 + 1 = 2. The label counts
        // slots from one, so Gear is Y2, and empty slots get no line.
        QTRY_COMPARE(settings->property("cursorText").toString(), "X: 150.0\nY2: 2");
        // The selector has one entry ahead of the slots, so slot index 1 is its entry 2.
        QCOMPARE(ui.findInScene("autoscale")->property("currentIndex").toInt(), 2);
        QCOMPARE(ui.findInScene("xAxisMax")->property("text").toString(), "100");
        // The range fields must accept the values they are filled with, before anything is typed.
        for (const char *input : { "xAxisMin", "xAxisMax", "yAxisMin", "yAxisMax" })
            QVERIFY2(ui.findInScene(input)->property("acceptable").toBool(), input);

        QQuickItem *connect = ui.findInScene("connectPoints");
        QVERIFY(connect->property("checked").toBool());
        // The popup has no apply step: each click must reach the plot while the popup is open.
        ui.click(connect);
        QTRY_VERIFY(!plot->connectPoints());
        ui.click(ui.findInScene("autoScaleX"));
        QTRY_VERIFY(plot->autoScaleX());

        // The cursor moves: the values follow while the popup shows.
        m_presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 25000);
        QTRY_COMPARE(settings->property("cursorText").toString(), "X: 250.0\nY2: 3");
        QTest::qWait(600); // the inputs' colour animations
        ui.grab(QStringLiteral("/tmp/xyplot-zkxyplot-settings.png"));
        // The presenter is shared, so the cursor goes back to 15 s for the tests that follow.
        m_presenter->setCursorFromTimeValue(PlotDataSource::INDEX_REALTIME_FIXED_WINDOW, 15000);
    }

    // The ranges are typed and shown in the validators' locale; text that is no number there
    // leaves the plot as it was.
    void rangesFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // The key of the other separator types the locale's decimal point.
        QTest::newRow("english point") << QStringLiteral("en_GB") << QStringLiteral("12.5") << 12.5;
        QTest::newRow("english comma") << QStringLiteral("en_GB") << QStringLiteral("12,5") << 12.5;
        QTest::newRow("german comma") << QStringLiteral("de_DE") << QStringLiteral("12,5") << 12.5;
        QTest::newRow("german point") << QStringLiteral("de_DE") << QStringLiteral("12.5") << 12.5;
        // The q is refused as it is typed, so the field holds 7 and that is stored.
        QTest::newRow("letters refused") << QStringLiteral("en_GB") << QStringLiteral("7q") << 7.0;
    }
    void rangesFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        // A default constructed QLocale is the current default, kept here to be restored at the
        // end.
        const QLocale before;
        // Set before the scene is loaded, so that validators created with it pick up this locale.
        QLocale::setDefault(QLocale(locale));
        UiFixture ui;
        GpuXyPlot *plot = loadPlot(ui, "ZkDataLoggerXYPlot { presenter: dataLoggerPresenter }");
        QVERIFY(plot);
        // A value with a fraction is needed here: 100 would look the same in both locales.
        plot->set_xValueMax(99.5);
        QMetaObject::invokeMethod(plot, "openSettings");
        QTRY_VERIFY(ui.findInScene("xAxisMax"));
        const QString shownMax = locale.startsWith("de") ? "99,5" : "99.5";
        QCOMPARE(ui.findInScene("xAxisMax")->property("text").toString(), shownMax);
        // The search starts at xAxisMin so that the field found belongs to this input.
        QQuickItem *field = UiFixture::findIn(ui.findInScene("xAxisMin"), "field");
        ui.click(field);
        // Key events go to the item with the focus, so typing has to wait for it.
        QTRY_VERIFY(field->hasActiveFocus());
        // Emptied first, or the typed text would be added to the minimum already shown.
        field->setProperty("text", QString());
        // Typed key by key, because setting the text would bypass the handling of single keys that
        // swaps the separator and refuses letters.
        for (QChar c : typed)
            QTest::keyClick(ui.view.get(), c.toLatin1());
        // Return commits the text to the plot.
        ui.key(Qt::Key_Return);
        QCOMPARE(plot->xValueMin(), stored);
        // The default locale holds for the whole process and would otherwise carry over into later
        // tests.
        QLocale::setDefault(before);
    }
};

QTEST_MAIN(TestZkDataLoggerXYPlot)
#include "tst_zkdataloggerxyplot.moc"
