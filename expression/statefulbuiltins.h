#pragma once

#include "evalinputs.h"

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
// One step of filter.LowPass on record `slot`; throws like callStatefulBuiltin for a bad slot.
double lowPassStep(EvalState &state, std::uint16_t slot, double x, double timeConstant,
                   double timeDelta);

// The window length a builtin's n argument asks for: truncated toward zero, then limited to
// 1..1024; NaN, infinities and anything outside the signed 32-bit range give 1.
std::int32_t windowLength(double n);

} // namespace zk::expr
