#include "decodedprogram.h"

#include "builtincatalogue.h"
#include "bytecode.h"
#include "compiledprogram.h"
#include "evalstate.h"
#include "purebuiltins.h"
#include "statefulbuiltins.h"
#include "timedbuiltins.h"

#include <algorithm>
#include <cmath>

namespace zk::expr {

namespace {

// The two-operand instructions: name, result from a (below) and b (top), and C when the result
// needs a call into the math library, else L.
#define ZK_BINARY_OPS(X)                                                                           \
    X(Add, a + b, L)                                                                               \
    X(Sub, a - b, L)                                                                               \
    X(Mul, a *b, L)                                                                                \
    X(Div, a / b, L)                                                                               \
    X(Mod, std::fmod(a, b), C)                                                                     \
    X(Pow, std::pow(a, b), C)                                                                      \
    X(And, flag(isTruthy(a) && isTruthy(b)), L)                                                    \
    X(Or, flag(isTruthy(a) || isTruthy(b)), L)                                                     \
    X(Eq, flag(a == b), L)                                                                         \
    X(Ne, flag(a != b), L)                                                                         \
    X(Lt, flag(a < b), L)                                                                          \
    X(Le, flag(a <= b), L)                                                                         \
    X(Gt, flag(a > b), L)                                                                          \
    X(Ge, flag(a >= b), L)

// Comparisons that can decide a branch directly: name and condition.
#define ZK_COMPARE_OPS(X)                                                                          \
    X(Eq, a == b)                                                                                  \
    X(Ne, a != b)                                                                                  \
    X(Lt, a < b)                                                                                   \
    X(Le, a <= b)                                                                                  \
    X(Gt, a > b)                                                                                   \
    X(Ge, a >= b)

// Pure builtins that are one math library call on their only argument.
#define ZK_UNARY_CALLS(X)                                                                          \
    X(Sin, std::sin)                                                                               \
    X(Cos, std::cos)                                                                               \
    X(Sqrt, std::sqrt)                                                                             \
    X(Abs, std::fabs)                                                                              \
    X(Exp, std::exp)                                                                               \
    X(Log, std::log)

// Decoded operations. For a binary op X: X takes both operands from the stack, XK takes b from
// the instruction's constant and XV from input `index`; XVK and XVV push input `index` op the
// constant or input `slot`. BranchX pops its operands and jumps to
// `target` unless the comparison holds; it stands for a comparison, JumpIfFalse and Pop whose
// target is a Pop.
// clang-format off
enum Op : std::uint8_t {
    OpReturn,
    OpConst,
    OpLoadVar,
    OpLoadLocal,
    OpStoreLocal,
    OpTimeDelta,
    OpTotalTime,
    OpPreviousResult,
    OpNeg,
    OpNot,
    OpPop,
    OpJump,
    OpJumpIfFalse,
    OpJumpIfFalsePop,
    OpCallPure,
    OpCallStateful,
    OpCallTimed,
    OpLowPassK, // filter.LowPass with a constant cutoff; `constant` is the time constant
#define ZK_ENUM_UNARY(name, fn) OpCall##name,
    ZK_UNARY_CALLS(ZK_ENUM_UNARY)
#undef ZK_ENUM_UNARY
#define ZK_ENUM_BINARY(name, expr, kind) Op##name, Op##name##K, Op##name##V, Op##name##VK, Op##name##VV,
    ZK_BINARY_OPS(ZK_ENUM_BINARY)
#undef ZK_ENUM_BINARY
#define ZK_ENUM_COMPARE(name, cond) OpBranch##name, OpBranch##name##K, OpBranch##name##V,
    ZK_COMPARE_OPS(ZK_ENUM_COMPARE)
#undef ZK_ENUM_COMPARE
    OpCount
};
// clang-format on

inline double flag(bool b)
{
    return b ? 1.0 : 0.0;
}

bool isBinary(Opcode op)
{
    return (op >= Opcode::Add && op <= Opcode::Pow) || (op >= Opcode::And && op <= Opcode::Ge);
}

bool isCompare(Opcode op)
{
    return op >= Opcode::Eq && op <= Opcode::Ge;
}

// Position of a binary opcode in ZK_BINARY_OPS, of a comparison in ZK_COMPARE_OPS.
int binaryIndex(Opcode op)
{
    return op <= Opcode::Pow ? int(op) - int(Opcode::Add) : int(op) - int(Opcode::And) + 6;
}

int compareIndex(Opcode op)
{
    return int(op) - int(Opcode::Eq);
}

struct Raw
{
    std::size_t offset = 0;
    Opcode op {};
    std::uint16_t operand = 0; // index, id or byte target
    std::uint16_t slot = 0;
    std::uint8_t argc = 0;
};

std::uint16_t read16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

std::shared_ptr<const DecodedProgram> decodeProgram(const CompiledProgram &program)
{
    const std::uint8_t *const code = program.bytecode.data();
    const std::size_t size = program.bytecode.size();
    if (size == 0 || program.localCount > decodedLocalLimit)
        return nullptr;

    // Stack depth before each reachable instruction; every path must agree on it.
    std::vector<int> depthAt(size + 1, -1);
    std::vector<std::pair<std::size_t, int>> work { { 0, 0 } };
    std::size_t variablesNeeded = 0;
    const auto reach = [&](std::size_t offset, int depth) { work.emplace_back(offset, depth); };
    while (!work.empty()) {
        const auto [offset, depth] = work.back();
        work.pop_back();
        if (offset == size) {
            if (depth < 1)
                return nullptr; // would end with an empty stack
            continue;
        }
        if (depthAt[offset] >= 0) {
            if (depthAt[offset] != depth)
                return nullptr;
            continue;
        }
        depthAt[offset] = depth;
        const std::uint8_t byte = code[offset];
        if (byte < firstOpcode || byte > lastOpcode)
            return nullptr;
        const Opcode op = Opcode(byte);
        const std::size_t next = offset + 1 + operandBytes(op);
        if (next > size)
            return nullptr;
        const std::uint8_t *operands = code + offset + 1;
        int pops = 0;
        int pushes = 0;
        switch (op) {
        case Opcode::Const:
            if (read16(operands) >= program.constantPool.size())
                return nullptr;
            pushes = 1;
            break;
        case Opcode::LoadVar:
            variablesNeeded = std::max(variablesNeeded, std::size_t(read16(operands)) + 1);
            pushes = 1;
            break;
        case Opcode::LoadLocal:
            if (read16(operands) >= program.localCount)
                return nullptr;
            pushes = 1;
            break;
        case Opcode::StoreLocal:
            if (read16(operands) >= program.localCount)
                return nullptr;
            pops = 1;
            break;
        case Opcode::TimeDelta:
        case Opcode::TotalTime:
        case Opcode::PreviousResult:
            pushes = 1;
            break;
        case Opcode::Neg:
        case Opcode::Not:
            pops = pushes = 1;
            break;
        case Opcode::Pop:
            pops = 1;
            break;
        case Opcode::Jump:
        case Opcode::JumpIfFalse: {
            const std::size_t target = read16(operands);
            if (target > size || target <= offset)
                return nullptr; // only forward jumps, so that every run ends
            if (op == Opcode::JumpIfFalse) {
                if (depth < 1)
                    return nullptr;
                reach(next, depth);
            }
            reach(target, depth);
            continue;
        }
        case Opcode::CallPure:
        case Opcode::CallTimed:
        case Opcode::CallStateful: {
            const std::uint16_t id = read16(operands);
            const std::uint8_t argc = operands[op == Opcode::CallStateful ? 4 : 2];
            if (id >= builtinCount || argc < builtinInfo(id).minArgs)
                return nullptr;
            // A call of the wrong kind, or a slot the program's state does not have, fails at
            // run time; such programs stay on the checking machine.
            const BuiltinKind kind = op == Opcode::CallPure ? BuiltinKind::Pure
                : op == Opcode::CallTimed                   ? BuiltinKind::Timed
                                                            : BuiltinKind::Stateful;
            if (builtinInfo(id).kind != kind)
                return nullptr;
            if (op == Opcode::CallStateful) {
                const int slotKind = statefulSlotKind(id);
                if (slotKind < 0
                    || read16(operands + 2) >= program.slotCounts[std::size_t(slotKind)])
                    return nullptr;
            }
            pops = argc;
            pushes = 1;
            break;
        }
        default: // the two-operand instructions
            pops = 2;
            pushes = 1;
            break;
        }
        if (depth < pops)
            return nullptr;
        const int after = depth - pops + pushes;
        if (std::size_t(after) > decodedStackLimit)
            return nullptr;
        reach(next, after);
    }

    // The reachable instructions in order; none may overlap another.
    std::vector<Raw> raw;
    std::vector<int> rawIndex(size + 1, -1);
    for (std::size_t offset = 0; offset < size; ++offset) {
        if (depthAt[offset] < 0)
            continue;
        if (!raw.empty()) {
            const Raw &last = raw.back();
            if (offset < last.offset + 1 + operandBytes(last.op))
                return nullptr;
        }
        Raw r;
        r.offset = offset;
        r.op = Opcode(code[offset]);
        const std::uint8_t *operands = code + offset + 1;
        if (operandBytes(r.op) >= 2)
            r.operand = read16(operands);
        if (r.op == Opcode::CallStateful) {
            r.slot = read16(operands + 2);
            r.argc = operands[4];
        } else if (r.op == Opcode::CallPure || r.op == Opcode::CallTimed) {
            r.argc = operands[2];
        }
        rawIndex[offset] = int(raw.size());
        raw.push_back(r);
    }
    const int rawCount = int(raw.size());
    rawIndex[size] = rawCount; // the end of the bytecode is the final return

    std::vector<bool> isTarget(std::size_t(rawCount) + 1, false);
    for (const Raw &r : raw) {
        if (r.op == Opcode::Jump || r.op == Opcode::JumpIfFalse)
            isTarget[std::size_t(rawIndex[r.operand])] = true;
    }
    const auto fusable = [&](int i) { return i < rawCount && !isTarget[std::size_t(i)]; };
    // A JumpIfFalse at i followed by a Pop, whose target is a Pop: both paths drop the tested
    // value, so the pair can pop first and jump past the target's Pop.
    const auto popBranch = [&](int i) -> int {
        if (!fusable(i) || !fusable(i + 1) || raw[std::size_t(i)].op != Opcode::JumpIfFalse
            || raw[std::size_t(i + 1)].op != Opcode::Pop)
            return -1;
        const int target = rawIndex[raw[std::size_t(i)].operand];
        if (target >= rawCount || raw[std::size_t(target)].op != Opcode::Pop)
            return -1;
        return target + 1;
    };

    auto decoded = std::make_shared<DecodedProgram>();
    decoded->variablesNeeded = variablesNeeded;
    decoded->localCount = program.localCount;
    decoded->sourceCode = code;
    decoded->sourceSize = size;
    decoded->sourcePool = program.constantPool.data();
    decoded->sourcePoolSize = program.constantPool.size();

    std::vector<int> newIndex(std::size_t(rawCount) + 1, -1);
    std::vector<int> rawTarget; // per decoded instruction: raw index jumped to, or -1
    const auto emit = [&](int first, DecodedInstruction ins, int target) {
        newIndex[std::size_t(first)] = int(decoded->code.size());
        decoded->code.push_back(ins);
        rawTarget.push_back(target);
    };

    for (int i = 0; i < rawCount;) {
        const Raw &r = raw[std::size_t(i)];
        DecodedInstruction ins;
        ins.index = r.operand;
        ins.slot = r.slot;
        ins.argc = r.argc;

        if (r.op == Opcode::Const && fusable(i + 1)
            && raw[std::size_t(i + 1)].op == Opcode::CallStateful
            && raw[std::size_t(i + 1)].operand == builtin::FilterLowPass
            && raw[std::size_t(i + 1)].argc == 2) {
            ins.op = OpLowPassK;
            ins.constant = lowPassTimeConstant(program.constantPool[r.operand]);
            ins.slot = raw[std::size_t(i + 1)].slot;
            emit(i, ins, -1);
            i += 2;
            continue;
        }
        // Input op constant, input op input: one push instead of two, unless the comparison
        // would rather decide a branch.
        if (r.op == Opcode::LoadVar && fusable(i + 1) && fusable(i + 2)
            && (raw[std::size_t(i + 1)].op == Opcode::Const
                || raw[std::size_t(i + 1)].op == Opcode::LoadVar)
            && isBinary(raw[std::size_t(i + 2)].op)
            && !(isCompare(raw[std::size_t(i + 2)].op) && popBranch(i + 3) >= 0)) {
            const Raw &second = raw[std::size_t(i + 1)];
            const bool constant = second.op == Opcode::Const;
            if (constant)
                ins.constant = program.constantPool[second.operand];
            else
                ins.slot = second.operand;
            ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(raw[std::size_t(i + 2)].op)
                                  + (constant ? 3 : 4));
            emit(i, ins, -1);
            i += 3;
            continue;
        }
        if ((r.op == Opcode::Const || r.op == Opcode::LoadVar) && fusable(i + 1)
            && isBinary(raw[std::size_t(i + 1)].op)) {
            const Opcode binary = raw[std::size_t(i + 1)].op;
            const bool constant = r.op == Opcode::Const;
            if (constant)
                ins.constant = program.constantPool[r.operand];
            const int branchTarget = isCompare(binary) ? popBranch(i + 2) : -1;
            if (branchTarget >= 0) {
                ins.op = std::uint8_t(OpBranchEq + 3 * compareIndex(binary) + (constant ? 1 : 2));
                emit(i, ins, branchTarget);
                i += 4;
            } else {
                ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(binary) + (constant ? 1 : 2));
                emit(i, ins, -1);
                i += 2;
            }
            continue;
        }
        if (isCompare(r.op)) {
            const int branchTarget = popBranch(i + 1);
            if (branchTarget >= 0) {
                ins.op = std::uint8_t(OpBranchEq + 3 * compareIndex(r.op));
                emit(i, ins, branchTarget);
                i += 3;
                continue;
            }
        }
        if (r.op == Opcode::JumpIfFalse) {
            const int branchTarget = popBranch(i);
            if (branchTarget >= 0) {
                ins.op = OpJumpIfFalsePop;
                emit(i, ins, branchTarget);
                i += 2;
                continue;
            }
        }

        int target = -1;
        switch (r.op) {
        case Opcode::Const:
            ins.op = OpConst;
            ins.constant = program.constantPool[r.operand];
            break;
        case Opcode::LoadVar:
            ins.op = OpLoadVar;
            break;
        case Opcode::LoadLocal:
            ins.op = OpLoadLocal;
            break;
        case Opcode::StoreLocal:
            ins.op = OpStoreLocal;
            break;
        case Opcode::TimeDelta:
            ins.op = OpTimeDelta;
            break;
        case Opcode::TotalTime:
            ins.op = OpTotalTime;
            break;
        case Opcode::PreviousResult:
            ins.op = OpPreviousResult;
            break;
        case Opcode::Neg:
            ins.op = OpNeg;
            break;
        case Opcode::Not:
            ins.op = OpNot;
            break;
        case Opcode::Pop:
            ins.op = OpPop;
            break;
        case Opcode::Jump:
            ins.op = OpJump;
            target = rawIndex[r.operand];
            break;
        case Opcode::JumpIfFalse:
            ins.op = OpJumpIfFalse;
            target = rawIndex[r.operand];
            break;
        case Opcode::CallPure:
            ins.op = OpCallPure;
            if (r.argc == 1) {
                switch (r.operand) {
#define ZK_DECODE_UNARY(name, fn)                                                                  \
    case builtin::Math##name:                                                                      \
        ins.op = OpCall##name;                                                                     \
        break;
                    ZK_UNARY_CALLS(ZK_DECODE_UNARY)
#undef ZK_DECODE_UNARY
                default:
                    break;
                }
            }
            break;
        case Opcode::CallStateful:
            ins.op = OpCallStateful;
            break;
        case Opcode::CallTimed:
            ins.op = OpCallTimed;
            break;
        default:
            ins.op = std::uint8_t(OpAdd + 5 * binaryIndex(r.op));
            break;
        }
        emit(i, ins, target);
        ++i;
    }
    newIndex[std::size_t(rawCount)] = int(decoded->code.size());
    decoded->code.push_back(DecodedInstruction { OpReturn });
    rawTarget.push_back(-1);

    for (std::size_t k = 0; k < decoded->code.size(); ++k) {
        if (rawTarget[k] < 0)
            continue;
        const int target = newIndex[std::size_t(rawTarget[k])];
        if (target < 0)
            return nullptr; // a jump into a fused group; cannot happen with the checks above
        decoded->code[k].target = std::uint32_t(target);
    }
    for (const DecodedInstruction &ins : decoded->code) {
        const std::uint8_t op = ins.op;
        if ((op >= OpCallPure && op < OpAdd) || (op >= OpMod && op < OpAnd))
            decoded->callsOut = true;
    }
    return decoded;
}

namespace {

// Each instance leaves the handlers of the other's table unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-label"
template<bool Calls>
[[gnu::noinline]] double runDecodedAs(const DecodedProgram &program, EvalState &state,
                                      const EvalInputs &in)
{
    double locals[decodedLocalLimit];
    std::fill_n(locals, program.localCount, 0.0);

    // As in the checking machine: the top value lives in `tos`, the values below it from
    // stack[1] up, stack[0] takes the spill of an empty stack's `tos`. The decoder made sure that
    // no path needs more room than this or reads below the bottom.
    double stack[decodedStackLimit + 4];
    double *sp = stack;
    double tos = 0.0;
    const double *const values = in.values;
    const DecodedInstruction *const code = program.code.data();
    const DecodedInstruction *ip = code;

    // A program that calls nothing out of line runs in the instance without those handlers,
    // which then needs no callee-saved registers; its table traps on them.
    // clang-format off
#define ZK_PICK_L(label) label
#define ZK_PICK_C(label) ZK_CALLS(label)
#define ZK_LABEL_UNARY(name, fn) ZK_CALLS(&&opCall##name),
#define ZK_LABEL_BINARY(name, expr, kind)                                                          \
    ZK_PICK_##kind(&&op##name), ZK_PICK_##kind(&&op##name##K), ZK_PICK_##kind(&&op##name##V),       \
    ZK_PICK_##kind(&&op##name##VK), ZK_PICK_##kind(&&op##name##VV),
#define ZK_LABEL_COMPARE(name, cond) &&opBranch##name, &&opBranch##name##K, &&opBranch##name##V,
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
    if constexpr (Calls) {
#define ZK_CALLS(label) label
        static const void *const table[OpCount] = ZK_DISPATCH_TABLE;
#undef ZK_CALLS
        dispatch = table;
    } else {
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
#define NEXT()                                                                                     \
    do {                                                                                           \
        ++ip;                                                                                      \
        DISPATCH();                                                                                \
    } while (false)
#define PUSH(v)                                                                                    \
    do {                                                                                           \
        *sp++ = tos;                                                                               \
        tos = (v);                                                                                 \
    } while (false)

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
opJump:
    ip = code + ip->target;
    DISPATCH();
opJumpIfFalse:
    if (!isTruthy(tos)) {
        ip = code + ip->target;
        DISPATCH();
    }
    NEXT();
opJumpIfFalsePop : {
    const bool truth = isTruthy(tos);
    tos = *--sp;
    if (!truth) {
        ip = code + ip->target;
        DISPATCH();
    }
    NEXT();
}
opCallPure : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callPureBuiltin(ip->index, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
opCallStateful : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callStatefulBuiltin(ip->index, ip->slot, state, in, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
opCallTimed : {
    const std::size_t argc = ip->argc;
    *sp = tos;
    const double *args = sp - argc + 1;
    const double result = callTimedBuiltin(ip->index, in, args, argc);
    sp = sp - argc + 1;
    tos = result;
    NEXT();
}
opLowPassK:
    tos = lowPassStep(state, ip->slot, tos, ip->constant, in.timeDelta);
    NEXT();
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
    __builtin_trap();
opReturn:
#undef PUSH
#undef NEXT
#undef DISPATCH
    return tos;
}
#pragma GCC diagnostic pop

} // namespace

double runDecoded(const DecodedProgram &program, EvalState &state, const EvalInputs &in)
{
    return program.callsOut ? runDecodedAs<true>(program, state, in)
                            : runDecodedAs<false>(program, state, in);
}

} // namespace zk::expr
