// The decoded form against the checking machine on hand-assembled programs: what it refuses to
// decode, and that what it decodes gives the same bits and the same errors.

#include "builtincatalogue.h"
#include "bytecode.h"
#include "compiledprogram.h"
#include "decodedprogram.h"
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <QtTest>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

using namespace zk::expr;

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

// u16 and u8 are separate types so that the stream operator picks the operand's width from the
// type. A bare integer would not say whether one or two bytes are meant.
struct u16
{
    std::uint16_t v;
};
struct u8
{
    std::uint8_t v;
};
// Builds bytecode by appending opcodes and operands in order. It does no checking, which lets the
// tests below write broken programs as easily as valid ones.
struct Code
{
    QByteArray bytes;
    Code &operator<<(Opcode op)
    {
        bytes.append(char(op));
        return *this;
    }
    Code &operator<<(u16 x)
    {
        // Operands are stored low byte first: 999 is 0x03E7 and becomes E7 03.
        bytes.append(char(x.v & 0xff)).append(char(x.v >> 8));
        return *this;
    }
    Code &operator<<(u8 x)
    {
        bytes.append(char(x.v));
        return *this;
    }
    // Lets a chain of opcodes be turned into the QByteArray that the test columns hold.
    operator QByteArray() const { return bytes; }
};

CompiledProgram makeProgram(const QByteArray &bytes, const QList<double> &pool, int localCount,
                            StatefulSlotCounts counts = {})
{
    // The decoded form stays unset here, so a program from this function runs on the checking
    // machine until a caller attaches one. Without the counts argument it also declares no
    // stateful slots.
    CompiledProgram p;
    p.bytecode.assign(bytes.begin(), bytes.end());
    p.constantPool.assign(pool.begin(), pool.end());
    p.localCount = std::uint16_t(localCount);
    p.slotCounts = counts;
    return p;
}

// Result bits or the error text of one run.
std::string outcome(const CompiledProgram &program, EvalState &state, const EvalInputs &in)
{
    try {
        // Comparing the bit pattern tells -0 from 0 and lets two equal NaNs match, which comparing
        // doubles would not do.
        return std::to_string(std::bit_cast<std::uint64_t>(runProgram(program, state, in)));
    } catch (const std::runtime_error &e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

// Each comparison runs the same bytes twice, with and without the decoded form, and expects the
// same bits or the same error text. Since runProgram picks the path itself, the tests also check
// whether the decoded form is present; otherwise both sides could take the same path unnoticed.
class TestDecodedProgram : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCheckingMachine_data();
    void sameAsCheckingMachine();
    void tooFewInputsFailsAsBefore();
    void replacedBytesAreNotRunDecoded();
    void compiledProgramsDecode();
    void foreignStateFailsAsBefore();
};

// Jump operands are byte offsets from the start of the code, and JumpIfFalse leaves the tested
// value on the stack, so both branches begin with Pop. An opcode takes one byte and a 16-bit
// operand two, which is how the targets below are counted.
void TestDecodedProgram::sameAsCheckingMachine_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QList<double>>("pool");
    QTest::addColumn<int>("locals");
    QTest::addColumn<bool>("decodes");

    using L = QList<double>;
    using O = Opcode;
    const u16 z { 0 };
    const u16 one { 1 };

    QTest::newRow("value 0 * constant + value 1") << QByteArray(
        Code {} << O::LoadVar << z << O::Const << z << O::Mul << O::LoadVar << one << O::Add)
                                                  << L { 2 } << 0 << true;
    // The Add is a jump target, so the Const before it must stay a separate instruction.
    QTest::newRow("jump onto the second half of a pair")
        << QByteArray(Code {} << O::LoadVar << z << O::LoadVar << one << O::JumpIfFalse
                              << u16 { 13 } << O::Pop << O::Const << z << O::Add)
        << L { 10 } << 0 << true;
    // The comparison ends at offset 6, the false branch starts with the Pop at 17, and 21 is the
    // length of the code. A jump to exactly the end is valid and finishes the run.
    QTest::newRow("ternary on a comparison")
        << QByteArray(Code {} << O::LoadVar << z << O::LoadVar << one << O::Gt << O::JumpIfFalse
                              << u16 { 17 } << O::Pop << O::Const << z << O::Jump << u16 { 21 }
                              << O::Pop << O::Const << one)
        << L { 1, 2 } << 0 << true;
    // The input pair with NaN first matters here: NaN differs from 0.5, so a fused
    // compare-and-jump that tests for equality the wrong way round would take the other branch.
    QTest::newRow("comparison with a constant, Ne on NaN")
        << QByteArray(Code {} << O::LoadVar << z << O::Const << z << O::Ne << O::JumpIfFalse
                              << u16 { 17 } << O::Pop << O::LoadVar << one << O::Jump << u16 { 21 }
                              << O::Pop << O::Const << one)
        << L { 0.5, 7 } << 0 << true;
    // The else branch's Pop is also reached by a second jump; both must still drop one value.
    QTest::newRow("pop target shared by two jumps")
        << QByteArray(Code {} << O::LoadVar << z << O::JumpIfFalse << u16 { 20 } << O::Pop
                              << O::LoadVar << one << O::JumpIfFalse << u16 { 20 } << O::Pop
                              << O::Const << z << O::Jump << u16 { 24 } << O::Pop << O::Const
                              << one)
        << L { 3, 4 } << 0 << true;
    // Local 0 is read without having been stored, so both machines must also agree on a local's
    // starting value.
    QTest::newRow("locals, Not, Neg, And, Or")
        << QByteArray(Code {} << O::LoadVar << z << O::StoreLocal << one << O::LoadLocal << one
                              << O::Not << O::LoadLocal << z << O::Or << O::LoadVar << one << O::Neg
                              << O::And)
        << L {} << 2 << true;
    QTest::newRow("pure calls, argc 0 to 2")
        << QByteArray(Code {} << O::LoadVar << z << O::CallPure << u16 { builtin::MathSin }
                              << u8 { 1 } << O::LoadVar << one << O::CallPure
                              << u16 { builtin::MathAtan2 } << u8 { 2 } << O::TotalTime << O::Add)
        << L {} << 0 << true;

    // From here on the programs must be refused by the decoder. They still run, on the checking
    // machine, and both runs must report the same outcome.
    QTest::newRow("empty") << QByteArray() << L {} << 0 << false;
    QTest::newRow("constant out of range")
        << QByteArray(Code {} << O::Const << z) << L {} << 0 << false;
    // Const needs two operand bytes and only one follows.
    QTest::newRow("truncated operand")
        << QByteArray(Code {} << O::Const << u8 { 0 }) << L { 1 } << 0 << false;
    QTest::newRow("local out of range")
        << QByteArray(Code {} << O::LoadLocal << z) << L {} << 0 << false;
    // The code is 6 bytes long, so a jump to 6 would be the end, while 7 lies beyond it.
    QTest::newRow("jump out of range")
        << QByteArray(Code {} << O::Const << z << O::Jump << u16 { 7 }) << L { 1 } << 0 << false;
    QTest::newRow("underflow") << QByteArray(Code {} << O::Const << z << O::Add) << L { 1 } << 0
                               << false;
    // The stack is fine at this point, so only the opcode value 0 can be the reason for refusing.
    QTest::newRow("unknown opcode")
        << QByteArray(Code {} << O::Const << z << Opcode(0)) << L { 1 } << 0 << false;
    // A program has to leave a result, and here Pop removes the only value.
    QTest::newRow("ends empty") << QByteArray(Code {} << O::Const << z << O::Pop) << L { 1 } << 0
                                << false;
    // Offset 7 is the first operand byte of the second Const. It holds 0x01, which is itself the
    // Const opcode, so checking the byte at the target is not enough; the decoder has to know
    // where instructions start.
    QTest::newRow("jump into an operand") << QByteArray(
        Code {} << O::Const << z << O::Jump << u16 { 7 } << O::Const << u16 { 0x0101 })
                                          << L { 1, 2 } << 0 << false;
    // The Add at offset 9 is reached with one value by the jump and with two by falling through,
    // so no single stack depth fits it.
    QTest::newRow("paths disagree on the depth") << QByteArray(
        Code {} << O::LoadVar << z << O::JumpIfFalse << u16 { 9 } << O::Const << z << O::Add)
                                                 << L { 1 } << 0 << false;
    QTest::newRow("fewer arguments than the builtin's fewest") << QByteArray(
        Code {} << O::LoadVar << z << O::CallPure << u16 { builtin::MathAtan2 } << u8 { 1 })
                                                               << L {} << 0 << false;
    QTest::newRow("unknown builtin id")
        << QByteArray(Code {} << O::LoadVar << z << O::CallPure << u16 { 999 } << u8 { 1 }) << L {}
        << 0 << false;
    // Backward jumps could loop for ever. The two rows are run as well as decoded, so the checking
    // machine must also bring such a program to an end.
    QTest::newRow("jump to itself") << QByteArray(Code {} << O::Jump << z) << L {} << 0 << false;
    QTest::newRow("jump back to the start")
        << QByteArray(Code {} << O::Const << z << O::Pop << O::Jump << z) << L { 1 } << 0 << false;
    // The header promises a program that cannot fail on the calls: a call of the wrong kind or
    // a slot the program's state lacks stays on the checking machine.
    QTest::newRow("pure call of a stateful id") << QByteArray(
        Code {} << O::LoadVar << z << O::CallPure << u16 { builtin::FilterPrevious } << u8 { 1 })
                                                << L {} << 0 << false;
    QTest::newRow("timed call of a pure id") << QByteArray(
        Code {} << O::LoadVar << z << O::CallTimed << u16 { builtin::MathSin } << u8 { 1 })
                                             << L {} << 0 << false;
    QTest::newRow("stateful call of a timed id") << QByteArray(
        Code {} << O::LoadVar << z << O::CallStateful << u16 { builtin::GenSine } << z << u8 { 3 })
                                                 << L {} << 0 << false;
    // The program declares no slots, so even slot 0 is out of range.
    QTest::newRow("stateful slot past the program's counts")
        << QByteArray(Code {} << O::LoadVar << z << O::CallStateful
                              << u16 { builtin::FilterPrevious } << z << u8 { 1 })
        << L {} << 0 << false;
    QByteArray deep;
    // Pushes 61 values without a Pop, which is more than the decoder accepts. The compiled
    // expressions nested 30 deep further down must still decode.
    for (int i = 0; i < 61; ++i)
        deep += QByteArray(Code {} << O::Const << z);
    QTest::newRow("deeper than the decoded stack") << deep << L { 1 } << 0 << false;
}

void TestDecodedProgram::sameAsCheckingMachine()
{
    QFETCH(QByteArray, code);
    QFETCH(QList<double>, pool);
    QFETCH(int, locals);
    QFETCH(bool, decodes);

    const CompiledProgram checked = makeProgram(code, pool, locals);
    CompiledProgram decoded = makeProgram(code, pool, locals);
    // For a refused program this stays empty, and the runs below then compare the checking machine
    // with itself.
    decoded.decoded = decodeProgram(decoded);
    QCOMPARE(bool(decoded.decoded), decodes);

    // Each side gets its own state, because a state carries over from one run to the next and
    // sharing it would let one side affect the other.
    EvalState checkedState(checked.slotCounts);
    EvalState decodedState(decoded.slotCounts);
    // The pairs cover ordinary numbers, zeros, a NaN on either side, negative zero and two equal
    // values, the cases where comparisons and truth tests tend to differ.
    const double inputs[][2]
        = { { 1.5, -2.0 }, { 0.0, 0.0 }, { qnan, 3.0 }, { -0.0, qnan }, { 7.0, 7.0 } };
    for (const auto &values : inputs) {
        const EvalInputs in { values, 2, 0.01, 4.5, 0.0 };
        QCOMPARE(outcome(decoded, decodedState, in), outcome(checked, checkedState, in));
    }
}

void TestDecodedProgram::tooFewInputsFailsAsBefore()
{
    const auto program = compileExpression("x > 0 ? x * 2 : y", { "x", "y" }, nullptr);
    QVERIFY(program);
    // Without this check the test could pass on the checking machine alone.
    QVERIFY(program->program()->decoded);
    EvalState state(program->program()->slotCounts);
    // The untaken branch never reads y: one value is enough for this run.
    const double positive = 1.5;
    QCOMPARE(outcome(*program->program(), state, EvalInputs { &positive, 1, 0.01, 0.0, 0.0 }),
             std::to_string(std::bit_cast<std::uint64_t>(3.0)));
    const double negative = -1.0;
    // Now the branch that reads y is taken, and index 1 is beyond the single value. The count
    // therefore has to be checked when a variable is read, not once before the run.
    QCOMPARE(outcome(*program->program(), state, EvalInputs { &negative, 1, 0.01, 0.0, 0.0 }),
             std::string("error: variable index out of range"));
}

void TestDecodedProgram::replacedBytesAreNotRunDecoded()
{
    auto program = compileExpression("x * 2", { "x" }, nullptr);
    QVERIFY(program);
    // Moved, the vectors keep their storage and the decoded form still belongs to them.
    CompiledProgram copy = std::move(*program->program());
    QVERIFY(copy.decoded && copy.decoded->belongsTo(copy));
    const double x = 3.0;
    EvalState state;
    // 3 * 2 = 6 still comes from the moved program.
    QCOMPARE(runProgram(copy, state, EvalInputs { &x, 1, 0.0, 0.0, 0.0 }), 6.0);
    // LoadVar 0 alone: the old decoded form no longer belongs to these bytes.
    copy.bytecode = { std::uint8_t(Opcode::LoadVar), 0, 0 };
    // The pointer is still set after the assignment, so its presence alone does not show that it
    // may be used. runProgram has to ask belongsTo as well.
    QVERIFY(!copy.decoded->belongsTo(copy));
    // The result 3 shows that the new bytes ran; the old decoded form would give 6.
    QCOMPARE(runProgram(copy, state, EvalInputs { &x, 1, 0.0, 0.0, 0.0 }), 3.0);
    // Both vectors are replaced this time, and Const 1 must read the new second constant, 7.
    copy.constantPool = { 5.0, 7.0 };
    copy.bytecode = { std::uint8_t(Opcode::Const), 1, 0 };
    QCOMPARE(runProgram(copy, state, EvalInputs { &x, 1, 0.0, 0.0, 0.0 }), 7.0);
}

void TestDecodedProgram::compiledProgramsDecode()
{
    // Each round wraps the text in another subtraction with the nested part on the right, so 30
    // left operands wait on the stack before the innermost x is loaded.
    QString nested = "x";
    for (int i = 0; i < 30; ++i)
        nested = QStringLiteral("(x - %1)").arg(nested);
    for (const QString &text : { QStringLiteral("let a = x * 2; a + a"), nested,
                                 QStringLiteral("x && !x || x >= 1 ? -x : x % 0.5") }) {
        const auto program = compileExpression(text.toStdString(), { "x" }, nullptr);
        QVERIFY2(program, qPrintable(text));
        QVERIFY2(program->program()->decoded, qPrintable(text));
        CompiledProgram checked = *program->program();
        // Dropping the decoded form from the copy forces it onto the checking machine, while the
        // original keeps its own.
        checked.decoded.reset();
        EvalState a(checked.slotCounts);
        EvalState b(checked.slotCounts);
        for (const double x : { 1.25, 0.0, -3.0, qnan }) {
            const EvalInputs in { &x, 1, 0.01, 0.0, 0.0 };
            QCOMPARE(outcome(*program->program(), a, in), outcome(checked, b, in));
        }
    }
}

void TestDecodedProgram::foreignStateFailsAsBefore()
{
    // A state made for another program: the fused low-pass must fail like the builtin call.
    for (const char *text : { "filter.LowPass(x, 5)", "filter.LowPass(x, x)" }) {
        const auto program = compileExpression(text, { "x" }, nullptr);
        QVERIFY(program && program->program()->decoded);
        CompiledProgram checked = *program->program();
        checked.decoded.reset();
        // Default states hold no slots, although both programs need one for the filter. The slot
        // check must therefore happen in every run, against the state actually passed in.
        EvalState a;
        EvalState b;
        const double x = 2.0;
        const EvalInputs in { &x, 1, 0.01, 0.0, 0.0 };
        QCOMPARE(outcome(*program->program(), a, in),
                 std::string("error: stateful slot out of range"));
        QCOMPARE(outcome(checked, b, in), std::string("error: stateful slot out of range"));
    }
}

QTEST_APPLESS_MAIN(TestDecodedProgram)
#include "tst_decodedprogram.moc"
