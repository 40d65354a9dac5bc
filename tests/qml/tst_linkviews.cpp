/*
 * Exercises the alert, saved vehicle and telemetry views by clicking and typing in them, then
 * checks the objects behind them: the client document, the credential store and the telemetry
 * client. init() builds that chain anew for each test, publishes it to QML under the names the
 * views use, and cleanup() takes it down starting with the scene. Alert tests edit the document
 * through the view and push live values into the channel store to make alerts fire. Telemetry
 * tests connect to a service on the loopback interface, which must be listening before its address
 * is used.
 */
#include "channelalertpresenter.h"
#include "configlistmodel.h"
#include "configmodel.h"
#include "livebatch.h"
#include "loopbacktelemetryservice.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QColor>
#include <QScopeGuard>
#include <QSignalSpy>

// The alerts view, the saved vehicles and the telemetry settings and status over their real
// presenters: the client document of the window's configuration presenter, the credential store
// in memory and a telemetry service on the loopback interface.
class TestLinkViews : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 1;
    static constexpr ZelkorId::Raw rpm = 2;

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    // Shared with the ProtectedSettings made in init(), so a test can look directly at what was
    // stored.
    std::shared_ptr<zktest::MemorySecretStore> secrets;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<RealtimeChannelData> store;
    std::unique_ptr<ChannelAlertPresenter> alerts;
    std::unique_ptr<SavedCredentialsModel> vehicles;
    std::unique_ptr<TelemetryClient> telemetry;
    std::unique_ptr<ViewFixture> ui;

    // Looks the message up on each call, so a check reads the current document. The unchecked cast
    // relies on the root being the HalvoranClientConfig set by init() or by the test.
    const api::HalvoranChannelAlerts &documentAlerts()
    {
        return static_cast<api::HalvoranClientConfig *>(ui->presenter->clientRoot()->message())
            ->channelalerts();
    }
    // The named input is a styled wrapper; the item that holds text, focus and echo mode is its
    // inner "field".
    QQuickItem *field(const QString &input)
    {
        return ViewFixture::findIn(ui->findInScene(input), QStringLiteral("field"));
    }
    // Replaces the text of an input but does not finish the edit. Where the view stores a value on
    // completion, the caller sends Return or Tab afterwards.
    void type(const QString &input, const QString &text)
    {
        QQuickItem *f = field(input);
        QVERIFY(f);
        f->forceActiveFocus();
        QTRY_VERIFY(f->hasActiveFocus());
        f->setProperty("text", QString());
        ui->typeText(text);
    }

private slots:
    void initTestCase()
    {
        // Both channels are in the catalogue for the whole run, and the tests send live values for
        // speed.
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(speed, QStringLiteral("Vehicle Speed")));
        QVERIFY(catalogue->addChannel(rpm, QStringLiteral("Engine Speed")));
        QVERIFY(catalogue->load());
    }
    // The order follows the constructor arguments: settings need the secret store, and alerts need
    // the channel store, the window's presenter and the settings. Publishing comes last, before a
    // test loads its view.
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        secrets = std::make_shared<zktest::MemorySecretStore>();
        auto protectedSettings = std::make_shared<ProtectedSettings>(secrets);
        settings = std::make_unique<SettingsPresenter>(protectedSettings);
        store = std::make_unique<RealtimeChannelData>(catalogue->manager());
        // Gives each test an empty document, so the first alert added has index 0.
        ui->presenter->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        alerts = std::make_unique<ChannelAlertPresenter>(store.get(), catalogue->manager(),
                                                         ui->presenter.get(), settings.get());
        // New alerts have their sound enabled, so the player is replaced by one that does nothing
        // and a firing alert stays silent.
        alerts->setSoundPlayer([] {});
        vehicles = std::make_unique<SavedCredentialsModel>(protectedSettings);
        telemetry = std::make_unique<TelemetryClient>();
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("channelAlertPresenter"), alerts.get());
        ui->publish(QStringLiteral("savedCredentialsModel"), vehicles.get());
        ui->publish(QStringLiteral("telemetryClient"), telemetry.get());
    }
    // The scene goes first, while the objects its bindings read still exist. The alerts go before
    // the channel store and the settings they were given pointers to.
    void cleanup()
    {
        ui.reset();
        telemetry.reset();
        vehicles.reset();
        alerts.reset();
        store.reset();
        settings.reset();
        secrets.reset();
    }

    void alertEditsReachTheDocumentAndTheBell()
    {
        QQuickItem *view = ui->loadView(QStringLiteral("ChannelAlertsView"), {}, QSize(760, 420));
        QVERIFY(view);
        ui->click(ui->findInScene("addButton"));
        // One click creates a complete alert: it is named "Alert", is enabled and has its sound
        // on.
        QCOMPARE(documentAlerts().alerts_size(), 1);
        QCOMPARE(documentAlerts().alerts(0).name(), "Alert");
        QVERIFY(documentAlerts().alerts(0).soundenabled());
        QVERIFY(!documentAlerts().alerts(0).disabled());
        QTRY_VERIFY(ui->findInScene("alertEditor"));

        type("alertNameInput", "Over speed");
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(documentAlerts().alerts(0).name(), "Over speed");

        ui->click(ui->findInScene("addConditionButton"));
        QCOMPARE(documentAlerts().alerts(0).conditions_size(), 1);
        QQuickItem *drop = nullptr;
        // The picked signal belongs to the parent of the drop area. Emitting it there stands in
        // for a real drag from the live lists.
        QTRY_VERIFY((drop = ui->findInScene("channelDrop")));
        // A channel dropped from the live lists becomes the condition's channel.
        QMetaObject::invokeMethod(drop->parentItem(), "picked", Q_ARG(QVariant, uint(speed)));
        QCOMPARE(documentAlerts().alerts(0).conditions(0).channelid(), speed);
        type("rhsInput", "50");
        // Tab takes the focus away, which finishes the edit and stores the limit.
        ui->key(Qt::Key_Tab);
        QTRY_COMPARE(documentAlerts().alerts(0).conditions(0).rhs(), 50.0);
        // The test did not choose a comparison, so this is the default of a new condition.
        QCOMPARE(documentAlerts().alerts(0).conditions(0).comparison(), api::GreaterThan);
        // The summary shows the catalogue's channel name and not the id stored in the condition.
        QTRY_VERIFY(ui->findInScene("alertSummary")
                        ->property("text")
                        .toString()
                        .contains("Vehicle Speed > 50"));

        // The presenter reloaded from the document: live values above the limit fire it.
        store->realtimeChannelValuesUpdate(1, zktest::batch({ { speed, 80.0 } }));
        // 80 is above the limit of 50. The count is checked without waiting, so the alert must be
        // evaluated within the update call.
        QCOMPARE(alerts->activeCount(), 1);
        QTRY_COMPARE(ui->findInScene("activeText")->property("text").toString(), "1 active");
        QTRY_COMPARE(ui->findInScene("statusDot")->property("color").value<QColor>(),
                     ui->style("colorError").value<QColor>());
        QVERIFY(ui->findInScene("clearActiveButton")->isEnabled());
        QVERIFY(ui->render(QStringLiteral("ChannelAlertsView")));

        ui->click(ui->findInScene("clearActiveButton"));
        // Clearing resets the count although the last value, 80, is still above the limit; no new
        // value arrives to fire the alert again.
        QCOMPARE(alerts->activeCount(), 0);
        QTRY_VERIFY(!ui->findInScene("clearActiveButton")->isEnabled());
        QTRY_COMPARE(ui->findInScene("statusDot")->property("color").value<QColor>(),
                     ui->style("colorGood").value<QColor>());

        ui->click(ui->findInScene("enabledBox"));
        // The box shows "enabled" while the document stores the opposite, so unticking it sets
        // disabled.
        QTRY_VERIFY(documentAlerts().alerts(0).disabled());
        ui->click(ui->findInScene("soundBox"));
        QTRY_VERIFY(!documentAlerts().alerts(0).soundenabled());

        ui->click(ui->findInScene("removeButton"));
        QCOMPARE(documentAlerts().alerts_size(), 0);
    }

    // Uses a condition that holds for any value, so neither channel nor limit is needed. The
    // document is set after the bell is loaded and the presenter built, so both have to follow the
    // change. A value still has to arrive before the alert is counted.
    void alertBellShowsTheCount()
    {
        QQuickItem *button
            = ui->loadView(QStringLiteral("AlertBell"), "x: 10; y: 10", QSize(120, 60));
        QVERIFY(button);
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        auto *alert = doc->mutable_channelalerts()->add_alerts();
        alert->set_name("Always");
        alert->add_conditions()->set_comparison(api::AlwaysTrue);
        ui->presenter->setBinaryClientConfiguration(doc);
        store->realtimeChannelValuesUpdate(1, zktest::batch({ { speed, 1.0 } }));
        QCOMPARE(alerts->activeCount(), 1);
        QTRY_COMPARE(button->property("color").value<QColor>(),
                     ui->style("colorError").value<QColor>());
        QCOMPARE(button->property("label").toString(), "1");
        // The signal is declared in QML and has no C++ member to point to, so the spy needs the
        // string form.
        QSignalSpy open(button, SIGNAL(openAlertsRequested()));
        ui->click(button);
        QCOMPARE(open.size(), 1);
        alerts->clearActive();
        // With nothing active the bell returns to the ordinary foreground colour, unlike the
        // status dot of the alerts view, which turns to the good colour.
        QTRY_COMPARE(button->property("color").value<QColor>(),
                     ui->style("colorForeground").value<QColor>());
    }

    void savedVehiclesRoundTrip()
    {
        QQuickItem *view = ui->loadView(QStringLiteral("SavedVehiclesPanel"));
        QVERIFY(view);
        QQuickItem *save = ui->findInScene("saveButton");
        QQuickItem *del = ui->findInScene("deleteButton");
        QVERIFY(!save->isEnabled());
        QVERIFY(!del->isEnabled());
        QCOMPARE(field("passwordInput")->property("echoMode").toInt(), 2); // Password

        type("nameInput", "   ");
        // A name made of blanks counts as empty, so saving stays disabled.
        QVERIFY(!save->isEnabled());
        type("nameInput", "  Car 7 ");
        type("passwordInput", "s3cret");
        QVERIFY(save->isEnabled());
        ui->click(save);
        QCOMPARE(vehicles->rowCount(), 1);
        // The blanks around the typed "  Car 7 " are removed before the name is stored.
        QCOMPARE(vehicles->nameAt(0), "Car 7");
        QCOMPARE(vehicles->passwordAt(0), "s3cret");
        // Looks past the model into the secret store, to show that the vehicle was written there
        // and not just kept in memory.
        QVERIFY(secrets->entries.value("credentials/saved").contains("Car 7"));
        // Both inputs are emptied after saving, so the password does not stay in the form.
        QCOMPARE(field("nameInput")->property("text").toString(), QString());
        QCOMPARE(field("passwordInput")->property("text").toString(), QString());
        QTRY_VERIFY(ui->findInScene("vehicleMask"));
        // The row shows a mask in place of the password, and that text must not contain the
        // password itself.
        QVERIFY(!ui->findInScene("vehicleMask")->property("text").toString().contains("s3cret"));
        QVERIFY(ui->render(QStringLiteral("SavedVehiclesPanel")));

        // A click on a row copies it into the fields and selects it for deletion.
        ui->click(ui->findInScene("vehicleRow"));
        QCOMPARE(field("nameInput")->property("text").toString(), "Car 7");
        QCOMPARE(field("passwordInput")->property("text").toString(), "s3cret");
        QVERIFY(del->isEnabled());
        ui->click(del);
        QCOMPARE(vehicles->rowCount(), 0);
        QVERIFY(!del->isEnabled());
        // Deleting the last vehicle writes an empty JSON list under the key instead of removing
        // the key.
        QCOMPARE(secrets->entries.value("credentials/saved"), "[]");
    }

    void telemetrySettingsConnectAndStatus()
    {
        zktest::LoopbackTelemetryService service;
        // The service listens before its address is read for the host field further down.
        QVERIFY(service.listen());
        // Added before the view loads, so it is entry 0 of the saved vehicle choice used below.
        vehicles->add(QStringLiteral("Car 9"), QStringLiteral("pw9"));
        QQuickItem *view
            = ui->loadView(QStringLiteral("SettingsView"),
                           "anchors.fill: parent; anchors.margins: 4; anchors.bottomMargin: 40",
                           QSize(480, 440), "TelemetryStatus { x: 6; y: 410 }");
        QVERIFY(view);
        QQuickItem *hostInput = ui->findInScene("hostInput");
        QVERIFY(hostInput);
        // An empty host is no preset: the free host field is open.
        QVERIFY(hostInput->isEnabled());
        type("hostInput", service.hostAndPort());
        ui->key(Qt::Key_Return);
        QTRY_COMPARE(telemetry->host(), service.hostAndPort());

        QQuickItem *saved = ui->findInScene("savedVehicles");
        // Emits the signal that choosing an entry would send. It passes the saved name and
        // password to the client, and the form then follows the client.
        QVERIFY(QMetaObject::invokeMethod(saved, "activated", Q_ARG(int, 0)));
        QCOMPARE(telemetry->username(), "Car 9");
        QCOMPARE(telemetry->password(), "pw9");
        QTRY_COMPARE(field("usernameInput")->property("text").toString(), "Car 9");
        QCOMPARE(field("passwordInput")->property("echoMode").toInt(), 2);

        QQuickItem *status = ui->findInScene("telemetryText");
        QCOMPARE(status->property("text").toString(), "Telemetry Disconnected");
        QQuickItem *connect = ui->findInScene("connectButton");
        QCOMPARE(connect->property("text").toString(), "Connect");
        ui->click(connect);
        // The service accepting the connection and the client noticing it are separate events, so
        // both are awaited.
        QVERIFY(service.waitForClient());
        QTRY_VERIFY(telemetry->connected());
        QTRY_COMPARE(connect->property("text").toString(), "Disconnect");
        // No data has arrived yet, so the rate is 0.00 while the name already appears in the
        // brackets.
        QTRY_COMPARE(status->property("text").toString(), "Telemetry [Car 9] 0.00 kbit/s");
        QCOMPARE(ui->findInScene("telemetryIcon")->property("color").value<QColor>(),
                 ui->style("colorGood").value<QColor>());
        // The glyph fades to its colour; the picture shows it once there.
        QTRY_COMPARE(ViewFixture::findIn(ui->findInScene("telemetryIcon"), "glyph")
                         ->property("color")
                         .value<QColor>(),
                     ui->style("colorGood").value<QColor>());
        QVERIFY(ui->render(QStringLiteral("SettingsView")));
        ui->click(connect);
        QTRY_VERIFY(!telemetry->connected());
        QTRY_COMPARE(status->property("text").toString(), "Telemetry Disconnected");
    }

    // A threshold is read and shown in the locale the field's validator uses; a text that is no
    // number there stores nothing (never NaN, never the digits without their separator).
    void alertThresholdFollowsTheLocale_data()
    {
        // Each row gives the locale, the keys typed, the number expected in the document and the
        // text the field shows afterwards.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The key of the other separator types the locale's decimal point.
        QTest::newRow("english point")
            << QStringLiteral("en_GB") << QStringLiteral("50.5") << 50.5 << QStringLiteral("50.5");
        // The comma must act as a decimal point here. Read as an English group separator, "50,5"
        // would become 505.
        QTest::newRow("english comma")
            << QStringLiteral("en_GB") << QStringLiteral("50,5") << 50.5 << QStringLiteral("50.5");
        QTest::newRow("german comma")
            << QStringLiteral("de_DE") << QStringLiteral("50,5") << 50.5 << QStringLiteral("50,5");
        // The mirrored case: a point groups digits in German, so taking it literally would also
        // give 505. The field shows the German form, "50,5".
        QTest::newRow("german point")
            << QStringLiteral("de_DE") << QStringLiteral("50.5") << 50.5 << QStringLiteral("50,5");
        QTest::newRow("german negative") << QStringLiteral("de_DE") << QStringLiteral("-2,25")
                                         << -2.25 << QStringLiteral("-2,25");
        // The validator drops the x as it is typed, so the field holds "5" and that is what gets
        // stored.
        QTest::newRow("letters are refused")
            << QStringLiteral("en_GB") << QStringLiteral("5x") << 5.0 << QStringLiteral("5");
    }
    void alertThresholdFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        // A default-constructed QLocale takes the current default, so this keeps the one to return
        // to.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // The guard also runs when a failed check returns early, so a German default cannot leak
        // into later tests.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QVERIFY(ui->loadView(QStringLiteral("ChannelAlertsView"), {}, QSize(760, 420)));
        ui->click(ui->findInScene("addButton"));
        QTRY_VERIFY(ui->findInScene("alertEditor"));
        ui->click(ui->findInScene("addConditionButton"));
        QTRY_VERIFY(field("rhsInput"));
        type("rhsInput", typed);
        ui->key(Qt::Key_Tab);
        // A fixed wait lets the edit settle before the value is read once. Polling for the
        // expected number would also accept one that is overwritten a moment later.
        QTest::qWait(50);
        const double rhs = documentAlerts().alerts(0).conditions(0).rhs();
        QVERIFY(!qIsNaN(rhs));
        QCOMPARE(rhs, stored);
        QCOMPARE(field("rhsInput")->property("text").toString(), shown);
    }

    // The names contain Qt's placeholder marks. Were the text built by chained arg() calls,
    // "Telemetry [%1] %2 kbit/s" with the name "Car %1" would put the rate inside the brackets and
    // leave %2 standing.
    void telemetryStatusShowsTheNameAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Car 9";
        QTest::newRow("first placeholder") << "Car %1";
        QTest::newRow("second placeholder") << "%2 car";
        QTest::newRow("both, reversed") << "%2%1";
    }
    void telemetryStatusShowsTheNameAsItIs()
    {
        QFETCH(QString, name);
        zktest::LoopbackTelemetryService service;
        QVERIFY(service.listen());
        // The client is set up directly, since this test is about the status text and not the
        // form.
        telemetry->set_host(service.hostAndPort());
        telemetry->set_username(name);
        telemetry->set_password(QStringLiteral("pw"));
        QVERIFY(ui->loadView(QStringLiteral("SettingsView"),
                             "anchors.fill: parent; anchors.margins: 4; anchors.bottomMargin: 40",
                             QSize(480, 440), "TelemetryStatus { x: 6; y: 410 }"));
        ui->click(ui->findInScene("connectButton"));
        QVERIFY(service.waitForClient());
        QTRY_VERIFY(telemetry->connected());
        // The name has to appear exactly as given, so "%2%1" reads "Telemetry [%2%1] 0.00 kbit/s".
        QTRY_COMPARE(ui->findInScene("telemetryText")->property("text").toString(),
                     "Telemetry [" + name + "] 0.00 kbit/s");
        // A rate with more digits leaves the icon after the text where it was.
        QQuickItem *icon = ui->findInScene("telemetryIcon");
        QTest::qWait(100); // laid out
        const double iconX = icon->mapToScene(QPointF()).x();
        // Sends 10 times 20000 bytes, 200000 in total or 1600 kbit, enough to move the rate away
        // from 0.00.
        for (int i = 0; i < 10; ++i)
            service.sendBinary(QByteArray(20000, '\x7f'));
        // The bracket ties the check to the rate right after the name; a plain "0.00" could also
        // match the end of a rate such as 100.00.
        QTRY_VERIFY(
            !ui->findInScene("telemetryText")->property("text").toString().contains("] 0.00"));
        // Gives the longer text time to be laid out, so a shift of the icon would show in the
        // comparison.
        QTest::qWait(100);
        QCOMPARE(icon->mapToScene(QPointF()).x(), iconX);
        // The service is a local object and goes away when the test returns, so the client is
        // disconnected before that.
        telemetry->disconnect();
        QTRY_VERIFY(!telemetry->connected());
    }

    void telemetryPresetSetsTheHost()
    {
        QQuickItem *view
            = ui->loadView(QStringLiteral("SettingsView"),
                           "anchors.fill: parent; anchors.margins: 4; anchors.bottomMargin: 40",
                           QSize(480, 440), "TelemetryStatus { x: 6; y: 410 }");
        QVERIFY(view);
        QQuickItem *choice = ui->findInScene("serverChoice");
        // Choosing a preset has to set the client's host, show it in the host field and lock that
        // field against typing. The test does not fix the address, just that it is not empty and
        // that the field agrees with the client.
        QVERIFY(QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, 1)));
        QVERIFY(!telemetry->host().isEmpty());
        QTRY_VERIFY(!ui->findInScene("hostInput")->isEnabled());
        QCOMPARE(field("hostInput")->property("text").toString(), telemetry->host());
        QVERIFY(QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, 3))); // Custom
        // The custom entry unlocks the host field again.
        QTRY_VERIFY(ui->findInScene("hostInput")->isEnabled());
    }
};

QTEST_MAIN(TestLinkViews)
#include "tst_linkviews.moc"
