/*
 * Loads the same QML scene afresh for each test: a combo box over a four-row list model, with its
 * selectedValue bound to root.chosen. The tests steer it from outside through the root's
 * properties and functions, and from inside with the keyboard. The follow flag decides whether the
 * scene writes a picked value back to chosen, which is the difference between a pick that is taken
 * and one that is ignored. chosen starts at 20, so row 1, Oil Pressure, is the first selection.
 */
#include "uifixture.h"

#include <QSignalSpy>

// The filter combo box selects by value and never writes selectedValue: a pick the view ignores
// snaps back, a pick the view takes sticks.
class TestZkFilterComboBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    QQuickItem *box = nullptr;

    QObject *root() const { return ui->view->rootObject(); }
    // Opens the popup from the keyboard and types into its filter. A failed wait leaves only this
    // helper, not the test that called it, so the caller carries on to its own checks.
    void openAndType(const QString &text)
    {
        box->forceActiveFocus();
        QQuickItem *face = UiFixture::findIn(box, "box");
        face->forceActiveFocus();
        ui->key(Qt::Key_Return);
        // The letters must not be sent before the popup is open, or they would miss the filter.
        QTRY_VERIFY(box->property("popupOpen").toBool());
        for (QChar c : text)
            QTest::keyClick(ui->view.get(), c.toLatin1());
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->load(R"(
Rectangle {
    id: root
    color: Style.colorBackground
    property var chosen: 20
    property bool follow: false
    property var activatedRows: []
    ListModel {
        id: channels
        ListElement { name: "Engine Speed"; value: 10 }
        ListElement { name: "Oil Pressure"; value: 20 }
        ListElement { name: "Oil Temperature"; value: 30 }
        ListElement { name: "Coolant Temperature"; value: 40 }
    }
    function removeFirst() { channels.remove(0) }
    function renameFirst(text) { channels.setProperty(0, "name", text) }
    function clearAll() { channels.clear() }
    ZkFilterComboBox {
        objectName: "combo"; x: 10; y: 10; width: 300
        label: "Channel"
        model: channels
        textRole: "name"
        valueRole: "value"
        selectedValue: root.chosen
        onActivated: (index) => root.activatedRows.push(index)
        onValueChanged: (value) => { if (root.follow) root.chosen = value }
    }
})"));
        box = ui->find<QQuickItem>("combo");
        QVERIFY(box);
    }
    void cleanup() { ui.reset(); }

    void showsTheSelectedValue()
    {
        QCOMPARE(box->property("currentIndex").toInt(), 1);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Oil Pressure"));
        root()->setProperty("chosen", 40);
        QCOMPARE(box->property("currentIndex").toInt(), 3);
        // No row has the value 99, so the box shows no selection: index -1 and an empty text.
        root()->setProperty("chosen", 99);
        QCOMPARE(box->property("currentIndex").toInt(), -1);
        QCOMPARE(box->property("displayText").toString(), QString());
    }

    void ignoredPickSnapsBack()
    {
        QSignalSpy changed(box, SIGNAL(valueChanged(QVariant)));
        openAndType("cool");
        // The filter ignores case, and cool matches only Coolant Temperature.
        QTRY_COMPARE(
            UiFixture::findIn(ui->view->contentItem(), "filterList")->property("count").toInt(), 1);
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(!box->property("popupOpen").toBool());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 40);
        // The signal carries the row in the full model, 3, not the row in the filtered list, which
        // would be 0.
        QCOMPARE(root()->property("activatedRows").toList(), QVariantList { 3 });
        // follow is false, so chosen is still 20 and the box returns to row 1.
        QTRY_COMPARE(box->property("currentIndex").toInt(), 1);
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("Oil Pressure"));
    }

    void takenPickSticks()
    {
        root()->setProperty("follow", true);
        openAndType("oil");
        // oil leaves Oil Pressure and Oil Temperature; one step down reaches the second, with
        // value 30.
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Return);
        QTRY_VERIFY(!box->property("popupOpen").toBool());
        QCOMPARE(root()->property("chosen").toInt(), 30);
        QTRY_COMPARE(box->property("displayText").toString(), QStringLiteral("Oil Temperature"));
    }

    void followsModelChanges()
    {
        QMetaObject::invokeMethod(root(), "removeFirst");
        // The selection is held by value, not by row: with row 0 gone, value 20 moves from row 1
        // to row 0.
        QCOMPARE(box->property("currentIndex").toInt(), 0);
        // Row 0 is now the selected one, so its new name must show up in the box without a new
        // pick.
        QMetaObject::invokeMethod(root(), "renameFirst",
                                  Q_ARG(QVariant, QStringLiteral("Oil Pressure Post Filter")));
        QCOMPARE(box->property("displayText").toString(),
                 QStringLiteral("Oil Pressure Post Filter"));
        QMetaObject::invokeMethod(root(), "clearAll");
        QCOMPARE(box->property("currentIndex").toInt(), -1);
    }
};

QTEST_MAIN(TestZkFilterComboBox)
#include "tst_zkfiltercombobox.moc"
