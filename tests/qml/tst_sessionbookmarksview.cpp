/*
 * Works the bookmarks view through its buttons and inputs and compares the result with the
 * presenter's model, the window lengths and the toasts raised. The catalogue and the toast
 * connection last for the whole run; settings, logger, presenter and view are rebuilt for each
 * test, each before whatever takes a pointer to it. Every test therefore starts with an empty
 * bookmark list over the same logged rows, with the view already loaded.
 */
#include "datalogger.h"
#include "logauth.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "sessionbookmarkpresenter.h"
#include "settingspresenter.h"
#include "testcatalogue.h"
#include "toastmanager.h"
#include "viewfixture.h"

#include <QQmlProperty>

using Batch = QList<std::pair<ZelkorId, QVariant>>;

namespace {
constexpr ZelkorId::Raw Speed = 0x01000001;
}

// The bookmarks view over the real presenter, a data logger holding a minute of rows and the
// settings store.
class TestSessionBookmarksView : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::shared_ptr<zktest::MemorySecretStore> secrets;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<SessionBookmarkPresenter> bookmarks;
    std::unique_ptr<ViewFixture> ui;
    // Message and duration in milliseconds of each toast, oldest first; the signal's middle
    // argument is dropped.
    QList<std::pair<QString, int>> toasts;

    // Looks the item up anew on each call, so no pointer is kept to an item that a list change may
    // destroy. text() and enabled() dereference the result, so their item must exist.
    QQuickItem *item(const QString &name) { return ui->findInScene(name); }
    QString text(const QString &name) { return item(name)->property("text").toString(); }
    bool enabled(const QString &name) { return item(name)->isEnabled(); }
    void clickButton(const QString &name)
    {
        QQuickItem *button = item(name);
        QVERIFY2(button, qPrintable(name));
        ui->click(button);
    }
    // Select-all makes the typed value replace the old one: typing 12 over 30 gives 12, not 3012.
    // Return commits it.
    void typeInto(const QString &input, const QString &value)
    {
        QQuickItem *field = ViewFixture::findIn(item(input), QStringLiteral("field"));
        QVERIFY(field);
        ui->click(field);
        QTest::keyClick(ui->view.get(), Qt::Key_A, Qt::ControlModifier);
        ui->typeText(value);
        ui->key(Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        static bool registered = false;
        if (!registered) {
            registered = true;
        }
        // Registers the list type with the meta-object system, so that it can be carried as a
        // queued signal argument.
        qRegisterMetaType<Batch>();
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(Speed, QStringLiteral("Speed")));
        QVERIFY(catalogue->load());
        installLattimerworksLogAuth();
        // Connected once, because the toast manager is a singleton that outlives each test; init()
        // empties the list instead.
        connect(&ToastManager::instance(), &ToastManager::toastRequested, this,
                [this](const QString &message, int, int durationMs) {
                    toasts.append({ message, durationMs });
                });
    }

    void init()
    {
        // Has to come before the settings presenter is built, so that nothing an earlier test
        // stored is read as a starting value.
        QSettings().clear();
        toasts.clear();
        secrets = std::make_shared<zktest::MemorySecretStore>();
        settings
            = std::make_unique<SettingsPresenter>(std::make_shared<ProtectedSettings>(secrets));
        logger = std::make_unique<DataLogger>(catalogue->manager());
        // 61 rows, one per second from 1000 to 61000 ms, each with its own timestamp as the value.
        for (qint64 t = 1000; t <= 61000; t += 1000)
            logger->logValues(qulonglong(t), Batch { { ZelkorId(Speed), double(t) } });
        // Takes raw pointers to the logger and the settings, so both must outlive it.
        bookmarks = std::make_unique<SessionBookmarkPresenter>(logger.get(), settings.get());
        ui = std::make_unique<ViewFixture>();
        ui->publish(QStringLiteral("sessionBookmarkPresenter"), bookmarks.get());
        ui->publish(QStringLiteral("settingsPresenter"), settings.get());
        QVERIFY(ui->loadView(QStringLiteral("SessionBookmarksView"), {}, QSize(600, 480)));
    }

    void cleanup()
    {
        // Users go before what they use: the view, then the bookmarks, then the logger and
        // settings. The catalogue stays for the next test.
        ui.reset();
        bookmarks.reset();
        logger.reset();
        settings.reset();
    }

    void emptyList()
    {
        QCOMPARE(text("title"), QStringLiteral("Session Bookmarks"));
        // Checked first because text() on the next line would dereference a null item.
        QVERIFY(item("emptyHint"));
        QCOMPARE(text("emptyHint"),
                 QStringLiteral("No bookmarks yet \u2014 press Ctrl+B while logging"));
        QVERIFY(!enabled("clearButton"));
        QVERIFY(!enabled("saveClipButton"));
        QVERIFY(!enabled("openButton"));
        // With the settings cleared, this is the default of 30 seconds.
        QCOMPARE(ViewFixture::findIn(item("secondsBefore"), QStringLiteral("field"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("30"));
        QVERIFY(ui->render(QStringLiteral("bookmarks-empty")));
    }

    void quickLabelsAddAndSelect()
    {
        clickButton(QStringLiteral("pitButton"));
        clickButton(QStringLiteral("flagButton"));
        clickButton(QStringLiteral("addButton"));
        // Rows keep the order of the clicks: 0 is Pit, 1 comes from the flag button and 2 has the
        // plain label.
        QCOMPARE(bookmarks->rowCount(), 3);
        QCOMPARE(bookmarks->index(0).data(SessionBookmarkPresenter::LabelRole).toString(),
                 QStringLiteral("Pit"));
        QCOMPARE(bookmarks->index(2).data(SessionBookmarkPresenter::LabelRole).toString(),
                 QStringLiteral("Bookmark"));
        // Adding a bookmark selects it, so after three additions the last row, 2, is current.
        QCOMPARE(ui->find<QQuickItem>(QStringLiteral("view"))->property("selectedRow").toInt(), 2);
        QVERIFY(enabled("saveClipButton"));
        QVERIFY(enabled("clearButton"));
        QVERIFY(!item("emptyHint"));
        QVERIFY(ui->render(QStringLiteral("bookmarks-list")));
        ui->view->grabWindow().save(QStringLiteral("/tmp/wiring-bookmarks.png"));

        // Selecting a row and removing another keeps the selection on its bookmark.
        ui->click(item(QStringLiteral("bookmark1")));
        QCOMPARE(ui->find<QQuickItem>(QStringLiteral("view"))->property("selectedRow").toInt(), 1);
        clickButton(QStringLiteral("delete0"));
        QCOMPARE(bookmarks->rowCount(), 2);
        // The selected bookmark was row 1; with row 0 deleted it moves up, so the index must drop
        // to 0 for the selection to stay on it.
        QCOMPARE(ui->find<QQuickItem>(QStringLiteral("view"))->property("selectedRow").toInt(), 0);
        clickButton(QStringLiteral("clearButton"));
        QCOMPARE(bookmarks->rowCount(), 0);
        // With the list empty nothing is left to save, so the button is disabled again.
        QVERIFY(!enabled("saveClipButton"));
    }

    void windowsInWholeSeconds()
    {
        typeInto(QStringLiteral("secondsBefore"), QStringLiteral("12"));
        // The field takes seconds and the presenter holds milliseconds: 12 becomes 12000.
        QCOMPARE(bookmarks->preWindowMs(), 12000.0);
        typeInto(QStringLiteral("secondsAfter"), QStringLiteral("0"));
        // Zero is a valid length and must not be treated as missing input.
        QCOMPARE(bookmarks->postWindowMs(), 0.0);
        // A presenter change shows in the input again after an edit.
        bookmarks->set_preWindowMs(45000);
        // The conversion also runs the other way, 45000 ms showing as 45, in the same field that
        // was typed into above.
        QCOMPARE(ViewFixture::findIn(item("secondsBefore"), QStringLiteral("field"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("45"));
    }

    void openWithoutViewerShowsWhereTheClipIs()
    {
        // The open button is disabled while the list is empty, so a bookmark is needed first.
        clickButton(QStringLiteral("pitButton"));
        // Drops toasts raised by adding the bookmark, so the checks below see only what the open
        // button causes.
        toasts.clear();
        clickButton(QStringLiteral("openButton"));
        QVERIFY(!toasts.isEmpty());
        // Only the start of the message is compared, since the rest may vary from run to run. The
        // test expects a machine without the viewer installed.
        QVERIFY2(toasts.last().first.startsWith(QStringLiteral("Marivane not found")),
                 qPrintable(toasts.last().first));
        // The toast is asked to stay for 8 seconds.
        QCOMPARE(toasts.last().second, 8000);
    }
};

QTEST_MAIN(TestSessionBookmarksView)
#include "tst_sessionbookmarksview.moc"
