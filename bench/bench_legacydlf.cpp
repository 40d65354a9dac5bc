// A legacy DLF recording of about 100 MB unpacked (200,000 rows of 120 channels) parsed beside
// one memcpy of its unpacked bytes; the parse should stay above 300 MB/s.
#include "../tests/logformats/capnpwords.h"
#include "legacydlf.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// With 120 channels of 4-byte floats this makes 96 MB of values, plus 1.6 MB of timestamps.
constexpr int Rows = 200000;
constexpr int Channels = 120;

const capnpwords::Words &unpacked()
{
    static const capnpwords::Words words = [] {
        std::vector<std::uint64_t> timestamps(Rows);
        for (int r = 0; r < Rows; ++r)
            timestamps[std::size_t(r)] = 1700000000000ull + std::uint64_t(r) * 10;
        std::vector<capnpwords::Channel> channels(Channels);
        for (int c = 0; c < Channels; ++c) {
            channels[std::size_t(c)].id = std::uint32_t(0x10000 + c);
            auto &v = channels[std::size_t(c)].values;
            v.resize(Rows);
            // Every eighth channel (0, 8, up to 112, 15 in all) stays zero, the rest are sines.
            // Packing shrinks zero bytes, so the input mixes long zero runs with dense words.
            for (int r = 0; r < Rows; ++r)
                v[std::size_t(r)]
                    = c % 8 == 0 ? 0.0f : float(std::sin(r * 0.001 * (c + 1)) * 100.0);
        }
        return capnpwords::frame({ capnpwords::dataLogSegment(timestamps, channels) });
    }();
    return words;
}

// The packed form is what the parser reads. It is made once, before any timed loop.
const std::vector<std::uint8_t> &file()
{
    static const std::vector<std::uint8_t> bytes = capnpwords::pack(unpacked());
    return bytes;
}

void BM_LegacyDlfParse(benchmark::State &state)
{
    const auto &f = file();
    for (auto _ : state) {
        // A new log on each pass, so the parse starts empty and its allocations and their release
        // are timed too.
        DataLog log;
        if (!legacyDlfParse(f.data(), f.size(), log))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(log.channels.data());
    }
    // Counts unpacked bytes, 8 to a word, not the packed size, so the rate compares directly with
    // the memcpy.
    state.SetBytesProcessed(state.iterations() * std::int64_t(unpacked().size() * 8));
    state.counters["packedMB"] = double(f.size()) / 1e6;
}

void BM_LegacyDlfLimit_Memcpy(benchmark::State &state)
{
    const auto &w = unpacked();
    const std::size_t bytes = w.size() * 8;
    for (auto _ : state) {
        // Plain new[] leaves the bytes unset; make_unique would zero them first and add a second
        // write over the whole buffer.
        std::unique_ptr<std::uint8_t[]> dst(new std::uint8_t[bytes]);
        std::memcpy(dst.get(), w.data(), bytes);
        benchmark::DoNotOptimize(dst.get());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

} // namespace

// Five passes are fixed here, so the library does not pick a count by itself.
BENCHMARK(BM_LegacyDlfParse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LegacyDlfLimit_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
