#include "halvoranstartup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Start-up's work after the first frame (the credential store, the sound cues) runs once, from the
// event loop, after the window has shown its first frame, or after the fallback when no frame
// ever comes.
class TestHalvoranStartup : public QObject
{
    Q_OBJECT

private slots:
    void afterFirstFrame_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<bool>("shownAfter");
        QTest::addColumn<int>("fallbackMs");
        QTest::newRow("window already exposed") << true << false << 60000;
        QTest::newRow("first frame comes later") << false << true << 60000;
        QTest::newRow("no frame: the fallback") << false << false << 50;
    }

    void afterFirstFrame()
    {
        QFETCH(bool, shownBefore);
        QFETCH(bool, shownAfter);
        QFETCH(int, fallbackMs);
        QQuickWindow window;
        window.resize(200, 100);
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        if (shownBefore) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        int runs = 0;
        int framesAtRun = -1;
        startup::afterFirstFrame(&window, fallbackMs, [&] {
            ++runs;
            framesAtRun = int(swapped.count());
        });
        // Never inside the call: start-up goes on to its event loop first.
        QCOMPARE(runs, 0);
        if (shownAfter)
            window.show();
        QTRY_COMPARE(runs, 1);
        if (shownBefore || shownAfter)
            QVERIFY(framesAtRun >= 1);
        else
            QCOMPARE(framesAtRun, 0);
        // Later frames and the fallback do not run it again.
        window.update();
        QTest::qWait(fallbackMs < 1000 ? fallbackMs * 3 : 100);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestHalvoranStartup)
#include "tst_halvoranstartup.moc"
