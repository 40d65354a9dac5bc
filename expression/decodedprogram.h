#pragma once

#include "compiledprogram.h"
#include "evalinputs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zk::expr {

class EvalState;

// One instruction of the decoded form: operands already read, constants already looked up, jump
// targets turned into instruction indices.
struct DecodedInstruction
{
    std::uint8_t op = 0;
    std::uint8_t argc = 0;
    std::uint16_t index = 0; // input, local or builtin id
    std::uint16_t slot = 0;
    std::uint32_t target = 0;
    double constant = 0.0;
};

// A program checked once so that it can run without per-instruction checks: every path keeps the
// stack within bounds and ends with a value, every operand is present and in range (a call names
// a builtin of its own kind and a stateful slot the program's counts hold), every jump goes
// forward and lands on an instruction. Neighbouring instructions are fused where no jump lands
// between them.
// Only the checks that depend on the inputs remain, and they are made once per run.
// decodeProgram runs two passes: verifyProgram (bytecodeverifier.h) makes the checks and
// lowerProgram (decodedlowering.h) writes the decoded form.
struct DecodedProgram
{
    std::vector<DecodedInstruction> code;
    std::size_t variablesNeeded = 0; // highest input index read, plus one
    std::uint16_t localCount = 0;
    bool callsOut = false; // some instruction calls a builtin or the math library

    // What it was decoded from, so that a run can tell whether it still belongs to the program.
    const std::uint8_t *sourceCode = nullptr;
    std::size_t sourceSize = 0;
    const double *sourcePool = nullptr;
    std::size_t sourcePoolSize = 0;

    bool belongsTo(const CompiledProgram &program) const
    {
        return program.bytecode.data() == sourceCode && program.bytecode.size() == sourceSize
            && program.constantPool.data() == sourcePool
            && program.constantPool.size() == sourcePoolSize && program.localCount == localCount;
    }
};

inline constexpr std::size_t decodedStackLimit = 60;
inline constexpr std::size_t decodedLocalLimit = 32;

// Null when the program cannot be run without the machine's own checks (it may fail, or needs
// more room than the decoded form keeps); such programs keep running on the checking machine.
std::shared_ptr<const DecodedProgram> decodeProgram(const CompiledProgram &program);

// Runs a decoded program; the caller has made sure that inputs.count >= variablesNeeded.
double runDecoded(const DecodedProgram &program, EvalState &state, const EvalInputs &inputs);

} // namespace zk::expr
