#pragma once

#include "evalinputs.h"

#include <cstddef>
#include <cstdint>

namespace zk::expr {

// Runs timed builtin `id` (64 to 74) from its arguments and the run's totalTime and timeDelta.
// Throws std::runtime_error "unknown timed builtin" for any other id.
double callTimedBuiltin(std::uint16_t id, const EvalInputs &inputs, const double *args,
                        std::size_t argc);

// Fraction of the current period at time t: 0 for a frequency <= 0, else fmod(t * f, 1).
double phaseFraction(double t, double frequency);

std::uint32_t noiseHash(std::uint32_t x);

} // namespace zk::expr
