// Expression texts as users type them: lexer, parser, compiler, and a few runs of what compiles,
// on the decoded form and on the checking machine, which must agree.
#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace zk::expr;

namespace {

// A result or the error text, with every NaN alike.
std::string outcome(const CompiledProgram &program, EvalState &state, const EvalInputs &in)
{
    try {
        const double v = runProgram(program, state, in);
        return std::isnan(v) ? std::string("nan") : std::to_string(v);
    } catch (const std::runtime_error &e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const std::optional<ExprProgram> compiled
        = compileExpression(text, { "a", "b", "speed", "rpm" }, &error);
    if (!compiled) {
        if (error.empty())
            std::abort(); // a failure must say why
        return 0;
    }
    const CompiledProgram &program = *compiled->program();
    CompiledProgram checking = program;
    checking.decoded.reset();
    EvalState decodedState(program.slotCounts);
    EvalState checkingState(program.slotCounts);
    const double values[][4] = { { 1.5, -2.0, 30.0, 4000.0 },
                                 { 0.0, NAN, -0.0, INFINITY },
                                 { 1e308, -1e-308, 7.0, 7.0 } };
    double previous = 0.0;
    for (const auto &v : values) {
        const EvalInputs in { v, 4, 0.01, 1.0, previous };
        if (outcome(program, decodedState, in) != outcome(checking, checkingState, in))
            std::abort();
        previous = v[0];
    }
    return 0;
}
