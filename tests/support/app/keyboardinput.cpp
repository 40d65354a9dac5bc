/*
 * Each key, text or pointer call becomes one or more short xdotool processes. They go through
 * run(), which first checks display and tool, then blocks until the process exits and turns a
 * timeout, crash or non-zero exit code into false plus a text in m_lastError. The window manager
 * is separate: it stays alive as a child in m_windowManager, and xdotool only probes whether it
 * has taken effect.
 */
#include "keyboardinput.h"

#include <QStandardPaths>
#include <QTest>

namespace zktest {

namespace {

constexpr int ToolTimeoutMs = 10000;
// Between the events of one gesture, so that the application sees a press and a release apart.
constexpr int StepDelayMs = 30;

QString xdotool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

} // namespace

// Tests only that DISPLAY has a value, not that a server answers there; a dead display shows up
// later as a failed xdotool run.
bool KeyboardInput::available()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_lastError = QStringLiteral("no X display (the test must run under XVFB)");
        return false;
    }
    if (xdotool().isEmpty()) {
        m_lastError = QStringLiteral("xdotool is not installed (scripts/packages.txt)");
        return false;
    }
    return true;
}

bool KeyboardInput::run(const QStringList &arguments)
{
    if (!available())
        return false;
    QProcess tool;
    tool.start(xdotool(), arguments);
    if (!tool.waitForFinished(ToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        m_lastError = QStringLiteral("xdotool %1 failed: %2")
                          .arg(arguments.join(QLatin1Char(' ')),
                               QString::fromLocal8Bit(tool.readAllStandardError()));
        return false;
    }
    // Let the X server hand the events on before the caller looks at their effect.
    QTest::qWait(StepDelayMs);
    return true;
}

bool KeyboardInput::key(const QString &combination)
{
    return run({ QStringLiteral("key"), QStringLiteral("--delay"), QString::number(StepDelayMs),
                 combination });
}

bool KeyboardInput::type(const QString &text)
{
    // The "--" ends xdotool's options, so a text such as "-5" is typed and not parsed as a switch.
    return run({ QStringLiteral("type"), QStringLiteral("--delay"), QString::number(StepDelayMs),
                 QStringLiteral("--"), text });
}

bool KeyboardInput::moveTo(const QPoint &screenPoint)
{
    return run({ QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                 QString::number(screenPoint.y()) });
}

bool KeyboardInput::click(const QPoint &screenPoint)
{
    // A move first, then a pause: the item under the pointer sees it arrive before the press.
    if (!moveTo(screenPoint))
        return false;
    // Adds 90 ms to the 30 ms that run() has already waited after the move.
    QTest::qWait(StepDelayMs * 3);
    // Two runs and not one, so that the pause at the end of run() falls between press and release.
    return run({ QStringLiteral("mousedown"), QStringLiteral("1") })
        && run({ QStringLiteral("mouseup"), QStringLiteral("1") });
}

bool KeyboardInput::startWindowManager()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        m_lastError = QStringLiteral("openbox is not installed (scripts/packages.txt)");
        return false;
    }
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(program, { QStringLiteral("--sm-disable") });
    if (!m_windowManager->waitForStarted(ToolTimeoutMs)) {
        m_lastError = QStringLiteral("openbox did not start");
        return false;
    }
    // It has taken over the display once it answers for the desktop's properties.
    QProcess probe;
    // One probe object serves all rounds, as each round waits for its process before the next
    // start. Empty or non-numeric output converts to 0 and counts as not ready.
    const bool ready = QTest::qWaitFor(
        [&] {
            probe.start(xdotool(), { QStringLiteral("get_num_desktops") });
            return probe.waitForFinished(ToolTimeoutMs) && probe.exitCode() == 0
                && probe.readAllStandardOutput().trimmed().toInt() > 0;
        },
        ToolTimeoutMs);
    // Some other window manager could have answered the probe, so openbox itself must still be
    // alive too.
    if (!ready || !windowManagerRunning()) {
        m_lastError = QStringLiteral("openbox did not take over the display");
        return false;
    }
    return true;
}

bool KeyboardInput::windowManagerRunning() const
{
    return m_windowManager && m_windowManager->state() == QProcess::Running;
}

} // namespace zktest
