/*
 * Exercises ZkTextInput through real key presses on two fields, a plain one that init() gives the
 * focus and a number field limited to 0 to 99. Most checks read the inner item named field, which
 * holds the text, the cursor and the colour. The scene's Binding hands the fixture's configuration
 * presenter to TextFieldUndo; this link lets undo keys pressed in a field change the
 * configuration, which the tests read back through doc().
 */
#include "uifixture.h"

#include <QColor>

// Text fields: colours by state, Alt+X and the routing of Ctrl+Z / Ctrl+Y to the configuration
// presenter.
class TestZkTextInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    QQuickItem *input = nullptr;
    QQuickItem *field = nullptr;

    // The presenter's current client configuration, by reference. The cast is unchecked and relies
    // on the client root holding this message type. Call it again after each undo or redo rather
    // than keeping the reference.
    api::HalvoranClientConfig &doc()
    {
        return *static_cast<api::HalvoranClientConfig *>(ui->presenter->clientRoot()->message());
    }
    QString text() const { return field->property("text").toString(); }
    QColor color() const { return field->property("color").value<QColor>(); }
    // Alt+X converts what stands before the cursor, so the cursor goes to the end first. Positions
    // count UTF-16 units, two for an emoji.
    void typeAndConvert(const QString &before)
    {
        field->setProperty("text", before);
        field->setProperty("cursorPosition", before.size());
        ui->key(Qt::Key_X, Qt::AltModifier);
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->load(R"(
Rectangle {
    color: Style.colorBackground
    Binding { target: TextFieldUndo; property: "presenter"; value: config }
    Item {
        property string undoTag: "editor"
        ZkTextInput {
            objectName: "input"; x: 10; y: 10; width: 300; label: "Name"
            placeholderText: "type here"
        }
        ZkTextInput {
            objectName: "number"; x: 10; y: 60; width: 300
            validator: IntValidator { bottom: 0; top: 99 }
        }
    }
})"));
        input = ui->find<QQuickItem>("input");
        QVERIFY(input);
        field = UiFixture::findIn(input, "field");
        QVERIFY(field);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
    }
    void cleanup() { ui.reset(); }

    void altX_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("code to emoji") << "1F600" << QString::fromUcs4(U"\U0001F600");
        // Only the character before the cursor is converted, a surrogate pair counting as one; the
        // x stays.
        QTest::newRow("emoji to code") << QString::fromUcs4(U"x\U0001F600") << "x1F600";
        QTest::newRow("41 to A") << "41"
                                 << "A";
        // Codes are written with at least four digits, so 5A is padded to 005A.
        QTest::newRow("Z to code") << "Z"
                                   << "005A";
        // A is also the hex digit for ten, so it is read as a code and gives a line feed.
        QTest::newRow("hex letter is a code") << "A" << QString(QChar(0x0A));
        // Of the ten digits only the last eight, 00000041, are read, which gives A; the leading 10
        // stays.
        QTest::newRow("eight digits at most") << "1000000041" << QString("10A");
        // The last code point is 10FFFF, so 110000 is no code. The final 0 is converted as a
        // character instead: 11000 followed by 0030.
        QTest::newRow("beyond the last code point") << "110000"
                                                    << "110000030";
        // A surrogate value is no character: the digit before the cursor is converted instead.
        QTest::newRow("surrogate range") << "D800"
                                         << "D800030";
    }
    void altX()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        typeAndConvert(before);
        QCOMPARE(text(), after);
        QCOMPARE(field->property("cursorPosition").toInt(), after.size());
        for (QChar c : text())
            if (c.isSurrogate())
                QVERIFY(text().toUcs4().size() < text().size()); // only in pairs
    }

    void colours()
    {
        const QColor foreground("white"), hover("#0080FF"), error("#FF0000");
        // Focused: the hover colour.
        QTRY_COMPARE(color(), hover);
        QCOMPARE(field->property("placeholderTextColor").value<QColor>(), QColor("#606060"));
        // An error outranks the focus: the field still has it, yet turns from the hover colour to
        // red.
        input->setProperty("externalError", true);
        QTRY_COMPARE(color(), error);
        input->setProperty("externalError", false);

        QQuickItem *number = UiFixture::findIn(ui->find<QQuickItem>("number"), "field");
        number->setProperty("text", "5");
        // This field has no focus, so a valid 5 shows the plain foreground colour; 500 is above
        // the validator's 99 and shows the error colour.
        QTRY_COMPARE(number->property("color").value<QColor>(), foreground);
        number->setProperty("text", "500");
        QTRY_COMPARE(number->property("color").value<QColor>(), error);
    }

    void focusSelectsAll()
    {
        QQuickItem *number = UiFixture::findIn(ui->find<QQuickItem>("number"), "field");
        number->setProperty("text", "42");
        number->forceActiveFocus();
        QCOMPARE(number->property("selectedText").toString(), QStringLiteral("42"));
    }

    // Ctrl+Z and Ctrl+Y act on the configuration even while a text field has the focus and typing
    // of its own. The layout goes from single to vsplit and back, while abc stays throughout.
    void undoGoesToThePresenter()
    {
        ui->presenter->modify(field, ConfigurationCommand::Edit, "windows[0].layout", "vsplit",
                              ConfigurationPresenter::Client);
        QCOMPARE(doc().windows(0).layout(), "vsplit");
        for (char c : { 'a', 'b', 'c' })
            QTest::keyClick(ui->view.get(), c);
        QCOMPARE(text(), QStringLiteral("abc"));

        // Has to come before the key press, and fails the test if no such message follows. Each
        // call covers one message, so it is repeated for each undo or redo.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Undo/Redo.*"));
        ui->key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(doc().windows(0).layout(), "single");
        QCOMPARE(text(), QStringLiteral("abc")); // the typing stays

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Undo/Redo.*"));
        ui->key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(doc().windows(0).layout(), "vsplit");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Undo/Redo.*"));
        ui->key(Qt::Key_Z, Qt::ControlModifier);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Undo/Redo.*"));
        // Ctrl+Shift+Z is a second way to redo: the undo just before it went back to single, and
        // this brings vsplit again.
        ui->key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(doc().windows(0).layout(), "vsplit");
        QCOMPARE(text(), QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestZkTextInput)
#include "tst_zktextinput.moc"
