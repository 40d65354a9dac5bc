#include "virtualmachine.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "decodedprogram.h"
#include "evalstate.h"
#include "purebuiltins.h"
#include "statefulbuiltins.h"
#include "timedbuiltins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace zk::expr {

namespace {

[[noreturn]] void fail(const char *message)
{
    throw std::runtime_error(message);
}

// Room on the machine's own stack; a program needing more continues in per-thread buffers that
// are kept for the next run, so a run allocates nothing once they have grown.
constexpr std::size_t inlineStackSize = 64;
constexpr std::size_t inlineLocalCount = 32;
// Far beyond what the compiler's nesting limits let an expression need; hand-made bytecode that
// pushes more fails instead of growing the buffer until memory runs out.
constexpr std::size_t maxStackSize = std::size_t(1) << 16;

struct Overflow
{
    std::vector<double> stack;
    std::vector<double> locals;
};

Overflow &overflow()
{
    thread_local Overflow buffers;
    return buffers;
}

struct GrownStack
{
    double *stack;
    std::size_t capacity;
};

// Out of line and by value, so that the machine's stack pointer and count stay in registers.
[[gnu::noinline]] GrownStack growStack(double *stack, std::size_t n, std::size_t capacity)
{
    if (capacity >= maxStackSize)
        fail("evaluation stack overflow");
    std::vector<double> &heap = overflow().stack;
    const bool onHeap = stack == heap.data();
    if (heap.size() < capacity * 2)
        heap.resize(capacity * 2); // keeps the values when they already live there
    if (!onHeap)
        std::copy_n(stack, n + 1, heap.data());
    return { heap.data(), heap.size() };
}

// The checking machine, out of line so that its set-up stays off the decoded path.
[[gnu::noinline]] double runChecked(const CompiledProgram &program, EvalState &state,
                                    const EvalInputs &in)
{
    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
    const std::uint8_t *const end = code + size;
    const double *const pool = program.constantPool.data();
    const std::size_t poolSize = program.constantPool.size();
    const std::size_t localCount = program.localCount;

    double inlineLocals[inlineLocalCount];
    double *locals = inlineLocals;
    if (localCount > inlineLocalCount) {
        overflow().locals.assign(localCount, 0.0);
        locals = overflow().locals.data();
    } else {
        std::fill_n(inlineLocals, localCount, 0.0);
    }

    // The top value lives in `tos`; value k below it lives at base[k + 1], so that base[0]
    // absorbs the spill of the meaningless `tos` of an empty stack. `sp` is where `tos` spills
    // on the next push: sp - base values are on the stack.
    double inlineStack[inlineStackSize];
    double *base = inlineStack;
    double *sp = base;
    double *limit = base + inlineStackSize - 1;
    double tos = 0.0;

    const auto grow = [&] {
        const std::size_t n = std::size_t(sp - base);
        const GrownStack grown = growStack(base, n, std::size_t(limit - base) + 1);
        base = grown.stack;
        sp = base + n;
        limit = base + grown.capacity - 1;
    };
    const auto push = [&](double v) {
        if (sp >= limit) [[unlikely]]
            grow();
        *sp++ = tos;
        tos = v;
    };
    const auto need = [&](std::ptrdiff_t count) {
        if (sp - base < count) [[unlikely]]
            fail("evaluation stack underflow");
    };
    const auto drop = [&] { tos = *--sp; };

    const std::uint8_t *ip = code;
    const auto u16 = [&]() -> std::uint16_t {
        if (end - ip < 2) [[unlikely]]
            fail("bytecode truncated");
        const std::uint16_t v = std::uint16_t(ip[0] | (ip[1] << 8));
        ip += 2;
        return v;
    };
    const auto u8 = [&]() -> std::uint8_t {
        if (end - ip < 1) [[unlikely]]
            fail("bytecode truncated");
        return *ip++;
    };
    // Only forward jumps: the compiler emits no other, and a run must always come to an end.
    const auto jumpTarget = [&]() -> const std::uint8_t * {
        const std::size_t at = std::size_t(ip - code) - 1; // the jump's own opcode
        const std::size_t target = u16();
        if (target > size || target <= at) [[unlikely]]
            fail("jump target out of range");
        return code + target;
    };

    // Arguments in source order, read in place from the stack once the top value is spilled.
    // Hand-made bytecode that passes fewer arguments than a builtin's fewest gets NaN for the
    // missing ones instead of whatever lies past them; optional arguments are read only when
    // argc says they are there.
    double padded[16];
    const auto arguments = [&](std::uint16_t id, std::size_t argc) -> const double * {
        need(std::ptrdiff_t(argc));
        *sp = tos;
        const double *args = sp - argc + 1;
        const std::size_t needed = id < builtinCount ? builtinInfo(id).minArgs : 0;
        if (argc >= needed) [[likely]]
            return args;
        std::copy_n(args, argc, padded);
        std::fill(padded + argc, padded + needed, std::numeric_limits<double>::quiet_NaN());
        return padded;
    };
    const auto called = [&](std::size_t argc, double result) {
        // A call without arguments leaves one value more on the stack: make room while the
        // stack pointer still counts only the values that are there.
        if (argc == 0 && sp >= limit) [[unlikely]]
            grow();
        // The spill in `arguments` left every value below the arguments in place.
        sp = sp - argc + 1;
        tos = result;
    };
    const auto binary = [&](auto op) {
        need(2);
        --sp;
        tos = op(*sp, tos);
    };
    const auto flag = [](bool b) { return b ? 1.0 : 0.0; };

    // Threaded dispatch: every instruction ends in its own indirect jump, which the branch
    // predictor learns far better than one shared switch. Bytes 30 to 255 map to opUnknown.
    static const void *const dispatch[32] = { &&opUnknown,   &&opConst,     &&opLoadVar,
                                              &&opTimeDelta, &&opTotalTime, &&opPreviousResult,
                                              &&opAdd,       &&opSub,       &&opMul,
                                              &&opDiv,       &&opMod,       &&opPow,
                                              &&opNeg,       &&opNot,       &&opAnd,
                                              &&opOr,        &&opEq,        &&opNe,
                                              &&opLt,        &&opLe,        &&opGt,
                                              &&opGe,        &&opJump,      &&opJumpIfFalse,
                                              &&opPop,       &&opCallPure,  &&opCallStateful,
                                              &&opCallTimed, &&opLoadLocal, &&opStoreLocal,
                                              &&opUnknown,   &&opUnknown };
#define NEXT()                                                                                     \
    do {                                                                                           \
        if (ip >= end)                                                                             \
            goto finished;                                                                         \
        const std::uint8_t op = *ip++;                                                             \
        goto *dispatch[op < 32 ? op : 0];                                                          \
    } while (false)

    NEXT();

opConst : {
    const std::uint16_t index = u16();
    if (index >= poolSize) [[unlikely]]
        fail("constant index out of range");
    push(pool[index]);
    NEXT();
}
opLoadVar : {
    const std::uint16_t index = u16();
    if (index >= in.count) [[unlikely]]
        fail("variable index out of range");
    push(in.values[index]);
    NEXT();
}
opTimeDelta:
    push(in.timeDelta);
    NEXT();
opTotalTime:
    push(in.totalTime);
    NEXT();
opPreviousResult:
    push(in.previousResult);
    NEXT();
opAdd:
    binary([](double a, double b) { return a + b; });
    NEXT();
opSub:
    binary([](double a, double b) { return a - b; });
    NEXT();
opMul:
    binary([](double a, double b) { return a * b; });
    NEXT();
opDiv:
    binary([](double a, double b) { return a / b; });
    NEXT();
opMod:
    binary([](double a, double b) { return std::fmod(a, b); });
    NEXT();
opPow:
    binary([](double a, double b) { return std::pow(a, b); });
    NEXT();
opNeg:
    need(1);
    tos = -tos;
    NEXT();
opNot:
    need(1);
    tos = flag(!isTruthy(tos));
    NEXT();
opAnd:
    binary([&](double a, double b) { return flag(isTruthy(a) && isTruthy(b)); });
    NEXT();
opOr:
    binary([&](double a, double b) { return flag(isTruthy(a) || isTruthy(b)); });
    NEXT();
opEq:
    binary([&](double a, double b) { return flag(a == b); });
    NEXT();
opNe:
    binary([&](double a, double b) { return flag(a != b); });
    NEXT();
opLt:
    binary([&](double a, double b) { return flag(a < b); });
    NEXT();
opLe:
    binary([&](double a, double b) { return flag(a <= b); });
    NEXT();
opGt:
    binary([&](double a, double b) { return flag(a > b); });
    NEXT();
opGe:
    binary([&](double a, double b) { return flag(a >= b); });
    NEXT();
opJump:
    ip = jumpTarget();
    NEXT();
opJumpIfFalse : {
    const std::uint8_t *const target = jumpTarget();
    need(1);
    if (!isTruthy(tos))
        ip = target;
    NEXT();
}
opPop:
    need(1);
    drop();
    NEXT();
opCallPure : {
    const std::uint16_t id = u16();
    const std::uint8_t argc = u8();
    called(argc, callPureBuiltin(id, arguments(id, argc), argc));
    NEXT();
}
opCallStateful : {
    const std::uint16_t id = u16();
    const std::uint16_t slot = u16();
    const std::uint8_t argc = u8();
    called(argc, callStatefulBuiltin(id, slot, state, in, arguments(id, argc), argc));
    NEXT();
}
opCallTimed : {
    const std::uint16_t id = u16();
    const std::uint8_t argc = u8();
    called(argc, callTimedBuiltin(id, in, arguments(id, argc), argc));
    NEXT();
}
opLoadLocal : {
    const std::uint16_t index = u16();
    if (index >= localCount) [[unlikely]]
        fail("local index out of range");
    push(locals[index]);
    NEXT();
}
opStoreLocal : {
    const std::uint16_t index = u16();
    if (index >= localCount) [[unlikely]]
        fail("local index out of range");
    need(1);
    locals[index] = tos;
    drop();
    NEXT();
}
opUnknown:
    fail("unknown opcode");

finished:
#undef NEXT
    if (sp == base)
        fail("expression left stack empty");
    return tos;
}

} // namespace

double runProgram(const CompiledProgram &program, EvalState &state, const EvalInputs &in)
{
    // A compiled program runs in its decoded form; a program that could fail, was assembled by
    // hand or is given too few inputs takes the checking path below, which fails exactly where
    // the bytes say.
    if (const DecodedProgram *decoded = program.decoded.get();
        decoded && in.count >= decoded->variablesNeeded && decoded->belongsTo(program))
        return runDecoded(*decoded, state, in);
    return runChecked(program, state, in);
}

} // namespace zk::expr
