/*
 * Pins the exact output of the expression compiler: bytes, constants, local slots, stateful slot
 * counters and error messages. Most cases go from text through compileExpression, while the size
 * and slot limits are tested by calling ExprCompiler directly with a hand-built tree or a preset
 * counter. The last test runs hand-assembled bytes beside compiled ones to tie the encoding to the
 * machine that executes it. Any change to the instruction layout shows up here first.
 */
#include "bytecode.h"
#include "compiledprogram.h"
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprnode.h"
#include "virtualmachine.h"

#include <QTest>
#include <bit>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zk::expr;

namespace {

std::vector<std::string> toNames(const QStringList &list)
{
    std::vector<std::string> names;
    for (const QString &s : list)
        names.push_back(s.toStdString());
    return names;
}

// Writes each byte as two upper-case digits, so 10 becomes 0A and the result can be compared with
// the byte strings in the table.
QString hex(const std::vector<std::uint8_t> &bytes)
{
    QStringList parts;
    for (std::uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

QString pool(const std::vector<double> &values)
{
    QStringList parts;
    // Seventeen significant digits are enough to tell any two different doubles apart.
    for (double v : values)
        parts << QString::number(v, 'g', 17);
    return parts.join(QLatin1Char(','));
}

// The non-zero slot counters as "k=n" pairs.
QString counts(const StatefulSlotCounts &c)
{
    QStringList parts;
    for (std::size_t k = 0; k < statefulKindCount; ++k) {
        if (c[k])
            parts << QStringLiteral("%1=%2").arg(k).arg(c[k]);
    }
    return parts.join(QLatin1Char(','));
}

// Throws when the text does not compile, so a test that relies on a program stops there with the
// compiler's message. The program is moved out of its owner, which is then discarded.
CompiledProgram compileOrFail(const std::string &text, const std::vector<std::string> &names)
{
    std::string error;
    auto program = compileExpression(text, names, &error);
    if (!program)
        throw std::runtime_error("compile failed: " + error);
    return std::move(*program->program());
}

// A balanced sum of `leaves` numbers, so the compiler's walk stays shallow.
ExprNodePtr balancedSum(std::size_t leaves)
{
    // The leaf count must be at least 1: zero would halve to zero and recurse without end.
    if (leaves == 1)
        return ExprNode::create(NodeKind::Number);
    ExprNodePtr node = ExprNode::create(NodeKind::Binary);
    node->binaryOp = BinaryOp::Add;
    node->left = balancedSum(leaves / 2);
    // The right half takes the remainder, so an odd count such as 5 splits into 2 and 3 and no
    // leaf is lost.
    node->right = balancedSum(leaves - leaves / 2);
    return node;
}

} // namespace

class TestExprCompiler : public QObject
{
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void errors_data();
    void errors();
    void errorPointerIsOptional();
    void variableIndexKeepsFirstOccurrence();
    void nameListLimit();
    void bytecodeLimit();
    void statefulSlotLimit();
    void largestTextsCompile();
    void machineExamples();
};

void TestExprCompiler::encodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("constants");
    QTest::addColumn<int>("locals");
    QTest::addColumn<QString>("slotCounts");

    const QString pi = QString::number(3.141592653589793, 'g', 17);
    const QString e = QString::number(2.718281828459045, 'g', 17);

    // The worked encodings.
    QTest::newRow("and") << "a and b" << QStringList { "a", "b" } << "02 00 00 17 0A 00 18 02 01 00"
                         << "" << 0 << "";
    // A false c jumps to offset 0x0D, the Pop of the second branch. The first branch ends with a
    // jump to 0x11, which is 17, the length of the code.
    QTest::newRow("ternary") << "c ? 1 : 2" << QStringList { "c" }
                             << "02 00 00 17 0D 00 18 01 00 00 16 11 00 18 01 01 00"
                             << "1,2" << 0 << "";
    // Opcode 1D stores the value of x * 2 in local 0 and 1C reads it back. The constants 2 and 1
    // are numbered in the order in which they are met.
    QTest::newRow("let") << "let t = x * 2; t + 1" << QStringList { "x" }
                         << "02 00 00 01 00 00 08 1D 00 00 1C 00 00 01 01 00 06"
                         << "2,1" << 1 << "";
    // The operands of 1A are the builtin id, the slot and the argument count: 29 00 is 41, then
    // slot 0, then one argument. The text 10=1 means that counter 10 stands at 1.
    QTest::newRow("stateful call")
        << "filter.Previous(x)" << QStringList { "x" } << "02 00 00 1A 29 00 00 00 01"
        << "" << 0 << "10=1";
    // The machine's encoding examples, as the compiler writes them.
    QTest::newRow("value plus constant times value")
        << "a + 2 * b" << QStringList { "a", "b" } << "02 00 00 01 00 00 02 01 00 08 06"
        << "2" << 0 << "";
    QTest::newRow("low pass call")
        << "filter.LowPass(x, 5)" << QStringList { "x" } << "02 00 00 01 00 00 1A 25 00 00 00 02"
        << "5" << 0 << "6=1";

    // A true a falls through to the jump at offset 6 and goes to the end, so a itself is the
    // result. A false a lands on the Pop at 9 and is replaced by b.
    QTest::newRow("or") << "a or b" << QStringList { "a", "b" }
                        << "02 00 00 17 09 00 16 0D 00 18 02 01 00"
                        << "" << 0 << "";
    QTest::newRow("single name") << "x" << QStringList { "x" } << "02 00 00"
                                 << "" << 0 << "";
    QTest::newRow("time values") << "timeDelta + totalTime * previousResult" << QStringList {}
                                 << "03 04 05 08 06"
                                 << "" << 0 << "";
    QTest::newRow("unary") << "-x + not x" << QStringList { "x" } << "02 00 00 0C 02 00 00 0D 06"
                           << "" << 0 << "";
    // The order of the opcodes shows the precedence: 0B for ^ comes first, / and % are applied
    // from left to right, and the subtraction 07 comes last.
    QTest::newRow("arithmetic opcodes") << "a - b / a % b ^ a" << QStringList { "a", "b" }
                                        << "02 00 00 02 01 00 02 00 00 09 02 01 00 02 00 00 0B "
                                           "0A 07"
                                        << "" << 0 << "";
    // == and != group from left to right, so 10 is emitted early and 11 compares its result with
    // the whole sum at the very end.
    QTest::newRow("comparison opcodes")
        << "a == b != (a < b) + (a <= b) + (a > b) + (a >= b)" << QStringList { "a", "b" }
        << "02 00 00 02 01 00 10 02 00 00 02 01 00 12 02 00 00 02 01 00 13 06 02 00 00 02 01 00 "
           "14 06 02 00 00 02 01 00 15 06 11"
        << "" << 0 << "";
    QTest::newRow("booleans") << "true + false" << QStringList {} << "01 00 00 01 01 00 06"
                              << "1,0" << 0 << "";
    // Equal constants are not merged, so the pool holds 1 twice.
    QTest::newRow("constants every time") << "1 + 1" << QStringList {} << "01 00 00 01 01 00 06"
                                          << "1,1" << 0 << "";
    QTest::newRow("PI beats an input named PI")
        << "PI" << QStringList { "PI" } << "01 00 00" << pi << 0 << "";
    QTest::newRow("E and math.PI")
        << "E + math.PI" << QStringList {} << "01 00 00 01 01 00 06" << e + "," + pi << 0 << "";
    // The local also replaces the qualified math.PI: both operands are loaded from local 0, and 3
    // is the only constant.
    QTest::newRow("local hides PI")
        << "let PI = 3; PI + math.PI" << QStringList {} << "01 00 00 1D 00 00 1C 00 00 1C 00 00 06"
        << "3" << 1 << "";
    QTest::newRow("local hides time values")
        << "let timeDelta = 1; timeDelta" << QStringList {} << "01 00 00 1D 00 00 1C 00 00"
        << "1" << 1 << "";
    // The second x gets a slot of its own, and its initializer is compiled before the name is
    // rebound. It therefore reads slot 0 and stores into slot 1.
    QTest::newRow("rebinding reads the outer slot")
        << "let x = 1; let x = x + 1; x" << QStringList {}
        << "01 00 00 1D 00 00 1C 00 00 01 01 00 06 1D 01 00 1C 01 00"
        << "1,1" << 2 << "";
    QTest::newRow("initializer sees the input")
        << "let x = x + 1; x" << QStringList { "x" } << "02 00 00 01 00 00 06 1D 00 00 1C 00 00"
        << "1" << 1 << "";
    // A slot is handed out only after the initializer has been compiled, so b takes 0 and a takes
    // 1.
    QTest::newRow("let inside initializer gets the lower slot")
        << "let a = (let b = 1; b); a" << QStringList {}
        << "01 00 00 1D 00 00 1C 00 00 1D 01 00 1C 01 00"
        << "1" << 2 << "";
    QTest::newRow("duplicate names keep the first")
        << "x + y" << QStringList { "x", "y", "x" } << "02 00 00 02 01 00 06"
        << "" << 0 << "";
    QTest::newRow("pure call") << "math.Sin(x)" << QStringList { "x" } << "02 00 00 19 00 00 01"
                               << "" << 0 << "";
    QTest::newRow("variadic pure call") << "util.Coalesce(a, b, a)" << QStringList { "a", "b" }
                                        << "02 00 00 02 01 00 02 00 00 19 3C 00 03"
                                        << "" << 0 << "";
    // A timed call has no slot operand: after 1B come the id, 41 00 for 65, and the argument
    // count.
    QTest::newRow("timed call") << "gen.Sine(1, 2, 3)" << QStringList {}
                                << "01 00 00 01 01 00 01 02 00 1B 41 00 03"
                                << "1,2,3" << 0 << "";
    // Arguments are compiled first, so the inner call takes slot 0 and the outer one slot 1.
    QTest::newRow("nested stateful calls")
        << "filter.Previous(filter.Previous(x))" << QStringList { "x" }
        << "02 00 00 1A 29 00 00 00 01 1A 29 00 01 00 01"
        << "" << 0 << "10=2";
    // Calls 46 and 47 both draw from counter 15. The second must get slot 1, or the two
    // integrators would write to the same memory.
    QTest::newRow("integrators share a counter")
        << "calc.Integrate(x, 0, 0, 1) + calc.IntegrateClamped(x, 0, 0, 1, 0, 10)"
        << QStringList { "x" }
        << "02 00 00 01 00 00 01 01 00 01 02 00 1A 2E 00 00 00 04 02 00 00 01 03 00 01 04 00 01 05 "
           "00 01 06 00 01 07 00 1A 2F 00 01 00 06 06"
        << "0,0,1,0,0,1,0,10" << 0 << "15=2";
    // Each branch gets its own slot even though only one of them runs at a time, so the two calls
    // keep separate histories.
    QTest::newRow("slots in both branches")
        << "c ? calc.Rising(c) : calc.Rising(c)" << QStringList { "c" }
        << "02 00 00 17 13 00 18 02 00 00 1A 33 00 00 00 01 16 "
           "1D 00 18 02 00 00 1A 33 00 01 00 01"
        << "" << 0 << "19=2";
    // Jump targets count from the start of the program, not of the ternary: the first constant
    // occupies bytes 0 to 2, and the targets are 16 and 20.
    QTest::newRow("ternary inside sum") << "10 + (1 ? 5 : 7)" << QStringList {}
                                        << "01 00 00 01 01 00 17 10 00 18 01 02 00 16 14 00 18 01 "
                                           "03 00 06"
                                        << "10,1,5,7" << 0 << "";
}

void TestExprCompiler::encodings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, bytes);
    QFETCH(QString, constants);
    QFETCH(int, locals);
    QFETCH(QString, slotCounts);

    const CompiledProgram program = compileOrFail(text.toStdString(), toNames(names));
    QCOMPARE(hex(program.bytecode), bytes);
    QCOMPARE(pool(program.constantPool), constants);
    QCOMPARE(int(program.localCount), locals);
    QCOMPARE(counts(program.slotCounts), slotCounts);
    // The index has one entry for each distinct name, so repeated names are counted once.
    QCOMPARE(program.variableIndex.size(), std::set<QString>(names.begin(), names.end()).size());
}

void TestExprCompiler::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown variable") << "q + 1" << QStringList { "x" } << "unknown variable 'q'";
    QTest::newRow("names are case sensitive")
        << "X" << QStringList { "x" } << "unknown variable 'X'";
    QTest::newRow("initializer cannot see its own name")
        << "let y = y; y" << QStringList {} << "unknown variable 'y'";
    // The local is visible only inside the parentheses, so the t after them is looked up again and
    // not found.
    QTest::newRow("local ends with its body")
        << "(let t = 1; t) + t" << QStringList {} << "unknown variable 't'";
    // Text left over after a complete expression is reported without a position, unlike a missing
    // operand.
    QTest::newRow("two operands") << "1 2" << QStringList {} << "unexpected token '2'";
    QTest::newRow("name before paren") << "Sin(x)" << QStringList { "x" } << "unexpected token '('";
    QTest::newRow("surplus paren") << "a)" << QStringList { "a" } << "unexpected token ')'";
    QTest::newRow("empty") << "" << QStringList {} << "unexpected token '' at 1:1";
    // The position is the one after the closing parenthesis: the text has 10 characters, so the
    // column is 11.
    QTest::newRow("parser message")
        << "math.Sin()" << QStringList {} << "function math.Sin expects 1 to 1 arguments at 1:11";
    QTest::newRow("lexer message")
        << "1 +\n #" << QStringList {} << "unexpected character '#' at 2:2";
    // The overflow raised by the number conversion must come back as a message and not escape as
    // an exception.
    QTest::newRow("out of range literal")
        << "x * 1e999" << QStringList { "x" } << "stod argument out of range";
    QTest::newRow("empty name unreachable") << "a" << QStringList { "" } << "unknown variable 'a'";
}

void TestExprCompiler::errors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    // Starts with other text to prove that a failure replaces the message instead of adding to it.
    std::string error = "stale";
    const auto program = compileExpression(text.toStdString(), toNames(names), &error);
    QVERIFY(!program);
    QCOMPARE(QString::fromStdString(error), message);
}

void TestExprCompiler::errorPointerIsOptional()
{
    QVERIFY(!compileExpression("q", {}, nullptr));
    QVERIFY(compileExpression("1", {}, nullptr));
}

void TestExprCompiler::variableIndexKeepsFirstOccurrence()
{
    const CompiledProgram program = compileOrFail("x", { "x", "y", "x", "" });
    QCOMPARE(program.variableIndex.size(), std::size_t(3));
    QCOMPARE(program.variableIndex.at("x"), std::uint16_t(0));
    QCOMPARE(program.variableIndex.at("y"), std::uint16_t(1));
    // The repeated x gets no entry but still takes up position 2, so the empty name keeps index 3.
    // Closing the gap would make later names read the wrong value.
    QCOMPARE(program.variableIndex.at(""), std::uint16_t(3));
}

void TestExprCompiler::nameListLimit()
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ExprCompiler::maxNames; ++i)
        names.push_back("n" + std::to_string(i));
    const CompiledProgram last = compileOrFail("n65534", names);
    // Index 65534 is 0xFFFE, written low byte first.
    QCOMPARE(hex(last.bytecode), QStringLiteral("02 FE FF"));

    // One more name cannot be addressed: refused instead of wrapping the index.
    names.push_back("n65535");
    std::string error;
    QVERIFY(!compileExpression("n0", names, &error));
    QCOMPARE(QString::fromStdString(error), QStringLiteral("too many input names"));
}

void TestExprCompiler::bytecodeLimit()
{
    // 65,535 bytes is the largest program a 16-bit jump target can span.
    // n leaves and n - 1 additions take 4n - 1 bytes.
    {
        // The tree is built by hand because text cannot get this far: a sum of 5,001 terms is
        // already refused as too complex. 16,384 leaves give 4 * 16384 - 1 = 65535 bytes.
        ExprNodePtr fits = balancedSum(16384);
        ExprCompiler compiler({});
        const CompiledProgram program = compiler.compile(*fits);
        QCOMPARE(program.bytecode.size(), std::size_t(65535));
    }
    // One more leaf gives 4 * 16385 - 1 = 65539 bytes, past the limit.
    ExprNodePtr tooLong = balancedSum(16385);
    ExprCompiler compiler({});
    try {
        compiler.compile(*tooLong);
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("compiled expression too long"));
    }
}

void TestExprCompiler::statefulSlotLimit()
{
    StatefulSlotCounts counts;
    // Starting just below the limit saves compiling 65,534 calls. Id 41 draws from counter 10.
    counts[10] = 65534;
    // The return value is the counter before the increase, which makes it the index of the new
    // slot.
    QCOMPARE(ExprCompiler::allocateStatefulSlot(41, counts), std::uint16_t(65534));
    QCOMPARE(counts[10], std::uint16_t(65535));
    try {
        ExprCompiler::allocateStatefulSlot(41, counts);
        QFAIL("no exception");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("too many calls of filter.Previous"));
    }
    // The refused call must leave the counter alone; a wrap to 0 would hand out slots that are
    // already taken.
    QCOMPARE(counts[10], std::uint16_t(65535));
    // Id 47 uses counter 15, so a full counter 10 does not block it.
    QCOMPARE(ExprCompiler::allocateStatefulSlot(47, counts), std::uint16_t(0));
    QCOMPARE(counts[15], std::uint16_t(1));
    // Ids 0 and 64 are a pure and a timed builtin. Neither has a slot kind, so asking for a slot
    // must fail before any counter is touched.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ExprCompiler::allocateStatefulSlot(0, counts));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ExprCompiler::allocateStatefulSlot(64, counts));
}

void TestExprCompiler::largestTextsCompile()
{
    // Texts just inside the node cap compile: the walk over a chain that deep must hold.
    std::string sum = "x";
    for (int i = 1; i < 5000; ++i)
        sum += "+x";
    // 5,000 loads of 3 bytes and 4,999 additions of 1 byte make 19,999 bytes.
    QCOMPARE(compileOrFail(sum, { "x" }).bytecode.size(), std::size_t(5000 * 3 + 4999));

    std::string lets;
    for (int i = 0; i < 4999; ++i)
        lets += "let a=a;";
    lets += "a";
    const CompiledProgram program = compileOrFail(lets, { "a" });
    // Each let takes a new slot although all of them bind the same name, so slots are not reused.
    QCOMPARE(int(program.localCount), 4999);

    std::string error;
    // A single further term crosses the cap. Only the start of the message is compared, which
    // leaves the column open.
    QVERIFY(!compileExpression(sum + "+x", { "x" }, &error));
    QVERIFY2(QByteArray::fromStdString(error).startsWith("expression too complex at 1:"),
             error.c_str());
}

void TestExprCompiler::machineExamples()
{
    // The machine's two encoding examples, hand-assembled, give what the compiled expressions
    // that write the same instructions give.
    auto run = [](const CompiledProgram &program, std::vector<double> values, double dt) {
        // One state serves all three runs, so a filter's memory carries over between them.
        EvalState state(program.slotCounts);
        EvalInputs inputs;
        // The pointer stays valid because the vector is changed in place and not resized, and each
        // run sees the raised first value.
        inputs.values = values.data();
        inputs.count = values.size();
        inputs.timeDelta = dt;
        std::vector<double> out;
        for (int i = 0; i < 3; ++i) {
            out.push_back(runProgram(program, state, inputs));
            values[0] += 1.5;
        }
        return out;
    };

    CompiledProgram sum;
    sum.bytecode = { 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x08, 0x06 };
    sum.constantPool = { 2.0 };
    const CompiledProgram compiledSum = compileOrFail("a + 2 * b", { "a", "b" });
    QCOMPARE(compiledSum.bytecode, sum.bytecode);
    // With a = 3 and b = 4 the first result is 3 + 2 * 4 = 11, and each further run adds 1.5.
    QCOMPARE(run(sum, { 3, 4 }, 0.01), (std::vector<double> { 11, 12.5, 14 }));

    CompiledProgram lowPass;
    lowPass.bytecode = { 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x1A, 0x25, 0x00, 0x00, 0x00, 0x02 };
    // The 99 is not read: the code loads index 1, so a machine that ignored the operand would
    // filter with the wrong constant.
    lowPass.constantPool = { 99.0, 5.0 };
    // Hand-assembled code has to declare its slot itself, because the state is sized from these
    // counters.
    lowPass.slotCounts[6] = 1;
    const CompiledProgram compiledLowPass = compileOrFail("filter.LowPass(x, 5)", { "x" });
    // The compiled form reads its only constant as index 0; everything else is the same.
    std::vector<std::uint8_t> expected = lowPass.bytecode;
    // Byte 4 is the low byte of the Const operand, after the three bytes of LoadVar and the
    // opcode.
    expected[4] = 0x00;
    QCOMPARE(compiledLowPass.bytecode, expected);
    QCOMPARE(compiledLowPass.slotCounts, lowPass.slotCounts);
    QCOMPARE(run(lowPass, { 10 }, 0.02), run(compiledLowPass, { 10 }, 0.02));
}

QTEST_APPLESS_MAIN(TestExprCompiler)
#include "tst_exprcompiler.moc"
