// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include "webviewbackend.h"

#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// Hosts a native browser control for the online help inside a QML window. The control is created
// lazily (once the item is complete, visible in a window or given a URL) and at most once; its
// bounds and visibility follow the item. Only help-site, local and blank pages load inside it;
// every other link opens in the system browser. Every failure ends in `statusMessage` pointing to
// "Open in browser"; nothing is retried.
class ZkWebView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)

public:
    using BackendFactory = std::function<std::unique_ptr<WebViewBackend>()>;

    explicit ZkWebView(QQuickItem *parent = nullptr);
    ~ZkWebView() override;

    // The backend of items created from now on (the null backend unless replaced).
    static void setBackendFactory(BackendFactory factory);
    // The documentation site whose https pages stay inside the control.
    static void setHelpSite(const QUrl &baseUrl);
    static QString helpHost();

    // Whether a navigation to `url` may load inside the control: https on the help site's host,
    // http on the local machine, and "about:" pages.
    static bool isInAppNavigationAllowed(const QUrl &url, const QString &helpHost);
    // The native bounds of an item at `scenePosition` of `size` at a device pixel ratio.
    static WebViewBounds nativeBounds(QPointF scenePosition, QSizeF size, qreal devicePixelRatio);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool loading() const { return m_loading; }
    bool available() const { return m_available; }
    QString title() const { return m_title; }
    QString statusMessage() const { return m_statusMessage; }

public slots:
    void reload();
    void stop();
    void syncGeometry();

signals:
    void urlChanged();
    void loadingChanged();
    void availableChanged();
    void titleChanged();
    void statusMessageChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private slots:
    void syncVisibility();

private:
    class Host;
    friend class Host;

    void ensureCreated();
    void navigateToCurrent();
    void setLoading(bool loading);
    void setAvailable(bool available);
    void setTitle(const QString &title);
    void setStatusMessage(const QString &message);

    std::unique_ptr<Host> m_host;
    std::unique_ptr<WebViewBackend> m_backend;
    QUrl m_url;
    bool m_loading = false;
    bool m_available = false;
    QString m_title;
    QString m_statusMessage;
    bool m_creationStarted = false;
    bool m_ready = false;
};
