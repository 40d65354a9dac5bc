#pragma once

#include <cstddef>
#include <cstdint>

namespace zk::expr {

// Runs pure builtin `id` on `argc` arguments in source order. Throws std::runtime_error
// "unknown pure builtin" for an id that is not pure.
double callPureBuiltin(std::uint16_t id, const double *args, std::size_t argc);

// util.Piecewise: args[0] is x, then (x0, y0), (x1, y1), ... in ascending x.
double interpolatePiecewise(const double *args, std::size_t argc);

} // namespace zk::expr
