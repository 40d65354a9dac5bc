/*
 * Reads the process's times through system calls and its memory through two /proc files,
 * converting times to 100 ns units and memory to bytes. The memory query gives a result only if
 * both files can be read and parsed.
 */
#include "processaccounting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zelkor::platform {

namespace {

quint64 to100ns(const timeval &time)
{
    // 2 s and 500 µs give 20,000,000 + 5,000 = 20,005,000 units.
    return quint64(time.tv_sec) * 10'000'000u + quint64(time.tv_usec) * 10u;
}

// Reads a small /proc file into `buffer` (NUL-terminated) without allocating.
bool readProcFile(const char *path, char *buffer, size_t size)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t used = 0;
    // One byte stays free for the terminating NUL; a longer file is cut to size - 1 bytes.
    while (used + 1 < size) {
        const ssize_t got = ::read(fd, buffer + used, size - 1 - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        used += size_t(got);
    }
    ::close(fd);
    buffer[used] = '\0';
    return used > 0;
}

} // namespace

quint64 LinuxProcessAccounting::wallClock()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 10'000'000u + quint64(now.tv_nsec) / 100u;
}

ProcessTimes LinuxProcessAccounting::processTimes()
{
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return {};
    return { to100ns(usage.ru_stime), to100ns(usage.ru_utime) };
}

std::optional<ProcessMemory> LinuxProcessAccounting::memory()
{
    char buffer[4096];
    if (!readProcFile("/proc/self/statm", buffer, sizeof buffer))
        return std::nullopt;
    unsigned long long sizePages = 0;
    unsigned long long residentPages = 0;
    // The total size is parsed only to reach the second field, the resident pages.
    if (std::sscanf(buffer, "%llu %llu", &sizePages, &residentPages) != 2)
        return std::nullopt;
    const long pageSize = ::sysconf(_SC_PAGESIZE);

    if (!readProcFile("/proc/self/status", buffer, sizeof buffer))
        return std::nullopt;
    // The leading newline ties the match to the start of a line; the 8 skipped below is the length
    // of "\nVmData:".
    const char *data = std::strstr(buffer, "\nVmData:");
    unsigned long long dataKiB = 0;
    if (!data || std::sscanf(data + 8, "%llu", &dataKiB) != 1)
        return std::nullopt;

    // statm counts pages and VmData is in KiB, hence the different factors.
    return ProcessMemory { residentPages * quint64(pageSize > 0 ? pageSize : 4096),
                           dataKiB * 1024u };
}

} // namespace zelkor::platform
