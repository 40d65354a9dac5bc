#include "applicationprocess.h"
#include "loopbacktelemetryservice.h"
#include "realinput.h"
#include "telemetry.pb.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>

// The everyday workflows of the main window in the built application, driven as a user drives
// them: pointer clicks on the tool bar, the menu bar and the menu entries, key presses sent to
// whatever window the X server gives them to, names typed into the file dialogs. The harness only
// reads state (where an item is on the screen, what a model holds); it never calls a handler.
// With ZK_TEST_WINDOW_MANAGER=1 the same runs under a window manager.
class TestApplicationJourneys : public QObject
{
    Q_OBJECT

    static constexpr quint32 EngineSpeed = 16777316;

    zktest::LoopbackTelemetryService m_service;
    zktest::RealInput m_input;
    std::unique_ptr<zktest::ApplicationProcess> m_app;
    QTimer m_frames;
    int m_sent = 0;
    QString m_folder;

    // The visible item named `name` anywhere in the window's scene (popups and menus included);
    // for a submenu's name, the entry that opens it.
    static QString item(const QString &name)
    {
        return QStringLiteral("(function(name) {"
                              "  function walk(o) {"
                              "    if (!o || !o.visible) return null;"
                              "    if (o.objectName === name) return o;"
                              "    if (o.subMenu && o.subMenu.objectName === name) return o;"
                              "    const kids = o.children || [];"
                              "    for (let i = 0; i < kids.length; ++i) {"
                              "      const r = walk(kids[i]); if (r) return r;"
                              "    }"
                              "    return null;"
                              "  }"
                              "  return walk(quickView.contentItem);"
                              "})('%1')")
            .arg(name);
    }
    // The title button of the menu bar's menu named `menu`.
    static QString menuTitle(const QString &menu)
    {
        return QStringLiteral("(function(bar) {"
                              "  for (let i = 0; i < bar.count; ++i)"
                              "    if (bar.menuAt(i).objectName === '%1') return bar.itemAt(i);"
                              "  return null;"
                              "})(%2)")
            .arg(menu, item(QStringLiteral("menuBar")));
    }

    static QString broadcastMode()
    {
        return item(QStringLiteral("mainView")) + QStringLiteral(".broadcastMode");
    }
    QVariant read(const QString &expression, int window = 0)
    {
        return m_app->evaluateInWindow(window, expression);
    }
    bool waitFor(const QString &expression, const QVariant &expected, int window = 0,
                 int timeoutMs = 10000)
    {
        QVariant last;
        const bool met = QTest::qWaitFor(
            [&] {
                last = read(expression, window);
                return last == expected;
            },
            timeoutMs);
        if (!met)
            qWarning().noquote() << "..." << expression.right(120) << "is" << last << "not"
                                 << expected << "; window:" << windowState(window);
        return met;
    }
    // For a failure's message: who has the keyboard in the window.
    QString windowState(int window)
    {
        return read(QStringLiteral(
                        "'active ' + quickView.active + ', focus item ' + "
                        "(quickView.activeFocusItem ? quickView.activeFocusItem + ' ' + "
                        "quickView.activeFocusItem.objectName : 'none') + ', visibility ' "
                        "+ quickView.visibility"),
                    window)
            .toString();
    }
    // The centre of an item on the screen, once it is shown.
    bool centre(const QString &object, QPoint *point, int window = 0)
    {
        const QString expression
            = QStringLiteral("(function(o) { if (!o) return '';"
                             "  const p = o.mapToGlobal(o.width / 2, o.height / 2);"
                             "  return Math.round(p.x) + ',' + Math.round(p.y) })(%1)")
                  .arg(object);
        QString text;
        (void)QTest::qWaitFor(
            [&] {
                text = read(expression, window).toString();
                return !text.isEmpty();
            },
            10000);
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 2) {
            qWarning().noquote() << "not on screen:" << object.left(200);
            return false;
        }
        *point = QPoint(parts[0].toInt(), parts[1].toInt());
        return true;
    }
    bool click(const QString &object, int window = 0)
    {
        QPoint point;
        if (!centre(object, &point, window))
            return false;
        // A popup that has just opened may still be laying out its content: click where the item
        // has come to rest.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            QPoint again;
            if (!centre(object, &again, window))
                return false;
            if (again == point)
                break;
            point = again;
        }
        if (!m_input.click(point)) {
            qWarning().noquote() << m_input.lastError();
            return false;
        }
        return true;
    }
    // Menu bar title, then each entry along the way (a submenu opens on its entry).
    bool clickMenu(const QString &menu, const QStringList &entries, int window = 0)
    {
        if (!click(menuTitle(menu), window))
            return false;
        for (const QString &entry : entries) {
            if (!click(item(entry), window))
                return false;
        }
        return true;
    }
    // With ZK_PIXEL_DUMP set (and xwd and ImageMagick at hand), a picture of the screen as it
    // is now, for a person to look at.
    void shot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ZK_PIXEL_DUMP");
        if (folder.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty())
            return;
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("journey-%1.png").arg(name));
        QProcess grab;
        grab.start(QStringLiteral("/bin/sh"),
                   { QStringLiteral("-c"),
                     QStringLiteral("xwd -root -silent | convert xwd:- '%1'").arg(file) });
        grab.waitForFinished(20000);
    }
    // Types into the file dialog that is open and presses Return.
    bool typeFileName(const QString &text, int window = 0, const QString &picture = {})
    {
        if (!waitFor(item(QStringLiteral("fileDialogName")) + QStringLiteral(" !== null"), true,
                     window, 20000))
            return false;
        // The dialog's field takes the focus when it has opened.
        if (!waitFor(item(QStringLiteral("fileDialogName"))
                         + QStringLiteral(".textField.activeFocus"),
                     true, window))
            return false;
        if (!m_input.typeText(text))
            return false;
        // Every character has arrived before Return chooses.
        QString quoted = text;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\''), QLatin1String("\\'"));
        if (!waitFor(item(QStringLiteral("fileDialogName"))
                         + QStringLiteral(".text === '%1'").arg(quoted),
                     true, window))
            return false;
        if (!picture.isEmpty())
            shot(picture);
        return m_input.key(QStringLiteral("Return"));
    }
    int toastCount(int window)
    {
        return read(item(QStringLiteral("toastOverlay")) + QStringLiteral(".toasts.count"), window)
            .toInt();
    }
    QString lastToast(int window)
    {
        return read(QStringLiteral("(function(t) { return t.count > 0 ? t.get(t.count - 1).message "
                                   ": '' })(%1.toasts)")
                        .arg(item(QStringLiteral("toastOverlay"))),
                    window)
            .toString();
    }
    bool waitForToast(const QString &part, int window = 0)
    {
        QString last;
        const bool met = QTest::qWaitFor(
            [&] {
                last = lastToast(window);
                return last.contains(part);
            },
            10000);
        if (!met)
            qWarning().noquote() << "window" << window << "last toast:" << last << "wanted" << part
                                 << windowState(window);
        return met;
    }
    QString path(const QString &name) const { return QDir(m_folder).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_input.isValid(), qPrintable(m_input.lastError()));
        if (qEnvironmentVariableIntValue("ZK_TEST_WINDOW_MANAGER") == 1)
            QVERIFY2(m_input.startWindowManager(QStringLiteral("openbox"),
                                                { QStringLiteral("--sm-disable") }),
                     qPrintable(m_input.lastError()));
        QVERIFY(m_service.listen());
        m_app = std::make_unique<zktest::ApplicationProcess>(QStringLiteral(ZK_HALVORAN_EXE));
        m_app->environment().insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        {
            QSettings settings(m_app->settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/host"), m_service.hostAndPort());
            settings.setValue(QStringLiteral("settings/username"), QStringLiteral("Car 7"));
            settings.setValue(QStringLiteral("settings/useSSL"), false);
        }
        m_folder = QDir(m_app->homePath()).filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY2(m_app->start(), qPrintable(m_app->lastError()));
        QVERIFY(waitFor(QStringLiteral("quickView.visible"), true));

        // File > Connect, and a second of engine speed recorded.
        QVERIFY(waitFor(QStringLiteral("telemetryClient.host"), m_service.hostAndPort()));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("connectEntry") }));
        QVERIFY(m_service.waitForClient(10000));
        QVERIFY(waitFor(QStringLiteral("telemetryClient.connected"), true));
        m_frames.setInterval(40);
        const quint64 start = quint64(QDateTime::currentMSecsSinceEpoch());
        connect(&m_frames, &QTimer::timeout, this, [this, start] {
            ++m_sent;
            m_service.sendBinary(zktest::LoopbackTelemetryService::compressedFrame(
                zktest::LoopbackTelemetryService::content(start + 40 * m_sent,
                                                          { { EngineSpeed, 1000.0 + m_sent } })));
        });
        m_frames.start();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return read(QStringLiteral("dataLoggerPresenter.loggedTotalTimeMs")).toDouble()
                    > 500;
            },
            15000));
    }

    void ctrlBInTheWindowAndInAPopup()
    {
        const QString count = QStringLiteral("sessionBookmarkPresenter.rowCount()");
        QCOMPARE(read(count).toInt(), 0);
        QVERIFY2(m_input.key(QStringLiteral("ctrl+b")), qPrintable(m_input.lastError()));
        QVERIFY(waitFor(count, 1));
        QVERIFY(waitForToast(QStringLiteral("Bookmark added: Bookmark")));

        // Logger > Bookmarks…: the popup has the focus, and the key still adds one.
        QVERIFY(clickMenu(QStringLiteral("loggerMenu"), { QStringLiteral("bookmarksEntry") }));
        QVERIFY(waitFor(item(QStringLiteral("bookmarkList")) + QStringLiteral(" !== null"), true));
        QVERIFY(m_input.key(QStringLiteral("ctrl+b")));
        QVERIFY(waitFor(count, 2));
        QTest::qWait(300);
        shot(QStringLiteral("bookmarks-popup"));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(waitFor(item(QStringLiteral("bookmarkList")) + QStringLiteral(" === null"), true));
    }

    void f11AndEscape()
    {
        QCOMPARE(read(broadcastMode()).toBool(), false);
        QVERIFY(m_input.key(QStringLiteral("F11")));
        QVERIFY(waitFor(broadcastMode(), true));
        QVERIFY(waitFor(item(QStringLiteral("menuRow")) + QStringLiteral(" === null"), true));
        shot(QStringLiteral("broadcast"));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(waitFor(broadcastMode(), false));
        QVERIFY(waitFor(item(QStringLiteral("menuRow")) + QStringLiteral(" !== null"), true));
        // F11 twice: in and out again.
        QVERIFY(m_input.key(QStringLiteral("F11")));
        QVERIFY(waitFor(broadcastMode(), true));
        QVERIFY(m_input.key(QStringLiteral("F11")));
        QVERIFY(waitFor(broadcastMode(), false));
    }

    void radioEntriesStayChosen()
    {
        // The chosen entry clicked again stays chosen, in each of the three radio menus.
        // 3: the client document (ConfigurationPresenter.Client).
        const QString layout = QStringLiteral("config.read('windows[0].layout', 3)");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(clickMenu(QStringLiteral("viewMenu"),
                              { QStringLiteral("layoutMenu"), QStringLiteral("layout_vsplit") }));
            QVERIFY(waitFor(layout, QStringLiteral("vsplit")));
        }
        QVERIFY(clickMenu(QStringLiteral("viewMenu"), { QStringLiteral("layoutMenu") }));
        QVERIFY(waitFor(item(QStringLiteral("layout_vsplit")) + QStringLiteral(".checked"), true));
        QTest::qWait(300);
        shot(QStringLiteral("layout-menu"));
        QCOMPARE(read(item(QStringLiteral("layout_single")) + QStringLiteral(".checked")).toBool(),
                 false);
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(m_input.key(QStringLiteral("Escape")));

        QVERIFY(clickMenu(QStringLiteral("fileMenu"),
                          { QStringLiteral("languageMenu"), QStringLiteral("language_en") }));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("languageMenu") }));
        QVERIFY(waitFor(item(QStringLiteral("language_en")) + QStringLiteral(".checked"), true));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(m_input.key(QStringLiteral("Escape")));

        QVERIFY(clickMenu(QStringLiteral("viewMenu"),
                          { QStringLiteral("windowCountMenu"), QStringLiteral("windowCount_1") }));
        QVERIFY(clickMenu(QStringLiteral("viewMenu"), { QStringLiteral("windowCountMenu") }));
        QVERIFY(waitFor(item(QStringLiteral("windowCount_1")) + QStringLiteral(".checked"), true));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QCOMPARE(read(QStringLiteral("settingsPresenter.windowCount")).toInt(), 1);
    }

    // Ctrl+Z in a text field undoes the edit it made in the working set, Ctrl+Y redoes it: the
    // keys reach the window's configuration presenter, not the field's own typing history.
    void undoAndRedoKeysInATextField()
    {
        QVERIFY(click(item(QStringLiteral("editGridButton"))));
        QVERIFY(
            waitFor(item(QStringLiteral("addGroupButton")) + QStringLiteral(" !== null"), true));
        const int groups = read(QStringLiteral("config.size('gridGroups', 3)")).toInt();
        QVERIFY(click(item(QStringLiteral("addGroupButton"))));
        const QString name = QStringLiteral("config.read('gridGroups[%1].name', 3)").arg(groups);
        QVERIFY(waitFor(name, QStringLiteral("New Group")));
        QVERIFY(waitFor(item(QStringLiteral("groupNameInput")) + QStringLiteral(".enabled"), true));

        // Focus selects the whole name, so the typing replaces it.
        QVERIFY(click(item(QStringLiteral("groupNameInput"))));
        QVERIFY(m_input.typeText(QStringLiteral("Tyres")));
        QVERIFY(m_input.key(QStringLiteral("Return")));
        QVERIFY(waitFor(name, QStringLiteral("Tyres")));
        QVERIFY(m_input.key(QStringLiteral("ctrl+z")));
        QVERIFY(waitFor(name, QStringLiteral("New Group")));
        QVERIFY(m_input.key(QStringLiteral("ctrl+y")));
        QVERIFY(waitFor(name, QStringLiteral("Tyres")));
        // The document as it was for the journeys after this one.
        QVERIFY(click(item(QStringLiteral("deleteGroupButton"))));
        QVERIFY(waitFor(item(QStringLiteral("confirmYes")) + QStringLiteral(" !== null"), true));
        QVERIFY(click(item(QStringLiteral("confirmYes"))));
        QVERIFY(waitFor(QStringLiteral("config.size('gridGroups', 3)"), groups));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(
            waitFor(item(QStringLiteral("addGroupButton")) + QStringLiteral(" === null"), true));
    }

    void filesToTypedPaths()
    {
        // The tool bar's pause button, then Logger > Save Log to File with a typed absolute path.
        QVERIFY(click(item(QStringLiteral("pauseButton"))));
        QVERIFY(waitFor(QStringLiteral("dataLoggerPresenter.paused"), true));
        m_frames.stop();
        const QString log = path(QStringLiteral("run.dlf"));
        QVERIFY(clickMenu(QStringLiteral("loggerMenu"), { QStringLiteral("saveLogEntry") }));
        QVERIFY(typeFileName(log));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(log).size() > 0; }, 10000));
        QVERIFY(waitForToast(QStringLiteral("Saved log: run.dlf")));

        // A clip of the first bookmark from the bookmarks popup.
        QVERIFY(clickMenu(QStringLiteral("loggerMenu"), { QStringLiteral("bookmarksEntry") }));
        QVERIFY(click(item(QStringLiteral("bookmark0"))));
        // The button is usable once the row is selected.
        QVERIFY(waitFor(item(QStringLiteral("saveClipButton")) + QStringLiteral(".enabled"), true));
        QVERIFY(click(item(QStringLiteral("saveClipButton"))));
        const QString clip = path(QStringLiteral("clip"));
        QVERIFY(typeFileName(clip));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(clip + ".lwl").size() > 0; }, 10000));
        QVERIFY(waitForToast(QStringLiteral("Saved clip")));
        QVERIFY(m_input.key(QStringLiteral("Escape")));
        QVERIFY(waitFor(item(QStringLiteral("bookmarkList")) + QStringLiteral(" === null"), true));

        // ... and loaded back from the same typed path.
        QVERIFY(clickMenu(QStringLiteral("loggerMenu"), { QStringLiteral("loadLogEntry") }));
        QVERIFY(typeFileName(log));
        QVERIFY(waitFor(QStringLiteral("dataLoggerPresenter.lastOpenedLogName.length > 0"), true));

        // Save Config to a name without suffix: the dialog adds it.
        const QString config = path(QStringLiteral("setup"));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("saveConfigEntry") }));
        QVERIFY(typeFileName(config, 0, QStringLiteral("save-config-dialog")));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(config + ".hvcf"); }, 10000));
        QVERIFY(waitForToast(QStringLiteral("Configuration saved to ") + config + ".hvcf"));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("loadConfigEntry") }));
        const int before = toastCount(0);
        QVERIFY(typeFileName(config + ".hvcf"));
        QTest::qWait(500);
        QVERIFY2(!lastToast(0).startsWith(QStringLiteral("Failed")) || toastCount(0) == before,
                 qPrintable(lastToast(0)));

        // A save that cannot work says why.
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("saveConfigEntry") }));
        QVERIFY(typeFileName(QStringLiteral("/nonexistent-folder/setup.hvcf")));
        QVERIFY(waitForToast(QStringLiteral("Failed to save configuration. ")));
        shot(QStringLiteral("failed-save-toast"));
        QVERIFY(lastToast(0).length() > QStringLiteral("Failed to save configuration. ").length());

        // Setup pack out and in again.
        const QString pack = path(QStringLiteral("pack"));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("exportPackEntry") }));
        QVERIFY(typeFileName(pack));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(pack + ".zkmtc").size() > 0; }, 10000));
        QVERIFY(waitForToast(QStringLiteral("Setup pack exported")));
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("importPackEntry") }));
        QVERIFY(typeFileName(pack + ".zkmtc"));
        // The import replaces the working set's maths, tables and channels: it asks first.
        QVERIFY(waitFor(item(QStringLiteral("confirmYes")) + QStringLiteral(" !== null"), true));
        QVERIFY(click(item(QStringLiteral("confirmYes"))));
        QVERIFY(waitForToast(QStringLiteral("Setup pack imported")));
    }

    void toastInTheSecondWindow()
    {
        QVERIFY(clickMenu(QStringLiteral("viewMenu"),
                          { QStringLiteral("windowCountMenu"), QStringLiteral("windowCount_2") }));
        QVERIFY(QTest::qWaitFor(
            [&] {
                bool ok = false;
                m_app->evaluateInWindow(1, QStringLiteral("windowIndex"), &ok);
                return ok && read(QStringLiteral("windowIndex"), 1).toInt() == 1;
            },
            20000));
        QVERIFY(waitFor(QStringLiteral("quickView.visible"), true, 1));
        // A failed load from the second window's own menu: its QML asks for the toast.
        QVERIFY(waitFor(item(QStringLiteral("menuBar")) + QStringLiteral(" !== null"), true, 1));
        QVERIFY(clickMenu(QStringLiteral("loggerMenu"), { QStringLiteral("loadLogEntry") }, 1));
        QVERIFY(typeFileName(path(QStringLiteral("missing.dlf")), 1));
        QVERIFY(waitForToast(QStringLiteral("No such file or directory"), 1));
        QVERIFY(waitForToast(QStringLiteral("No such file or directory"), 0));
        QTest::qWait(400);
        shot(QStringLiteral("second-window-toast"));
    }

    void cleanupTestCase()
    {
        m_frames.stop();
        if (!m_app || !m_app->isRunning())
            return;
        // The newest window lies on top of the others.
        const int top
            = std::max(0, read(QStringLiteral("settingsPresenter.windowCount")).toInt() - 1);
        QVERIFY(clickMenu(QStringLiteral("fileMenu"), { QStringLiteral("exitEntry") }, top));
        QVERIFY(m_app->waitForFinished(60000));
        const QByteArray errors = m_app->standardError();
        QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
        if (m_app->exitCode() != 0)
            qWarning().noquote() << errors.right(8000);
        QCOMPARE(m_app->exitCode(), 0);
        QVERIFY2(!errors.contains("AddressSanitizer") && !errors.contains("runtime error:"),
                 errors.constData());
        QVERIFY2(!errors.contains("TypeError"), errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestApplicationJourneys)
#include "tst_application_journeys.moc"
