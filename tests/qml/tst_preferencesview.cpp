/*
 * Types and clicks in the rows of the channel preferences view and checks the outcome on the
 * catalogue's manager rather than on the widgets. Each test gets a new catalogue, presenter and
 * view, built in that order because each depends on the one before. One test follows edits through
 * to stored values; the other shows that merely moving focus through the fields requests no
 * change, using the captured log as evidence.
 */
#include "channelpreferencespresenter.h"
#include "logcapture.h"
#include "testcatalogue.h"
#include "viewfixture.h"

// The channel preferences view over its real presenter and a catalogue on a SQLite fixture: the
// edits of a row reach the preferences database and come back as the row's values.
class TestPreferencesView : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 1;
    static constexpr ZelkorId::Raw rpm = 2;

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<ChannelPreferencesPresenter> presenter;
    std::unique_ptr<ViewFixture> ui;

    // The named inputs are wrappers; focus and text belong to an inner item called "field".
    QQuickItem *field(QQuickItem *input)
    {
        return ViewFixture::findIn(input, QStringLiteral("field"));
    }
    // Replaces the whole content and commits it with Return. An empty text types nothing, so
    // Return then commits a cleared field. A failed check leaves only this helper, and the calling
    // test carries on.
    void retype(QQuickItem *input, const QString &text)
    {
        QQuickItem *f = field(input);
        QVERIFY(f);
        f->forceActiveFocus();
        QTRY_VERIFY(f->hasActiveFocus());
        f->setProperty("text", QString());
        ui->typeText(text);
        ui->key(Qt::Key_Return);
    }

private slots:
    void init()
    {
        // Built anew for each test, since the edits are stored and would otherwise carry over into
        // the next one.
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(speed, "Vehicle Speed", "km/h", 1)));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(rpm, "Engine Speed", "rpm", 0)));
        QVERIFY(catalogue->load());
        presenter = std::make_unique<ChannelPreferencesPresenter>(catalogue->manager(), nullptr);
        ui = std::make_unique<ViewFixture>();
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("channelPreferencesPresenter"), presenter.get());
    }
    void cleanup()
    {
        // Reverse order of construction: the view uses the presenter and manager, and the
        // presenter uses the manager.
        ui.reset();
        presenter.reset();
        catalogue.reset();
    }

    void rowEditsReachTheCatalogue()
    {
        QQuickItem *view
            = ui->loadView(QStringLiteral("ChannelPreferencesView"), {}, QSize(1000, 560));
        QVERIFY(view);
        // The rows may arrive after the view has loaded, so wait for both channels before touching
        // any of them.
        QTRY_VERIFY(ViewFixture::all(view, "channelName").size() >= 2);
        QVERIFY(ui->render(QStringLiteral("ChannelPreferencesView")));

        retype(ui->findInScene("nameFilter"), "vehicle");
        // With a single row left, first() below is known to be the Vehicle Speed row.
        QTRY_COMPARE(ViewFixture::all(view, "channelName").size(), 1);
        QCOMPARE(ViewFixture::all(view, "channelName").first()->property("text").toString(),
                 "Vehicle Speed");
        QCOMPARE(ViewFixture::all(view, "currentUnit").first()->property("text").toString(),
                 "km/h");

        retype(ViewFixture::all(view, "decimalPlacesInput").first(), "3");
        // The channel was registered with 1 decimal place, so 3 can only come from the edit.
        QTRY_COMPARE(catalogue->manager()->decPlaces(speed), 3);
        retype(ViewFixture::all(view, "lowpassInput").first(), "2.5");
        QTRY_COMPARE(catalogue->manager()->lowpassFilterHz(speed), 2.5);
        ui->click(ui->findInScene("resetFiltersButton"));
        // The button resets the low-pass value, here from 2.5 back to 0.0.
        QTRY_COMPARE(catalogue->manager()->lowpassFilterHz(speed), 0.0);

        // The starting state is read instead of assumed. The rpm check below compares with the
        // same value, so it relies on both channels starting out alike and shows that only one row
        // was toggled.
        const bool exported = catalogue->manager()->exportEnabled(speed);
        ui->click(ViewFixture::all(view, "exportBox").first());
        QTRY_COMPARE(catalogue->manager()->exportEnabled(speed), !exported);
        QCOMPARE(catalogue->manager()->exportEnabled(rpm), exported);

        // An empty field gives the database's decimal places back.
        retype(ViewFixture::all(view, "decimalPlacesInput").first(), "");
        // Back from 3 to the 1 given in init().
        QTRY_COMPARE(catalogue->manager()->decPlaces(speed), 1);
    }

    // Passing through a field writes nothing: the default it shows stays the database's, not a
    // user value pinned at today's default.
    void leavingAFieldUnchangedWritesNothing()
    {
        QQuickItem *view
            = ui->loadView(QStringLiteral("ChannelPreferencesView"), {}, QSize(1000, 560));
        QVERIFY(view);
        QTRY_VERIFY(ViewFixture::all(view, "channelName").size() >= 2);
        // Capturing starts once the rows exist, so the check covers the focus moves and not the
        // loading.
        zktest::LogCapture log;
        QQuickItem *places = ViewFixture::all(view, "decimalPlacesInput").first();
        QQuickItem *lowpass = ViewFixture::all(view, "lowpassInput").first();
        // Two ways out of a field are covered: places loses focus to a click, while lowpass gets
        // Return first and then loses focus.
        ui->click(places);
        QTRY_VERIFY(field(places)->hasActiveFocus());
        ui->click(lowpass);
        QTRY_VERIFY(field(lowpass)->hasActiveFocus());
        ui->key(Qt::Key_Return);
        ui->click(places);
        QTRY_VERIFY(field(places)->hasActiveFocus());
        // The log is checked because the value could not tell: writing 1 over a default of 1 would
        // still read back as 1.
        QVERIFY2(!log.contains(QStringLiteral("change request")), qPrintable(log.text()));

        // A changed value is still written.
        QStringList names;
        // No name filter is set here, so the row is found by its label. This relies on the label
        // and input lists having the same row order.
        for (QQuickItem *name : ViewFixture::all(view, "channelName"))
            names << name->property("text").toString();
        const qsizetype row = names.indexOf(QStringLiteral("Vehicle Speed"));
        QVERIFY(row >= 0);
        retype(ViewFixture::all(view, "decimalPlacesInput").at(row), "2");
        QTRY_COMPARE(catalogue->manager()->decPlaces(speed), 2);
        // Also proves that the capture sees such messages, which gives the earlier check for their
        // absence its meaning.
        QVERIFY(log.contains(QStringLiteral("Decimal places change request")));
    }
};

QTEST_MAIN(TestPreferencesView)
#include "tst_preferencesview.moc"
