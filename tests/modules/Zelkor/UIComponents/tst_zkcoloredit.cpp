/*
 * Drives one ZkColorEdit in a real window through its three ways of taking a colour: typed text, a
 * drop and the picker dialog. Each test starts from #336699 and watches three things together: the
 * color property, the text shown in the field and the number of accepted() signals. A valid new
 * colour must give exactly one signal, while rejected or cancelled input must leave the colour as
 * it was. The colour history is shared by the whole process, so init() empties it before each
 * test.
 */
#include "colorpicker/colorhistorymodel.h"
#include "colorpicker/colorwheel.h"
#include "uifixture.h"

#include <QSignalSpy>

// The colour edit field and the colour dialog it opens, with the real colour picker module.
class TestZkColorEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    // Both pointers refer to items of the scene held by ui. They are looked up again in init() and
    // must not be used after cleanup().
    QQuickItem *edit = nullptr;
    QQuickItem *field = nullptr;

    QColor color() const { return edit->property("color").value<QColor>(); }
    QString text() const { return field->property("text").toString(); }
    // Replaces the whole text in one step instead of typing it, then commits with Return, which
    // needs the focus to be in the field.
    void typeAndReturn(const QString &text)
    {
        field->forceActiveFocus();
        field->setProperty("text", text);
        ui->key(Qt::Key_Return);
    }
    // Calls the QML side by name, without a real drag. The arguments are wrapped as QVariant
    // because untyped QML parameters are matched as such.
    void drop(bool hasColor, const QVariant &color, const QString &text)
    {
        QMetaObject::invokeMethod(edit, "dropped", Q_ARG(QVariant, hasColor),
                                  Q_ARG(QVariant, color), Q_ARG(QVariant, text));
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    ZkColorEdit { objectName: "edit"; x: 10; y: 10; width: 250; label: "Trace"; color: "#336699" }
})",
                         QSize(600, 700)));
        edit = ui->find<QQuickItem>("edit");
        QVERIFY(edit);
        field = UiFixture::findIn(edit, "field");
        QVERIFY(field);
        // The history is a singleton and outlives the fixture; entries of an earlier test would
        // upset the checks on its first entry and its row count.
        ColorHistoryModel::instance()->clear();
    }
    void cleanup() { ui.reset(); }

    void typedColours_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("accepts");
        QTest::newRow("six digits") << "ff8000" << QColor("#ff8000") << 1;
        QTest::newRow("with hash") << "#00FF00" << QColor("#00ff00") << 1;
        // Eight digits are read with alpha first: 80 is the alpha and ff0000 is red.
        QTest::newRow("eight digits") << "80ff0000" << QColor("#80ff0000") << 1;
        QTest::newRow("five digits") << "12345" << QColor("#336699") << 0;
        // A valid colour that equals the present one is no change, so accepted() stays silent just
        // as for unreadable input.
        QTest::newRow("same colour") << "336699" << QColor("#336699") << 0;
        QTest::newRow("empty") << "" << QColor("#336699") << 0;
    }
    // A rejected entry must not stay in the field: after "12345" the text reads #336699 again, and
    // after "80ff0000" it reads #80FF0000, with the alpha digits shown only when the colour is not
    // opaque.
    void typedColours()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, expected);
        QFETCH(int, accepts);
        QCOMPARE(text(), QStringLiteral("#336699"));
        // The signal is declared in QML and has no C++ member to point to, so the spy takes it by
        // its string signature.
        QSignalSpy accepted(edit, SIGNAL(accepted()));
        typeAndReturn(typed);
        QCOMPARE(color(), expected);
        QCOMPARE(accepted.count(), accepts);
        // The text always shows the colour again.
        QCOMPARE(
            text(),
            expected.name(expected.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb).toUpper());
    }

    void drops()
    {
        QSignalSpy accepted(edit, SIGNAL(accepted()));
        // Dropped text may have blanks around it and lack the hash; the next drop shows that
        // colour names work too.
        drop(false, {}, QStringLiteral(" 00ff00 "));
        QCOMPARE(color(), QColor("#00ff00"));
        drop(false, {}, QStringLiteral("red"));
        QCOMPARE(color(), QColor("red"));
        // With the flag set the colour value is used and the empty text does not matter.
        drop(true, QColor("blue"), QString());
        QCOMPARE(color(), QColor("blue"));
        QCOMPARE(accepted.count(), 3);
        // Three drops without a usable colour: unknown text, empty text, and a flag that promises
        // a colour while the colour is invalid. Colour and signal count both stay where they were.
        drop(false, {}, QStringLiteral("no such colour"));
        drop(false, {}, QString());
        drop(true, QColor(), QString());
        QCOMPARE(color(), QColor("blue"));
        QCOMPARE(accepted.count(), 3);
        QCOMPARE(text(), QStringLiteral("#0000FF"));
    }

    void pickerOpensWithTheColourAndOkAddsToHistory()
    {
        QSignalSpy accepted(edit, SIGNAL(accepted()));
        ui->click(UiFixture::findIn(edit, "swatch"));
        QObject *picker = edit->findChild<QObject *>("colorPicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        auto *wheel = qobject_cast<ColorWheel *>(ui->findInScene("wheel"));
        QVERIFY(wheel);
        QCOMPARE(wheel->color(), QColor("#336699"));
        QCOMPARE(
            UiFixture::findIn(ui->findInScene("hexField"), "field")->property("text").toString(),
            QStringLiteral("336699"));

        // The wheel writes the dialog's colour, and the dialog's colour moves the wheel.
        wheel->setHue(0.0);
        const QColor fromWheel = picker->property("color").value<QColor>();
        QCOMPARE(fromWheel, wheel->color());
        // Now the other direction; a one-way binding overwritten by the wheel's change would fail
        // here.
        picker->setProperty("color", QColor("#123456"));
        QCOMPARE(wheel->color(), QColor("#123456"));

        QTest::qWait(300); // opening animation
        ui->click(ui->findInScene("okButton"));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QCOMPARE(color(), QColor("#123456"));
        QCOMPARE(text(), QStringLiteral("#123456"));
        // The colour changed twice inside the dialog, yet only OK reports it, once.
        QCOMPARE(accepted.count(), 1);
        // value(0) yields an invalid colour for an empty list, so a missing entry fails the
        // comparison instead of reading out of range.
        QCOMPARE(ColorHistoryModel::instance()->colors().value(0), QColor("#123456"));
    }

    void cancelChangesNothing()
    {
        QSignalSpy accepted(edit, SIGNAL(accepted()));
        // The focus goes to the control itself and not to its text field, where Return would
        // commit the text.
        edit->forceActiveFocus();
        ui->key(Qt::Key_Return); // Return outside the text field opens the dialog
        QObject *picker = edit->findChild<QObject *>("colorPicker");
        QTRY_VERIFY(picker->property("opened").toBool());
        picker->setProperty("color", QColor("#abcdef"));
        QTest::qWait(300);
        ui->click(ui->findInScene("cancelButton"));
        QTRY_VERIFY(!picker->property("visible").toBool());
        // The dialog held #abcdef when it was cancelled; none of it may reach the field, the
        // signal or the history.
        QCOMPARE(color(), QColor("#336699"));
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(ColorHistoryModel::instance()->rowCount(), 0);
    }
};

QTEST_MAIN(TestZkColorEdit)
#include "tst_zkcoloredit.moc"
