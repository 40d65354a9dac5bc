/*
 * Loads a small QML scene for each test, acts on it with mouse and keys, and reads the outcome
 * back through properties. Counters and arrays on the root item of several scenes record what the
 * signal handlers saw, so a test can tell one report from two. Opening, closing and layout may
 * take several frames, which is why such states are awaited with QTRY macros, while immediate
 * effects are compared directly. Each test gets a fresh UiFixture from init(), so no popup, focus
 * or pointer state carries over.
 */
#include "uifixture.h"

#include <QSignalSpy>

// Confirmation, popups, the drawer, menus and key handling of the styled controls, in a real
// window.
class TestZkControls : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;

    // The three buttons raise the same confirmedCount, so a test must use only one of them per
    // load to know who confirmed. Only "asking" also counts its clicks. Returns null when the
    // scene fails to load, which callers check with QVERIFY.
    QQuickItem *loadButtons()
    {
        return ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property int confirmedCount: 0
    property int clickedCount: 0
    ZkFontIconButton {
        objectName: "asking"; x: 20; y: 20
        codePoint: FontIcons.delete_forever
        confirm: true
        onConfirmed: parent.confirmedCount++
        onClicked: parent.clickedCount++
    }
    ZkFontIconButton {
        objectName: "direct"; x: 80; y: 20
        codePoint: FontIcons.trash
        onConfirmed: parent.confirmedCount++
    }
    ZkConfirmButton {
        objectName: "textButton"; x: 140; y: 20
        text: "Reset"
        onConfirmed: parent.confirmedCount++
    }
})");
    }
    int confirmedCount() { return ui->view->rootObject()->property("confirmedCount").toInt(); }
    // True while the button waits for an answer. The button must exist in the loaded scene, as the
    // result of the lookup is used unchecked.
    bool confirming(const char *button)
    {
        return ui->find<QQuickItem>(button)->property("confirming").toBool();
    }

private slots:
    void init() { ui = std::make_unique<UiFixture>(); }
    void cleanup() { ui.reset(); }

    void confirmationDismissals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dismissal");
        QTest::addColumn<int>("confirmed");
        // Builds ten rows, five dismissals for each of the two button types, named like "asking
        // yes". Only "yes" and a second press of the key count as consent.
        for (const char *button : { "asking", "textButton" }) {
            QTest::addRow("%s yes", button) << button << "yes" << 1;
            QTest::addRow("%s no", button) << button << "no" << 0;
            QTest::addRow("%s escape", button) << button << "escape" << 0;
            QTest::addRow("%s outside", button) << button << "outside" << 0;
            QTest::addRow("%s return twice", button) << button << "return" << 1;
        }
    }
    void confirmationDismissals()
    {
        QFETCH(QString, button);
        QFETCH(QString, dismissal);
        QFETCH(int, confirmed);
        QVERIFY(loadButtons());
        auto *control = ui->find<QQuickItem>(button);
        const QByteArray name = button.toLatin1();
        // The keyboard row asks the question with Return and answers it with Enter, so it covers
        // both keys.
        if (dismissal == "return") {
            control->forceActiveFocus();
            ui->key(Qt::Key_Return);
        } else {
            ui->click(control);
        }
        QTRY_VERIFY(confirming(name));
        // Asking alone must not confirm, or the dismissals below would prove nothing.
        QCOMPARE(confirmedCount(), 0);
        // The outside click lands at (600, 460), inside the 640 x 480 window but far from the
        // buttons in the top left corner.
        if (dismissal == "yes")
            ui->click(ui->findInScene("confirmYes"));
        else if (dismissal == "no")
            ui->click(ui->findInScene("confirmNo"));
        else if (dismissal == "escape")
            ui->key(Qt::Key_Escape);
        else if (dismissal == "outside")
            QTest::mouseClick(ui->view.get(), Qt::LeftButton, {}, QPoint(600, 460));
        else
            ui->key(Qt::Key_Enter);
        QTRY_VERIFY(!confirming(name));
        QCOMPARE(confirmedCount(), confirmed);
        // The first click counts as clicked whatever the answer was, and clicking yes or no in the
        // question does not count again. The keyboard row is left out because it never clicks.
        if (button == "asking" && dismissal != "return")
            QCOMPARE(ui->view->rootObject()->property("clickedCount").toInt(), 1);
    }

    void buttonWithoutConfirmActsAtOnce()
    {
        QVERIFY(loadButtons());
        auto *direct = ui->find<QQuickItem>("direct");
        ui->click(direct);
        QCOMPARE(confirmedCount(), 1);
        QVERIFY(!confirming("direct"));
        direct->forceActiveFocus();
        ui->key(Qt::Key_Return);
        ui->key(Qt::Key_Enter);
        // One click and two key presses, each acting without a question, make three.
        QCOMPARE(confirmedCount(), 3);
    }

    void popupDefersItsContent()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property int created: 0
    ZkPopup {
        objectName: "popup"
        deferredContentItem: Component {
            Rectangle { objectName: "deferred"; color: "red"; Component.onCompleted: root.created++ }
        }
    }
    id: root
})"));
        QObject *root = ui->view->rootObject();
        auto *popup = ui->find<QObject>("popup");
        QVERIFY(popup);
        // The content must not exist yet, neither as a created object nor as an item in the scene.
        QCOMPARE(root->property("created").toInt(), 0);
        QVERIFY(!ui->findInScene("deferred"));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(ui->findInScene("deferred"));
        QCOMPARE(root->property("created").toInt(), 1);
        // 75 % of the window, centred.
        QCOMPARE(popup->property("width").toReal(), 480.0);
        QCOMPARE(popup->property("height").toReal(), 360.0);
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Closing destroys the content, which is why the second opening creates it anew and the
        // counter goes to 2.
        QTRY_VERIFY(!ui->findInScene("deferred"));
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(ui->findInScene("deferred"));
        QCOMPARE(root->property("created").toInt(), 2);

        // The close button closes it too.
        QTest::qWait(100);
        ui->click(ui->findInScene("popupClose"));
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    void drawerCollapsesAndReopens()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkDrawer {
        objectName: "drawer"
        height: parent.height; width: currentMinimumWidth
        title: "Channels"; minimumContentWidth: 150; maxmimumContentWidth: 300
        Rectangle { objectName: "drawerContent"; anchors.fill: parent; color: "green" }
    }
})"));
        auto *drawer = ui->find<QQuickItem>("drawer");
        QSignalSpy toggled(drawer, SIGNAL(isClosedToggled(bool)));
        // While open, the limits are those given for the content; the drawer's width is bound to
        // the lower one, 150.
        QCOMPARE(drawer->property("currentMinimumWidth").toInt(), 150);
        QCOMPARE(drawer->property("currentMaximumWidth").toInt(), 300);
        QVERIFY(ui->findInScene("drawerContent"));
        ui->click(ui->findInScene("drawerToggle"));
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        QCOMPARE(drawer->property("isClosed").toBool(), true);
        // Closed, both limits collapse to the width of the bar, so whatever lays the drawer out
        // can neither widen nor narrow it.
        QCOMPARE(drawer->property("currentMinimumWidth").toInt(), 14);
        QCOMPARE(drawer->property("currentMaximumWidth").toInt(), 14);
        // The width is awaited because it may lag behind the limits that were just checked.
        QTRY_COMPARE(drawer->width(), 14.0);
        QVERIFY(!ui->findInScene("drawerContent"));
        // The closed bar opens it wherever it is clicked.
        QTest::mouseClick(ui->view.get(), Qt::LeftButton, {}, QPoint(7, 300));
        // The click at x = 7 hits the middle of the 14 pixel bar, well below its top. The second
        // signal carries false, for open.
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(toggled.at(1).at(0).toBool(), false);
        QCOMPARE(drawer->property("isClosed").toBool(), false);
    }

    void menuRemembersItsPosition_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<int>("expected");
        // Index 2 is the third entry, where the cursor stood when the menu closed; -1 means that
        // nothing is highlighted.
        QTest::newRow("remembers") << true << 2;
        QTest::newRow("forgets") << false << -1;
    }
    void menuRemembersItsPosition()
    {
        QFETCH(bool, remember);
        QFETCH(int, expected);
        // The flag is spliced into the QML source, so the property has its value from creation and
        // is not changed on a live menu.
        QVERIFY(ui->load(QByteArray(R"(
Rectangle {
    color: Style.colorBackground
    ZkMenu {
        objectName: "menu"
        rememberPosition: )")
                         + (remember ? "true" : "false") + R"(
        ZkMenuItem { text: "Open" }
        ZkMenuItem { text: "Save"; icon.name: "save" }
        ZkMenuItem { text: "Grid"; checkable: true; checked: true }
    }
})"));
        auto *menu = ui->find<QObject>("menu");
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // A menu opens with no current entry, so the first press goes from -1 to 0 and the third
        // reaches 2, "Grid".
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Down);
        QCOMPARE(menu->property("currentIndex").toInt(), 2);
        ui->key(Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // Read right after reopening and before any key, so the index can only come from the
        // earlier visit.
        QCOMPARE(menu->property("currentIndex").toInt(), expected);
    }

    // A long entry (a translated text) widens the menu instead of being cut off.
    void menuFitsItsWidestEntry()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkMenu {
        objectName: "menu"
        ZkMenuItem { text: "Open" }
        ZkMenuItem { objectName: "long"; text: "Verbindungseinstellungen des Text-Chats" }
    }
})"));
        auto *menu = ui->find<QObject>("menu");
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *entry = ui->findInScene("long");
        QVERIFY(entry);
        // The label is the content item of the entry; its truncated property tells whether the
        // text was elided.
        auto *text = entry->property("contentItem").value<QQuickItem *>();
        QVERIFY(text);
        // Awaited, as the label can stay elided until the new menu width has reached it.
        QTRY_VERIFY(!text->property("truncated").toBool());
        QVERIFY(menu->property("width").toReal() > 200);
    }

    // Entries made on demand: none before the menu first opens, all of them (a submenu too) when
    // it does, wide enough for the widest, and never twice.
    void menuMakesItsEntriesWhenFirstOpened()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    id: page
    color: Style.colorBackground
    property int opened: 0
    ZkMenu {
        objectName: "menu"
        entries: Component {
            ZkMenuEntries {
                ZkMenuItem { objectName: "openEntry"; text: "Open"; onTriggered: page.opened++ }
                ZkMenuSeparator {}
                ZkMenu {
                    objectName: "more"
                    title: "More"
                    ZkMenuItem { text: "Deep" }
                }
                ZkMenuItem { objectName: "long"; text: "Verbindungseinstellungen des Text-Chats" }
            }
        }
    }
})"));
        auto *menu = ui->find<QObject>("menu");
        // Both the count and the flag are checked, so entries made too early are noticed even if
        // the flag says otherwise.
        QCOMPARE(menu->property("count").toInt(), 0);
        QVERIFY(!menu->property("entriesCreated").toBool());
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(menu->property("entriesCreated").toBool());
        // Open, the separator, the submenu and the long entry: a separator takes a place of its
        // own.
        QCOMPARE(menu->property("count").toInt(), 4);
        QQuickItem *submenuEntry = nullptr;
        // Positions count from 0, so 2 is the submenu, after "Open" at 0 and the separator at 1.
        // What the menu holds there is an entry that stands for the submenu, and its subMenu
        // property leads to the menu itself.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, submenuEntry),
                                  Q_ARG(int, 2));
        QVERIFY(submenuEntry);
        auto *submenu = submenuEntry->property("subMenu").value<QObject *>();
        QVERIFY(submenu);
        QCOMPARE(submenu->objectName(), QStringLiteral("more"));
        QVERIFY(menu->property("width").toReal() > 200);
        QQuickItem *longEntry = ui->findInScene("long");
        QVERIFY(longEntry);
        auto *text = longEntry->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(!text->property("truncated").toBool());

        // The list places the new entries when the window next renders.
        QQuickItem *openEntry = ui->findInScene("openEntry");
        QVERIFY(openEntry);
        // Until the list has a height the entry has no final place, and a click aimed at its
        // centre could miss.
        QTRY_VERIFY(openEntry->parentItem() && openEntry->parentItem()->height() > 0);
        ui->click(openEntry);
        QTRY_COMPARE(ui->view->rootObject()->property("opened").toInt(), 1);
        QTRY_VERIFY(!menu->property("visible").toBool());
        // Asks for the entries once by hand and once more by opening; the count must stay at 4
        // rather than double.
        QMetaObject::invokeMethod(menu, "createEntries");
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(menu->property("count").toInt(), 4);
    }

    // The tool tip of an icon button is made when the pointer first rests on it.
    void iconButtonToolTipOnHover()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkFontIconButton { objectName: "tipped"; x: 20; y: 20; codePoint: FontIcons.trash; toolTipText: "Delete the row" }
})"));
        auto *button = ui->find<QQuickItem>("tipped");
        // Reads the property afresh on each call, because it is null until the first hover and a
        // value stored early would stay null.
        const auto toolTip = [button] { return button->property("_toolTip").value<QObject *>(); };
        QVERIFY(!toolTip());
        // Moves the pointer without pressing a button, since the tool tip depends on hovering
        // alone.
        QTest::mouseMove(ui->view.get(), ui->centre(button));
        QTRY_VERIFY(toolTip() && toolTip()->property("opened").toBool());
        QCOMPARE(toolTip()->property("text").toString(), QStringLiteral("Delete the row"));
        QTest::mouseMove(ui->view.get(), QPoint(400, 400));
        // Leaving hides the tool tip but does not discard it: the property still has to yield an
        // object here.
        QTRY_VERIFY(!toolTip()->property("visible").toBool());
    }

    void checkBoxTogglesOnReturn()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property int toggles: 0
    ZkCheckBox { objectName: "check"; text: "Show grid"; onToggled: parent.toggles++ }
})"));
        auto *check = ui->find<QQuickItem>("check");
        check->forceActiveFocus();
        ui->key(Qt::Key_Return);
        // The check box starts unchecked, so Return checks it and Enter unchecks it again. Each
        // press must also emit toggled(), as a click does, which gives 2 and then 3.
        QCOMPARE(check->property("checked").toBool(), true);
        ui->key(Qt::Key_Enter);
        QCOMPARE(check->property("checked").toBool(), false);
        QCOMPARE(ui->view->rootObject()->property("toggles").toInt(), 2);
        ui->click(check);
        QCOMPARE(ui->view->rootObject()->property("toggles").toInt(), 3);
    }

    void editableComboReportsEachEditOnce()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property var finished: []
    ZkComboBox {
        objectName: "combo"; width: 200; editableString: true; stringValue: "lap"
        onStringValueFinishedEditing: (text) => parent.finished.push(text)
    }
    ZkButton { objectName: "other"; y: 100; text: "x" }
})"));
        auto *combo = ui->find<QQuickItem>("combo");
        QQuickItem *field = UiFixture::findIn(combo, "field");
        field->forceActiveFocus();
        // End puts the cursor behind "lap", so that the typed letter makes "laps" wherever the
        // cursor stood before.
        QTest::keyClick(ui->view.get(), Qt::Key_End);
        QTest::keyClick(ui->view.get(), 's');
        ui->key(Qt::Key_Return);
        ui->find<QQuickItem>("other")->forceActiveFocus(); // focus leaves: no second report
        // The list is compared as a whole, so a report per keystroke or a second one on losing
        // focus would show up as an extra entry.
        QCOMPARE(ui->view->rootObject()->property("finished").toStringList(),
                 QStringList { "laps" });
        QCOMPARE(combo->property("stringValue").toString(), QStringLiteral("laps"));
    }

    // Return opens the list; with the list open, Return takes the highlighted entry.
    void comboBoxKeys()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property var chosen: []
    ZkComboBox {
        objectName: "combo"; width: 200; model: ["Off", "Channel 1", "Channel 2"]
        onActivated: (index) => parent.chosen.push(index)
    }
})"));
        auto *combo = ui->find<QQuickItem>("combo");
        QQuickItem *box = UiFixture::findIn(combo, "box");
        QVERIFY(box);
        auto *popup = box->property("popup").value<QObject *>();
        QVERIFY(popup);
        box->forceActiveFocus();
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(popup->property("opened").toBool());
        // The list opens on entry 0, "Off", so one step down highlights "Channel 1" at index 1.
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(box->property("currentIndex").toInt(), 1);
        // A single element shows that moving the highlight does not activate an entry; only taking
        // it does.
        QCOMPARE(ui->view->rootObject()->property("chosen").toList(), QVariantList { 1 });
        // Space opens the list as Return does, and Enter takes the entry. The highlight continues
        // from the chosen index 1 to 2.
        ui->key(Qt::Key_Space);
        QTRY_VERIFY(popup->property("opened").toBool());
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Enter);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(box->property("currentIndex").toInt(), 2);
    }

    void multiLineInputKeys()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    property int finished: 0
    property int escapes: 0
    ZkMultiLineInput {
        objectName: "notes"; width: 300; height: 100
        onEditingFinished: parent.finished++
        escapeOverride: function(event) { parent.escapes++; return true }
    }
    ZkButton { objectName: "next"; y: 150; text: "next" }
})"));
        QObject *root = ui->view->rootObject();
        QQuickItem *area = UiFixture::findIn(ui->find<QQuickItem>("notes"), "area");
        area->forceActiveFocus();
        QTest::keyClick(ui->view.get(), 'a');
        // With Control held, Return ends the edit.
        ui->key(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(root->property("finished").toInt(), 1);
        // The override counts the key and returns true to say that it has dealt with it.
        ui->key(Qt::Key_Escape);
        QCOMPARE(root->property("escapes").toInt(), 1);
        // Tab has to move the focus on instead of being typed into the text.
        ui->key(Qt::Key_Tab);
        QVERIFY(!area->hasActiveFocus());
        // Only the letter is left, so neither Control+Return nor Tab put a line break or a tab
        // into the text.
        QCOMPARE(area->property("text").toString(), QStringLiteral("a"));
    }

    void scrollBarFollowsPolicyAndOverflow()
    {
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    Flickable {
        objectName: "flick"; width: 200; height: 200; contentHeight: 150
        ScrollBar.vertical: ZkScrollBar { objectName: "bar" }
    }
    ZkScrollBar { objectName: "on"; policy: ScrollBar.AlwaysOn; size: 1 }
    ZkScrollBar { objectName: "off"; policy: ScrollBar.AlwaysOff; size: 0.2 }
})"));
        auto *bar = ui->find<QQuickItem>("bar");
        // The gutter keeps its size while the bar is hidden, so a view can reserve the space and
        // not shift when the bar appears.
        QCOMPARE(bar->property("gutterSize").toInt(), 12);
        // The content is 150 high in a view of 200, so there is nothing to scroll. Raising it to
        // 600 overflows the view and brings the bar up.
        QVERIFY(!bar->isVisible());
        ui->find<QQuickItem>("flick")->setProperty("contentHeight", 600);
        QTRY_VERIFY(bar->isVisible());
        // The policy outranks the size: "on" shows although a size of 1 means that everything
        // fits, and "off" stays hidden although only a fifth is in view.
        QVERIFY(ui->find<QQuickItem>("on")->isVisible());
        QVERIFY(!ui->find<QQuickItem>("off")->isVisible());
    }
};

QTEST_MAIN(TestZkControls)
#include "tst_zkcontrols.moc"
