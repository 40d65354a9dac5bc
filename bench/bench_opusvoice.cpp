// One 20 ms voice frame through the voice client's codec beside the bare libopus calls with the
// same settings. Both must stay far below the 20 ms a frame lasts.
#include "opusvoicecodec.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <opus/opus.h>
#include <vector>

namespace {

// Encodes and decodes one synthetic frame over and over, through OpusVoiceCodec and through
// libopus directly. The frame mixes two tones whose amplitudes add up to at most 9000, well inside
// 16 bits. bareEncoder serves the direct encode benchmark and also encodedFrame, whose packet goes
// to both decode benchmarks, so they work on input made the same way.
std::vector<qint16> voiceLikeFrame()
{
    std::vector<qint16> pcm(OpusVoiceCodec::FrameSamples);
    for (int i = 0; i < OpusVoiceCodec::FrameSamples; ++i) {
        const double t = double(i) / OpusVoiceCodec::SampleRate;
        pcm[i] = qint16(6000.0 * std::sin(2 * std::numbers::pi * 220.0 * t)
                        + 3000.0 * std::sin(2 * std::numbers::pi * 1250.0 * t));
    }
    return pcm;
}

OpusEncoder *bareEncoder()
{
    int error = OPUS_OK;
    OpusEncoder *e = opus_encoder_create(16000, 1, OPUS_APPLICATION_VOIP, &error);
    // The encode comparison holds only while these settings match those of the codec class, so a
    // change there belongs here too. At 40000 bit/s a 20 ms frame aims at 800 bits, or 100 bytes.
    opus_encoder_ctl(e, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(e, OPUS_SET_LSB_DEPTH(16));
    opus_encoder_ctl(e, OPUS_SET_DTX(1));
    opus_encoder_ctl(e, OPUS_SET_BITRATE(40000));
    return e;
}

void BM_EncodeFrame_Ours(benchmark::State &state)
{
    OpusVoiceCodec codec;
    codec.create(true);
    const auto pcm = voiceLikeFrame();
    QByteArray packet;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.encodeFrame(pcm.data(), packet));
        benchmark::DoNotOptimize(packet.data());
    }
}
BENCHMARK(BM_EncodeFrame_Ours);

void BM_EncodeFrame_BareOpus(benchmark::State &state)
{
    OpusEncoder *e = bareEncoder();
    const auto pcm = voiceLikeFrame();
    std::vector<unsigned char> packet(4000);
    for (auto _ : state) {
        // 320 samples are 20 ms at 16000 Hz and must not exceed FrameSamples, the length of pcm;
        // 4000 is the room in packet, in bytes.
        benchmark::DoNotOptimize(opus_encode(e, pcm.data(), 320, packet.data(), 4000));
        benchmark::DoNotOptimize(packet.data());
    }
    opus_encoder_destroy(e);
}
BENCHMARK(BM_EncodeFrame_BareOpus);

QByteArray encodedFrame()
{
    OpusEncoder *e = bareEncoder();
    const auto pcm = voiceLikeFrame();
    std::vector<unsigned char> packet(4000);
    // A few frames first so the packet is a steady-state one, not the encoder's first.
    int length = 0;
    for (int i = 0; i < 5; ++i)
        length = opus_encode(e, pcm.data(), 320, packet.data(), 4000);
    opus_encoder_destroy(e);
    // Copies only the last packet's bytes out of the larger buffer.
    return QByteArray(reinterpret_cast<const char *>(packet.data()), length);
}

void BM_DecodeFrame_Ours(benchmark::State &state)
{
    OpusVoiceCodec codec;
    codec.create(true);
    const QByteArray packet = encodedFrame();
    QByteArray pcm;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.decode(packet, pcm));
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK(BM_DecodeFrame_Ours);

void BM_DecodeFrame_BareOpus(benchmark::State &state)
{
    int error = OPUS_OK;
    OpusDecoder *d = opus_decoder_create(16000, 1, &error);
    const QByteArray packet = encodedFrame();
    // 2000 samples hold 125 ms at 16000 Hz, more than the 120 ms an Opus packet can last, so the
    // 320 of this one fit.
    std::vector<opus_int16> pcm(2000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            opus_decode(d, reinterpret_cast<const unsigned char *>(packet.constData()),
                        opus_int32(packet.size()), pcm.data(), 2000, 0));
        benchmark::DoNotOptimize(pcm.data());
    }
    opus_decoder_destroy(d);
}
BENCHMARK(BM_DecodeFrame_BareOpus);

} // namespace

BENCHMARK_MAIN();
