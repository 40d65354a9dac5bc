/*
 * Checks that restoreWindowGeometry brings a window back to its stored place, size and state, and
 * that later changes to the window reach QSettings. The tests use keys such as "window0/x" as the
 * meeting point: some move a real window and read the keys, others write the keys and look at the
 * window. State and geometry changes arrive asynchronously, so steps are separated by settle() or
 * polled with QTRY_COMPARE. The settings are shared by the whole process and cleared before each
 * test.
 */
#include "windowsaver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Gives an invalid QVariant for a key that was not written, which is how savesOnlyNormalGeometry
// sees that nothing was stored for window1.
QVariant saved(const QString &key)
{
    return QSettings().value(key);
}

// The offscreen platform confirms state and geometry changes later, as a window system does.
void settle()
{
    QTest::qWait(30);
}

} // namespace

class TestWindowSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before the first QSettings object, so that where this variable is honoured
        // the settings file lands in the temporary directory and not in the user's configuration.
        // The two names below then select the file that a default-constructed QSettings opens.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Zelkor"));
        QCoreApplication::setApplicationName(QStringLiteral("WindowSaverTest"));
    }
    // The tests reuse the window0 and window1 keys, so values left by one would change the start
    // of the next.
    void init() { QSettings().clear(); }

    void savesOnlyNormalGeometry()
    {
        QWindow window;
        window.resize(300, 200);
        // Nothing is stored yet, so there is nothing to restore; the call is still needed, because
        // it also begins the saving of later changes that this test observes.
        restoreWindowGeometry(&window, QStringLiteral("window0"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setPosition(40, 30);
        window.resize(320, 210);
        QTRY_COMPARE(saved("window0/x"), QVariant(40));
        QTRY_COMPARE(saved("window0/y"), QVariant(30));
        QTRY_COMPARE(saved("window0/width"), QVariant(320));
        QTRY_COMPARE(saved("window0/height"), QVariant(210));

        window.showMaximized();
        settle();
        QCOMPARE(saved("window0/state"), QVariant(int(Qt::WindowMaximized)));
        window.setPosition(5, 6); // a maximised window's moves are not saved
        // Waits before comparing, so that an unwanted save of the position 5, 6 would have had
        // time to show up.
        settle();
        QCOMPARE(saved("window0/x"), QVariant(40));
        QCOMPARE(saved("window0/width"), QVariant(320));
        QCOMPARE(saved("window1/x"), QVariant());
    }

    void restores()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        {
            QSettings settings;
            settings.setValue("window1/x", desktop.left() + 15);
            settings.setValue("window1/y", desktop.top() + 25);
            // 1000 pixels wider than the desktop, so the restored width is cut to desktop.width();
            // the height of 150 fits and is kept.
            settings.setValue("window1/width", desktop.width() + 1000);
            settings.setValue("window1/height", 150);
            settings.setValue("window1/state", int(Qt::WindowMinimized));
            settings.setValue("window2/x", desktop.right() + 500); // a monitor removed since
            settings.setValue("window2/y", 10);
        }
        QWindow window;
        window.resize(300, 200);
        restoreWindowGeometry(&window, QStringLiteral("window1"));
        QCOMPARE(window.position(), QPoint(desktop.left() + 15, desktop.top() + 25));
        QCOMPARE(window.width(), desktop.width());
        QCOMPARE(window.height(), 150);
        QCOMPARE(window.windowStates(), Qt::WindowStates(Qt::WindowMinimized));

        QWindow offScreen;
        offScreen.setPosition(7, 8);
        offScreen.resize(300, 200);
        restoreWindowGeometry(&offScreen, QStringLiteral("window2"));
        // The saved x lies beyond the right edge, so the saved position is dropped as a pair: y
        // stays 8 as well and does not become 10.
        QCOMPARE(offScreen.position(), QPoint(7, 8));
        QCOMPARE(offScreen.size(), QSize(300, 200)); // no saved size: the defaults stay
        QCOMPARE(offScreen.windowStates(), Qt::WindowStates(Qt::WindowNoState));
    }

    // Windows without a saved position step away from one another instead of stacking.
    void unsavedWindowsCascade()
    {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        QWindow first;
        QWindow second;
        first.resize(300, 200);
        second.resize(300, 200);
        // The last argument is the step from the desktop's top left corner, used when no position
        // is saved.
        restoreWindowGeometry(&first, QStringLiteral("window0"), QPoint(0, 0));
        restoreWindowGeometry(&second, QStringLiteral("window1"), QPoint(40, 40));
        QCOMPARE(first.position(), desktop.topLeft());
        QCOMPARE(second.position(), desktop.topLeft() + QPoint(40, 40));
        // A saved position wins over the step.
        QSettings().setValue("window1/x", desktop.left() + 5);
        QSettings().setValue("window1/y", desktop.top() + 6);
        QWindow again;
        restoreWindowGeometry(&again, QStringLiteral("window1"), QPoint(40, 40));
        QCOMPARE(again.position(), desktop.topLeft() + QPoint(5, 6));
    }

    // Maximised and quit: the next run opens maximised and goes back to the normal geometry.
    void maximisedRoundTrip()
    {
        {
            QWindow window;
            restoreWindowGeometry(&window, QStringLiteral("window0"));
            window.resize(300, 200);
            window.setPosition(60, 70);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            settle();
            window.showMaximized();
            settle();
        }
        QWindow window;
        // No size or position is set on this second window, so the 300 x 200 at 60, 70 checked
        // below must come from the settings.
        restoreWindowGeometry(&window, QStringLiteral("window0"));
        QCOMPARE(window.windowStates(), Qt::WindowStates(Qt::WindowMaximized));
        window.show();
        settle();
        window.showNormal();
        settle();
        QTRY_COMPARE(window.geometry().size(), QSize(300, 200));
        QCOMPARE(window.position(), QPoint(60, 70));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestWindowSaver)
#include "tst_windowsaver.moc"
