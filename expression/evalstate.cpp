/*
 * Creates, moves and resets the memory that stateful call sites keep between evaluations. The
 * constructor sizes one list per slot kind from the compiler's counts, and reset restores the
 * records without changing those sizes. Both walk the lists through forEachList, while moving
 * names each list on its own.
 */
#include "evalstate.h"

#include <utility>

namespace zk::expr {

// The number passed with a list is its slot kind and must agree with the index the compiler counts
// under. A new list needs an entry here and another in moveFrom.
template<typename F> void EvalState::forEachList(F &&f)
{
    f(exponential, 0);
    f(movingAverage, 1);
    f(median, 2);
    f(rateOfChange, 3);
    f(schmitt, 4);
    f(delayedSchmitt, 5);
    f(lowPass, 6);
    f(deadband, 7);
    f(ramp, 8);
    f(peakHold, 9);
    f(previous, 10);
    f(holdWhile, 11);
    f(exponentialTau, 12);
    f(windowMin, 13);
    f(windowMax, 14);
    f(integrate, 15);
    f(differentiate, 16);
    f(timer, 17);
    f(latch, 18);
    f(rising, 19);
    f(falling, 20);
    f(edgeCount, 21);
}

EvalState::EvalState(const StatefulSlotCounts &counts)
    : m_counts(counts)
{
    // resize value-initializes the new records, so numbers start at 0 and flags at false. A kind
    // with no call sites gets an empty list.
    forEachList([&counts](auto &list, std::size_t k) { list.resize(counts[k]); });
}

// std::exchange leaves each source list empty, so the records have a single owner afterwards.
void EvalState::moveFrom(EvalState &other) noexcept
{
    m_counts = other.m_counts;
    // Pair each of our lists with the same list of the source.
    exponential = std::exchange(other.exponential, {});
    movingAverage = std::exchange(other.movingAverage, {});
    median = std::exchange(other.median, {});
    rateOfChange = std::exchange(other.rateOfChange, {});
    schmitt = std::exchange(other.schmitt, {});
    delayedSchmitt = std::exchange(other.delayedSchmitt, {});
    lowPass = std::exchange(other.lowPass, {});
    deadband = std::exchange(other.deadband, {});
    ramp = std::exchange(other.ramp, {});
    peakHold = std::exchange(other.peakHold, {});
    previous = std::exchange(other.previous, {});
    holdWhile = std::exchange(other.holdWhile, {});
    exponentialTau = std::exchange(other.exponentialTau, {});
    windowMin = std::exchange(other.windowMin, {});
    windowMax = std::exchange(other.windowMax, {});
    integrate = std::exchange(other.integrate, {});
    differentiate = std::exchange(other.differentiate, {});
    timer = std::exchange(other.timer, {});
    latch = std::exchange(other.latch, {});
    rising = std::exchange(other.rising, {});
    falling = std::exchange(other.falling, {});
    edgeCount = std::exchange(other.edgeCount, {});
}

EvalState::EvalState(EvalState &&other) noexcept
{
    moveFrom(other);
}

EvalState &EvalState::operator=(EvalState &&other) noexcept
{
    if (this != &other)
        moveFrom(other);
    return *this;
}

void EvalState::reset()
{
    forEachList([](auto &list, std::size_t) {
        using Record = typename std::decay_t<decltype(list)>::value_type;
        // Record {} suits both the structs and the plain number lists, where it is 0. A window
        // also loses its capacity.
        for (Record &record : list)
            record = Record {}; // a window's buffer is freed here too
    });
}

} // namespace zk::expr
