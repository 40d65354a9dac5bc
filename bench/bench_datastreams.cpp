// The device's live-value stream through DataStreams to a receiver on another thread, beside a
// bare asynchronous reader of the same stream from the same loopback server; and the delay from
// the server to the receiver's slot at 100 Hz.
#include "datastreams.h"
#include "fakedevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <grpcpp/grpcpp.h>

using namespace std::chrono_literals;

namespace {

constexpr int entriesPerMessage = 500;
constexpr int messagesPerIteration = 200;

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// 500 channels, one in fifty of them text.
api::SignalValues liveMessage()
{
    api::SignalValues message;
    message.set_timestamp(1);
    for (int i = 0; i < entriesPerMessage; ++i) {
        auto *entry = message.add_livevalue();
        const bool text = i % 50 == 0;
        entry->set_channelid(0x01000000u + uint(i) + (text ? ZelkorId::StringBit : 0u));
        entry->set_value(i * 0.25);
        entry->set_ts(quint64(i));
        if (text)
            entry->set_valuestr("Lap " + std::to_string(i));
    }
    return message;
}

// The application's side of the queued connection: counts batches, and for the latency case
// notes how long each took from the server.
class Relay : public QObject
{
    Q_OBJECT
public:
    qint64 received = 0;
    qint64 valuesSeen = 0;
    std::vector<qint64> delaysNs;
    bool timing = false;
    // While waiting: the loop to end once `target` batches are in.
    QEventLoop *loop = nullptr;
    qint64 target = 0;

public Q_SLOTS:
    void onLiveValues(qulonglong timestamp, const LiveValueList &values)
    {
        ++received;
        valuesSeen += values.size();
        if (timing)
            delaysNs.push_back(steadyNowNs() - qint64(timestamp));
        if (loop && received >= target)
            loop->quit();
    }
};

struct Pipeline
{
    Pipeline()
        : streams(new DataStreams(device.target()))
    {
        streams->moveToThread(&thread);
        QObject::connect(streams, &DataStreams::liveValuesReceived, &relay, &Relay::onLiveValues,
                         Qt::QueuedConnection);
        thread.start();
        QMetaObject::invokeMethod(streams, &DataStreams::run, Qt::QueuedConnection);
        device.liveValues.waitForOpenCalls(1, 5s);
        // The empty batch of the stream's start is no message of the device's: not counted.
        waitFor(1);
        relay.received = 0;
        relay.valuesSeen = 0;
    }
    ~Pipeline()
    {
        streams->shutdown();
        thread.quit();
        thread.wait();
        delete streams;
        device.shutdown(100ms);
    }
    // Runs an event loop, as the application's thread would, until the relay has `count` batches
    // in all; at most 30 s.
    bool waitFor(qint64 count)
    {
        if (relay.received >= count)
            return true;
        QEventLoop loop;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        relay.loop = &loop;
        relay.target = count;
        loop.exec();
        relay.loop = nullptr;
        return relay.received >= count;
    }

    struct Started
    {
        explicit Started(zktest::FakeDevice &d) { d.start(); }
    };
    zktest::FakeDevice device;
    Started started { device };
    QThread thread;
    DataStreams *streams;
    Relay relay;
};

void BM_DataStreamsThroughput(benchmark::State &state)
{
    Pipeline pipeline;
    const api::SignalValues message = liveMessage();
    qint64 expected = 0;
    for (auto _ : state) {
        pipeline.device.liveValues.send(message, messagesPerIteration);
        expected += messagesPerIteration;
        if (!pipeline.waitFor(expected)) {
            state.SkipWithError("messages did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(pipeline.relay.received);
    state.counters["values"] = double(pipeline.relay.valuesSeen);
}

// The limit: the same stream read with the same channel settings and the same waits straight off
// a completion queue, with nothing done to the messages.
void BM_BareAsyncReader(benchmark::State &state)
{
    zktest::FakeDevice device;
    device.start();
    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(0x1400000);
    arguments.SetInt("grpc.keepalive_time_ms", 500);
    arguments.SetInt("grpc.keepalive_timeout_ms", 500);
    arguments.SetInt("grpc.keepalive_permit_without_calls", 1);
    auto channel = grpc::CreateCustomChannel(device.target().toStdString(),
                                             grpc::InsecureChannelCredentials(), arguments);
    auto stub = api::BackendServiceCommon::NewStub(channel);
    grpc::CompletionQueue queue;
    grpc::ClientContext context;
    const google::protobuf::Empty request;
    api::SignalValues received;
    auto reader
        = stub->AsyncLiveValueStream(&context, request, &queue, reinterpret_cast<void *>(1));
    void *tag = nullptr;
    bool ok = false;
    queue.Next(&tag, &ok); // the call has started
    reader->Read(&received, tag);

    const api::SignalValues message = liveMessage();
    qint64 count = 0;
    for (auto _ : state) {
        device.liveValues.send(message, messagesPerIteration);
        for (int i = 0; i < messagesPerIteration; ++i) {
            if (queue.AsyncNext(&tag, &ok, std::chrono::system_clock::now() + 3s)
                    != grpc::CompletionQueue::GOT_EVENT
                || !ok) {
                state.SkipWithError("stream failed");
                break;
            }
            benchmark::DoNotOptimize(received.livevalue_size());
            ++count;
            reader->Read(&received, tag);
        }
    }
    state.SetItemsProcessed(count);
    context.TryCancel();
    queue.Shutdown();
    while (queue.Next(&tag, &ok)) { }
    device.shutdown(100ms);
}

// One message every 10 ms; the delay from handing it to the server's writer to the relay's slot.
void BM_Latency100Hz(benchmark::State &state)
{
    Pipeline pipeline;
    pipeline.relay.timing = true;
    api::SignalValues message = liveMessage();
    constexpr int messages = 200;
    for (auto _ : state) {
        pipeline.relay.delaysNs.clear();
        const qint64 base = pipeline.relay.received;
        QElapsedTimer pace;
        pace.start();
        for (int i = 0; i < messages; ++i) {
            const qint64 wait = qint64(i) * 10'000'000 - pace.nsecsElapsed();
            if (wait > 0) {
                // The application's thread sleeps in its event loop between messages.
                QEventLoop loop;
                QTimer::singleShot(int(wait / 1000000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
                loop.exec();
            }
            message.set_timestamp(quint64(steadyNowNs()));
            pipeline.device.liveValues.send(message);
        }
        if (!pipeline.waitFor(base + messages)) {
            state.SkipWithError("messages did not arrive");
            break;
        }
    }
    std::vector<qint64> delays = pipeline.relay.delaysNs;
    std::sort(delays.begin(), delays.end());
    if (delays.empty())
        return;
    double sum = 0;
    for (const qint64 d : delays)
        sum += double(d);
    state.counters["mean_ms"] = sum / double(delays.size()) / 1e6;
    state.counters["median_ms"] = double(delays[delays.size() / 2]) / 1e6;
    state.counters["p99_ms"] = double(delays[delays.size() * 99 / 100]) / 1e6;
    state.counters["max_ms"] = double(delays.back()) / 1e6;
}

} // namespace

BENCHMARK(BM_DataStreamsThroughput)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareAsyncReader)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Latency100Hz)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the relay's queued connections need an event loop
    registerLiveValueTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_datastreams.moc"
