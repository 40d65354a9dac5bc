// Sealing and opening a 1 MB document part beside its limit: the same LZ4 compression and
// decompression of the same bytes without cipher and tag around them.
#include "packagecodec.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cstring>
#include <lz4.h>

namespace {

// Stands in for a 1 MB serialised document part: repetitive records of names and numbers.
QByteArray documentPart()
{
    QByteArray text;
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += QByteArray("channel ") + QByteArray::number(i)
            + " rpm 0 12000 warn 11500 decimals 0 colour #ff8800;";
    // The loop stops only once the text has reached 1,048,576 bytes, so the last record can run
    // past that; the cut gives all four benchmarks exactly the same input.
    text.truncate(1024 * 1024);
    return text;
}

// data() first detaches a buffer shared with another QByteArray, so writes through the pointer
// reach b alone. The pointer holds until b is resized or reassigned.
std::uint8_t *u8(QByteArray &b)
{
    return reinterpret_cast<std::uint8_t *>(b.data());
}

void BM_SealBlob(benchmark::State &state)
{
    QByteArray data = documentPart();
    QByteArray out(PackageCodec::sealedBlobBound(data.size()), '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PackageCodec::sealBlob(u8(data), data.size(), u8(out), out.size()));
    // Counts the plain bytes, not the sealed ones, as the LZ4 benchmarks do, so the rates compare
    // directly.
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_Lz4Compress(benchmark::State &state)
{
    const QByteArray data = documentPart();
    // For 1,048,576 bytes the bound is 1,052,704, enough even for input that doesn't compress.
    QByteArray out(LZ4_compressBound(data.size()), '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LZ4_compress_default(data.constData(), out.data(), data.size(), out.size()));
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_VerifyAndOpenBlob(benchmark::State &state)
{
    QByteArray data = documentPart();
    QByteArray sealed(PackageCodec::sealedBlobBound(data.size()), '\0');
    // The return value is taken as the sealed length, which cuts off the unused rest of the bound
    // before verifying and opening.
    sealed.truncate(PackageCodec::sealBlob(u8(data), data.size(), u8(sealed), sealed.size()));
    QByteArray work = sealed;
    QByteArray out(data.size(), '\0');
    for (auto _ : state) {
        state.PauseTiming();
        // openBlob gets a writable pointer, so every pass starts from a fresh copy, made off the
        // clock. The first work.data() detaches work from sealed, which stays intact as the
        // source.
        std::memcpy(work.data(), sealed.constData(), sealed.size());
        state.ResumeTiming();
        const bool ok = PackageCodec::verifyBlob(u8(work), work.size());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(
            PackageCodec::openBlob(u8(work), work.size(), u8(out), out.size()));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_Lz4Decompress(benchmark::State &state)
{
    const QByteArray data = documentPart();
    QByteArray compressed(LZ4_compressBound(data.size()), '\0');
    // LZ4_decompress_safe needs the exact compressed length; with the spare bytes left on it would
    // return an error.
    compressed.truncate(
        LZ4_compress_default(data.constData(), compressed.data(), data.size(), compressed.size()));
    QByteArray out(data.size(), '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LZ4_decompress_safe(compressed.constData(), out.data(), compressed.size(), out.size()));
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(BM_SealBlob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lz4Compress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerifyAndOpenBlob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lz4Decompress)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
