// The maths presenter beside its limits. inputValues (incoming-value hash, augment, the
// logged-values diff and both emits, each to a connected receiver) on a 200-value batch with 100
// expressions, beside augmentValues alone on the same batch; and a push of an unchanged client
// document (100 expressions, 20 tables, 50 constants; the catalogue gets the output names again)
// beside serialising its three sections alone.

#include "benchcatalogue.h"
#include "configurationpresenter.h"
#include "halvoranmathsevaluator.h"
#include "livevalues.h"
#include "mathspresenter.h"
#include "messages_halvoran.pb.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Times the maths presenter's live path and its configuration push, with a smaller piece of the
// same work next to each. The document built here reaches an evaluator as serialised bytes through
// configure, while the push benchmarks hand it whole to a ConfigurationPresenter. Both live
// benchmarks run the same batch through the same configuration, so their difference is roughly
// what the presenter adds around the evaluator. main creates the application and registers the
// live value types before the benchmarks run.
constexpr int batchChannels = 200;
constexpr int expressionCount = 100;
constexpr int tableCount = 20;
constexpr int constantCount = 50;
// The four id ranges must stay apart: the 200 inputs end at 0x010100C7, far below the first
// output. With no output id among the inputs, no expression or table feeds on another's result.
constexpr ZelkorId::Raw firstChannel = 0x01010000;
constexpr ZelkorId::Raw firstOutput = 0x01400000;
constexpr ZelkorId::Raw firstTable = 0x01500000;
constexpr ZelkorId::Raw firstConstant = 0x01600000;

const char *const formulas[] = {
    "a * 2 + b",
    "math.Sqrt(math.Abs(a)) + b * 0.5",
    "a > b ? a - b : filter.LowPass(b, 5)",
};

ZelkorId::Raw channel(int i)
{
    // The wrap keeps both inputs of an expression and both axes of a table inside the live batch:
    // expression 99 asks for 99 * 7 = 693 and gets channel 93.
    return firstChannel + ZelkorId::Raw(i % batchChannels);
}

ChannelManager *catalogue()
{
    // Static because the benchmark library may call a benchmark function several times to settle
    // its iteration count. The catalogue is built on the first call and keeps ownership of the
    // manager returned.
    static BenchCatalogue c(batchChannels, [](int i) {
        return QStringLiteral("INSERT INTO channels (qualified_id, type_id, name, "
                              "lowpass_frequency_hz, is_event, is_string, is_runtime, "
                              "never_stale, access_level) VALUES (%1, 1, 'c%2', 0, 0, 0, 1, 0, 0)")
            .arg(channel(i))
            .arg(i);
    });
    return c.manager.get();
}

std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::MathExpressionGroup *group = doc->mutable_math()->add_groups();
    for (int i = 0; i < expressionCount; ++i) {
        api::MathExpression *e = group->add_expressions();
        e->set_name(std::string("m").append(std::to_string(i)));
        e->set_outputchannelid(firstOutput + ZelkorId::Raw(i));
        e->set_expression(formulas[i % 3]);
        api::MathVariable *a = e->add_inputs();
        a->set_name("a");
        a->set_channelid(channel(i * 7));
        api::MathVariable *b = e->add_inputs();
        b->set_name("b");
        // The + 1 keeps a and b on different channels: they would meet only where 6 * i + 1 is a
        // multiple of 200, and that sum is odd. Without it expression 0 would read channel 0
        // twice.
        b->set_channelid(channel(i * 13 + 1));
    }
    for (int t = 0; t < tableCount; ++t) {
        api::TableChannel *c = doc->mutable_tablechannels()->add_tablechannels();
        c->set_name(std::string("t").append(std::to_string(t)));
        c->set_outputchannelid(firstTable + ZelkorId::Raw(t));
        api::Table *table = c->mutable_table();
        for (int h = 0; h < 8; ++h) {
            table->add_columnheaders(h * 2.0);
            table->add_rowheaders(h * 1.5);
        }
        for (int r = 0; r < 8; ++r) {
            api::TableRow *row = table->add_rows();
            for (int col = 0; col < 8; ++col)
                row->add_columns(r * 10.0 + col + t);
        }
        table->set_rowchannelid(channel(t));
        table->set_columnchannelid(channel(t + 50));
    }
    // Constants matter to the push benchmarks only; configure passes on just the math and table
    // sections.
    api::ConstantSection *section = doc->mutable_setupconstants()->add_sections();
    section->set_name("Car");
    for (int k = 0; k < constantCount; ++k) {
        api::ConstantEntry *e = section->add_entries();
        e->set_channelid(firstConstant + ZelkorId::Raw(k));
        e->set_value(k * 1.25);
    }
    return doc;
}

QByteArray bytesOf(const google::protobuf::Message &m)
{
    const std::string s = m.SerializeAsString();
    // The length is passed because serialised protobuf may hold zero bytes, where a plain C string
    // would end.
    return QByteArray(s.data(), qsizetype(s.size()));
}

LiveValueList liveBatch(int step)
{
    LiveValueList values;
    values.reserve(batchChannels);
    for (int i = 0; i < batchChannels; ++i)
        values.append({ ZelkorId(channel(i)),
                        QVariant(std::sin(double(i) * 0.37 + double(step) * 0.01) * 10.0) });
    return values;
}

void configure(HalvoranMathsEvaluator &evaluator)
{
    const auto doc = document();
    evaluator.setMathConfig(bytesOf(doc->math()));
    evaluator.setTableConfig(bytesOf(doc->tablechannels()));
    // Timing a shorter list would make the result look too good, so a count other than 100 ends
    // the whole run.
    if (evaluator.expressions().size() != size_t(expressionCount)) {
        std::fprintf(stderr, "expressions did not compile\n");
        std::abort();
    }
}

void BM_InputValues(benchmark::State &state)
{
    MathsPresenter presenter(nullptr);
    configure(presenter.evaluator());
    qsizetype seen = 0;
    // Declared after seen and so destroyed before it, which cuts both connections while the
    // counter they write to still exists.
    QObject receiver;
    QObject::connect(&presenter, &MathsPresenter::outputValues, &receiver,
                     [&seen](qulonglong, const LiveValueList &v) { seen += v.size(); });
    QObject::connect(&presenter, &MathsPresenter::mathValuesLogged, &receiver,
                     [&seen](qulonglong, const LiveValueList &v) { seen += v.size(); });
    const LiveValueList prepared = liveBatch(1);
    qulonglong t = 1000;
    for (auto _ : state) {
        t += 10;
        presenter.inputValues(t, prepared);
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
}

// The limit: the evaluator's own work on the same batch, with the copy every call gets anyway.
void BM_AugmentValuesOnly(benchmark::State &state)
{
    HalvoranMathsEvaluator evaluator(nullptr);
    configure(evaluator);
    const LiveValueList prepared = liveBatch(1);
    qulonglong t = 1000;
    for (auto _ : state) {
        t += 10;
        // The shared copy costs little by itself. The pairs are copied once the evaluator writes
        // to values, which leaves prepared unchanged for the next round.
        LiveValueList values = prepared;
        evaluator.augmentValues(t, values, false);
        benchmark::DoNotOptimize(values.constData());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PushUnchanged(benchmark::State &state)
{
    ConfigurationPresenter configuration(nullptr, QStringLiteral("api"),
                                         api::HalvoranClientConfig::descriptor()->file());
    configuration.setBinaryClientConfiguration(document());
    MathsPresenter maths(catalogue());
    const auto push = makeMathsPushFunction(&configuration, &maths);
    // The first push stays outside the timing: it brings the document in, so the timed ones repeat
    // content the presenter has already been given.
    push();
    for (auto _ : state)
        push();
    state.SetItemsProcessed(state.iterations());
}

// The limit: serialising the three sections the push reads.
void BM_SerialiseSectionsOnly(benchmark::State &state)
{
    ConfigurationPresenter configuration(nullptr, QStringLiteral("api"),
                                         api::HalvoranClientConfig::descriptor()->file());
    configuration.setBinaryClientConfiguration(document());
    for (auto _ : state) {
        // The cast is unchecked and right only because the document set above is a
        // HalvoranClientConfig.
        const auto doc = std::static_pointer_cast<api::HalvoranClientConfig>(
            configuration.clientConfiguration());
        std::string math = doc->math().SerializeAsString();
        std::string tables = doc->tablechannels().SerializeAsString();
        std::string constants = doc->setupconstants().SerializeAsString();
        benchmark::DoNotOptimize(math.data());
        benchmark::DoNotOptimize(tables.data());
        benchmark::DoNotOptimize(constants.data());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_InputValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AugmentValuesOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialiseSectionsOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the publish timer needs a thread with an event dispatcher
    registerLiveValueTypes();
    benchmark::Initialize(&argc, argv);
    // Initialize takes the flags it knows out of argv, so anything left after the program name is
    // unknown and ends the program with 1 before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
