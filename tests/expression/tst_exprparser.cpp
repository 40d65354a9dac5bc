/*
 * Checks the expression parser by flattening each tree it returns into one line of text and
 * comparing that with the expected form, or by comparing the message of the exception it throws.
 * Each test builds a lexer over the text, hands it to a parser and parses one expression; the
 * lexer's current token then shows where parsing stopped. That last look matters because the
 * parser returns quietly when tokens are left over. The limits on nesting depth and node count are
 * tried both just inside and just past the edge.
 */
#include "builtincatalogue.h"
#include "exprlexer.h"
#include "exprnode.h"
#include "exprparser.h"

#include <QTest>
#include <stdexcept>
#include <string>

using namespace zk::expr;

namespace {

std::string print(const ExprNode &n);

// 17 significant digits are enough to tell any two doubles apart, so a wrongly read literal cannot
// hide behind rounding. Whole numbers stay short, 2 prints as "2", but 0.1 would print as
// 0.10000000000000001.
std::string printNumber(double v)
{
    return QByteArray::number(v, 'g', 17).toStdString();
}

// The name comes from the catalogue through the id stored in the node, so a call resolved to the
// wrong builtin shows up as a different text.
std::string printBuiltin(std::uint16_t id)
{
    const auto info = builtinInfo(id);
    return std::string(info.ns) + "." + std::string(info.name);
}

// Canonical one-line form of a tree, e.g. Add(1, Mul(2, 3)).
std::string print(const ExprNode &n)
{
    // Indexed by the numeric value of BinaryOp, so the order here has to follow that enum; a new
    // operator in the middle of it would shift every later name.
    static const char *const binaryNames[] = { "Add", "Sub", "Mul", "Div", "Mod", "Pow", "Eq",
                                               "Ne",  "Lt",  "Le",  "Gt",  "Ge",  "And", "Or" };
    // The kind decides which fields are read, and child pointers are followed without a null
    // check. A tree therefore has to carry every child its kind calls for.
    switch (n.kind) {
    case NodeKind::Number:
        return printNumber(n.value);
    case NodeKind::Bool:
        return n.boolValue ? "true" : "false";
    case NodeKind::Identifier:
        return n.name;
    case NodeKind::Call: {
        std::string s = printBuiltin(n.builtinId) + "(";
        for (std::size_t i = 0; i < n.args.size(); ++i)
            s += (i ? ", " : "") + print(*n.args[i]);
        return s + ")";
    }
    case NodeKind::Unary:
        return std::string(n.unaryOp == UnaryOp::Negate ? "Neg" : "Not") + "(" + print(*n.operand)
            + ")";
    case NodeKind::Binary:
        return std::string(binaryNames[static_cast<int>(n.binaryOp)]) + "(" + print(*n.left) + ", "
            + print(*n.right) + ")";
    case NodeKind::Ternary:
        return "If(" + print(*n.condition) + ", " + print(*n.thenBranch) + ", "
            + print(*n.elseBranch) + ")";
    case NodeKind::Let:
        return "Let(" + n.letName + ", " + print(*n.letValue) + ", " + print(*n.letBody) + ")";
    }
    return "?";
}

// nested(2) gives "((1))". The innermost 1 sits at column parens + 1, which is where the depth
// errors are expected.
std::string nested(int parens)
{
    return std::string(parens, '(') + "1" + std::string(parens, ')');
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table for its namesake,
// which then runs once per row, so the two names have to stay in step.
class TestExprParser : public QObject
{
    Q_OBJECT

private slots:
    void trees_data();
    void trees();
    void errors_data();
    void errors();
    void stopsBeforeTrailingTokens_data();
    void stopsBeforeTrailingTokens();
    void longChainsAreRefused_data();
    void longChainsAreRefused();
    void depthReturnsToZero();
};

void TestExprParser::trees_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("precedence") << "1 + 2 * 3"
                                << "Add(1, Mul(2, 3))";
    QTest::newRow("left associative") << "1 - 2 - 3"
                                      << "Sub(Sub(1, 2), 3)";
    QTest::newRow("mul div mod") << "a * b / c % d"
                                 << "Mod(Div(Mul(a, b), c), d)";
    // Grouping from the right makes this 2 ^ 9 = 512; from the left it would be 8 ^ 2 = 64.
    QTest::newRow("power right associative") << "2 ^ 3 ^ 2"
                                             << "Pow(2, Pow(3, 2))";
    QTest::newRow("star star power") << "2 ** 3"
                                     << "Pow(2, 3)";
    // The sign belongs to the base, so with x = 3 the result is 9 and not -9 as in ordinary
    // mathematical notation.
    QTest::newRow("minus binds before power") << "-x ^ 2"
                                              << "Pow(Neg(x), 2)";
    QTest::newRow("minus two squared") << "-2^2"
                                       << "Pow(Neg(2), 2)";
    QTest::newRow("signed exponent") << "2 ^ -1"
                                     << "Pow(2, Neg(1))";
    // `not` binds as tightly as the minus sign: this compares (not a) with b and does not negate
    // the comparison.
    QTest::newRow("not before equality") << "not a == b"
                                         << "Eq(Not(a), b)";
    QTest::newRow("bang") << "!a"
                          << "Not(a)";
    QTest::newRow("double negation") << "- -x"
                                     << "Neg(Neg(x))";
    // A chain is no range check. For 3 < 2 < 1 the first comparison gives 0, and 0 < 1 is then
    // true.
    QTest::newRow("relational chain") << "a < b < c"
                                      << "Lt(Lt(a, b), c)";
    QTest::newRow("relational ops") << "a <= b >= c > d"
                                    << "Gt(Ge(Le(a, b), c), d)";
    QTest::newRow("equality ops") << "a == b != c"
                                  << "Ne(Eq(a, b), c)";
    QTest::newRow("and over or") << "a or b and c"
                                 << "Or(a, And(b, c))";
    QTest::newRow("symbol logic") << "a || b && c"
                                  << "Or(a, And(b, c))";
    QTest::newRow("comparison under and") << "a < 1 && b"
                                          << "And(Lt(a, 1), b)";
    // Everything after the semicolon is the body of the let, so each further let nests inside the
    // one before it.
    QTest::newRow("let chain") << "let x = 1; let y = x + 1; y * 2"
                               << "Let(x, 1, Let(y, Add(x, 1), Mul(y, 2)))";
    QTest::newRow("let in then branch") << "c ? let t = 1; t : 0"
                                        << "If(c, Let(t, 1, t), 0)";
    // The parentheses are required: errors_data expects a bare let in this place to be refused.
    QTest::newRow("parenthesised let initializer") << "let x = (let y = 1; y); x"
                                                   << "Let(x, Let(y, 1, y), x)";
    QTest::newRow("ternary right associative") << "a ? b : c ? d : e"
                                               << "If(a, b, If(c, d, e))";
    QTest::newRow("ternary under or") << "a or b ? 1 : 2"
                                      << "If(Or(a, b), 1, 2)";
    QTest::newRow("booleans") << "true + false"
                              << "Add(true, false)";
    // Both math.PI and the bare PI print as PI without a namespace, so the prefix leaves no trace
    // in the tree.
    QTest::newRow("math PI") << "math.PI * 2"
                             << "Mul(PI, 2)";
    QTest::newRow("bare constants") << "PI + E"
                                    << "Add(PI, E)";
    QTest::newRow("call") << "math.Sin(x)"
                          << "math.Sin(x)";
    QTest::newRow("call two args") << "math.Max(0, 1 ? 5 : 7)"
                                   << "math.Max(0, If(1, 5, 7))";
    QTest::newRow("variadic call") << "util.Coalesce(a, b, c)"
                                   << "util.Coalesce(a, b, c)";
    QTest::newRow("nested calls") << "filter.Previous(filter.Previous(x))"
                                  << "filter.Previous(filter.Previous(x))";
    QTest::newRow("same name other namespace") << "gen.Ramp(1, 0, 5) + filter.Ramp(x, 1)"
                                               << "Add(gen.Ramp(1, 0, 5), filter.Ramp(x, 1))";
    QTest::newRow("parentheses vanish") << "((a))"
                                        << "a";
    // The deepest nesting that is accepted; errors_data has the same text with 64.
    QTest::newRow("63 parentheses") << QString::fromStdString(nested(63)) << "1";
    QTest::newRow("hex literal value") << "0x10 + 0b11"
                                       << "Add(16, 3)";
}

void TestExprParser::trees()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    ExprLexer lexer(text.toStdString());
    ExprParser parser(lexer);
    ExprNodePtr root = parser.parseExpression();
    QVERIFY(root);
    QCOMPARE(QString::fromStdString(print(*root)), tree);
    // A matching tree is not enough, since the parser would also return a tree for "1 2". Only the
    // End token proves that the whole text was used.
    QCOMPARE(lexer.current().kind, TokenKind::End);
}

// Positions are line:column, both counted from 1, and point at the token the parser was looking at
// when it gave up. At the end of the text that token is empty and lies one past the last
// character: "1 +" has three characters, so the message says 1:4.
void TestExprParser::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << ""
                           << "unexpected token '' at 1:1";
    QTest::newRow("prefix plus") << "+1"
                                 << "unexpected token '+' at 1:1";
    QTest::newRow("missing operand") << "1 +"
                                     << "unexpected token '' at 1:4";
    QTest::newRow("let initializer let") << "let x = let y = 1; y; x"
                                         << "unexpected token 'let' at 1:9";
    QTest::newRow("let without name") << "let 1 = 2; 3"
                                      << "expected variable name after 'let' at 1:5";
    QTest::newRow("let without assign") << "let x 2; x"
                                        << "expected '=' in let expression at 1:7";
    QTest::newRow("let without semicolon") << "let x = 2 x"
                                           << "expected ';' after let initializer at 1:11";
    QTest::newRow("ternary without colon") << "a ? b c"
                                           << "expected ':' in ternary expression at 1:7";
    QTest::newRow("dot without name") << "math.(1)"
                                      << "expected function name after '.' at 1:6";
    QTest::newRow("unclosed paren") << "(1 + 2"
                                    << "expected ')' at 1:7";
    QTest::newRow("too few args") << "math.Sin()"
                                  << "function math.Sin expects 1 to 1 arguments at 1:11";
    // The argument count is checked after the closing parenthesis has been read, so the position
    // is that of the next token. The call fills columns 1 to 17 and the plus sign stands at 19.
    QTest::newRow("too many args") << "math.Min(1, 2, 3) + 1"
                                   << "function math.Min expects 2 to 2 arguments at 1:19";
    QTest::newRow("coalesce bounds") << "util.Coalesce(1)"
                                     << "function util.Coalesce expects 2 to 8 arguments at 1:17";
    // The name is looked up after the opening parenthesis has been read, hence column 10, the
    // first argument, and not column 6, where Foo starts.
    QTest::newRow("unknown function") << "math.Foo(1)"
                                      << "unknown function math.Foo at 1:10";
    QTest::newRow("case matters") << "math.sin(1)"
                                  << "unknown function math.sin at 1:10";
    QTest::newRow("call without paren") << "math.Sin 1"
                                        << "expected '(' after function name at 1:10";
    QTest::newRow("trailing comma") << "math.Min(1,)"
                                    << "unexpected token ')' at 1:12";
    QTest::newRow("unclosed arguments") << "math.Min(1, 2"
                                        << "expected ')' after function arguments at 1:14";
    // math.PI is a constant only when no parenthesis follows; with one it is looked up as a
    // function and not found.
    QTest::newRow("PI with parentheses") << "math.PI()"
                                         << "unknown function math.PI at 1:9";
    QTest::newRow("PI in other namespace") << "filter.PI"
                                           << "expected '(' after function name at 1:10";
    QTest::newRow("math E is no constant") << "math.E"
                                           << "expected '(' after function name at 1:7";
    // Parentheses, minus signs and call arguments all hit the limit at 64 levels. The position is
    // that of the innermost 1: column 65 after 64 single characters, and 64 * 9 + 1 = 577 after 64
    // times "math.Abs(".
    QTest::newRow("64 parentheses")
        << QString::fromStdString(nested(64)) << "expression too deeply nested at 1:65";
    QTest::newRow("64 minus signs") << QString::fromStdString(std::string(64, '-') + "1")
                                    << "expression too deeply nested at 1:65";
    QTest::newRow("64 nested arguments") << QString::fromStdString([] {
        std::string s;
        for (int i = 0; i < 64; ++i)
            s += "math.Abs(";
        return s + "1" + std::string(64, ')');
    }()) << "expression too deeply nested at 1:577";
    QTest::newRow("lexer error passes") << "a & b"
                                        << "unexpected character '&' at 1:3";
}

void TestExprParser::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        // The lexer is built inside the try block because its constructor can throw as well, as
        // the size cap in longChainsAreRefused shows.
        ExprLexer lexer(text.toStdString());
        ExprParser parser(lexer);
        ExprNodePtr root = parser.parseExpression();
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestExprParser::stopsBeforeTrailingTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("next");

    // Without a namespace a name is a plain identifier, so the parenthesis is not taken as the
    // start of a call and is left for the caller to deal with.
    QTest::newRow("name before paren") << "Sin(x)"
                                       << "Sin"
                                       << "(";
    QTest::newRow("two operands") << "1 2"
                                  << "1"
                                  << "2";
    QTest::newRow("surplus paren") << "a)"
                                   << "a"
                                   << ")";
}

void TestExprParser::stopsBeforeTrailingTokens()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    QFETCH(QString, next);
    ExprLexer lexer(text.toStdString());
    ExprParser parser(lexer);
    ExprNodePtr root = parser.parseExpression();
    QCOMPARE(QString::fromStdString(print(*root)), tree);
    QCOMPARE(QString::fromStdString(lexer.current().text), next);
}

// Neither text has any nested parentheses, yet both would give trees thousands of levels deep,
// since each term or binding adds a level. A recursive walk such as print() would have to go down
// just as far.
void TestExprParser::longChainsAreRefused_data()
{
    QTest::addColumn<int>("terms");
    QTest::addColumn<bool>("let");

    QTest::newRow("100000-term sum") << 100000 << false;
    QTest::newRow("20000-binding let chain") << 20000 << true;
}

void TestExprParser::longChainsAreRefused()
{
    QFETCH(int, terms);
    QFETCH(bool, let);
    std::string text;
    if (let) {
        // Short names keep the text under the size cap so the node cap is what refuses it.
        for (int i = 0; i < terms; ++i)
            text += "let a=1;";
        text += "a";
    } else {
        text = "1";
        for (int i = 1; i < terms; ++i)
            text += "+1";
    }
    try {
        // The cut keeps the text within the size cap. The node cap has to trip before the parser
        // reaches the cut end, which may fall in the middle of a binding and would then give a
        // different message.
        ExprLexer lexer(text.substr(0, ExprLexer::maxSourceBytes));
        ExprParser parser(lexer);
        ExprNodePtr root = parser.parseExpression();
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        // Just the start is compared, because the column depends on where in each text the cap is
        // reached.
        QVERIFY2(QByteArray(e.what()).startsWith("expression too complex at 1:"), e.what());
    }
    // The whole text is refused too, by the size cap.
    try {
        ExprLexer lexer(text);
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QByteArray(e.what()).startsWith("expression too complex at 1:"), e.what());
    }
}

void TestExprParser::depthReturnsToZero()
{
    // Two separate 63-deep groups in one expression: the depth must unwind between them.
    const std::string group = nested(62);
    // The outer pair brings 62 up to 63, the deepest nesting allowed. If even one level were left
    // over from the first group, the second would be refused.
    const std::string text = "(" + group + ") + (" + group + ")";
    ExprLexer lexer(text);
    ExprParser parser(lexer);
    ExprNodePtr root = parser.parseExpression();
    QCOMPARE(QString::fromStdString(print(*root)), QStringLiteral("Add(1, 1)"));

    // Just under the node cap parses, one more node is refused.
    std::string sum = "1";
    // A sum of n terms takes n numbers and n - 1 additions, 2n - 1 nodes. With a cap of 10 this
    // builds 5 terms, or 9 nodes; one more "+1" adds two nodes and makes 11.
    for (std::size_t i = 1; i < (ExprParser::maxNodes + 1) / 2; ++i)
        sum += "+1";
    ExprLexer ok(sum);
    ExprParser okParser(ok);
    QVERIFY(okParser.parseExpression());
    // Built outside the throwing check, so this text has to stay within the lexer's size cap;
    // otherwise the exception would come from here and escape the test.
    ExprLexer over(sum + "+1");
    ExprParser overParser(over);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, overParser.parseExpression());
}

QTEST_APPLESS_MAIN(TestExprParser)
#include "tst_exprparser.moc"
