/*
 * Exercises the C interface of the expression engine from compiling a text to freeing its handles.
 * A compiled program holds the expression, and a separate state holds what functions such as
 * filter.Previous remember between runs; every evaluation takes both, plus the input values in the
 * order of the names given at compile time. The tests check results bit for bit, what happens to
 * the caller's error buffer, how null handles are treated and how states behave when they are
 * reset, used side by side or outlive their program.
 */
#include "evalstate.h"
#include "mathexpr.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double pinf = std::numeric_limits<double>::infinity();

struct ProgramDeleter
{
    void operator()(mathexpr_program *p) const { mathexpr_free(p); }
};
struct StateDeleter
{
    void operator()(mathexpr_state *s) const { mathexpr_state_free(s); }
};
using Program = std::unique_ptr<mathexpr_program, ProgramDeleter>;
using State = std::unique_ptr<mathexpr_state, StateDeleter>;

// Returns an empty pointer when the text does not compile. names is needed during the call as an
// array of C strings and may hold null entries; error, if given, is overwritten on success too.
Program compile(const char *text, const std::vector<const char *> &names,
                std::string *error = nullptr)
{
    // Zeroed up front because a successful compile does not touch the buffer; without this, *error
    // would be read from uninitialised bytes.
    char buffer[512] = {};
    Program p(mathexpr_compile(text, names.data(), names.size(), buffer, sizeof buffer));
    if (error)
        *error = buffer;
    return p;
}

// Plain == would call 0.0 and -0.0 equal, and several rows exist just to tell those two apart.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The hex form makes a failed sign check readable: -0.0 appears as 0x8000000000000000 and 0.0 as
// sixteen zeros.
QString show(double v)
{
    return QStringLiteral("%1 (0x%2)")
        .arg(QString::number(v, 'g', 17))
        .arg(std::bit_cast<std::uint64_t>(v), 16, 16, QLatin1Char('0'));
}

} // namespace

// There are no members to share: each test makes its own programs and states, so the order of the
// tests does not matter.
class TestMathExpr : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void nullExpressionLeavesBuffer();
    void errorBufferTruncation_data();
    void errorBufferTruncation();
    void successLeavesBuffer();
    void nullNameEntry();
    void zeroNameCount();
    void nullHandles();
    void prefetchLeavesRunsAlone_data();
    void prefetchLeavesRunsAlone();
    void stateSize();
    void resetReplaysFreshState();
    void statesAreIndependent();
    void skippedBranchKeepsState();
    void runErrorsPassThrough();
    void stateOutlivesProgramFree();
};

void TestMathExpr::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<double>("timeDelta");
    QTest::addColumn<double>("totalTime");
    QTest::addColumn<double>("previousResult");
    QTest::addColumn<double>("expected");

    const QStringList ab { "a", "b" };
    const QStringList x { "x" };
    // Takes expected before the three time values so that most rows can leave those out. The
    // stream below puts it back last, and its order has to match the addColumn calls.
    auto row = [](const char *name, const char *text, const QStringList &names,
                  const QList<double> &inputs, double expected, double dt = 0.0, double t = 0.0,
                  double prev = 0.0) {
        QTest::newRow(name) << QString::fromUtf8(text) << names << inputs << dt << t << prev
                            << expected;
    };

    row("ternary inside sum", "10 + (1 ? 5 : 7)", {}, {}, 15);
    row("ternary as argument", "math.Max(0, 1 ? 5 : 7)", {}, {}, 5);
    // `and` and `or` hand back one of their operands, not 0 or 1. `and` gives the left one if it
    // is zero or NaN and otherwise the right one, so 2 and 3 is 3; `or` gives the left one if it
    // is true and otherwise the right one, so 2 or 3 is 2.
    row("and stops at zero", "0 and x", x, { 9 }, 0);
    row("and returns a NaN left side", "a and b", ab, { qnan, 3 }, qnan);
    row("and returns a negative zero left side", "a and b", ab, { -0.0, 3 }, -0.0);
    row("and returns the right side", "a and b", ab, { 2, 3 }, 3);
    row("or returns a true left side", "2 or 3", {}, {}, 2);
    row("or returns the right side", "0 or 3", {}, {}, 3);
    row("or with NaN left side", "a or b", ab, { qnan, -0.0 }, -0.0);
    row("comparisons are 0 or 1", "(1 < 2) + (2 < 1)", {}, {}, 1);
    // The initializer still sees the old x, 1, so the new one becomes 1 + 1 = 2. The same rule
    // lets the next row read the input: 4 * 10 + 1 = 41.
    row("rebinding", "let x = 1; let x = x + 1; x", {}, {}, 2);
    row("let shadows an input", "let x = x * 10; x + 1", x, { 4 }, 41);
    row("minus binds before power", "-2^2", {}, {}, 4);
    row("power is right associative", "2 ^ 3 ^ 2", {}, {}, 512);
    row("star star", "2 ** 10", {}, {}, 1024);
    row("negative zero", "-0", {}, {}, -0.0);
    row("negated NaN stays NaN", "-a", ab, { qnan, 0 }, qnan);
    row("division by zero", "1 / 0", {}, {}, pinf);
    row("division by negative zero", "1 / -0", {}, {}, -pinf);
    // The result takes the sign of the left operand, as std::fmod does; a remainder rounded
    // towards minus infinity would be 2.
    row("remainder keeps the sign", "-7 % 3", {}, {}, -1);
    row("remainder by zero", "5 % 0", {}, {}, qnan);
    // NaN counts as false, so its negation is 1 and, further down, a NaN condition picks the else
    // branch.
    row("not of NaN", "not a", ab, { qnan, 0 }, 1);
    row("not of negative zero", "!a", ab, { -0.0, 0 }, 1);
    row("not of a number", "not 2.5", {}, {}, 0);
    row("NaN equals nothing", "a == a", ab, { qnan, 0 }, 0);
    row("NaN differs", "a != a", ab, { qnan, 0 }, 1);
    row("NaN comparison", "(a < 1) + (a <= 1) + (a > 1) + (a >= 1)", ab, { qnan, 0 }, 0);
    row("NaN condition takes else", "a ? 1 : 2", ab, { qnan, 0 }, 2);
    // The factors keep the three values apart: 0.01 * 100 + 2 * 10 + 0.5 = 21.5, so swapping two
    // of them in the call would change the result.
    row("time values", "timeDelta * 100 + totalTime * 10 + previousResult", {}, {}, 21.5, 0.01, 2,
        0.5);
    row("PI", "math.PI", {}, {}, 3.141592653589793);
    row("E", "E", {}, {}, 2.718281828459045);
    // Hexadecimal, binary, a missing leading digit and an exponent right after the point: 16 + 3 +
    // 0.5 + 10 = 29.5.
    row("literals", "0x10 + 0b11 + .5 + 1.e1", {}, {}, 29.5);
    row("booleans", "true * 3 + false", {}, {}, 3);
    row("abs of negative zero", "math.Abs(-0)", {}, {}, 0.0);
    row("coalesce", "util.Coalesce(a, b)", ab, { qnan, 3 }, 3);
    // With nothing stored yet, the first run returns its own input instead of 0 or NaN.
    row("first previous is the input", "filter.Previous(x)", x, { 7 }, 7);
    // The very first run already counts as an edge when the input is 1; no earlier 0 is needed.
    row("first rising", "calc.Rising(x)", x, { 1 }, 1);
    row("sine generator", "gen.Sine(1, 2, 1)", {}, {}, 3, 0.01, 0.25);
    row("distance delta", "util.DistanceDelta(20)", {}, {}, 1, 0.05);
    // With a repeated name the first position wins, so the value 2 is never read.
    row("duplicate name reads first", "x", { "x", "x" }, { 1, 2 }, 1);
    row("derivative name is ordinary", "x + dx", { "x", "dx" }, { 1, 0.5 }, 1.5);
    // More values than names are accepted; runErrorsPassThrough covers the opposite case, too few.
    row("extra values ignored", "a", ab, { 1, 2, 3 }, 1);
    row("comment", "a // plus nothing\n+ b", ab, { 1, 2 }, 3);
}

void TestMathExpr::values()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, inputs);
    QFETCH(double, timeDelta);
    QFETCH(double, totalTime);
    QFETCH(double, previousResult);
    QFETCH(double, expected);

    // Owns the characters that pointers refers to. The pointers are taken only after the last
    // push_back, because a growing vector moves its strings, and the text of a short string can
    // move with it.
    std::vector<std::string> storage;
    for (const QString &n : names)
        storage.push_back(n.toStdString());
    std::vector<const char *> pointers;
    for (const std::string &n : storage)
        pointers.push_back(n.c_str());
    std::string error;
    const QByteArray utf8 = text.toUtf8();
    Program program = compile(utf8.constData(), pointers, &error);
    QVERIFY2(program, error.c_str());
    State state(mathexpr_state_create(program.get()));
    QVERIFY(state);
    const double result
        = mathexpr_evaluate(program.get(), state.get(), inputs.data(), std::size_t(inputs.size()),
                            timeDelta, totalTime, previousResult);
    // NaN is matched by kind only, since its bit pattern may differ between operations; all other
    // results have to match in every bit.
    if (std::isnan(expected))
        QVERIFY2(std::isnan(result), qPrintable(show(result)));
    else
        QVERIFY2(sameBits(result, expected), qPrintable(show(result) + " != " + show(expected)));
}

// A null text is refused without any message, so the returned pointer is the only sign of failure
// a caller gets.
void TestMathExpr::nullExpressionLeavesBuffer()
{
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    QVERIFY(!mathexpr_compile(nullptr, nullptr, 0, buffer, sizeof buffer));
    for (char c : buffer)
        QCOMPARE(c, 'z');
}

// The full message has 20 characters. Size 8 leaves room for 7 of them and the terminator, which
// is "unknown", and size 1 has room for the terminator alone.
void TestMathExpr::errorBufferTruncation_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("size 1") << 1 << QByteArray();
    QTest::newRow("size 8") << 8 << QByteArray("unknown");
    QTest::newRow("fits") << 40 << QByteArray("unknown variable 'q'");
}

void TestMathExpr::errorBufferTruncation()
{
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    // Four extra bytes behind the size passed to the call act as a fence: a write past the end
    // would overwrite a 'z'.
    std::vector<char> buffer(std::size_t(size) + 4, 'z');
    QVERIFY(!mathexpr_compile("q", nullptr, 0, buffer.data(), std::size_t(size)));
    QCOMPARE(QByteArray(buffer.data()), expected);
    // The bytes after the text up to size - 1 are zero; nothing beyond size is touched.
    for (int i = int(expected.size()); i < size; ++i)
        QCOMPARE(buffer[std::size_t(i)], '\0');
    for (std::size_t i = std::size_t(size); i < buffer.size(); ++i)
        QCOMPARE(buffer[i], 'z');
    // A null buffer or a zero size is never written.
    QVERIFY(!mathexpr_compile("q", nullptr, 0, nullptr, 8));
    char untouched = 'z';
    QVERIFY(!mathexpr_compile("q", nullptr, 0, &untouched, 0));
    QCOMPARE(untouched, 'z');
}

// A caller therefore has to look at the returned pointer first; after a success the buffer still
// holds whatever was in it.
void TestMathExpr::successLeavesBuffer()
{
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    Program program(mathexpr_compile("1 + 2", nullptr, 0, buffer, sizeof buffer));
    QVERIFY(program);
    for (char c : buffer)
        QCOMPARE(c, 'z');
}

// A null entry cannot be referred to but keeps its position, so b reads values[2] and the sum is 1
// + 2 = 3. If the gap were closed, b would read 100.
void TestMathExpr::nullNameEntry()
{
    Program program = compile("a + b", { "a", nullptr, "b" });
    QVERIFY(program);
    State state(mathexpr_state_create(program.get()));
    const double values[] = { 1, 100, 2 };
    QCOMPARE(mathexpr_evaluate(program.get(), state.get(), values, 3, 0, 0, 0), 3.0);
}

void TestMathExpr::zeroNameCount()
{
    const char *names[] = { "a" };
    char buffer[64] = {};
    // The count decides, not the array: with 0 the entry "a" is not looked at.
    QVERIFY(!mathexpr_compile("a", names, 0, buffer, sizeof buffer));
    QCOMPARE(QByteArray(buffer), QByteArray("unknown variable 'a'"));
    // Names bound by let, constants and time values need no entry in the list of inputs.
    Program program(
        mathexpr_compile("let a = 2; a * PI + timeDelta", names, 0, buffer, sizeof buffer));
    QVERIFY(program);
}

// A null program or state makes the evaluation return NaN, while the other functions treat null as
// nothing to do. The final evaluation checks that the valid pair still works after all those
// calls.
void TestMathExpr::nullHandles()
{
    Program program = compile("1", {});
    State state(mathexpr_state_create(program.get()));
    QVERIFY(std::isnan(mathexpr_evaluate(program.get(), nullptr, nullptr, 0, 0, 0, 0)));
    QVERIFY(std::isnan(mathexpr_evaluate(nullptr, state.get(), nullptr, 0, 0, 0, 0)));
    // Compared as bits because NaN is not equal to itself. This pins down one particular NaN,
    // quiet and with a clear sign bit.
    QCOMPARE(std::bit_cast<std::uint64_t>(mathexpr_evaluate(nullptr, nullptr, nullptr, 0, 0, 0, 0)),
             std::uint64_t(0x7FF8000000000000));
    QVERIFY(!mathexpr_state_create(nullptr));
    QCOMPARE(mathexpr_state_size(nullptr), std::size_t(0));
    mathexpr_free(nullptr);
    mathexpr_state_free(nullptr);
    mathexpr_state_reset(nullptr);
    QCOMPARE(mathexpr_evaluate(program.get(), state.get(), nullptr, 0, 0, 0, 0), 1.0);
}

void TestMathExpr::prefetchLeavesRunsAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected"); // after two runs with a = 3

    QTest::newRow("plain") << QStringLiteral("a * 2 + 1") << 7.0;
    // Gains 1 with each run, so a prefetch that evaluated the program or changed the state would
    // push the second result away from 2.
    QTest::newRow("stateful") << QStringLiteral("calc.Integrate(1, 1, 0, 1)") << 2.0;
    QTest::newRow("checked path") << QStringLiteral("a > 2 ? a : 0") << 3.0;
}

void TestMathExpr::prefetchLeavesRunsAlone()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const QByteArray utf8 = text.toUtf8();
    Program program = compile(utf8.constData(), { "a" });
    QVERIFY(program);
    State state(mathexpr_state_create(program.get()));
    QVERIFY(state);
    // Every level, levels out of range and null handles, before and between runs.
    const auto prefetchAll = [&] {
        for (int level = -1; level <= 3; ++level) {
            mathexpr_prefetch(program.get(), state.get(), level);
            mathexpr_prefetch(nullptr, state.get(), level);
            mathexpr_prefetch(program.get(), nullptr, level);
        }
    };
    const double values[] = { 3.0 };
    prefetchAll();
    mathexpr_evaluate(program.get(), state.get(), values, 1, 0.01, 0.0, 0.0);
    prefetchAll();
    QCOMPARE(mathexpr_evaluate(program.get(), state.get(), values, 1, 0.01, 0.01, 0.0), expected);
}

// The size is the same for a bare constant and for three functions with memory, so it does not
// depend on the program.
void TestMathExpr::stateSize()
{
    Program small = compile("1", {});
    Program large = compile("filter.Median(x, 5) + filter.Previous(x) + calc.Timer(x, 0)", { "x" });
    QCOMPARE(mathexpr_state_size(small.get()), sizeof(zk::expr::EvalState));
    QCOMPARE(mathexpr_state_size(large.get()), sizeof(zk::expr::EvalState));
}

void TestMathExpr::resetReplaysFreshState()
{
    // The weights keep the three kinds of memory apart in one sum: the average of inputs up to 7
    // stays below 100, so something left over in one function is not easily cancelled by another.
    Program program = compile(
        "filter.MovingAverage(x, 3) + calc.EdgeCount(x > 1, 0) * 100 + calc.Timer(1, 0) * 1000",
        { "x" });
    QVERIFY(program);
    const double feed[] = { 1, 2, 3, 4, 0.5, 7 };
    auto run = [&](mathexpr_state *s) {
        std::vector<double> out;
        for (double v : feed)
            out.push_back(mathexpr_evaluate(program.get(), s, &v, 1, 0.1, 0, 0));
        return out;
    };
    State state(mathexpr_state_create(program.get()));
    const std::vector<double> first = run(state.get());
    mathexpr_state_reset(state.get());
    // Feeding the same inputs after a reset has to give the whole first series again, and so does
    // a state that was never used.
    QCOMPARE(run(state.get()), first);
    State fresh(mathexpr_state_create(program.get()));
    QCOMPARE(run(fresh.get()), first);
}

// filter.Previous returns the input of the run before, so state one sees 1, 2, 3 and yields 1, 1,
// 2. The 5 given to state two in between must not turn up in that last result.
void TestMathExpr::statesAreIndependent()
{
    Program program = compile("filter.Previous(x)", { "x" });
    State one(mathexpr_state_create(program.get()));
    State two(mathexpr_state_create(program.get()));
    double v = 1;
    QCOMPARE(mathexpr_evaluate(program.get(), one.get(), &v, 1, 0, 0, 0), 1.0);
    v = 2;
    QCOMPARE(mathexpr_evaluate(program.get(), one.get(), &v, 1, 0, 0, 0), 1.0);
    v = 5;
    QCOMPARE(mathexpr_evaluate(program.get(), two.get(), &v, 1, 0, 0, 0), 5.0);
    v = 3;
    QCOMPARE(mathexpr_evaluate(program.get(), one.get(), &v, 1, 0, 0, 0), 2.0);
}

void TestMathExpr::skippedBranchKeepsState()
{
    // The counter only advances on the runs whose condition takes its branch.
    Program program = compile("c ? calc.EdgeCount(1, 0) : -1", { "c" });
    State state(mathexpr_state_create(program.get()));
    const double conditions[] = { 1, 0, 0, 1 };
    // The last 1 shows that the skipped runs did not reach the counter as zeros: it sees 1 after
    // 1, and a second counted edge would give 2.
    const double expected[] = { 1, -1, -1, 1 };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(mathexpr_evaluate(program.get(), state.get(), &conditions[i], 1, 0, 0, 0),
                 expected[i]);
    // calc.Rising(1) is 1 on a first run, as values_data shows, but the zero on the left already
    // settles the result.
    Program andProgram = compile("0 and calc.Rising(1)", {});
    State andState(mathexpr_state_create(andProgram.get()));
    QCOMPARE(mathexpr_evaluate(andProgram.get(), andState.get(), nullptr, 0, 0, 0, 0), 0.0);
}

// Two names but one value: b has index 1 and nothing to read. The exception leaves
// mathexpr_evaluate as it is, so callers have to be ready for it despite the C-style interface.
void TestMathExpr::runErrorsPassThrough()
{
    Program program = compile("a + b", { "a", "b" });
    State state(mathexpr_state_create(program.get()));
    const double one = 1;
    try {
        mathexpr_evaluate(program.get(), state.get(), &one, 1, 0, 0, 0);
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("variable index out of range"));
    }
}

void TestMathExpr::stateOutlivesProgramFree()
{
    Program program = compile("filter.Previous(x)", { "x" });
    // Held as a raw pointer so that the program can be freed first. Resetting and freeing the
    // state afterwards must work without reading anything from the program.
    mathexpr_state *state = mathexpr_state_create(program.get());
    program.reset();
    mathexpr_state_reset(state);
    mathexpr_state_free(state);
}

QTEST_APPLESS_MAIN(TestMathExpr)
#include "tst_mathexpr.moc"
