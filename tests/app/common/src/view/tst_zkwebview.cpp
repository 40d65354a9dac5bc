/*
 * Runs the web view item against a fake native control, so creation, navigation, geometry and
 * teardown are tested without a browser runtime. A factory supplies the FakeBackend, which records
 * the item's calls and which a test reaches through a static pointer. The test then plays the
 * platform's answers in order, the environment before the controller, and lets the event loop run,
 * because part of the item's reaction is queued. One window serves all tests, and links sent to
 * the system browser end up in a UrlCatcher.
 */
#include "zkwebview.h"

#include <QDesktopServices>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

namespace {

// A native control that the test drives: it records what the item asks of it, and the test plays
// the platform's completions and events through the host.
class FakeBackend : public WebViewBackend
{
public:
    // The factory hands the backend over to the item, so this is the test's way to reach it. It
    // owns nothing, and a test has to read it before another item is made.
    static inline FakeBackend *last = nullptr;
    FakeBackend() { last = this; }
    ~FakeBackend() override
    {
        // A newer backend may already have taken the place, and its pointer must survive the end
        // of an older one.
        if (last == this)
            last = nullptr;
    }

    // The return value stands for the call itself being refused; a failure reported later comes
    // through completeEnvironment().
    bool createEnvironment(const QString &folder, WId parent) override
    {
        ++environmentCalls;
        userDataFolder = folder;
        parentHandle = parent;
        return environmentCallSucceeds;
    }
    void createController(WId parent) override
    {
        ++controllerCalls;
        controllerParent = parent;
    }
    void setDefaultBackground(quint8 a, quint8 r, quint8 g, quint8 b) override
    {
        // The interface passes alpha first, while qRgba() wants it last.
        background = qRgba(r, g, b, a);
    }
    void registerHandlers() override { handlersRegistered = true; }
    void navigate(const QString &url) override { navigations << url; }
    void reload() override { ++reloads; }
    void stop() override { ++stops; }
    void setBounds(const WebViewBounds &b) override { bounds = b; }
    void setVisible(bool v) override { visible = v; }
    // Counts through a pointer to the test's own variable, which can still be read once the item
    // and its backend are gone.
    void shutdown() override
    {
        if (shutdownCount)
            ++*shutdownCount;
    }
    bool hasController() const override { return controller; }
    bool hasWebView() const override { return webView; }

    // The platform's side.
    void completeEnvironment(quint32 result, bool ok) { host()->environmentCompleted(result, ok); }
    // The flags are set before the host is told, so hasController() and hasWebView() already give
    // the new answer inside its handler. The top bit of an HRESULT marks failure: 0x80004005
    // leaves both flags false even when ok is true.
    void completeController(quint32 result, bool ok, bool view)
    {
        controller = ok && !(result & 0x80000000u);
        webView = controller && view;
        host()->controllerCompleted(result, ok, view);
    }
    // The answer is the item's verdict: true lets the page load in the view, false cancels it.
    bool startNavigation(const QString &url) { return host()->navigationStarting(url); }
    void completeNavigation(bool ok) { host()->navigationCompleted(ok); }
    void changeTitle(const QString &t) { host()->documentTitleChanged(t); }

    bool environmentCallSucceeds = true;
    int environmentCalls = 0;
    int controllerCalls = 0;
    QString userDataFolder;
    WId parentHandle = 0;
    WId controllerParent = 0;
    QRgb background = 0;
    bool handlersRegistered = false;
    QStringList navigations;
    int reloads = 0;
    int stops = 0;
    WebViewBounds bounds;
    bool visible = false;
    bool controller = false;
    bool webView = false;
    int *shutdownCount = nullptr;
};

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestZkWebView : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> window;
    UrlCatcher browser;

    // An item inside a shown window, on the fake backend.
    ZkWebView *makeItem(QSizeF size = QSizeF(300, 200), bool visible = true)
    {
        // The backend exists once the item is constructed, but creation of the native control
        // starts on entering the shown window. Size and visibility are therefore set before the
        // parent.
        auto *item = new ZkWebView;
        item->setSize(size);
        item->setVisible(visible);
        item->setParentItem(window->contentItem());
        return item;
    }
    // Plays a successful creation and returns the backend, with the new item in the reference
    // argument. No URL is set, so the item ends up ready with nothing loading.
    FakeBackend *readyItem(ZkWebView *&item)
    {
        item = makeItem();
        FakeBackend *backend = FakeBackend::last;
        backend->completeEnvironment(0, true);
        backend->completeController(0, true, true);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return backend;
    }

private slots:
    void initTestCase()
    {
        // mailto is caught as well, so a mail link wrongly passed to the system would show up in
        // the count of opened URLs.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &browser, "open");
        // The capitals are deliberate: navigation to the host in lower case must still count as
        // the help site.
        ZkWebView::setHelpSite(QUrl(QStringLiteral("https://Docs.Zelkor.example/halvoran/")));
        window = std::make_unique<QQuickView>();
        window->resize(640, 480);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void init()
    {
        // Set again for every test, because some tests install a factory of their own.
        ZkWebView::setBackendFactory([] { return std::make_unique<FakeBackend>(); });
        browser.opened.clear();
    }
    // setParentItem() gives an item only a visual parent, so the items are deleted here.
    // childItems() returns a copy of the list, which stays intact while the items leave the
    // window.
    void cleanup() { qDeleteAll(window->contentItem()->childItems()); }
    void cleanupTestCase()
    {
        ZkWebView::setBackendFactory({});
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        window.reset();
    }

    void navigationFilter_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("inApp");
        QTest::newRow("help site over https") << "https://docs.zelkor.example/halvoran/x" << true;
        QTest::newRow("help host in other case") << "https://DOCS.zelkor.EXAMPLE/a" << true;
        QTest::newRow("help site over http") << "http://docs.zelkor.example/a" << false;
        QTest::newRow("help host as a prefix") << "https://docs.zelkor.example.evil.net/" << false;
        QTest::newRow("help host as a suffix") << "https://evildocs.zelkor.example/" << false;
        // Everything before the @ is user information, so the host of this URL is evil.net.
        QTest::newRow("help host in the user part")
            << "https://docs.zelkor.example@evil.net/" << false;
        QTest::newRow("other site") << "https://example.org/" << false;
        QTest::newRow("localhost") << "http://localhost:8080/help" << true;
        QTest::newRow("localhost in capitals") << "http://LOCALHOST/" << true;
        QTest::newRow("loopback v4") << "http://127.0.0.1:3000/" << true;
        QTest::newRow("loopback v6") << "http://[::1]:3000/" << true;
        QTest::newRow("localhost over https") << "https://localhost/" << false;
        QTest::newRow("other loopback address") << "http://127.0.0.2/" << false;
        QTest::newRow("localhost as a prefix") << "http://localhost.evil.net/" << false;
        QTest::newRow("blank page") << "about:blank" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void navigationFilter()
    {
        QFETCH(QString, url);
        QFETCH(bool, inApp);
        QCOMPARE(
            ZkWebView::isInAppNavigationAllowed(QUrl(url), QStringLiteral("docs.zelkor.example")),
            inApp);
    }
    void noHelpSiteKeepsNoHttpsPageInside()
    {
        // With an empty help host no https address may match, not even the usual one.
        QVERIFY(!ZkWebView::isInAppNavigationAllowed(QUrl("https://docs.zelkor.example/"), {}));
    }

    void boundsInPhysicalPixels_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QList<int>>("edges");
        // The edges are scaled and rounded one by one, not the size: right is (10 + 101) * 1.5 =
        // 166.5, so 167, and bottom is (10 + 51) * 1.5 = 91.5, so 92.
        QTest::newRow("ratio 1.5, halves away from zero")
            << QPointF(10, 10) << QSizeF(101, 51) << 1.5 << QList<int> { 15, 15, 167, 92 };
        QTest::newRow("ratio 1") << QPointF(3, 4) << QSizeF(10, 20) << 1.0
                                 << QList<int> { 3, 4, 13, 24 };
        // Left is -1 * 1.5 = -1.5 and goes to -2, away from zero; right is (-1 + 2) * 1.5 = 1.5
        // and goes to 2.
        QTest::newRow("negative half")
            << QPointF(-1, 0) << QSizeF(2, 2) << 1.5 << QList<int> { -2, 0, 2, 3 };
    }
    void boundsInPhysicalPixels()
    {
        QFETCH(QPointF, position);
        QFETCH(QSizeF, size);
        QFETCH(double, ratio);
        QFETCH(QList<int>, edges);
        const WebViewBounds b = ZkWebView::nativeBounds(position, size, ratio);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE((QList<int> { b.left, b.top, b.right, b.bottom }), edges);
    }

    void nullBackendFailsAtOnce()
    {
        ZkWebView::setBackendFactory({});
        ZkWebView::setBackendFactory([] { return std::make_unique<NullWebViewBackend>(); });
        ZkWebView *item = makeItem();
        // Checked without waiting: the failure must be in place as soon as the item has entered
        // the window.
        QVERIFY(!item->available());
        QCOMPARE(item->statusMessage(), "WebView2 failed to start. Use Open in browser.");
        QVERIFY(!item->loading());
    }

    void itemWithoutAWindowCreatesNothing()
    {
        // This item lives on the stack, so it has to leave the window before the test ends;
        // cleanup() deletes whatever it finds there.
        ZkWebView item;
        FakeBackend *backend = FakeBackend::last;
        item.setUrl(QUrl("https://docs.zelkor.example/"));
        QCOMPARE(backend->environmentCalls, 0);
        QVERIFY(item.statusMessage().isEmpty());
        // Entering a shown window starts it.
        item.setParentItem(window->contentItem());
        QCOMPARE(backend->environmentCalls, 1);
        item.setParentItem(nullptr);
    }

    void creationRunsOnceAndNavigatesWhenReady()
    {
        ZkWebView *item = makeItem();
        FakeBackend *backend = FakeBackend::last;
        QCOMPARE(backend->environmentCalls, 1);
        QVERIFY(backend->userDataFolder.endsWith("/webview2"));
        QVERIFY(backend->parentHandle != 0);
        QCOMPARE(item->statusMessage(), "Starting help viewer…");
        QSignalSpy urlSpy(item, &ZkWebView::urlChanged);
        // The URL arrives before there is a view to show it. It has to be kept until the
        // controller is ready, and setting it twice must give one signal and, further down, one
        // navigation.
        item->setUrl(QUrl("https://docs.zelkor.example/a b"));
        item->setUrl(QUrl("https://docs.zelkor.example/a b"));
        QCOMPARE(urlSpy.count(), 1);
        QCOMPARE(backend->environmentCalls, 1);

        backend->completeEnvironment(0, true);
        QCOMPARE(backend->controllerCalls, 1); // inside the handler
        QCOMPARE(backend->controllerParent, backend->parentHandle);
        backend->completeController(0, true, true);
        QVERIFY(!item->available()); // a queued step
        QTRY_VERIFY(item->available());
        QVERIFY(item->statusMessage().isEmpty());
        QVERIFY(backend->handlersRegistered);
        QCOMPARE(backend->background, qRgba(0x12, 0x12, 0x12, 255));
        QCOMPARE(backend->navigations, QStringList { "https://docs.zelkor.example/a%20b" });
        QVERIFY(item->loading());
        QVERIFY(backend->visible);

        backend->changeTitle(QStringLiteral("Maths"));
        backend->completeNavigation(true);
        QTRY_VERIFY(!item->loading());
        QCOMPARE(item->title(), "Maths");

        // An empty URL keeps the page; the same URL again does nothing.
        item->setUrl(QUrl());
        // The change to an empty URL is signalled, which makes the second signal, but the backend
        // still has only its first navigation.
        QCOMPARE(urlSpy.count(), 2);
        QCOMPARE(backend->navigations.size(), 1);
        item->reload();
        item->stop();
        QCOMPARE(backend->reloads, 1);
        QCOMPARE(backend->stops, 1);
    }

    void failures_data()
    {
        // The step picks where creation breaks: 0 the environment call, 1 its result code, 2 a
        // zero code without an environment, 3 the controller's code, 4 a controller without a web
        // view.
        QTest::addColumn<int>("step");
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("environment call fails")
            << 0 << 0u << "WebView2 failed to start. Use Open in browser.";
        QTest::newRow("environment reports a code")
            << 1 << 0x80070002u
            << "WebView2 runtime not available (HRESULT 0x80070002). Use Open in browser.";
        QTest::newRow("environment gives nothing")
            << 2 << 0u
            << "WebView2 runtime not available (HRESULT 0x00000000). Use Open in browser.";
        QTest::newRow("controller fails")
            << 3 << 0x80004005u << "Could not create help viewer. Use Open in browser.";
        QTest::newRow("no web view")
            << 4 << 0u << "Could not create help viewer. Use Open in browser.";
    }
    void failures()
    {
        QFETCH(int, step);
        QFETCH(quint32, result);
        QFETCH(QString, message);
        // The flag is set inside the factory because makeItem() already triggers the environment
        // call; afterwards it would be too late.
        ZkWebView::setBackendFactory([step] {
            auto backend = std::make_unique<FakeBackend>();
            backend->environmentCallSucceeds = step != 0;
            return backend;
        });
        ZkWebView *item = makeItem();
        FakeBackend *backend = FakeBackend::last;
        if (step == 1)
            backend->completeEnvironment(result, true);
        else if (step == 2)
            backend->completeEnvironment(result, false);
        else if (step >= 3) {
            backend->completeEnvironment(0, true);
            // Step 3 fails through the top bit of its code although a view is announced; step 4
            // has a good code but no view.
            backend->completeController(result, true, step != 4);
        }
        QTRY_COMPARE(item->statusMessage(), message);
        QVERIFY(!item->available());
        // Nothing is retried.
        item->setVisible(false);
        // Showing the item again and giving it a URL are the moments at which a second attempt
        // could start, so the count must still be 1.
        item->setVisible(true);
        item->setUrl(QUrl("https://docs.zelkor.example/"));
        QCOMPARE(backend->environmentCalls, 1);
    }

    void linksToOtherSitesGoToTheSystemBrowser()
    {
        ZkWebView *item = nullptr;
        FakeBackend *backend = readyItem(item);
        QTRY_VERIFY(item->available());
        QVERIFY(!item->loading());
        // The refusal is immediate, but the URL may reach the browser only after the event loop
        // has run, hence the waiting comparison below.
        QVERIFY(!backend->startNavigation(QStringLiteral("https://example.org/page?q=1")));
        QTRY_COMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first(), QUrl("https://example.org/page?q=1"));
        QVERIFY(!item->loading());

        QVERIFY(backend->startNavigation(QStringLiteral("https://docs.zelkor.example/next")));
        QTRY_VERIFY(item->loading());
        backend->completeNavigation(false);
        QTRY_VERIFY(!item->loading());
        QCOMPARE(item->statusMessage(),
                 "Page failed to load. Check your network or open in browser.");
        QCOMPARE(browser.opened.size(), 1);

        // Other schemes are neither shown nor handed to the system.
        for (const char *address : { "mailto:team@example.org", "file:///etc/passwd",
                                     "smb://server/share", "javascript:alert(1)" }) {
            QVERIFY(!backend->startNavigation(QString::fromLatin1(address)));
            QVERIFY(!item->loading());
        }
        // A wrongly opened link could arrive late, so the loop runs for a while before the count
        // is taken as final.
        QTest::qWait(50);
        QCOMPARE(browser.opened.size(), 1);
    }

    void geometryAndVisibilityFollowTheItem()
    {
        ZkWebView *item = nullptr;
        FakeBackend *backend = readyItem(item);
        QTRY_VERIFY(item->available());
        item->setPosition(QPointF(10, 20));
        const qreal r = window->devicePixelRatio();
        // The item sits directly in the content item, so its position is also its position in the
        // window. The ratio is read from the window because it depends on the screen.
        QCOMPARE(backend->bounds, ZkWebView::nativeBounds(QPointF(10, 20), QSizeF(300, 200), r));
        QVERIFY(backend->visible);
        item->setWidth(1);
        // An item one pixel wide hides the native control although the item itself is still
        // visible.
        QVERIFY(!backend->visible);
        item->setWidth(300);
        QVERIFY(backend->visible);
        item->setVisible(false);
        QVERIFY(!backend->visible);
        item->setVisible(true);
        window->hide();
        QTRY_VERIFY(!backend->visible);
        // Also needed by later tests, which share this window and expect it to be shown.
        window->show();
        QTRY_VERIFY(backend->visible);
    }

    void destroyedItemDropsItsPostedSteps()
    {
        int shutdowns = 0;
        ZkWebView *item = makeItem();
        FakeBackend *backend = FakeBackend::last;
        backend->shutdownCount = &shutdowns;
        backend->completeEnvironment(0, true);
        // Nothing runs the event loop between this completion and the delete, so the queued step
        // is still pending when the item goes.
        backend->completeController(0, true, true);
        delete item;
        QCOMPARE(shutdowns, 1);
        QCoreApplication::processEvents(); // the posted step finds no item
    }
};

QTEST_MAIN(TestZkWebView)
#include "tst_zkwebview.moc"
