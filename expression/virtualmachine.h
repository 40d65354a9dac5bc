#pragma once

#include "compiledprogram.h"
#include "evalinputs.h"

namespace zk::expr {

class EvalState;

// Runs the program once; stateful builtins update `state`. Throws std::runtime_error with the
// user-visible message on a malformed program ("unknown opcode", "bytecode truncated", ...).
double runProgram(const CompiledProgram &program, EvalState &state, const EvalInputs &inputs);

} // namespace zk::expr
