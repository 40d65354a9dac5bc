#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zk::expr {

inline constexpr std::size_t statefulKindCount = 22;

// How many call sites of each stateful kind a program has; kind k sizes list k of an EvalState.
struct StatefulSlotCounts
{
    std::array<std::uint16_t, statefulKindCount> counts {};

    std::uint16_t &operator[](std::size_t k) { return counts[k]; }
    std::uint16_t operator[](std::size_t k) const { return counts[k]; }
    friend bool operator==(const StatefulSlotCounts &, const StatefulSlotCounts &) = default;
};

// The slot kind of a stateful builtin id (31 to 53): calc.Integrate and calc.IntegrateClamped
// share kind 15. -1 for any other id.
constexpr int statefulSlotKind(std::uint16_t id)
{
    if (id >= 31 && id <= 46)
        return id - 31;
    if (id == 47)
        return 15;
    if (id >= 48 && id <= 53)
        return id - 32;
    return -1;
}

} // namespace zk::expr
