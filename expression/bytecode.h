#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zk::expr {

// One instruction is an opcode byte followed directly by its operands: 16-bit operands are two
// bytes, little-endian, unaligned; an argument count is one unsigned byte. Jump targets are
// absolute byte offsets; a target equal to the bytecode length ends the run.
// Two-operand instructions pop b (the top), then a, and push the result of a op b.
enum class Opcode : std::uint8_t {
    Const = 1, // u16 constant index
    LoadVar = 2, // u16 input index
    TimeDelta = 3,
    TotalTime = 4,
    PreviousResult = 5,
    Add = 6,
    Sub = 7,
    Mul = 8,
    Div = 9,
    Mod = 10, // fmod: sign of a, b == 0 gives NaN
    Pow = 11,
    Neg = 12, // flips the sign bit in place
    Not = 13, // in place: 0.0 when true, else 1.0
    And = 14,
    Or = 15,
    Eq = 16,
    Ne = 17,
    Lt = 18,
    Le = 19,
    Gt = 20,
    Ge = 21,
    Jump = 22, // u16 target
    JumpIfFalse = 23, // u16 target; tests the top value without popping it
    Pop = 24,
    CallPure = 25, // u16 builtin id, u8 argc
    CallStateful = 26, // u16 builtin id, u16 slot, u8 argc
    CallTimed = 27, // u16 builtin id, u8 argc
    LoadLocal = 28, // u16 local index
    StoreLocal = 29, // u16 local index; pops
};

inline constexpr std::uint8_t firstOpcode = 1;
inline constexpr std::uint8_t lastOpcode = 29;

// Bytes of operands that follow the opcode byte; 0 for an opcode outside the set.
constexpr std::size_t operandBytes(Opcode op)
{
    switch (op) {
    case Opcode::Const:
    case Opcode::LoadVar:
    case Opcode::Jump:
    case Opcode::JumpIfFalse:
    case Opcode::LoadLocal:
    case Opcode::StoreLocal:
        return 2;
    case Opcode::CallPure:
    case Opcode::CallTimed:
        return 3;
    case Opcode::CallStateful:
        return 5;
    default:
        return 0;
    }
}

// A value is true when it is neither zero (of either sign) nor NaN.
inline bool isTruthy(double v)
{
    return v != 0.0 && !std::isnan(v);
}

} // namespace zk::expr
