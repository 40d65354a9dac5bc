// log22 files at the data logger's sizes: 60,000 rows of 200 channels (144 MB of payload). Each
// step beside the bare library work it wraps: addFrame beside one memcpy of the payload bytes,
// save beside LZ4_compress_HC level 9, decode and walk beside LZ4_decompress_safe and one pass
// over the payload, and the version-3 signature of 7 MB beside hmacSha256 alone.
#include "hmac.h"
#include "log22.h"
#include "logauth.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <lz4.h>
#include <lz4hc.h>
#include <memory>

namespace {

// Times building, saving, walking and signing synthetic telemetry logs, each against plain library
// work on the same bytes. One set of generated rows feeds everything: a full writer is filled from
// them, its save gives the image, and the decoded image gives the payload that the limits copy,
// compress or sum. The shared writer, image and payload are built on first use and then only read,
// so the call that first builds one has to stay outside the timed region.
constexpr int Rows = 60000;
constexpr int Channels = 200;

// Telemetry-like cells: slow sines, a few stepped values and some constant channels.
std::vector<log22::Entry> row(int r)
{
    std::vector<log22::Entry> entries(Channels);
    // The last digit of c picks the kind of cell, so 200 channels give 20 stepped, 20 constant and
    // 160 sines. With c = 10 and r = 1200, r / 500 is 2 and the cell is 12 % 7 = 5. Sines are
    // rounded to hundredths between -10 and 10.
    for (int c = 0; c < Channels; ++c) {
        double v;
        if (c % 10 == 0)
            v = double((r / 500 + c) % 7);
        else if (c % 10 == 1)
            v = 0.0;
        else
            v = std::round(1000.0 * std::sin(r * 0.001 * (c % 17 + 1) + c)) / 100.0;
        // Ids climb by 3 from 0x10000, so they are distinct and ascending within a row.
        entries[std::size_t(c)] = { std::uint32_t(0x10000 + c * 3), v };
    }
    return entries;
}

const log22::Writer &fullWriter()
{
    // The lambda fills the writer through addFrame once and still leaves the shared object const.
    // Timestamps run from 0 to 599,990 in steps of 10.
    static const log22::Writer writer = [] {
        log22::Writer w(0);
        for (int r = 0; r < Rows; ++r)
            w.addFrame(std::uint32_t(r * 10), row(r));
        return w;
    }();
    return writer;
}

// The payload bytes as the writer lays them out (the LZ4 of the saved image, decoded).
const std::vector<std::uint8_t> &payload()
{
    static const std::vector<std::uint8_t> bytes = [] {
        const std::vector<std::uint8_t> image = fullWriter().save();
        std::uint32_t size;
        // Bytes 5 to 8 hold the decoded size and the LZ4 block starts at 9. Offset 5 is not
        // aligned for a 32-bit read, hence the memcpy.
        std::memcpy(&size, image.data() + 5, 4);
        std::vector<std::uint8_t> out(size);
        LZ4_decompress_safe(reinterpret_cast<const char *>(image.data() + 9),
                            reinterpret_cast<char *>(out.data()), int(image.size() - 9), int(size));
        return out;
    }();
    return bytes;
}

const std::vector<std::uint8_t> &image()
{
    static const std::vector<std::uint8_t> bytes = fullWriter().save();
    return bytes;
}

void BM_AddFrame(benchmark::State &state)
{
    for (auto _ : state) {
        // addFrame is handed each row by move, so every round needs a fresh set, made with the
        // clock stopped.
        state.PauseTiming();
        std::vector<std::vector<log22::Entry>> rows;
        rows.reserve(Rows);
        for (int r = 0; r < Rows; ++r)
            rows.push_back(row(r));
        auto writer = std::make_unique<log22::Writer>(0);
        state.ResumeTiming();
        for (int r = 0; r < Rows; ++r)
            writer->addFrame(std::uint32_t(r * 10), std::move(rows[std::size_t(r)]));
        benchmark::DoNotOptimize(writer.get());
        // Tearing down the writer and the rows is kept out of the figure too.
        state.PauseTiming();
        writer.reset();
        rows = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload().size()));
}

void BM_AddFrameLimit_Memcpy(benchmark::State &state)
{
    const std::vector<std::uint8_t> &src = payload();
    for (auto _ : state) {
        // Plain new[] leaves the bytes uninitialised; make_unique would zero them and add a second
        // pass over the buffer.
        std::unique_ptr<std::uint8_t[]> dst(new std::uint8_t[src.size()]);
        std::memcpy(dst.get(), src.data(), src.size());
        // Nothing reads the copy, so these two calls keep the compiler from dropping the memcpy.
        benchmark::DoNotOptimize(dst.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(src.size()));
}

void BM_Save(benchmark::State &state)
{
    const log22::Writer &w = fullWriter();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.save());
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload().size()));
}

void BM_SaveLimit_Lz4Hc9(benchmark::State &state)
{
    const std::vector<std::uint8_t> &src = payload();
    // The bound is LZ4's worst case, so compression cannot run out of room. The buffer is
    // allocated once, outside the loop.
    const int capacity = LZ4_compressBound(int(src.size()));
    std::unique_ptr<char[]> dst(new char[std::size_t(capacity)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LZ4_compress_HC(reinterpret_cast<const char *>(src.data()),
                                                 dst.get(), int(src.size()), capacity, 9));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(src.size()));
}

void BM_DecodeAndWalk(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Constructing the Log, and building image() on the first round, happen while the clock is
        // stopped; seek and the walk over the frames are timed.
        log22::Log log(image());
        state.ResumeTiming();
        double sum = 0;
        log.seek(0);
        while (const log22::Frame *f = log.nextFrame())
            for (const log22::Entry &e : f->entries)
                sum += e.value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(payload().size()));
}

void BM_DecodeLimit_Lz4AndOnePass(benchmark::State &state)
{
    const std::vector<std::uint8_t> &img = image();
    const std::size_t size = payload().size();
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> dst(new std::uint8_t[size]);
        LZ4_decompress_safe(reinterpret_cast<const char *>(img.data() + 9),
                            reinterpret_cast<char *>(dst.get()), int(img.size() - 9), int(size));
        std::uint64_t sum = 0;
        // Adds whole 8-byte words, wrapping on overflow, and leaves out a tail shorter than 8
        // bytes: a size of 20 would read offsets 0 and 8.
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, dst.get() + i, 8);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

const std::vector<std::uint8_t> &sevenMegabytes()
{
    // Copies the first 7,340,032 bytes. The payload must be at least that long, so Rows and
    // Channels cannot shrink freely.
    static const std::vector<std::uint8_t> bytes(payload().begin(),
                                                 payload().begin() + 7 * 1024 * 1024);
    return bytes;
}

void BM_SignV3(benchmark::State &state)
{
    const auto &data = sevenMegabytes();
    std::uint8_t sig[32];
    for (auto _ : state) {
        logAuthSign(0x314C574C, data.data(), std::uint32_t(data.size()), sig);
        benchmark::DoNotOptimize(sig);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(data.size()));
}

void BM_VerifyV3(benchmark::State &state)
{
    const auto &data = sevenMegabytes();
    std::uint8_t sig[32];
    // Signed once before the loop with the same first argument, data and length that the check
    // receives, so only verification is timed.
    logAuthSign(0x314C574C, data.data(), std::uint32_t(data.size()), sig);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            logAuthVerify(0x314C574C, data.data(), std::uint32_t(data.size()), sig));
    state.SetBytesProcessed(state.iterations() * std::int64_t(data.size()));
}

void BM_SignLimit_HmacSha256(benchmark::State &state)
{
    const auto &data = sevenMegabytes();
    // The array also holds a terminating zero; passing 32 as the length keeps it out of the key.
    const char key[] = "0123456789abcdef0123456789abcdef";
    std::uint8_t mac[32];
    for (auto _ : state) {
        hmacSha256(key, 32, data.data(), std::uint32_t(data.size()), mac, 32);
        benchmark::DoNotOptimize(mac);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(data.size()));
}

} // namespace

// The rounds on the full payload are long, so their counts are fixed; the signature runs below let
// the library choose.
BENCHMARK(BM_AddFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddFrameLimit_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_SaveLimit_Lz4Hc9)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_DecodeAndWalk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeLimit_Lz4AndOnePass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SignV3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyV3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignLimit_HmacSha256)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
