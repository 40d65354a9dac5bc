#pragma once

#include <cstddef>

namespace zk::expr {

// What one evaluation hands to the machine. `values` follows the compile-time name list.
struct EvalInputs
{
    const double *values = nullptr;
    std::size_t count = 0;
    double timeDelta = 0.0; // seconds since the previous evaluation
    double totalTime = 0.0; // seconds of running time
    double previousResult = 0.0;
};

} // namespace zk::expr
