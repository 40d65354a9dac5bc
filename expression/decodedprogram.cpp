/*
 * Turns a compiled program into an array of decoded instructions and interprets that array with
 * computed gotos. decodeProgram does the one-time work, verification and then lowering, and gives
 * null when verification refuses the program. runDecoded picks one of two instances of the same
 * interpreter: one has the handlers that call out of line, the other has a trap in their place.
 * Within a run the instruction pointer, the stack pointer and the cached top value pass from
 * handler to handler, while EvalState carries the memory of stateful calls from one run to the
 * next. The handlers check no bounds themselves.
 */
#include "decodedprogram.h"

#include "bytecodeverifier.h"
#include "decodedlowering.h"
#include "decodedops.h"
#include "evalstate.h"
#include "purebuiltins.h"
#include "statefulbuiltins.h"
#include "timedbuiltins.h"

#include <algorithm>

namespace zk::expr {

// Two passes: the verifier decides whether the program may run without per-instruction checks,
// the lowering writes the decoded form of a program that may.
std::shared_ptr<const DecodedProgram> decodeProgram(const CompiledProgram &program)
{
    // An empty result means the program was refused. It must not reach the lowering, because the
    // decoded form runs without bounds checks.
    const std::optional<VerifiedProgram> verified = verifyProgram(program);
    if (!verified)
        return nullptr;
    return lowerProgram(program, *verified);
}

namespace {

// Each instance leaves the handlers of the other's table unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-label"
template<bool Calls>
[[gnu::noinline]] double runDecodedAs(const DecodedProgram &program, EvalState &state,
                                      const EvalInputs &in)
{
    // The array has a fixed size and just its first localCount entries are cleared. So localCount
    // may not exceed decodedLocalLimit, and an instruction that loaded a local at or past
    // localCount would read an indeterminate value.
    double locals[decodedLocalLimit];
    std::fill_n(locals, program.localCount, 0.0);

    // As in the checking machine: the top value lives in `tos`, the values below it from
    // stack[1] up, stack[0] takes the spill of an empty stack's `tos`. The decoder made sure that
    // no path needs more room than this or reads below the bottom.
    double stack[decodedStackLimit + 4];
    // sp points at the cell the next spill goes to, one past the values held in memory. From
    // empty, pushing 5 writes the dummy 0.0 to stack[0] and leaves sp at stack + 1 and tos at 5.
    // Pushing 7 then writes 5 to stack[1] and leaves sp at stack + 2 and tos at 7. An addition
    // takes b = 7 from tos and a = 5 from stack[1], and ends with sp at stack + 1 and tos at 12.
    double *sp = stack;
    double tos = 0.0;
    const double *const values = in.values;
    // Jump targets are indices counted from `code`, so this pointer stays fixed while ip moves.
    const DecodedInstruction *const code = program.code.data();
    const DecodedInstruction *ip = code;

    // A program that calls nothing out of line runs in the instance without those handlers,
    // which then needs no callee-saved registers; its table traps on them.
    // clang-format off
#define ZK_PICK_L(label) label
// The third argument of a ZK_BINARY_OPS entry selects one of these two macros by token pasting. L
// keeps the label in both tables, while C passes it through ZK_CALLS, so the instance without
// calls gets the trap there.
#define ZK_PICK_C(label) ZK_CALLS(label)
#define ZK_LABEL_UNARY(name, fn) ZK_CALLS(&&opCall##name),
// Five forms for each operator, differing in where a and b come from. The plain form takes b from
// tos and a from below it, K takes b from the instruction's constant, and V takes b from an input.
// VK and VV read both operands outside the stack, and VV keeps the second input's index in `slot`.
// The stack therefore shrinks by one for the plain form, keeps its depth for K and V, and grows by
// one for VK and VV.
#define ZK_LABEL_BINARY(name, expr, kind)                                                          \
    ZK_PICK_##kind(&&op##name), ZK_PICK_##kind(&&op##name##K), ZK_PICK_##kind(&&op##name##V),       \
    ZK_PICK_##kind(&&op##name##VK), ZK_PICK_##kind(&&op##name##VV),
// A comparison fused with its conditional jump: it jumps when the condition is false and goes on
// to the next instruction when it is true. Its stack operands are gone on both paths, two for the
// plain form and one for K and V. The handlers test !(cond) rather than the opposite comparison
// because of NaN: a < b is then false and the jump is taken, whereas a >= b would be false as
// well.
#define ZK_LABEL_COMPARE(name, cond) &&opBranch##name, &&opBranch##name##K, &&opBranch##name##V,
// The position of a label here is the opcode value that reaches it, so this order must match the
// numbering of the opcodes, including the five forms per binary operator and the three per
// comparison. A list longer than OpCount does not compile, but a shorter one compiles and leaves
// null entries at the end.
#define ZK_DISPATCH_TABLE                                                                          \
    {                                                                                              \
        &&opReturn, &&opConst, &&opLoadVar, &&opLoadLocal, &&opStoreLocal, &&opTimeDelta,          \
        &&opTotalTime, &&opPreviousResult, &&opNeg, &&opNot, &&opPop, &&opJump, &&opJumpIfFalse,   \
        &&opJumpIfFalsePop, ZK_CALLS(&&opCallPure), ZK_CALLS(&&opCallStateful),                    \
        ZK_CALLS(&&opCallTimed), ZK_CALLS(&&opLowPassK),                                           \
        ZK_UNARY_CALLS(ZK_LABEL_UNARY)                                                             \
        ZK_BINARY_OPS(ZK_LABEL_BINARY)                                                             \
        ZK_COMPARE_OPS(ZK_LABEL_COMPARE)                                                           \
    }
    const void *const *dispatch;
    // ZK_DISPATCH_TABLE is expanded where it is used, not where it is defined, so each branch gets
    // the ZK_CALLS in force at that point. One list thus yields both tables and their order cannot
    // drift apart.
    if constexpr (Calls) {
#define ZK_CALLS(label) label
        static const void *const table[OpCount] = ZK_DISPATCH_TABLE;
#undef ZK_CALLS
        dispatch = table;
    } else {
// The argument is dropped, so every entry wrapped in ZK_CALLS becomes the address of opTrap, while
// the other entries keep their own handler.
#define ZK_CALLS(label) &&opTrap
        static const void *const table[OpCount] = ZK_DISPATCH_TABLE;
#undef ZK_CALLS
        dispatch = table;
    }
#undef ZK_DISPATCH_TABLE
#undef ZK_LABEL_COMPARE
#undef ZK_LABEL_BINARY
#undef ZK_LABEL_UNARY
#undef ZK_PICK_C
#undef ZK_PICK_L
    // clang-format on

#define DISPATCH() goto *dispatch[ip->op]
// Nothing compares ip with the end of the code, so every path through the program has to reach
// opReturn. Each handler repeats the indirect jump instead of returning to a shared loop.
#define NEXT()                                                                                     \
    do {                                                                                           \
        ++ip;                                                                                      \
        DISPATCH();                                                                                \
    } while (false)
// Saves the old top before v replaces it, also when the stack is empty, which is why stack[0] has
// to exist. v is evaluated after sp has moved, so it must not read through sp; the handlers copy
// their operands into a and b first.
#define PUSH(v)                                                                                    \
    do {                                                                                           \
        *sp++ = tos;                                                                               \
        tos = (v);                                                                                 \
    } while (false)

    // The first instruction is fetched without a look at the size, so the code must hold at least
    // one instruction.
    DISPATCH();

opConst:
    PUSH(ip->constant);
    NEXT();
opLoadVar:
    PUSH(values[ip->index]);
    NEXT();
opLoadLocal:
    PUSH(locals[ip->index]);
    NEXT();
// The store consumes the value: the one below moves up into tos. If nothing lies below, tos gets
// the dummy back from stack[0].
opStoreLocal:
    locals[ip->index] = tos;
    tos = *--sp;
    NEXT();
opTimeDelta:
    PUSH(in.timeDelta);
    NEXT();
opTotalTime:
    PUSH(in.totalTime);
    NEXT();
opPreviousResult:
    PUSH(in.previousResult);
    NEXT();
opNeg:
    tos = -tos;
    NEXT();
opNot:
    tos = flag(!isTruthy(tos));
    NEXT();
opPop:
    tos = *--sp;
    NEXT();
// A taken jump uses DISPATCH and not NEXT, since the extra ++ip would skip the target instruction.
opJump:
    ip = code + ip->target;
    DISPATCH();
// The tested value stays in tos on both paths. The compiler counts on this for `and` and `or`,
// where the left operand may be the result, and emits a Pop where the value is not wanted.
opJumpIfFalse:
    if (!isTruthy(tos)) {
        ip = code + ip->target;
        DISPATCH();
    }
    NEXT();
opJumpIfFalsePop : {
    // The truth value has to be taken before the pop overwrites tos. After it both paths continue
    // with the tested value gone.
    const bool truth = isTruthy(tos);
    tos = *--sp;
    if (!truth) {
        ip = code + ip->target;
        DISPATCH();
    }
    NEXT();
}
// Writing tos to *sp puts the arguments side by side in memory, the last one at *sp. With argc = 3
// they lie at sp[-2], sp[-1] and sp[0]; sp then drops by 2 and the result takes their place in
// tos. With argc = 0 the same lines act as a push: the write saves the old top, sp rises by 1 and
// tos becomes the result.
opCallPure : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callPureBuiltin(ip->index, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
// The stack is handled as in opCallPure. The slot picks this call site's own record, so two calls
// of the same builtin do not share memory.
opCallStateful : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callStatefulBuiltin(ip->index, ip->slot, state, in, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
// Handled like a pure call, but the builtin also receives the inputs of this evaluation. It gets
// no EvalState, so it has no slot to keep anything in.
opCallTimed : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callTimedBuiltin(ip->index, in, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
// The sample is in tos and the second argument is in the instruction, so the result replaces tos
// and sp does not move. The step still works on the record that `slot` names.
opLowPassK:
    tos = lowPassStep(state, ip->slot, tos, ip->constant, in.timeDelta);
    NEXT();
// The argument and the result share tos, so these calls skip the spill and the argument array that
// the general call handlers need.
#define ZK_RUN_UNARY(name, fn)                                                                     \
    opCall##name : tos = fn(tos);                                                                  \
    NEXT();
    ZK_UNARY_CALLS(ZK_RUN_UNARY)
#undef ZK_RUN_UNARY

#define ZK_RUN_BINARY(name, expr, kind)                                                            \
    op##name:                                                                                      \
    {                                                                                              \
        const double b = tos;                                                                      \
        const double a = *--sp;                                                                    \
        tos = expr;                                                                                \
        NEXT();                                                                                    \
    }                                                                                              \
    op##name##K:                                                                                   \
    {                                                                                              \
        const double a = tos;                                                                      \
        const double b = ip->constant;                                                             \
        tos = expr;                                                                                \
        NEXT();                                                                                    \
    }                                                                                              \
    op##name##V:                                                                                   \
    {                                                                                              \
        const double a = tos;                                                                      \
        const double b = values[ip->index];                                                        \
        tos = expr;                                                                                \
        NEXT();                                                                                    \
    }                                                                                              \
    op##name##VK:                                                                                  \
    {                                                                                              \
        const double a = values[ip->index];                                                        \
        const double b = ip->constant;                                                             \
        PUSH(expr);                                                                                \
        NEXT();                                                                                    \
    }                                                                                              \
    op##name##VV:                                                                                  \
    {                                                                                              \
        const double a = values[ip->index];                                                        \
        const double b = values[ip->slot];                                                         \
        PUSH(expr);                                                                                \
        NEXT();                                                                                    \
    }
    ZK_BINARY_OPS(ZK_RUN_BINARY)
#undef ZK_RUN_BINARY

#define ZK_RUN_COMPARE(name, cond)                                                                 \
    opBranch##name:                                                                                \
    {                                                                                              \
        const double b = tos;                                                                      \
        const double a = sp[-1];                                                                   \
        sp -= 2;                                                                                   \
        tos = *sp;                                                                                 \
        if (!(cond)) {                                                                             \
            ip = code + ip->target;                                                                \
            DISPATCH();                                                                            \
        }                                                                                          \
        NEXT();                                                                                    \
    }                                                                                              \
    opBranch##name##K:                                                                             \
    {                                                                                              \
        const double a = tos;                                                                      \
        const double b = ip->constant;                                                             \
        tos = *--sp;                                                                               \
        if (!(cond)) {                                                                             \
            ip = code + ip->target;                                                                \
            DISPATCH();                                                                            \
        }                                                                                          \
        NEXT();                                                                                    \
    }                                                                                              \
    opBranch##name##V:                                                                             \
    {                                                                                              \
        const double a = tos;                                                                      \
        const double b = values[ip->index];                                                        \
        tos = *--sp;                                                                               \
        if (!(cond)) {                                                                             \
            ip = code + ip->target;                                                                \
            DISPATCH();                                                                            \
        }                                                                                          \
        NEXT();                                                                                    \
    }
    ZK_COMPARE_OPS(ZK_RUN_COMPARE)
#undef ZK_RUN_COMPARE

opTrap:
    // Reached through the table of the instance without calls. An instruction that needs a call
    // handler while callsOut is false stops the process here instead of running a wrong handler.
    // No handler above falls through to this point, as each ends in a jump.
    __builtin_trap();
opReturn:
#undef PUSH
#undef NEXT
#undef DISPATCH
    // The result is whatever tos holds; values still below it are simply dropped with the frame.
    return tos;
}
#pragma GCC diagnostic pop

} // namespace

// callsOut has to be true as soon as one instruction needs a handler wrapped in ZK_CALLS, since
// the other instance traps on it. The flag is read once per run, not per instruction.
double runDecoded(const DecodedProgram &program, EvalState &state, const EvalInputs &in)
{
    return program.callsOut ? runDecodedAs<true>(program, state, in)
                            : runDecodedAs<false>(program, state, in);
}

} // namespace zk::expr
