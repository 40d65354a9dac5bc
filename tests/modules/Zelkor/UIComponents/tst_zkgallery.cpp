/*
 * Each test loads a QML scene into a new fixture, grabs the window through snapshot() and judges
 * the picture by counting pixels in a rectangle or sampling a single one. Scene coordinates are
 * used directly as image coordinates, which holds when the window's device pixel ratio is 1. The
 * menu test asks only for a picture that is not null, so its value lies mainly in the saved images
 * and in the scene loading at all. The colour picker test also fills a colour history that is
 * shared through a singleton, and clears it at the end.
 */
#include "colorpicker/colorhistorymodel.h"
#include "uifixture.h"

#include <QImage>

// Renders the main controls together and checks the picture: theme colours where they belong and
// icon glyphs that draw. With ZK_UI_SNAPSHOT_DIR set, the pictures are saved there for a look.
class TestZkGallery : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;

    // Returns the grabbed picture whether or not it is also saved. Saving does not create the
    // directory, so the one named in the variable has to exist.
    QImage snapshot(const QString &name)
    {
        QTest::qWait(200); // hover and open animations
        const QImage image = ui->view->grabWindow();
        const QString dir = qEnvironmentVariable("ZK_UI_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + QStringLiteral("/uilib-") + name + QStringLiteral(".png"));
        return image;
    }
    // Counts exact matches only, so blended edge pixels are left out. The area must lie inside the
    // image; bottom() and right() of a QRect are its last row and column, hence the inclusive
    // loops.
    static int pixelsOf(const QImage &image, QRect area, QColor color)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (QColor(image.pixel(x, y)) == color)
                    ++n;
        return n;
    }
    // Counts pixels by lightness, whatever their hue. qGray weighs red, green and blue as 11, 16
    // and 5 parts of 32: white gives 255 and counts, while #0080FF gives 103 and does not.
    static int brightPixels(const QImage &image, QRect area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) > 128)
                    ++n;
        return n;
    }

private slots:
    // A new fixture for each test, so no open popup or focus carries over from the one before.
    void init() { ui = std::make_unique<UiFixture>(); }
    void cleanup() { ui.reset(); }

    void controls()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkTitleBar { id: bar; width: parent.width; title: "Halvoran"; hostWindow: quickView
                 cursorSource: screenMousePosition }
    Column {
        x: 12; y: bar.height + 12; spacing: 8
        ZkHeaderBar { width: 400; title: "Channels"; prefix: "Engine"; titleBold: true }
        Row {
            spacing: 8
            ZkButton { text: "Apply" }
            ZkConfirmButton { text: "Reset" }
            ZkFontIconButton { objectName: "iconButton"; codePoint: FontIcons.folder_open; toolTipText: "Open" }
            ZkFontIconButton { codePoint: FontIcons.save; label: "Save" }
            ZkFontIcon { codePoint: FontIcons.zoom_in; width: 28; height: 28; color: Style.colorPrimary }
        }
        ZkTextInput { width: 300; label: "Name"; placeholderText: "Channel name" }
        ZkTextInput { width: 300; label: "Rate"; text: "500"; validator: IntValidator { top: 100 } }
        ZkComboBox { width: 300; label: "Units"; model: ["rpm", "Hz", "rad/s"] }
        Row {
            spacing: 16
            ZkCheckBox { text: "Show grid"; checked: true }
            ZkRadioButton { text: "Left"; checked: true }
            ZkRadioButton { text: "Right" }
        }
        ZkSlider { width: 300; from: 0; to: 10; value: 4 }
        ZkTabBar {
            width: 400
            ZkTabButton { text: "Dash"; showIcon: true; iconCodePoint: FontIcons.speed }
            ZkTabButton { text: "Plots" }
            ZkTabButton { text: "Setup"; closeButton: true }
        }
        ZkMultiLineInput { width: 400; label: "Notes"; text: "Wet track, soft tyres.\nSecond line" }
    }
    ZkDrawer { x: parent.width - width; y: bar.height; height: parent.height - bar.height; width: 160; title: "Drawer"; minimumContentWidth: 160 }
})",
                         QSize(720, 560)));
        const QImage image = snapshot("controls");
        QVERIFY(!image.isNull());
        // The title bar is drawn on the app background, the view on the theme background.
        QVERIFY(pixelsOf(image, QRect(0, 0, 40, 20), QColor("black")) > 700);
        // The title bar area has 40 x 20 = 800 pixels and this one 100 x 30 = 3000, so the limits
        // leave room for up to 99 and 499 pixels of another colour. Controls moved into either
        // area would break the check.
        QVERIFY(pixelsOf(image, QRect(300, 520, 100, 30), QColor("#080808")) > 2500);
        // The icon glyph draws something bright.
        QQuickItem *icon = ui->find<QQuickItem>("iconButton");
        // The whole button is searched, so the check does not depend on where in it the glyph
        // sits.
        const QRect iconRect
            = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toRect();
        QVERIFY(brightPixels(image, iconRect) > 10);
    }

    void menuAndPopup()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkMenuBar {
        ZkMenu { objectName: "file"; title: "File"
            ZkMenuItem { text: "Open"; icon.name: "folder_open" }
            ZkMenuItem { text: "Save"; icon.name: "save" }
            ZkMenuSeparator {}
            ZkMenuItem { text: "Grid"; checkable: true; checked: true }
            ZkMenu { title: "Recent"; ZkMenuItem { text: "a.hvcf" } }
        }
    }
    ZkFontIconButton { objectName: "ask"; x: 300; y: 200; codePoint: FontIcons.delete_forever; confirm: true }
})",
                         QSize(640, 400)));
        // Opened by a call rather than a click, so the picture does not depend on where the menu's
        // title lies.
        QMetaObject::invokeMethod(ui->find<QObject>("file"), "open");
        snapshot("menu");
        // Closed before the click below, which an open menu could otherwise take.
        QMetaObject::invokeMethod(ui->find<QObject>("file"), "close");
        ui->click(ui->find<QQuickItem>("ask"));
        const QImage image = snapshot("confirm");
        QVERIFY(!image.isNull());
    }

    void colorPicker()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkColorEdit { objectName: "edit"; x: 10; y: 10; width: 250; label: "Trace"; color: "#3399FF" }
    ZkColorPicker { objectName: "picker"; color: "#80FF6600" }
})",
                         QSize(640, 720)));
        // Gives the picker some recent colours to show. The call goes by name, so append must stay
        // invokable with a QColor.
        for (const char *c : { "#ff0000", "#00ffcc", "#aa33ff" })
            QMetaObject::invokeMethod(ColorHistoryModel::instance(), "append",
                                      Q_ARG(QColor, QColor(c)));
        QObject *picker = ui->find<QObject>("picker");
        QMetaObject::invokeMethod(picker, "open");
        QTRY_VERIFY(picker->property("opened").toBool());
        // opened is only the start for the picture: this wait and the one in snapshot() let the
        // drawing settle before the grab.
        QTest::qWait(300);
        const QImage image = snapshot("colorpicker");
        // The wheel's ring is drawn: red to the right of the centre of the wheel.
        QQuickItem *wheel = ui->findInScene("wheel");
        QVERIFY(wheel);
        // The radius is taken from the height, so the wheel must be centred in its item and fill
        // its height. For an item 200 high the point lies 86 pixels right of the centre and 3
        // below, inside the outer edge at 100.
        const QPointF right = wheel->mapToScene(
            QPointF(wheel->width() / 2 + wheel->height() * 0.43, wheel->height() / 2 + 3));
        const QColor ring = image.pixelColor(right.toPoint());
        // Limits rather than an exact red, because the sampled point lies slightly below the
        // horizontal, about 2 degrees for the 200 pixel example, and the hue there is a little off
        // pure red.
        QVERIFY2(ring.red() > 200 && ring.green() < 80 && ring.blue() < 80,
                 qPrintable(ring.name()));
        // The history belongs to the singleton and not to the fixture, so cleanup() would not
        // empty it.
        ColorHistoryModel::instance()->clear();
    }
};

QTEST_MAIN(TestZkGallery)
#include "tst_zkgallery.moc"
