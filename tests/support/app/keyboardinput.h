#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace zktest {

// Real input for a child application on the test's X display: key presses, typed text and
// pointer clicks go through the X server's test extension (Debian's xdotool), so the application
// receives them as it would from a keyboard and a mouse, at whatever window the X server
// delivers them to. Nothing here touches the application's focus. Needs DISPLAY (a test listed
// under XVFB has it).
class KeyboardInput
{
public:
    // False, with the reason in lastError(), when there is no display or no xdotool.
    bool available();

    // Presses and releases a key combination in xdotool's names: "ctrl+b", "F11", "Escape".
    bool key(const QString &combination);
    // Types text one character at a time into whatever has the keyboard.
    bool type(const QString &text);
    // Moves the pointer to a point of the screen, then presses and releases the left button.
    bool click(const QPoint &screenPoint);
    bool moveTo(const QPoint &screenPoint);

    // Starts a window manager (openbox) on the display and waits until it runs; it ends with
    // this object. False when none could be started.
    bool startWindowManager();
    bool windowManagerRunning() const;

    QString lastError() const { return m_lastError; }

private:
    bool run(const QStringList &arguments);

    QString m_lastError;
    std::unique_ptr<QProcess> m_windowManager;
};

} // namespace zktest
