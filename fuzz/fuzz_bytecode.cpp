// Hand-made bytecode, which runProgram takes from any caller: the checking machine must fail
// cleanly, and whatever the decoder accepts must run the same decoded as checked.
#include "compiledprogram.h"
#include "decodedprogram.h"
#include "evalstate.h"
#include "virtualmachine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace zk::expr;

namespace {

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

// Input: one byte of constant count (up to 15), one of local count, one of slots per stateful
// kind (up to 3), the constants as 8-byte doubles, then the bytecode.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t constants = data[0] & 0x0f;
    const std::uint16_t locals = data[1];
    const std::uint16_t slots = data[2] & 0x03;
    data += 3;
    size -= 3;
    if (size < constants * sizeof(double))
        return 0;

    CompiledProgram program;
    program.constantPool.resize(constants);
    if (constants != 0)
        std::memcpy(program.constantPool.data(), data, constants * sizeof(double));
    data += constants * sizeof(double);
    size -= constants * sizeof(double);
    program.bytecode.assign(data, data + size);
    program.localCount = locals;
    for (std::size_t k = 0; k < statefulKindCount; ++k)
        program.slotCounts[k] = slots;

    CompiledProgram decoded = program;
    decoded.decoded = decodeProgram(decoded);

    EvalState checkingState(program.slotCounts);
    EvalState decodedState(program.slotCounts);
    const double values[] = { 1.5, -2.0, 0.0, NAN, 3.0, -0.0, INFINITY, 1e-300 };
    for (std::size_t count : { std::size_t(8), std::size_t(2), std::size_t(0) }) {
        const EvalInputs in { values, count, 0.01, 2.5, 1.0 };
        const std::string checked = outcome(program, checkingState, in);
        if (decoded.decoded && outcome(decoded, decodedState, in) != checked)
            std::abort();
    }
    return 0;
}
