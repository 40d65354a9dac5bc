#pragma once

#include "bytecode.h"
#include "compiledprogram.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zk::expr {

// One reachable instruction of verified bytecode, its operands read.
struct VerifiedInstruction
{
    std::size_t offset = 0;
    Opcode op {};
    std::uint16_t operand = 0; // index, id or byte target
    std::uint16_t slot = 0;
    std::uint8_t argc = 0;
};

// Bytecode checked once for the decoded machine: every path keeps the stack within
// decodedStackLimit and ends with a value, every operand is present and in range (a call names a
// builtin of its own kind and a stateful slot the program's counts hold), every jump goes forward
// and lands on an instruction, and no reachable instruction overlaps another.
struct VerifiedProgram
{
    std::vector<VerifiedInstruction> code; // the reachable instructions, in bytecode order
    // Per byte offset, the index in `code` of the instruction starting there, else -1; the end of
    // the bytecode (its final return) maps to code.size().
    std::vector<int> indexAt;
    std::size_t variablesNeeded = 0; // highest input index read, plus one
};

// Empty when the program cannot be run without the checking machine's own checks (it may fail,
// or needs more room than the decoded form keeps).
std::optional<VerifiedProgram> verifyProgram(const CompiledProgram &program);

} // namespace zk::expr
