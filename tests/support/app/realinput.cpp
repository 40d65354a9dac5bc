#include "realinput.h"

#include <QStandardPaths>
#include <QTest>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zktest {

namespace {

// Long enough for the child to read and handle the events of one step, short enough that a drag
// of two dozen steps stays well under a second.
constexpr int StepMs = 15;
constexpr int SettleMs = 120;
// Between a click's move and its press: the item under the pointer sees it arrive (and shows its
// hover) before it is pressed.
constexpr int ArriveMs = 90;
// After the keyboard map changes, before a key of the new map is pressed and before it changes
// back: the receiver reloads its map from the server's notification first.
constexpr int RemapMs = 40;
constexpr int WindowManagerTimeoutMs = 10000;

unsigned buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return 3;
    case Qt::MiddleButton:
        return 2;
    default:
        return 1;
    }
}

// The keysym that types a character: Latin-1 keysyms are the characters themselves, the rest of
// Unicode is offset by 0x01000000.
KeySym keysymOf(char32_t c)
{
    if (c == U'\n')
        return XK_Return;
    if (c == U'\t')
        return XK_Tab;
    if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff))
        return KeySym(c);
    if (c >= 0x100 && c <= 0x10ffff)
        return KeySym(0x01000000 + c);
    return NoSymbol;
}

} // namespace

RealInput::RealInput()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        m_lastError = QStringLiteral("no X server (DISPLAY is \"%1\")")
                          .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        m_lastError = QStringLiteral("the X server has no XTest extension");
        XCloseDisplay(display);
        return;
    }
    m_display = display;
}

RealInput::~RealInput()
{
    if (m_windowManager && m_windowManager->state() != QProcess::NotRunning) {
        m_windowManager->terminate();
        if (!m_windowManager->waitForFinished(5000))
            m_windowManager->kill();
    }
    if (m_display)
        XCloseDisplay(m_display);
}

void RealInput::flush(int settleMs)
{
    XSync(m_display, False);
    QTest::qWait(settleMs);
}

void RealInput::moveTo(QPoint global)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush(StepMs);
}

void RealInput::press(Qt::MouseButton button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, buttonNumber(button), True, CurrentTime);
    flush(StepMs);
}

void RealInput::release(Qt::MouseButton button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, buttonNumber(button), False, CurrentTime);
    flush(StepMs);
}

bool RealInput::click(QPoint global, Qt::MouseButton button)
{
    if (!m_display)
        return false;
    moveTo(global);
    flush(ArriveMs - StepMs);
    press(button);
    release(button);
    flush(SettleMs);
    return true;
}

void RealInput::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps)
{
    if (!m_display)
        return;
    steps = qMax(steps, 2);
    moveTo(from);
    pressModifiers(modifiers);
    press();
    // A few small moves first: the pressed item sees a drag start before the pointer leaves it.
    for (int i = 1; i <= 4; ++i)
        moveTo(from + QPoint(4 * i, 2 * i));
    const QPoint start = from + QPoint(16, 8);
    for (int i = 1; i <= steps; ++i)
        moveTo(start + (to - start) * i / steps);
    // The drop target sees the pointer resting over it before the release, as under a hand.
    moveTo(to);
    flush(SettleMs);
    release();
    flush(SettleMs);
    releaseModifiers(modifiers);
    flush(SettleMs);
}

void RealInput::keyCode(unsigned keycode, bool down)
{
    if (keycode == 0)
        return;
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    flush(5);
}

void RealInput::modifierKeys(Qt::KeyboardModifiers modifiers, bool down)
{
    if (!m_display)
        return;
    const std::pair<Qt::KeyboardModifier, KeySym> keys[] = {
        { Qt::ShiftModifier, XK_Shift_L },
        { Qt::ControlModifier, XK_Control_L },
        { Qt::AltModifier, XK_Alt_L },
        { Qt::MetaModifier, XK_Super_L },
    };
    for (const auto &[modifier, keysym] : keys) {
        if (modifiers & modifier)
            keyCode(XKeysymToKeycode(m_display, keysym), down);
    }
}

void RealInput::pressModifiers(Qt::KeyboardModifiers modifiers)
{
    modifierKeys(modifiers, true);
}

void RealInput::releaseModifiers(Qt::KeyboardModifiers modifiers)
{
    modifierKeys(modifiers, false);
}

void RealInput::key(unsigned long keysym, Qt::KeyboardModifiers modifiers)
{
    if (!m_display)
        return;
    const unsigned code = XKeysymToKeycode(m_display, keysym);
    pressModifiers(modifiers);
    keyCode(code, true);
    keyCode(code, false);
    releaseModifiers(modifiers);
    flush(StepMs);
}

bool RealInput::key(const QString &combination)
{
    if (!m_display)
        return false;
    const QStringList parts = combination.split(QLatin1Char('+'));
    Qt::KeyboardModifiers modifiers;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString name = parts[i].trimmed().toLower();
        if (name == QLatin1String("ctrl") || name == QLatin1String("control"))
            modifiers |= Qt::ControlModifier;
        else if (name == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else if (name == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else if (name == QLatin1String("super") || name == QLatin1String("meta"))
            modifiers |= Qt::MetaModifier;
        else {
            m_lastError = QStringLiteral("no modifier \"%1\" in \"%2\"").arg(name, combination);
            return false;
        }
    }
    const QByteArray name = parts.last().trimmed().toLatin1();
    const KeySym keysym = XStringToKeysym(name.constData());
    if (keysym == NoSymbol || XKeysymToKeycode(m_display, keysym) == 0) {
        m_lastError = QStringLiteral("no key \"%1\" on the keyboard (in \"%2\")")
                          .arg(QString::fromLatin1(name), combination);
        return false;
    }
    key(keysym, modifiers);
    return true;
}

unsigned RealInput::spareKeycode()
{
    if (m_spareKeycode != 0)
        return m_spareKeycode;
    int first = 0, last = 0;
    XDisplayKeycodes(m_display, &first, &last);
    int perKeycode = 0;
    KeySym *map = XGetKeyboardMapping(m_display, KeyCode(first), last - first + 1, &perKeycode);
    if (!map)
        return 0;
    // The highest keycode with no symbol at all: no key of the map, so no press of it means
    // anything else.
    for (int code = last; code >= first && m_spareKeycode == 0; --code) {
        bool empty = true;
        for (int level = 0; level < perKeycode && empty; ++level)
            empty = map[(code - first) * perKeycode + level] == NoSymbol;
        if (empty)
            m_spareKeycode = unsigned(code);
    }
    XFree(map);
    return m_spareKeycode;
}

bool RealInput::typeKeysym(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (code != 0) {
        // The first level types it as it is, the second with Shift; anything further (a third
        // level behind AltGr) goes through the spare key instead.
        if (XkbKeycodeToKeysym(m_display, code, 0, 0) == keysym) {
            key(keysym, Qt::NoModifier);
            return true;
        }
        if (XkbKeycodeToKeysym(m_display, code, 0, 1) == keysym) {
            key(keysym, Qt::ShiftModifier);
            return true;
        }
    }
    const unsigned spare = spareKeycode();
    if (spare == 0) {
        m_lastError = QStringLiteral("no spare key in the keyboard map to type keysym 0x%1")
                          .arg(keysym, 0, 16);
        return false;
    }
    KeySym bound[2] = { keysym, keysym };
    XChangeKeyboardMapping(m_display, int(spare), 2, bound, 1);
    flush(RemapMs);
    keyCode(spare, true);
    keyCode(spare, false);
    flush(RemapMs);
    KeySym none[2] = { NoSymbol, NoSymbol };
    XChangeKeyboardMapping(m_display, int(spare), 2, none, 1);
    flush(StepMs);
    return true;
}

bool RealInput::typeText(const QString &text)
{
    if (!m_display)
        return false;
    for (const char32_t c : text.toUcs4()) {
        const KeySym keysym = keysymOf(c);
        if (keysym == NoSymbol) {
            m_lastError
                = QStringLiteral("U+%1 cannot be typed").arg(quint32(c), 4, 16, QChar(u'0'));
            return false;
        }
        if (!typeKeysym(keysym))
            return false;
    }
    flush(SettleMs);
    return true;
}

bool RealInput::rootHasProperty(const char *name) const
{
    const Atom atom = XInternAtom(m_display, name, True);
    if (atom == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const int status
        = XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 1, False,
                             AnyPropertyType, &type, &format, &items, &after, &data);
    if (data)
        XFree(data);
    return status == Success && type != None;
}

bool RealInput::screenManaged() const
{
    // Only one client at a time may redirect the root window's children: the window manager.
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_display, DefaultRootWindow(m_display), &attributes)
        && (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

bool RealInput::startWindowManager(const QString &program, const QStringList &arguments)
{
    if (!m_display)
        return false;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("%1 is not installed (scripts/packages.txt)").arg(program);
        return false;
    }
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(path, arguments);
    if (!m_windowManager->waitForStarted(WindowManagerTimeoutMs)) {
        m_lastError = QStringLiteral("%1 did not start").arg(program);
        return false;
    }
    const bool managed = QTest::qWaitFor([&] { return !windowManagerRunning() || screenManaged(); },
                                         WindowManagerTimeoutMs);
    if (!managed || !windowManagerRunning()) {
        m_lastError = QStringLiteral("%1 did not take over the display").arg(program);
        return false;
    }
    // A desktop's window manager says so on the root window once it has set itself up; one that
    // does not is taken as ready when it manages the screen.
    (void)QTest::qWaitFor([&] { return rootHasProperty("_NET_SUPPORTING_WM_CHECK"); }, 3000);
    return true;
}

bool RealInput::windowManagerRunning() const
{
    return m_windowManager && m_windowManager->state() == QProcess::Running;
}

QImage RealInput::grabScreen() const
{
    if (!m_display)
        return {};
    const Window root = DefaultRootWindow(m_display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, root, &attributes))
        return {};
    XImage *image = XGetImage(m_display, root, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(int((pixel & image->red_mask) >> 16),
                           int((pixel & image->green_mask) >> 8), int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

} // namespace zktest
