// The data logger at its working sizes, each step beside the bare work it wraps:
// - logValues on a full 60,000-row ring at 200 and 1,000 channels (half of them low-passed, a real
//   catalogue; 10,000 on request) beside a loop doing the same float stores and one column scan,
//   and while the ring fills at 1,000 and 10,000 channels, each repetition in new pages;
// - getSeries over the whole ring and getRecentSeries over 10 s, 8 traces, beside a bare loop
//   over the same floats (the plots' budget is one 16 ms frame);
// - emitHistoricValues at 1,000 channels with the cursor at the oldest row beside 1,000 bare
//   binary searches of the timestamps;
// - a whole-ring save of 60,000 rows x 200 channels beside the log22 writer on the same frames
//   (the GUI thread waits for the whole save), and its load beside a bare walk of the log.
#include "benchcatalogue.h"
#include "datalogger.h"
#include "freshpages.h"
#include "log22.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int Rows = DataLogger::LiveCapacity;
constexpr ZelkorId::Raw FirstId = 0x01000000;

ChannelManager *catalogue()
{
    static BenchCatalogue c(10000, [](int i) {
        return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, "
                              "lowpass_frequency_hz, is_event, is_string, is_runtime, "
                              "never_stale, access_level) VALUES (%1, 1, 'c%2', %3, 0, 0, "
                              "1, 0, 0)")
            .arg(FirstId | ZelkorId::Raw(i))
            .arg(i)
            .arg(i % 2 ? 5.0 : 0.0);
    });
    return c.manager.get();
}

// Telemetry-like values: slow sines, stepped and constant channels.
double cell(int row, int channel)
{
    if (channel % 10 == 0)
        return double((row / 500 + channel) % 7);
    if (channel % 10 == 1)
        return 0.0;
    return std::round(1000.0 * std::sin(row * 0.001 * (channel % 17 + 1) + channel)) / 100.0;
}

LiveValueList batchFor(int row, int channels)
{
    LiveValueList b;
    b.reserve(channels);
    for (int c = 0; c < channels; ++c)
        b.append({ ZelkorId(FirstId | ZelkorId::Raw(c)), QVariant(cell(row, c)) });
    return b;
}

// A logger whose ring is full: rows every 10 ms (100 Hz).
std::unique_ptr<DataLogger> fullLogger(int channels)
{
    auto logger = std::make_unique<DataLogger>(catalogue());
    for (int r = 0; r < Rows; ++r) {
        logger->logValues(qulonglong(10 + r * 10), batchFor(r, channels));
        if (r % 1024 == 0)
            QCoreApplication::processEvents(); // the queued newValuesLogged
    }
    QCoreApplication::processEvents();
    return logger;
}

DataLogger &sharedLogger(int channels)
{
    static std::unique_ptr<DataLogger> logger;
    static int held = 0;
    if (held != channels) {
        logger.reset();
        logger = fullLogger(channels);
        held = channels;
    }
    return *logger;
}

void BM_LogValues(benchmark::State &state)
{
    const int channels = int(state.range(0));
    DataLogger &logger = sharedLogger(channels);
    const LiveValueList b = batchFor(7, channels);
    // Times continue from the ring's newest row across the runs of this function, so the rows
    // stay in time order.
    auto t = qulonglong(logger.newestRecordedData());
    int n = 0;
    for (auto _ : state) {
        logger.logValues(t += 10, b);
        if (++n % 1024 == 0)
            QCoreApplication::processEvents();
    }
}

// logValues while the ring fills, the same number of rows at each width (a full ring of 10,000
// channels would take 4.8 GB): the cost per value shows how the logger scales with the width.
void BM_LogValuesFilling(benchmark::State &state)
{
    const int channels = int(state.range(0));
    returnFreePagesToTheSystem();
    DataLogger logger(catalogue());
    const LiveValueList b = batchFor(7, channels);
    qulonglong t = 0;
    int n = 0;
    for (auto _ : state) {
        logger.logValues(t += 10, b);
        if (++n % 1024 == 0)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
}

// The same stores without the logger: hold every column, write each pair's two cells, scan one
// column for its range.
void BM_LogValuesLimit_Stores(benchmark::State &state)
{
    const int channels = int(state.range(0));
    std::vector<std::vector<float>> data(std::size_t(channels), std::vector<float>(Rows, 1.0f));
    std::vector<std::vector<float>> raw = data;
    std::vector<float> held(std::size_t(channels), 2.0f);
    std::vector<float> values(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c)
        values[std::size_t(c)] = float(cell(7, c));
    int row = 0;
    int refresh = 0;
    for (auto _ : state) {
        row = row + 1 == Rows ? 0 : row + 1;
        for (std::size_t c = 0; c < data.size(); ++c) {
            data[c][std::size_t(row)] = held[c];
            raw[c][std::size_t(row)] = held[c];
        }
        for (std::size_t c = 0; c < data.size(); ++c) {
            data[c][std::size_t(row)] = values[c];
            raw[c][std::size_t(row)] = values[c];
            held[c] = values[c];
        }
        refresh = refresh + 1 == channels ? 0 : refresh + 1;
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        for (float v : data[std::size_t(refresh)]) {
            if (std::isnan(v))
                continue;
            lo = std::min(lo, double(v));
            hi = std::max(hi, double(v));
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::ClobberMemory();
    }
}

void BM_GetSeriesFullRing_8Traces(benchmark::State &state)
{
    DataLogger &logger = sharedLogger(200);
    std::vector<float> out;
    const TimestampMs start = logger.oldestRecordedData();
    const TimestampMs end = logger.newestRecordedData();
    for (auto _ : state) {
        for (int trace = 0; trace < 8; ++trace) {
            logger.getSeries(FirstId | ZelkorId::Raw(trace * 3 + 2), start, end, 1000, out, true);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void BM_GetRecentSeries10s_8Traces(benchmark::State &state)
{
    DataLogger &logger = sharedLogger(200);
    std::vector<float> out;
    const TimestampMs end = logger.newestRecordedData();
    for (auto _ : state) {
        for (int trace = 0; trace < 8; ++trace) {
            logger.getRecentSeries(FirstId | ZelkorId::Raw(trace * 3 + 2), end, 10000, out, true);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

// The same walk over bare float and timestamp vectors.
void seriesLimit(benchmark::State &state, int rows)
{
    std::vector<std::vector<float>> columns(8, std::vector<float>(Rows));
    std::vector<TimestampMs> times(Rows);
    for (int r = 0; r < Rows; ++r) {
        times[std::size_t(r)] = 10 + r * 10;
        for (int c = 0; c < 8; ++c)
            columns[std::size_t(c)][std::size_t(r)] = float(cell(r, c * 3 + 2));
    }
    const TimestampMs end = times.back();
    std::vector<float> out;
    for (auto _ : state) {
        for (const std::vector<float> &column : columns) {
            out.clear();
            out.reserve(2 * Rows);
            for (int r = Rows - rows; r < Rows; ++r) {
                const float v = column[std::size_t(r)];
                if (std::isnan(v))
                    continue;
                out.push_back(float(times[std::size_t(r)] - end));
                out.push_back(v);
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
}

void BM_SeriesLimit_FullRing_8Traces(benchmark::State &state)
{
    seriesLimit(state, Rows);
}

void BM_SeriesLimit_10s_8Traces(benchmark::State &state)
{
    seriesLimit(state, 1000);
}

void BM_EmitHistoricValues_1000(benchmark::State &state)
{
    DataLogger &logger = sharedLogger(1000);
    const TimestampMs cursor = logger.oldestRecordedData();
    for (auto _ : state)
        logger.emitHistoricValues(cursor);
}

void BM_EmitHistoricLimit_1000BinarySearches(benchmark::State &state)
{
    std::vector<TimestampMs> times(Rows);
    for (int r = 0; r < Rows; ++r)
        times[std::size_t(r)] = 10 + r * 10;
    const TimestampMs cursor = times.front();
    for (auto _ : state) {
        for (int c = 0; c < 1000; ++c) {
            auto it = std::lower_bound(times.begin(), times.end(), cursor + c % 2);
            benchmark::DoNotOptimize(it);
        }
    }
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString savedPath()
{
    return scratch().filePath(QStringLiteral("ring.dlf"));
}

void BM_SaveWholeRing_200(benchmark::State &state)
{
    DataLogger &logger = sharedLogger(200);
    for (auto _ : state) {
        if (!logger.saveToFile(savedPath()))
            state.SkipWithError("save failed");
    }
}

// The writer on the same frames, built beforehand.
void BM_SaveLimit_Log22Writer_200(benchmark::State &state)
{
    std::vector<log22::Frame> frames(Rows);
    for (int r = 0; r < Rows; ++r) {
        frames[std::size_t(r)].time = std::uint32_t(r * 10);
        for (int c = 0; c < 200; ++c)
            frames[std::size_t(r)].entries.push_back(
                { FirstId | ZelkorId::Raw(c), double(float(cell(r, c))) });
    }
    for (auto _ : state) {
        log22::Writer writer(0);
        for (const log22::Frame &f : frames)
            writer.addFrame(f.time, f.entries);
        const std::vector<std::uint8_t> image = writer.save();
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_LoadWholeRing_200(benchmark::State &state)
{
    if (!QFile::exists(savedPath()))
        sharedLogger(200).saveToFile(savedPath());
    DataLogger logger(catalogue());
    for (auto _ : state) {
        if (!logger.loadFromFile(savedPath()))
            state.SkipWithError("load failed");
    }
}

// Reading the file and walking every frame of it once, without the logger.
void BM_LoadLimit_ReadAndWalk_200(benchmark::State &state)
{
    if (!QFile::exists(savedPath()))
        sharedLogger(200).saveToFile(savedPath());
    for (auto _ : state) {
        QFile file(savedPath());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        log22::Log log(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        double sum = 0;
        if (log.isValid()) {
            while (const log22::Frame *f = log.nextFrame()) {
                for (const log22::Entry &e : f->entries)
                    sum += e.value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// Grouped by ring size so that each full ring is built once.
BENCHMARK(BM_LogValues)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogValuesLimit_Stores)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSeriesFullRing_8Traces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesLimit_FullRing_8Traces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetRecentSeries10s_8Traces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeriesLimit_10s_8Traces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWholeRing_200)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_SaveLimit_Log22Writer_200)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_LoadWholeRing_200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadLimit_ReadAndWalk_200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogValues)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogValuesLimit_Stores)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmitHistoricValues_1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogValuesFilling)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmitHistoricLimit_1000BinarySearches)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the logger posts newValuesLogged to its event loop
    // A full ring of 10,000 channels holds 4.8 GB and takes tens of seconds to fill: only on
    // request. Beside BM_LogValues/1000 it gives the per-value cost of a wrapping ring, where no
    // row reaches a page for the first time.
    if (qEnvironmentVariableIsSet("ZK_BENCH_FULL_RING_10000"))
        benchmark::RegisterBenchmark("BM_LogValues", BM_LogValues)
            ->Arg(10000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
