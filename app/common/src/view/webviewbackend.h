#pragma once

#include <QRect>
#include <QString>
#include <QUrl>
#include <QWindow>

// What the embedded help view needs of a native browser control. The host's handlers are called
// by the backend from the platform's completion and event callbacks; a backend never outlives the
// item that owns it.
class WebViewHost
{
public:
    virtual ~WebViewHost() = default;
    // Result of creating the browser environment; `result` is the platform's 32-bit status code.
    virtual void environmentCompleted(quint32 result, bool hasEnvironment) = 0;
    virtual void controllerCompleted(quint32 result, bool hasController, bool hasWebView) = 0;
    // Whether the navigation may go on inside the control; false cancels it.
    virtual bool navigationStarting(const QString &address) = 0;
    virtual void navigationCompleted(bool success) = 0;
    virtual void documentTitleChanged(const QString &title) = 0;
};

// Native left, top, right and bottom edges in physical pixels of the parent window.
struct WebViewBounds
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WebViewBounds &) const = default;
};

class WebViewBackend
{
public:
    virtual ~WebViewBackend() = default;
    void setHost(WebViewHost *host) { m_host = host; }

    // Starts creating the environment for a control inside `parent`; false when the call itself
    // fails, in which case no completion follows.
    virtual bool createEnvironment(const QString &userDataFolder, WId parent) = 0;
    // Asks the environment for a controller parented to `parent` (after a successful completion).
    virtual void createController(WId parent) = 0;
    // Dark background and the three event handlers, once the controller exists.
    virtual void setDefaultBackground(quint8 alpha, quint8 red, quint8 green, quint8 blue) = 0;
    virtual void registerHandlers() = 0;
    virtual void navigate(const QString &fullyEncodedUrl) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void setBounds(const WebViewBounds &bounds) = 0;
    virtual void setVisible(bool visible) = 0;
    // Removes the handlers, closes the controller and releases the native objects.
    virtual void shutdown() = 0;
    // Whether a controller exists (geometry and visibility apply only then).
    virtual bool hasController() const = 0;
    virtual bool hasWebView() const = 0;

protected:
    WebViewHost *host() const { return m_host; }

private:
    WebViewHost *m_host = nullptr;
};

// The backend of platforms without a native browser control: creating the environment fails at
// once, so the view reports itself unavailable and offers the system browser.
class NullWebViewBackend : public WebViewBackend
{
public:
    bool createEnvironment(const QString &, WId) override { return false; }
    void createController(WId) override { }
    void setDefaultBackground(quint8, quint8, quint8, quint8) override { }
    void registerHandlers() override { }
    void navigate(const QString &) override { }
    void reload() override { }
    void stop() override { }
    void setBounds(const WebViewBounds &) override { }
    void setVisible(bool) override { }
    void shutdown() override { }
    bool hasController() const override { return false; }
    bool hasWebView() const override { return false; }
};
