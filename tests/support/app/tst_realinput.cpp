/*
 * Drives RealInput against a window that this same process owns, so input goes out to the X server
 * and comes back as Qt events. InputWindow records what its handlers receive; the test functions
 * send input and compare the recording with the expected row. The window has to be active before
 * the first key is sent, because keys go to whichever window holds the focus.
 */
#include "realinput.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QTest>

// The real-input helper against a window of this process on the test's X server: what it types,
// the key combinations it presses and its clicks arrive as the window system's events.
class InputWindow : public QRasterWindow
{
public:
    QString typed;
    int lastKey = 0;
    Qt::KeyboardModifiers lastModifiers;
    QList<std::pair<QPoint, Qt::MouseButton>> presses;

protected:
    // Modifier presses return early, so for ctrl+b the Ctrl press leaves lastKey at 0 and the B
    // press is recorded, with Ctrl in its modifiers. Return is mapped by hand because Qt gives its
    // text as a carriage return, while the test strings use a line feed.
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return;
        case Qt::Key_Return:
            typed += QLatin1Char('\n');
            break;
        case Qt::Key_Tab:
            typed += QLatin1Char('\t');
            break;
        default:
            typed += event->text();
        }
        lastKey = event->key();
        lastModifiers = event->modifiers();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        presses.append({ event->position().toPoint(), event->button() });
    }
};

class TestRealInput : public QObject
{
    Q_OBJECT

    zktest::RealInput m_input;
    // QTEST_MAIN creates the application object before this test object, which a QWindow member
    // needs.
    InputWindow m_window;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_input.isValid(), qPrintable(m_input.lastError()));
        m_window.setGeometry(40, 40, 300, 200);
        m_window.show();
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }
    // Runs before every data row; otherwise a key left by the previous row could satisfy the next
    // lastKey comparison at once.
    void init()
    {
        m_window.typed.clear();
        m_window.lastKey = 0;
        m_window.presses.clear();
    }

    void typeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters and digits") << QStringLiteral("Engine Speed 7");
        QTest::newRow("shifted symbols") << QStringLiteral("A_B:C?\"{|}~");
        QTest::newRow("a path") << QStringLiteral("/tmp/run-1.dlf");
        QTest::newRow("return and tab") << QStringLiteral("a\tb\n");
        // On a common US map ω and € have no key, so this row goes through the spare key.
        QTest::newRow("beyond the keyboard map") << QStringLiteral("Grüße ½ € ω");
    }
    void typeText()
    {
        QFETCH(QString, text);
        QVERIFY2(m_input.typeText(text), qPrintable(m_input.lastError()));
        QTRY_COMPARE(m_window.typed, text);
    }

    void keyCombination_data()
    {
        QTest::addColumn<QString>("combination");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The casts are needed: a value streamed into a row must have exactly the type declared
        // for its column, or QtTest asserts.
        QTest::newRow("ctrl+b") << QStringLiteral("ctrl+b") << int(Qt::Key_B)
                                << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("F11") << QStringLiteral("F11") << int(Qt::Key_F11)
                             << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Escape") << QStringLiteral("Escape") << int(Qt::Key_Escape)
                                << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Return") << QStringLiteral("Return") << int(Qt::Key_Return)
                                << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("ctrl+shift+z")
            << QStringLiteral("ctrl+shift+z") << int(Qt::Key_Z)
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void keyCombination()
    {
        QFETCH(QString, combination);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QVERIFY2(m_input.key(combination), qPrintable(m_input.lastError()));
        // Events arrive asynchronously, so this polls. lastModifiers is set in the same handler
        // call as lastKey and can then be compared directly.
        QTRY_COMPARE(m_window.lastKey, key);
        QCOMPARE(m_window.lastModifiers, modifiers);
    }

    void unknownNamesAreRefused_data()
    {
        QTest::addColumn<QString>("combination");
        QTest::newRow("no such key") << QStringLiteral("NoSuchKey");
        QTest::newRow("no such modifier") << QStringLiteral("hyperctrl+b");
    }
    void unknownNamesAreRefused()
    {
        QFETCH(QString, combination);
        QVERIFY(!m_input.key(combination));
        QVERIFY(!m_input.lastError().isEmpty());
        // The absence of an event cannot be polled for, so a stray key gets 100 ms to arrive; a b
        // sent without its unknown modifier would set lastKey to Key_B.
        QTest::qWait(100);
        QCOMPARE(m_window.lastKey, 0);
    }

    void click_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << QPoint(50, 60) << Qt::LeftButton;
        QTest::newRow("right") << QPoint(250, 150) << Qt::RightButton;
    }
    void click()
    {
        QFETCH(QPoint, at);
        QFETCH(Qt::MouseButton, button);
        // The row's point is relative to the window: with the window's top left at (40, 40) on the
        // screen, (50, 60) is clicked at (90, 100) and recorded as (50, 60) again.
        QVERIFY(m_input.click(m_window.mapToGlobal(at), button));
        QTRY_COMPARE(m_window.presses.size(), qsizetype(1));
        QCOMPARE(m_window.presses.front(), std::make_pair(at, button));
    }
};

QTEST_MAIN(TestRealInput)
#include "tst_realinput.moc"
