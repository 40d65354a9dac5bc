#pragma once

#include "evalinputs.h"
#include "evalstate.h"

#include <cstddef>
#include <cstdint>

namespace zk::expr {

class EvalState;

// Runs stateful builtin `id` on record `slot` of its kind's list in `state`. Of the inputs only
// timeDelta is read. Throws std::runtime_error "unknown stateful builtin" for an id outside 31 to
// 53, and "stateful slot out of range" when the state was not built for the program.
double callStatefulBuiltin(std::uint16_t id, std::uint16_t slot, EvalState &state,
                           const EvalInputs &inputs, const double *args, std::size_t argc);

// filter.LowPass in two halves, so that a caller whose cutoff is a constant can work out the
// time constant once: 1 / (cutoff * 2 pi), the cutoff at least 0.001 Hz.
double lowPassTimeConstant(double cutoff);
// Throws std::runtime_error "stateful slot out of range".
[[noreturn]] void failStatefulSlot();
// One step of filter.LowPass on record `slot`; inline so that the decoded machine's fused call
// costs no extra call.
inline double lowPassStep(EvalState &state, std::uint16_t slot, double x, double timeConstant,
                          double timeDelta)
{
    if (slot >= state.lowPass.size()) [[unlikely]]
        failStatefulSlot();
    HeldValue &h = state.lowPass[slot];
    const double dt = timeDelta > 0.0 ? timeDelta : 0.01;
    const double alpha = dt / (timeConstant + dt);
    if (!h.initialized) {
        h.value = x;
        h.initialized = true;
    }
    const double y = h.value + alpha * (x - h.value);
    h.value = y;
    return y;
}

// The window length a builtin's n argument asks for: truncated toward zero, then limited to
// 1..1024; NaN, infinities and anything outside the signed 32-bit range give 1.
std::int32_t windowLength(double n);

} // namespace zk::expr
