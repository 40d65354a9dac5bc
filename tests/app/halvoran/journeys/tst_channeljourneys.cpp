#include "applicationprocess.h"
#include "loopbacktelemetryservice.h"
#include "messages_halvoran.pb.h"
#include "realinput.h"
#include "telemetry.pb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <X11/keysym.h>
#include <memory>

// Workflows a user starts from the main window, in the built application on the xcb platform of
// the test's X server, driven by real pointer and key input (XTest): nothing here calls a handler
// of the application, forces the focus or sets a property of a view. The harness only reads where
// an item is and what the document and the models hold. With ZK_TEST_WINDOW_MANAGER naming a
// program, that window manager runs on the display first. ZK_PIXEL_DUMP=<folder> keeps a
// picture of the screen at the end of each journey.
class TestChannelJourneys : public QObject
{
    Q_OBJECT

    static constexpr quint32 EngineSpeed = 16777316;
    static constexpr quint32 IgnitionTiming = 16777326;
    // What the user-channel editor gives its first channel: base id 1 with the version and user
    // bits, so that a car already sending it shows its values under the new definition.
    static constexpr quint32 FirstUserChannel = (1u << 24) | (1u << 28) | 1u;

    // The test's one way to the X server: the window manager it starts and every journey's input.
    zktest::RealInput m_input;

    struct Session
    {
        explicit Session(zktest::RealInput &in)
            : input(in)
        {
        }
        zktest::LoopbackTelemetryService service;
        zktest::RealInput &input;
        std::unique_ptr<zktest::ApplicationProcess> app;
        QTimer frames;
        int sent = 0;
    };
    // The journey running now; a failure shows what its application wrote.
    std::unique_ptr<Session> m_session;

    // An expression, in the main view's scope, for the first visible item whose objectName is
    // `name` (any name when empty) and, when `text` is given, whose text is `text`. Open popups
    // and menus are inside the window's content item, on its overlay.
    static QString item(const QString &name, const QString &text = {})
    {
        return QStringLiteral("(function(name, text) {"
                              "  function walk(o) {"
                              "    if (!o) return null;"
                              "    if ((name === '' || o.objectName === name)"
                              "        && (text === '' || String(o.text) === text)"
                              "        && o.visible && o.width > 0 && o.height > 0) return o;"
                              "    const kids = o.children || [];"
                              "    for (let i = 0; i < kids.length; ++i) {"
                              "      const r = walk(kids[i]); if (r) return r;"
                              "    }"
                              "    return null;"
                              "  }"
                              "  return walk(quickView.contentItem);"
                              "})('%1', '%2')")
            .arg(name, text);
    }

    // The screen position of the centre of the item, or a null point while there is none.
    static QPoint centre(zktest::ApplicationProcess &app, const QString &itemExpression)
    {
        const QString text
            = app.evaluate(QStringLiteral("(function(o) { if (!o) return '';"
                                          " const p = o.mapToGlobal(o.width / 2, o.height / 2);"
                                          " return Math.round(p.x) + ',' + Math.round(p.y) })(%1)")
                               .arg(itemExpression))
                  .toString();
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 2)
            return {};
        return { parts[0].toInt(), parts[1].toInt() };
    }

    // Where the item is once it is there and has stopped moving: views load asynchronously and
    // their layouts settle over several frames.
    static QPoint waitForItem(zktest::ApplicationProcess &app, const QString &itemExpression,
                              int timeoutMs = 10000)
    {
        QPoint at;
        QPoint before;
        app.waitFor(
            [&] {
                before = at;
                at = centre(app, itemExpression);
                if (at.isNull() || at != before)
                    return false;
                QTest::qWait(100);
                return centre(app, itemExpression) == at;
            },
            timeoutMs);
        return at == before ? at : QPoint();
    }

    // Clicks the item once it is there; false when it never appears.
    static bool clickItem(Session &s, const QString &itemExpression)
    {
        const QPoint at = waitForItem(*s.app, itemExpression);
        if (at.isNull())
            return false;
        s.input.click(at);
        return true;
    }

    // Opens the File menu of the menu bar and clicks its entry `entryName`.
    static bool fileMenu(Session &s, const QString &entryName)
    {
        if (!clickItem(s, item(QString(), QStringLiteral("File"))))
            return false;
        return clickItem(s, item(entryName));
    }

    static void dumpScreen(Session &s, const QString &name)
    {
        const QByteArray folder = qgetenv("ZK_PIXEL_DUMP");
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        const QString suffix = qEnvironmentVariableIsSet("ZK_TEST_WINDOW_MANAGER")
            ? QStringLiteral("_wm")
            : QString();
        s.input.grabScreen().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(name + suffix + QStringLiteral(".png")));
    }

    static void writeDocument(zktest::ApplicationProcess &app,
                              const api::HalvoranClientConfig &document)
    {
        QDir().mkpath(app.dataPath());
        QFile file(app.dataPath(QStringLiteral("client.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray::fromStdString(document.SerializeAsString())) >= 0);
    }

    // The application on the test's display with the telemetry service as its host, the document
    // `document` as its working set, connected from File > Connect and receiving `values` 25
    // times a second.
    bool launch(Session &s, const api::HalvoranClientConfig &document,
                const QList<std::pair<quint32, double>> &values)
    {
        if (!s.input.isValid()) {
            qWarning("%s", qPrintable(s.input.lastError()));
            return false;
        }
        if (!s.service.listen())
            return false;
        s.app = std::make_unique<zktest::ApplicationProcess>(QStringLiteral(ZK_HALVORAN_EXE));
        // Mesa stays out of the child: its drivers unload before LeakSanitizer can name what they
        // keep.
        s.app->environment().insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        s.app->environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        {
            QSettings settings(s.app->settingsPath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("settings/host"), s.service.hostAndPort());
            settings.setValue(QStringLiteral("settings/username"), QStringLiteral("Car 7"));
            settings.setValue(QStringLiteral("settings/useSSL"), false);
        }
        writeDocument(*s.app, document);
        if (!s.app->start()) {
            qWarning("%s", qPrintable(s.app->lastError()));
            return false;
        }
        if (!fileMenu(s, QStringLiteral("connectEntry")) || !s.service.waitForClient(10000)
            || !s.app->waitForValue(QStringLiteral("telemetryClient.connected"), true)) {
            qWarning("File > Connect did not connect: %s", qPrintable(s.app->lastError()));
            return false;
        }
        const quint64 start = quint64(QDateTime::currentMSecsSinceEpoch());
        s.frames.setInterval(40);
        connect(&s.frames, &QTimer::timeout, &s.frames, [&s, start, values] {
            ++s.sent;
            QList<std::pair<quint32, double>> now = values;
            for (auto &[id, value] : now)
                value += id == EngineSpeed ? s.sent : 0;
            s.service.sendBinary(zktest::LoopbackTelemetryService::compressedFrame(
                zktest::LoopbackTelemetryService::content(start + 40 * s.sent, now)));
        });
        s.frames.start();
        return s.app->waitFor(
            [&] {
                return s.app->evaluate(QStringLiteral("liveDataListModel.rowCount()")).toInt()
                    == values.size();
            },
            15000);
    }

    static bool quitCleanly(Session &s)
    {
        s.frames.stop();
        if (!s.app->quit())
            return false;
        const QByteArray errors = s.app->standardError();
        const bool clean = s.app->exitStatus() == QProcess::NormalExit && s.app->exitCode() == 0
            && !errors.contains("AddressSanitizer") && !errors.contains("LeakSanitizer")
            && !errors.contains("runtime error:");
        if (!clean)
            qWarning("%s", errors.constData());
        return clean;
    }

    static api::HalvoranClientConfig singlePanel(const char *type)
    {
        api::HalvoranClientConfig document;
        api::HalvoranWindowState *window = document.add_windows();
        window->set_layout("single");
        window->add_panels()->set_type(type);
        return document;
    }

    // One grid group of one grid with one numeric cell, its channel not set.
    static void addNumericGrid(api::HalvoranClientConfig &document)
    {
        api::GridViewGroup *group = document.add_gridgroups();
        group->set_name("Group");
        api::GridView *grid = group->add_gridviews();
        grid->set_name("Grid");
        grid->set_columns(1);
        grid->add_components()->set_type(api::Numerical);
    }

    // The numeric cell of addNumericGrid has `channel` in the document and shows `value`.
    static bool cellShows(Session &s, quint32 channel, const QString &value)
    {
        return s.app->waitForValue(
                   "config.read('gridGroups[0].gridViews[0].components[0].numericalConfig."
                   "channelId', 3)",
                   channel)
            && s.app->waitForValue(item(QStringLiteral("numericalValue")) + ".text", value);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_input.isValid(), qPrintable(m_input.lastError()));
        const QString wm = qEnvironmentVariable("ZK_TEST_WINDOW_MANAGER");
        if (!wm.isEmpty())
            QVERIFY2(m_input.startWindowManager(wm), qPrintable(m_input.lastError()));
    }
    void init() { m_session = std::make_unique<Session>(m_input); }
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_session->app) {
            dumpScreen(*m_session,
                       QString::fromLatin1(QTest::currentTestFunction())
                           + QStringLiteral("_failed"));
            qWarning("the application wrote:\n%s", m_session->app->standardError().constData());
        }
        m_session.reset();
    }

    // A numeric cell of a data grid: the pointer over the cell shows its edit button, the popup's
    // channel picker lists the catalogue, the typed name filters it and Return takes the channel;
    // the cell then shows the live value.
    void pickChannelForGridCell()
    {
        api::HalvoranClientConfig document = singlePanel("grid");
        addNumericGrid(document);
        Session &s = *m_session;
        QVERIFY(launch(s, document, { { EngineSpeed, 1000.0 }, { IgnitionTiming, 12.5 } }));

        const QPoint cell = waitForItem(*s.app, item(QStringLiteral("gridCell")));
        QVERIFY2(!cell.isNull(), "the grid shows no cell");
        s.input.moveTo(cell);
        QVERIFY2(clickItem(s, item(QStringLiteral("numericalEdit"))),
                 "hovering the cell shows no edit button");
        QVERIFY2(clickItem(s, item(QStringLiteral("numericalChannelPicker"))),
                 "the settings popup shows no channel picker");
        QVERIFY2(s.app->waitForValue(item(QStringLiteral("filterList")) + ".count > 1", true),
                 "the picker lists no channels");
        s.input.typeText(QStringLiteral("Ignition Tim"));
        QVERIFY(s.app->waitForValue(item(QStringLiteral("filterList")) + ".count", 1));
        s.input.typeText(QStringLiteral("\n"));
        QVERIFY2(cellShows(s, IgnitionTiming, QStringLiteral("12.5")),
                 qPrintable(s.app->lastError()));
        dumpScreen(s, QStringLiteral("grid_cell_channel"));
        QVERIFY(quitCleanly(s));
    }

    // File > Channel Alerts, Add Alert, Add Condition (greater than 0), the condition's channel
    // typed into its picker: the alert fires on the live values.
    void alertConditionFires()
    {
        Session &s = *m_session;
        QVERIFY(launch(s, singlePanel("grid"), { { EngineSpeed, 1000.0 } }));
        QVERIFY(fileMenu(s, QStringLiteral("channelAlertsEntry")));
        QVERIFY2(clickItem(s, item(QStringLiteral("addButton"), QStringLiteral("Add Alert"))),
                 "the alerts view has no Add Alert button");
        QVERIFY2(clickItem(s, item(QStringLiteral("addConditionButton"))),
                 "the alert editor has no Add Condition button");
        QVERIFY2(clickItem(s, item(QStringLiteral("channelPicker"))),
                 "the condition has no channel picker");
        QVERIFY2(s.app->waitForValue(item(QStringLiteral("filterList")) + ".count > 1", true),
                 "the picker lists no channels");
        s.input.typeText(QStringLiteral("Engine Speed\n"));
        QVERIFY2(
            s.app->waitForValue(
                QStringLiteral("config.read('channelAlerts.alerts[0].conditions[0].channelId', 3)"),
                EngineSpeed),
            qPrintable(s.app->lastError()));
        QVERIFY2(s.app->waitForValue(QStringLiteral("channelAlertPresenter.activeCount"), 1),
                 qPrintable(s.app->lastError()));
        dumpScreen(s, QStringLiteral("alert_fired"));
        QVERIFY(quitCleanly(s));
    }

    // A channel dragged by the pointer from the live-data list onto a time plot (a drag of the
    // window system) is plotted and stored: after a restart the plot still shows it.
    void dropChannelOnPlotSurvivesRestart()
    {
        api::HalvoranClientConfig document = singlePanel("plots");
        api::LoggingViewGroup *group = document.add_logginggroups();
        group->set_name("Group");
        api::LoggingViewPage *page = group->add_pages();
        page->set_name("Page");
        page->add_components()->set_type(api::TimePlot);
        Session &s = *m_session;
        QVERIFY(launch(s, document, { { EngineSpeed, 1000.0 }, { IgnitionTiming, 12.5 } }));

        const QString plotDrop = item(QStringLiteral("channelDrop"));
        const QPoint target = waitForItem(*s.app, plotDrop);
        QVERIFY2(!target.isNull(), "the plots panel shows no time plot");
        const QPoint name = waitForItem(
            *s.app, item(QStringLiteral("channelName"), QStringLiteral("Ignition Timing")));
        QVERIFY2(!name.isNull(), "the live-data list does not show the channel");
        s.input.drag(name, target);
        const QString slot1 = QStringLiteral(
            "config.read('loggingGroups[0].pages[0].components[0].timePlot.channelId1', 3)");
        QVERIFY2(s.app->waitForValue(plotDrop + ".parent.plottedIds[0]", IgnitionTiming),
                 qPrintable(s.app->lastError()));
        QVERIFY2(s.app->waitForValue(slot1, IgnitionTiming), qPrintable(s.app->lastError()));
        dumpScreen(s, QStringLiteral("plot_drop"));
        QVERIFY(quitCleanly(s));

        // The same home again: the working set the first run saved.
        QVERIFY2(s.app->start(), qPrintable(s.app->lastError()));
        QVERIFY2(s.app->waitForValue(slot1, IgnitionTiming), qPrintable(s.app->lastError()));
        QVERIFY(!waitForItem(*s.app, plotDrop).isNull());
        QVERIFY2(s.app->waitForValue(plotDrop + ".parent.plottedIds[0]", IgnitionTiming),
                 qPrintable(s.app->lastError()));
        QVERIFY(quitCleanly(s));
    }

    // The other drop targets of a dragged channel: a data-grid cell takes it as its channel, the
    // gauge area makes a value gauge of it; both are in the document.
    void dropChannelOnGridCellAndGaugeArea()
    {
        api::HalvoranClientConfig document;
        api::HalvoranWindowState *window = document.add_windows();
        window->set_layout("vsplit");
        window->add_panels()->set_type("grid");
        window->add_panels()->set_type("gauges");
        addNumericGrid(document);
        Session &s = *m_session;
        QVERIFY(launch(s, document, { { EngineSpeed, 1000.0 }, { IgnitionTiming, 12.5 } }));

        const QPoint cell = waitForItem(*s.app, item(QStringLiteral("cellDrop")));
        const QPoint area = waitForItem(*s.app, item(QStringLiteral("gaugeDrop")));
        QVERIFY2(!cell.isNull() && !area.isNull(), "the window shows no grid cell or gauge area");
        s.input.drag(
            waitForItem(*s.app,
                        item(QStringLiteral("channelName"), QStringLiteral("Ignition Timing"))),
            cell);
        QVERIFY2(cellShows(s, IgnitionTiming, QStringLiteral("12.5")),
                 qPrintable(s.app->lastError()));

        s.input.drag(
            waitForItem(*s.app,
                        item(QStringLiteral("channelName"), QStringLiteral("Engine Speed"))),
            area);
        const QString gauges = QStringLiteral(
            "JSON.parse(config.read('windows[0].panels[1].gaugesJson', 3) || '[]')");
        QVERIFY2(s.app->waitForValue(gauges + ".length", 1), qPrintable(s.app->lastError()));
        QCOMPARE(s.app->evaluate(gauges + "[0].channelId").toUInt(), EngineSpeed);
        QCOMPARE(s.app->evaluate(gauges + "[0].gaugeType").toString(), QStringLiteral("value"));
        dumpScreen(s, QStringLiteral("grid_and_gauge_drop"));
        QVERIFY(quitCleanly(s));
    }

    // File > User Channels, Add Channel, a name typed into its field: the catalogue and the
    // live-data list show the channel the car already sends under that name.
    void addUserChannel()
    {
        Session &s = *m_session;
        QVERIFY(launch(s, singlePanel("grid"), { { FirstUserChannel, 42.0 } }));
        QVERIFY(fileMenu(s, QStringLiteral("userChannelsEntry")));
        QVERIFY2(clickItem(s, item(QStringLiteral("addUserChannel"))),
                 "the user-channel view has no Add Channel button");
        QVERIFY2(
            s.app->waitForValue(QStringLiteral("config.read('userChannels.channels[0].id', 3)"),
                                FirstUserChannel),
            qPrintable(s.app->lastError()));
        QVERIFY2(clickItem(s, item(QStringLiteral("nameField"))),
                 "the user-channel view shows no name field");
        s.input.typeText(QStringLiteral("Brake Bias\n"));
        QVERIFY2(
            s.app->waitForValue(QStringLiteral("channelManager.name(%1)").arg(FirstUserChannel),
                                QStringLiteral("Brake Bias")),
            qPrintable(s.app->lastError()));
        QVERIFY2(
            !waitForItem(*s.app, item(QStringLiteral("channelName"), QStringLiteral("Brake Bias")))
                 .isNull(),
            "the live-data list does not show the new name");
        dumpScreen(s, QStringLiteral("user_channel_added"));

        // Ctrl+Z in the view takes the name back, and the catalogue follows.
        s.input.key(XK_z, Qt::ControlModifier);
        QVERIFY2(
            s.app->waitForValue(QStringLiteral("channelManager.name(%1)").arg(FirstUserChannel),
                                QStringLiteral("New Channel")),
            qPrintable(s.app->lastError()));

        // Delete Channel, confirmed: the definition leaves the document and the catalogue.
        QVERIFY(clickItem(s, item(QStringLiteral("deleteUserChannel"))));
        QVERIFY(clickItem(s, item(QStringLiteral("confirmYes"))));
        QVERIFY2(s.app->waitForValue(QStringLiteral("config.size('userChannels.channels', 3)"), 0),
                 qPrintable(s.app->lastError()));
        QVERIFY2(s.app->waitForValue(QStringLiteral("channelManager.name(%1).startsWith('Unknown')")
                                         .arg(FirstUserChannel),
                                     true),
                 qPrintable(s.app->lastError()));
        QVERIFY(quitCleanly(s));
    }
};

QTEST_GUILESS_MAIN(TestChannelJourneys)
#include "tst_channeljourneys.moc"
