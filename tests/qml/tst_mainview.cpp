/*
 * Exercises the main window as a user would, through keys, mouse drags, menu entries and dialogs,
 * and checks the effect on both the scene and the objects behind it. init builds the secret store,
 * settings, presenters, links and models in order of dependency and publishes them to the QML
 * context, and cleanup takes them down with the view first. Most tests then call loadMain, which
 * also waits for the menus to be filled, and reach items by object name. Settings and the client
 * document are the shared state: a test sets them before loading to choose the starting point and
 * reads them afterwards to see what the view wrote.
 */
#include "channelalertpresenter.h"
#include "clientsetuppackpresenter.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "livedatalistmodel.h"
#include "liveeventlistmodel.h"
#include "mainviewfixture.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "releasenotespresenter.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "testcatalogue.h"
#include "testhttpserver.h"
#include "textclient.h"
#include "voiceaudioio.h"
#include "voiceclient.h"

#include <QBuffer>
#include <QFile>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// Stands in for the audio devices of the voice client with two in-memory buffers, so that the
// tests need no microphone or loudspeaker. The returned pointers refer to members: the caller must
// not delete them, and they are valid as long as this object lives.
class SilentAudio : public VoiceAudioIo
{
public:
    QIODevice *startCapture(const QAudioFormat &) override
    {
        capture.open(QIODevice::ReadOnly);
        return &capture;
    }
    void stopCapture() override { capture.close(); }
    QIODevice *startPlayback(const QAudioFormat &) override
    {
        playback.open(QIODevice::WriteOnly);
        return &playback;
    }
    void stopPlayback() override { playback.close(); }
    QBuffer capture;
    QBuffer playback;
};

// Records the bookmarks the view asks for.
class BookmarkRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList labels;
    // Invokable so that QML can call it on the published object. Returns the index of the label
    // just added: 0 for the first bookmark, 1 for the second.
    Q_INVOKABLE int addBookmark(const QString &label)
    {
        labels << label;
        return int(labels.size()) - 1;
    }
};

} // namespace

// The main view and its menu over the real presenters, settings store, logger and live links.
class TestMainView : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    // Shared with the ProtectedSettings built in init, which in turn is shared by the settings
    // presenter and the saved credentials model.
    std::shared_ptr<zktest::MemorySecretStore> secrets;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<SavedCredentialsModel> vehicles;
    std::unique_ptr<RealtimeChannelData> store;
    std::unique_ptr<ChannelAlertPresenter> alerts;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> loggerPresenter;
    std::unique_ptr<TelemetryClient> telemetry;
    std::unique_ptr<TextClient> text;
    std::unique_ptr<VoiceClient> voice;
    std::unique_ptr<LiveDataListModel> liveData;
    std::unique_ptr<LiveEventListModel> liveEvents;
    std::unique_ptr<BookmarkRecorder> bookmarks;
    std::unique_ptr<ViewFixture> ui;

    api::HalvoranClientConfig *doc() { return zktest::clientDocument(*ui); }
    // The root item exists once a view has been loaded; the helpers below that go through main()
    // need that, except menusHaveEntries, which copes with null.
    QQuickItem *main() { return ui->view->rootObject(); }
    // Searches the object tree below the root item. The warning names the missing entry, because a
    // caller that dereferences the result straight away would otherwise give no hint of which name
    // was wrong.
    QObject *entry(const QString &name)
    {
        QObject *found = main()->findChild<QObject *>(name);
        if (!found)
            qWarning() << "no entry" << name;
        return found;
    }
    // The entries of a menu, also those a Repeater made.
    QObject *menuEntry(const QString &menuName, const QString &name)
    {
        // Entries made by a Repeater are not found reliably through the object tree, so the menu
        // itself is asked for the item at each index.
        QObject *menu = entry(menuName);
        if (!menu)
            return nullptr;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            // itemAt can leave the pointer null, hence the check before the name is read.
            if (item && item->objectName() == name)
                return item;
        }
        qWarning() << "no entry" << name << "in" << menuName;
        return nullptr;
    }
    // Emits the entry's signal by name, so the menu need not be open and no mouse position is
    // involved. The enabled state is not looked at here; tests that care about it read the
    // property themselves. The result is false when the entry is not found.
    bool trigger(const QString &name, const QString &menuName = {})
    {
        QObject *item = menuName.isEmpty() ? entry(name) : menuEntry(menuName, name);
        return item && QMetaObject::invokeMethod(item, "triggered");
    }
    // The menus make their entries once the window has shown a frame: a test reads them after.
    bool menusHaveEntries()
    {
        // One menu without its entries is enough for false, and so is a root item that does not
        // exist yet. That makes the function usable as a condition to poll.
        for (const char *name : { "fileMenu", "loggerMenu", "viewMenu", "helpMenu" }) {
            QObject *menu = main() ? main()->findChild<QObject *>(QLatin1String(name)) : nullptr;
            if (!menu || !menu->property("entriesCreated").toBool())
                return false;
        }
        return true;
    }
    // Null means either that the QML did not load or that the menus were still empty when the
    // default wait of qWaitFor ran out. Callers wrap the call in QVERIFY, so a test stops here
    // instead of failing later on a missing entry.
    QQuickItem *loadMain(QSize size = QSize(1280, 800))
    {
        QQuickItem *view = ui->load("import Zelkor.Shell\nMain { anchors.fill: parent }", size);
        if (view && !QTest::qWaitFor([this] { return menusHaveEntries(); }))
            return nullptr;
        return view;
    }

private slots:
    void initTestCase()
    {
        // The QML types have to be registered before the first view that uses them is loaded. The
        // catalogue is built once because the tests do not change it.
        zktest::registerMainViewTypes();
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(1, "Vehicle Speed", "km/h", 1)));
        QVERIFY(catalogue->load());
    }
    // Also called directly by releaseNotesOpenOncePerNewHistory to simulate a second window, so it
    // must be able to replace objects that are already there.
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        auto document = std::make_shared<api::HalvoranClientConfig>();
        // Two windows with different layouts: the view under test is window 0, and window 1 shows
        // whether a change spills over.
        document->add_windows()->set_layout("quad");
        document->add_windows()->set_layout("hsplit");
        ui->presenter->setBinaryClientConfiguration(document);
        secrets = std::make_shared<zktest::MemorySecretStore>();
        // One instance for both users, so that the settings and the saved credentials sit on the
        // same secret store.
        auto protectedSettings = std::make_shared<ProtectedSettings>(secrets);
        settings = std::make_unique<SettingsPresenter>(protectedSettings);
        vehicles = std::make_unique<SavedCredentialsModel>(protectedSettings);
        store = std::make_unique<RealtimeChannelData>(catalogue->manager());
        alerts = std::make_unique<ChannelAlertPresenter>(store.get(), catalogue->manager(),
                                                         ui->presenter.get(), settings.get());
        // An empty player keeps alerts silent during the run.
        alerts->setSoundPlayer([] {});
        logger = std::make_unique<DataLogger>(catalogue->manager());
        loggerPresenter = std::make_unique<DataLoggerPresenter>(logger.get(), catalogue->manager());
        telemetry = std::make_unique<TelemetryClient>();
        text = std::make_unique<TextClient>();
        voice = std::make_unique<VoiceClient>(std::make_unique<SilentAudio>());
        liveData = std::make_unique<LiveDataListModel>(catalogue->manager(), nullptr);
        liveEvents = std::make_unique<LiveEventListModel>(catalogue->manager());
        bookmarks = std::make_unique<BookmarkRecorder>();

        QQmlContext *context = ui->view->rootContext();
        // Makes the loaded view window 0, the one with the quad layout.
        context->setContextProperty(QStringLiteral("windowIndex"), 0);
        context->setContextProperty(QStringLiteral("isBetaBuild"), false);
        // The entries with nullptr are published on purpose: the name then resolves to null in
        // QML, whereas an undefined name would raise a ReferenceError. Tests that need a real
        // object publish it over the null before calling loadMain.
        for (const auto &[name, object] :
             std::initializer_list<std::pair<const char *, QObject *>> {
                 { "settingsPresenter", settings.get() },
                 { "savedCredentialsModel", vehicles.get() },
                 { "channelManager", catalogue->manager() },
                 { "channelAlertPresenter", alerts.get() },
                 { "dataLoggerPresenter", loggerPresenter.get() },
                 { "telemetryClient", telemetry.get() },
                 { "textClient", text.get() },
                 { "voiceClient", voice.get() },
                 { "liveDataListModel", liveData.get() },
                 { "liveEventListModel", liveEvents.get() },
                 { "sessionBookmarkPresenter", bookmarks.get() },
                 { "releaseNotesPresenter", nullptr },
                 { "realtimeChannelData", store.get() },
                 { "workspace", nullptr },
                 { "clientSetupPackPresenter", nullptr },
                 { "screenMousePosition", nullptr },
             })
            context->setContextProperty(QString::fromLatin1(name), object);
    }
    void cleanup()
    {
        // The view goes first because its bindings refer to everything below. The rest follows in
        // reverse order of creation: the logger presenter before its logger, and the alerts before
        // the channel store and the settings they were given as plain pointers.
        ui.reset();
        bookmarks.reset();
        liveEvents.reset();
        liveData.reset();
        voice.reset();
        text.reset();
        telemetry.reset();
        loggerPresenter.reset();
        logger.reset();
        alerts.reset();
        store.reset();
        vehicles.reset();
        settings.reset();
        secrets.reset();
    }

    void mainViewShowsItsParts()
    {
        QVERIFY(loadMain());
        QQuickItem *title = ui->findInScene("titleBar");
        QVERIFY(title);
        // The fixed heights of the title bar and the menu row are part of what is checked, so a
        // change to the design has to be made here too.
        QCOMPARE(title->height(), 26.0);
        QCOMPARE(title->property("title").toString(), "ZelkorTest Views - ");
        QCOMPARE(ui->findInScene("menuRow")->height(), 30.0);
        // init publishes isBetaBuild as false, so the badge must not be in the scene.
        QVERIFY(!ui->findInScene("betaBadge"));
        QCOMPARE(ui->findInScene("telemetryText")->property("text").toString(),
                 "Telemetry Disconnected");
        QCOMPARE(ui->findInScene("voiceText")->property("text").toString(), "Voice Disconnected");
        // Every part of the tool bar lies inside its cell, the text of the telemetry status
        // before its tower icon, both in the status colour; texts give way in a narrow window.
        for (const QSize size : { QSize(1280, 800), QSize(900, 600) }) {
            ui->view->resize(size);
            // The resize reaches the root item through the event loop. Measuring before its width
            // has followed would test the old geometry.
            QTRY_COMPARE(main()->width(), double(size.width()));
            QQuickItem *bar = ui->findInScene("toolBar");
            // The parts have different parents, so both rectangles are mapped to scene coordinates
            // before they are compared.
            const QRectF cell = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            for (const char *name : { "pauseButton", "alertBell", "telemetryIcon", "voiceIcon",
                                      "chatIcon", "openChatButton" }) {
                QQuickItem *part = ui->findInScene(QString::fromLatin1(name));
                QVERIFY2(part, name);
                const QRectF r = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
                // The width is checked as well, because a part squeezed to nothing would still lie
                // inside the cell.
                QVERIFY2(part->width() > 0 && cell.contains(r), name);
            }
        }
        QQuickItem *telemetryText = ui->findInScene("telemetryText");
        QQuickItem *tower = ui->findInScene("telemetryIcon");
        QVERIFY(telemetryText->mapToScene(QPointF()).x() < tower->mapToScene(QPointF()).x());
        QCOMPARE(tower->property("codePoint").toString(), QString(QChar(0xebba)));
        QCOMPARE(telemetryText->property("color"), tower->property("color"));
        // Neither link is connected in this test, and the disconnected state is drawn in the
        // disabled foreground colour.
        QCOMPARE(tower->property("color").value<QColor>(),
                 ui->style("colorForegroundDisabled").value<QColor>());
        // Back to the first size, so that the rendered picture does not depend on the last pass of
        // the loop.
        ui->view->resize(1280, 800);
        QTRY_COMPARE(main()->width(), 1280.0);
        QCOMPARE(ui->findInScene("liveDrawer")->property("title").toString(), "Live Data");
        // The quad layout of window 0 with its four default panels.
        QTRY_VERIFY(ui->findInScene("panel3"));
        QCOMPARE(ui->findInScene("panel3")->property("shownType").toString(), "gauges");
        QVERIFY(ui->render(QStringLiteral("Main")));
    }

    void broadcastModeInAndOut()
    {
        QVERIFY(loadMain());
        QQuickItem *drawer = ui->findInScene("liveDrawer");
        QVERIFY(!drawer->property("isClosed").toBool());
        // Starts from a maximized window, so that leaving broadcast mode can be seen to restore
        // that state and not merely some windowed one.
        ui->view->showMaximized();
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);

        // The window's own keys: nothing needs to hold the focus.
        ui->key(Qt::Key_F11);
        QVERIFY(main()->property("broadcastMode").toBool());
        // Broadcast mode closes the drawer by itself. It was open before, so it has to be open
        // again after the second F11.
        QVERIFY(drawer->property("isClosed").toBool());
        QTRY_COMPARE(ui->view->visibility(), QWindow::FullScreen);
        QVERIFY(!ui->findInScene("titleBar"));
        QVERIFY(!ui->findInScene("menuRow"));
        QQuickItem *hint = ui->findInScene("broadcastHint");
        QVERIFY(hint);
        QVERIFY(ui->render(QStringLiteral("Main-broadcast")));

        ui->key(Qt::Key_F11);
        QVERIFY(!main()->property("broadcastMode").toBool());
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);
        QVERIFY(!drawer->property("isClosed").toBool());

        // Escape leaves too; a window that was full screen comes back windowed, the drawer as
        // it was.
        ui->findInScene("drawerToggle");
        // This time the drawer is closed before the mode is entered. Leaving must keep it closed,
        // which shows that the earlier state is restored and the drawer is not simply opened.
        QMetaObject::invokeMethod(drawer, "toggle");
        QVERIFY(drawer->property("isClosed").toBool());
        // Full screen before the mode starts is the special case: restoring it would leave the
        // window looking as if the mode had not ended, so Windowed is expected.
        ui->view->showFullScreen();
        QTRY_COMPARE(ui->view->visibility(), QWindow::FullScreen);
        ui->key(Qt::Key_F11);
        QVERIFY(main()->property("broadcastMode").toBool());
        ui->key(Qt::Key_Escape);
        QVERIFY(!main()->property("broadcastMode").toBool());
        QTRY_COMPARE(ui->view->visibility(), QWindow::Windowed);
        QVERIFY(drawer->property("isClosed").toBool());
        // The setting still holds the user's own choice after the mode has closed and released the
        // drawer.
        QVERIFY(settings->liveDrawerClosed());
    }

    void drawerStateIsSharedThroughTheSettings()
    {
        // Set before loading, so the drawer has to take its first state from the settings.
        settings->set_liveDrawerClosed(true);
        QVERIFY(loadMain());
        QQuickItem *drawer = ui->findInScene("liveDrawer");
        QVERIFY(drawer->property("isClosed").toBool());
        QMetaObject::invokeMethod(drawer, "toggle");
        // Read straight after the toggle without waiting: the drawer writes its state at once, not
        // on a later pass of the event loop.
        QVERIFY(!settings->liveDrawerClosed());
        // Another window closes it.
        settings->set_liveDrawerClosed(true);
        QVERIFY(drawer->property("isClosed").toBool());
    }

    // Drags a split handle at `from` by `by` in small steps, as a hand does.
    void drag(QPoint from, QPoint by)
    {
        // This helper stands among the private slots, but Qt Test runs only slots without
        // parameters, so it is not taken for a test.
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
        // The steps are fractions of the whole way: for by = (-60, 0) the pointer moves 6 pixels
        // at a time, and step 10 lands exactly where the button is released.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(ui->view.get(), from + by * step / 10);
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + by);
    }

    void drawerWidthIsWrittenOnDragOnly()
    {
        // The settings store outlives each test: an earlier one may have closed the drawer.
        settings->set_liveDrawerClosed(false);
        // A width set before loading becomes the drawer's starting width. The comparison allows
        // one pixel for the rounding of the layout.
        settings->set_liveDrawerWidth(400);
        QVERIFY(loadMain());
        QQuickItem *drawer = ui->findInScene("liveDrawer");
        QTRY_VERIFY2(qAbs(drawer->width() - 400) <= 1,
                     qPrintable(QString::number(drawer->width())));

        // The window narrowing moves nothing into the settings.
        ui->view->resize(1100, 800);
        QTRY_COMPARE(main()->width(), 1100.0);
        // There is no event to wait for when nothing should happen, so a late write gets 50 ms to
        // show itself.
        QTest::qWait(50);
        QCOMPARE(settings->liveDrawerWidth(), 400.0);

        // The handle lies just left of the drawer; dragging it left widens the drawer.
        const QPointF edge = drawer->mapToScene(QPointF(0, drawer->height() / 2));
        // Pressing 2 pixels left of the drawer's edge hits the split handle and not the drawer.
        // Moving 60 pixels left turns 400 into about 460; the tolerance of 3 covers the distance
        // lost before the drag takes hold.
        drag(QPoint(int(edge.x()) - 2, int(edge.y())), QPoint(-60, 0));
        QTRY_VERIFY2(qAbs(settings->liveDrawerWidth() - 460) <= 3,
                     qPrintable(QString::number(settings->liveDrawerWidth())));
        // Whatever the exact result of the drag, the stored width must be the one on screen.
        QCOMPARE(settings->liveDrawerWidth(), drawer->width());

        // Closing shrinks the drawer to its strip; that width is no choice of the user's, and a
        // drag of the closed drawer's split writes nothing either.
        const double open = settings->liveDrawerWidth();
        QMetaObject::invokeMethod(drawer, "toggle");
        // Below 20 pixels just the strip is left. Waiting for it makes sure the shrinking has
        // happened before the setting is compared.
        QTRY_VERIFY(drawer->width() < 20);
        QCOMPARE(settings->liveDrawerWidth(), open);
        const QPointF closedEdge = drawer->mapToScene(QPointF(0, drawer->height() / 2));
        // Pulls the closed drawer's edge 80 pixels to the left. Neither the stored width nor the
        // strip may follow.
        drag(QPoint(int(closedEdge.x()) - 2, int(closedEdge.y())), QPoint(-80, 0));
        QTest::qWait(50);
        QCOMPARE(settings->liveDrawerWidth(), open);
        QVERIFY(drawer->width() < 20);
    }

    void liveListHeightIsWrittenOnDragOnly()
    {
        // As in the width test, an earlier test may have left the drawer closed, and a closed
        // drawer would not give the list its stored height.
        settings->set_liveDrawerClosed(false);
        settings->set_liveValuesListHeight(300);
        QVERIFY(loadMain());
        QQuickItem *list = ui->findInScene("liveDataLoader");
        QVERIFY(list);
        QTRY_VERIFY2(qAbs(list->height() - 300) <= 1, qPrintable(QString::number(list->height())));

        // Takes 100 pixels of height from the window. The split has to absorb that without passing
        // it on to the settings.
        ui->view->resize(1280, 700);
        QTRY_COMPARE(main()->height(), 700.0);
        QTest::qWait(50);
        QCOMPARE(settings->liveValuesListHeight(), 300.0);

        // The handle lies just below the live-data panel; dragging it down grows the panel.
        const QPointF bottom = list->mapToScene(QPointF(list->width() / 2, list->height()));
        // Starts 2 pixels below the panel to catch the handle. 300 plus a drag of 80 gives about
        // 380, again within 3 pixels.
        drag(QPoint(int(bottom.x()), int(bottom.y()) + 2), QPoint(0, 80));
        QTRY_VERIFY2(qAbs(settings->liveValuesListHeight() - 380) <= 3,
                     qPrintable(QString::number(settings->liveValuesListHeight())));
        QCOMPARE(settings->liveValuesListHeight(), list->height());
        // The event panel below keeps its 200 pixels: the drag stops there.
        const QPointF lower = list->mapToScene(QPointF(list->width() / 2, list->height()));
        // Pulls much further than there is room: about 380 + 400 would be 780 in a window 700
        // high. The minimum height of the event panel must win, and the setting must hold the
        // height really reached, not the one asked for.
        drag(QPoint(int(lower.x()), int(lower.y()) + 2), QPoint(0, 400));
        QTRY_VERIFY(ui->findInScene("liveEventLoader")->height() >= 200);
        QCOMPARE(settings->liveValuesListHeight(), list->height());
    }

    void ctrlBAddsABookmark()
    {
        QVERIFY(loadMain());
        ui->key(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(bookmarks->labels, QStringList { "Bookmark" });
        // The shortcut and the menu entry lead to the same action, so the second label comes from
        // the entry.
        QVERIFY(trigger("addBookmarkEntry"));
        QCOMPARE(bookmarks->labels.size(), 2);
        // A held key repeats: one bookmark only.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QStringLiteral("b"),
                         true);
        QCoreApplication::sendEvent(ui->view.get(), &repeat);
        QCOMPARE(bookmarks->labels.size(), 2);

        // With a popup open and holding the focus, the key still reaches the window.
        QVERIFY(trigger("connectionSettingsEntry"));
        QObject *popup = entry("connectionPopup");
        QVERIFY(popup);
        // Waits until the popup is fully open; before that the key press would not test the case
        // of a popup holding the focus.
        QTRY_VERIFY(popup->property("opened").toBool());
        ui->key(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(bookmarks->labels.size(), 3);
        QVERIFY(popup->property("opened").toBool());
    }

    void loggerFileEntriesOnlyWhilePaused()
    {
        QVERIFY(loadMain());
        const QStringList whilePaused { "defaultWindowEntry", "clearLogEntry", "saveLogEntry",
                                        "saveWindowEntry", "loadLogEntry" };
        // Set explicitly, so the first half does not depend on the state the presenter starts in.
        loggerPresenter->set_paused(false);
        for (const QString &name : whilePaused)
            QVERIFY2(!entry(name)->property("enabled").toBool(), qPrintable(name));
        QCOMPARE(entry("pauseEntry")->property("text").toString(), "Pause Logging");
        // One entry does both: it pauses the logger and then offers to resume, which the change of
        // its text shows.
        QVERIFY(trigger("pauseEntry"));
        QVERIFY(loggerPresenter->paused());
        for (const QString &name : whilePaused)
            QVERIFY2(entry(name)->property("enabled").toBool(), qPrintable(name));
        QCOMPARE(entry("pauseEntry")->property("text").toString(), "Resume Logging");
        // 10000 ms is the default window that defaultWindowTakesPositiveNumbersOnly also relies
        // on.
        QCOMPARE(entry("defaultWindowEntry")->property("text").toString(),
                 "Set Default Window (ms): 10000");
    }

    // Clearing wipes the whole session: the entry asks first, and only Clear clears.
    void clearLoggedDataAsksFirst()
    {
        QVERIFY(loadMain());
        // Two calls with different times make two rows, hence the length of 2 that has to survive
        // each refusal below.
        logger->logValues(1000, { { ZelkorId(1), 10.0 } });
        logger->logValues(1100, { { ZelkorId(1), 11.0 } });
        // The clear entry is enabled only while the logger is paused, so the test puts it in the
        // state in which a user could reach the entry.
        loggerPresenter->set_paused(true);
        QCOMPARE(logger->length(), 2);
        QVERIFY(trigger("clearLogEntry"));
        QQuickItem *no = nullptr;
        // The assignment inside the macro is intended: the lookup is repeated until the dialog is
        // in the scene, and the item found is kept for the click.
        QTRY_VERIFY((no = ui->findInScene("confirmNo")));
        QCOMPARE(ui->findInScene("confirmMessage")->property("text").toString(),
                 "Clear all logged data? The recording cannot be brought back.");
        // With the question on screen and no answer given, the data must still be there.
        QCOMPARE(logger->length(), 2);
        QVERIFY(ui->render(QStringLiteral("clearlogconfirm")));
        ui->click(no);
        QTRY_VERIFY(!ui->findInScene("confirmNo"));
        QCOMPARE(logger->length(), 2);

        QVERIFY(trigger("clearLogEntry"));
        QTRY_VERIFY(ui->findInScene("confirmYes"));
        // Escape counts as No, just like the button.
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!ui->findInScene("confirmYes"));
        QCOMPARE(logger->length(), 2);

        QVERIFY(trigger("clearLogEntry"));
        QQuickItem *yes = nullptr;
        QTRY_VERIFY((yes = ui->findInScene("confirmYes")));
        QCOMPARE(yes->property("text").toString(), "Clear");
        ui->click(yes);
        // The count is polled, as the clearing may finish after the click has returned.
        QTRY_COMPARE(logger->length(), 0);
    }

    // A log save runs on its worker: the window shows what it does, how far it is and the time
    // left, and the result comes as a toast.
    void logSaveShowsItsProgress()
    {
        QVERIFY(loadMain());
        QList<std::pair<ZelkorId, QVariant>> b;
        // 200 channels by 20000 rows make 4 million values, enough for the save to run long enough
        // for its progress to be seen. The ids run from 100 to 299.
        for (int c = 0; c < 200; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(100 + c)), 0.0 });
        for (int r = 0; r < 20000; ++r) {
            // Gives changing values from 0 to 400.0 instead of constant columns. For row 1,
            // channel 2 it is (3 + 22) % 4001 / 10 = 2.5. The batch is reused, so just the values
            // are replaced for each row.
            for (int c = 0; c < 200; ++c)
                b[c].second = double((r * 3 + c * 11) % 4001) / 10;
            // The rows are 10 ms apart, from 0 to 199990 ms.
            logger->logValues(qulonglong(10 * r), b);
        }
        loggerPresenter->set_paused(true);
        QTemporaryDir dir;
        // Both spies have to exist before the save starts, or a quick result could be missed.
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        QSignalSpy done(loggerPresenter.get(), &DataLoggerPresenter::fileTaskFinished);
        QVariant started;
        // Calls the menu's function directly with a file URL, so no file dialog has to be
        // operated. The returned true means the save has started, not that it has finished.
        QVERIFY(QMetaObject::invokeMethod(
            entry("mainMenu"), "saveLog", Q_RETURN_ARG(QVariant, started),
            Q_ARG(QVariant, QUrl::fromLocalFile(dir.filePath(QStringLiteral("session.dlf")))),
            Q_ARG(QVariant, false)));
        QVERIFY(started.toBool());
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = ui->findInScene("fileTaskProgress")));
        QCOMPARE(ui->findInScene("fileTaskText")->property("text").toString(),
                 "Saving session.dlf");
        // Either an estimate of the remaining time appears, or the save is over before there was
        // one. Both let the test go on.
        QTRY_VERIFY(loggerPresenter->fileTaskRemainingMs() >= 0 || done.count() > 0);
        // The remaining time can be read only while the task is running, so a machine that was
        // quick enough skips this part.
        if (done.isEmpty()) {
            QVERIFY(ui->findInScene("fileTaskRemaining")
                        ->property("text")
                        .toString()
                        .contains(QLatin1String("left")));
            QVERIFY(ui->render(QStringLiteral("filetaskprogress")));
        }
        // wait() sees only a signal that arrives from now on. The count covers a save that had
        // ended before this line.
        QVERIFY(done.wait(120000) || done.count() == 1);
        QVERIFY(done.first().at(0).toBool());
        QTRY_VERIFY(!ui->findInScene("fileTaskProgress"));
        // The toast names the file without its folder, and it is the last one requested.
        QCOMPARE(toasts.last().at(0).toString(), "Saved log: session.dlf");
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("session.dlf"))));
    }

    void connectionEntriesFollowTheLinks()
    {
        QVERIFY(loadMain());
        // With no link connected, the connect entry of each kind is enabled and its disconnect
        // entry is not.
        QVERIFY(entry("connectEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectEntry")->property("enabled").toBool());
        QVERIFY(entry("connectVoiceEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectVoiceEntry")->property("enabled").toBool());
        QVERIFY(entry("connectTextEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectTextEntry")->property("enabled").toBool());
    }

    // Without SSL the bearer header carries the password as it is: sending it to another machine
    // needs the user's Yes, sending it to this one does not. 0.0.0.0 reaches this machine's
    // loopback server but is not written as this machine, so it stands for a remote host.
    void clearTextCredentialsAskFirst_data()
    {
        // The answer is empty where no question is expected. The number of requests is what
        // reaches the server in the end: 0 after a refusal, 1 when the connection goes ahead.
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("requests");
        QTest::newRow("loopback address goes at once") << "127.0.0.1" << false << false << "" << 1;
        QTest::newRow("localhost goes at once") << "localhost" << false << false << "" << 1;
        QTest::newRow("other host, cancel sends nothing")
            << "0.0.0.0" << false << true << "no" << 0;
        QTest::newRow("other host, escape sends nothing")
            << "0.0.0.0" << false << true << "escape" << 0;
        QTest::newRow("other host, yes connects") << "0.0.0.0" << false << true << "yes" << 1;
    }
    void clearTextCredentialsAskFirst()
    {
        QFETCH(QString, host);
        QFETCH(bool, ssl);
        QFETCH(bool, asks);
        QFETCH(QString, answer);
        QFETCH(int, requests);
        // A local server stands at the far end in each row, so a request sent against the user's
        // answer would really be counted.
        zktest::TestHttpServer server;
        QVERIFY(server.listen());
        // The port is part of the host text and is chosen by the server, so the question has to
        // recognise this machine with a port attached.
        telemetry->set_host(host + ":" + QString::number(server.port()));
        telemetry->set_useSSL(ssl);
        telemetry->set_username(QStringLiteral("car7"));
        telemetry->set_password(QStringLiteral("secret"));
        // Loads the settings view on its own. The publishing done in init is enough for it, and no
        // menu is needed.
        QVERIFY(ui->loadView(QStringLiteral("SettingsView"), {}, QSize(600, 280)));
        ui->click(ui->findInScene("connectButton"));
        if (asks) {
            QTRY_VERIFY(ui->findInScene("confirmMessage"));
            // The question has to name the host, so that the user can see where the password would
            // go.
            QVERIFY(ui->findInScene("confirmMessage")
                        ->property("text")
                        .toString()
                        .contains(telemetry->host()));
            if (answer == "escape")
                ui->key(Qt::Key_Escape);
            else
                ui->click(ui->findInScene(answer == "yes" ? "confirmYes" : "confirmNo"));
            QTRY_VERIFY(!ui->findInScene("confirmMessage"));
        } else {
            QVERIFY(!ui->findInScene("confirmMessage"));
        }
        if (requests > 0) {
            // The request arrives through the event loop and has to be waited for, and its path
            // shows that it is the subscription.
            QTRY_COMPARE(server.requests().size(), requests);
            QCOMPARE(server.requests().first().path(), QStringLiteral("/subscribe"));
        } else {
            // An absent request cannot be waited for. 200 ms is the time a wrongly sent one is
            // given to arrive.
            QTest::qWait(200);
            QCOMPARE(server.requests().size(), 0);
        }
        // Ends the link before the local server goes out of scope; the client itself lives on
        // until cleanup.
        telemetry->disconnect();
    }

    // The File menu's connect entries ask the same way.
    void connectEntriesAskFirst()
    {
        // A host that is not this machine together with SSL off is the combination that triggers
        // the question.
        voice->set_voiceHost(QStringLiteral("eu.voice.halvoran.example"));
        voice->set_voiceUseSSL(false);
        QVERIFY(loadMain());
        QVERIFY(trigger("connectVoiceEntry"));
        QTRY_VERIFY(ui->findInScene("confirmMessage"));
        QVERIFY(ui->findInScene("confirmMessage")
                    ->property("text")
                    .toString()
                    .contains("eu.voice.halvoran.example"));
        QVERIFY(ui->render(QStringLiteral("ClearTextConfirm")));
        ui->click(ui->findInScene("confirmNo"));
        QTRY_VERIFY(!ui->findInScene("confirmMessage"));
        // After No the voice link must not have been opened.
        QVERIFY(!voice->connected());
    }

    // Every entry of the menus shows its whole text.
    void menuEntriesAreNotCutOff_data()
    {
        QTest::addColumn<QString>("menuName");
        QTest::newRow("File") << "fileMenu";
        QTest::newRow("Logger") << "loggerMenu";
        QTest::newRow("View") << "viewMenu";
    }
    void menuEntriesAreNotCutOff()
    {
        QFETCH(QString, menuName);
        QVERIFY(loadMain());
        QObject *menu = entry(menuName);
        // The menu is opened so that its entries are laid out at their real width; before that the
        // truncated flag would say little.
        QVERIFY(QMetaObject::invokeMethod(menu, "open"));
        QTRY_VERIFY(menu->property("opened").toBool());
        const int count = menu->property("count").toInt();
        // Guards the loop: an empty menu would otherwise pass without a single check.
        QVERIFY(count > 3);
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            QQuickItem *label
                = item ? item->property("contentItem").value<QQuickItem *>() : nullptr;
            // Entries whose content item is missing or has no truncated property, such as
            // separators, have no text to cut off and are skipped.
            if (!label || !label->property("truncated").isValid())
                continue;
            QVERIFY2(!label->property("truncated").toBool(),
                     qPrintable(label->property("text").toString()));
        }
        if (menuName == "viewMenu")
            QVERIFY(ui->render(QStringLiteral("ViewMenu")));
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
    }

    void languageEntriesAreRadioEntries()
    {
        // The stored locale carries a country, while the entries carry the language alone: "de_DE"
        // has to check the entry "de".
        settings->set_locale(QStringLiteral("de_DE"));
        QVERIFY(loadMain());
        const QStringList codes { "en", "ja", "es", "zh", "fr", "de", "pt", "it", "ru", "ko" };
        // Compares each entry with the expected state, so a second checked entry fails as well as
        // a missing one.
        for (const QString &code : codes)
            QCOMPARE(menuEntry("languageMenu", "language_" + code)->property("checked").toBool(),
                     code == "de");
        QCOMPARE(menuEntry("languageMenu", "language_pt")->property("text").toString(),
                 "(Português) Portuguese");
        // Choosing an entry stores its bare code, without a country. The check mark then has to
        // move from German to Japanese.
        QVERIFY(trigger("language_ja", "languageMenu"));
        QCOMPARE(settings->locale(), "ja");
        QTRY_VERIFY(menuEntry("languageMenu", "language_ja")->property("checked").toBool());
        QVERIFY(!menuEntry("languageMenu", "language_de")->property("checked").toBool());
    }

    void layoutEntryWritesThisWindowOnly()
    {
        QVERIFY(loadMain());
        // The check mark comes from the document: init gave window 0 the quad layout.
        QVERIFY(menuEntry("layoutMenu", "layout_quad")->property("checked").toBool());
        QVERIFY(trigger("layout_vsplit", "layoutMenu"));
        QCOMPARE(doc()->windows(0).layout(), "vsplit");
        // Window 1 keeps the layout from init, so the entry wrote to the window it belongs to.
        QCOMPARE(doc()->windows(1).layout(), "hsplit");
        // Going from four panels to two removes panel2, while panel1 stays. The scene is polled
        // because the old panels go away later than the document changes.
        QTRY_VERIFY(!ui->findInScene("panel2"));
        QVERIFY(ui->findInScene("panel1"));
        // The number of windows is kept in the settings, unlike the layout, which is kept in the
        // client document.
        QVERIFY(trigger("windowCount_3", "windowCountMenu"));
        QCOMPARE(settings->windowCount(), 3);
    }

    void defaultWindowTakesPositiveNumbersOnly_data()
    {
        // For refused input the expected value is the untouched default of 10000.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("expected");
        QTest::newRow("positive") << "2500" << 2500.0;
        QTest::newRow("fraction") << "12.5" << 12.5;
        QTest::newRow("negative") << "-5" << 10000.0;
        QTest::newRow("zero") << "0" << 10000.0;
        QTest::newRow("text") << "abc" << 10000.0;
        QTest::newRow("empty") << "" << 10000.0;
    }
    void defaultWindowTakesPositiveNumbersOnly()
    {
        QFETCH(QString, typed);
        QFETCH(double, expected);
        QVERIFY(loadMain());
        // The entry for the default window is available only while logging is paused.
        loggerPresenter->set_paused(true);
        QVERIFY(trigger("defaultWindowEntry"));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = ui->findInScene("windowDurationInput")));
        QQuickItem *field = ViewFixture::findIn(input, "field");
        // The popup has to give the focus to the field by itself, since the typing below goes to
        // whatever holds it.
        QTRY_VERIFY(field->hasActiveFocus());
        // Removes the text already in the field, so that the typed text replaces it. In the empty
        // row Return is then pressed on a blank field.
        field->setProperty("text", QString());
        ui->typeText(typed);
        ui->key(Qt::Key_Return);
        QCOMPARE(loggerPresenter->defaultRealTimeWindowMs(), expected);
        // Refusal is derived from the expected value, so a row for accepted input must not use
        // 10000 itself.
        const bool refused = expected == 10000.0;
        QCOMPARE(input->property("hasError").toBool(), refused);
        // A refused value keeps the popup open.
        QTRY_COMPARE(ui->findInScene("windowDurationInput") != nullptr, refused);
    }

    void failedLogSaveShowsAnErrorToast()
    {
        QVERIFY(loadMain());
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        QObject *menu = entry("mainMenu");
        QVariant saved;
        // On Linux /dev/full is a device and not a folder, so no file can be created below it and
        // the save has to fail, whatever rights the user has.
        QVERIFY(QMetaObject::invokeMethod(
            menu, "saveLog", Q_RETURN_ARG(QVariant, saved),
            Q_ARG(QVariant, QUrl::fromLocalFile("/dev/full/missing/run.dlf")),
            Q_ARG(QVariant, false)));
        // A file that cannot be opened is reported at once through the return value, so the toast
        // can be counted without waiting.
        QCOMPARE(saved.toBool(), false);
        QCOMPARE(toasts.count(), 1);
        // The file name and the system's reason.
        const QString text = toasts.first().at(0).toString();
        // The length is compared with the text that has empty brackets, so a message without any
        // reason in it fails.
        QVERIFY2(text.startsWith("Failed to save log: run.dlf (") && text.endsWith(")")
                     && text.size() > QStringLiteral("Failed to save log: run.dlf ()").size(),
                 qPrintable(text));
        QCOMPARE(toasts.first().at(1).toInt(), int(ToastManager::Error));
    }

    // Importing a setup pack replaces the maths, tables and channels: it asks first, and No
    // keeps the working set as it is.
    void setupPackImportAsksFirst()
    {
        ClientSetupPackPresenter packs(ui->presenter.get());
        // Replaces the null that init published. It has to happen before loadMain, so that the
        // view starts out with a real presenter.
        ui->publish(QStringLiteral("clientSetupPackPresenter"), &packs);
        QVERIFY(loadMain());
        QTemporaryDir dir;
        const QString file = QUrl::fromLocalFile(dir.filePath("car.zkmtc")).toString();
        // The version of the maths serves as a marker. 7 goes into the exported pack and the
        // working set then moves on to 9, so reading it tells which of the two is in force.
        doc()->mutable_math()->set_version(7);
        QCOMPARE(packs.exportSetupPack(file), QString());
        doc()->mutable_math()->set_version(9);

        QObject *menu = entry("mainMenu");
        QVariant found;
        // Asks the menu for its dialog object by name, so that the choice of a file can be played
        // without operating a dialog on screen.
        QVERIFY(QMetaObject::invokeMethod(menu, "fileDialog", Q_RETURN_ARG(QVariant, found),
                                          Q_ARG(QVariant, QStringLiteral("importPackDialog"))));
        QObject *dialog = found.value<QObject *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("title").toString(), "Import Setup Pack");
        // Plays the user's part: sets the chosen file, emits accepted and waits for the question,
        // which must say that the step cannot be undone.
        const auto choose = [&] {
            QVERIFY(dialog->setProperty("selectedFile", QUrl(file)));
            QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
            QTRY_VERIFY(ui->findInScene("confirmMessage"));
            QVERIFY(ui->findInScene("confirmMessage")
                        ->property("text")
                        .toString()
                        .contains("cannot be undone"));
        };
        choose();
        // Choosing the file alone changes nothing; the import waits for the answer.
        QCOMPARE(doc()->math().version(), 9u);
        QVERIFY(ui->render(QStringLiteral("SetupPackImportConfirm")));
        ui->click(ui->findInScene("confirmNo"));
        QTRY_VERIFY(!ui->findInScene("confirmMessage"));
        QCOMPARE(doc()->math().version(), 9u);

        // The same dialog is used a second time, so a refusal must not keep it from working again.
        choose();
        ui->click(ui->findInScene("confirmYes"));
        QTRY_COMPARE(doc()->math().version(), 7u);
    }

    void connectionSettingsCustomRule()
    {
        // This host is not one of the offered servers, so the choice has to show "Custom" and
        // leave the host field open for editing.
        telemetry->set_host(QStringLiteral("car.example:9000"));
        QQuickItem *view = ui->loadView(QStringLiteral("SettingsView"), {}, QSize(600, 280));
        QVERIFY(view);
        QCOMPARE(ui->findInScene("title")->property("text").toString(), "Connection Settings");
        QQuickItem *choice = ui->findInScene("serverChoice");
        QCOMPARE(choice->property("labelWidth").toInt(), 120);
        QCOMPARE(choice->property("currentText").toString(), "Custom");
        QCOMPARE(choice->property("count").toInt(), 4);
        QVERIFY(ui->findInScene("hostInput")->isEnabled());
        // Emits the signal that a user's selection would send. Index 1 is an offered server: its
        // host is written to the client, and the field is locked because the address is no longer
        // free text.
        QVERIFY(QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, 1)));
        QCOMPARE(telemetry->host(), "na.telemetry.halvoran.example");
        QTRY_VERIFY(!ui->findInScene("hostInput")->isEnabled());
        QCOMPARE(ui->findInScene("sslBox")->property("text").toString(), "Use SSL");
        QVERIFY(ui->render(QStringLiteral("SettingsView")));
    }
    // The notes are fetched when the window opens, the popup opens by itself only for a history
    // this user has not seen, and Help > Release Notes shows the fetched entries at once.
    void releaseNotesOpenOncePerNewHistory()
    {
        zktest::TestHttpServer server;
        QVERIFY(server.listen());
        zktest::TestHttpServer::Response reply;
        // Two entries, the second with awkward content: markup in the version, a publishing time
        // that is no date and empty known issues. Both still have to be listed.
        reply.body = "{\"items\":[{\"version\":\"0.2.0\",\"channel\":\"beta\",\"published_at\":"
                     "\"2025-02-03T10:00:00Z\",\"release_notes\":\"# Fixes\\nFaster plots\","
                     "\"known_issues\":\"Voice echo\"},{\"version\":\"<img src=x>0.1.0\","
                     "\"channel\":\"stable\",\"published_at\":\"soon\",\"release_notes\":\"n\","
                     "\"known_issues\":\"\"}]}";
        server.route("/api/v1/products/halvoran/release-history", reply);
        // Both values live in QSettings and outlast a run. Removing the hash makes the history
        // count as unseen, and the base URL sends the presenter to the local server; both are set
        // before the presenter is created.
        QSettings().remove(QStringLiteral("releaseNotes/manifestHash"));
        QSettings().setValue(QStringLiteral("releaseNotes/baseUrl"), server.url().toString());
        auto presenter = std::make_unique<ReleaseNotesPresenter>(QStringLiteral("halvoran"), false);
        ui->publish(QStringLiteral("releaseNotesPresenter"), presenter.get());

        QVERIFY(loadMain());
        QObject *popup = entry("releaseNotesPopup");
        QTRY_VERIFY(popup->property("opened").toBool());
        // Opening the window fetches the history once; the later count of 3 builds on this.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(popup->property("width").toDouble(), 760.0);
        // The popup takes 85 percent of the window height: 800 * 0.85 = 680.
        QCOMPARE(popup->property("height").toDouble(), 800 * 0.85);
        QQuickItem *list = ui->findInScene("entryList");
        // A single lookup is made for the list, while its count is polled, because the rows are
        // filled in after the popup has opened.
        QTRY_VERIFY(list && list->property("count").toInt() == 2);
        QTRY_VERIFY(!ViewFixture::all(list, "versionText").isEmpty());
        // Titles from the service are text, not markup.
        QCOMPARE(ViewFixture::all(list, "versionText").last()->property("textFormat").toInt(),
                 int(Qt::PlainText));
        // The close button keeps clear of the header's refresh button.
        QQuickItem *close = ui->findInScene("popupClose");
        QQuickItem *refresh = ui->findInScene("refreshButton");
        QVERIFY(close && refresh);
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        QVERIFY(!sceneRect(close).intersects(sceneRect(refresh)));
        QVERIFY(ui->render(QStringLiteral("ReleaseNotes")));

        // While loading, the header stays at the top instead of moving to the middle.
        const double headerY = sceneRect(refresh).y();
        ui->click(refresh);
        // Checked straight after the click, before the event loop can deliver the reply.
        QVERIFY(presenter->loading());
        QTRY_VERIFY(ui->findInScene("loadingText"));
        // Placed by the layout now, without spinning the event loop (the reply would end the
        // loading): the text has only just become visible.
        ui->findInScene("loadingText")->parentItem()->ensurePolished();
        QVERIFY2(sceneRect(ui->findInScene("loadingText")).y() > headerY,
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(sceneRect(ui->findInScene("loadingText")).y())
                                .arg(headerY)));
        QTRY_VERIFY(!presenter->loading());
        QVERIFY(ui->findInScene("refreshButton"));
        QCOMPARE(sceneRect(ui->findInScene("refreshButton")).y(), headerY);

        ui->click(close);
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Seeing the popup and closing it marks this history as seen.
        QVERIFY(!presenter->hasNewNotes());

        // A later window (or run) that sees the same history does not open the popup by itself.
        ui.reset();
        init();
        presenter = std::make_unique<ReleaseNotesPresenter>(QStringLiteral("halvoran"), false);
        ui->publish(QStringLiteral("releaseNotesPresenter"), presenter.get());
        QVERIFY(loadMain());
        // One request from the first window, one from the refresh button and one from this window:
        // the notes are fetched again even though the history is known.
        QTRY_COMPARE(server.requests().size(), 3);
        QTRY_VERIFY(!presenter->loading());
        // Gives a popup that opens wrongly some time to appear before its absence is checked.
        QTest::qWait(50);
        popup = entry("releaseNotesPopup");
        QVERIFY(!popup->property("visible").toBool());
        // Asked for through the menu, the popup opens for a known history as well and shows the
        // two entries already fetched.
        QVERIFY(trigger("releaseNotesEntry", "helpMenu"));
        QTRY_VERIFY(popup->property("opened").toBool());
        list = ui->findInScene("entryList");
        QTRY_VERIFY(list && list->property("count").toInt() == 2);
        ui->click(ui->findInScene("popupClose"));
        QTRY_VERIFY(!popup->property("visible").toBool());
        // The presenter is local to this test and would end before cleanup resets the view, so the
        // view is taken down here first. Removing the base URL keeps later presenters from calling
        // a server that is gone.
        ui.reset();
        presenter.reset();
        QSettings().remove(QStringLiteral("releaseNotes/baseUrl"));
    }
};

// The classes with Q_OBJECT are declared in this source file and not in a header, so the moc
// output has to be included at its end.
QTEST_MAIN(TestMainView)
#include "tst_mainview.moc"
