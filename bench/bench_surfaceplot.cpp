// The table surface plot's hot paths beside their limits: the surface mesh beside writing the same
// floats, the pick beside projecting every cell, a model reload beside reading the same doubles
// from the document, and one value-drag step (document edit, reload and mesh) against a frame.
#include "configtablemodel.h"
#include "configurationcommand.h"
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "surfacegeometry.h"
#include "tablesurfaceplot.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

const QString TablePath = QStringLiteral("tableChannels.tableChannels[0].table");

// Heights are stored column first, zValues[c][r], while the document below stores rows of columns.
// The wave's amplitude is 50, so every height lies within the fixed zMin and zMax of -50 and 50.
SurfaceTableData surface(int n)
{
    SurfaceTableData t;
    for (int i = 0; i < n; ++i) {
        t.xValues << float(i);
        t.yValues << float(i * 2);
    }
    t.zValues.resize(n);
    for (int c = 0; c < n; ++c) {
        t.zValues[c].resize(n);
        for (int r = 0; r < n; ++r)
            t.zValues[c][r] = std::sin(c * 0.1f) * std::cos(r * 0.07f) * 50.f;
    }
    t.zMin = -50;
    t.zMax = 50;
    t.hasData = true;
    return t;
}

// Builds the n x n table at the place TablePath names, with the same headers and wave as
// surface(): rows[r].columns[c] here corresponds to zValues[c][r] there, but in double precision.
std::shared_ptr<api::HalvoranClientConfig> document(int n)
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::Table *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
    table->set_columncount(n);
    table->set_rowcount(n);
    for (int i = 0; i < n; ++i) {
        table->add_columnheaders(i);
        table->add_rowheaders(i * 2);
    }
    for (int r = 0; r < n; ++r) {
        auto *row = table->add_rows();
        for (int c = 0; c < n; ++c)
            row->add_columns(std::sin(c * 0.1) * std::cos(r * 0.07) * 50);
    }
    return doc;
}

struct TableFixture
{
    explicit TableFixture(int n)
    {
        presenter = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        presenter->setBinaryClientConfiguration(document(n));
        model.set_root(presenter->clientRoot());
        model.set_path(TablePath);
    }
    const api::Table &table() const
    {
        // The cast is unchecked; it relies on the constructor having set a HalvoranClientConfig as
        // the client document. The result refers to the live document, so it must not outlive the
        // fixture.
        return static_cast<api::HalvoranClientConfig *>(presenter->clientRoot()->message())
            ->tablechannels()
            .tablechannels(0)
            .table();
    }
    // Declared before the model, so it is destroyed after it: the model holds a root that comes
    // from the presenter.
    std::unique_ptr<ConfigurationPresenter> presenter;
    ConfigTableModel model;
};

void BM_BuildSurfaceVertices(benchmark::State &state)
{
    const SurfaceTableData t = surface(int(state.range(0)));
    QList<float> out;
    for (auto _ : state) {
        buildSurfaceVertices(t, out);
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["vertices"] = double(out.size() / SurfaceVertexFloats);
}
BENCHMARK(BM_BuildSurfaceVertices)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The limit: a loop writing as many floats into a list that keeps its capacity.
void BM_WriteSameFloats(benchmark::State &state)
{
    const int n = int(state.range(0));
    // Counts n - 1 strips of 2n vertices plus two joining vertices at each of the n - 2 seams. For
    // n = 64 that is 63 * 128 + 2 * 62 = 8,188 vertices. It has to agree with the "vertices"
    // counter of the mesh benchmark, or the limit writes a different amount.
    const qsizetype floats = qsizetype(((n - 1) * 2 * n + 2 * (n - 2)) * SurfaceVertexFloats);
    QList<float> out;
    for (auto _ : state) {
        // clear() keeps the memory, so reserve() allocates on the first pass only.
        out.clear();
        out.reserve(floats);
        for (qsizetype i = 0; i < floats; ++i)
            out.append(float(i));
        benchmark::DoNotOptimize(out.constData());
    }
}
BENCHMARK(BM_WriteSameFloats)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_PickCell(benchmark::State &state)
{
    const SurfaceTableData t = surface(int(state.range(0)));
    // Picks at 400, 300, the middle of an 800 x 600 view. The values 1, -30 and 20 and the view
    // size are repeated in BM_ProjectEveryCell and must change together with it.
    for (auto _ : state)
        benchmark::DoNotOptimize(pickCell(t, 1, -30, 20, 800, 600, 400, 300, 28));
}
BENCHMARK(BM_PickCell)->Arg(256)->Unit(benchmark::kMicrosecond);

// The limit: the bare projection of every cell.
void BM_ProjectEveryCell(benchmark::State &state)
{
    const int n = int(state.range(0));
    const SurfaceTableData t = surface(n);
    // Built once, outside the timing, so only the projections count. The aspect is divided as
    // doubles; 800 / 600 in integers would give 1.
    const QMatrix4x4 mvp = surfaceMvp(1, -30, 20, 800.0 / 600.0);
    for (auto _ : state) {
        float sum = 0;
        // Indexes and heights are scaled to 0 ... 1 before projecting: cell 255 of 256 gives 1,
        // and a height of -50, 0 or 50 gives 0, 0.5 or 1. The division by n - 1 needs n to be at
        // least 2.
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                sum += projectToScreen(mvp, c / float(n - 1), r / float(n - 1),
                                       (t.zValues[c][r] + 50) / 100, 800, 600)
                           .x();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProjectEveryCell)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_ReloadFromModel(benchmark::State &state)
{
    // Declared before the plot, so the model outlives the plot that points to it.
    TableFixture fixture(int(state.range(0)));
    TableSurfacePlot plot;
    plot.setModel(&fixture.model);
    for (auto _ : state)
        plot.reloadFromModel();
}
BENCHMARK(BM_ReloadFromModel)->Arg(256)->Unit(benchmark::kMillisecond);

// The limit: the same doubles read straight from the document's table.
void BM_ReadApiTable(benchmark::State &state)
{
    TableFixture fixture(int(state.range(0)));
    // Looked up once, so the path to the table isn't timed. At n = 256 each pass reads 512 headers
    // and 65,536 cells.
    const api::Table &table = fixture.table();
    for (auto _ : state) {
        double sum = 0;
        for (double h : table.columnheaders())
            sum += h;
        for (double h : table.rowheaders())
            sum += h;
        for (const auto &row : table.rows())
            for (double v : row.columns())
                sum += v;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadApiTable)->Arg(256)->Unit(benchmark::kMillisecond);

// One value-drag step as the editor runs it: an Edit through the presenter, the plot's reload of
// the whole model and the mesh the renderer builds from it. Aim: under 16 ms.
void BM_DragStep(benchmark::State &state)
{
    const int n = int(state.range(0));
    TableFixture fixture(n);
    TableSurfacePlot plot;
    plot.setModel(&fixture.model);
    QList<float> vertices;
    double value = 0;
    // Addresses the middle cell, rows[128].columns[128] for n = 256. arg() applies to the appended
    // literal only, not to TablePath.
    const QString cell = TablePath + QStringLiteral(".rows[%1].columns[%2]").arg(n / 2).arg(n / 2);
    for (auto _ : state) {
        // Grows on every step, so no edit writes the value the cell already has.
        value += 0.1;
        fixture.presenter->modify(ConfigurationCommand::Edit, cell, value,
                                  ConfigurationPresenter::Client);
        // Must follow the edit and precede snapshot(), so that the mesh is built from the edited
        // table.
        plot.reloadFromModel();
        buildSurfaceVertices(plot.snapshot(), vertices);
        benchmark::DoNotOptimize(vertices.constData());
    }
}
BENCHMARK(BM_DragStep)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object, whose constructor loads the platform plugin; it
    // replaces any value from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Turns off the info messages of the zelkor categories before anything is timed, so writing
    // them can't add to the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("zelkor.*.info=false"));
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; whatever is left, such as a mistyped one, ends
    // the run with 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
