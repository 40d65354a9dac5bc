/*
 * Tests how windows are created, counted and closed, how an older stored layout moves into the
 * client document, and where the cursor is reported. A fresh pair of presenters is built for each
 * test, and their raw pointers go into one shared WindowContext, which the window tests pass to
 * createQuickWindow() or applyWindowCount(). The results are then read back through QML context
 * properties, the window list and the mounted document. Windows are local to a test, so they are
 * gone before cleanup() destroys the presenters they point to.
 */
#include "applicationwindows.h"
#include "configurationpresenter.h"
#include "cursorpositionprovider.h"
#include "messages_halvoran.pb.h"
#include "settingspresenter.h"
#include "zkquickview.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

class TestApplicationWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsPresenter> m_settings;
    std::unique_ptr<ConfigurationPresenter> m_config;
    CursorPositionProvider m_cursor;
    WindowContext m_context;

    // Mounts a document with the given number of window states, each with layout "single";
    // mountDocument(2) gives the count test two states to start from. The states are added before
    // the document is handed over, so the presenter receives it complete.
    std::shared_ptr<api::HalvoranClientConfig> mountDocument(int windowStates)
    {
        auto document = std::make_shared<api::HalvoranClientConfig>();
        for (int i = 0; i < windowStates; ++i)
            document->add_windows()->set_layout("single");
        m_config->setBinaryClientConfiguration(document);
        return document;
    }

    // Counts the states in whatever document the presenter holds now. The cast yields null both
    // for no document and for one of another type, and -1 keeps those cases apart from a mounted
    // document with no windows, which gives 0.
    int mountedWindowStates() const
    {
        auto document
            = std::dynamic_pointer_cast<api::HalvoranClientConfig>(m_config->clientConfiguration());
        return document ? document->windows_size() : -1;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A default-constructed QSettings finds its store through these two names, so they must be
        // set before init() clears it; otherwise the clear would not be confined to this test's
        // own store.
        QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
        QCoreApplication::setApplicationName(QStringLiteral("ApplicationWindows"));
    }

    void init()
    {
        // Stored values outlive a test, such as the migration flag and window count written below,
        // so the store is emptied before the presenter is built on it.
        QSettings().clear();
        m_settings = std::make_unique<SettingsPresenter>();
        m_config = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        // Starting from an empty context drops pointers left from the previous test, whose
        // presenters are already deleted. The members not set here stay null, which the
        // telemetryClient check relies on. The fixture keeps ownership of what it puts in.
        m_context = WindowContext {};
        m_context.config = m_config.get();
        m_context.settingsPresenter = m_settings.get();
        m_context.screenMousePosition = &m_cursor;
    }

    void cleanup()
    {
        // The scene graph hands its textures to deferred deletion when a window goes.
        QTest::qWait(50);
        m_config.reset();
        m_settings.reset();
    }

    void windowGetsItsContextProperties()
    {
        auto window = createQuickWindow(m_context, windowName(3), 3);
        QVERIFY(window->rootObject());
        QVERIFY(window->isVisible());
        QCOMPARE(window->title(), QStringLiteral("Halvoran"));
        QCOMPARE(window->minimumSize(), QSize(960, 540));
        QVERIFY(window->flags().testFlag(Qt::CustomizeWindowHint));
        QQmlContext *context = window->rootContext();
        QCOMPARE(context->contextProperty(QStringLiteral("windowIndex")).toInt(), 3);
        QCOMPARE(context->contextProperty(QStringLiteral("quickView")).value<QObject *>(),
                 window.get());
        QCOMPARE(context->contextProperty(QStringLiteral("isBetaBuild")).toBool(), false);
        QCOMPARE(context->contextProperty(QStringLiteral("config")).value<QObject *>(),
                 m_config.get());
        QCOMPARE(context->contextProperty(QStringLiteral("settingsPresenter")).value<QObject *>(),
                 m_settings.get());
        // Objects not created yet reach QML as null, not as undefined names.
        QVERIFY(context->contextProperty(QStringLiteral("telemetryClient")).isValid());
        QCOMPARE(context->contextProperty(QStringLiteral("telemetryClient")).value<QObject *>(),
                 nullptr);
        // The fixture's unique_ptr owns the presenter. With JavaScript ownership the engine's
        // garbage collector could delete it as well.
        QCOMPARE(QJSEngine::objectOwnership(m_config.get()), QJSEngine::CppOwnership);
        QCOMPARE(window->engine()->importPathList().contains(QStringLiteral("qrc:/modules")), true);
    }

    // The engine made at the start loads the main view on its own while start-up goes on; the
    // first window then takes it, and a window made before the load is done waits for it.
    void firstWindowTakesThePreparedEngine()
    {
        // Declared before the window, so the engine also outlives it when a failed check returns
        // early from the test.
        std::unique_ptr<QQmlEngine> engine = prepareMainViewEngine();
        auto first = createQuickWindow(m_context, windowName(0), 0, engine.get());
        QCOMPARE(first->engine(), engine.get());
        QCOMPARE(first->status(), QQuickView::Ready);
        QVERIFY(first->rootObject());
        QCOMPARE(
            first->rootContext()->contextProperty(QStringLiteral("quickView")).value<QObject *>(),
            first.get());
        QCOMPARE(first->rootContext()->contextProperty(QStringLiteral("config")).value<QObject *>(),
                 m_config.get());
        // No engine is passed here, so this window has to come up with one of its own.
        auto second = createQuickWindow(m_context, windowName(1), 1);
        QVERIFY(second->engine() != engine.get());
        QVERIFY(second->rootObject());
        // The view leaves the engine to its owner, which deletes it after the window.
        QPointer<QQmlEngine> kept(engine.get());
        first.reset();
        QVERIFY(kept);
        engine.reset();
        QVERIFY(!kept);
    }

    void quitFromAnyWindowEndsTheApplication()
    {
        WindowList windows;
        applyWindowCount(m_context, windows, 2);
        QQmlEngine *second = windows[1]->engine();
        // The timer fires only once exec() below runs the loop. The second window is used because
        // a quit connection made for the first engine alone would pass unnoticed otherwise.
        QTimer::singleShot(0, second, [second] { second->evaluate(QStringLiteral("Qt.quit()")); });
        // Without the connection the loop would only end here, with another code.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(3); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void countHandlerOpensAndClosesWindows()
    {
        mountDocument(2);
        WindowList windows;
        applyWindowCount(m_context, windows, 2);
        QCOMPARE(windows.size(), size_t(2));

        // Growing from 2 to 4 must keep indexes matching list positions and also add the two
        // states the document lacks.
        applyWindowCount(m_context, windows, 4);
        QCOMPARE(windows.size(), size_t(4));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(windows[i]->rootContext()->contextProperty("windowIndex").toInt(), i);
        }
        QCOMPARE(mountedWindowStates(), 4);

        // Shrinking closes windows from the end of the list, so index 3 is among those that go.
        // The pointer clears itself on deletion, and QTRY_VERIFY runs the event loop meanwhile
        // because the deletion may be deferred.
        QPointer<ZkQuickView> newest = windows[3].get();
        applyWindowCount(m_context, windows, 1);
        QCOMPARE(windows.size(), size_t(1));
        QTRY_VERIFY(newest.isNull());
        // The document never loses window states.
        QCOMPARE(mountedWindowStates(), 4);

        // Counts out of range are ignored, not clamped: after 0 and then 9 the single window is
        // still there.
        applyWindowCount(m_context, windows, 0);
        applyWindowCount(m_context, windows, 9);
        QCOMPARE(windows.size(), size_t(1));
    }

    void migrationTakesOverTheLegacyLayoutOnce()
    {
        m_settings->write(QStringLiteral("viewLayout0"), QStringLiteral("quad"));
        m_settings->set_windowCount(1);
        api::HalvoranClientConfig first;
        migrateViewState(m_settings.get(), &first);
        QCOMPARE(first.windows_size(), 1);
        QCOMPARE(QString::fromStdString(first.windows(0).layout()), QStringLiteral("quad"));
        QCOMPARE(m_settings->read(QStringLiteral("halvoranViewStateMigrated")).toBool(), true);

        // The flag is now set, so a second document still gets its one window but not the old
        // "quad" layout.
        api::HalvoranClientConfig later;
        migrateViewState(m_settings.get(), &later);
        QCOMPARE(later.windows_size(), 1);
        QVERIFY(later.windows(0).layout() != "quad");

        // A null document must be tolerated; the only way this call can fail the test is by
        // crashing.
        migrateViewState(m_settings.get(), nullptr);
    }

    void cursorPositionIsGlobal()
    {
        QCursor::setPos(QPoint(17, 23));
        // Compared with what QCursor reports, not with (17, 23), since a platform may not move the
        // pointer as asked.
        QCOMPARE(m_cursor.cursorPos(), QPointF(QCursor::pos()));
    }
};

// Windows need a GUI application object, which this macro creates before running the slots.
QTEST_MAIN(TestApplicationWindows)
#include "tst_applicationwindows.moc"
