#pragma once

// The operations of the decoded form, shared by the lowering that produces them
// (decodedlowering.cpp) and the machine that runs them (decodedprogram.cpp). Internal to the
// expression library.

#include <cmath>
#include <cstdint>

namespace zk::expr {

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
enum DecodedOp : std::uint8_t {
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

} // namespace zk::expr
