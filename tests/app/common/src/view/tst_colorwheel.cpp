/*
 * Plays presses, moves and releases on a ColorWheel in a shown window and checks the colour, the
 * drag mode and the signals. The press decides between ring and square, later moves stay with that
 * choice wherever the pointer goes, and the release reports the end of the edit. Each test gets a
 * new window and wheel from init(), starting at red, and the pixel positions hold for the 200 x
 * 200 size alone.
 */
#include "colorpicker/colorwheel.h"

#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

// The colour wheel under real mouse events in a 200 x 200 window: outer radius 99, inner 75,
// square half side about 50.4, centre at (100, 100).
class TestColorWheel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> view;
    // Owned by the view's content item, so it goes when cleanup() resets the view.
    ColorWheel *wheel = nullptr;

    void press(QPoint p) { QTest::mousePress(view.get(), Qt::LeftButton, {}, p); }
    void move(QPoint p)
    {
        // QTest's move carries no buttons: send the event with the left button held.
        QMouseEvent event(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          {});
        QCoreApplication::sendEvent(view.get(), &event);
    }
    void release(QPoint p) { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, p); }

private slots:
    void init()
    {
        view = std::make_unique<QQuickView>();
        view->resize(200, 200);
        wheel = new ColorWheel(view->contentItem());
        wheel->setSize(QSizeF(200, 200));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup() { view.reset(); }

    void geometry()
    {
        QCOMPARE(wheel->outerRadius(), 99.0);
        QCOMPARE(wheel->innerRadius(), 75.0);
        // Half the side is 0.95 * 75 * cos(45 degrees) = 50.38: the square's corners reach 95 % of
        // the inner radius.
        QVERIFY(qAbs(wheel->square().width() / 2 - 0.95 * 75 * std::cos(M_PI / 4)) < 1e-9);
        QCOMPARE(wheel->markerRadius(), 3.0);
        QCOMPARE(wheel->color(), QColor(Qt::red));
    }

    void ringPressSetsHue_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<double>("hue");
        // All four points lie 87 pixels from the centre, midway between 75 and 99. Hue grows
        // anticlockwise on the screen, where y points down, so the point above the centre is a
        // quarter turn.
        QTest::newRow("right") << QPoint(187, 100) << 0.0;
        QTest::newRow("above") << QPoint(100, 13) << 0.25;
        QTest::newRow("left") << QPoint(13, 100) << 0.5;
        QTest::newRow("below") << QPoint(100, 187) << 0.75;
    }
    void ringPressSetsHue()
    {
        QFETCH(QPoint, at);
        QFETCH(double, hue);
        QSignalSpy changed(wheel, &ColorWheel::colorChanged);
        QSignalSpy finished(wheel, &ColorWheel::editFinished);
        press(at);
        // Holds for the "right" row too, although the wheel starts at hue 0.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(wheel->dragMode(), ColorWheel::DragMode::Ring);
        QVERIFY2(qAbs(wheel->color().hsvHueF() - hue) < 0.003,
                 qPrintable(QString::number(wheel->color().hsvHueF())));
        QCOMPARE(wheel->color().hsvSaturationF(), 1.0);
        QCOMPARE(wheel->color().valueF(), 1.0);
        QCOMPARE(finished.count(), 0);
        release(at);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(wheel->dragMode(), ColorWheel::DragMode::None);
    }

    void pressesThatHitNothing_data()
    {
        QTest::addColumn<QPoint>("at");
        // This point and the next are 75 and 99 from the centre, so both edges of the ring are
        // excluded. The third is 60 away, past the square's 50.4 but short of the ring.
        QTest::newRow("on the inner circle") << QPoint(175, 100);
        QTest::newRow("on the outer circle") << QPoint(199, 100);
        QTest::newRow("inside the ring, outside the square") << QPoint(160, 100);
        QTest::newRow("outside the wheel") << QPoint(195, 195);
    }
    void pressesThatHitNothing()
    {
        QFETCH(QPoint, at);
        QSignalSpy changed(wheel, &ColorWheel::colorChanged);
        QSignalSpy finished(wheel, &ColorWheel::editFinished);
        press(at);
        // Takes the first three points into the square, to x = 125, 149 and 110, to show that a
        // drag has to begin with a hit and can't start on the way.
        move(at + QPoint(-50, 0));
        release(at + QPoint(-50, 0));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(wheel->color(), QColor(Qt::red));
    }

    void squareDragClamps()
    {
        wheel->setColor(QColor::fromHsvF(0.5, 1, 1));
        QSignalSpy finished(wheel, &ColorWheel::editFinished);
        press(QPoint(100, 100));
        QCOMPARE(wheel->dragMode(), ColorWheel::DragMode::Square);
        // The centre of the square is half saturation and half value; saturation grows to the
        // right and value upwards.
        QVERIFY(qAbs(wheel->color().hsvSaturationF() - 0.5) < 0.01);
        QVERIFY(qAbs(wheel->color().valueF() - 0.5) < 0.01);
        QVERIFY(qAbs(wheel->color().hsvHueF() - 0.5) < 0.01); // hue kept
        // Far to the top left, even outside the wheel: saturation 0, value 1.
        move(QPoint(0, 0));
        QCOMPARE(wheel->color().hsvSaturationF(), 0.0);
        QCOMPARE(wheel->color().valueF(), 1.0);
        // Bottom right: saturation 1, value 0.
        move(QPoint(199, 199));
        QCOMPARE(wheel->color().hsvSaturationF(), 1.0);
        QCOMPARE(wheel->color().valueF(), 0.0);
        QCOMPARE(finished.count(), 0);
        release(QPoint(199, 199));
        QCOMPARE(finished.count(), 1);
    }

    void ringDragFollowsTheAngleAnywhere()
    {
        press(QPoint(187, 100));
        move(QPoint(100, 199)); // below the centre, beyond the ring
        QVERIFY(qAbs(wheel->color().hsvHueF() - 0.75) < 0.003);
        move(QPoint(101, 101)); // near the centre, still the ring's drag
        // One pixel right and one down is 315 degrees anticlockwise, or 0.875 of a turn.
        QVERIFY(qAbs(wheel->color().hsvHueF() - 0.875) < 0.003);
        release(QPoint(101, 101));
    }

    void otherButtonsAndWritesDoNotFinishAnEdit()
    {
        QSignalSpy changed(wheel, &ColorWheel::colorChanged);
        QSignalSpy finished(wheel, &ColorWheel::editFinished);
        QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(187, 100));
        QTest::mouseRelease(view.get(), Qt::RightButton, {}, QPoint(187, 100));
        QCOMPARE(changed.count(), 0);
        // Writes from code signal each real change once, and the second, equal write is silent.
        // editFinished is kept for the release that ends a mouse edit.
        wheel->setColor(QColor("#336699"));
        wheel->setColor(QColor("#336699"));
        QCOMPARE(changed.count(), 1);
        wheel->setHue(0.5);
        QCOMPARE(changed.count(), 2);
        QVERIFY(qAbs(wheel->color().hsvHueF() - 0.5) < 0.003);
        QCOMPARE(finished.count(), 0);
    }
};

QTEST_MAIN(TestColorWheel)
#include "tst_colorwheel.moc"
