// One batch of 1,000 or 10,000 channels through the live-data chain into every live consumer: the
// value store, the property map model, 50 single-channel value models, the live data list (through
// the throttle with its merge tick) and 100 alerts of 4 conditions; beside the store update alone.
#include "benchcatalogue.h"
#include "channelalertpresenter.h"
#include "channelmanager.h"
#include "configurationpresenter.h"
#include "livedatafilter.h"
#include "livedatalistmodel.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "messages_halvoran.pb.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "realtimechannelvaluesmodel.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QQmlPropertyMap>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using Batch = QList<std::pair<ZelkorId, QVariant>>;
ZelkorId channel(int i)
{
    return ZelkorId(quint32(0x01000000 | i));
}

Batch makeBatch(int channels, double offset)
{
    Batch batch;
    batch.reserve(channels);
    for (int i = 0; i < channels; ++i)
        batch.append({ channel(i), QVariant(i * 0.37 + offset) });
    return batch;
}

// The batch's channels with names, units and decimal places, so that every display text is
// formatted for real.
struct Catalogue : BenchCatalogue
{
    explicit Catalogue(int channels)
        : BenchCatalogue(channels, [](int i) {
            return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, units, "
                                  "dec_places, lowpass_frequency_hz, is_event, is_string, "
                                  "is_runtime, never_stale, access_level) VALUES (%1, 1, "
                                  "'c%2', 'bar', 2, %3, 0, 0, 1, 0, 0)")
                .arg(channel(i).raw())
                .arg(i)
                .arg(i % 2 ? 5.0 : 0.0);
        })
    {
    }
};

// 100 enabled alerts of 4 conditions each, one of them against a second channel, that never
// hold, so every condition is tested on every batch.
std::shared_ptr<api::HalvoranClientConfig> alertDocument(int channels)
{
    auto document = std::make_shared<api::HalvoranClientConfig>();
    for (int a = 0; a < 100; ++a) {
        api::HalvoranChannelAlert *alert = document->mutable_channelalerts()->add_alerts();
        alert->set_name("alert");
        for (int c = 0; c < 4; ++c) {
            api::Condition *condition = alert->add_conditions();
            condition->set_channelid(channel((a * 4 + c) % channels).raw());
            condition->set_comparison(c == 3 ? api::LessThan : api::GreaterThan);
            condition->set_rhs(c == 3 ? -1.0 : 1e9);
            condition->set_logic(c == 1 ? api::Or : api::And);
            if (c == 2)
                condition->set_rhschannelid(channel((a + 500) % channels).raw());
        }
    }
    return document;
}

QMetaMethod privateSlot(const QMetaObject &meta, const char *signature)
{
    return meta.method(meta.indexOfMethod(signature));
}

// The second argument 0 leaves the property map model out, to show the rest of the path apart
// from Qt's map.
void BM_LivePath(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const bool withMap = state.range(1) != 0;
    Catalogue catalogue(channels);
    if (!catalogue.manager->ready() || !catalogue.manager->findChannel(channel(1).raw())) {
        state.SkipWithError("catalogue did not load");
        return;
    }
    ChannelManager *manager = catalogue.manager.get();
    ConfigurationPresenter config(manager, QStringLiteral("api"),
                                  api::HalvoranClientConfig::descriptor()->file());
    config.setBinaryClientConfiguration(alertDocument(channels));

    LiveDataFilter filter(manager);
    LiveDataMux mux;
    LiveDataThrottle throttle;
    LiveDataListModel list(manager);
    RealtimeChannelData store(manager);
    RealtimeChannelValuesModel values(&store);
    if (withMap)
        QObject::connect(&store, &RealtimeChannelData::realtimeChannelValuesChanged, &values,
                         &RealtimeChannelValuesModel::updateChannelValues);
    std::vector<std::unique_ptr<RealtimeChannelValueModel>> readouts;
    for (int i = 0; i < 50; ++i) {
        auto model = std::make_unique<RealtimeChannelValueModel>();
        model->set_realTimeDataSource(&store);
        model->set_channelId(channel(i * 20).raw());
        readouts.push_back(std::move(model));
    }
    ChannelAlertPresenter alerts(&store, manager, &config, nullptr);

    QObject::connect(&filter, &LiveDataFilter::outputValues, &mux,
                     &LiveDataMux::inputValuesPrimary);
    QObject::connect(&mux, &LiveDataMux::outputValues, &throttle, &LiveDataThrottle::inputValues);
    QObject::connect(&mux, &LiveDataMux::outputValues, &store,
                     &RealtimeChannelData::realtimeChannelValuesUpdate);
    QObject::connect(&throttle, &LiveDataThrottle::outputValues, &list,
                     &LiveDataListModel::updateValues);
    const QMetaMethod tick = privateSlot(LiveDataThrottle::staticMetaObject, "outputTick()");

    // Values change on every batch, so every read-out and text changes too.
    const Batch batches[2] = { makeBatch(channels, 0.0), makeBatch(channels, 0.5) };
    filter.inputValues(0, batches[1]);
    tick.invoke(&throttle, Qt::DirectConnection);
    qulonglong ts = 0;
    for (auto _ : state) {
        ++ts;
        filter.inputValues(ts, batches[ts % 2]);
        tick.invoke(&throttle, Qt::DirectConnection);
    }
    if (list.rowCount() != channels || alerts.activeCount() != 0)
        state.SkipWithError("the consumers did not see the batch");
    benchmark::DoNotOptimize(readouts.front()->displayValue());
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
    state.SetLabel(withMap ? "with the property map" : "without the property map");
}

// The property map model alone beside its limit: the same writes straight into a bare
// QQmlPropertyMap with its signals blocked and the keys made beforehand.
// The second argument 1 hands the map out first (a view binds it), so every batch writes it; 0
// is the application as it is, with nothing reading the map.
void BM_ValuesMap(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const bool read = state.range(1) != 0;
    const Batch batches[2] = { makeBatch(channels, 0.0), makeBatch(channels, 0.5) };
    RealtimeChannelValuesModel model(nullptr);
    if (read)
        benchmark::DoNotOptimize(model.channelValues());
    model.updateChannelValues(0, batches[1]);
    qulonglong ts = 0;
    for (auto _ : state) {
        ++ts;
        model.updateChannelValues(ts, batches[ts % 2]);
    }
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
    state.SetLabel(read ? "map read" : "map never read");
}

void BM_ValuesMap_Limit(benchmark::State &state)
{
    const int channels = int(state.range(0));
    const Batch batches[2] = { makeBatch(channels, 0.0), makeBatch(channels, 0.5) };
    QQmlPropertyMap map;
    QStringList keys;
    QVariantHash first;
    for (const auto &[id, value] : batches[1]) {
        keys.append(RealtimeChannelValuesModel::keyFor(id));
        first.insert(keys.constLast(), value);
    }
    map.insert(first);
    qulonglong ts = 0;
    for (auto _ : state) {
        ++ts;
        const Batch &batch = batches[ts % 2];
        const QSignalBlocker quiet(&map);
        for (qsizetype i = 0; i < batch.size(); ++i)
            map.insert(keys.at(i), batch.at(i).second);
    }
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
}

// The store update alone, as the reference: the same batch into a store without listeners.
void BM_StoreUpdate(benchmark::State &state)
{
    const int channels = int(state.range(0));
    Catalogue catalogue(channels);
    RealtimeChannelData store(catalogue.manager.get());
    const Batch batches[2] = { makeBatch(channels, 0.0), makeBatch(channels, 0.5) };
    qulonglong ts = 0;
    for (auto _ : state) {
        ++ts;
        store.realtimeChannelValuesUpdate(ts, batches[ts % 2]);
    }
    benchmark::DoNotOptimize(store.getChannelValue(channel(1).raw()));
    state.SetItemsProcessed(qint64(state.iterations()) * channels);
}

} // namespace

BENCHMARK(BM_LivePath)->ArgsProduct({ { 1000, 10000 }, { 1, 0 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValuesMap)->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValuesMap_Limit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the timers of the stages need one
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
