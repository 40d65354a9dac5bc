#include "uifixture.h"
#include "zkwebview.h"

#include <QDesktopServices>
#include <QQmlContext>

namespace {

// The help presenter's side of the overlay: the panel state and the calls the overlay makes.
class FakeHelp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool panelVisible MEMBER panelVisible NOTIFY changed)
    Q_PROPERTY(QString activeTitle MEMBER activeTitle NOTIFY changed)
    Q_PROPERTY(QString embedUrl MEMBER embedUrl NOTIFY changed)
public:
    bool panelVisible = false;
    QString activeTitle;
    QString embedUrl;
    int closes = 0;
    int browserOpens = 0;
    void show(bool visible)
    {
        panelVisible = visible;
        emit changed();
    }
    Q_INVOKABLE void close()
    {
        ++closes;
        show(false);
    }
    Q_INVOKABLE void openInBrowser() { ++browserOpens; }
signals:
    void changed();
};

} // namespace

// The help overlay over the real web view item on this platform's (null) backend.
class TestZkHelpOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { }

    void panelSlidesInAndOffersTheBrowser()
    {
        UiFixture ui;
        FakeHelp help;
        help.activeTitle = QStringLiteral("Maths");
        help.embedUrl = QStringLiteral("https://docs.zelkor.example/maths?embed=1");
        ui.view->rootContext()->setContextProperty(QStringLiteral("helpPresenter"), &help);
        QVERIFY(
            ui.load("Item { ZkHelpOverlay { objectName: \"overlay\"; presenter: helpPresenter } }",
                    QSize(1200, 700)));
        QQuickItem *overlay = ui.view->rootObject()->findChild<QQuickItem *>("overlay");
        QVERIFY(overlay);
        QVERIFY(!overlay->isVisible());
        auto *web = overlay->findChild<ZkWebView *>("helpWebView");
        QVERIFY(web);
        QVERIFY(web->url().isEmpty());

        help.show(true);
        QTRY_VERIFY(overlay->isVisible());
        QQuickItem *panel = ui.findInScene("helpPanel");
        // min(780, max(480, 0.48 x 1200)) wide, 12 px in from the top and right edges.
        QCOMPARE(panel->width(), 576.0);
        QCOMPARE(panel->height(), 676.0);
        QTRY_COMPARE(panel->x(), 1200.0 - 576 - 12);
        QCOMPARE(panel->y(), 12.0);
        QCOMPARE(web->url(), QUrl(help.embedUrl));
        QCOMPARE(ui.findInScene("helpTitle")->property("text").toString(), "Help: Maths");
        // Without a native control the veil says so and offers the browser.
        QVERIFY(!web->available());
        QQuickItem *veil = ui.findInScene("helpVeil");
        QVERIFY(veil);
        QCOMPARE(ui.findInScene("helpVeilText")->property("text").toString(),
                 "WebView2 failed to start. Use Open in browser.");
        QQuickItem *button = ui.findInScene("helpVeilBrowserButton");
        QVERIFY(button);
        ui.click(button);
        QCOMPARE(help.browserOpens, 1);
        ui.view->grabWindow().save(QStringLiteral("render-ZkHelpOverlay.png"));

        // The scrim closes the panel; the URL goes back to empty.
        QTest::mouseClick(ui.view.get(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(help.closes, 1);
        QTRY_VERIFY(!overlay->isVisible());
        QVERIFY(web->url().isEmpty());
    }
};

QTEST_MAIN(TestZkHelpOverlay)
#include "tst_zkhelpoverlay.moc"
