#pragma once

#include <QtGlobal>
#include <optional>

namespace zelkor::platform {

// Processor times of the current process, in 100-nanosecond units.
struct ProcessTimes
{
    quint64 kernel = 0;
    quint64 user = 0;
};

struct ProcessMemory
{
    quint64 workingSetBytes = 0; // resident in physical memory
    quint64 committedBytes = 0; // private memory the process has committed
};

// The process accounting queries behind the process statistics.
class ProcessAccounting
{
public:
    virtual ~ProcessAccounting() = default;
    // A clock in 100-nanosecond units to measure intervals with.
    virtual quint64 wallClock() = 0;
    virtual ProcessTimes processTimes() = 0;
    // Empty when the counters cannot be read.
    virtual std::optional<ProcessMemory> memory() = 0;
};

// getrusage for the processor times, the monotonic clock (so setting the system clock cannot
// disturb an interval), /proc/self/statm for the resident set and VmData of /proc/self/status
// for the committed private memory.
class LinuxProcessAccounting : public ProcessAccounting
{
public:
    quint64 wallClock() override;
    ProcessTimes processTimes() override;
    std::optional<ProcessMemory> memory() override;
};

} // namespace zelkor::platform
