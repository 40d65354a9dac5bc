/*
 * Checks how typed numbers are graded as invalid, intermediate or acceptable, and how fixup
 * rewrites them inside the range with a fixed number of decimals. All tests share one validator
 * and some change its locale or decimals, so init() restores the C locale, the range 0 to 1 and
 * three decimals before each test and data row.
 */
#include "colorpicker/textfielddoublevalidator.h"

#include <QTest>

class TestTextFieldDoubleValidator : public QObject
{
    Q_OBJECT

    TextFieldDoubleValidator validator;

private slots:
    void init()
    {
        validator.setLocale(QLocale::c());
        validator.setBottom(0);
        validator.setTop(1);
        validator.setDecimals(3);
    }

    void validate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("empty") << "" << int(QValidator::Intermediate);
        QTest::newRow("minus") << "-" << int(QValidator::Intermediate);
        QTest::newRow("too many decimals") << "0.1234" << int(QValidator::Invalid);
        // A number outside the range can still be edited into it, so it is only Intermediate; a
        // fourth decimal is Invalid.
        QTest::newRow("above top") << "1.5" << int(QValidator::Intermediate);
        QTest::newRow("below bottom") << "-2" << int(QValidator::Intermediate);
        QTest::newRow("word") << "abc" << int(QValidator::Invalid);
        QTest::newRow("in range") << "0.25" << int(QValidator::Acceptable);
        QTest::newRow("bounds") << "1" << int(QValidator::Acceptable);
        QTest::newRow("three decimals") << "0.125" << int(QValidator::Acceptable);
    }
    void validate()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        int pos = 0;
        QCOMPARE(int(validator.validate(text, pos)), state);
    }

    void fixup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fixed");
        // Clamped to the top, 1, and then written with the three decimals set in init().
        QTest::newRow("above") << "1.5"
                               << "1.000";
        QTest::newRow("below") << "-2"
                               << "0.000";
        QTest::newRow("inside") << "0.5"
                                << "0.500";
        QTest::newRow("unreadable") << "abc"
                                    << "abc";
    }
    void fixup()
    {
        QFETCH(QString, text);
        QFETCH(QString, fixed);
        // fixup() rewrites the text in place, so the same variable holds the result.
        validator.fixup(text);
        QCOMPARE(text, fixed);
    }

    void decimalsAreBounded()
    {
        validator.setDecimals(40);
        QString text = "0.5";
        validator.fixup(text);
        QCOMPARE(text.size(), 18); // "0." and 16 digits
    }

    void commaLocaleCountsDecimalsAfterItsSeparator()
    {
        // The comma is the German decimal separator, so "0,1234" has four decimals against the
        // limit of three.
        validator.setLocale(QLocale(QLocale::German));
        int pos = 0;
        QString text = "0,1234";
        QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
        text = "0.25"; // read in the C format
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    }
};

QTEST_MAIN(TestTextFieldDoubleValidator)
#include "tst_textfielddoublevalidator.moc"
