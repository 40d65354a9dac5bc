// Telemetry frame decode and one batch through the live-data chain, each beside its limit.
#include "benchcatalogue.h"
#include "channelmanager.h"
#include "livedatafilter.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "livevaluedispatcher.h"
#include "realtimechanneldata.h"
#include "telemetry.pb.h"
#include "telemetryclient.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <memory>
#include <string>

namespace {

using Batch = QList<std::pair<ZelkorId, QVariant>>;

// Builds the message that becomes a frame's payload. Index i goes into the low 16 bits of the id,
// so ids stay distinct up to 65,536 channels; i = 2 gives id 0x01000002 and value 13.24.
api::TelemetryContent makeContent(int channels)
{
    api::TelemetryContent content;
    content.set_timestampms(1700000000000ull);
    for (int i = 0; i < channels; ++i) {
        auto *update = content.add_channels();
        update->set_channel_id(quint32(0x01000000 | (i & 0xffff)));
        update->set_value(i * 0.37 + 12.5);
    }
    return content;
}

// Serialises in two layers: the content becomes a byte string, plain or as an LZ4 block, and that
// string is the payload of the outer update. Both decode benchmarks call this with the same
// arguments, so they parse equal bytes.
QByteArray makeFrame(int channels, bool compressed)
{
    const std::string raw = makeContent(channels).SerializeAsString();
    api::TelemetryUpdate update;
    update.set_vehicle_id("car-1");
    if (compressed) {
        // LZ4_compressBound gives the worst-case size, so compression cannot run out of room even
        // if the content does not shrink. The block is then cut to the n bytes really written.
        std::string block(size_t(LZ4_compressBound(int(raw.size()))), '\0');
        const int n
            = LZ4_compress_default(raw.data(), block.data(), int(raw.size()), int(block.size()));
        block.resize(size_t(n));
        update.set_payloadtype(1);
        update.set_payload(block);
        // A raw LZ4 block does not carry its decompressed size, so the frame must; the bare
        // benchmark sizes its output buffer from this field.
        update.set_payloadrawsize(quint32(raw.size()));
    } else {
        update.set_payloadtype(0);
        update.set_payload(raw);
    }
    const std::string bytes = update.SerializeAsString();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Finds a slot by its normalised signature through the meta-object, which also reaches private
// slots. The text must match exactly: an unknown signature gives index -1 and an invalid method,
// whose invoke returns false without calling anything.
QMetaMethod privateSlot(const QMetaObject &meta, const char *signature)
{
    return meta.method(meta.indexOfMethod(signature));
}

// Our path: the client's frame slot, with a receiver that takes the batch.
void BM_FrameDecode_Client(benchmark::State &state)
{
    const bool compressed = state.range(1) != 0;
    const QByteArray frame = makeFrame(int(state.range(0)), compressed);
    TelemetryClient client;
    qsizetype received = 0;
    QObject::connect(&client, &TelemetryClient::liveValuesReceived,
                     [&received](qulonglong, const Batch &values) { received += values.size(); });
    const QMetaMethod slot
        = privateSlot(TelemetryClient::staticMetaObject, "onBinaryMessageReceived(QByteArray)");
    for (auto _ : state) {
        // A direct connection runs the slot inside this call, so the decode falls within the timed
        // iteration and needs no event loop.
        slot.invoke(&client, Qt::DirectConnection, Q_ARG(QByteArray, frame));
        benchmark::DoNotOptimize(received);
    }
    // Every frame must deliver all its channels: 1,000 channels over 500 iterations must add up to
    // 500,000 values. This also catches a slot that was not found, since received then stays 0.
    if (received != state.range(0) * qsizetype(state.iterations()))
        state.SkipWithError("batches lost");
    state.SetLabel(compressed ? "type 1" : "type 0");
    // Counts frame bytes as sent, so for type 1 the rate refers to the compressed size. Compare
    // times, not byte rates, between the two types.
    state.SetBytesProcessed(qint64(state.iterations()) * frame.size());
}

// The limit: the same bytes through the bare parser and decompressor, nothing around them.
void BM_FrameDecode_Bare(benchmark::State &state)
{
    const bool compressed = state.range(1) != 0;
    const QByteArray frame = makeFrame(int(state.range(0)), compressed);
    // The messages and the buffer live outside the loop so that their memory is reused; parsing
    // clears a message before filling it.
    api::TelemetryUpdate update;
    api::TelemetryContent content;
    std::string buffer;
    for (auto _ : state) {
        update.ParseFromArray(frame.constData(), int(frame.size()));
        if (compressed) {
            buffer.resize(update.payloadrawsize());
            LZ4_decompress_safe(update.payload().data(), buffer.data(),
                                int(update.payload().size()), int(buffer.size()));
            content.ParseFromArray(buffer.data(), int(buffer.size()));
        } else {
            content.ParseFromArray(update.payload().data(), int(update.payload().size()));
        }
        benchmark::DoNotOptimize(content.channels_size());
    }
    state.SetLabel(compressed ? "type 1" : "type 0");
    state.SetBytesProcessed(qint64(state.iterations()) * frame.size());
}

// Uses the same ids as Catalogue, so each value has a channel row to be looked up.
Batch makeBatch(int channels)
{
    Batch batch;
    batch.reserve(channels);
    for (int i = 0; i < channels; ++i)
        batch.append({ ZelkorId(quint32(0x01000000 | i)), QVariant(i * 0.37) });
    return batch;
}

// A catalogue of the batch's channels, every other one with a low-pass cut-off, so that the
// filter and the store make their real lookups.
struct Catalogue : BenchCatalogue
{
    // Each arg call fills the lowest-numbered marker left, so the order of the calls must follow
    // the columns. For i = 3 the row has id 16777219, name c3 and a cut-off of 5; an even i gets
    // 0.
    explicit Catalogue(int channels)
        : BenchCatalogue(channels, [](int i) {
            return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, "
                                  "lowpass_frequency_hz, is_event, is_string, is_runtime, "
                                  "never_stale, access_level) VALUES (%1, 1, 'c%2', %3, 0, 0, "
                                  "1, 0, 0)")
                .arg(0x01000000 | i)
                .arg(i)
                .arg(i % 2 ? 5.0 : 0.0);
        })
    {
    }
};

// One batch through dispatcher, filter, mux, throttle (with its merge tick) and the value store;
// run at 1,000 and 10,000 channels, so that the cost per channel shows how the chain scales.
void BM_Chain(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const Batch batch = makeBatch(channels);
    Catalogue catalogue(channels);
    // Without its channels the chain would skip real lookups and report a flattering time, so the
    // run stops with an error instead.
    if (!catalogue.manager->ready() || catalogue.manager->findChannel(0x01000001) == nullptr) {
        state.SkipWithError("catalogue did not load");
        return;
    }
    // The filter and the store hold a pointer to the catalogue's manager, so the catalogue is
    // declared before them and destroyed after them.
    LiveValueDispatcher dispatcher;
    LiveDataFilter filter(catalogue.manager.get());
    LiveDataMux mux;
    LiveDataThrottle throttle;
    RealtimeChannelData store(catalogue.manager.get());
    QObject::connect(&filter, &LiveDataFilter::outputValues, &mux,
                     &LiveDataMux::inputValuesPrimary);
    // The mux output feeds two receivers: the throttle, which gathers values until a tick, and the
    // store, which takes each batch directly.
    QObject::connect(&mux, &LiveDataMux::outputValues, &throttle, &LiveDataThrottle::inputValues);
    QObject::connect(&mux, &LiveDataMux::outputValues, &store,
                     &RealtimeChannelData::realtimeChannelValuesUpdate);
    qsizetype listed = 0;
    QObject::connect(&throttle, &LiveDataThrottle::outputValues,
                     [&listed](qulonglong, const Batch &values) { listed += values.size(); });
    const QMetaMethod tick = privateSlot(LiveDataThrottle::staticMetaObject, "outputTick()");

    qulonglong ts = 0;
    for (auto _ : state) {
        ++ts;
        dispatcher.updateLiveValues(ts, batch);
        filter.inputValues(ts, batch);
        // Two batches per tick, as at 50 Hz telemetry, so the merge does real work.
        filter.inputValues(ts, batch);
        // The loop never returns to the event loop, so the tick is called by hand, once per
        // iteration, and its cost is part of the measured time.
        tick.invoke(&throttle, Qt::DirectConnection);
    }
    benchmark::DoNotOptimize(listed);
    // Two batches pass the filter in each iteration, so 1,000 channels count as 2,000 items; the
    // limit counts the same way.
    state.SetItemsProcessed(qint64(state.iterations()) * 2 * channels);
}

// The limit: one copy of the batch and one hash write per value, which the store alone needs.
void BM_Chain_Limit(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const Batch batch = makeBatch(channels);
    QHash<ZelkorId, QVariant> latest;
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            Batch copy = batch;
            // QList shares its data on assignment, so without detach no element would be copied.
            // After the first round every key exists, and insert overwrites values instead of
            // growing the hash.
            copy.detach();
            for (const auto &pair : std::as_const(copy))
                latest.insert(pair.first, pair.second);
        }
        benchmark::DoNotOptimize(latest.size());
    }
    state.SetItemsProcessed(qint64(state.iterations()) * 2 * channels);
}

} // namespace

// The product gives six runs: three channel counts, each with plain (0) and compressed (1)
// payloads.
BENCHMARK(BM_FrameDecode_Client)->ArgsProduct({ { 100, 1000, 5000 }, { 0, 1 } });
BENCHMARK(BM_FrameDecode_Bare)->ArgsProduct({ { 100, 1000, 5000 }, { 0, 1 } });
BENCHMARK(BM_Chain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chain_Limit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the throttle's and the store's timers need one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
