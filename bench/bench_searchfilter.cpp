// The incremental-search filter's re-filter after a pause in typing (the debounce timer's
// invalidation until the proxy is filtered and sorted again) over 6,000 channel-like names,
// beside the limit: a bare loop running the same word-prefix test over the same strings. The
// difference is what the proxy costs around the rule: reading the role from the source model,
// building its mapping and ranking the matches.
#include "zizudararuruvav.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 6000;
const QString Pattern = QStringLiteral("eng spe");

QStringList channelNames()
{
    static const char *const systems[] = { "Engine", "Gearbox", "Brake",  "Fuel",     "Oil",
                                           "Water",  "Tyre",    "Damper", "Steering", "Exhaust" };
    static const char *const measures[]
        = { "Speed", "Temp",   "Pressure", "Position",       "Flow",
            "Load",  "Target", "Error",    "Sensor Voltage", "Rate" };
    static const char *const places[]
        = { "Front Left", "Front Right", "Rear Left", "Rear Right", "Bank 1",
            "Bank 2",     "Inlet",       "Outlet",    "",           "Raw" };
    QStringList names;
    names.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        QString name = QString::fromLatin1(systems[i % 10]) + u' '
            + QString::fromLatin1(measures[(i / 10) % 10]);
        const QString place = QString::fromLatin1(places[(i / 100) % 10]);
        if (!place.isEmpty())
            name += u' ' + place;
        name += QStringLiteral(" %1").arg(i / 1000);
        names << name;
    }
    return names;
}

class ChannelModel : public QStandardItemModel
{
public:
    ChannelModel()
    {
        const QStringList names = channelNames();
        for (int i = 0; i < names.size(); ++i) {
            auto *item = new QStandardItem;
            item->setData(names[i], Qt::UserRole + 1);
            item->setData(i + 1, Qt::UserRole + 2);
            appendRow(item);
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return { { Qt::UserRole + 1, "name" }, { Qt::UserRole + 2, "channelId" } };
    }
};

void BM_FilterInvalidate(benchmark::State &state)
{
    ChannelModel source;
    ZizuDararUruvav filter;
    filter.set_filterTextRoleName(QStringLiteral("name"));
    filter.set_idRoleName(QStringLiteral("channelId"));
    filter.setSourceModel(&source);
    filter.set_pattern(Pattern);
    for (auto _ : state) {
        filter.invalidate();
        benchmark::DoNotOptimize(filter.rowCount());
    }
    state.counters["shown"] = filter.rowCount();
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_BareWordPrefixLoop(benchmark::State &state)
{
    const QStringList names = channelNames();
    const QList<QString> words = Pattern.split(u' ', Qt::SkipEmptyParts);
    int shown = 0;
    for (auto _ : state) {
        shown = 0;
        for (const QString &name : names)
            shown += ZizuDararUruvav::matchesWords(name, words) ? 1 : 0;
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = shown;
    state.SetItemsProcessed(state.iterations() * Rows);
}

} // namespace

BENCHMARK(BM_FilterInvalidate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWordPrefixLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
