// One Edit through ConfigurationPresenter::modify, the undo of a 500-edit group and a 1,000-cell
// table paste (1,000 Edits through modify in one undo group, as the table editor pastes), on a
// client document of about 1 MB, each beside the limit: a plain protobuf copy and serialisation
// of the same document (every applied command copies the document at least once for
// configChanged, and modify once more for the root's hook).

#include "configurationpresenter.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {

// Fills the document with fixed content: 70 x 10 x 36 = 25,200 grid components, 2,000 user
// channels, 1,000 expressions with three inputs each and 20 tables of 40 x 40 cells. The
// benchmarks below address parts of it by index, such as gridGroups[7] or the first 500 user
// channels, so these counts must not fall below the paths they use.
std::shared_ptr<api::HalvoranClientConfig> megabyteDocument()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    for (int g = 0; g < 70; ++g) {
        auto *group = doc->add_gridgroups();
        group->set_name("Group " + std::to_string(g));
        for (int v = 0; v < 10; ++v) {
            auto *view = group->add_gridviews();
            view->set_name("Grid " + std::to_string(v));
            view->set_rows(6);
            view->set_columns(6);
            for (int c = 0; c < 36; ++c) {
                auto *component = view->add_components();
                component->mutable_numericalconfig()->set_channelid(0x01000000u + c);
                component->mutable_numericalconfig()->set_customlabel("Label " + std::to_string(c));
            }
        }
    }
    for (int i = 0; i < 2000; ++i) {
        auto *ch = doc->mutable_userchannels()->add_channels();
        ch->set_id(0x11000000u + i);
        ch->set_name("User channel " + std::to_string(i));
        ch->set_units("kPa");
        ch->set_category("User");
        ch->set_color("#FFFFFF");
        ch->set_displaymax(100.f);
    }
    for (int g = 0; g < 40; ++g) {
        auto *group = doc->mutable_math()->add_groups();
        for (int e = 0; e < 25; ++e) {
            auto *expr = group->add_expressions();
            expr->set_name("Expression " + std::to_string(e));
            expr->set_expression("a * 2 + b / 3 - sqrt(c)");
            for (const char *name : { "a", "b", "c" })
                expr->add_inputs()->set_name(name);
        }
    }
    for (int t = 0; t < 20; ++t) {
        auto *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
        for (int r = 0; r < 40; ++r) {
            table->add_rowheaders(r);
            table->add_columnheaders(r);
            auto *row = table->add_rows();
            // Each cell ends in .5, so the whole numbers pasted by the table benchmark differ from
            // the original content everywhere.
            for (int c = 0; c < 40; ++c)
                row->add_columns(r * c + 0.5);
        }
    }
    doc->add_windows()->set_layout("quad");
    return doc;
}

struct Fixture
{
    Fixture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zelkor.config.info=false"));
        // Mounted before the handler is connected, so the handler sees only the changes the
        // benchmarks make.
        presenter.setBinaryClientConfiguration(megabyteDocument());
        // The application keeps every copy it is handed for a moment (the client.bin writer).
        QObject::connect(&presenter, &ConfigurationPresenter::configChanged, &presenter,
                         [this](std::shared_ptr<google::protobuf::Message> m) { last = m; });
    }
    ConfigurationPresenter presenter { nullptr, QStringLiteral("api"),
                                       api::HalvoranClientConfig::descriptor()->file() };
    // Holds the latest copy only. Assigning the next one drops this reference to the one before,
    // so releasing an old document can fall inside the measured edit.
    std::shared_ptr<google::protobuf::Message> last;
};

void BM_EditThroughModify(benchmark::State &state)
{
    Fixture f;
    uint v = 0;
    for (auto _ : state) {
        // The value rises with each pass, so each Edit really changes the field.
        f.presenter.modify(
            ConfigurationCommand::Edit,
            QStringLiteral("gridGroups[7].gridViews[3].components[12].numericalConfig."
                           "channelId"),
            ++v, ConfigurationPresenter::Client);
        // Undo entries would otherwise pile up for as long as the benchmark runs. They are dropped
        // after every 4,096 edits, with the clock stopped.
        if (v % 4096 == 0) {
            state.PauseTiming();
            f.presenter.clearUndoStack();
            state.ResumeTiming();
        }
    }
    state.counters["documentBytes"] = double(f.presenter.clientConfiguration()->ByteSizeLong());
}
BENCHMARK(BM_EditThroughModify)->Unit(benchmark::kMicrosecond);

void BM_CopyAndSerialiseLimit(benchmark::State &state)
{
    const auto doc = megabyteDocument();
    for (auto _ : state) {
        // A new message in each pass, so the copy pays for its allocations as a fresh copy of the
        // document does.
        api::HalvoranClientConfig copy;
        copy.CopyFrom(*doc);
        std::string bytes = copy.SerializeAsString();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["documentBytes"] = double(doc->ByteSizeLong());
}
BENCHMARK(BM_CopyAndSerialiseLimit)->Unit(benchmark::kMicrosecond);

void BM_UndoGroupOf500(benchmark::State &state)
{
    Fixture f;
    // The group makes the 500 edits one undo step, and it is built before timing starts. Channel 0
    // gets -1 and channel 499 gets -500, while the document leaves displayMin unset, so each edit
    // has something to take back.
    f.presenter.startUndoGroup(nullptr);
    for (int i = 0; i < 500; ++i)
        f.presenter.modify(ConfigurationCommand::Edit,
                           QStringLiteral("userChannels.channels[%1].displayMin").arg(i), -1.0 - i,
                           ConfigurationPresenter::Client);
    f.presenter.endUndoGroup(nullptr);
    for (auto _ : state) {
        f.presenter.undo(nullptr);
        state.PauseTiming();
        // Puts the group back with the clock stopped, so that the next pass again has the same 500
        // edits to undo.
        f.presenter.redo(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoGroupOf500)->Unit(benchmark::kMillisecond);

// 1,000 cells of the first table channel (25 rows of 40), pasted as the table editor does: one
// Edit per cell inside one undo group.
void BM_PasteOf1000Cells(benchmark::State &state)
{
    Fixture f;
    // The paths are formatted in advance, which leaves string building out of the timed paste.
    QStringList paths;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            paths << QStringLiteral("tableChannels.tableChannels[0].table.rows[%1].columns[%2]")
                         .arg(r)
                         .arg(c);
    double v = 0;
    for (auto _ : state) {
        // All cells of one pass get the same value, 1 in the first pass and 2 in the second, so no
        // pass writes what a cell already holds.
        v += 1.0;
        f.presenter.startUndoGroup(nullptr);
        for (const QString &path : paths)
            f.presenter.modify(ConfigurationCommand::Edit, path, v, ConfigurationPresenter::Client);
        f.presenter.endUndoGroup(nullptr);
        state.PauseTiming();
        // Each paste starts with an empty undo stack, and clearing it is not timed.
        f.presenter.clearUndoStack();
        state.ResumeTiming();
    }
}
// Fixes the run at three pastes, instead of letting the library search for a count with a
// benchmark this slow.
BENCHMARK(BM_PasteOf1000Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
