// A cell edit in a 256 x 256 configuration table, and a paste of 1,000 cells, as the table model
// sees them, beside the limit: one bare MessageDifferencer comparison of the same table, which
// is what a whole-table comparison per change costs at least.

#include "configroot.h"
#include "configtablemodel.h"
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <cmath>
#include <google/protobuf/util/message_differencer.h>

namespace {

constexpr int Size = 256;
constexpr int PasteCells = 1000;
const QString TablePath = QStringLiteral("tableChannels.tableChannels[0].table");

std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::Table *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
    table->set_columncount(Size);
    table->set_rowcount(Size);
    for (int i = 0; i < Size; ++i) {
        table->add_columnheaders(i * 100.0);
        table->add_rowheaders(i * 10.0);
    }
    for (int r = 0; r < Size; ++r) {
        api::TableRow *row = table->add_rows();
        for (int c = 0; c < Size; ++c)
            row->add_columns(double((r * 31 + c * 17) % 1000) / 10.0);
    }
    return doc;
}

QString cellPath(int row, int column)
{
    return QStringLiteral("%1.rows[%2].columns[%3]").arg(TablePath).arg(row).arg(column);
}

// A 1,000-cell block in the middle of the table: 40 rows of 25 columns.
QStringList pastePaths()
{
    QStringList paths;
    for (int i = 0; i < PasteCells; ++i)
        paths << cellPath(100 + i / 25, 100 + i % 25);
    return paths;
}

struct Fixture
{
    Fixture()
    {
        presenter = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        presenter->setBinaryClientConfiguration(document());
        model.set_root(presenter->clientRoot());
        model.set_path(TablePath);
    }
    ConfigRoot *root() const { return presenter->clientRoot(); }
    api::Table &table() const
    {
        return *static_cast<api::HalvoranClientConfig *>(root()->message())
                    ->mutable_tablechannels()
                    ->mutable_tablechannels(0)
                    ->mutable_table();
    }

    std::unique_ptr<ConfigurationPresenter> presenter;
    ConfigTableModel model;
};

// The limit: one comparison of the whole table with an equal copy (equal, so nothing stops the
// differencer early).
void BM_BareDifferencerCompare(benchmark::State &state)
{
    const auto doc = document();
    const api::Table &a = doc->tablechannels().tablechannels(0).table();
    api::Table b = a;
    for (auto _ : state) {
        google::protobuf::util::MessageDifferencer differencer;
        benchmark::DoNotOptimize(differencer.Compare(a, b));
    }
}
BENCHMARK(BM_BareDifferencerCompare)->Unit(benchmark::kMicrosecond);

// The model's share of one cell edit: the document changed, the cell's path signalled.
void BM_ModelCellEdit(benchmark::State &state)
{
    Fixture f;
    const QString path = cellPath(128, 128);
    double value = 0.0;
    for (auto _ : state) {
        value += 1.0;
        f.table().mutable_rows(128)->set_columns(128, std::fmod(value, 90.0));
        emit f.root()->dataChanged(path);
    }
}
BENCHMARK(BM_ModelCellEdit)->Unit(benchmark::kMicrosecond);

// The same edit signalled at the table itself, as a sort or an overwrite is: the whole-table
// comparison every change would cost without the per-element update.
void BM_ModelCellEditSignalledAtTable(benchmark::State &state)
{
    Fixture f;
    double value = 0.0;
    for (auto _ : state) {
        value += 1.0;
        f.table().mutable_rows(128)->set_columns(128, std::fmod(value, 90.0));
        emit f.root()->dataChanged(TablePath);
    }
}
BENCHMARK(BM_ModelCellEditSignalledAtTable)->Unit(benchmark::kMicrosecond);

// The model's share of a 1,000-cell paste; the block includes the table's maximum, so the
// range is rescanned once when it moves.
void BM_ModelPaste1000(benchmark::State &state)
{
    Fixture f;
    const QStringList paths = pastePaths();
    double base = 0.0;
    for (auto _ : state) {
        base += 1.0;
        for (int i = 0; i < PasteCells; ++i) {
            f.table()
                .mutable_rows(100 + i / 25)
                ->set_columns(100 + i % 25, std::fmod(base + i, 97.0));
            emit f.root()->dataChanged(paths[i]);
        }
    }
}
BENCHMARK(BM_ModelPaste1000)->Unit(benchmark::kMicrosecond);

// One cell edit end to end: the Edit command, its undo record and configChanged copy, the
// model's update.
void BM_EditThroughModify(benchmark::State &state)
{
    Fixture f;
    const QString path = cellPath(128, 128);
    double value = 0.0;
    for (auto _ : state) {
        value += 1.0;
        f.presenter->modify(ConfigurationCommand::Edit, path, std::fmod(value, 90.0),
                            ConfigurationPresenter::Client);
    }
}
BENCHMARK(BM_EditThroughModify)->Unit(benchmark::kMicrosecond);

// A 1,000-cell paste end to end: 1,000 Edit commands in one undo group.
void BM_PasteThroughModify(benchmark::State &state)
{
    Fixture f;
    const QStringList paths = pastePaths();
    double base = 0.0;
    for (auto _ : state) {
        base += 1.0;
        f.presenter->startUndoGroup(nullptr);
        for (int i = 0; i < PasteCells; ++i)
            f.presenter->modify(ConfigurationCommand::Edit, paths[i], std::fmod(base + i, 97.0),
                                ConfigurationPresenter::Client);
        f.presenter->endUndoGroup(nullptr);
        state.PauseTiming();
        f.presenter->clearUndoStack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteThroughModify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zelkor.*.info=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
