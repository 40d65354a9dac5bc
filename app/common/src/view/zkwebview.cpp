/*
 * Drives a native browser control through a WebViewBackend and mirrors its state into the item's
 * properties. Creation is a chain: ensureCreated starts the environment,
 * Host::environmentCompleted asks for the controller, and the step posted by controllerCompleted
 * marks the item ready and loads the stored URL. Until then setUrl only stores the address and
 * tries to start that chain. Backend events come in through Host, which queues their effects to
 * the item, while syncGeometry and syncVisibility push the item's placement out to the control.
 */
#include "zkwebview.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QQuickWindow>
#include <QStandardPaths>
#include <cmath>

namespace {

// The static inside the function is built on first use, so a factory can be set during start-up in
// whatever order. Items use the null backend until then.
ZkWebView::BackendFactory &backendFactory()
{
    static ZkWebView::BackendFactory factory
        = [] { return std::unique_ptr<WebViewBackend>(new NullWebViewBackend); };
    return factory;
}

// Empty until setHelpSite is called; helpHost is then empty too, and no https page is allowed
// inside the control.
QUrl &helpSite()
{
    static QUrl site;
    return site;
}

} // namespace

// The backend's handlers land here. They read their arguments at once and post their effects to
// the item as queued steps, which are dropped when the item is gone; only the cancellation of a
// navigation and the controller request of a successful environment happen inside the handler.
class ZkWebView::Host : public WebViewHost
{
public:
    explicit Host(ZkWebView *item)
        : m_item(item)
    {
    }

    void environmentCompleted(quint32 result, bool hasEnvironment) override
    {
        if (!m_item)
            return;
        if (failed(result) || !hasEnvironment) {
            post([result](ZkWebView *item) {
                item->setAvailable(false);
                // Padded to eight hex digits: a result of 2 reads 0x00000002. A success code can
                // appear here when the environment itself is absent.
                item->setStatusMessage(
                    tr("WebView2 runtime not available (HRESULT 0x%1). Use Open in browser.")
                        .arg(result, 8, 16, QLatin1Char('0')));
            });
            return;
        }
        // Called directly, not posted; m_parent was set by ensureCreated before it asked for the
        // environment.
        m_item->m_backend->createController(m_parent);
    }

    void controllerCompleted(quint32 result, bool hasController, bool hasWebView) override
    {
        post([result, hasController, hasWebView](ZkWebView *item) {
            if (failed(result) || !hasController || !hasWebView) {
                item->setAvailable(false);
                item->setStatusMessage(tr("Could not create help viewer. Use Open in browser."));
                return;
            }
            item->m_backend->setDefaultBackground(255, 0x12, 0x12, 0x12);
            // Handlers are registered before navigateToCurrent below, so the first navigation
            // already passes through navigationStarting.
            item->m_backend->registerHandlers();
            // From here on setUrl navigates at once. A URL set during creation was only stored,
            // and navigateToCurrent below picks up the latest one.
            item->m_ready = true;
            item->setAvailable(true);
            item->setStatusMessage(QString());
            item->syncGeometry();
            item->syncVisibility();
            item->navigateToCurrent();
        });
    }

    // The return value is the verdict: true lets the control load the address, false cancels it. A
    // cancelled web address is opened in the system browser from a queued step.
    bool navigationStarting(const QString &address) override
    {
        if (ZkWebView::isInAppNavigationAllowed(QUrl(address), ZkWebView::helpHost())) {
            post([](ZkWebView *item) { item->setLoading(true); });
            return true;
        }
        // The address comes from a web page: only web pages go to the system's handler, never a
        // file, a share or a custom scheme that some installed program would act on.
        const QUrl url(address, QUrl::TolerantMode);
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
            qWarning("Help view: not opening %s", qPrintable(url.toDisplayString()));
            return false;
        }
        post([url](ZkWebView *) { QDesktopServices::openUrl(url); });
        return false;
    }

    void navigationCompleted(bool success) override
    {
        post([success](ZkWebView *item) {
            item->setLoading(false);
            item->setStatusMessage(
                success ? QString()
                        : tr("Page failed to load. Check your network or open in browser."));
        });
    }

    void documentTitleChanged(const QString &title) override
    {
        post([title](ZkWebView *item) { item->setTitle(title); });
    }

    WId m_parent = 0;

private:
    // An HRESULT signals failure in its top bit: 0x80004005 fails, while 0 and 1 both count as
    // success.
    static bool failed(quint32 result) { return (result & 0x80000000u) != 0; }

    // Queues a step to the item's thread. The guard is checked again when the step runs, since the
    // item may have gone in the meantime.
    template<typename Step> void post(Step step)
    {
        ZkWebView *item = m_item.data();
        if (!item)
            return;
        QMetaObject::invokeMethod(
            item,
            [guard = QPointer<ZkWebView>(item), step]() {
                if (guard)
                    step(guard.data());
            },
            Qt::QueuedConnection);
    }

    QPointer<ZkWebView> m_item;
};

ZkWebView::ZkWebView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_host(std::make_unique<Host>(this))
    , m_backend(backendFactory()())
{
    // The factory's result is used unchecked, so a factory must return a backend, never null.
    m_backend->setHost(m_host.get());
    setFlag(ItemHasContents, false);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
}

ZkWebView::~ZkWebView()
{
    // The backend is shut down and destroyed while m_host, whose address it was given, still
    // exists.
    if (m_backend)
        m_backend->shutdown();
    m_ready = false;
    m_backend.reset();
}

void ZkWebView::setBackendFactory(BackendFactory factory)
{
    backendFactory() = std::move(factory);
}

void ZkWebView::setHelpSite(const QUrl &baseUrl)
{
    helpSite() = baseUrl;
}

QString ZkWebView::helpHost()
{
    return helpSite().host();
}

bool ZkWebView::isInAppNavigationAllowed(const QUrl &url, const QString &helpHost)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("about"))
        return true;
    const QString host = url.host(QUrl::FullyDecoded);
    // The whole host must match, ignoring case: a subdomain of the help host counts as outside,
    // and an empty help host matches nothing.
    if (scheme == QLatin1String("https"))
        return !helpHost.isEmpty() && host.compare(helpHost, Qt::CaseInsensitive) == 0;
    // Only the host is compared, so each port of the local machine passes. QUrl returns an IPv6
    // host without its brackets, hence the bare "::1".
    if (scheme == QLatin1String("http"))
        return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
    return false;
}

// Gives left, top, right and bottom in device pixels. Each edge is rounded by itself, not the
// size, so items that touch share an edge: x 10.3 and width 20.3 at ratio 1 give 10 and 31, a
// width of 21.
WebViewBounds ZkWebView::nativeBounds(QPointF scenePosition, QSizeF size, qreal ratio)
{
    // std::lround takes halves away from zero.
    return { int(std::lround(scenePosition.x() * ratio)),
             int(std::lround(scenePosition.y() * ratio)),
             int(std::lround((scenePosition.x() + size.width()) * ratio)),
             int(std::lround((scenePosition.y() + size.height()) * ratio)) };
}

void ZkWebView::setUrl(const QUrl &url)
{
    // Setting the same URL again does not load it again; reload() does that.
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    // An empty or invalid URL is stored and announced, but a page already shown stays.
    if (!url.isValid() || url.isEmpty())
        return;
    if (m_ready)
        navigateToCurrent();
    else
        ensureCreated();
}

void ZkWebView::reload()
{
    if (m_backend->hasWebView())
        m_backend->reload();
}

void ZkWebView::stop()
{
    if (m_backend->hasWebView())
        m_backend->stop();
}

void ZkWebView::syncGeometry()
{
    if (!m_backend->hasController() || !window())
        return;
    m_backend->setBounds(
        nativeBounds(mapToScene(QPointF(0, 0)), size(), window()->devicePixelRatio()));
    syncVisibility();
}

void ZkWebView::syncVisibility()
{
    if (!m_backend->hasController())
        return;
    // Width and height must both exceed 1, so an item that is not laid out yet or has collapsed
    // hides the control.
    m_backend->setVisible(isVisible() && width() > 1 && height() > 1 && window()
                          && window()->isVisible());
}

void ZkWebView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange && change != ItemVisibleHasChanged)
        return;
    // Needed besides the call inside syncGeometry, which returns early without a window: an item
    // taken out of its window must still hide the control.
    syncVisibility();
    syncGeometry();
    if (change == ItemSceneChange && value.window) {
        QQuickWindow *w = value.window;
        // Unique connections keep a return to an earlier window from connecting the same slot
        // twice.
        connect(w, &QWindow::xChanged, this, &ZkWebView::syncGeometry, Qt::UniqueConnection);
        connect(w, &QWindow::yChanged, this, &ZkWebView::syncGeometry, Qt::UniqueConnection);
        connect(w, &QWindow::widthChanged, this, &ZkWebView::syncGeometry, Qt::UniqueConnection);
        connect(w, &QWindow::heightChanged, this, &ZkWebView::syncGeometry, Qt::UniqueConnection);
        connect(w, &QWindow::visibleChanged, this, &ZkWebView::syncVisibility,
                Qt::UniqueConnection);
    }
    if (isVisible() && window())
        ensureCreated();
}

void ZkWebView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Runs with the new geometry already in place; syncGeometry reads it from the item, not from
    // the arguments.
    syncGeometry();
}

void ZkWebView::componentComplete()
{
    QQuickItem::componentComplete();
    // Unlike itemChange, this does not ask for visibility, so a hidden item in a window starts its
    // control too.
    ensureCreated();
}

void ZkWebView::ensureCreated()
{
    // Without a window nothing is marked as started, so a later scene change or URL can try again.
    if (!m_backend || m_ready || m_creationStarted || !window())
        return;
    // Set before the steps that can fail, so a failed start is final for this item.
    m_creationStarted = true;
    setStatusMessage(tr("Starting help viewer…"));
    // winId creates the native window if it does not exist yet.
    const WId handle = window()->winId();
    if (handle == 0) {
        setStatusMessage(tr("Help viewer unavailable (no window)."));
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/webview2");
    QDir().mkpath(folder);
    // Must precede createEnvironment, whose completion handler passes this handle on to
    // createController.
    m_host->m_parent = handle;
    if (!m_backend->createEnvironment(folder, handle)) {
        setAvailable(false);
        setStatusMessage(tr("WebView2 failed to start. Use Open in browser."));
    }
}

void ZkWebView::navigateToCurrent()
{
    if (!m_backend->hasWebView() || !m_url.isValid())
        return;
    setLoading(true);
    // The fully encoded form is pure ASCII, so the Latin-1 conversion loses nothing.
    m_backend->navigate(QString::fromLatin1(m_url.toEncoded(QUrl::FullyEncoded)));
}

// Like the setters below, it signals only a real change, so repeated reports from the backend do
// not re-evaluate QML bindings.
void ZkWebView::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void ZkWebView::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    emit availableChanged();
}

void ZkWebView::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void ZkWebView::setStatusMessage(const QString &message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
}
