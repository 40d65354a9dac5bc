#pragma once

#include "statefulslotcounts.h"

#include <cstdint>
#include <vector>

namespace zk::expr {

struct HeldValue
{
    double value = 0.0;
    bool initialized = false;
};

// Ring of the last `capacity` samples; the stored samples are buffer[0 .. count - 1].
struct SampleWindow
{
    std::vector<double> buffer;
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::int32_t writeIndex = 0;
};

struct DelayedSchmittSlot
{
    std::int32_t state = 0;
    double onTimer = 0.0;
    double offTimer = 0.0;
};

struct EdgeCountSlot
{
    double count = 0.0;
    double previous = 0.0;
    bool initialized = false;
};

// The memory of one compiled expression's stateful call sites: one list per slot kind, in kind
// order, indexed by the slot number the compiler gave each call site.
class EvalState
{
public:
    EvalState() = default;
    explicit EvalState(const StatefulSlotCounts &counts);
    EvalState(EvalState &&other) noexcept;
    EvalState &operator=(EvalState &&other) noexcept;
    EvalState(const EvalState &) = delete;
    EvalState &operator=(const EvalState &) = delete;
    ~EvalState() = default;

    // Every record back to its initial value; list lengths stay, windows give up their storage.
    void reset();

    const StatefulSlotCounts &counts() const { return m_counts; }

    std::vector<HeldValue> exponential; // 0
    std::vector<SampleWindow> movingAverage; // 1
    std::vector<SampleWindow> median; // 2
    std::vector<HeldValue> rateOfChange; // 3
    std::vector<std::int32_t> schmitt; // 4
    std::vector<DelayedSchmittSlot> delayedSchmitt; // 5
    std::vector<HeldValue> lowPass; // 6
    std::vector<HeldValue> deadband; // 7
    std::vector<HeldValue> ramp; // 8
    std::vector<HeldValue> peakHold; // 9
    std::vector<HeldValue> previous; // 10
    std::vector<HeldValue> holdWhile; // 11
    std::vector<HeldValue> exponentialTau; // 12
    std::vector<SampleWindow> windowMin; // 13
    std::vector<SampleWindow> windowMax; // 14
    std::vector<double> integrate; // 15: calc.Integrate and calc.IntegrateClamped
    std::vector<HeldValue> differentiate; // 16
    std::vector<double> timer; // 17
    std::vector<HeldValue> latch; // 18
    std::vector<HeldValue> rising; // 19
    std::vector<HeldValue> falling; // 20
    std::vector<EdgeCountSlot> edgeCount; // 21

private:
    template<typename F> void forEachList(F &&f);
    void moveFrom(EvalState &other) noexcept;

    StatefulSlotCounts m_counts;
};

} // namespace zk::expr
