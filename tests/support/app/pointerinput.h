#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <Qt>

struct _XDisplay;

namespace zktest {

// Real input through the X server the test runs in (DISPLAY), by its XTest extension: the server
// delivers every press, move, release and key to whichever window is under the pointer or holds
// the keyboard focus, as it delivers a user's, so a child process on the xcb platform sees the
// events a user would make, drags included (a real QDrag follows the pointer).
//
//     zktest::PointerInput input;
//     QVERIFY2(input.isValid(), qPrintable(input.lastError()));
//     input.drag(from, to, Qt::ControlModifier);   // global screen coordinates
//     input.typeText(QStringLiteral("Engine Speed\n"));
//
// Each call waits a little after its events, spinning the caller's event loop, so that the
// receiving application has had its turn before the next one.
class PointerInput
{
public:
    PointerInput();
    ~PointerInput();
    PointerInput(const PointerInput &) = delete;
    PointerInput &operator=(const PointerInput &) = delete;

    // False without an X server or without the XTest extension (lastError() says which).
    bool isValid() const { return m_display != nullptr; }
    QString lastError() const { return m_lastError; }

    void moveTo(QPoint global);
    void press(Qt::MouseButton button = Qt::LeftButton);
    void release(Qt::MouseButton button = Qt::LeftButton);
    // Moves there, presses and releases.
    void click(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    // Press at `from`, moves in `steps` steps to `to`, release there; `modifiers` (Shift, Ctrl,
    // Alt) are held from before the press until after the release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int steps = 24);

    void pressModifiers(Qt::KeyboardModifiers modifiers);
    void releaseModifiers(Qt::KeyboardModifiers modifiers);
    // One key by its X keysym (XK_Return, XK_a, ...), with `modifiers` held around it.
    void key(unsigned long keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Printable ASCII as the keys that type it (Shift where the layout needs it); "\n" is Return
    // and "\t" Tab. Other characters are skipped.
    void typeText(const QString &text);

    // The whole screen as the server shows it now; a null image on failure.
    QImage grabScreen() const;

private:
    void flush(int settleMs);
    void modifierKeys(Qt::KeyboardModifiers modifiers, bool down);
    void keyCode(unsigned keycode, bool down);

    _XDisplay *m_display = nullptr;
    QString m_lastError;
};

} // namespace zktest
