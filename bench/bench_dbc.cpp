// The DBC reader and writer on a generated file of 2,000 messages x 20 signals, each beside its
// limit: a memchr line split of the same bytes (the floor of any line reader), canmatrix loading
// the same file through Debian's python3 (an independent reader), and reading our own output.
#include "dbcreader.h"
#include "dbctextgenerator.h"
#include "dbcwriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

#undef signals

using namespace zk::dbc;

namespace {

const std::string &text()
{
    static const std::string t = generateDbcText(2000, 20);
    return t;
}

const DbcDatabase &parsed()
{
    static const DbcDatabase db = *parseDbc(text(), nullptr);
    return db;
}

const std::string &written()
{
    static const std::string t = formatDbc(parsed());
    return t;
}

void BM_ParseDbc(benchmark::State &state)
{
    const std::string &t = text();
    for (auto _ : state) {
        auto db = parseDbc(t, nullptr);
        benchmark::DoNotOptimize(db);
        // Freeing the document is not reading it.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(t.size()));
    state.counters["MB"] = double(t.size()) / 1e6;
}

// The floor: finding every line end and touching each line once.
void BM_MemchrLineSplit(benchmark::State &state)
{
    const std::string &t = text();
    for (auto _ : state) {
        std::size_t lines = 0;
        std::size_t bytes = 0;
        const char *p = t.data();
        const char *end = p + t.size();
        while (p < end) {
            const void *lf = std::memchr(p, '\n', std::size_t(end - p));
            const char *lineEnd = lf ? static_cast<const char *>(lf) : end;
            bytes += std::size_t(lineEnd - p);
            ++lines;
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(t.size()));
}

// canmatrix loading the same file once. The script times the load itself, without the
// interpreter's start and imports, which is the stricter comparison; the whole process time is
// a counter.
void BM_CanmatrixLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.dbc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text().data(), qint64(text().size())) != qint64(text().size())) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    file.close();
    const QString script = QStringLiteral("import sys, time, logging\n"
                                          "logging.disable(logging.CRITICAL)\n"
                                          "import canmatrix.formats\n"
                                          "start = time.perf_counter()\n"
                                          "db = canmatrix.formats.loadp_flat(sys.argv[1])\n"
                                          "print(time.perf_counter() - start, len(db.frames))\n");
    for (auto _ : state) {
        QElapsedTimer whole;
        whole.start();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { "-c", script, path });
        if (!python.waitForFinished(600000) || python.exitCode() != 0) {
            state.SkipWithError("canmatrix did not load the file (python3-canmatrix missing?)");
            return;
        }
        const QList<QByteArray> out = python.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(out.value(0).toDouble());
        state.counters["process_s"] = double(whole.nsecsElapsed()) / 1e9;
        state.counters["frames"] = out.value(1).toDouble();
    }
}

void BM_FormatDbc(benchmark::State &state)
{
    const DbcDatabase &db = parsed();
    for (auto _ : state) {
        auto t = formatDbc(db);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(written().size()));
}

// The writer's limit: reading what it wrote.
void BM_ParseDbcOfWritten(benchmark::State &state)
{
    const std::string &t = written();
    for (auto _ : state) {
        auto db = parseDbc(t, nullptr);
        benchmark::DoNotOptimize(db);
        // Freeing the document is not reading it.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(t.size()));
}

} // namespace

BENCHMARK(BM_ParseDbc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanmatrixLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_FormatDbc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDbcOfWritten)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
