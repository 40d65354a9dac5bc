/*
 * Checks the component library's time plot: its defaults, settings map, legend, channel slots,
 * setup popups and the TimePlotComponent wrapper. The catalogue, logger and presenter are built
 * once and shared by the tests, so a test that changes them has to put them back, while each test
 * loads a scene of its own through loadPlot. Functions of the QML element are called by name
 * through Qt's meta-object system with QVariant arguments and results, and the outcome is read
 * from the GpuTimePlot underneath.
 */
#include "configurationcommand.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "gputimeplot.h"
#include "testcatalogue.h"
#include "uifixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace zktest;

namespace {

constexpr ZelkorId::Raw Speed = 0x01000000u | 144;
constexpr ZelkorId::Raw Gear = 0x01000000u | 145;
constexpr ZelkorId::Raw Rpm = 0x01000000u | 146;

} // namespace

// The plot has eight channel slots, and the id 0 marks an empty one. A slot keeps its position, so
// lists with gaps such as Speed, 0, Gear are valid and are compared slot by slot.
class TestZkDataLoggerTimePlot : public QObject
{
    Q_OBJECT

private:
    // Declared before the logger and the presenter, which use its manager, so that it is destroyed
    // after them.
    TestCatalogue m_catalogue;
    std::unique_ptr<DataLogger> m_logger;
    std::unique_ptr<DataLoggerPresenter> m_presenter;

    // Loads one element as the root of a scene. The body must contain an opening brace, because
    // the two bindings are inserted right behind the first one; anything after it, such as a
    // presenter binding, stays as written.
    QQuickItem *loadPlot(UiFixture &ui, const QByteArray &body)
    {
        ui.view->rootContext()->setContextProperty(QStringLiteral("dataLoggerPresenter"),
                                                   m_presenter.get());
        ui.view->rootContext()->setContextProperty(QStringLiteral("channelManager"),
                                                   m_catalogue.manager());
        // The plot is handed the catalogue and the cursor values by whoever makes it.
        const qsizetype open = body.indexOf('{') + 1;
        // An element written as "ZkDataLoggerTimePlot {}" is loaded with channelCatalogue and
        // cursorValues set between its braces.
        return ui.load("import Zelkor 1.0\n" + body.left(open)
                           + " channelCatalogue: channelManager; cursorValues: dataLoggerPresenter;"
                           + body.mid(open),
                       QSize(800, 600));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        QVERIFY(m_catalogue.addChannel(TestChannel(Speed, QStringLiteral("Speed"), "km/h")));
        QVERIFY(m_catalogue.addChannel(TestChannel(Gear, QStringLiteral("Gear"))));
        QVERIFY(m_catalogue.addChannel(TestChannel(Rpm, QStringLiteral("Rpm"))));
        QVERIFY(m_catalogue.load());
        m_logger = std::make_unique<DataLogger>(m_catalogue.manager());
        m_presenter = std::make_unique<DataLoggerPresenter>(m_logger.get(), m_catalogue.manager());
    }

    void defaultsAndSettings()
    {
        UiFixture ui;
        // The cast gives null if loading failed or the root is of another type, and the check
        // below ends the test in both cases.
        auto *plot = qobject_cast<GpuTimePlot *>(
            loadPlot(ui, "ZkDataLoggerTimePlot { presenter: dataLoggerPresenter }"));
        QVERIFY(plot);
        QCOMPARE(plot->plottedIds(), IdList(8, 0));
        QCOMPARE(plot->plottedColors().size(), 8);
        QCOMPARE(plot->plottedColors().first(), QColor("#00FFCC"));
        QCOMPARE(plot->gridlineColor(), QColor("#2e2e2e"));
        QCOMPARE(plot->valueMax(), 16000.0);

        QVariant settings;
        // A QML function without type annotations returns a QVariant, so the return argument has
        // to be declared as one for the call to match.
        QMetaObject::invokeMethod(plot, "getSettings", Q_RETURN_ARG(QVariant, settings));
        QVariantMap map = settings.toMap();
        QCOMPARE(map.value("valueMax").toDouble(), 16000.0);
        // Three entries are changed and the rest go back as they were read, the way saved settings
        // are restored.
        map["valueMin"] = 5;
        map["autoscaleIndex"] = -1;
        // The gap between Speed and Gear has to survive loading; closing it would move Gear to
        // another slot.
        map["plottedIds"] = QVariantList { Speed, 0, Gear, 0, 0, 0, 0, 0 };
        QMetaObject::invokeMethod(plot, "loadSettings", Q_ARG(QVariant, QVariant(map)));
        QCOMPARE(plot->valueMin(), 5.0);
        QCOMPARE(plot->autoscaleIndex(), -1);
        QCOMPARE(plot->plottedIds(), (IdList { Speed, 0, Gear, 0, 0, 0, 0, 0 }));
    }

    // The legend shows the value at the cursor, and nothing (not a 0) while there is no data:
    // before anything is logged and after a clear.
    void legendShowsNoValueWithoutData()
    {
        UiFixture ui;
        auto *plot = qobject_cast<GpuTimePlot *>(
            loadPlot(ui, "ZkDataLoggerTimePlot { presenter: dataLoggerPresenter }"));
        QVERIFY(plot);
        plot->set_plottedIds({ Speed, Gear, 0, 0, 0, 0, 0, 0 });
        // Collects the texts of the visible legend values depth first, in child order. An
        // invisible item is skipped with all its children, so entries that are not shown do not
        // count.
        const auto values = [&] {
            QStringList out;
            // A std::function, because a lambda held in an auto variable cannot name itself to
            // recurse.
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (!item->isVisible())
                    return;
                if (item->objectName() == QStringLiteral("legendValue"))
                    out << item->property("text").toString();
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(plot);
            return out;
        };
        // Waits until both plotted channels have a legend entry; the six empty slots must not add
        // any.
        QTRY_COMPARE(values().size(), 2);
        QCOMPARE(values(), (QStringList { QString(), QString() }));

        m_logger->logValues(1000, { { ZelkorId(Speed), 42.0 }, { ZelkorId(Gear), 3.0 } });
        QCoreApplication::processEvents();
        QTRY_COMPARE(values(), (QStringList { QStringLiteral("42"), QStringLiteral("3") }));

        // Clearing while paused matches the control panel, whose clear button is disabled during
        // recording.
        m_presenter->set_paused(true);
        m_presenter->clearDataLogger();
        QTRY_COMPARE(values(), (QStringList { QString(), QString() }));
        // The presenter is shared, so recording is resumed for the tests that follow.
        m_presenter->set_paused(false);
    }

    // A drop fills the first empty slot; with none left it changes nothing.
    void slotFilling()
    {
        UiFixture ui;
        // No presenter is bound here: filling slots must work without one.
        auto *plot = qobject_cast<GpuTimePlot *>(loadPlot(ui, "ZkDataLoggerTimePlot {}"));
        QVERIFY(plot);
        // The first empty slot is the second, so Rpm goes between Speed and Gear and nothing
        // shifts.
        plot->set_plottedIds({ Speed, 0, Gear, 0, 0, 0, 0, 0 });
        QVariant added;
        QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Rpm)));
        QVERIFY(added.toBool());
        QCOMPARE(plot->plottedIds(), (IdList { Speed, Rpm, Gear, 0, 0, 0, 0, 0 }));
        // Three slots are taken, so five calls fill the rest. A channel may be added more than
        // once; afterwards added holds the result of the fifth call, which took the last slot.
        for (int i = 0; i < 5; ++i)
            QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                      Q_ARG(QVariant, QVariant(Rpm)));
        QVERIFY(added.toBool());
        QMetaObject::invokeMethod(plot, "addChannel", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Speed)));
        QVERIFY(!added.toBool());
        QCOMPARE(plot->plottedIds().indexOf(0), -1);
    }

    // The quick-add panel compacts the slots on its first change and takes at most eight.
    void quickAdd()
    {
        UiFixture ui;
        auto *plot = qobject_cast<GpuTimePlot *>(
            loadPlot(ui, "ZkDataLoggerTimePlot { quickAddMode: true }"));
        QVERIFY(plot);
        // The gap in the second slot is what the first change has to close.
        plot->set_plottedIds({ Speed, 0, Gear, 0, 0, 0, 0, 0 });
        plot->set_autoscaleIndex(-1);
        QObject *setup = plot->findChild<QObject *>(QStringLiteral("quickAddSetup"));
        QVERIFY(setup);
        // Copies the plot's channels into the setup's own list, where empty slots are left out.
        QMetaObject::invokeMethod(setup, "sync");
        QCOMPARE(setup->property("selected").toList(), (QVariantList { Speed, Gear }));
        QVariant added;
        QMetaObject::invokeMethod(setup, "add", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Rpm)));
        QVERIFY(added.toBool());
        QCOMPARE(plot->plottedIds(), (IdList { Speed, Gear, Rpm, 0, 0, 0, 0, 0 }));
        // The arguments are a position and a step: Rpm goes from position 2 up by one and changes
        // places with Gear.
        QMetaObject::invokeMethod(setup, "move", Q_ARG(QVariant, 2), Q_ARG(QVariant, -1));
        QCOMPARE(plot->plottedIds(), (IdList { Speed, Rpm, Gear, 0, 0, 0, 0, 0 }));
        // Removing Speed moves the others up, and the end is filled with 0 so that the list keeps
        // its eight slots.
        QMetaObject::invokeMethod(setup, "remove", Q_ARG(QVariant, 0));
        QCOMPARE(plot->plottedIds(), (IdList { Rpm, Gear, 0, 0, 0, 0, 0, 0 }));
        // Two channels are left, so six more make the list full. These ids are not among the
        // channels added in initTestCase.
        for (ZelkorId::Raw id = 1; id <= 6; ++id)
            QMetaObject::invokeMethod(setup, "add", Q_RETURN_ARG(QVariant, added),
                                      Q_ARG(QVariant, QVariant(0x01000000u | (200 + id))));
        QVERIFY(setup->property("full").toBool());
        // Speed was removed above, so it is refused for lack of room and not as a duplicate.
        QMetaObject::invokeMethod(setup, "add", Q_RETURN_ARG(QVariant, added),
                                  Q_ARG(QVariant, QVariant(Speed)));
        QVERIFY(!added.toBool());
        QCOMPARE(plot->plottedIds().size(), 8);
        QVERIFY(!plot->plottedIds().contains(Speed));
    }

    // Opening shows the chosen popup; closing it announces the settings.
    void popupsAndSettingsButton_data()
    {
        // The flag decides which popup the settings button opens: legacyPopup or quickAddPopup.
        QTest::addColumn<bool>("quickAdd");
        QTest::newRow("legacy") << false;
        QTest::newRow("quick add") << true;
    }

    void popupsAndSettingsButton()
    {
        QFETCH(bool, quickAdd);
        UiFixture ui;
        auto *plot = qobject_cast<GpuTimePlot *>(
            loadPlot(ui,
                     QByteArray("ZkDataLoggerTimePlot { anchors.fill: parent; quickAddMode: ")
                         + (quickAdd ? "true" : "false") + " }"));
        QVERIFY(plot);
        // The string form of the signal is looked up at run time, so it also reaches signals
        // declared in QML.
        QSignalSpy changed(plot, SIGNAL(settingsChanged()));
        QQuickItem *button = ui.findInScene(QStringLiteral("settingsButton"));
        QVERIFY(button);
        ui.click(button);
        // A Qt Quick popup is a QObject and not an item, so it is looked up in the object tree
        // instead of the scene.
        QObject *popup = plot->findChild<QObject *>(quickAdd ? QStringLiteral("quickAddPopup")
                                                             : QStringLiteral("legacyPopup"));
        QVERIFY(popup);
        // A popup counts as opened only once its enter transition is done; Escape is sent after
        // that.
        QTRY_VERIFY(popup->property("opened").toBool());
        ui.key(Qt::Key_Escape);
        // Closing must announce the settings exactly once, although nothing was changed.
        QTRY_COMPARE(changed.size(), 1);

        plot->setProperty("hasSettings", false);
        QVERIFY(!button->isVisible());
    }

    void timePlotComponent()
    {
        UiFixture ui;
        // Gives an empty string when the file is not found, which the next check reports.
        const QString file = QFINDTESTDATA("../../../../qml/components/TimePlotComponent.qml");
        QVERIFY(!file.isEmpty());
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The copy keeps its file name, because QML takes the type name TimePlotComponent from it.
        QFile copy(ui.dir.filePath(QStringLiteral("TimePlotComponent.qml")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(source.readAll());
        // Closing writes out the buffered data before the QML engine reads the file.
        copy.close();
        // channelId2 is left out, so the second slot must stay empty instead of Gear moving up.
        auto *plot = qobject_cast<GpuTimePlot *>(
            loadPlot(ui,
                     "TimePlotComponent { channelId1: " + QByteArray::number(Speed)
                         + "; channelId3: " + QByteArray::number(Gear)
                         + "; yAxisMaximum: 200; autoScaleChannelIndex: -1;"
                           " path: \"windows[0]\" }"));
        QVERIFY(plot);
        QCOMPARE(plot->plottedIds(), (IdList { Speed, 0, Gear, 0, 0, 0, 0, 0 }));
        QCOMPARE(plot->valueMax(), 200.0);
        QCOMPARE(plot->autoscaleIndex(), -1);
        // The body names no presenter, so the wrapper has to pick up the context property by
        // itself.
        QCOMPARE(plot->presenter(), m_presenter.get());
        QCOMPARE(plot->backgroundColor(), QColor("#080808"));
        QVERIFY(plot->property("quickAddMode").toBool());
        // A picture to look at (under Xvfb the plot draws; offscreen it has no QRhi).
        QTest::qWait(300);
        ui.grab(QDir::temp().filePath(QStringLiteral("timeplotcomponent.png")));
    }
};

QTEST_MAIN(TestZkDataLoggerTimePlot)
#include "tst_zkdataloggertimeplot.moc"
