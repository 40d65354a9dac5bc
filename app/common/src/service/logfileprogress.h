#pragma once

#include <QtGlobal>
#include <atomic>

// How far a log file save or load has come, in work units, written by the worker and read from any
// thread. Compression is one call with no progress of its own: while it runs, the units it covers
// are estimated from the time it is expected to take.
class LogFileProgress
{
public:
    // 0 to 1.
    double fraction() const;
    // Estimated time left, -1 while there is too little to go on.
    qint64 remainingMs() const;

    void begin(qint64 totalUnits);
    void add(qint64 units) { m_done.fetch_add(units); }
    void beginCompression(qint64 units, double expectedMs);
    void endCompression();

private:
    std::atomic<qint64> m_total { 0 };
    std::atomic<qint64> m_done { 0 };
    std::atomic<qint64> m_startedMs { -1 };
    std::atomic<qint64> m_compressUnits { 0 };
    std::atomic<qint64> m_compressStartMs { -1 };
    std::atomic<double> m_compressExpectedMs { 0 };
};
