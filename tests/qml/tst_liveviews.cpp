/*
 * Runs the QML panels against live models and checks what their items show. The catalogue is
 * loaded once and kept for the whole run, while the models and the view fixture are rebuilt around
 * each test. A test loads a panel, feeds a batch straight into a model and compares the text,
 * order or colour of the items found by object name. The panels update through the event loop, so
 * the checks after a batch first wait for the expected number of rows. init publishes the models
 * before a panel is loaded, because they reach the QML by name.
 */
#include "livebatch.h"
#include "livedatalistmodel.h"
#include "liveeventlistmodel.h"
#include "realtimechanneldata.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QColor>
#include <QDateTime>

// The event list and the live data panel over their real models and a real channel catalogue.
class TestLiveViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<LiveEventListModel> events;
    std::unique_ptr<LiveDataListModel> data;
    std::unique_ptr<ViewFixture> ui;

    static constexpr ZelkorId::Raw speed = 1;
    static constexpr ZelkorId::Raw rpm = 2;
    static constexpr ZelkorId::Raw gear = 3;
    static constexpr ZelkorId::Raw pitIn = ZelkorId::EventBit | 40;
    static constexpr ZelkorId::Raw secret = ZelkorId::EventBit | 41;

    // Keeps the order of the items, so a comparison with a literal list checks the order of the
    // rows as well as their text.
    static QStringList texts(const QList<QQuickItem *> &items)
    {
        QStringList out;
        for (QQuickItem *item : items)
            out << item->property("text").toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(speed, "Vehicle Speed", "km/h", 1)));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(rpm, "Engine Speed", "rpm")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(gear, "Gear <b>Pos</b>")));
        QVERIFY(catalogue->addChannel(pitIn, QStringLiteral("Pit In")));
        QVERIFY(catalogue->addChannel(secret, QStringLiteral("Hidden Event"), 2));
        QVERIFY(catalogue->load());
    }
    void init()
    {
        // The thresholds are static and outlive a test. Setting them here undoes the short ones of
        // dataPanelAgeingColours, so that rows do not age during the other tests.
        RealtimeChannelData::setChannelStatusThresholds(10000, 15000);
        events = std::make_unique<LiveEventListModel>(catalogue->manager());
        data = std::make_unique<LiveDataListModel>(catalogue->manager(), nullptr);
        ui = std::make_unique<ViewFixture>();
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("liveEventListModel"), events.get());
        ui->publish(QStringLiteral("liveDataListModel"), data.get());
    }
    void cleanup()
    {
        // The view goes first: its bindings still point at the models, which the fixture does not
        // own.
        ui.reset();
        data.reset();
        events.reset();
    }

    void eventListShowsNamesNewestFirstAndClears()
    {
        QQuickItem *panel = ui->loadView(QStringLiteral("LiveEventPanel"));
        QVERIFY(panel);
        QCOMPARE(ui->find<QQuickItem>("title")->property("text").toString(), "Event List");
        // Three entries give two rows: the hidden event is left out, while the ordinary channel
        // speed is listed like an event. Within one batch the later entry counts as newer, so
        // speed stands above pitIn.
        events->updateEvents(0, zktest::batch({ { pitIn, 1 }, { secret, 1 }, { speed, 2 } }));
        QTRY_COMPARE(ViewFixture::all(panel, "eventName").size(), 2);
        QCOMPARE(texts(ViewFixture::all(panel, "eventName")),
                 QStringList({ "Vehicle Speed", "Pit In" }));
        QCOMPARE(texts(ViewFixture::all(panel, "eventAge")),
                 QStringList({ "just now", "just now" }));
        QCOMPARE(ViewFixture::all(panel, "eventName").first()->property("channelId").toUInt(),
                 uint(speed));
        QVERIFY(ui->render(QStringLiteral("LiveEventPanel")));

        ui->click(ui->find<QQuickItem>("clearButton"));
        QCOMPARE(events->rowCount(), 0);
        QTRY_VERIFY(ViewFixture::all(panel, "eventName").isEmpty());
    }

    void eventAgeTexts_data()
    {
        // The unit is chosen from the exact age and the number is rounded afterwards. So 59999 ms
        // is still counted in seconds and reads "60 seconds ago", while 60000 ms reads "1 minute
        // ago". Halves round up: 90000 ms is 1.5 minutes and reads "2 minutes ago". From 3600000
        // ms on, no number is shown.
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("arrived") << qint64(0) << "just now";
        QTest::newRow("under a second") << qint64(999) << "just now";
        QTest::newRow("one second") << qint64(1000) << "1 second ago";
        QTest::newRow("rounded to one second") << qint64(1499) << "1 second ago";
        QTest::newRow("rounded seconds") << qint64(2600) << "3 seconds ago";
        QTest::newRow("last seconds") << qint64(59999) << "60 seconds ago";
        QTest::newRow("one minute") << qint64(60000) << "1 minute ago";
        QTest::newRow("rounded to one minute") << qint64(89999) << "1 minute ago";
        QTest::newRow("two minutes") << qint64(90000) << "2 minutes ago";
        QTest::newRow("rounded minutes") << qint64(150000) << "3 minutes ago";
        QTest::newRow("last minutes") << qint64(3599999) << "60 minutes ago";
        QTest::newRow("an hour") << qint64(3600000) << "over an hour ago";
    }
    void eventAgeTexts()
    {
        QFETCH(qint64, ageMs);
        QFETCH(QString, text);
        QQuickItem *panel = ui->loadView(QStringLiteral("LiveEventPanel"));
        QVERIFY(panel);
        events->updateEvents(0, zktest::batch({ { pitIn, 1 } }));
        QTRY_COMPARE(ViewFixture::all(panel, "eventAge").size(), 1);
        // Role 258 gives the time the row was stamped with. Setting the panel's clock relative to
        // it makes the age exact, however long the test took to get here. For ageMs 2600 the
        // panel's now is stamp + 2600.
        const qint64 stamp = events->data(events->index(0), 258).toLongLong();
        panel->setProperty("nowMs", double(stamp + ageMs));
        QCOMPARE(ViewFixture::all(panel, "eventAge").first()->property("text").toString(), text);
    }

    void eventAgeMovesWithTheClock()
    {
        QQuickItem *panel = ui->loadView(QStringLiteral("LiveEventPanel"));
        QVERIFY(panel);
        events->updateEvents(0, zktest::batch({ { pitIn, 1 } }));
        QTRY_COMPARE(ViewFixture::all(panel, "eventAge").size(), 1);
        // The view's own timer moves its clock on: the stamp is older than the view's now.
        const double before = panel->property("nowMs").toDouble();
        QTRY_VERIFY_WITH_TIMEOUT(panel->property("nowMs").toDouble() > before, 3000);
    }

    void dataPanelRowsAndFilter()
    {
        QQuickItem *panel = ui->loadView(QStringLiteral("LiveDataPanel"));
        QVERIFY(panel);
        QCOMPARE(ui->find<QQuickItem>("title")->property("text").toString(), "Data Channels");
        // The batch starts with gear, yet the rows are expected as speed, rpm, gear: the order of
        // arrival does not decide the order of the rows.
        data->updateValues(0, zktest::batch({ { gear, 4 }, { speed, 123.45 }, { rpm, 9000 } }));
        QTRY_COMPARE(ViewFixture::all(panel, "channelName").size(), 3);
        QCOMPARE(texts(ViewFixture::all(panel, "channelName")),
                 QStringList({ "Vehicle Speed", "Engine Speed", "Gear <b>Pos</b>" }));
        QCOMPARE(texts(ViewFixture::all(panel, "channelUnits")),
                 QStringList({ "km/h", "rpm", "" }));
        const QStringList values = texts(ViewFixture::all(panel, "channelValue"));
        // Compared with the model's own text (role 257), so the test does not depend on how 123.45
        // is formatted.
        QCOMPARE(values.first(), data->data(data->index(0), 257).toString());
        // A name with markup is shown as the characters it is.
        QCOMPARE(ViewFixture::all(panel, "channelName").last()->property("textFormat").toInt(),
                 int(Qt::PlainText));
        QVERIFY(ui->render(QStringLiteral("LiveDataPanel")));

        QQuickItem *field = ViewFixture::findIn(ui->find<QQuickItem>("filterInput"), "field");
        QVERIFY(field);
        field->forceActiveFocus();
        // Lower-case input matches both names that contain "Speed", so case is ignored. The result
        // is sorted before comparing because the row order under a filter is not what is tested
        // here.
        ui->typeText("speed");
        QTRY_COMPARE(texts(ViewFixture::all(panel, "channelName")).size(), 2);
        QStringList shown = texts(ViewFixture::all(panel, "channelName"));
        shown.sort();
        QCOMPARE(shown, QStringList({ "Engine Speed", "Vehicle Speed" }));
        // The field now holds "speed x", which no name contains.
        ui->typeText(" x");
        QTRY_VERIFY(ViewFixture::all(panel, "channelName").isEmpty());
        // Emptying the field brings back the three rows, which the check on row 1 below relies on.
        field->setProperty("text", QString());
        QTRY_COMPARE(ViewFixture::all(panel, "channelName").size(), 3);

        // New values reach the rows.
        data->updateValues(0, zktest::batch({ { rpm, 10500 } }));
        QTRY_COMPARE(texts(ViewFixture::all(panel, "channelValue")).at(1),
                     data->data(data->index(1), 257).toString());
    }

    void dataPanelAgeingColours()
    {
        // Short limits let the value age within the test: stale from 300 ms, timed out from 900
        // ms. That leaves about 600 ms in which the stale colour can be observed.
        RealtimeChannelData::setChannelStatusThresholds(300, 900);
        QQuickItem *panel = ui->loadView(QStringLiteral("LiveDataPanel"));
        QVERIFY(panel);
        data->updateValues(0, zktest::batch({ { speed, 1.0 } }));
        QTRY_COMPARE(ViewFixture::all(panel, "channelValue").size(), 1);
        QQuickItem *value = ViewFixture::all(panel, "channelValue").first();
        auto colour = [&] { return value->property("color").value<QColor>(); };
        const QColor normal = ui->style("colorForeground").value<QColor>();
        const QColor stale = ui->style("colorChannelStale").value<QColor>();
        const QColor timedOut = ui->style("colorChannelTimedOut").value<QColor>();
        // If two neighbouring colours were equal, the waits below would pass without any change
        // having happened.
        QVERIFY(normal != stale && stale != timedOut);
        QCOMPARE(colour(), normal);
        QTRY_COMPARE_WITH_TIMEOUT(colour(), stale, 3000);
        QTRY_COMPARE_WITH_TIMEOUT(colour(), timedOut, 3000);
        // A fresh value must bring a timed-out row back to the normal colour.
        data->updateValues(0, zktest::batch({ { speed, 2.0 } }));
        QTRY_COMPARE(colour(), normal);
    }
};

QTEST_MAIN(TestLiveViews)
#include "tst_liveviews.moc"
