// The data logger's save of a full ring (60,000 rows) on its worker, beside the bare work it
// cannot avoid: LZ4_compress_HC at level 9 of the same payload bytes. While the worker runs, the
// main thread turns its event loop with a 100 ms timer, as the window does; the counters give the
// longest gap between two turns (a save on the main thread stalls it for the whole save) and, for
// rings above one file's cap, the number of files written.
#include "datalogger.h"
#include "log22.h"
#include "logfilesave.h"
#include "logfiletask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <lz4hc.h>
#include <map>
#include <memory>

namespace {

constexpr int Rows = DataLogger::LiveCapacity;

// Telemetry-like cells, as in bench_log22: slow sines, stepped values and constant channels.
double cell(int r, int c)
{
    if (c % 10 == 0)
        return double((r / 500 + c) % 7);
    if (c % 10 == 1)
        return 0.0;
    return std::round(1000.0 * std::sin(r * 0.001 * (c % 17 + 1) + c)) / 100.0;
}

DataLogger &ring(int channels)
{
    static std::map<int, std::unique_ptr<DataLogger>> rings;
    std::unique_ptr<DataLogger> &logger = rings[channels];
    if (!logger) {
        logger = std::make_unique<DataLogger>(nullptr);
        QList<std::pair<ZelkorId, QVariant>> batch;
        for (int c = 0; c < channels; ++c)
            batch.append({ ZelkorId(ZelkorId::Raw(0x10000 + c * 3)), 0.0 });
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < channels; ++c)
                batch[c].second = cell(r, c);
            logger->logValues(qulonglong(r * 10), batch);
        }
        logger->set_recordNewData(false);
    }
    return *logger;
}

void BM_SaveOnWorker(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const DataLogger &logger = ring(channels);
    QTemporaryDir dir;
    qint64 longestGap = 0;
    qsizetype files = 0;
    for (auto _ : state) {
        const std::optional<DataLogger::SaveSelection> all = logger.selectAll();
        std::unique_ptr<LogFileTask> task
            = LogFileTask::save(logger, *all, dir.filePath(QStringLiteral("ring.dlf")));
        QEventLoop loop;
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &loop,
                         [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
        QObject::connect(task.get(), &LogFileTask::finished, &loop, &QEventLoop::quit);
        timer.start();
        loop.exec();
        longestGap = std::max(longestGap, sinceTurn.elapsed());
        if (!task->saveResult().ok)
            state.SkipWithError(qPrintable(task->saveResult().error));
        files = task->saveResult().files.size();
    }
    state.counters["longest_gap_ms"] = double(longestGap);
    state.counters["files"] = double(files);
}

// The same save on the calling thread: the stall a window had before.
void BM_SaveOnCallingThread(benchmark::State &state)
{
    const DataLogger &logger = ring(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.saveToFile(dir.filePath(QStringLiteral("ring.dlf"))));
}

// The limit: LZ4_compress_HC level 9 of payloads of the same frames, one per file written.
void BM_SaveLimit_Lz4Hc9(benchmark::State &state)
{
    const DataLogger &logger = ring(int(state.range(0)));
    const std::optional<DataLogger::SaveSelection> all = logger.selectAll();
    std::vector<std::vector<std::uint8_t>> payloads;
    for (const LogFileSave::Part &part :
         LogFileSave::planParts(logger, *all, LogFileSave::MaxPartPayload, nullptr)) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(std::size_t(part.payloadBytes));
        logger.visitSelectedRows(*all, part.from, part.count,
                                 [&](TimestampMs t, std::vector<log22::Entry> &entries) {
                                     const auto n = std::uint16_t(entries.size());
                                     const auto time = std::uint32_t(t - part.origin);
                                     bytes.push_back(0xAA);
                                     for (int i = 0; i < 4; ++i)
                                         bytes.push_back(std::uint8_t(time >> (8 * i)));
                                     bytes.push_back(std::uint8_t(n));
                                     bytes.push_back(std::uint8_t(n >> 8));
                                     for (const log22::Entry &e : entries)
                                         for (int i = 0; i < 4; ++i)
                                             bytes.push_back(std::uint8_t(e.id >> (8 * i)));
                                     for (const log22::Entry &e : entries) {
                                         std::uint64_t v;
                                         std::memcpy(&v, &e.value, 8);
                                         for (int i = 0; i < 8; ++i)
                                             bytes.push_back(std::uint8_t(v >> (8 * i)));
                                     }
                                 });
        payloads.push_back(std::move(bytes));
    }
    for (auto _ : state) {
        for (const std::vector<std::uint8_t> &p : payloads) {
            const int n = int(p.size());
            std::unique_ptr<char[]> out(new char[std::size_t(LZ4_compressBound(n))]);
            benchmark::DoNotOptimize(LZ4_compress_HC(reinterpret_cast<const char *>(p.data()),
                                                     out.get(), n, LZ4_compressBound(n), 9));
        }
    }
}

} // namespace

BENCHMARK(BM_SaveOnWorker)->Arg(200)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SaveOnCallingThread)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SaveLimit_Lz4Hc9)->Arg(200)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the worker's end is delivered through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
