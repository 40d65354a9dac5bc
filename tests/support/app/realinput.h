#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

struct _XDisplay;

namespace zktest {

// Real input through the X server the test runs in (DISPLAY), by its XTest extension: the server
// delivers every press, move, release and key to whichever window is under the pointer or holds
// the keyboard focus, as it delivers a user's, so a child process on the xcb platform sees the
// events a user would make, drags included (a real QDrag follows the pointer). Nothing here
// touches the application's focus.
//
//     zktest::RealInput input;
//     QVERIFY2(input.isValid(), qPrintable(input.lastError()));
//     input.drag(from, to, Qt::ControlModifier);   // global screen coordinates
//     input.typeText(QStringLiteral("Engine Speed\n"));
//     input.key(QStringLiteral("ctrl+b"));
//
// Each call waits a little after its events, spinning the caller's event loop, so that the
// receiving application has had its turn before the next one. A character that no key of the
// server's keyboard map types is typed on a spare key bound to it for that one press, as the
// keyboard map is restored right after.
class RealInput
{
public:
    RealInput();
    ~RealInput();
    RealInput(const RealInput &) = delete;
    RealInput &operator=(const RealInput &) = delete;

    // False without an X server or without the XTest extension (lastError() says which).
    bool isValid() const { return m_display != nullptr; }
    QString lastError() const { return m_lastError; }

    void moveTo(QPoint global);
    void press(Qt::MouseButton button = Qt::LeftButton);
    void release(Qt::MouseButton button = Qt::LeftButton);
    // Moves there, presses and releases; false without a display.
    bool click(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    // Press at `from`, moves in `steps` steps to `to`, release there; `modifiers` (Shift, Ctrl,
    // Alt) are held from before the press until after the release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int steps = 24);

    void pressModifiers(Qt::KeyboardModifiers modifiers);
    void releaseModifiers(Qt::KeyboardModifiers modifiers);
    // One key by its X keysym (XK_Return, XK_a, ...), with `modifiers` held around it.
    void key(unsigned long keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key combination by the X names of its key and modifiers joined by '+': "ctrl+b", "F11",
    // "Escape", "shift+Tab". False, with the reason in lastError(), for a name X does not know.
    bool key(const QString &combination);
    // Any text, one character after the other (Shift where the keyboard map needs it); "\n" is
    // Return and "\t" Tab. False when a character cannot be typed; what came before it was.
    bool typeText(const QString &text);

    // Starts a window manager on the display and waits until it manages the screen (holds the
    // root window's redirection); it ends with this object. False when it could not be started.
    bool startWindowManager(const QString &program, const QStringList &arguments = {});
    bool windowManagerRunning() const;

    // The whole screen as the server shows it now; a null image on failure.
    QImage grabScreen() const;

private:
    void flush(int settleMs);
    void modifierKeys(Qt::KeyboardModifiers modifiers, bool down);
    void keyCode(unsigned keycode, bool down);
    bool typeKeysym(unsigned long keysym);
    unsigned spareKeycode();
    bool rootHasProperty(const char *name) const;
    bool screenManaged() const;

    _XDisplay *m_display = nullptr;
    unsigned m_spareKeycode = 0;
    QString m_lastError;
    std::unique_ptr<QProcess> m_windowManager;
};

} // namespace zktest
