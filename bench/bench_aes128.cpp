// Our AES-128-CTR beside OpenSSL's EVP alone on the same 1 MB buffer. The class runs on EVP
// itself, so the figure is the cost of its interface: context set-up and counter bookkeeping.
#include "aes128.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#ifdef ZK_BENCH_HAVE_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

// A multiple of four, so that the 32-bit fill below covers the buffer exactly: 1,048,576 / 4 =
// 262,144 words.
constexpr int Size = 1024 * 1024;
const std::uint8_t key[16] = { 0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                               0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c };
const std::uint8_t iv[16] = { 0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7,
                              0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff };

// The fixed seed gives both benchmarks the same bytes on every run.
QByteArray input()
{
    QByteArray b(Size, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(b.data()), Size / 4);
    return b;
}

void BM_OurAesCtr(benchmark::State &state)
{
    QByteArray data = input();
    for (auto _ : state) {
        // Constructed and initialised inside the loop, so key set-up is part of each measured
        // pass. The transform works in place: each pass takes the previous pass's output as its
        // input.
        Aes128 aes;
        aes.init(key, iv);
        aes.ctrTransform(reinterpret_cast<std::uint8_t *>(data.data()), data.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * Size);
}
BENCHMARK(BM_OurAesCtr)->Unit(benchmark::kMicrosecond);

#ifdef ZK_BENCH_HAVE_OPENSSL
void BM_OpenSslEvpAesCtr(benchmark::State &state)
{
    QByteArray data = input();
    // One spare block beyond the input, the margin EVP asks for with block ciphers in general; CTR
    // itself writes exactly as many bytes as it reads.
    QByteArray out(Size + 16, '\0');
    // Allocated once outside the timed loop; the init call in the loop sets key and counter afresh
    // for each pass.
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int len = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key, iv);
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                          reinterpret_cast<const unsigned char *>(data.constData()), Size);
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * Size);
}
BENCHMARK(BM_OpenSslEvpAesCtr)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
