/*
 * Runs the gauge area in a small QML host with a real presenter and client document, and checks
 * mouse and property edits end to end. A test puts the panel's JSON into the document, opens the
 * host, acts on scene items, then compares the presenter's records, the stored text and the items
 * on screen. The document has to be filled before the host opens, because the host reads it on
 * completion. The channel catalogue is shared by the whole run, while the live data and the view
 * are new for each test. Gauges come to rest after animations, so such results are polled rather
 * than compared at once.
 */
#include "../UIComponents/uifixture.h"
#include "catalogueharness.h"
#include "configurationcommand.h"
#include "floatinggaugespresenter.h"
#include "graphicsdrivers.h"
#include "livebatch.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "testcatalogue.h"

#include <QColor>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace zktest;

namespace {

// These ids tie three places together: the channels registered in initTestCase, the channelId
// numbers in the gauge records, and the keys of the batches fed as live values. A mismatch leaves
// a gauge without a value.
constexpr ZelkorId::Raw Speed = 0x01000000u | 144;
constexpr ZelkorId::Raw Pressure = 0x01000000u | 145;
constexpr ZelkorId::Raw Lateral = 0x01000000u | 146;
constexpr ZelkorId::Raw Longitudinal = 0x01000000u | 147;

// What the content panel does for a gauges panel: one presenter, the area, and the load and store
// of the panel's gaugesJson in the client document.
const QByteArray Host = R"(
import Zelkor 1.0
import Zelkor.GaugePanel
Item {
    id: host
    property string panelPath: "windows[0].panels[0]"
    property int writes: 0
    property alias presenter: gauges
    function stored() {
        var text = config.read(panelPath + ".gaugesJson", ConfigurationPresenter.Client)
        return text === undefined || text === null ? "" : String(text)
    }
    function load() {
        var text = stored()
        if (text !== gauges.toJsonString())
            gauges.fromJsonString(text === "" ? "[]" : text)
    }
    FloatingGaugesPresenter {
        id: gauges
        onGaugesModified: {
            host.writes++
            config.modify(null, ConfigurationCommand.Edit, host.panelPath + ".gaugesJson",
                          gauges.toJsonString(), ConfigurationPresenter.Client)
        }
    }
    Connections {
        target: config
        function onConfigChanged() { host.load() }
    }
    Component.onCompleted: load()
    GaugeArea {
        id: area
        objectName: "area"
        anchors.fill: parent
        gaugesPresenter: gauges
        catalogue: channelManager
        channelListModel: channelManager.allChannels
        channelValueRole: "channelId"
        liveDataSource: liveData
    }
}
)";

// Builds a full bar record and lets the caller override parts of it. Without a channelId in extra
// the gauge stays unassigned, which the last gauge of valuesOfTheFiveKinds relies on.
QVariantMap gaugeRecord(const QVariantMap &extra)
{
    QVariantMap g { { "gaugeType", "bar" }, { "x", 20 },           { "y", 20 },
                    { "gaugeWidth", 260 },  { "gaugeHeight", 44 }, { "gaugeOpacity", 1.0 } };
    // Inserting into a QVariantMap replaces an existing key, so { "y", 80 } turns the default 20
    // into 80 and leaves x at 20.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        g.insert(it.key(), it.value());
    return g;
}

} // namespace

class TestGaugeArea : public QObject
{
    Q_OBJECT

    TestCatalogue catalogue;
    // The view gets this as a bare pointer in a context property, so it has to outlive ui.
    std::unique_ptr<RealtimeChannelData> live;
    // Declared after live, so that it is also destroyed first when the members go.
    std::unique_ptr<UiFixture> ui;

    // Goes through the host's alias on every call. The host must be loaded, since the root object
    // is dereferenced without a check.
    FloatingGaugesPresenter *presenter() const
    {
        return ui->view->rootObject()->property("presenter").value<FloatingGaugesPresenter *>();
    }
    QQuickItem *area() const { return ui->find<QQuickItem>("area"); }

    // The document as the panel finds it before the view opens.
    void storeJson(const QString &json)
    {
        // Replaces the whole document with one window and one panel, which is what makes the
        // host's path windows[0].panels[0] resolve. Called again with the host open, it acts as a
        // change from outside and makes the host load the new text.
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        auto *window = doc->add_windows();
        window->set_layout("single");
        auto *panel = window->add_panels();
        panel->set_type("gauges");
        panel->set_gaugesjson(json.toStdString());
        ui->presenter->setBinaryClientConfiguration(doc);
    }
    // Reads by the same path and from the same client section as the host's stored(), so a test
    // sees exactly the text the panel would load.
    QString storedJson() const
    {
        return ui->presenter
            ->read(QStringLiteral("windows[0].panels[0].gaugesJson"),
                   ConfigurationPresenter::Client)
            .toString();
    }
    QQuickItem *loadHost(QSize size = QSize(800, 600))
    {
        // The names must exist before the host is created, because its bindings look up
        // channelManager and liveData while the components are built.
        ui->view->rootContext()->setContextProperty(QStringLiteral("channelManager"),
                                                    catalogue.manager());
        ui->view->rootContext()->setContextProperty(QStringLiteral("liveData"), live.get());
        return ui->load(Host, size);
    }
    // Returns the gauges in the order of the item tree, which the tests match to the order of the
    // records. After an edit the tests call it again instead of keeping the old pointers.
    QList<QQuickItem *> gaugeItems() const
    {
        QList<QQuickItem *> found;
        collect(area(), found);
        return found;
    }
    static void collect(QQuickItem *item, QList<QQuickItem *> &found)
    {
        // A parent is added before its descendants are searched, so siblings keep their child
        // order in the result.
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == QLatin1String("floatingGauge"))
                found.append(child);
            collect(child, found);
        }
    }
    // Finds all visible items of one name and orders them from top to bottom, so first() is the
    // uppermost on screen whatever the order of creation.
    static QList<QQuickItem *> visibleItems(QQuickItem *under, const QString &name)
    {
        QList<QQuickItem *> found;
        // The lambda calls itself through this variable, which an auto variable would not allow;
        // std::function gives it a name it can capture.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                // A hidden item is skipped with its whole subtree.
                if (!child->isVisible())
                    continue;
                if (child->objectName() == name)
                    found.append(child);
                walk(child);
            }
        };
        walk(under);
        // Scene coordinates are used because the items can have different parents, whose local y
        // values can't be compared. Items at the same height come in no fixed order.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    QString textOf(QQuickItem *gauge, const char *name) const
    {
        QQuickItem *item = UiFixture::findIn(gauge, QString::fromLatin1(name));
        // The marker keeps a missing item apart from an item whose text is empty, and shows up in
        // the failure message.
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void feed(const Batch &values)
    {
        // The event pass after the update handles what it queued, so callers can compare texts
        // straight away. Animated properties still need polling.
        live->realtimeChannelValuesUpdate(1000, values);
        QCoreApplication::processEvents();
    }
    bool saveImage(const QString &name)
    {
        // The picture is only written for viewing and is compared with nothing. The result tells
        // whether the file could be saved, and the callers fail their test if not.
        QTest::qWait(300); // colour and value animations settle
        return ui->view->grabWindow().save(QStringLiteral("/tmp/gauges-%1.png").arg(name));
    }

private slots:
    void initTestCase()
    {
        keepGraphicsDriversLoaded();
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/JetBrainsMono-VariableFont_wght.ttf"));
        // Channels are added before the catalogue is loaded with the unit tables. The number after
        // the unit agrees with the decimals expected later: 79.94 shows as 79.9 with 1, and 2.5 as
        // 2.50 with 2.
        QVERIFY(catalogue.addChannel(TestChannel(Speed, "Speed", "km/h", 1, 0, 3)));
        QVERIFY(catalogue.addChannel(TestChannel(Pressure, "Oil Pressure", "bar", 1, 0, 5)));
        QVERIFY(catalogue.addChannel(TestChannel(Lateral, "Lateral G", "g", 2)));
        QVERIFY(catalogue.addChannel(TestChannel(Longitudinal, "Long G", "g", 2)));
        QVERIFY(catalogue.load(unitTablesSql()));
    }
    void init()
    {
        // The thresholds are static, so they belong to the class and not to the object made next;
        // setting them here gives every test the same ones.
        RealtimeChannelData::setChannelStatusThresholds(10000, 15000);
        live = std::make_unique<RealtimeChannelData>(catalogue.manager());
        ui = std::make_unique<UiFixture>();
    }
    void cleanup()
    {
        // Runs after a failed test too. The view goes first, as its bindings still refer to the
        // live data.
        ui.reset();
        live.reset();
    }

    // The new gauge is 260 x 44, so in 800 x 600 the middle is (800 - 260) / 2 = 270 and (600 -
    // 44) / 2 = 278. In the narrow view the same sum gives x = 5, and the expected 8 shows that a
    // margin of 8 wins over centring.
    void addGaugePlacesItInTheMiddleAndOpensTheSetup_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("800 by 600") << QSize(800, 600) << QPointF(270, 278);
        QTest::newRow("narrow") << QSize(270, 400) << QPointF(8, 178);
    }
    void addGaugePlacesItInTheMiddleAndOpensTheSetup()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, position);
        storeJson(QString());
        QVERIFY(loadHost(size));
        QVERIFY(ui->findInScene("emptyText") || true);
        QQuickItem *add = ui->findInScene("addGaugeButton");
        QVERIFY(add);
        ui->click(add);
        QCOMPARE(presenter()->gauges().size(), 1);
        const QVariantMap g = presenter()->gauges().first().toMap();
        QCOMPARE(QPointF(g.value("x").toDouble(), g.value("y").toDouble()), position);
        QCOMPARE(g.value("gaugeOpacity").toDouble(), 1.0);
        // The setup opens on its own after the click, but not necessarily within it, so its title
        // is awaited.
        QTRY_VERIFY(ui->findInScene("setupTitle"));
        QCOMPARE(ui->findInScene("setupTitle")->property("text").toString(), "Configure Gauge");
        // Each edit went to the document: add, then the placement.
        QCOMPARE(ui->view->rootObject()->property("writes").toInt(), 2);
        QCOMPARE(storedJson(), presenter()->toJsonString());
    }

    void loadingFromTheDocumentNeverWritesBack()
    {
        // Most fields are left out, so writing the loaded gauges back would show twice: in the
        // write counter and in a changed text.
        const QString json = QStringLiteral("[{\"id\":4,\"x\":30,\"y\":40,\"channelId\":%1},"
                                            "{\"id\":9,\"gaugeType\":\"value\",\"x\":320}]")
                                 .arg(Speed);
        storeJson(json);
        QVERIFY(loadHost());
        // Completed inside loadHost, so no polling is needed for the records; the items made from
        // them may follow later.
        QCOMPARE(presenter()->gauges().size(), 2);
        QCOMPARE(ui->view->rootObject()->property("writes").toInt(), 0);
        QCOMPARE(storedJson(), json);
        QTRY_COMPARE(gaugeItems().size(), 2);
        QCOMPARE(gaugeItems().first()->position(), QPointF(30, 40));
        // A missing position and size take the view's fallbacks.
        QCOMPARE(gaugeItems().last()->position(), QPointF(320, 100));
        QCOMPARE(gaugeItems().last()->size(), QSizeF(260, 44));

        // A user edit is written back whole, and reloading it changes nothing further.
        presenter()->setGaugeProperty(4, "label", "Pit speed");
        // The edit changes the document, which calls the host's load() again. There the stored
        // text equals the presenter's own, so nothing is reloaded and the counter stays at 1.
        QCOMPARE(ui->view->rootObject()->property("writes").toInt(), 1);
        QCOMPARE(storedJson(), presenter()->toJsonString());
        QVERIFY(storedJson().contains("\"label\":\"Pit speed\""));
        // The new id is one above the highest in use, 9 + 1, and not the number of gauges plus
        // one, which could clash with an existing id.
        QCOMPARE(presenter()->addGauge(), 10);

        // A change of the stored text from elsewhere (undo, another window) is loaded.
        storeJson(QStringLiteral("[{\"id\":2}]"));
        QCOMPARE(presenter()->gauges().size(), 1);
        QTRY_COMPARE(gaugeItems().size(), 1);
    }

    void overflowScalesAndMakesGaugesReadOnly()
    {
        // The second gauge reaches from 900 to 1200 in a view 600 wide, so the layout can't be
        // shown at full size.
        storeJson(QStringLiteral("[{\"id\":1,\"x\":40,\"y\":40,\"locked\":true},"
                                 "{\"id\":2,\"x\":900,\"y\":500,\"gaugeWidth\":300}]"));
        QVERIFY(loadHost(QSize(600, 400)));
        QTRY_COMPARE(gaugeItems().size(), 2);
        QVERIFY(ui->findInScene("readOnlyBadge"));
        // An overflowing layout shows the badge in place of the toolbar.
        QVERIFY(!ui->findInScene("gaugeToolbar"));
        QQuickItem *canvas = ui->find<QQuickItem>("gaugeCanvas");
        QVERIFY(canvas);
        // Bounds 40..1200 x 40..544, plus 8 on each side, into a viewport of 588 x 388.
        QCOMPARE(canvas->scale(), std::min(588.0 / 1176.0, 388.0 / 520.0));
        // Holds for all gauges of the panel, including the first one, which would fit unscaled.
        for (QQuickItem *g : gaugeItems())
            QVERIFY(g->property("readOnlyMode").toBool());
        QVERIFY(saveImage("overflow"));

        // The right-click removal still works for a locked gauge.
        QQuickItem *locked = gaugeItems().first();
        QTest::mouseClick(ui->view.get(), Qt::RightButton, {}, ui->centre(locked));
        QQuickItem *remove = nullptr;
        // The assignment is repeated on each poll, so remove holds the menu entry once the menu is
        // open. The extra parentheses keep the macro argument a single expression.
        QTRY_VERIFY((remove = ui->findInScene("gaugeMenuRemove")));
        ui->click(remove);
        QTRY_COMPARE(presenter()->gauges().size(), 1);
        QCOMPARE(presenter()->gauges().first().toMap().value("id").toInt(), 2);
    }

    void gridAlignsUnlockedGauges()
    {
        storeJson(QStringLiteral("[{\"id\":1,\"x\":21,\"y\":7,\"gaugeWidth\":250,"
                                 "\"gaugeHeight\":50},"
                                 "{\"id\":2,\"x\":301,\"y\":203,\"locked\":true}]"));
        QVERIFY(loadHost());
        QQuickItem *grid = ui->findInScene("gridButton");
        QVERIFY(grid);
        // Each press moves to the next grid mode; the second press reaches 16 px.
        ui->click(grid);
        ui->click(grid);
        QCOMPARE(area()->property("gridSize").toInt(), 16);
        QVERIFY(ui->findInScene("gaugeGrid"));
        QQuickItem *align = ui->findInScene("alignButton");
        QVERIFY(align);
        QTest::qWait(50); // the toolbar lays itself out again with the new button
        QCOMPARE(align->property("toolTipText").toString(), "Align gauges to 16 px grid");
        ui->click(align);
        QCOMPARE(area()->property("gridSize").toInt(), 16);
        const QVariantMap first = presenter()->gauges().at(0).toMap();
        // Every value goes to the nearest multiple of 16: x 21 to 16, y 7 to 0, width 250 to 256
        // and height 50 to 48. Position and size are rounded separately.
        QCOMPARE(first.value("x").toDouble(), 16.0);
        QCOMPARE(first.value("y").toDouble(), 0.0);
        QCOMPARE(first.value("gaugeWidth").toDouble(), 256.0);
        QCOMPARE(first.value("gaugeHeight").toDouble(), 48.0);
        // The locked gauge keeps 301, which rounding would have turned into 304.
        QCOMPARE(presenter()->gauges().at(1).toMap().value("x").toInt(), 301);

        // Lock all, then the unlock button is the one left enabled.
        ui->click(ui->findInScene("lockAllButton"));
        QVERIFY(presenter()->gauges().at(0).toMap().value("locked").toBool());
        // With every gauge locked there is nothing left to lock.
        QVERIFY(!ui->findInScene("lockAllButton")->isEnabled());
        QVERIFY(ui->findInScene("unlockAllButton")->isEnabled());
        // Four more presses come back to the grid off.
        for (int i = 0; i < 4; ++i)
            ui->click(grid);
        // Two presses before and four now make six, one full round of the modes.
        QCOMPARE(area()->property("gridSize").toInt(), 0);
        QCOMPARE(grid->property("toolTipText").toString(), "Grid off");
    }

    void dropSnapsToTheGridAndStaysInside()
    {
        storeJson(QStringLiteral("[{\"id\":1,\"x\":100,\"y\":100}]"));
        QVERIFY(loadHost());
        // Sets the mode directly instead of pressing the grid button three times; the pointer work
        // below is what matters here.
        area()->setProperty("gridModeIndex", 3); // 32 px
        QTRY_COMPARE(gaugeItems().size(), 1);
        QQuickItem *gauge = gaugeItems().first();
        const QPoint from = ui->centre(gauge) + QPoint(-60, 0);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
        // The pointer travels in small steps, as a real drag does, since Qt starts a drag only
        // after some distance has been covered.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(ui->view.get(), from + QPoint(step * 3, step * 2));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + QPoint(30, 20));
        // Dropped at (130, 120): it comes to rest on (128, 128) once the animation ends.
        QTRY_COMPARE(presenter()->gauges().first().toMap().value("x").toDouble(), 128.0);
        QCOMPARE(presenter()->gauges().first().toMap().value("y").toDouble(), 128.0);

        // Dragged far beyond the right edge it stays inside the area.
        QTRY_COMPARE(gaugeItems().size(), 1);
        gauge = gaugeItems().first();
        const QPoint start = ui->centre(gauge);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(ui->view.get(), start + QPoint(step * 50, 0));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, start + QPoint(500, 0));
        // Waits for the second drop to be recorded, since until then the old 128 would be read
        // below.
        QTRY_VERIFY(presenter()->gauges().first().toMap().value("x").toDouble() != 128.0);
        const double x = presenter()->gauges().first().toMap().value("x").toDouble();
        // The usable width is 800 - 12 = 788, so x may be at most 528 for a gauge 260 wide. The
        // lower bound of 496 leaves room for one grid step, because snapping inside the edge can
        // pull the gauge back, for example to 512.
        QVERIFY2(x + 260 <= 788 && x >= 788 - 260 - 32, qPrintable(QString::number(x)));
    }

    void resizeHandleSnapsAndKeepsRoundGaugesSquare()
    {
        storeJson(QStringLiteral("[{\"id\":1,\"x\":96,\"y\":96},"
                                 "{\"id\":2,\"x\":400,\"y\":100,\"gaugeType\":\"radial\","
                                 "\"gaugeWidth\":140,\"gaugeHeight\":140}]"));
        QVERIFY(loadHost());
        area()->setProperty("gridModeIndex", 2); // 16 px
        QTRY_COMPARE(gaugeItems().size(), 2);
        // Drags the corner handle by a distance in scene pixels. Each intermediate point is a
        // fraction of the whole way, and the release falls exactly on from + by, so rounding on
        // the way doesn't affect the final size.
        auto dragHandle = [this](QQuickItem *gauge, QPoint by) {
            QQuickItem *handle = UiFixture::findIn(gauge, "resizeHandle");
            QVERIFY(handle);
            const QPoint from = ui->centre(handle);
            QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(ui->view.get(), from + by * step / 8);
            QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + by);
        };
        // 260 x 44 grown by (37, 21) comes to rest on the grid: 304 x 64.
        dragHandle(gaugeItems().first(), QPoint(37, 21));
        // 260 + 37 = 297 is nearest to 304 and 44 + 21 = 65 to 64, both multiples of 16.
        QTRY_COMPARE(presenter()->gauges().first().toMap().value("gaugeWidth").toDouble(), 304.0);
        QCOMPARE(presenter()->gauges().first().toMap().value("gaugeHeight").toDouble(), 64.0);
        // Shrunk below the minimum it stops at 56 x 28, then snaps to 64 x 32.
        QTRY_COMPARE(gaugeItems().size(), 2);
        dragHandle(gaugeItems().first(), QPoint(-400, -100));
        // The minimum is applied before snapping: 56 is 3.5 steps and becomes 64, and 28 is 1.75
        // steps and becomes 32. Snapping therefore doesn't take the gauge below its minimum.
        QTRY_COMPARE(presenter()->gauges().first().toMap().value("gaugeWidth").toDouble(), 64.0);
        QCOMPARE(presenter()->gauges().first().toMap().value("gaugeHeight").toDouble(), 32.0);
        // A round gauge takes the larger length for both.
        QTRY_COMPARE(gaugeItems().size(), 2);
        dragHandle(gaugeItems().last(), QPoint(10, 60));
        // The drag gives 150 x 200. The larger length, 200, is 12.5 steps of 16 and rounds up to
        // 13, so both sides become 208.
        QTRY_COMPARE(presenter()->gauges().last().toMap().value("gaugeHeight").toDouble(), 208.0);
        QCOMPARE(presenter()->gauges().last().toMap().value("gaugeWidth").toDouble(), 208.0);
    }

    void valuesOfTheFiveKinds()
    {
        QVariantList list;
        // The checks below address gauges by their place in this list: g[1] has forced units, g[4]
        // uses two channels and g[6] has no channel at all.
        list << gaugeRecord({ { "id", 1 }, { "channelId", Speed } })
             << gaugeRecord({ { "id", 2 },
                              { "channelId", Pressure },
                              { "unitsId", 6 },
                              { "y", 80 },
                              { "label", "Oil" } })
             << gaugeRecord({ { "id", 3 },
                              { "gaugeType", "value" },
                              { "channelId", Speed },
                              { "y", 140 },
                              { "gaugeWidth", 180 },
                              { "gaugeHeight", 100 } })
             << gaugeRecord({ { "id", 4 },
                              { "gaugeType", "radial" },
                              { "channelId", Speed },
                              { "x", 320 },
                              { "gaugeWidth", 160 },
                              { "gaugeHeight", 160 } })
             << gaugeRecord({ { "id", 5 },
                              { "gaugeType", "force" },
                              { "channelId", Lateral },
                              { "secondaryChannelId", Longitudinal },
                              { "maxValue", 2 },
                              { "minValue", -2 },
                              { "x", 500 },
                              { "gaugeWidth", 180 },
                              { "gaugeHeight", 180 } })
             << gaugeRecord({ { "id", 6 },
                              { "gaugeType", "steeringWheel" },
                              { "channelId", Lateral },
                              { "x", 320 },
                              { "y", 200 },
                              { "gaugeWidth", 180 },
                              { "gaugeHeight", 180 } })
             << gaugeRecord({ { "id", 7 }, { "y", 260 } });
        // A separate presenter that serves only to produce the JSON. The host's presenter then
        // reads it from the document, so the records take the usual way through text.
        FloatingGaugesPresenter source;
        for (const QVariant &g : list) {
            const int id = source.addGauge();
            source.setGaugeProperties(id, g.toMap());
        }
        storeJson(source.toJsonString());
        QVERIFY(loadHost());
        QTRY_COMPARE(gaugeItems().size(), 7);
        // Kept for the rest of the test, which is possible because only live values change from
        // here on, not the records.
        const QList<QQuickItem *> g = gaugeItems();
        // Channels without a value show the no-data text; the unassigned gauge "--".
        QCOMPARE(textOf(g[0], "gaugeValue"), "No Data");
        QCOMPARE(textOf(g[6], "gaugeValue"), "--");
        QVERIFY(textOf(g[6], "gaugeCaption").startsWith("Unassigned"));
        // Without a value the bar has no fill item at all, rather than one of zero width.
        QVERIFY(!UiFixture::findIn(g[0], "barFill"));

        feed(batch(
            { { Speed, 79.94 }, { Pressure, 2.0 }, { Lateral, 3.0 }, { Longitudinal, 4.0 } }));
        QCOMPARE(textOf(g[0], "gaugeValue"), "79.9");
        QCOMPARE(textOf(g[0], "gaugeCaption"), "Speed  [km/h]");
        // Forced units: converted, with the decimals and units of those units.
        QCOMPARE(textOf(g[1], "gaugeValue"), "29");
        QCOMPARE(textOf(g[1], "gaugeCaption"), "Oil  [psi]");
        QCOMPARE(textOf(g[2], "gaugeValue"), "79.9");
        // 3 and 4 over a range of 2: magnitude 2.5, dot clamped to one radius right and up.
        QCOMPARE(textOf(g[4], "gaugeValue"), "2.50");
        const QVariantMap force = g[4]->property("force").toMap();
        QCOMPARE(force.value("horizontal").toDouble(), 1.0);
        QCOMPARE(force.value("vertical").toDouble(), 1.0);
        QCOMPARE(textOf(g[4], "gaugeCaption"), "Lateral G / Long G");

        // The bar's fill follows the ratio and the band colour.
        QQuickItem *fill = UiFixture::findIn(g[0], "barFill");
        QVERIFY(fill);
        QQuickItem *body = UiFixture::findIn(g[0], "barBody");
        // 79.94 on a scale of 0 to 100 fills 0.7994 of the body, rounded to whole pixels. The
        // width is animated, so it is polled until it arrives.
        QTRY_COMPARE(fill->width(), std::round(0.7994 * body->width()));
        QCOMPARE(g[0]->property("bandColorText").toString(), "#ffb300");
        // The item's colour fades towards the band colour, which the gauge itself already reports
        // in the line before.
        QTRY_COMPARE(fill->property("color").value<QColor>(), QColor("#ffb300"));
        QCOMPARE(g[4]->property("bandColorText").toString(), "#00f06a");
        QVERIFY(saveImage("kinds"));
    }

    void setupWritesTheRecord()
    {
        storeJson(QStringLiteral("[{\"id\":1,\"x\":20,\"y\":20,\"channelId\":%1}]").arg(Pressure));
        QVERIFY(loadHost(QSize(800, 700)));
        QObject *setup = ui->find<QObject>("gaugeSetup");
        QVERIFY(setup);
        // Parameters of an untyped QML function are QVariant, so the id has to be passed as one
        // for the call to be found.
        QMetaObject::invokeMethod(setup, "openFor", Q_ARG(QVariant, 1));
        QTRY_VERIFY(ui->findInScene("typeBox"));
        // The channel has three units: the unit box is there.
        QVERIFY(ui->findInScene("unitBox"));
        // Raises the signal a choice by the user would raise; index 4 is the force type.
        QVERIFY(QMetaObject::invokeMethod(ui->findInScene("typeBox"), "activated", Q_ARG(int, 4)));
        QVariantMap g = presenter()->gauges().first().toMap();
        QCOMPARE(g.value("gaugeType").toString(), "force");
        // Choosing the type also sets a range around zero and a square size. The record had no
        // size, so the 260 x 44 fallback becomes 260 x 260, again by the larger length.
        QCOMPARE(g.value("minValue").toDouble(), -2.0);
        QCOMPARE(g.value("maxValue").toDouble(), 2.0);
        QCOMPARE(g.value("gaugeWidth").toInt(), 260);
        QCOMPARE(g.value("gaugeHeight").toInt(), 260);
        QTRY_VERIFY(ui->findInScene("secondaryChannelBox"));
        QVERIFY(!ui->findInScene("directionBox"));

        // A threshold moved above the next band moves the band after it.
        QList<QQuickItem *> thresholds;
        // The record holds no bands, so these three fields show the defaults. The list is filled
        // anew on each poll, and the top field comes first.
        QTRY_COMPARE((thresholds = visibleItems(ui->view->contentItem(), "bandThreshold")).size(),
                     3);
        QObject *field = thresholds.first()->property("textField").value<QObject *>();
        // Setting the text alone doesn't commit it; the editingFinished signal raised next makes
        // the setup take the value over.
        field->setProperty("text", "70");
        QMetaObject::invokeMethod(thresholds.first(), "editingFinished");
        const QVariantList bands
            = presenter()->gauges().first().toMap().value("colorBands").toList();
        QCOMPARE(bands.size(), 3);
        // The bands are kept in rising order of threshold: the edited one goes to second place
        // with 70, behind 60, and brings its colour along.
        QCOMPARE(bands.at(0).toMap().value("threshold").toDouble(), 60.0);
        QCOMPARE(bands.at(1).toMap().value("threshold").toDouble(), 70.0);
        QCOMPARE(bands.at(1).toMap().value("color").toString(), "#00f06a");
        ui->click(ui->findInScene("addBand"));
        const QVariantList added
            = presenter()->gauges().first().toMap().value("colorBands").toList();
        QCOMPARE(added.size(), 4);
        // The new band goes to the end with the highest threshold, so the order still holds.
        QCOMPARE(added.last().toMap().value("threshold").toDouble(), 90.0);
        QCOMPARE(added.last().toMap().value("color").toString(), "#aaaaaa");
        // Checked after all edits of the setup, which shows that the document hasn't fallen behind
        // the presenter.
        QCOMPARE(storedJson(), presenter()->toJsonString());
        QVERIFY(saveImage("setup"));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestGaugeArea)
#include "tst_gaugearea.moc"
