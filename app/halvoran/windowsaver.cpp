/*
 * Each geometry or state signal of a window becomes one settings write under a key made of the
 * window's name and a suffix, so "main" gives "main/x". The restoring function attaches such a
 * saver first, then reads the same keys back and applies position, size and state in that order.
 */
#include "windowsaver.h"

#include <QScreen>
#include <QWindow>

WindowSaver::WindowSaver(const QString &name, QWindow *window, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_window(window)
{
    connect(window, &QWindow::xChanged, this, &WindowSaver::onXChanged);
    connect(window, &QWindow::yChanged, this, &WindowSaver::onYChanged);
    connect(window, &QWindow::widthChanged, this, &WindowSaver::onWidthChanged);
    connect(window, &QWindow::heightChanged, this, &WindowSaver::onHeightChanged);
    connect(window, &QWindow::windowStateChanged, this, &WindowSaver::onStateChanged);
}

void WindowSaver::saveIfNormal(const char *key, int value)
{
    if (m_window->windowState() == Qt::WindowNoState)
        m_settings.setValue(m_name + QLatin1String(key), value);
}

void WindowSaver::onXChanged(int x)
{
    saveIfNormal("/x", x);
}

void WindowSaver::onYChanged(int y)
{
    saveIfNormal("/y", y);
}

void WindowSaver::onWidthChanged(int w)
{
    saveIfNormal("/width", w);
}

void WindowSaver::onHeightChanged(int h)
{
    saveIfNormal("/height", h);
}

void WindowSaver::onStateChanged(Qt::WindowState state)
{
    m_settings.setValue(m_name + QStringLiteral("/state"), int(state));
}

void restoreWindowGeometry(QWindow *window, const QString &name, QPoint cascade)
{
    // The window is also the parent, so the saver is deleted with the window it points to.
    new WindowSaver(name, window, window);
    const QRect desktop = window->screen() ? window->screen()->virtualGeometry() : QRect();
    QSettings settings;

    const bool saved = settings.contains(name + QStringLiteral("/x"));
    const QPoint position = saved ? QPoint(settings.value(name + QStringLiteral("/x"), 0).toInt(),
                                           settings.value(name + QStringLiteral("/y"), 0).toInt())
                                  : desktop.topLeft() + cascade;
    // Only the top-left corner is tested. Without a screen the rectangle is empty and contains no
    // point, so the window keeps its position.
    if (desktop.contains(position))
        window->setPosition(position);
    // Without a screen there is no desktop to clamp to; a zero-sized window would be lost.
    const auto clamped
        = [&](int size, int limit) { return desktop.isEmpty() ? size : qMin(size, limit); };
    bool ok = false;
    // A missing or non-numeric entry clears ok, and the window keeps the width it had.
    const int width = settings.value(name + QStringLiteral("/width")).toInt(&ok);
    if (ok)
        window->setWidth(clamped(width, desktop.width()));
    const int height = settings.value(name + QStringLiteral("/height")).toInt(&ok);
    if (ok)
        window->setHeight(clamped(height, desktop.height()));
    // Applied after position and size, so those are set before any maximising; a missing entry
    // gives 0, the normal state.
    const int state = settings.value(name + QStringLiteral("/state"), 0).toInt();
    window->setWindowStates(Qt::WindowStates(state));
}
