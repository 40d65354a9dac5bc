/*
 * Turns gestures into XTest events on a single X connection that the constructor opens and the
 * destructor closes. Clicks and drags are built from moveTo(), press() and release(), while keys
 * and modifiers end in keyCode(). Each of these basic steps ends in flush(), which pushes the
 * event to the server and then gives the receiver time, so the order of calls is the order the
 * application sees. grabScreen() reads the result back over the same connection.
 */
#include "pointerinput.h"

#include <QTest>
#include <X11/XKBlib.h>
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

// These are X's own numbers, where middle is 2 and right is 3. Any other Qt button, such as
// BackButton, is sent as the left one.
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

} // namespace

PointerInput::PointerInput()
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
    // Set only after both checks have passed, so a non-null m_display means that XTest can be
    // used.
    m_display = display;
}

PointerInput::~PointerInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// XSync returns once the server has processed the requests; the wait that follows is for the
// receiving application, which XSync knows nothing about. Needs an open m_display.
void PointerInput::flush(int settleMs)
{
    XSync(m_display, False);
    QTest::qWait(settleMs);
}

void PointerInput::moveTo(QPoint global)
{
    if (!m_display)
        return;
    // Screen -1 means the one the pointer is on. The last argument is a delay in milliseconds, and
    // CurrentTime is 0, so the event is sent without one.
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush(StepMs);
}

void PointerInput::press(Qt::MouseButton button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, buttonNumber(button), True, CurrentTime);
    flush(StepMs);
}

void PointerInput::release(Qt::MouseButton button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, buttonNumber(button), False, CurrentTime);
    flush(StepMs);
}

void PointerInput::click(QPoint global, Qt::MouseButton button)
{
    moveTo(global);
    press(button);
    release(button);
    flush(SettleMs);
}

void PointerInput::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps)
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
    // Multiplying before dividing makes the last step land exactly on the target. From (100,100)
    // to (216,208) in 24 steps, start is (116,108), step 1 gives (120,112), step 12 (166,158) and
    // step 24 (216,208).
    for (int i = 1; i <= steps; ++i)
        moveTo(start + (to - start) * i / steps);
    // The drop target sees the pointer resting over it before the release, as under a hand.
    moveTo(to);
    flush(SettleMs);
    release();
    flush(SettleMs);
    // The modifiers stay down through the pause after the release, so they still hold while the
    // receiver handles the drop.
    releaseModifiers(modifiers);
    flush(SettleMs);
}

// Keycode 0 is what XKeysymToKeycode returns for a symbol that no key carries, so such a key is
// skipped.
void PointerInput::keyCode(unsigned keycode, bool down)
{
    if (keycode == 0)
        return;
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    flush(5);
}

// Presses or releases the left-hand key of each requested modifier; flags outside this table, such
// as MetaModifier, have no effect.
void PointerInput::modifierKeys(Qt::KeyboardModifiers modifiers, bool down)
{
    if (!m_display)
        return;
    const std::pair<Qt::KeyboardModifier, KeySym> keys[] = {
        { Qt::ShiftModifier, XK_Shift_L },
        { Qt::ControlModifier, XK_Control_L },
        { Qt::AltModifier, XK_Alt_L },
    };
    for (const auto &[modifier, keysym] : keys) {
        if (modifiers & modifier)
            keyCode(XKeysymToKeycode(m_display, keysym), down);
    }
}

void PointerInput::pressModifiers(Qt::KeyboardModifiers modifiers)
{
    modifierKeys(modifiers, true);
}

void PointerInput::releaseModifiers(Qt::KeyboardModifiers modifiers)
{
    modifierKeys(modifiers, false);
}

void PointerInput::key(unsigned long keysym, Qt::KeyboardModifiers modifiers)
{
    if (!m_display)
        return;
    // A keycode names the key, not the symbol: XK_a and XK_A usually share one, so the caller must
    // pass Shift to get the capital.
    const unsigned code = XKeysymToKeycode(m_display, keysym);
    pressModifiers(modifiers);
    keyCode(code, true);
    keyCode(code, false);
    releaseModifiers(modifiers);
    flush(StepMs);
}

void PointerInput::typeText(const QString &text)
{
    if (!m_display)
        return;
    for (const QChar c : text) {
        KeySym keysym = NoSymbol;
        if (c == QLatin1Char('\n'))
            keysym = XK_Return;
        else if (c == QLatin1Char('\t'))
            keysym = XK_Tab;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            keysym = c.unicode(); // Latin-1 keysyms are the characters themselves
        if (keysym == NoSymbol)
            continue;
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        // A printable character that the current keyboard map lacks is skipped like a non-ASCII
        // one.
        if (code == 0)
            continue;
        // The unshifted symbol of the key tells whether this character needs Shift.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym;
        // On a US layout "E" sits on the key whose plain symbol is "e", so it gets Shift, while
        // "n" matches and goes without.
        key(keysym, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }
    flush(SettleMs);
}

QImage PointerInput::grabScreen() const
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
            // The shifts expect eight bits per channel with red on top and blue lowest: pixel
            // 0x336699 becomes red 0x33, green 0x66 and blue 0x99.
            line[x] = qRgb(int((pixel & image->red_mask) >> 16),
                           int((pixel & image->green_mask) >> 8), int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

} // namespace zktest
