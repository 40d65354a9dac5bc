/*
 * Sends synthetic mouse events to a title bar in a real window and reads the outcome from the
 * window itself: its position, its visibility and the engine's quit signal. Before a test init()
 * builds a fresh fixture and looks up the drag area, and cleanup() destroys the window, so no
 * position or state carries over. The drag tests steer two inputs separately: the event
 * coordinates inside the window and the screen cursor that the fixture's provider returns.
 */
#include "uifixture.h"

#include <QSignalSpy>

// The title bar works on the real window through `quickView`.
class TestZkTitleBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    QQuickItem *title = nullptr;

    static void settle() { QTest::qWait(50); }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkTitleBar { objectName: "bar"; width: parent.width; title: "Halvoran"; hostWindow: quickView
                 cursorSource: screenMousePosition }
})"));
        ui->view->setPosition(100, 100);
        settle();
        // The item lives in this window's scene, so the pointer is stale once cleanup() has run
        // and is looked up anew for every fixture.
        title = ui->findInScene("titleArea");
        QVERIFY(title);
    }
    void cleanup() { ui.reset(); }

    void dragMovesWindowedWindow()
    {
        const QPoint press = ui->centre(title);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, press);
        ui->setCursor(QPoint(700, 450));
        QTest::mouseMove(ui->view.get(), press + QPoint(10, 5));
        // The window goes to the screen cursor minus the press point, which keeps the pressed spot
        // under the cursor: a press at (320, 15) would put it at (380, 435). The (10, 5) offset of
        // the move event does not enter the result.
        QCOMPARE(ui->view->position(), QPoint(700, 450) - press);
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, press + QPoint(10, 5));

        // Moving without the button does not drag.
        ui->setCursor(QPoint(900, 600));
        QTest::mouseMove(ui->view.get(), press + QPoint(20, 5));
        QCOMPARE(ui->view->position(), QPoint(700, 450) - press);
    }

    void maximisedWindowIsNotDraggedAndDoubleClickRestores()
    {
        ui->view->showMaximized();
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);
        settle();
        QCOMPARE(ui->find<QQuickItem>("bar")->property("windowMaximised").toBool(), true);
        const QPoint before = ui->view->position();
        const QPoint press = ui->centre(title);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, press);
        ui->setCursor(QPoint(900, 700));
        QTest::mouseMove(ui->view.get(), press + QPoint(30, 10));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, press + QPoint(30, 10));
        QCOMPARE(ui->view->position(), before);

        QTest::mouseDClick(ui->view.get(), Qt::LeftButton, {}, ui->centre(title));
        QTRY_COMPARE(ui->view->visibility(), QWindow::Windowed);
        QTest::mouseDClick(ui->view.get(), Qt::LeftButton, {}, ui->centre(title));
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);
    }

    void buttonsMaximiseRestoreAndQuit()
    {
        QQuickItem *maximise = ui->findInScene("maximiseButton");
        QVERIFY(maximise);
        QCOMPARE(maximise->property("icon").toUrl(), QUrl("qrc:/assets/menu-maximise.png"));
        ui->click(maximise);
        QTRY_COMPARE(ui->view->visibility(), QWindow::Maximized);
        QTRY_COMPARE(maximise->property("icon").toUrl(), QUrl("qrc:/assets/menu-restore.png"));
        // The click point is computed from the item's geometry, so the resized window needs time
        // to lay out first.
        settle();
        ui->click(ui->findInScene("maximiseButton"));
        QTRY_COMPARE(ui->view->visibility(), QWindow::Windowed);
        settle();

        // The icons are in the resources, not only named.
        for (const char *icon : { ":/assets/menu-minimise.png", ":/assets/menu-maximise.png",
                                  ":/assets/menu-restore.png", ":/assets/menu-close.png" })
            QVERIFY2(QFile::exists(icon), icon);

        // The spy must be connected before the click. The count is read without waiting, so the
        // signal has to come while the click is handled.
        QSignalSpy quit(ui->view->engine(), &QQmlEngine::quit);
        ui->click(ui->findInScene("closeButton"));
        QCOMPARE(quit.count(), 1);
    }

    void minimiseButton()
    {
        ui->click(ui->findInScene("minimiseButton"));
        QTRY_COMPARE(ui->view->visibility(), QWindow::Minimized);
    }
};

QTEST_MAIN(TestZkTitleBar)
#include "tst_zktitlebar.moc"
