/*
 * Drives a NumericalGauge built from inline QML, first as a display and then as an editor of its
 * own configuration. The catalogue is filled once for the whole run, while the value store and the
 * view fixture are rebuilt for each test. Values enter through the store and are read back as text
 * on screen. The settings test runs the other way, from a picked channel to the client document
 * held by the fixture's presenter.
 */
#include "configurationcommand.h"
#include "livebatch.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "testcatalogue.h"
#include "viewfixture.h"

// The numeric cell of the data grids over a real live value store and catalogue, and its
// settings popup writing the cell's channel into the client document.
class TestNumericalGauge : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 0x01000000u | 144;
    static constexpr ZelkorId::Raw rpm = 0x01000000u | 145;

    zktest::TestCatalogue catalogue;
    std::unique_ptr<RealtimeChannelData> live;
    std::unique_ptr<ViewFixture> ui;

    // Publishes both context objects before loading, so the cell's bindings find them when it is
    // created. The properties are spliced in as QML source: separate them with newlines and quote
    // strings yourself.
    QQuickItem *load(const QByteArray &properties, QSize size = QSize(300, 100))
    {
        ui->publish(QStringLiteral("channelManager"), catalogue.manager());
        ui->publish(QStringLiteral("realtimeChannelData"), live.get());
        return ui->load("import Zelkor.Shell\nNumericalGauge {\n" + properties + "\n}\n", size);
    }
    // The named item must be in the scene, because the lookup result is dereferenced directly.
    QString text(const char *name) const
    {
        return ui->findInScene(QString::fromLatin1(name))->property("text").toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(catalogue.addChannel(zktest::TestChannel(speed, "Vehicle Speed", "km/h", 1)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(rpm, "Engine Speed", "rpm")));
        QVERIFY(catalogue.load());
    }
    void init()
    {
        RealtimeChannelData::setChannelStatusThresholds(10000, 15000);
        live = std::make_unique<RealtimeChannelData>(catalogue.manager());
        ui = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        // The view goes first, since its QML was given a raw pointer to the store.
        ui.reset();
        live.reset();
    }

    void showsNameUnitsAndValue()
    {
        // The id is written as a decimal literal: 0x01000000 | 144 becomes 16777360.
        QQuickItem *cell = load(QByteArray("channelId: ") + QByteArray::number(speed));
        QVERIFY(cell);
        // The QML sets no decimal places; the 1 matches the last argument speed was registered
        // with.
        QCOMPARE(cell->property("decimalPlaces").toInt(), 1);
        QCOMPARE(text("numericalHeader"), "Vehicle Speed [km/h]");
        QCOMPARE(text("numericalValue"), "-");
        live->realtimeChannelValuesUpdate(1, zktest::batch({ { speed, 123.44 } }));
        // One decimal place turns 123.44 into 123.4. The check polls because the cell need not
        // have updated when the store call returns.
        QTRY_COMPARE(text("numericalValue"), "123.4");
        cell->setProperty("showUnits", true);
        QCOMPARE(text("numericalValue"), "123.4 km/h");
        cell->setProperty("customLabel", "Pit");
        QCOMPARE(text("numericalHeader"), "Pit [km/h]");
        cell->setProperty("dynamicFontSize", true);
        QCOMPARE(ui->findInScene("numericalValue")->property("font").value<QFont>().pixelSize(),
                 50);
        // This cell has neither a path nor the mouse over it; the settings test supplies both to
        // get the edit item.
        QVERIFY(!ui->findInScene("numericalEdit"));
        QVERIFY(ui->render(QStringLiteral("NumericalGauge")));
    }

    void settingsEditTheCellsChannel()
    {
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        doc->add_windows()->set_layout("single");
        // One group, one view and one component are the least that makes the path with three zero
        // indexes resolve.
        doc->add_gridgroups()->add_gridviews()->add_components();
        ui->presenter->setBinaryClientConfiguration(doc);
        const QString path = QStringLiteral("gridGroups[0].gridViews[0].components[0]");
        // Channel 0 is neither test channel, so finding rpm later can only come from the pick.
        QQuickItem *cell = load("channelId: 0\npath: \"" + path.toUtf8() + "\"");
        QVERIFY(cell);
        QTest::mouseMove(ui->view.get(), QPoint(150, 50));
        QQuickItem *edit = nullptr;
        // The assignment sits inside the polled expression, so the lookup repeats until the hover
        // has brought up the item, and the pointer is kept.
        QTRY_VERIFY((edit = ui->findInScene("numericalEdit")));
        ui->click(edit);
        QTRY_VERIFY(ui->findInScene("numericalChannelPicker"));
        QObject *settings = ui->find<QObject>("numericalSettings");
        QVERIFY(settings);
        QCOMPARE(settings->property("width").toDouble(), 600.0);
        // Calls the QML function by name instead of clicking through the picker. Untyped QML
        // parameters are QVariant, so the id has to be wrapped in one.
        QMetaObject::invokeMethod(settings, "pick", Q_ARG(QVariant, QVariant(uint(rpm))));
        QCOMPARE(
            ui->presenter->read(path + ".numericalConfig.channelId", ConfigurationPresenter::Client)
                .toUInt(),
            uint(rpm));
    }
};

QTEST_MAIN(TestNumericalGauge)
#include "tst_numericalgauge.moc"
