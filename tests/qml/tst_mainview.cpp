#include "channelalertpresenter.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "livedatalistmodel.h"
#include "liveeventlistmodel.h"
#include "mainviewfixture.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "testcatalogue.h"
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
    QQuickItem *main() { return ui->view->rootObject(); }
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
        QObject *menu = entry(menuName);
        if (!menu)
            return nullptr;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                      Q_ARG(int, i));
            if (item && item->objectName() == name)
                return item;
        }
        qWarning() << "no entry" << name << "in" << menuName;
        return nullptr;
    }
    bool trigger(const QString &name, const QString &menuName = {})
    {
        QObject *item = menuName.isEmpty() ? entry(name) : menuEntry(menuName, name);
        return item && QMetaObject::invokeMethod(item, "triggered");
    }
    QQuickItem *loadMain(QSize size = QSize(1280, 800))
    {
        return ui->load("import \"qrc:/qml\"\nMain { anchors.fill: parent }", size);
    }

private slots:
    void initTestCase()
    {
        zktest::registerMainViewTypes();
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(1, "Vehicle Speed", "km/h", 1)));
        QVERIFY(catalogue->load());
    }
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        auto document = std::make_shared<api::HalvoranClientConfig>();
        document->add_windows()->set_layout("quad");
        document->add_windows()->set_layout("hsplit");
        ui->presenter->setBinaryClientConfiguration(document);
        secrets = std::make_shared<zktest::MemorySecretStore>();
        auto protectedSettings = std::make_shared<ProtectedSettings>(secrets);
        settings = std::make_unique<SettingsPresenter>(protectedSettings);
        vehicles = std::make_unique<SavedCredentialsModel>(protectedSettings);
        store = std::make_unique<RealtimeChannelData>(catalogue->manager());
        alerts = std::make_unique<ChannelAlertPresenter>(store.get(), catalogue->manager(),
                                                         ui->presenter.get(), settings.get());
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
        context->setContextProperty(QStringLiteral("windowIndex"), 0);
        context->setContextProperty(QStringLiteral("isBetaBuild"), false);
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
        QCOMPARE(title->height(), 26.0);
        QCOMPARE(title->property("title").toString(), "ZelkorTest Views - ");
        QCOMPARE(ui->findInScene("menuRow")->height(), 30.0);
        QVERIFY(!ui->findInScene("betaBadge"));
        QCOMPARE(ui->findInScene("telemetryText")->property("text").toString(),
                 "Telemetry Disconnected");
        QCOMPARE(ui->findInScene("voiceText")->property("text").toString(), "Voice Disconnected");
        // Every part of the tool bar lies inside its cell, the text of the telemetry status
        // before its tower icon, both in the status colour; texts give way in a narrow window.
        for (const QSize size : { QSize(1280, 800), QSize(900, 600) }) {
            ui->view->resize(size);
            QTRY_COMPARE(main()->width(), double(size.width()));
            QQuickItem *bar = ui->findInScene("toolBar");
            const QRectF cell = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            for (const char *name : { "pauseButton", "alertBell", "telemetryIcon", "voiceIcon",
                                      "chatIcon", "openChatButton" }) {
                QQuickItem *part = ui->findInScene(QString::fromLatin1(name));
                QVERIFY2(part, name);
                const QRectF r = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
                QVERIFY2(part->width() > 0 && cell.contains(r), name);
            }
        }
        QQuickItem *telemetryText = ui->findInScene("telemetryText");
        QQuickItem *tower = ui->findInScene("telemetryIcon");
        QVERIFY(telemetryText->mapToScene(QPointF()).x() < tower->mapToScene(QPointF()).x());
        QCOMPARE(tower->property("codePoint").toString(), QString(QChar(0xebba)));
        QCOMPARE(telemetryText->property("color"), tower->property("color"));
        QCOMPARE(tower->property("color").value<QColor>(),
                 ui->style("colorForegroundDisabled").value<QColor>());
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
        ui->view->showMaximized();
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);

        // The window's own keys: nothing needs to hold the focus.
        ui->key(Qt::Key_F11);
        QVERIFY(main()->property("broadcastMode").toBool());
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
        QMetaObject::invokeMethod(drawer, "toggle");
        QVERIFY(drawer->property("isClosed").toBool());
        ui->view->showFullScreen();
        QTRY_COMPARE(ui->view->visibility(), QWindow::FullScreen);
        ui->key(Qt::Key_F11);
        QVERIFY(main()->property("broadcastMode").toBool());
        ui->key(Qt::Key_Escape);
        QVERIFY(!main()->property("broadcastMode").toBool());
        QTRY_COMPARE(ui->view->visibility(), QWindow::Windowed);
        QVERIFY(drawer->property("isClosed").toBool());
        QVERIFY(settings->liveDrawerClosed());
    }

    void drawerStateIsSharedThroughTheSettings()
    {
        settings->set_liveDrawerClosed(true);
        QVERIFY(loadMain());
        QQuickItem *drawer = ui->findInScene("liveDrawer");
        QVERIFY(drawer->property("isClosed").toBool());
        QMetaObject::invokeMethod(drawer, "toggle");
        QVERIFY(!settings->liveDrawerClosed());
        // Another window closes it.
        settings->set_liveDrawerClosed(true);
        QVERIFY(drawer->property("isClosed").toBool());
    }

    // Drags a split handle at `from` by `by` in small steps, as a hand does.
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(ui->view.get(), from + by * step / 10);
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + by);
    }

    void drawerWidthIsWrittenOnDragOnly()
    {
        // The settings store outlives each test: an earlier one may have closed the drawer.
        settings->set_liveDrawerClosed(false);
        settings->set_liveDrawerWidth(400);
        QVERIFY(loadMain());
        QQuickItem *drawer = ui->findInScene("liveDrawer");
        QTRY_VERIFY2(qAbs(drawer->width() - 400) <= 1,
                     qPrintable(QString::number(drawer->width())));

        // The window narrowing moves nothing into the settings.
        ui->view->resize(1100, 800);
        QTRY_COMPARE(main()->width(), 1100.0);
        QTest::qWait(50);
        QCOMPARE(settings->liveDrawerWidth(), 400.0);

        // The handle lies just left of the drawer; dragging it left widens the drawer.
        const QPointF edge = drawer->mapToScene(QPointF(0, drawer->height() / 2));
        drag(QPoint(int(edge.x()) - 2, int(edge.y())), QPoint(-60, 0));
        QTRY_VERIFY2(qAbs(settings->liveDrawerWidth() - 460) <= 3,
                     qPrintable(QString::number(settings->liveDrawerWidth())));
        QCOMPARE(settings->liveDrawerWidth(), drawer->width());

        // Closing shrinks the drawer to its strip; that width is no choice of the user's, and a
        // drag of the closed drawer's split writes nothing either.
        const double open = settings->liveDrawerWidth();
        QMetaObject::invokeMethod(drawer, "toggle");
        QTRY_VERIFY(drawer->width() < 20);
        QCOMPARE(settings->liveDrawerWidth(), open);
        const QPointF closedEdge = drawer->mapToScene(QPointF(0, drawer->height() / 2));
        drag(QPoint(int(closedEdge.x()) - 2, int(closedEdge.y())), QPoint(-80, 0));
        QTest::qWait(50);
        QCOMPARE(settings->liveDrawerWidth(), open);
        QVERIFY(drawer->width() < 20);
    }

    void liveListHeightIsWrittenOnDragOnly()
    {
        settings->set_liveDrawerClosed(false);
        settings->set_liveValuesListHeight(300);
        QVERIFY(loadMain());
        QQuickItem *list = ui->findInScene("liveDataLoader");
        QVERIFY(list);
        QTRY_VERIFY2(qAbs(list->height() - 300) <= 1, qPrintable(QString::number(list->height())));

        ui->view->resize(1280, 700);
        QTRY_COMPARE(main()->height(), 700.0);
        QTest::qWait(50);
        QCOMPARE(settings->liveValuesListHeight(), 300.0);

        // The handle lies just below the live-data panel; dragging it down grows the panel.
        const QPointF bottom = list->mapToScene(QPointF(list->width() / 2, list->height()));
        drag(QPoint(int(bottom.x()), int(bottom.y()) + 2), QPoint(0, 80));
        QTRY_VERIFY2(qAbs(settings->liveValuesListHeight() - 380) <= 3,
                     qPrintable(QString::number(settings->liveValuesListHeight())));
        QCOMPARE(settings->liveValuesListHeight(), list->height());
        // The event panel below keeps its 200 pixels: the drag stops there.
        const QPointF lower = list->mapToScene(QPointF(list->width() / 2, list->height()));
        drag(QPoint(int(lower.x()), int(lower.y()) + 2), QPoint(0, 400));
        QTRY_VERIFY(ui->findInScene("liveEventLoader")->height() >= 200);
        QCOMPARE(settings->liveValuesListHeight(), list->height());
    }

    void ctrlBAddsABookmark()
    {
        QVERIFY(loadMain());
        ui->key(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(bookmarks->labels, QStringList { "Bookmark" });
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
        loggerPresenter->set_paused(false);
        for (const QString &name : whilePaused)
            QVERIFY2(!entry(name)->property("enabled").toBool(), qPrintable(name));
        QCOMPARE(entry("pauseEntry")->property("text").toString(), "Pause Logging");
        QVERIFY(trigger("pauseEntry"));
        QVERIFY(loggerPresenter->paused());
        for (const QString &name : whilePaused)
            QVERIFY2(entry(name)->property("enabled").toBool(), qPrintable(name));
        QCOMPARE(entry("pauseEntry")->property("text").toString(), "Resume Logging");
        QCOMPARE(entry("defaultWindowEntry")->property("text").toString(),
                 "Set Default Window (ms): 10000");
    }

    // Clearing wipes the whole session: the entry asks first, and only Clear clears.
    void clearLoggedDataAsksFirst()
    {
        QVERIFY(loadMain());
        logger->logValues(1000, { { ZelkorId(1), 10.0 } });
        logger->logValues(1100, { { ZelkorId(1), 11.0 } });
        loggerPresenter->set_paused(true);
        QCOMPARE(logger->length(), 2);
        QVERIFY(trigger("clearLogEntry"));
        QQuickItem *no = nullptr;
        QTRY_VERIFY((no = ui->findInScene("confirmNo")));
        QCOMPARE(ui->findInScene("confirmMessage")->property("text").toString(),
                 "Clear all logged data? The recording cannot be brought back.");
        QCOMPARE(logger->length(), 2);
        QVERIFY(ui->render(QStringLiteral("clearlogconfirm")));
        ui->click(no);
        QTRY_VERIFY(!ui->findInScene("confirmNo"));
        QCOMPARE(logger->length(), 2);

        QVERIFY(trigger("clearLogEntry"));
        QTRY_VERIFY(ui->findInScene("confirmYes"));
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!ui->findInScene("confirmYes"));
        QCOMPARE(logger->length(), 2);

        QVERIFY(trigger("clearLogEntry"));
        QQuickItem *yes = nullptr;
        QTRY_VERIFY((yes = ui->findInScene("confirmYes")));
        QCOMPARE(yes->property("text").toString(), "Clear");
        ui->click(yes);
        QTRY_COMPARE(logger->length(), 0);
    }

    // A log save runs on its worker: the window shows what it does, how far it is and the time
    // left, and the result comes as a toast.
    void logSaveShowsItsProgress()
    {
        QVERIFY(loadMain());
        QList<std::pair<ZelkorId, QVariant>> b;
        for (int c = 0; c < 200; ++c)
            b.append({ ZelkorId(ZelkorId::Raw(100 + c)), 0.0 });
        for (int r = 0; r < 20000; ++r) {
            for (int c = 0; c < 200; ++c)
                b[c].second = double((r * 3 + c * 11) % 4001) / 10;
            logger->logValues(qulonglong(10 * r), b);
        }
        loggerPresenter->set_paused(true);
        QTemporaryDir dir;
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        QSignalSpy done(loggerPresenter.get(), &DataLoggerPresenter::fileTaskFinished);
        QVariant started;
        QVERIFY(QMetaObject::invokeMethod(
            entry("mainMenu"), "saveLog", Q_RETURN_ARG(QVariant, started),
            Q_ARG(QVariant, QUrl::fromLocalFile(dir.filePath(QStringLiteral("session.dlf")))),
            Q_ARG(QVariant, false)));
        QVERIFY(started.toBool());
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = ui->findInScene("fileTaskProgress")));
        QCOMPARE(ui->findInScene("fileTaskText")->property("text").toString(),
                 "Saving session.dlf");
        QTRY_VERIFY(loggerPresenter->fileTaskRemainingMs() >= 0 || done.count() > 0);
        if (done.isEmpty()) {
            QVERIFY(ui->findInScene("fileTaskRemaining")
                        ->property("text")
                        .toString()
                        .contains(QLatin1String("left")));
            QVERIFY(ui->render(QStringLiteral("filetaskprogress")));
        }
        QVERIFY(done.wait(120000) || done.count() == 1);
        QVERIFY(done.first().at(0).toBool());
        QTRY_VERIFY(!ui->findInScene("fileTaskProgress"));
        QCOMPARE(toasts.last().at(0).toString(), "Saved log: session.dlf");
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("session.dlf"))));
    }

    void connectionEntriesFollowTheLinks()
    {
        QVERIFY(loadMain());
        QVERIFY(entry("connectEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectEntry")->property("enabled").toBool());
        QVERIFY(entry("connectVoiceEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectVoiceEntry")->property("enabled").toBool());
        QVERIFY(entry("connectTextEntry")->property("enabled").toBool());
        QVERIFY(!entry("disconnectTextEntry")->property("enabled").toBool());
    }

    void languageEntriesAreRadioEntries()
    {
        settings->set_locale(QStringLiteral("de_DE"));
        QVERIFY(loadMain());
        const QStringList codes { "en", "ja", "es", "zh", "fr", "de", "pt", "it", "ru", "ko" };
        for (const QString &code : codes)
            QCOMPARE(menuEntry("languageMenu", "language_" + code)->property("checked").toBool(),
                     code == "de");
        QCOMPARE(menuEntry("languageMenu", "language_pt")->property("text").toString(),
                 "(Português) Portuguese");
        QVERIFY(trigger("language_ja", "languageMenu"));
        QCOMPARE(settings->locale(), "ja");
        QTRY_VERIFY(menuEntry("languageMenu", "language_ja")->property("checked").toBool());
        QVERIFY(!menuEntry("languageMenu", "language_de")->property("checked").toBool());
    }

    void layoutEntryWritesThisWindowOnly()
    {
        QVERIFY(loadMain());
        QVERIFY(menuEntry("layoutMenu", "layout_quad")->property("checked").toBool());
        QVERIFY(trigger("layout_vsplit", "layoutMenu"));
        QCOMPARE(doc()->windows(0).layout(), "vsplit");
        QCOMPARE(doc()->windows(1).layout(), "hsplit");
        QTRY_VERIFY(!ui->findInScene("panel2"));
        QVERIFY(ui->findInScene("panel1"));
        QVERIFY(trigger("windowCount_3", "windowCountMenu"));
        QCOMPARE(settings->windowCount(), 3);
    }

    void defaultWindowTakesPositiveNumbersOnly_data()
    {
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
        loggerPresenter->set_paused(true);
        QVERIFY(trigger("defaultWindowEntry"));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = ui->findInScene("windowDurationInput")));
        QQuickItem *field = ViewFixture::findIn(input, "field");
        QTRY_VERIFY(field->hasActiveFocus());
        field->setProperty("text", QString());
        ui->typeText(typed);
        ui->key(Qt::Key_Return);
        QCOMPARE(loggerPresenter->defaultRealTimeWindowMs(), expected);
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
        QVERIFY(QMetaObject::invokeMethod(
            menu, "saveLog", Q_RETURN_ARG(QVariant, saved),
            Q_ARG(QVariant, QUrl::fromLocalFile("/dev/full/missing/run.dlf")),
            Q_ARG(QVariant, false)));
        QCOMPARE(saved.toBool(), false);
        QCOMPARE(toasts.count(), 1);
        // The file name and the system's reason.
        const QString text = toasts.first().at(0).toString();
        QVERIFY2(text.startsWith("Failed to save log: run.dlf (") && text.endsWith(")")
                     && text.size() > QStringLiteral("Failed to save log: run.dlf ()").size(),
                 qPrintable(text));
        QCOMPARE(toasts.first().at(1).toInt(), int(ToastManager::Error));
    }

    void connectionSettingsCustomRule()
    {
        telemetry->set_host(QStringLiteral("car.example:9000"));
        QQuickItem *view = ui->loadView(QStringLiteral("SettingsView"), {}, QSize(600, 280));
        QVERIFY(view);
        QCOMPARE(ui->findInScene("title")->property("text").toString(), "Connection Settings");
        QQuickItem *choice = ui->findInScene("serverChoice");
        QCOMPARE(choice->property("labelWidth").toInt(), 120);
        QCOMPARE(choice->property("currentText").toString(), "Custom");
        QCOMPARE(choice->property("count").toInt(), 4);
        QVERIFY(ui->findInScene("hostInput")->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(choice, "activated", Q_ARG(int, 1)));
        QCOMPARE(telemetry->host(), "na.telemetry.halvoran.net");
        QTRY_VERIFY(!ui->findInScene("hostInput")->isEnabled());
        QCOMPARE(ui->findInScene("sslBox")->property("text").toString(), "Use SSL");
        QVERIFY(ui->render(QStringLiteral("SettingsView")));
    }
};

QTEST_MAIN(TestMainView)
#include "tst_mainview.moc"
