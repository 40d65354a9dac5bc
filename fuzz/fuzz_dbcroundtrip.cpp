// DBC export and import against each other: a transmit group made from the input (messages with
// names, identifiers and lengths, signals of every byte order, sign, scale, multiplexing and data
// type, tied to catalogue channels or named on their own) is exported to a file and imported
// again; the import must give back the group that was exported, signal for signal. A group with
// a signal that no DBC file can hold must fail to export and leave no file.
#include "catalogueformat.h"
#include "dbcexport.h"
#include "dbcimport.h"
#include "inputfile.h"
#include "messages.pb.h"

#include <QLoggingCategory>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The DBC message's field, not Qt's keyword.
#undef signals

namespace {

ChannelManager *catalogue = nullptr;
std::vector<ZelkorId::Raw> namedChannels; // channels with a variable name, so a tag to export

// Empty (no name: the export makes one up) only when the input asks for it, so that the inputs
// libFuzzer starts from (the empty one among them) make named messages and signals.
std::string identifier(FuzzedDataProvider &in, const char *prefix)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    if (in.ConsumeBool())
        return {};
    std::string name = prefix;
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < length; ++i)
        name += chars[in.ConsumeIntegralInRange<std::size_t>(0, sizeof chars - 2)];
    return name;
}

std::string unitsText(FuzzedDataProvider &in)
{
    std::string text;
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = char(in.ConsumeIntegralInRange<int>(0x20, 0x7E));
        text += c == '"' ? '\'' : c;
    }
    return text;
}

double scale(FuzzedDataProvider &in, double fallback)
{
    static const double nice[] = { 1, 0.1, 0.5, -1, 0.001, 100, 0.0625, 1e-6 };
    if (in.ConsumeBool())
        return nice[in.ConsumeIntegralInRange<std::size_t>(0, std::size(nice) - 1)];
    const double v = in.ConsumeFloatingPoint<double>();
    return std::isfinite(v) ? v : fallback;
}

api::CanTxMessageGroup makeGroup(FuzzedDataProvider &in)
{
    api::CanTxMessageGroup group;
    group.set_name("fuzz");
    std::set<std::pair<bool, std::uint32_t>> ids;
    const int messages = in.ConsumeIntegralInRange<int>(1, 6);
    for (int m = 0; m < messages; ++m) {
        api::CanTxConfig c;
        const bool extended = in.ConsumeBool();
        const std::uint32_t id
            = in.ConsumeIntegral<std::uint32_t>() & (extended ? 0x1FFFFFFF : 0x7FF);
        if (!ids.insert({ extended, id }).second)
            continue;
        c.set_canid(std::int32_t(id));
        c.set_extendedid(extended);
        c.set_length(in.ConsumeIntegralInRange<int>(1, 64));
        const std::string name = identifier(in, "Msg");
        c.set_name(name.empty() ? name : name + "_" + std::to_string(m));
        c.set_triggertype(api::Periodic50Hz);
        bool haveMultiplexor = false;
        const int count = in.ConsumeIntegralInRange<int>(0, 8);
        for (int k = 0; k < count; ++k) {
            api::SignalConfig s;
            s.set_length(in.ConsumeIntegralInRange<int>(1, 64));
            s.set_bitstart(in.ConsumeIntegralInRange<int>(0, 8 * c.length() - 1));
            s.set_endianness(in.ConsumeBool() ? api::BigEndian : api::LittleEndian);
            s.set_issigned(in.ConsumeBool());
            s.set_factor(scale(in, 1));
            s.set_offset(scale(in, 0));
            if (!haveMultiplexor && in.ConsumeBool()) {
                s.set_multiplexor(true);
                haveMultiplexor = true;
            } else if (haveMultiplexor && in.ConsumeBool()) {
                s.set_multiplexed(true);
                s.set_multiplexing(in.ConsumeIntegralInRange<int>(0, 255));
            }
            if (in.ConsumeBool() && s.length() == 32) {
                s.set_datatype(api::Float32Data);
                s.set_issigned(false);
            } else {
                s.set_datatype(api::IntegerData);
            }
            if (!namedChannels.empty() && in.ConsumeBool()) {
                s.set_channelid(namedChannels[in.ConsumeIntegralInRange<std::size_t>(
                    0, namedChannels.size() - 1)]);
            } else {
                const std::string signalName = identifier(in, "Fz");
                s.set_dbcsignalname(signalName.empty() ? signalName
                                                       : signalName + "_" + std::to_string(k));
                s.set_dbcunits(unitsText(in));
            }
            *c.add_signalconfigs() = s;
        }
        c.set_hasmultiplexor(haveMultiplexor);
        *group.add_configs() = c;
    }
    return group;
}

// A factor or an offset as the DBC text carries it: 12 significant digits, negative zero as 0.
double asWritten(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", v);
    const double back = std::strtod(text, nullptr);
    return back == 0 ? 0.0 : back;
}

// What the import should give back: every signal, one without a name under the name the export
// gave it, the scale as the text carries it.
api::CanTxConfig expected(const api::CanTxConfig &exported)
{
    api::CanTxConfig c = exported;
    c.clear_signalconfigs();
    bool multiplexor = false;
    const std::optional<zk::dbc::DbcMessage> written = dbcMessageFromTx(exported, catalogue);
    for (int k = 0; k < exported.signalconfigs_size(); ++k) {
        const api::SignalConfig &s = exported.signalconfigs(k);
        api::SignalConfig e = s;
        e.set_factor(asWritten(s.factor()));
        e.set_offset(asWritten(s.offset()));
        if (e.channelid() == 0 && e.dbcsignalname().empty() && written
            && std::size_t(k) < written->signals.size())
            e.set_dbcsignalname(written->signals[std::size_t(k)].name);
        multiplexor = multiplexor || e.multiplexor();
        *c.add_signalconfigs() = e;
    }
    c.set_hasmultiplexor(multiplexor);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    catalogue = fuzzcatalogue::makeCatalogue(argc, argv);
    if (!catalogue->loadFixedChannelsFromDatabaseData(fuzzcatalogue::shippedChannels()))
        std::abort();
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ChannelListModel *model = catalogue->fixedChannelsAndEvents();
    const int idRole = model->roleNames().key("channelId", -1);
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto id = ZelkorId::Raw(model->data(model->index(row), idRole).toUInt());
        if (!catalogue->variableName(id).isEmpty())
            namedChannels.push_back(id);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const api::CanTxMessageGroup group = makeGroup(in);
    const QString path = fuzzinput::path(QStringLiteral("group.dbc"));
    QFile::remove(path);
    bool writable = true;
    for (const api::CanTxConfig &c : group.configs())
        for (const api::SignalConfig &s : c.signalconfigs())
            writable = writable && signalConfigWritable(s);
    const bool exported = exportCanTxGroupToDbc(group, path, catalogue);
    if (exported != writable || (!exported && QFile::exists(path)))
        std::abort();
    if (!exported)
        return 0;
    const auto back = importDbcTxGroup(path, catalogue, QStringLiteral("fuzz"));
    if (!back || back->configs_size() != group.configs_size()) {
        std::fprintf(stderr, "exported:\n%s\nimported %d messages\n", group.DebugString().c_str(),
                     back ? back->configs_size() : -1);
        std::abort();
    }
    for (int i = 0; i < group.configs_size(); ++i) {
        const std::string want = expected(group.configs(i)).DebugString();
        const std::string got = back->configs(i).DebugString();
        if (got != want) {
            std::fprintf(stderr, "expected:\n%s\nimported:\n%s\n", want.c_str(), got.c_str());
            std::abort();
        }
    }
    return 0;
}
