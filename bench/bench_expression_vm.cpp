// The expression machine beside its limit: the same formula as a C++ lambda, and for the plain
// formulas beside muparser. Ratios are ours / limit from one run.

#include "evalstate.h"
#include "exprcompiler.h"
#include "exprprogram.h"
#include "virtualmachine.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if __has_include(<muParser.h>)
#include <muParser.h>
// Set only when the header is found. It guards the muparser functions and their registrations
// alike, so the file builds without the library.
#define ZK_HAVE_MUPARSER 1
#endif

using namespace zk::expr;

namespace {

constexpr std::size_t inputCount = 4096;
// Given to the machine as its time step and used by the low-pass lambda, so both smooth by the
// same amount.
constexpr double timeDelta = 0.01;

// Varying inputs so that neither side can fold the formula into a constant.
const std::vector<double> &samples()
{
    // The sine spans -10 to 10 and the added remainder 0 to 6, so values stay within -10 to 16 and
    // a > b goes both ways.
    static const std::vector<double> values = [] {
        std::vector<double> v(inputCount);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::sin(double(i) * 0.37) * 10.0 + double(i % 7);
        return v;
    }();
    return values;
}

// The two belong together: the state is sized from this program's slot counts.
struct Compiled
{
    ExprProgram program;
    EvalState state;
};

// A formula that does not compile ends the whole run, as there would be nothing to time.
Compiled compile(const char *text, const std::vector<std::string> &names)
{
    std::string error;
    auto program = compileExpression(text, names, &error);
    if (!program) {
        std::fprintf(stderr, "compile of %s failed: %s\n", text, error.c_str());
        std::abort();
    }
    // Must come before the return, which moves the program out of the optional that slotCounts is
    // read from.
    EvalState state(program->program()->slotCounts);
    return { std::move(*program), std::move(state) };
}

// Two-input formulas: a from the samples, b from the samples shifted by one.
template<typename F> void runTwoInputs(benchmark::State &st, F &&f)
{
    const auto &v = samples();
    std::size_t i = 0;
    for (auto _ : st) {
        const double a = v[i];
        // The index wraps: at i = 4095, a is the last sample and b the first.
        const double b = v[(i + 1) % inputCount];
        benchmark::DoNotOptimize(f(a, b));
        i = (i + 1) % inputCount;
    }
}

void vmTwoInputs(benchmark::State &st, const char *text)
{
    Compiled c = compile(text, { "a", "b" });
    const CompiledProgram &program = *c.program.program();
    // Filled in the order of the names given to compile: a at 0, b at 1.
    double values[2];
    runTwoInputs(st, [&](double a, double b) {
        values[0] = a;
        values[1] = b;
        return runProgram(program, c.state, EvalInputs { values, 2, timeDelta, 0.0, 0.0 });
    });
}

#ifdef ZK_HAVE_MUPARSER
void muparserTwoInputs(benchmark::State &st, const char *text)
{
    // muparser keeps the addresses of these variables, so the lambda feeds it just by assigning to
    // them. Declared before the parser, they also outlive it.
    double a = 0.0;
    double b = 0.0;
    mu::Parser parser;
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(text);
    parser.Eval(); // parse outside the loop
    runTwoInputs(st, [&](double x, double y) {
        a = x;
        b = y;
        return parser.Eval();
    });
}
#endif

const char *const linear = "a*2+b";
// 15 nodes: Ternary, Gt, a, b, Mul, Sin, Mul, a, 2, b, Neg, Sqrt, Add, b, a
const char *const branchy = "a > b ? math.Sin(a * 2) * b : -math.Sqrt(b + a)";

void Linear_Vm(benchmark::State &st)
{
    vmTwoInputs(st, linear);
}
void Linear_Lambda(benchmark::State &st)
{
    runTwoInputs(st, [](double a, double b) { return a * 2 + b; });
}

void Branchy_Vm(benchmark::State &st)
{
    vmTwoInputs(st, branchy);
}
void Branchy_Lambda(benchmark::State &st)
{
    runTwoInputs(
        st, [](double a, double b) { return a > b ? std::sin(a * 2) * b : -std::sqrt(b + a); });
}

#ifdef ZK_HAVE_MUPARSER
void Linear_Muparser(benchmark::State &st)
{
    muparserTwoInputs(st, "a*2+b");
}
void Branchy_Muparser(benchmark::State &st)
{
    // The same formula as branchy, with muparser's own function names, which have no math prefix.
    // A change to one must be made in both, and in the lambda.
    muparserTwoInputs(st, "a > b ? sin(a * 2) * b : -sqrt(b + a)");
}
#endif

template<typename F> void runOneInput(benchmark::State &st, F &&f)
{
    const auto &v = samples();
    std::size_t i = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(f(v[i]));
        i = (i + 1) % inputCount;
    }
}

void vmOneInput(benchmark::State &st, const char *text)
{
    Compiled c = compile(text, { "x" });
    const CompiledProgram &program = *c.program.program();
    // A single input needs no array: its address is passed with a count of 1.
    double value;
    runOneInput(st, [&](double x) {
        value = x;
        return runProgram(program, c.state, EvalInputs { &value, 1, timeDelta, 0.0, 0.0 });
    });
}

void LowPass_Vm(benchmark::State &st)
{
    vmOneInput(st, "filter.LowPass(x, 5)");
}
void LowPass_Lambda(benchmark::State &st)
{
    // Kept outside the lambda so that the filter's history carries over from one pass to the next.
    double held = 0.0;
    bool initialized = false;
    runOneInput(st, [&](double x) {
        // For a 5 Hz cutoff rc is about 0.0318, so with a step of 0.01 alpha is about 0.239: each
        // sample closes some 24% of the gap.
        const double rc = 1.0 / (5.0 * 6.283185307179586);
        const double alpha = timeDelta / (rc + timeDelta);
        // The first sample becomes the held value, so the output starts at the input and does not
        // climb from zero.
        if (!initialized) {
            held = x;
            initialized = true;
        }
        held = held + alpha * (x - held);
        return held;
    });
}

void Median_Vm(benchmark::State &st)
{
    vmOneInput(st, "filter.Median(x, 1024)");
}
void Median_Lambda(benchmark::State &st)
{
    // Both buffers are allocated once, before timing. The size must equal the 1024 in Median_Vm's
    // formula.
    std::vector<double> ring(1024, 0.0);
    std::vector<double> sorted(1024);
    std::size_t count = 0;
    std::size_t write = 0;
    runOneInput(st, [&](double x) {
        ring[write] = x;
        write = (write + 1) % ring.size();
        count = std::min(count + 1, ring.size());
        // Until the ring is full only its first count entries are real, and writing starts at 0,
        // so copying from the front takes just those. Once it is full, age order is lost, which
        // sorting makes irrelevant.
        const auto last = std::copy_n(ring.begin(), count, sorted.begin());
        std::sort(sorted.begin(), last);
        // An even count averages the middle pair: with 4 values, sorted[1] and sorted[2]; with the
        // full 1024, sorted[511] and sorted[512].
        return count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) * 0.5;
    });
}

} // namespace

BENCHMARK(Linear_Vm);
BENCHMARK(Linear_Lambda);
#ifdef ZK_HAVE_MUPARSER
BENCHMARK(Linear_Muparser);
#endif
BENCHMARK(Branchy_Vm);
BENCHMARK(Branchy_Lambda);
#ifdef ZK_HAVE_MUPARSER
BENCHMARK(Branchy_Muparser);
#endif
BENCHMARK(LowPass_Vm);
BENCHMARK(LowPass_Lambda);
BENCHMARK(Median_Vm);
BENCHMARK(Median_Lambda);

BENCHMARK_MAIN();
