// Our SHA-256 and HMAC-SHA-256 beside Qt's on the same 7 MB buffer (the size of a large log file).
#include "hmac.h"
#include "sha2.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

// One buffer of 7,340,032 bytes, filled on the first call from a fixed seed, so all four
// benchmarks digest identical data. The size divides by 4, so the 32-bit fill reaches the last
// byte.
const QByteArray &input()
{
    static const QByteArray data = [] {
        QByteArray b(7 * 1024 * 1024, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(b.data()), b.size() / 4);
        return b;
    }();
    return data;
}

// 32 bytes, shorter than SHA-256's 64-byte block, so HMAC pads the key with zeros and does not
// hash it first.
const QByteArray key = "0123456789abcdef0123456789abcdef";

void BM_OurSha256(benchmark::State &state)
{
    const QByteArray &data = input();
    std::uint8_t out[32];
    for (auto _ : state) {
        sha256(data.constData(), data.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_QtSha256(benchmark::State &state)
{
    const QByteArray &data = input();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(data, QCryptographicHash::Sha256));
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_OurHmacSha256(benchmark::State &state)
{
    const QByteArray &data = input();
    std::uint8_t out[32];
    for (auto _ : state) {
        // The final 32 matches the size of out, so the two must change together.
        hmacSha256(key.constData(), key.size(), data.constData(), data.size(), out, 32);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_QtHmacSha256(benchmark::State &state)
{
    const QByteArray &data = input();
    // Qt takes the message before the key, the reverse of hmacSha256. Both are QByteArray, so a
    // swap would still compile.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256));
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(BM_OurSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurHmacSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtHmacSha256)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
