/*
 * Checks the lexer by turning its tokens into short strings and comparing these with tables of
 * expected kinds, texts, values and positions. Failures are checked through the exceptions that
 * the constructor throws, by exact message and by type. The remaining tests cover the limits of
 * number reading, independence from the C locale, the cursor calls and the largest accepted
 * source. The locale test changes state of the whole process and puts it back before it compares
 * anything.
 */
#include "exprlexer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

using namespace zk::expr;

namespace {

// One token as "Kind text=value@line:col", the value only for numbers, in the exact decimal form.
QString describe(const Token &t)
{
    // Indexed by the numeric value of TokenKind, so the names must stay in the order of the
    // enumerators. A kind inserted in the middle without a name here would shift all later ones.
    static const char *const names[]
        = { "End",        "Number", "Identifier", "And",      "Or",          "Not",
            "Let",        "True",   "False",      "Assign",   "Semicolon",   "Plus",
            "Minus",      "Star",   "Slash",      "Percent",  "Power",       "LeftParen",
            "RightParen", "Comma",  "Dot",        "Question", "Colon",       "EqualEqual",
            "NotEqual",   "Less",   "LessEqual",  "Greater",  "GreaterEqual" };
    QString s = QString::fromLatin1(names[static_cast<int>(t.kind)]);
    // A token without text, such as End, is written as its kind and position alone: End@1:1.
    if (!t.text.empty())
        s += QLatin1Char(' ') + QString::fromStdString(t.text);
    // Seventeen significant digits are enough to expose a value that is off by the last bit. Other
    // kinds must carry the value 0; if one does not, the marker makes the comparison fail.
    if (t.kind == TokenKind::Number)
        s += QLatin1Char('=') + QString::number(t.value, 'g', 17);
    else if (t.value != 0.0)
        s += QStringLiteral("=!nonzero");
    s += QStringLiteral("@%1:%2").arg(t.line).arg(t.column);
    return s;
}

// The whole list is compared, so an extra or missing token fails as well as a wrong one.
QStringList describeAll(const std::string &text)
{
    ExprLexer lexer(text);
    QStringList out;
    for (const Token &t : lexer.tokens())
        out << describe(t);
    return out;
}

} // namespace

class TestExprLexer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void errors_data();
    void errors();
    void outOfRangeIsItsOwnType();
    void subnormalLiteralAccepted();
    void hexSaturatesAt64Bits();
    void numbersIgnoreUserLocale();
    void cursorStopsAtEnd();
    void sizeLimit();
};

void TestExprLexer::tokens_data()
{
    // Each row pairs a source text with its tokens in the form that describe writes. Lines and
    // columns count from 1, and End stands just behind the last character.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << "" << QStringList { "End@1:1" };
    QTest::newRow("only blanks and comment") << " \t// nothing\n  " << QStringList { "End@2:3" };
    // 0x10 fills columns 9 to 12, which puts the semicolon at 13; 2.5e1 fills 17 to 21, which puts
    // End at 22.
    QTest::newRow("let with hex and exponent")
        << "let a = 0x10; a*2.5e1"
        << QStringList { "Let let@1:1",        "Identifier a@1:5",     "Assign =@1:7",
                         "Number 0x10=16@1:9", "Semicolon ;@1:13",     "Identifier a@1:15",
                         "Star *@1:16",        "Number 2.5e1=25@1:17", "End@1:22" };
    QTest::newRow("comment ends at newline")
        << "a // note\nb" << QStringList { "Identifier a@1:1", "Identifier b@2:1", "End@2:2" };
    QTest::newRow("carriage return is a column")
        << "x\r\ny" << QStringList { "Identifier x@1:1", "Identifier y@2:1", "End@2:2" };
    QTest::newRow("tab is one column") << "\tx" << QStringList { "Identifier x@1:2", "End@1:3" };
    // The token takes in all digits and points, but its value stops at the second point: the text
    // is 1.2.3, the value 1.2.
    QTest::newRow("many points") << "1.2.3" << QStringList { "Number 1.2.3=1.2@1:1", "End@1:6" };
    QTest::newRow("leading point") << ".5" << QStringList { "Number .5=0.5@1:1", "End@1:3" };
    // A point followed by a digit starts a number, even directly after a name; followed by a
    // letter, as in the next row, it is a Dot.
    QTest::newRow("name then point number")
        << "a.5" << QStringList { "Identifier a@1:1", "Number .5=0.5@1:2", "End@1:4" };
    QTest::newRow("namespace dot")
        << "a.b" << QStringList { "Identifier a@1:1", "Dot .@1:2", "Identifier b@1:3", "End@1:4" };
    // A number takes one exponent, so the second e begins an identifier at column 4.
    QTest::newRow("second exponent is a name")
        << "2e3e4" << QStringList { "Number 2e3=2000@1:1", "Identifier e4@1:4", "End@1:6" };
    QTest::newRow("point before exponent")
        << "1.e3" << QStringList { "Number 1.e3=1000@1:1", "End@1:5" };
    // An exponent mark without digits belongs to the token's text but does not change the value.
    // The next row shows the same with a sign.
    QTest::newRow("bare exponent mark") << "1e" << QStringList { "Number 1e=1@1:1", "End@1:3" };
    QTest::newRow("exponent sign only") << "1e+" << QStringList { "Number 1e+=1@1:1", "End@1:4" };
    QTest::newRow("negative exponent")
        << "25E-1" << QStringList { "Number 25E-1=2.5@1:1", "End@1:6" };
    QTest::newRow("hex") << "0x1F" << QStringList { "Number 0x1F=31@1:1", "End@1:5" };
    QTest::newRow("hex upper prefix") << "0XfF" << QStringList { "Number 0XfF=255@1:1", "End@1:5" };
    // The hex digits end at G, which then starts an identifier; no blank is needed between the two
    // tokens.
    QTest::newRow("hex stops at non-digit")
        << "0x1G" << QStringList { "Number 0x1=1@1:1", "Identifier G@1:4", "End@1:5" };
    QTest::newRow("binary") << "0b101" << QStringList { "Number 0b101=5@1:1", "End@1:6" };
    // 2 is not a binary digit, so 0b10 ends with the value 2 and a new decimal number begins at
    // column 5.
    QTest::newRow("binary stops at decimal digit")
        << "0b102" << QStringList { "Number 0b10=2@1:1", "Number 2=2@1:5", "End@1:6" };
    QTest::newRow("lone zero") << "0" << QStringList { "Number 0=0@1:1", "End@1:2" };
    // A zero mantissa is exactly zero whatever its exponent, so this is accepted, while 1e-400 is
    // among the errors.
    QTest::newRow("zero underflow is exact zero")
        << "0e-400" << QStringList { "Number 0e-400=0@1:1", "End@1:7" };
    // Both spellings give the kind Power; only the text tells them apart.
    QTest::newRow("power spellings")
        << "x**2^3" << QStringList { "Identifier x@1:1", "Power **@1:2",   "Number 2=2@1:4",
                                     "Power ^@1:5",      "Number 3=3@1:6", "End@1:7" };
    // Symbols and words share the kinds And, Or and Not, so code that looks at the kind alone
    // treats them alike.
    QTest::newRow("logic spellings")
        << "!x && y || not z and w or v"
        << QStringList { "Not !@1:1",         "Identifier x@1:2",  "And &&@1:4",
                         "Identifier y@1:7",  "Or ||@1:9",         "Not not@1:12",
                         "Identifier z@1:16", "And and@1:18",      "Identifier w@1:22",
                         "Or or@1:24",        "Identifier v@1:27", "End@1:28" };
    // let_x stays one identifier, so a keyword is matched against the whole word and not its
    // beginning.
    QTest::newRow("keywords are case sensitive")
        << "AND let_x True true false"
        << QStringList { "Identifier AND@1:1", "Identifier let_x@1:5", "Identifier True@1:11",
                         "True true@1:16",     "False false@1:21",     "End@1:26" };
    QTest::newRow("comparisons") << "a==b!=c<d<=e>f>=g"
                                 << QStringList { "Identifier a@1:1",  "EqualEqual ==@1:2",
                                                  "Identifier b@1:4",  "NotEqual !=@1:5",
                                                  "Identifier c@1:7",  "Less <@1:8",
                                                  "Identifier d@1:9",  "LessEqual <=@1:10",
                                                  "Identifier e@1:12", "Greater >@1:13",
                                                  "Identifier f@1:14", "GreaterEqual >=@1:15",
                                                  "Identifier g@1:17", "End@1:18" };
    QTest::newRow("punctuation") << "(a,b)?c:d;e=f%g/h-i+_j"
                                 << QStringList { "LeftParen (@1:1",    "Identifier a@1:2",
                                                  "Comma ,@1:3",        "Identifier b@1:4",
                                                  "RightParen )@1:5",   "Question ?@1:6",
                                                  "Identifier c@1:7",   "Colon :@1:8",
                                                  "Identifier d@1:9",   "Semicolon ;@1:10",
                                                  "Identifier e@1:11",  "Assign =@1:12",
                                                  "Identifier f@1:13",  "Percent %@1:14",
                                                  "Identifier g@1:15",  "Slash /@1:16",
                                                  "Identifier h@1:17",  "Minus -@1:18",
                                                  "Identifier i@1:19",  "Plus +@1:20",
                                                  "Identifier _j@1:21", "End@1:23" };
    // Bytes outside ASCII are skipped within a comment; elsewhere they are an error, as the error
    // table shows.
    QTest::newRow("utf-8 inside comment")
        << "x // \xc3\xa9t\xc3\xa9\ny"
        << QStringList { "Identifier x@1:1", "Identifier y@2:1", "End@2:2" };
}

void TestExprLexer::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(describeAll(text.toStdString()), expected);
}

void TestExprLexer::errors_data()
{
    // Byte arrays rather than QString, because one expected message holds the lone byte 0xC3,
    // which is not valid UTF-8 and would not survive a conversion.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    // The position is that of the missing digit, not of the literal: the prefix takes columns 1
    // and 2, so the error is at 3. The message writes 0x even for an upper-case prefix.
    QTest::newRow("hex without digits")
        << QByteArray("0X") << QByteArray("expected hex digits after 0x at 1:3");
    QTest::newRow("hex without digits later line")
        << QByteArray("1 +\n  0xg") << QByteArray("expected hex digits after 0x at 2:5");
    QTest::newRow("binary without digits")
        << QByteArray("0b2") << QByteArray("expected binary digits after 0b at 1:3");
    QTest::newRow("single ampersand")
        << QByteArray("a & b") << QByteArray("unexpected character '&' at 1:3");
    QTest::newRow("single bar") << QByteArray("a |b")
                                << QByteArray("unexpected character '|' at 1:3");
    QTest::newRow("hash") << QByteArray("x # y") << QByteArray("unexpected character '#' at 1:3");
    // The message names only the first byte of the two-byte character.
    QTest::newRow("non-ascii first byte")
        << QByteArray("x + \xc3\xa9") << QByteArray("unexpected character '\xc3' at 1:5");
    QTest::newRow("control byte") << QByteArray("\x01")
                                  << QByteArray("unexpected character '\x01' at 1:1");
    // Range errors carry no line or column, unlike the other messages in this table.
    QTest::newRow("overflow") << QByteArray("1e999") << QByteArray("stod argument out of range");
    QTest::newRow("underflow to zero")
        << QByteArray("1e-400") << QByteArray("stod argument out of range");
    // The good tokens before the bad character are not delivered: the constructor throws for the
    // text as a whole.
    QTest::newRow("failure after good tokens")
        << QByteArray("a + b\n  c $") << QByteArray("unexpected character '$' at 2:5");
}

void TestExprLexer::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);
    try {
        // The constructor alone must throw, since no token is asked for. Passing the size keeps
        // the text independent of a terminating zero.
        ExprLexer lexer(std::string(text.constData(), text.size()));
        QFAIL("no exception");
    } catch (const std::exception &e) {
        QCOMPARE(QByteArray(e.what()), message);
    }
}

void TestExprLexer::outOfRangeIsItsOwnType()
{
    // std::out_of_range derives from std::logic_error, not std::runtime_error, so a caller that
    // catches only the latter would miss a number that is too large.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, ExprLexer("2 * 1e400"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ExprLexer("a & b"));
}

void TestExprLexer::subnormalLiteralAccepted()
{
    // 4e-320 lies below the smallest normal double, about 2.2e-308, but is not zero. Some C
    // libraries report a range error for such values, so accepting them needs more than a check of
    // that error.
    ExprLexer lexer("4e-320");
    QCOMPARE(lexer.tokens().size(), std::size_t(2));
    const double v = lexer.tokens()[0].value;
    QVERIFY(v > 0.0);
    QCOMPARE(std::fpclassify(v), FP_SUBNORMAL);
    QCOMPARE(v, 4e-320);
}

void TestExprLexer::hexSaturatesAt64Bits()
{
    // More than 64 bits of digits give the largest 64-bit value. As a double, 2^64 - 1 rounds to
    // 2^64, because only 53 bits of precision are available, so both literals here end at the same
    // number.
    ExprLexer lexer("0x1FFFFFFFFFFFFFFFFFFFF");
    QCOMPARE(lexer.tokens()[0].value, 18446744073709551616.0);
    ExprLexer exact("0xFFFFFFFFFFFFFFFF");
    QCOMPARE(exact.tokens()[0].value, 18446744073709551616.0);
}

void TestExprLexer::numbersIgnoreUserLocale()
{
    // Build a decimal-comma locale of our own, so the test does not depend on installed ones.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                      QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8")) });
    // The exit code is not looked at; what counts is that the locale was written. A tool that is
    // absent or takes over a minute skips the test.
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit
        || !QFileInfo::exists(dir.filePath(QStringLiteral("de_DE.UTF-8"))))
        QSKIP("cannot build a decimal-comma locale here");
    // LOCPATH makes the C library look in the temporary directory. It is set only around
    // setlocale, so later lookups are not affected.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    qunsetenv("LOCPATH");
    if (!set)
        QSKIP("decimal-comma locale not accepted");
    // The fixture works: the C library's own reading now stops at the point.
    const double plain = std::strtod("2.5", nullptr);
    // The zeros stay if the lexer throws, so the comparisons below then fail instead of an
    // exception leaving the function with the comma locale still set.
    double lexed = 0.0;
    double exponent = 0.0;
    try {
        ExprLexer lexer("2.5 + 1.25e1");
        lexed = lexer.tokens()[0].value;
        // Index 2, because the plus sign is token 1.
        exponent = lexer.tokens()[2].value;
    } catch (...) {
    }
    // Must come before the comparisons: a failing QCOMPARE returns at once and would leave the
    // comma locale to the tests that follow.
    std::setlocale(LC_ALL, "C");
    // Shows that the locale was in force: with a decimal comma, strtod reads 2.5 only up to the
    // point.
    QCOMPARE(plain, 2.0);
    QCOMPARE(lexed, 2.5);
    QCOMPARE(exponent, 12.5);
}

void TestExprLexer::cursorStopsAtEnd()
{
    ExprLexer lexer("a +");
    QCOMPARE(lexer.current().kind, TokenKind::Identifier);
    // A failed accept must leave the cursor in place, or the identifier could not be accepted on
    // the next line.
    QVERIFY(!lexer.accept(TokenKind::Plus));
    QVERIFY(lexer.accept(TokenKind::Identifier));
    // advance moves first and then returns the new current token: from the plus at index 1 it
    // gives End at index 2. A further call stays there, so a parser can look past the end without
    // leaving the list.
    QCOMPARE(lexer.advance().kind, TokenKind::End);
    QCOMPARE(lexer.advance().kind, TokenKind::End);
    QCOMPARE(lexer.cursor(), std::size_t(2));
}

void TestExprLexer::sizeLimit()
{
    // A text of exactly maxSourceBytes is accepted; the blanks add no tokens, which leaves the
    // number and End.
    std::string atLimit(ExprLexer::maxSourceBytes, ' ');
    atLimit[0] = '1';
    QCOMPARE(ExprLexer(atLimit).tokens().size(), std::size_t(2));

    std::string over = "1\n" + std::string(ExprLexer::maxSourceBytes, ' ');
    try {
        ExprLexer lexer(over);
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("expression too complex at 2:65535"));
    }
}

QTEST_APPLESS_MAIN(TestExprLexer)
#include "tst_exprlexer.moc"
