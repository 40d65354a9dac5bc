/*
 * Runs bytecode through runProgram() and checks the result, the error text and what persists
 * between runs. Most programs are assembled by hand with Code or hex() and wrapped by
 * makeProgram(), which lets malformed ones reach the machine; compiledExpressions() instead starts
 * from source text. A run takes a program, an EvalState built for that program's slot counts and
 * an EvalInputs pointing at the variable values. The later slots reuse one EvalState over several
 * runs, because what has to be shown there is which data survives: stateful slots do, while locals
 * and stack values do not.
 */
#include "builtincatalogue.h"
#include "bytecode.h"
#include "compiledprogram.h"
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zk::expr;

namespace {

constexpr double qnan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The bitwise comparison is what lets the rows about -0 tell it from 0, which == cannot do. NaN
// needs its own branch because its payload is not fixed.
bool sameValue(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

// Hand assembly: Code {} << Opcode::Const << u16(0) << ...
struct u16
{
    std::uint16_t v;
};
struct u8
{
    std::uint8_t v;
};
// Chained << calls append to bytes in order, so the current size is also the address of the next
// instruction; untakenBranchKeepsState() relies on this to compute jump targets.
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
        // The low byte goes first: 299 is 0x012B and becomes 2B 01.
        bytes.append(char(x.v & 0xff)).append(char(x.v >> 8));
        return *this;
    }
    Code &operator<<(u8 x)
    {
        bytes.append(char(x.v));
        return *this;
    }
    // Allows a Code to be passed straight to makeProgram(). Table rows still convert explicitly,
    // because a streamed value must have exactly the type of its column.
    operator QByteArray() const { return bytes; }
};

// Copies everything in unchecked, so a program may hold bad indices, cut-off operands or unknown
// opcodes. With counts left out, a state built from the program has no stateful slots.
CompiledProgram makeProgram(const QByteArray &bytes, const QList<double> &pool, int localCount,
                            StatefulSlotCounts counts = {})
{
    CompiledProgram p;
    p.bytecode.assign(bytes.begin(), bytes.end());
    p.constantPool.assign(pool.begin(), pool.end());
    // Narrowed to 16 bits, so a test must keep its local count at 65535 or below.
    p.localCount = std::uint16_t(localCount);
    p.slotCounts = counts;
    return p;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestVirtualMachine : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void errors_data();
    void errors();
    void compiledExpressions_data();
    void compiledExpressions();
    void deepStackGrows();
    void zeroArgumentCallOnAFullStack();
    void localsStartAtZeroEveryRun_data();
    void localsStartAtZeroEveryRun();
    void untakenBranchKeepsState();
    void stateUpdatesSurviveAFailedRun();
};

void TestVirtualMachine::results_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QList<double>>("pool");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("locals");
    QTest::addColumn<double>("expected");

    using L = QList<double>;
    using O = Opcode;
    // Pushes constant 0, then constant 1, then applies op. The first pool entry is thus the left
    // operand and the second, on top of the stack, the right one.
    const auto binary
        = [](O op) { return Code {} << O::Const << u16 { 0 } << O::Const << u16 { 1 } << op; };

    QTest::newRow("lone constant")
        << QByteArray(Code {} << O::Const << u16 { 0 }) << L { 2.5 } << L {} << 0 << 2.5;
    QTest::newRow("top value wins, lower dropped")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Const << u16 { 1 }) << L { 1, 2 }
        << L {} << 0 << 2.0;
    // Values 1 and 3 with constant 2 give 1 + 2 * 3 = 7.
    QTest::newRow("value 0 + constant 0 * value 1") << hex("02000001000002010008"
                                                           "06")
                                                    << L { 2 } << L { 1, 3 } << 0 << 7.0;
    // Const and Jump take three bytes each, so the second Const fills bytes 6 to 8 and target 9 is
    // the length of the code. Jumping there is a normal end of the run, and 4 is still on top.
    QTest::newRow("jump to the end ends the run") << QByteArray(
        Code {} << O::Const << u16 { 0 } << O::Jump << u16 { 9 } << O::Const << u16 { 1 })
                                                  << L { 4, 5 } << L {} << 0 << 4.0;
    // The tested value stays on the stack when the jump is taken. Code for a conditional therefore
    // has to pop it on both paths, as in untakenBranchKeepsState().
    QTest::newRow("JumpIfFalse on NaN jumps, keeps NaN") << QByteArray(
        Code {} << O::Const << u16 { 0 } << O::JumpIfFalse << u16 { 9 } << O::Const << u16 { 1 })
                                                         << L { qnan, 5 } << L {} << 0 << qnan;
    QTest::newRow("JumpIfFalse on -0 jumps") << QByteArray(
        Code {} << O::Const << u16 { 0 } << O::JumpIfFalse << u16 { 9 } << O::Const << u16 { 1 })
                                             << L { -0.0, 5 } << L {} << 0 << -0.0;
    // 0.5 stays below the 5 pushed after it, and only the top value is returned.
    QTest::newRow("JumpIfFalse on true falls through") << QByteArray(
        Code {} << O::Const << u16 { 0 } << O::JumpIfFalse << u16 { 9 } << O::Const << u16 { 1 })
                                                       << L { 0.5, 5 } << L {} << 0 << 5.0;
    QTest::newRow("c ? 1 : 2 with c true") << hex("020000170d0018010000161100180101"
                                                  "00")
                                           << L { 1, 2 } << L { 7 } << 0 << 1.0;
    QTest::newRow("c ? 1 : 2 with c false") << hex("020000170d0018010000161100180101"
                                                   "00")
                                            << L { 1, 2 } << L { 0 } << 0 << 2.0;
    // 3 * 2 = 6 is stored in the local, loaded again and increased to 7. The row needs one local
    // for this.
    QTest::newRow("let t = x * 2; t + 1") << hex("02000001000008"
                                                 "1d0000"
                                                 "1c0000"
                                                 "010100"
                                                 "06")
                                          << L { 2, 1 } << L { 3 } << 1 << 7.0;
    // Comparisons follow IEEE rules: a NaN operand makes Eq and the four ordered comparisons 0 and
    // Ne 1, and the two zeros are equal.
    QTest::newRow("Eq NaN NaN") << QByteArray(binary(O::Eq)) << L { qnan, qnan } << L {} << 0
                                << 0.0;
    QTest::newRow("Eq -0 0") << QByteArray(binary(O::Eq)) << L { -0.0, 0.0 } << L {} << 0 << 1.0;
    QTest::newRow("Ne NaN NaN") << QByteArray(binary(O::Ne)) << L { qnan, qnan } << L {} << 0
                                << 1.0;
    QTest::newRow("Lt NaN") << QByteArray(binary(O::Lt)) << L { qnan, 1 } << L {} << 0 << 0.0;
    QTest::newRow("Le NaN") << QByteArray(binary(O::Le)) << L { 1, qnan } << L {} << 0 << 0.0;
    QTest::newRow("Gt NaN") << QByteArray(binary(O::Gt)) << L { qnan, 1 } << L {} << 0 << 0.0;
    QTest::newRow("Ge NaN") << QByteArray(binary(O::Ge)) << L { 1, qnan } << L {} << 0 << 0.0;
    QTest::newRow("Lt order a < b") << QByteArray(binary(O::Lt)) << L { 1, 2 } << L {} << 0 << 1.0;
    QTest::newRow("Sub order a - b")
        << QByteArray(binary(O::Sub)) << L { 1, 2 } << L {} << 0 << -1.0;
    QTest::newRow("Pow order a ^ b")
        << QByteArray(binary(O::Pow)) << L { 2, 3 } << L {} << 0 << 8.0;
    QTest::newRow("Div 1 / 0") << QByteArray(binary(O::Div)) << L { 1, 0 } << L {} << 0 << inf;
    QTest::newRow("Mod 5 by 0") << QByteArray(binary(O::Mod)) << L { 5, 0 } << L {} << 0 << qnan;
    // The remainder takes the sign of the dividend, -1 here and not 2.
    QTest::newRow("Mod -7 by 3") << QByteArray(binary(O::Mod)) << L { -7, 3 } << L {} << 0 << -1.0;
    // These opcodes reduce both operands to a truth value and give exactly 1 or 0, with NaN
    // counting as false. The words "and" and "or" in source text behave differently and yield an
    // operand, as compiledExpressions_data() shows.
    QTest::newRow("And 2 and 0") << QByteArray(binary(O::And)) << L { 2, 0 } << L {} << 0 << 0.0;
    QTest::newRow("And 2 and -1") << QByteArray(binary(O::And)) << L { 2, -1 } << L {} << 0 << 1.0;
    QTest::newRow("Or NaN or 3") << QByteArray(binary(O::Or)) << L { qnan, 3 } << L {} << 0 << 1.0;
    QTest::newRow("Or 0 or NaN") << QByteArray(binary(O::Or)) << L { 0, qnan } << L {} << 0 << 0.0;
    QTest::newRow("Not -0") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Not) << L { -0.0 }
                            << L {} << 0 << 1.0;
    QTest::newRow("Not NaN") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Not) << L { qnan }
                             << L {} << 0 << 1.0;
    QTest::newRow("Not 2.5") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Not) << L { 2.5 }
                             << L {} << 0 << 0.0;
    // Negation must flip the sign bit. Computing 0 - x would give 0 instead of -0 for x = 0, and
    // sameValue() would notice.
    QTest::newRow("Neg 0 gives -0")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Neg) << L { 0.0 } << L {} << 0 << -0.0;
    QTest::newRow("Neg -0 gives 0")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Neg) << L { -0.0 } << L {} << 0 << 0.0;
    QTest::newRow("Neg NaN") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Neg) << L { qnan }
                             << L {} << 0 << qnan;
    // Uses the fixed inputs of results(): 0.5 * 10 + 100 = 105.
    QTest::newRow("time values and previous result") << QByteArray(
        Code {} << O::TimeDelta << O::TotalTime << O::Mul << O::PreviousResult << O::Add)
                                                     << L {} << L {} << 0 << 0.5 * 10 + 100;
    // 110 is off from 100 by 10 percent; measured against 110 the answer would be about 9.09, so
    // swapped arguments are caught.
    QTest::newRow("CallPure passes arguments in source order")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Const << u16 { 1 } << O::CallPure
                              << u16 { builtin::UtilPercentError } << u8 { 2 })
        << L { 110, 100 } << L {} << 0 << 10.0;
    // The call takes only 3 and 4 and leaves their minimum 3 above the untouched 100, so Add gives
    // 103.
    QTest::newRow("CallPure leaves values below its arguments")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Const << u16 { 1 } << O::Const
                              << u16 { 2 } << O::CallPure << u16 { builtin::MathMin } << u8 { 2 }
                              << O::Add)
        << L { 100, 3, 4 } << L {} << 0 << 103.0;
    // Constant 0 is pushed twice, so two NaN values come before the 6 that is picked.
    QTest::newRow("CallPure variable argument count")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Const << u16 { 0 } << O::Const
                              << u16 { 1 } << O::CallPure << u16 { builtin::UtilCoalesce }
                              << u8 { 3 })
        << L { qnan, 6 } << L {} << 0 << 6.0;
    QTest::newRow("missing arguments read as NaN")
        << QByteArray(Code {} << O::CallPure << u16 { builtin::MathSq } << u8 { 0 }) << L {} << L {}
        << 0 << qnan;
    // The run's total time 10 equals the step time 10, which already selects the second value, 2.
    QTest::newRow("CallTimed reads the run's times")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::Const << u16 { 1 } << O::Const
                              << u16 { 2 } << O::CallTimed << u16 { builtin::GenStep } << u8 { 3 })
        << L { 10, 1, 2 } << L {} << 0 << 2.0;
    // 20 times the run's time delta 0.5 gives 10.
    QTest::newRow("CallTimed DistanceDelta")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::CallTimed
                              << u16 { builtin::UtilDistanceDelta } << u8 { 1 })
        << L { 20 } << L {} << 0 << 10.0;
}

void TestVirtualMachine::results()
{
    QFETCH(QByteArray, code);
    QFETCH(QList<double>, pool);
    QFETCH(QList<double>, values);
    QFETCH(int, locals);
    QFETCH(double, expected);

    const CompiledProgram program = makeProgram(code, pool, locals);
    // The state has to match the program's slot counts. Programs in this table declare none, so it
    // is empty.
    EvalState state(program.slotCounts);
    // Only a pointer and a count are stored, so values must outlive the run. The numbers after
    // them are time delta, total time and previous result.
    EvalInputs inputs { values.constData(), std::size_t(values.size()), 0.5, 10.0, 100.0 };
    const double got = runProgram(program, state, inputs);
    if (!sameValue(got, expected))
        QFAIL(qPrintable(QStringLiteral("got %1, expected %2").arg(got).arg(expected)));
}

void TestVirtualMachine::errors_data()
{
    QTest::addColumn<QByteArray>("code");
    // The pool and the values are given by size alone; errors() fills both with 1.0, since only
    // the range checks matter.
    QTest::addColumn<int>("poolSize");
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<int>("locals");
    QTest::addColumn<QString>("message");

    using O = Opcode;
    QTest::newRow("empty program") << QByteArray() << 0 << 0 << 0 << "expression left stack empty";
    QTest::newRow("popped empty") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Pop) << 1
                                  << 0 << 0 << "expression left stack empty";
    QTest::newRow("store leaves nothing")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::StoreLocal << u16 { 0 }) << 1 << 0 << 1
        << "expression left stack empty";
    QTest::newRow("constant from an empty pool") << QByteArray(Code {} << O::Const << u16 { 0 })
                                                 << 0 << 0 << 0 << "constant index out of range";
    // Index 2 with two constants is the first one out of range.
    QTest::newRow("constant past the pool") << QByteArray(Code {} << O::Const << u16 { 2 }) << 2
                                            << 0 << 0 << "constant index out of range";
    QTest::newRow("16-bit operand with one byte left")
        << hex("0100") << 1 << 0 << 0 << "bytecode truncated";
    QTest::newRow("opcode without operand") << hex("02") << 0 << 1 << 0 << "bytecode truncated";
    // The slot operand is present and the state has no slots, yet the complaint is about
    // truncation: a call's operands are read completely before its slot is looked up.
    QTest::newRow("call without argc") << hex("1a25000000") << 0 << 0 << 0 << "bytecode truncated";
    QTest::newRow("call without slot") << hex("1a250000") << 0 << 0 << 0 << "bytecode truncated";
    QTest::newRow("pure call without argc") << hex("190000") << 0 << 0 << 0 << "bytecode truncated";
    QTest::newRow("LoadVar at the count") << QByteArray(Code {} << O::LoadVar << u16 { 3 }) << 0
                                          << 3 << 0 << "variable index out of range";
    QTest::newRow("LoadVar without values") << QByteArray(Code {} << O::LoadVar << u16 { 0 }) << 0
                                            << 0 << 0 << "variable index out of range";
    QTest::newRow("LoadLocal without locals") << QByteArray(Code {} << O::LoadLocal << u16 { 0 })
                                              << 0 << 0 << 0 << "local index out of range";
    QTest::newRow("StoreLocal past the locals")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::StoreLocal << u16 { 1 }) << 1 << 0 << 1
        << "local index out of range";
    // The code is three bytes long. Target 3, its end, would be allowed; 4 is the first one that
    // is not.
    QTest::newRow("jump past the end")
        << QByteArray(Code {} << O::Jump << u16 { 4 }) << 0 << 0 << 0 << "jump target out of range";
    // Only forward jumps: a jump to itself or back would never end, and with a push inside
    // would grow the stack until memory runs out.
    QTest::newRow("jump to itself")
        << QByteArray(Code {} << O::Jump << u16 { 0 }) << 0 << 0 << 0 << "jump target out of range";
    QTest::newRow("jump back over a push")
        << QByteArray(Code {} << O::TimeDelta << O::Jump << u16 { 0 }) << 0 << 0 << 0
        << "jump target out of range";
    // TimeDelta takes one byte, so target 1 is the JumpIfFalse itself. The value 0.1 on the stack
    // is true and the jump would not be taken, which shows that the target is checked whatever the
    // condition.
    QTest::newRow("JumpIfFalse back")
        << QByteArray(Code {} << O::TimeDelta << O::JumpIfFalse << u16 { 1 }) << 0 << 0 << 0
        << "jump target out of range";
    // A straight run of pushes needs no jump to use up memory, so the stack depth itself is
    // limited. deepStackGrows() needs that limit to be at least 300.
    QTest::newRow("more values than the stack holds")
        << QByteArray(70000, char(O::TimeDelta)) << 0 << 0 << 0 << "evaluation stack overflow";
    QTest::newRow("JumpIfFalse target checked before the stack")
        << QByteArray(Code {} << O::JumpIfFalse << u16 { 4 }) << 0 << 0 << 0
        << "jump target out of range";
    // Target 3 is the end of the code and passes, so the empty stack is what gets reported.
    QTest::newRow("JumpIfFalse on an empty stack")
        << QByteArray(Code {} << O::JumpIfFalse << u16 { 3 }) << 0 << 0 << 0
        << "evaluation stack underflow";
    QTest::newRow("Add with one value") << QByteArray(Code {} << O::Const << u16 { 0 } << O::Add)
                                        << 1 << 0 << 0 << "evaluation stack underflow";
    QTest::newRow("Neg on empty") << QByteArray(Code {} << O::Neg) << 0 << 0 << 0
                                  << "evaluation stack underflow";
    QTest::newRow("Not on empty") << QByteArray(Code {} << O::Not) << 0 << 0 << 0
                                  << "evaluation stack underflow";
    QTest::newRow("Pop on empty") << QByteArray(Code {} << O::Pop) << 0 << 0 << 0
                                  << "evaluation stack underflow";
    QTest::newRow("StoreLocal on empty") << QByteArray(Code {} << O::StoreLocal << u16 { 0 }) << 0
                                         << 0 << 1 << "evaluation stack underflow";
    QTest::newRow("call with too few values") << QByteArray(
        Code {} << O::Const << u16 { 0 } << O::CallPure << u16 { builtin::MathMin } << u8 { 2 })
                                              << 1 << 0 << 0 << "evaluation stack underflow";
    // The lowest and highest byte values and one in between must all be refused by the dispatch.
    QTest::newRow("opcode 0") << hex("00") << 0 << 0 << 0 << "unknown opcode";
    QTest::newRow("opcode 30") << QByteArray(Code {} << O::Const << u16 { 0 }).append(char(30)) << 1
                               << 0 << 0 << "unknown opcode";
    QTest::newRow("opcode 255") << hex("ff") << 0 << 0 << 0 << "unknown opcode";
    // Each call opcode accepts only ids of its own kind, so an id that exists under another kind
    // is as unknown as one that does not exist.
    QTest::newRow("CallPure of a stateful id")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::CallPure
                              << u16 { builtin::FilterPrevious } << u8 { 1 })
        << 1 << 0 << 0 << "unknown pure builtin";
    // The state has no slot 0 either, but the id is what gets reported, so it is checked before
    // the slot.
    QTest::newRow("CallStateful of a pure id")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::CallStateful
                              << u16 { builtin::MathSin } << u16 { 0 } << u8 { 1 })
        << 1 << 0 << 0 << "unknown stateful builtin";
    QTest::newRow("CallTimed of 63")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::CallTimed << u16 { 63 } << u8 { 1 })
        << 1 << 0 << 0 << "unknown timed builtin";
    // Here the id is valid, and the program declares no slot for it.
    QTest::newRow("CallStateful on a state without the slot")
        << QByteArray(Code {} << O::Const << u16 { 0 } << O::CallStateful
                              << u16 { builtin::FilterPrevious } << u16 { 0 } << u8 { 1 })
        << 1 << 0 << 0 << "stateful slot out of range";
}

void TestVirtualMachine::errors()
{
    QFETCH(QByteArray, code);
    QFETCH(int, poolSize);
    QFETCH(int, valueCount);
    QFETCH(int, locals);
    QFETCH(QString, message);

    const CompiledProgram program = makeProgram(code, QList<double>(poolSize, 1.0), locals);
    EvalState state(program.slotCounts);
    const QList<double> values(valueCount, 1.0);
    EvalInputs inputs { values.constData(), std::size_t(values.size()), 0.1, 1.0, 0.0 };
    // QFAIL returns from the function and is not caught below. An exception of another type than
    // std::runtime_error escapes the handler, so it cannot pass as the expected error.
    try {
        const double got = runProgram(program, state, inputs);
        QFAIL(qPrintable(QStringLiteral("no error, result %1").arg(got)));
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestVirtualMachine::compiledExpressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Inputs: a = 3, b = NaN, x = 0.25; timeDelta 0.5, totalTime 10, previousResult 100.
    QTest::newRow("conditional inside a sum") << "10 + (1 ? 5 : 7)" << 15.0;
    QTest::newRow("conditional as an argument") << "math.Max(0, 1 ? 5 : 7)" << 5.0;
    QTest::newRow("and yields a false left side") << "0 and a" << 0.0;
    // A false left side is returned as it is, so NaN comes out as NaN and not as 0.
    QTest::newRow("and with NaN on the left") << "b and a" << qnan;
    QTest::newRow("or yields a true left side") << "2 or 3" << 2.0;
    QTest::newRow("or yields the right side") << "0 or 3" << 3.0;
    QTest::newRow("comparisons are 1 and 0") << "(1 < 2) + (2 < 1)" << 1.0;
    // The initialiser of the second let still sees the first x, giving 1 + 1. The input x of 0.25
    // is hidden from the start.
    QTest::newRow("shadowing let") << "let x = 1; let x = x + 1; x" << 2.0;
    // (-3) ^ 2 = 9; with power first it would be -9.
    QTest::newRow("unary binds tighter than power") << "-a ^ 2" << 9.0;
    // 2 ^ (3 ^ 2) = 512; grouping from the left would give 64.
    QTest::newRow("power is right-associative") << "2 ^ 3 ^ 2" << 512.0;
    QTest::newRow("time values") << "timeDelta * 2 + totalTime + previousResult" << 111.0;
    // At time 10 the wave has run 2.5 periods, so its phase is exactly 0.5. That is already low
    // with the default duty of one half, and high with the duty 0.6 of the next row.
    QTest::newRow("square with its default duty") << "gen.Square(0.25, 1, 0)" << 0.0;
    QTest::newRow("square with a duty") << "gen.Square(0.25, 1, 0, 0.6)" << 1.0;
    // 0.25 of the way from point (0, 0) to point (1, 10) is 2.5; the unpaired 99 at the end has no
    // effect.
    QTest::newRow("piecewise with an odd tail") << "util.Piecewise(x, 0, 0, 1, 10, 99)" << 2.5;
    QTest::newRow("coalesce") << "util.Coalesce(b, b, a)" << 3.0;
    // On its first run filter.Previous returns its own input 3, and calc.Rising(1) adds 1.
    QTest::newRow("stateful call, first run") << "filter.Previous(a) + calc.Rising(1)" << 4.0;
}

void TestVirtualMachine::compiledExpressions()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    std::string error;
    // The order of these names decides the variable indices, so it must match the order in values
    // below.
    const auto program = compileExpression(text.toStdString(), { "a", "b", "x" }, &error);
    QVERIFY2(program.has_value(), error.c_str());
    // The slot counts come from the compiler here, and the state must be built from them before
    // stateful calls can run.
    EvalState state(program->program()->slotCounts);
    const double values[3] = { 3.0, qnan, 0.25 };
    const double got
        = runProgram(*program->program(), state, EvalInputs { values, 3, 0.5, 10.0, 100.0 });
    if (!sameValue(got, expected))
        QFAIL(qPrintable(QStringLiteral("got %1, expected %2").arg(got).arg(expected)));
}

void TestVirtualMachine::deepStackGrows()
{
    // 300 values on the stack at once, well past the room kept on the machine's own stack, with
    // a call whose arguments lie deep in the grown part.
    Code code;
    QList<double> pool;
    for (int i = 0; i < 300; ++i) {
        code << Opcode::Const << u16 { std::uint16_t(i) };
        pool << i;
    }
    // The two top values become one, which leaves 299 values, and so 298 additions reduce them to
    // a single result.
    code << Opcode::CallPure << u16 { builtin::MathMin } << u8 { 2 }; // min(298, 299)
    for (int i = 0; i < 298; ++i)
        code << Opcode::Add;
    const CompiledProgram program = makeProgram(code, pool, 0);
    EvalState state;
    // 297 * 298 / 2 = 44253, plus the minimum 298 makes 44551.
    const double expected = 297.0 * 298.0 / 2.0 + 298.0; // 0 + ... + 297, then the minimum
    for (int run = 0; run < 3; ++run)
        QCOMPARE(runProgram(program, state, EvalInputs {}), expected);

    // A short program after the deep one still sees only its own values.
    const CompiledProgram small
        = makeProgram(Code {} << Opcode::Const << u16 { 0 } << Opcode::Pop, { 1 }, 0);
    // This program pops its only value and must fail as empty. A value left over from the deep run
    // would be returned instead of raising the error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, runProgram(small, state, EvalInputs {}));
    QCOMPARE(runProgram(program, state, EvalInputs {}), expected);
}

void TestVirtualMachine::zeroArgumentCallOnAFullStack()
{
    // A call without arguments pushes its result: with the room on the machine's own stack used
    // up exactly, the stack must grow before the value goes on it (ASan sees a read past the
    // room otherwise). The missing argument reads as NaN.
    for (int values = 60; values <= 66; ++values) {
        Code code;
        for (int i = 0; i < values; ++i)
            code << Opcode::Const << u16 { 0 };
        // The NaN from the call is popped again, so the remaining ones add up to their own number:
        // 60 values give 60.
        code << Opcode::CallPure << u16 { builtin::MathSin } << u8 { 0 } << Opcode::Pop;
        for (int i = 1; i < values; ++i)
            code << Opcode::Add;
        const CompiledProgram program = makeProgram(code, { 1 }, 0);
        EvalState state;
        QCOMPARE(runProgram(program, state, EvalInputs {}), double(values));
    }
}

void TestVirtualMachine::localsStartAtZeroEveryRun_data()
{
    QTest::addColumn<int>("localCount");
    // Both a small and a large number of locals are tried, and the test touches the last one,
    // which would show a block that was not cleared to its end.
    QTest::newRow("few locals") << 1;
    QTest::newRow("many locals") << 200;
}

void TestVirtualMachine::localsStartAtZeroEveryRun()
{
    QFETCH(int, localCount);
    const std::uint16_t last = std::uint16_t(localCount - 1);
    // result = the last local as found, then that local = 5
    const CompiledProgram program
        = makeProgram(Code {} << Opcode::LoadLocal << u16 { last } << Opcode::Const << u16 { 0 }
                              << Opcode::StoreLocal << u16 { last },
                      { 5 }, localCount);
    EvalState state;
    QCOMPARE(runProgram(program, state, EvalInputs {}), 0.0);
    // Had the local kept its value between runs, this would be 5.
    QCOMPARE(runProgram(program, state, EvalInputs {}), 0.0);
}

void TestVirtualMachine::untakenBranchKeepsState()
{
    // c ? filter.Previous(x) : 0, names c, x
    StatefulSlotCounts counts;
    // Counts are indexed by the kind of slot a builtin needs; one slot of this kind makes slot
    // number 0 valid.
    counts[std::size_t(statefulSlotKind(builtin::FilterPrevious))] = 1;
    // Laid out as the compiler lays out a conditional, with the jumps patched afterwards.
    Code code;
    code << Opcode::LoadVar << u16 { 0 };
    // The operand starts one byte after the opcode, here at byte 4. It is remembered because the
    // target is not known yet.
    const int jumpElse = code.bytes.size() + 1;
    code << Opcode::JumpIfFalse << u16 { 0 } << Opcode::Pop << Opcode::LoadVar << u16 { 1 }
         << Opcode::CallStateful << u16 { builtin::FilterPrevious } << u16 { 0 } << u8 { 1 };
    const int jumpEnd = code.bytes.size() + 1;
    code << Opcode::Jump << u16 { 0 };
    const int elseAt = code.bytes.size();
    // The else path also starts with Pop, since JumpIfFalse left the condition on the stack.
    code << Opcode::Pop << Opcode::Const << u16 { 0 };
    const int endAt = code.bytes.size();
    // Only the low byte is patched. That is enough because the targets, 19 and 23, are below 256
    // and the high byte was written as 0.
    code.bytes[jumpElse] = char(elseAt);
    code.bytes[jumpEnd] = char(endAt);
    const CompiledProgram ternary = makeProgram(code, { 0 }, 0, counts);

    EvalState state(counts);
    // The array lives until runProgram() returns, which is as long as the pointer in EvalInputs is
    // needed. The state is captured by reference, so all calls share its slot.
    const auto run = [&](double c, double x) {
        const double values[2] = { c, x };
        return runProgram(ternary, state, EvalInputs { values, 2, 0.1, 0.0, 0.0 });
    };
    QCOMPARE(run(1, 1), 1.0); // first call: its input
    QCOMPARE(run(0, 2), 0.0); // not run: 2 is never seen
    QCOMPARE(run(1, 3), 1.0); // still the 1 of the last call that ran
    QCOMPARE(run(1, 4), 3.0);
    // After a reset the next call counts as a first one again and returns its own input 5, not the
    // 4 seen last.
    state.reset();
    QCOMPARE(run(1, 5), 5.0);
}

void TestVirtualMachine::stateUpdatesSurviveAFailedRun()
{
    StatefulSlotCounts counts;
    counts[std::size_t(statefulSlotKind(builtin::FilterPrevious))] = 1;
    Code body;
    body << Opcode::LoadVar << u16 { 0 } << Opcode::CallStateful << u16 { builtin::FilterPrevious }
         << u16 { 0 } << u8 { 1 };
    const CompiledProgram good = makeProgram(body, {}, 0, counts);
    // Opcode 0 is unknown, so this program fails only after the stateful call before it has run.
    const CompiledProgram failing = makeProgram(QByteArray(body).append(char(0)), {}, 0, counts);

    EvalState state(counts);
    const double one = 1, two = 2;
    // The failing run stores 1 in the slot and then throws. Nothing is rolled back, so the good
    // program, sharing the same state, returns that 1 and not its own input 2.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             runProgram(failing, state, EvalInputs { &one, 1 }));
    QCOMPARE(runProgram(good, state, EvalInputs { &two, 1 }), 1.0);
}

QTEST_APPLESS_MAIN(TestVirtualMachine)
#include "tst_virtualmachine.moc"
