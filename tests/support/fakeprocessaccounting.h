#pragma once

#include "platform/processaccounting.h"

namespace zktest {

// Process counters set by the test; `memoryFails` makes the memory query fail.
class FakeProcessAccounting : public zelkor::platform::ProcessAccounting
{
public:
    quint64 wallClock() override { return now; }
    zelkor::platform::ProcessTimes processTimes() override { return times; }
    std::optional<zelkor::platform::ProcessMemory> memory() override
    {
        if (memoryFails)
            return std::nullopt;
        return counters;
    }

    // Moves the clock on by `elapsed` with `busy` of it spent running (user time).
    void advance(quint64 elapsed, quint64 busy)
    {
        now += elapsed;
        times.user += busy;
    }

    quint64 now = 1'000'000;
    zelkor::platform::ProcessTimes times;
    zelkor::platform::ProcessMemory counters;
    bool memoryFails = false;
};

} // namespace zktest
