// Output-channel conflict checking on the GUI thread.
//
// BM_Scan: one scan of a display document with 4 CAN buses x 10 receive groups x 50 messages x 16
// signals (32,000 writers, a few hundred channels written twice) through the presenter:
// collectAllWriters, the grouping into conflicts and the publish. Beside it the limit: a bare
// reflection walk along the same path, field descriptors resolved once, collecting the same
// uint32 leaves into a vector without paths or location texts.
//
// BM_ScanAndFieldQuery: the scan and the first field query after it.
//
// BM_CollectAllWriters: the complete writer list with every writer's texts, which the scan no
// longer builds (it keeps sites and builds the texts of conflicting writers only).
//
// BM_IsWriterField: the pickers' per-binding query on a 59-character path that only the 21st of
// the dash table's 22 writer paths matches, beside the limit: the same path matched against the
// table's anchored expressions compiled in advance.
#include "../tests/support/fakechannelmanager.h"
#include "outputchannelconfigs.pb.h"
#include "outputchannelconflictpresenter.h"
#include "outputchannelconflictvalidator.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const QString Profiles = QStringLiteral(":/config/output_channel_profiles.yaml");
const QString DashWriters = QStringLiteral(":/config/output_channel_writers_dash.yaml");
const QString Dash = QStringLiteral("DashFunctionConfig");
const QString PickerPath
    = QStringLiteral("pidControllers.controllers[123].diagnosticAWOutputChannelId");

// Every channel has a name, so the presenter never holds its toasts back.
class NamedChannels : public zktest::FakeChannels
{
public:
    QString name(ZelkorId::Raw id) const override { return QStringLiteral("Channel %1").arg(id); }
};

// Every 100th signal reuses the id of the signal 50 places before it: 320 conflicts.
std::shared_ptr<conflicttest::DashFunctionConfig> largeDocument()
{
    auto config = std::make_shared<conflicttest::DashFunctionConfig>();
    quint32 serial = 0;
    std::vector<quint32> ids;
    for (int b = 0; b < 4; ++b) {
        auto *bus = config->add_canbuses();
        bus->set_address(QStringLiteral("can%1").arg(b).toStdString());
        bus->set_name("Bus");
        for (int g = 0; g < 10; ++g) {
            auto *group = bus->add_receivegroups();
            if (g % 2)
                group->set_name("Group");
            for (int m = 0; m < 50; ++m) {
                auto *message = group->add_configs();
                message->set_canid(0x100 + m);
                if (m % 3 == 0)
                    message->set_name("Message");
                for (int s = 0; s < 16; ++s) {
                    auto *signal = message->add_signalconfigs();
                    signal->set_bitstart(s * 4);
                    if (s % 2)
                        signal->set_dbcsignalname("Signal");
                    ++serial;
                    const quint32 id
                        = serial % 100 == 0 ? ids[ids.size() - 50] : 0x02000000u + serial;
                    ids.push_back(id);
                    signal->set_channelid(id);
                }
            }
        }
    }
    return config;
}

void BM_Scan(benchmark::State &state)
{
    NamedChannels channels;
    OutputChannelConflictPresenter presenter(&channels, Profiles, DashWriters, Dash);
    const auto config = largeDocument();
    presenter.scanConfig(config);
    for (auto _ : state)
        presenter.scanConfig(config);
    state.counters["conflicts"] = double(presenter.conflictCount());
    state.counters["writers"] = double(presenter.validator().collectAllWriters(*config).size());
}

// The same scan followed by one field query of a picker.
void BM_ScanAndFieldQuery(benchmark::State &state)
{
    NamedChannels channels;
    OutputChannelConflictPresenter presenter(&channels, Profiles, DashWriters, Dash);
    const auto config = largeDocument();
    presenter.scanConfig(config);
    const QString field
        = QStringLiteral("canBuses[0].receiveGroups[0].configs[6].signalConfigs[3].channelId");
    for (auto _ : state) {
        presenter.scanConfig(config);
        benchmark::DoNotOptimize(presenter.isFieldConflicted(field));
    }
}

void BM_CollectAllWriters(benchmark::State &state)
{
    OutputChannelConflictValidator validator;
    validator.load(Profiles, DashWriters, Dash);
    const auto config = largeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(validator.collectAllWriters(*config));
}

void BM_BareReflectionWalk(benchmark::State &state)
{
    using google::protobuf::FieldDescriptor;
    using google::protobuf::Message;
    const auto config = largeDocument();
    const char *const names[]
        = { "canBuses", "receiveGroups", "configs", "signalConfigs", "channelId" };
    std::vector<const FieldDescriptor *> fields;
    const google::protobuf::Descriptor *type = config->GetDescriptor();
    for (const char *name : names) {
        fields.push_back(type->FindFieldByName(name));
        type = fields.back()->message_type();
    }
    std::vector<quint32> leaves;
    for (auto _ : state) {
        leaves.clear();
        const auto walk = [&](const auto &self, const Message &message, size_t depth) -> void {
            const FieldDescriptor *field = fields[depth];
            const auto *reflection = message.GetReflection();
            if (depth + 1 == fields.size()) {
                const quint32 id = reflection->GetUInt32(message, field);
                if (OutputChannelConflictValidator::isAssignableChannelId(id))
                    leaves.push_back(id);
                return;
            }
            const int size = reflection->FieldSize(message, field);
            for (int i = 0; i < size; ++i)
                self(self, reflection->GetRepeatedMessage(message, field, i), depth + 1);
        };
        walk(walk, *config, 0);
        benchmark::DoNotOptimize(leaves.data());
    }
    state.counters["leaves"] = double(leaves.size());
}

void BM_IsWriterField(benchmark::State &state)
{
    NamedChannels channels;
    OutputChannelConflictPresenter presenter(&channels, Profiles, DashWriters, Dash);
    if (!presenter.isWriterField(PickerPath))
        state.SkipWithError("the picker path is no writer path");
    for (auto _ : state)
        benchmark::DoNotOptimize(presenter.isWriterField(PickerPath));
}

void BM_PrecompiledExpressions(benchmark::State &state)
{
    OutputChannelConflictValidator validator;
    validator.load(Profiles, DashWriters, Dash);
    std::vector<QRegularExpression> expressions;
    for (const auto &entry : validator.writerEntries())
        expressions.emplace_back(QLatin1Char('^') + writerPathPattern(entry.path)
                                 + QLatin1Char('$'));
    for (const QRegularExpression &expression : expressions)
        expression.optimize();
    for (auto _ : state) {
        bool found = false;
        for (const QRegularExpression &expression : expressions) {
            if (expression.match(PickerPath).hasMatch()) {
                found = true;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndFieldQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectAllWriters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReflectionWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsWriterField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrecompiledExpressions)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
