#include "applicationprocess.h"
#include "datalogger.h"
#include "loopbacktelemetryservice.h"
#include "realinput.h"
#include "telemetry.pb.h"
#include "testcatalogue.h"
#include "testhttpserver.h"

#include <QDateTime>
#include <QDir>
#include <QPoint>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <limits>

// The built application as a user meets it: a telemetry service on the loopback interface, the
// connection made from the File menu, values in the live-data panel and the logger, a paused
// recording saved from the Logger menu and read back, and File > Exit.
class TestApplicationE2e : public QObject
{
    Q_OBJECT

    static constexpr quint32 EngineSpeed = 16777316;
    static constexpr quint32 IgnitionTiming = 16777326;
    // The first engine's own scope: the debug client reaches it without walking the object tree,
    // and the menu is found from the window's content item.
    static inline const QString Menu;

    // JavaScript: named(o, n), the object below o (or o itself) whose objectName is n.
    static inline const QString NamedFunction
        = QStringLiteral("function named(o, n) {"
                         "  if (!o) return null;"
                         "  if (o.objectName === n) return o;"
                         "  const kids = o.children || [];"
                         "  for (let i = 0; i < kids.length; ++i) {"
                         "    const r = named(kids[i], n); if (r) return r;"
                         "  }"
                         "  return null;"
                         "}");

    // An expression, in the main view's scope, for the object of the main menu named
    // `name`: a menu entry (also inside submenus) or one of the menu's dialogs.
    static QString menuObject(const QString &name)
    {
        return (QStringLiteral("(function(name) {") + NamedFunction
                + QStringLiteral(
                    "  const menu = named(quickView.contentItem, 'mainMenu');"
                    "  function pick(n) {"
                    "    for (let i = 0; i < menu.data.length; ++i)"
                    "      if (menu.data[i] && menu.data[i].objectName === n) return menu.data[i];"
                    "    return null;"
                    "  }"
                    "  const own = name.endsWith('Dialog') ? menu.fileDialog(name) : null;"
                    "  if (own) return own;"
                    "  const bar = pick('menuBar');"
                    "  function walk(m) {"
                    "    for (let i = 0; i < m.count; ++i) {"
                    "      const item = m.itemAt(i);"
                    "      if (!item) continue;"
                    "      if (item.objectName === name) return item;"
                    "      if (item.subMenu && item.subMenu.objectName === name) return item;"
                    "      if (item.subMenu) { const r = walk(item.subMenu); if (r) return r; }"
                    "    }"
                    "    return null;"
                    "  }"
                    "  for (let i = 0; i < bar.count; ++i) {"
                    "    const r = walk(bar.menuAt(i)); if (r) return r;"
                    "  }"
                    "  return null;"
                    "})('%1')"))
            .arg(name);
    }
    bool trigger(zktest::ApplicationProcess &app, const QString &entry)
    {
        bool ok = false;
        app.evaluate(menuObject(entry) + QStringLiteral(".triggered()"), Menu, &ok);
        return ok;
    }

    // The File, Logger, View or Help title of the menu bar.
    static QString menuBarItem(int index)
    {
        return (QStringLiteral("(function() {") + NamedFunction
                + QStringLiteral("  return named(quickView.contentItem, 'menuBar').itemAt(%1);"
                                 "})()"))
            .arg(index);
    }
    // Where the centre of an item is on the screen, for the pointer.
    QPoint centreOf(zktest::ApplicationProcess &app, const QString &item)
    {
        const QStringList xy
            = app.evaluate(QStringLiteral("(function(o) {"
                                          "  const p = o.mapToGlobal(o.width / 2, o.height / 2);"
                                          "  return Math.round(p.x) + ',' + Math.round(p.y);"
                                          "})(%1)")
                               .arg(item),
                           Menu)
                  .toString()
                  .split(QLatin1Char(','));
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    }
    // The pointer of the X server the test runs in: moved there, and clicked when asked.
    static bool pointerTo(zktest::RealInput &input, const QPoint &at, bool click)
    {
        if (!input.isValid())
            return false;
        if (click)
            return input.click(at);
        input.moveTo(at);
        return true;
    }

    static bool sanitizerSpoke(const QByteArray &text)
    {
        return text.contains("AddressSanitizer") || text.contains("LeakSanitizer")
            || text.contains("runtime error:");
    }

private slots:
    void connectRecordSaveAndExit()
    {
        zktest::LoopbackTelemetryService service;
        QVERIFY(service.listen());
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        // The X server of the test run, with Mesa kept out of the child: its drivers unload before
        // LeakSanitizer can name what they keep.
        app.environment().insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        {
            QSettings settings(app.settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/host"), service.hostAndPort());
            settings.setValue(QStringLiteral("settings/username"), QStringLiteral("Car 7"));
            settings.setValue(QStringLiteral("settings/useSSL"), false);
        }
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        QVERIFY2(app.waitForValue(QStringLiteral("telemetryClient.host"), service.hostAndPort()),
                 qPrintable(app.lastError()));

        // File > Connect.
        QVERIFY2(app.waitForValue(menuObject("connectEntry") + ".enabled", true, Menu),
                 qPrintable(app.lastError()));
        QVERIFY2(trigger(app, "connectEntry"), qPrintable(app.lastError()));
        QVERIFY(service.waitForClient(10000));
        QVERIFY2(app.waitForValue(QStringLiteral("telemetryClient.connected"), true),
                 qPrintable(app.lastError()));

        // 25 frames a second: engine speed counts up, ignition timing stays.
        int sent = 0;
        QTimer frames;
        frames.setInterval(40);
        const quint64 start = quint64(QDateTime::currentMSecsSinceEpoch());
        connect(&frames, &QTimer::timeout, [&] {
            ++sent;
            service.sendBinary(zktest::LoopbackTelemetryService::compressedFrame(
                zktest::LoopbackTelemetryService::content(
                    start + 40 * sent,
                    { { EngineSpeed, 1000.0 + sent }, { IgnitionTiming, 12.5 } })));
        });
        frames.start();

        QVERIFY2(app.waitFor(
                     [&] {
                         return app.evaluate(QStringLiteral("liveDataListModel.rowCount()")).toInt()
                             == 2;
                     },
                     15000),
                 qPrintable(app.lastError()));
        QStringList names;
        for (int row = 0; row < 2; ++row)
            names << app.evaluate(QStringLiteral("liveDataListModel.data("
                                                 "liveDataListModel.index(%1, 0), 256)")
                                      .arg(row))
                         .toString();
        names.sort();
        QCOMPARE(names, QStringList({ "Engine Speed", "Ignition Timing" }));
        QVERIFY2(app.waitFor([&] {
            for (int row = 0; row < 2; ++row) {
                const QString value
                    = app.evaluate(
                             QStringLiteral(
                                 "liveDataListModel.data(liveDataListModel.index(%1, 0), 257)")
                                 .arg(row))
                          .toString();
                if (value == QLatin1String("12.5"))
                    return true;
            }
            return false;
        }),
                 "the live-data panel never showed the ignition timing's value text");
        const double logged
            = app.evaluate(QStringLiteral("dataLoggerPresenter.loggedTotalTimeMs")).toDouble();
        QVERIFY2(app.waitFor([&] {
            return app.evaluate(QStringLiteral("dataLoggerPresenter.loggedTotalTimeMs")).toDouble()
                > logged + 200;
        }),
                 "the logged time does not grow");

        // Logger > Pause Logging, then Save Log to File with the file chosen in the dialog.
        QVERIFY2(trigger(app, "pauseEntry"), qPrintable(app.lastError()));
        QVERIFY(app.waitForValue(QStringLiteral("dataLoggerPresenter.paused"), true));
        frames.stop();
        QVERIFY(app.waitForValue(menuObject("saveLogEntry") + ".enabled", true, Menu));
        QVERIFY2(trigger(app, "saveLogEntry"), qPrintable(app.lastError()));
        // The path typed into the dialog's file name field, as a user types it.
        const QString logPath = QDir(app.homePath()).filePath(QStringLiteral("run.dlf"));
        QVERIFY2(app.waitForValue(menuObject("saveLogDialog") + ".opened", true, Menu),
                 qPrintable(app.lastError()));
        zktest::RealInput input;
        QVERIFY2(input.typeText(logPath) && input.key(QStringLiteral("Return")),
                 qPrintable(input.lastError()));
        QVERIFY2(app.waitFor([&] { return QFileInfo(logPath).size() > 0; }),
                 "the log file was not written");

        zktest::TestCatalogue catalogue;
        QVERIFY(catalogue.addChannel(zktest::TestChannel(EngineSpeed, "Engine Speed", "rpm")));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(IgnitionTiming, "Ignition Timing")));
        QVERIFY(catalogue.load());
        DataLogger loaded(catalogue.manager());
        QVERIFY(loaded.loadFromFile(logPath));
        // Every recorded sample of the frames sent, newest first.
        const TimestampMs all = std::numeric_limits<TimestampMs>::max() / 4;
        std::vector<float> timing, rpm;
        loaded.getRecentSeries(IgnitionTiming, all, all, timing, false);
        loaded.getRecentSeries(EngineSpeed, all, all, rpm, false);
        QVERIFY(timing.size() >= 5);
        QVERIFY(std::all_of(timing.begin(), timing.end(), [](float v) { return v == 12.5f; }));
        QVERIFY(rpm.size() >= 5);
        QVERIFY2(rpm.front() > 1001 && rpm.front() <= 1000.0 + sent,
                 qPrintable(QString::number(rpm.front())));
        QVERIFY(std::is_sorted(rpm.rbegin(), rpm.rend()));

        // File > Exit.
        trigger(app, "exitEntry");
        QVERIFY(app.waitForFinished(60000));
        const QByteArray errors = app.standardError();
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(errors), errors.constData());
    }

    // File > Language > Deutsch with the pointer, in a window on the X server: the menus and the
    // texts of both catalogues come back in German, and the choice is stored.
    void switchLanguageFromTheMenu()
    {
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        app.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        app.environment().insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        QVERIFY(app.waitForValue(menuBarItem(0) + QStringLiteral(".text"), QStringLiteral("File"),
                                 Menu));
        zktest::RealInput input;
        QVERIFY2(input.isValid(), qPrintable(input.lastError()));

        QVERIFY(pointerTo(input, centreOf(app, menuBarItem(0)), true));
        QVERIFY2(app.waitForValue(menuObject("languageMenu") + ".visible", true, Menu),
                 qPrintable(app.lastError()));
        QVERIFY(pointerTo(input, centreOf(app, menuObject("languageMenu")), false));
        QVERIFY2(app.waitForValue(menuObject("language_de") + ".visible", true, Menu),
                 qPrintable(app.lastError()));
        // Along the entry into the submenu, then onto "Deutsch (German)".
        const QPoint german = centreOf(app, menuObject("language_de"));
        QVERIFY(pointerTo(input, QPoint(german.x(), centreOf(app, menuObject("languageMenu")).y()),
                          false));
        QVERIFY(pointerTo(input, german, true));

        QVERIFY2(app.waitForValue(QStringLiteral("settingsPresenter.locale"), QStringLiteral("de")),
                 qPrintable(app.lastError()));
        QVERIFY(app.waitForValue(menuBarItem(0) + QStringLiteral(".text"), QStringLiteral("Datei"),
                                 Menu));
        QCOMPARE(app.evaluate(menuObject("exitEntry") + QStringLiteral(".text"), Menu).toString(),
                 QStringLiteral("Beenden"));
        // A text of the component library's catalogue.
        QCOMPARE(app.evaluate(QStringLiteral("qsTranslate('ZkConfirmPopup', 'Yes')")).toString(),
                 QStringLiteral("Ja"));
        QVERIFY(app.standardError().contains("::- Loading Translations for de_DE ..."));

        QVERIFY(app.quit());
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(app.standardError()), app.standardError().constData());
        QSettings stored(app.settingsPath(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("settings/locale")).toString(), QStringLiteral("de"));
    }

    // A release history the user has not seen opens the release notes by themselves at start;
    // closing them marks the history as seen.
    void releaseNotesOpenAtStart()
    {
        zktest::TestHttpServer server;
        QVERIFY(server.listen());
        zktest::TestHttpServer::Response reply;
        reply.body
            = "{\"items\":[{\"version\":\"0.3.0\",\"channel\":\"stable\",\"published_at\":"
              "\"2025-02-03T10:00:00Z\",\"release_notes\":\"Faster\",\"known_issues\":\"\"}]}";
        server.route("/api/v1/products/halvoran/release-history", reply);
        zktest::ApplicationProcess app(QStringLiteral(ZK_HALVORAN_EXE));
        app.environment().insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        {
            QSettings settings(app.settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("releaseNotes/baseUrl"), server.url().toString());
        }
        QVERIFY2(app.start(), qPrintable(app.lastError()));
        const QString popup
            = QStringLiteral("(function() {") + NamedFunction
            + QStringLiteral(
                  "  const main = named(quickView.contentItem, 'mainView');"
                  "  for (let i = 0; i < main.data.length; ++i)"
                  "    if (main.data[i] && main.data[i].objectName === 'releaseNotesPopup')"
                  "      return main.data[i];"
                  "  return null;"
                  "})()");
        QVERIFY2(app.waitForValue(popup + ".opened", true, Menu, 30000),
                 qPrintable(app.lastError()));
        QCOMPARE(server.requestCount("/api/v1/products/halvoran/release-history"), 1);
        QVERIFY(app.waitForValue(QStringLiteral("releaseNotesPresenter.model.rowCount()"), 1));
        bool ok = false;
        app.evaluate(popup + ".close()", Menu, &ok);
        QVERIFY2(ok, qPrintable(app.lastError()));
        QVERIFY(app.waitForValue(QStringLiteral("releaseNotesPresenter.hasNewNotes"), false));
        trigger(app, "exitEntry");
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(!sanitizerSpoke(app.standardError()), app.standardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestApplicationE2e)
#include "tst_application_e2e.moc"
