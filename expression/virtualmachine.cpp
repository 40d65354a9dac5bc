#include "virtualmachine.h"

#include "builtincatalogue.h"
#include "bytecode.h"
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
    std::vector<double> &heap = overflow().stack;
    const bool onHeap = stack == heap.data();
    if (heap.size() < capacity * 2)
        heap.resize(capacity * 2); // keeps the values when they already live there
    if (!onHeap)
        std::copy_n(stack, n + 1, heap.data());
    return { heap.data(), heap.size() };
}

} // namespace

double runProgram(const CompiledProgram &program, EvalState &state, const EvalInputs &in)
{
    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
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

    // The top value lives in `tos`; value k below it lives at stack[k + 1], so that stack[0]
    // absorbs the spill of the meaningless `tos` of an empty stack. `n` counts the values.
    double inlineStack[inlineStackSize];
    double *stack = inlineStack;
    std::size_t capacity = inlineStackSize;
    std::size_t n = 0;
    double tos = 0.0;

    const auto grow = [&] {
        const GrownStack grown = growStack(stack, n, capacity);
        stack = grown.stack;
        capacity = grown.capacity;
    };
    const auto push = [&](double v) {
        if (n + 1 >= capacity) [[unlikely]]
            grow();
        stack[n++] = tos;
        tos = v;
    };
    const auto need = [&](std::size_t count) {
        if (n < count) [[unlikely]]
            fail("evaluation stack underflow");
    };
    const auto drop = [&] { tos = stack[--n]; };

    std::size_t pc = 0;
    const auto u16 = [&]() -> std::uint16_t {
        if (size - pc < 2) [[unlikely]]
            fail("bytecode truncated");
        const std::uint16_t v = std::uint16_t(code[pc] | (code[pc + 1] << 8));
        pc += 2;
        return v;
    };
    const auto u8 = [&]() -> std::uint8_t {
        if (size - pc < 1) [[unlikely]]
            fail("bytecode truncated");
        return code[pc++];
    };
    const auto jumpTarget = [&]() -> std::size_t {
        const std::size_t target = u16();
        if (target > size) [[unlikely]]
            fail("jump target out of range");
        return target;
    };

    // Arguments in source order, read in place from the stack once the top value is spilled.
    // Hand-made bytecode that passes fewer arguments than a builtin reads gets NaN for the
    // missing ones instead of whatever lies past them.
    double padded[16];
    const auto arguments = [&](std::uint16_t id, std::size_t argc) -> const double * {
        need(argc);
        stack[n] = tos;
        const double *args = stack + (n - argc + 1);
        const std::size_t reads = id < builtinCount ? builtinInfo(id).maxArgs : 0;
        if (argc >= reads) [[likely]]
            return args;
        std::copy_n(args, argc, padded);
        std::fill(padded + argc, padded + reads, std::numeric_limits<double>::quiet_NaN());
        return padded;
    };
    const auto called = [&](std::size_t argc, double result) {
        // The spill in `arguments` left every value below the arguments in place.
        n = n - argc + 1;
        tos = result;
        if (n + 1 >= capacity) [[unlikely]]
            grow();
    };
    const auto binary = [&](auto op) {
        need(2);
        tos = op(stack[n - 1], tos);
        --n;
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
        if (pc >= size)                                                                            \
            goto finished;                                                                         \
        const std::uint8_t op = code[pc++];                                                        \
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
    pc = jumpTarget();
    NEXT();
opJumpIfFalse : {
    const std::size_t target = jumpTarget();
    need(1);
    if (!isTruthy(tos))
        pc = target;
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
    if (n == 0)
        fail("expression left stack empty");
    return tos;
}

} // namespace zk::expr
