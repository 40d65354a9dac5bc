// The application's wiring beside its limits:
// - one 1,000- or 10,000-channel telemetry batch from `liveValuesReceived` through every receiver
//   start-up connects (dispatcher, filter, maths presenter with 50 expressions, mux, both stores,
//   value model, logger) and one throttle tick, beside the bare chain without maths and logger,
//   and the logger's part of it on its own;
// - the client-document save handler for a document of about 1 MB, file write included, beside a
//   bare QSaveFile write of the same bytes;
// - a 60 s bookmark clip at 200 channels beside DataLogger::saveRangeToFile alone.

#include "applicationservices.h"
#include "benchcatalogue.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "datalogger.h"
#include "freshpages.h"
#include "livedatafilter.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "livevaluedispatcher.h"
#include "logauth.h"
#include "mathspresenter.h"
#include "messages_halvoran.pb.h"
#include "nosecrets.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "sessionbookmarkpresenter.h"
#include "settingspresenter.h"
#include "telemetryclient.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaMethod>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using Batch = QList<std::pair<ZelkorId, QVariant>>;

constexpr int chainChannels = 1000;
constexpr int catalogueChannels = 10000;
constexpr int expressionCount = 50;
constexpr ZelkorId::Raw firstOutput = 0x01400000;

ZelkorId::Raw channel(int i)
{
    return ZelkorId::Raw(0x01000000 | i);
}

Batch makeBatch(int channels, int step = 0)
{
    Batch batch;
    batch.reserve(channels);
    for (int i = 0; i < channels; ++i)
        batch.append({ ZelkorId(channel(i)), QVariant(i * 0.37 + step * 0.01) });
    return batch;
}

// The batch's channels, every other one low-passed, as in the chain benchmark of the telemetry
// client.
ChannelManager *catalogue()
{
    static BenchCatalogue c(catalogueChannels, [](int i) {
        return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, "
                              "lowpass_frequency_hz, is_event, is_string, is_runtime, "
                              "never_stale, access_level) VALUES (%1, 1, 'c%2', %3, 0, 0, "
                              "1, 0, 0)")
            .arg(channel(i))
            .arg(i)
            .arg(i % 2 ? 5.0 : 0.0);
    });
    return c.manager.get();
}

QMetaMethod privateSlot(const QMetaObject &meta, const char *signature)
{
    return meta.method(meta.indexOfMethod(signature));
}

std::shared_ptr<api::HalvoranClientConfig> mathsDocument()
{
    const char *const formulas[] = {
        "a * 2 + b",
        "math.Sqrt(math.Abs(a)) + b * 0.5",
        "a > b ? a - b : filter.LowPass(b, 5)",
    };
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::MathExpressionGroup *group = doc->mutable_math()->add_groups();
    for (int i = 0; i < expressionCount; ++i) {
        api::MathExpression *e = group->add_expressions();
        e->set_name(std::string("m").append(std::to_string(i)));
        e->set_outputchannelid(firstOutput + ZelkorId::Raw(i));
        e->set_expression(formulas[i % 3]);
        api::MathVariable *a = e->add_inputs();
        a->set_name("a");
        a->set_channelid(channel((i * 7) % chainChannels));
        api::MathVariable *b = e->add_inputs();
        b->set_name("b");
        b->set_channelid(channel((i * 13 + 1) % chainChannels));
    }
    return doc;
}

// The core objects start-up makes before the services, over a temporary folder.
struct Core
{
    QTemporaryDir dir;
    SettingsPresenter settings { std::make_shared<ProtectedSettings>(
        std::make_shared<NoSecrets>()) };
    ConfigurationPresenter configuration { catalogue(), QStringLiteral("api"),
                                           api::EnumReflectionAnchor_descriptor()->file() };
    CoreObjects objects;

    explicit Core(std::shared_ptr<api::HalvoranClientConfig> document)
    {
        configuration.setBinaryClientConfiguration(document);
        objects = CoreObjects { &settings, catalogue(), &configuration,
                                dir.filePath(QStringLiteral("client.bin")), QString() };
    }
};

void BM_WiredBatch(benchmark::State &state)
{
    returnFreePagesToTheSystem();
    Core core(mathsDocument());
    ApplicationServices services;
    services::createMathsServices(services, core.objects);
    services::createLiveServices(services, core.objects);
    if (services.maths->evaluator().expressions().size() != std::size_t(expressionCount)) {
        state.SkipWithError("expressions did not compile");
        return;
    }
    const QMetaMethod tick = privateSlot(LiveDataThrottle::staticMetaObject, "outputTick()");
    const int channels = int(state.range(0));
    const Batch batch = makeBatch(channels);
    qulonglong ts = 0;
    for (auto _ : state) {
        ts += 20;
        Q_EMIT services.telemetry->liveValuesReceived(ts, batch);
        tick.invoke(services.throttle.get(), Qt::DirectConnection);
    }
    benchmark::DoNotOptimize(services.logger->newestRecordedData());
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
}

// The chain of the telemetry client's benchmark, one batch a tick: dispatcher, filter, mux,
// throttle, store; no maths and no logger.
void BM_ChainWithoutMathsAndLogger(benchmark::State &state)
{
    LiveValueDispatcher dispatcher;
    LiveDataFilter filter(catalogue());
    LiveDataMux mux;
    LiveDataThrottle throttle;
    RealtimeChannelData store(catalogue());
    QObject::connect(&filter, &LiveDataFilter::outputValues, &mux,
                     &LiveDataMux::inputValuesPrimary);
    QObject::connect(&mux, &LiveDataMux::outputValues, &throttle, &LiveDataThrottle::inputValues);
    QObject::connect(&mux, &LiveDataMux::outputValues, &store,
                     &RealtimeChannelData::realtimeChannelValuesUpdate);
    qsizetype listed = 0;
    QObject::connect(&throttle, &LiveDataThrottle::outputValues,
                     [&listed](qulonglong, const Batch &values) { listed += values.size(); });
    const QMetaMethod tick = privateSlot(LiveDataThrottle::staticMetaObject, "outputTick()");
    const Batch batch = makeBatch(chainChannels);
    qulonglong ts = 0;
    for (auto _ : state) {
        ts += 20;
        dispatcher.updateLiveValues(ts, batch);
        filter.inputValues(ts, batch);
        tick.invoke(&throttle, Qt::DirectConnection);
    }
    benchmark::DoNotOptimize(listed);
    state.SetItemsProcessed(qint64(state.iterations()) * chainChannels);
}

// The logger's part of a wired batch of `channels` values: the 50 maths values, then the raw
// batch, at one timestamp.
void runLoggerShare(benchmark::State &state, int channels)
{
    returnFreePagesToTheSystem();
    DataLogger logger(catalogue());
    const Batch batch = makeBatch(channels);
    Batch mathsValues;
    for (int i = 0; i < expressionCount; ++i)
        mathsValues.append({ ZelkorId(firstOutput + ZelkorId::Raw(i)), QVariant(i * 1.5) });
    qulonglong ts = 0;
    for (auto _ : state) {
        ts += 20;
        logger.logValues(ts, mathsValues);
        logger.logValues(ts, batch);
    }
    benchmark::DoNotOptimize(logger.newestRecordedData());
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
}

// At the width of the chain benchmarks.
void BM_LoggerShare(benchmark::State &state)
{
    runLoggerShare(state, chainChannels);
}

// At the width and row count of BM_WiredBatch, into a fresh ring.
void BM_WiredLoggerShare(benchmark::State &state)
{
    runLoggerShare(state, int(state.range(0)));
}

// About 1 MB of client document: user channels with their texts.
std::shared_ptr<api::HalvoranClientConfig> largeDocument()
{
    auto doc = mathsDocument();
    for (int i = 0; i < 9000; ++i) {
        api::ChannelProperties *c = doc->mutable_userchannels()->add_channels();
        c->set_id(0x11000000u | ZelkorId::Raw(i));
        c->set_name(std::string("User channel number ").append(std::to_string(i)));
        c->set_abbreviation(std::string("UC").append(std::to_string(i)));
        c->set_units("km/h");
        c->set_category("Chassis and suspension");
        c->set_quantity("Velocity");
        c->set_variablename(std::string("user_channel_").append(std::to_string(i)));
    }
    return doc;
}

void BM_SaveHandler(benchmark::State &state)
{
    const auto doc = largeDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("client.bin"));
    MathConfigWorkerSync sync([] {}, services::MathsPushDebounceMs);
    for (auto _ : state)
        services::saveClientDocument(path, &sync, doc);
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(doc->ByteSizeLong()));
}

void BM_SaveHandler_BareSaveFile(benchmark::State &state)
{
    const auto doc = largeDocument();
    const std::string bytes = doc->SerializeAsString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("client.bin"));
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), qint64(bytes.size()));
        file.commit();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(bytes.size()));
}

// 70 s of 200 channels at 50 Hz in the ring; the clip is the 60 s around the middle bookmark.
struct ClipSource
{
    static constexpr int channels = 200;
    DataLogger logger { catalogue() };
    SettingsPresenter settings { std::make_shared<ProtectedSettings>(
        std::make_shared<NoSecrets>()) };
    QTemporaryDir dir;

    ClipSource()
    {
        for (int row = 0; row <= 70 * 50; ++row)
            logger.logValues(qulonglong(1000 + row * 20), makeBatch(channels, row));
    }
};

void BM_Clip(benchmark::State &state)
{
    ClipSource source;
    SessionBookmarkPresenter presenter(&source.logger, &source.settings);
    presenter.addBookmark();
    // The bookmark is at the newest row; move the window so the whole minute is inside the ring.
    presenter.set_preWindowMs(60000);
    presenter.set_postWindowMs(0);
    const QUrl url = QUrl::fromLocalFile(source.dir.filePath(QStringLiteral("clip.lwl")));
    for (auto _ : state) {
        if (!presenter.saveBookmarkWindow(0, url)) {
            state.SkipWithError("clip not saved");
            return;
        }
    }
}

void BM_Clip_SaveRangeAlone(benchmark::State &state)
{
    ClipSource source;
    const TimestampMs newest = source.logger.newestRecordedData();
    const QString path = source.dir.filePath(QStringLiteral("range.lwl"));
    source.logger.setProductTag(SessionBookmarkPresenter::ClipProductTag);
    for (auto _ : state) {
        if (!source.logger.saveRangeToFile(path, newest - 60000, newest)) {
            state.SkipWithError("range not saved");
            return;
        }
    }
}

} // namespace

// Iterations fixed so that both widths log the same number of rows into their rings.
BENCHMARK(BM_WiredBatch)->Arg(1000)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainWithoutMathsAndLogger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoggerShare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WiredLoggerShare)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveHandler_BareSaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clip_SaveRangeAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorBench"));
    QCoreApplication::setApplicationName(QStringLiteral("Wiring"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    installLattimerworksLogAuth();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
