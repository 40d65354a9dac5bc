/*
 * Exercises the wrapper that compiles an expression against a list of input names and then
 * evaluates it with a separately created state. The order is compile, createState, any number of
 * evaluate calls, then freeState, and the caller owns the state throughout. Values are matched to
 * names by position, so the name list and the value array must be laid out alike. Failures come
 * back as false with a message, a null state or a NaN, not as exceptions.
 */
#include "compiledmathexpr.h"
#include "exprcompiler.h"
#include "exprprogram.h"

#include <QTest>
#include <cmath>
#include <string>
#include <vector>

using zk::expr::CompiledMathExpr;

using Names = std::vector<std::string>;

class TestCompiledMathExpr : public QObject
{
    Q_OBJECT

private slots:
    void compileAndEvaluate();
    void unknownNameLeavesNoProgram();
    void wholeTextIsCompiled();
    void failedRecompileEmpties();
    void recompileFromOwnList();
    void withDerivativeNames_data();
    void withDerivativeNames();
    void duplicatesStay();
    void longErrorIsCut();
    void failedRunIsNaN();
    void resetState();
};

void TestCompiledMathExpr::compileAndEvaluate()
{
    CompiledMathExpr expr;
    // The old text must be gone after a successful compile, hence the non-empty start value.
    std::string error = "old";
    // The list becomes a, da, b, db, so each value array below alternates a value with its
    // derivative.
    const Names names = CompiledMathExpr::withDerivativeNames({ "a", "b" });
    QVERIFY(expr.compile("a + b", names, error));
    QVERIFY(error.empty());
    QCOMPARE(expr.variableNames(), names);
    mathexpr_state *state = expr.createState();
    QVERIFY(state);
    QCOMPARE(expr.evaluate(state, { 1, 0, 2, 0 }, 0.01, 0, 0), 3.0);
    const double values[] = { 1, 0.5, 2, 0.25 };
    // The pointer form takes an explicit count. The derivatives 0.5 and 0.25 are not read by a +
    // b, so the result stays 3.
    QCOMPARE(expr.evaluate(state, values, 4, 0.01, 0, 0), 3.0);
    CompiledMathExpr::freeState(state);
    CompiledMathExpr::freeState(nullptr);
}

void TestCompiledMathExpr::unknownNameLeavesNoProgram()
{
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(!expr.compile("speed * 2", { "rpm", "drpm" }, error));
    QCOMPARE(QString::fromStdString(error), QStringLiteral("unknown variable 'speed'"));
    QVERIFY(!expr.hasProgram());
    QVERIFY(expr.variableNames().empty());
    QVERIFY(!expr.createState());
    // With neither a program nor a state, evaluate still has to return, and NaN marks the missing
    // result.
    QVERIFY(std::isnan(expr.evaluate(nullptr, { 1, 0 }, 0, 0, 0)));
}

void TestCompiledMathExpr::wholeTextIsCompiled()
{
    // Text after a NUL byte is still text: the result is what compileExpression makes of it.
    const std::string text("a\0 + garbage(", 14);
    // The expected message is taken from the compiler itself, so this test holds whatever its
    // wording. A wrapper that stopped at the NUL would see just "a" and succeed.
    std::string expected;
    QVERIFY(!zk::expr::compileExpression(text, { "a" }, &expected));
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(!expr.compile(text, { "a" }, error));
    QVERIFY(!expr.hasProgram());
    QCOMPARE(QString::fromStdString(error), QString::fromStdString(expected));
    QVERIFY(expr.compile("a * 2", { "a" }, error));
}

void TestCompiledMathExpr::failedRecompileEmpties()
{
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(expr.compile("x", { "x", "dx" }, error));
    mathexpr_state *state = expr.createState();
    QCOMPARE(expr.evaluate(state, { 4, 0 }, 0, 0, 0), 4.0);
    CompiledMathExpr::freeState(state);

    // A failed compile must not keep the earlier program for "x" alive. The text is three
    // characters long, so the missing operand is reported at column 4.
    QVERIFY(!expr.compile("x +", { "x", "dx" }, error));
    QCOMPARE(QString::fromStdString(error), QStringLiteral("unexpected token '' at 1:4"));
    QVERIFY(!expr.hasProgram());
    QVERIFY(expr.variableNames().empty());
    QVERIFY(!expr.createState());
}

void TestCompiledMathExpr::recompileFromOwnList()
{
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(expr.compile("x", { "x", "dx" }, error));
    // The argument refers to the object's own list, so compile must not clear or overwrite that
    // list before it has finished reading it. With dx = 3 the result is 6.
    QVERIFY(expr.compile("dx * 2", expr.variableNames(), error));
    QCOMPARE(expr.variableNames(), (Names { "x", "dx" }));
    mathexpr_state *state = expr.createState();
    QCOMPARE(expr.evaluate(state, { 4, 3 }, 0, 0, 0), 6.0);
    CompiledMathExpr::freeState(state);
}

void TestCompiledMathExpr::withDerivativeNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two") << QStringList { "x", "y" } << QStringList { "x", "dx", "y", "dy" };
    QTest::newRow("empty") << QStringList {} << QStringList {};
    // The prefix is added without a check for emptiness, so an empty name yields "" and "d".
    QTest::newRow("empty name") << QStringList { "" } << QStringList { "", "d" };
}

void TestCompiledMathExpr::withDerivativeNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    Names in;
    for (const QString &n : names)
        in.push_back(n.toStdString());
    QStringList out;
    for (const std::string &n : CompiledMathExpr::withDerivativeNames(in))
        out << QString::fromStdString(n);
    QCOMPARE(out, expected);
}

void TestCompiledMathExpr::duplicatesStay()
{
    const Names names = CompiledMathExpr::withDerivativeNames({ "x", "x" });
    // Duplicates are kept because removing them would shift the position of every later value.
    QCOMPARE(names, (Names { "x", "dx", "x", "dx" }));
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(expr.compile("x + dx", names, error));
    QCOMPARE(expr.variableNames().size(), std::size_t(4));
    mathexpr_state *state = expr.createState();
    // The first x and the first dx win: 1 + 2 = 3, while 100 and 200 are ignored.
    QCOMPARE(expr.evaluate(state, { 1, 2, 100, 200 }, 0, 0, 0), 3.0);
    CompiledMathExpr::freeState(state);
}

void TestCompiledMathExpr::longErrorIsCut()
{
    const std::string name(600, 'q');
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(!expr.compile(name, {}, error));
    // The opening "unknown variable '" takes 18 characters, which leaves room for 493 of the 600
    // letters and no closing quote.
    QCOMPARE(error.size(), std::size_t(511));
    QCOMPARE(error, ("unknown variable '" + name).substr(0, 511));
}

void TestCompiledMathExpr::failedRunIsNaN()
{
    // Fewer values than the program reads: the run fails, and the caller sees a NaN, not an
    // exception.
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(expr.compile("a + b", { "a", "b" }, error));
    mathexpr_state *state = expr.createState();
    double result = 0;
    const double one = 1;
    try {
        // Only a is supplied, so reading b at index 1 fails inside the run.
        result = expr.evaluate(state, &one, 1, 0, 0, 0);
    } catch (...) {
        QFAIL("evaluate threw");
    }
    QVERIFY(std::isnan(result));
    // The same state must still work after a failed run.
    QCOMPARE(expr.evaluate(state, { 1, 2 }, 0, 0, 0), 3.0);
    CompiledMathExpr::freeState(state);
}

void TestCompiledMathExpr::resetState()
{
    CompiledMathExpr expr;
    std::string error;
    QVERIFY(expr.compile("filter.Previous(x)", { "x" }, error));
    mathexpr_state *state = expr.createState();
    // With no earlier value, filter.Previous returns its own input. The second run then returns
    // the 1 stored by the first.
    QCOMPARE(expr.evaluate(state, { 1 }, 0, 0, 0), 1.0);
    QCOMPARE(expr.evaluate(state, { 2 }, 0, 0, 0), 1.0);
    expr.resetState(state);
    // After the reset, 3 counts as a first value again and comes straight back.
    QCOMPARE(expr.evaluate(state, { 3 }, 0, 0, 0), 3.0);
    expr.resetState(nullptr);
    CompiledMathExpr empty;
    // An object without a program must leave the state alone. Had it reset the state, the next
    // result would be 4 instead of the remembered 3.
    empty.resetState(state);
    QCOMPARE(expr.evaluate(state, { 4 }, 0, 0, 0), 3.0);
    CompiledMathExpr::freeState(state);
}

QTEST_APPLESS_MAIN(TestCompiledMathExpr)
#include "tst_compiledmathexpr.moc"
