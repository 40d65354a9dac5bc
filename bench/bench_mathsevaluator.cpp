// One live batch through the maths evaluator beside its limit: the same programs run through
// CompiledMathExpr on prepared arrays with one hash lookup per input, and the same table lookups
// with one hash lookup per axis. 2,000 channels have been seen before, the batch carries 200 of
// them; 10, 100 or 500 expressions and 20 two-axis tables. The evaluator gets the batch in a list
// of its own, as from the maths presenter; the outputs of the run before are dropped from it in
// the timed loop. Ratios are ours / limit from one run.

#include "compiledmathexpr.h"
#include "halvoranmathsevaluator.h"
#include "livevaluebuffers.h"
#include "mathtableset.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int knownChannels = 2000;
constexpr int batchChannels = 200;
constexpr int tableCount = 20;
constexpr ZelkorId::Raw firstChannel = 0x00010000;
constexpr ZelkorId::Raw firstOutput = 0x00400000;
constexpr ZelkorId::Raw firstTable = 0x00500000;

const char *const formulas[] = {
    "a * 2 + b",
    "math.Sqrt(math.Abs(a)) + b * 0.5",
    "a > b ? a - b : filter.LowPass(b, 5)",
};

ZelkorId::Raw channel(int i)
{
    return firstChannel + ZelkorId::Raw(i % knownChannels);
}

// The inputs of expression i: one from the batch, one seen only before.
ZelkorId::Raw inputA(int i)
{
    return channel((i * 7) % batchChannels);
}
ZelkorId::Raw inputB(int i)
{
    return channel(batchChannels + (i * 13) % (knownChannels - batchChannels));
}

api::Table makeTable(int t)
{
    api::Table table;
    for (int h = 0; h < 8; ++h) {
        table.add_columnheaders(h * 2.0);
        table.add_rowheaders(h * 1.5);
    }
    for (int r = 0; r < 8; ++r) {
        api::TableRow *row = table.add_rows();
        for (int c = 0; c < 8; ++c)
            row->add_columns(r * 10.0 + c + t);
    }
    table.set_rowchannelid(channel(t));
    table.set_columnchannelid(channel(batchChannels + t));
    return table;
}

QByteArray mathConfig(int count)
{
    api::Math math;
    api::MathExpressionGroup *group = math.add_groups();
    for (int i = 0; i < count; ++i) {
        api::MathExpression *e = group->add_expressions();
        e->set_name(std::string("m").append(std::to_string(i)));
        e->set_outputchannelid(firstOutput + ZelkorId::Raw(i));
        e->set_expression(formulas[i % 3]);
        api::MathVariable *a = e->add_inputs();
        a->set_name("a");
        a->set_channelid(inputA(i));
        api::MathVariable *b = e->add_inputs();
        b->set_name("b");
        b->set_channelid(inputB(i));
    }
    const std::string s = math.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QByteArray tableConfig()
{
    api::TableChannels tables;
    for (int t = 0; t < tableCount; ++t) {
        api::TableChannel *c = tables.add_tablechannels();
        c->set_name(std::string("t").append(std::to_string(t)));
        c->set_outputchannelid(firstTable + ZelkorId::Raw(t));
        *c->mutable_table() = makeTable(t);
    }
    const std::string s = tables.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
}

double sample(int i, int step)
{
    return std::sin(double(i) * 0.37 + double(step) * 0.01) * 10.0 + double(i % 7);
}

LiveValueList liveBatch(int count, int step)
{
    LiveValueList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append({ ZelkorId(channel(i)), QVariant(sample(i, step)) });
    return values;
}

void BM_AugmentValues(benchmark::State &state)
{
    const int count = int(state.range(0));
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setMathConfig(mathConfig(count));
    evaluator.setTableConfig(tableConfig());
    if (evaluator.expressions().size() != size_t(count)) {
        std::fprintf(stderr, "expressions did not compile\n");
        std::abort();
    }
    qulonglong t = 1000;
    LiveValueList all = liveBatch(knownChannels, 0);
    evaluator.augmentValues(t, all);
    const LiveValueList prepared = liveBatch(batchChannels, 1);
    const qsizetype outputs = qsizetype(evaluator.expressions().size())
        + qsizetype(evaluator.tables().entries().size());
    LiveValueBuffers buffers;
    for (auto _ : state) {
        t += 10;
        // The batch as the maths presenter hands it over: a list of its own with room for the
        // outputs, refilled from the incoming batch. A shared copy instead would make the
        // evaluator copy every pair through the meta-type when it makes room, which the
        // presenter never asks of it.
        LiveValueList &values = buffers.take(prepared.size(), outputs);
        LiveValueBuffers::copyRange(values, prepared, 0, prepared.size());
        evaluator.augmentValues(t, values);
        benchmark::DoNotOptimize(values.constData());
    }
    state.SetItemsProcessed(state.iterations());
}

// The limit: the same programs and tables on prepared arrays, each input looked up once.
void BM_BareWork(benchmark::State &state)
{
    const int count = int(state.range(0));
    struct Program
    {
        zk::expr::CompiledMathExpr compiled;
        mathexpr_state *evalState = nullptr;
        std::vector<double> values;
        ZelkorId::Raw a = 0;
        ZelkorId::Raw b = 0;
        double last = 0.0;
    };
    std::vector<std::unique_ptr<Program>> programs;
    const auto names = zk::expr::CompiledMathExpr::withDerivativeNames({ "a", "b" });
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<Program>();
        std::string error;
        if (!p->compiled.compile(formulas[i % 3], names, error)) {
            std::fprintf(stderr, "compile failed: %s\n", error.c_str());
            std::abort();
        }
        p->evalState = p->compiled.createState();
        p->values.assign(names.size(), 0.0);
        p->a = inputA(i);
        p->b = inputB(i);
        programs.push_back(std::move(p));
    }
    std::vector<api::Table> tables;
    for (int t = 0; t < tableCount; ++t)
        tables.push_back(makeTable(t));

    // The values the evaluator holds when it runs: the batch's at step 1, the channels seen
    // only before at step 0 (a ternary takes the branch the same inputs give it there).
    QHash<ZelkorId::Raw, double> values;
    for (int i = 0; i < knownChannels; ++i)
        values.insert(channel(i), sample(i, i < batchChannels ? 1 : 0));

    for (auto _ : state) {
        double sum = 0.0;
        for (int t = 0; t < tableCount; ++t) {
            const double r = values.value(tables[size_t(t)].rowchannelid());
            const double c = values.value(tables[size_t(t)].columnchannelid());
            sum += MathTableSet::lookup(tables[size_t(t)], c, r);
        }
        for (auto &p : programs) {
            p->values[0] = values.value(p->a);
            p->values[2] = values.value(p->b);
            p->last = p->compiled.evaluate(p->evalState, p->values, 0.01, 1.0, p->last);
            sum += p->last;
        }
        benchmark::DoNotOptimize(sum);
    }
    for (auto &p : programs)
        zk::expr::CompiledMathExpr::freeState(p->evalState);
    state.SetItemsProcessed(state.iterations());
}

// Nothing configured: the batch must pass for about nothing.
void BM_NoMathsExit(benchmark::State &state)
{
    HalvoranMathsEvaluator evaluator(nullptr);
    const LiveValueList prepared = liveBatch(batchChannels, 1);
    qulonglong t = 1000;
    for (auto _ : state) {
        LiveValueList values = prepared;
        evaluator.augmentValues(++t, values);
        benchmark::DoNotOptimize(values.constData());
    }
}

// Its limit: the implicitly shared copy of the batch that every call gets anyway.
void BM_BatchCopyOnly(benchmark::State &state)
{
    const LiveValueList prepared = liveBatch(batchChannels, 1);
    for (auto _ : state) {
        LiveValueList values = prepared;
        benchmark::DoNotOptimize(values.constData());
    }
}

} // namespace

BENCHMARK(BM_AugmentValues)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWork)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoMathsExit);
BENCHMARK(BM_BatchCopyOnly);

BENCHMARK_MAIN();
