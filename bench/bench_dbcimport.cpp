// The CAN signal codec, the DBC import and export and the CAN message list model, each beside
// its limit in the same run: hand-written shift-and-mask extraction for the bit-at-a-time
// decoder, the bare reader and writer for the import and export, and a QVector lookup for the
// model's data().
#include "canmessagelistmodel.h"
#include "channelmanagercommon.h"
#include "dbccodec.h"
#include "dbcexport.h"
#include "dbcimport.h"
#include "dbcreader.h"
#include "dbctextgenerator.h"
#include "dbcwriter.h"
#include "messages.pb.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QVector>
#include <benchmark/benchmark.h>
#include <random>

#undef signals

using namespace zk::dbc;

namespace {

// 8 bytes with 16 signals of 4 bits, or 64 bytes with 48 of 10 bits; byte orders alternate.
DbcMessage codecMessage(std::size_t bytes, std::uint32_t count, std::uint32_t length)
{
    // Packs the signals end to end: signal i has its lowest bit at i * length, counted as byte * 8
    // + bit. A big-endian signal grows from there towards byte 0, so at 10 bits signal 1 (lowest
    // bit 10) takes bits 2 to 7 of byte 1 and bits 0 to 3 of byte 0.
    DbcMessage m;
    for (std::uint32_t i = 0; i < count; ++i) {
        DbcSignal s;
        s.name = std::to_string(i);
        s.name.insert(0, 1, 'S');
        s.length = length;
        s.factor = 0.5;
        s.offset = -3;
        const std::uint32_t lsb = i * length;
        if (i % 2 == 0) {
            s.byteOrder = DbcByteOrder::LittleEndian;
            s.startBit = lsb;
        } else {
            s.byteOrder = DbcByteOrder::BigEndian;
            // A big-endian start bit names the most significant bit, so the packed position has to
            // be converted first.
            s.startBit = motorolaMsbFromLsb(lsb, length);
        }
        // A big-endian signal too long for its place would need bytes before byte 0. It then
        // becomes little-endian at the same lowest bit, so callers get signals that pass the fit
        // check or start from the packed position.
        if (!dbcSignalFits(s, bytes))
            s.byteOrder = DbcByteOrder::LittleEndian, s.startBit = lsb;
        m.signals.push_back(s);
    }
    return m;
}

std::vector<std::uint8_t> payload(std::size_t bytes)
{
    // The fixed seed gives the same bytes on each call, so the codec and the shift-and-mask loop
    // decode identical frames.
    std::mt19937 rng(36);
    std::vector<std::uint8_t> p(bytes);
    for (auto &b : p)
        b = std::uint8_t(rng());
    return p;
}

// What a hand-written decoder does: whole-word shifts and masks, signals known in advance.
struct FastSignal
{
    // The least significant bit for both byte orders, unlike DbcSignal::startBit, which is the
    // most significant one for big-endian signals.
    std::uint32_t lsb;
    std::uint32_t length;
    bool big;
    double factor;
    double offset;
};

// Collects the covering bytes with the most significant first, drops the bits below the signal,
// masks and scales. The raw value is taken as unsigned, and bytes past the payload count as zero.
// The length must be at least 1, and lsb % 8 + length at most 64, because the accumulator holds
// eight bytes.
double fastExtract(const std::uint8_t *data, std::size_t bytes, const FastSignal &s)
{
    std::uint64_t raw = 0;
    if (!s.big) {
        // Little-endian: gather the covering bytes, shift, mask.
        const std::uint32_t first = s.lsb / 8;
        // For lsb 20 and length 10 the bytes are 2 and 3: raw becomes data[3] << 8 | data[2], is
        // shifted right by 4 and masked with 0x3FF.
        const std::uint32_t last = (s.lsb + s.length - 1) / 8;
        // The test compares before it decrements, so the body sees last down to first, and the
        // loop also ends when first is 0 although b is unsigned.
        for (std::uint32_t b = last + 1; b-- > first;)
            raw = (raw << 8) | (b < bytes ? data[b] : 0);
        raw >>= s.lsb % 8;
    } else {
        // Big-endian by its least significant bit: bytes run the other way.
        const std::uint32_t lsbByte = s.lsb / 8;
        // Bytes touched, rounded up: lsb 30 with length 10 gives (6 + 10 + 7) / 8 = 2, so bytes 2
        // and 3 are read, byte 2 being the more significant.
        const std::uint32_t span = (s.lsb % 8 + s.length + 7) / 8;
        for (std::uint32_t k = 0; k < span; ++k) {
            // Runs from the lowest address up to lsbByte. An index below byte 0 wraps to a huge
            // unsigned number, fails the range test and reads as zero.
            const std::uint32_t b = lsbByte - (span - 1 - k);
            raw = (raw << 8) | (b < bytes ? data[b] : 0);
        }
        raw >>= s.lsb % 8;
    }
    // Shifting a 64-bit one by 64 is undefined in C++, so a full-width signal gets its mask of all
    // ones separately.
    raw &= s.length >= 64 ? ~0ull : (1ull << s.length) - 1;
    return double(raw) * s.factor + s.offset;
}

void decodeBench(benchmark::State &state, std::size_t bytes, std::uint32_t count,
                 std::uint32_t length)
{
    const DbcMessage m = codecMessage(bytes, count, length);
    const std::vector<std::uint8_t> p = payload(bytes);
    for (auto _ : state) {
        // The decoded result is created and destroyed in each pass, so both are part of the
        // measured time.
        auto decoded = decodeDbcMessage(m, p.data(), p.size());
        benchmark::DoNotOptimize(decoded);
    }
    // One iteration decodes one frame; kIsRate divides the count by the elapsed time.
    state.counters["frames/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void shiftMaskBench(benchmark::State &state, std::size_t bytes, std::uint32_t count,
                    std::uint32_t length)
{
    const DbcMessage m = codecMessage(bytes, count, length);
    std::vector<FastSignal> fast;
    for (const DbcSignal &s : m.signals) {
        const bool big = s.byteOrder == DbcByteOrder::BigEndian;
        // Start bits are converted here, before the timed loop, so the loop pays only for
        // extraction.
        fast.push_back({ big ? motorolaLsbFromMsb(s.startBit, s.length) : s.startBit, s.length, big,
                         s.factor, s.offset });
    }
    // Self-check against the codec: the comparison is only fair if both compute the same.
    const std::vector<std::uint8_t> p = payload(bytes);
    const auto decoded = decodeDbcMessage(m, p.data(), p.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        // Exact comparison of doubles works because raws of at most 10 bits, the factor 0.5 and
        // the offset -3 give results a double holds without rounding. It also relies on the codec
        // returning signals in message order.
        if (fastExtract(p.data(), p.size(), fast[i]) != decoded[i].physicalValue) {
            state.SkipWithError("shift-and-mask disagrees with the codec");
            return;
        }
    }
    std::vector<double> out(fast.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < fast.size(); ++i)
            out[i] = fastExtract(p.data(), p.size(), fast[i]);
        // The payload never changes, so without these two barriers the compiler could drop or
        // hoist the repeated stores.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeDbcMessage_8x16(benchmark::State &s)
{
    // 16 signals of 4 bits fill the 64 bits exactly.
    decodeBench(s, 8, 16, 4);
}
void BM_ShiftMask_8x16(benchmark::State &s)
{
    shiftMaskBench(s, 8, 16, 4);
}
void BM_DecodeDbcMessage_64x48(benchmark::State &s)
{
    // 48 signals of 10 bits use 480 of the 512 bits.
    decodeBench(s, 64, 48, 10);
}
void BM_ShiftMask_64x48(benchmark::State &s)
{
    shiftMaskBench(s, 64, 48, 10);
}

// ------------------------------------------------------------------------------------------
// Import and export of the 2,000 x 20 file.

const std::string &dbcText()
{
    static const std::string t = generateDbcText(2000, 20);
    return t;
}

const QString &dbcPath()
{
    // Static, because its destructor removes the folder: the file has to stay for every benchmark
    // that reads it. It is declared before path, whose initialiser uses it.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("bench.dbc");
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(dbcText().data(), qint64(dbcText().size()));
        return p;
    }();
    return path;
}

// The import writes info lines per signal; a release build runs with them filtered out.
void quietInfo(bool quiet)
{
    // Each call replaces the rules set before it. Passing false lets info lines through again but
    // still mutes warnings, so it does not bring back Qt's defaults.
    QLoggingCategory::setFilterRules(quiet ? QStringLiteral("*.info=false\n*.warning=false")
                                           : QStringLiteral("*.warning=false"));
}

void BM_ParseDbcAlone(benchmark::State &state)
{
    for (auto _ : state) {
        // Freeing the database is timed too, as db goes out of scope within the pass.
        auto db = parseDbc(dbcText(), nullptr);
        benchmark::DoNotOptimize(db);
    }
}

void BM_LoadDbcFile(benchmark::State &state)
{
    const std::string path = dbcPath().toStdString();
    for (auto _ : state) {
        auto db = loadDbcFile(path);
        benchmark::DoNotOptimize(db);
    }
}

void BM_ImportDbcRxGroup(benchmark::State &state)
{
    quietInfo(state.range(0) == 0);
    // The handler is process-wide, so it is taken out again after the loop; passing nullptr
    // restores Qt's default one.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (auto _ : state) {
        auto group = importDbcRxGroup(dbcPath(), nullptr, QString());
        benchmark::DoNotOptimize(group);
    }
    qInstallMessageHandler(nullptr);
    quietInfo(false);
}

const api::CanRxMessageGroup &exportGroup()
{
    static const api::CanRxMessageGroup g = [] {
        quietInfo(true);
        auto group = importDbcRxGroup(dbcPath(), nullptr, QString());
        quietInfo(false);
        // A failed import yields an empty group, which shows up as 0 in the export benchmark's
        // signals counter.
        return group ? *group : api::CanRxMessageGroup();
    }();
    return g;
}

// The catalogue is asked for every signal: an empty one, so the cost is ours, not SQLite's.
class EmptyCatalogue : public ChannelManagerCommon
{
public:
    QString name(ZelkorId::Raw) const override { return {}; }
    QString variableName(ZelkorId::Raw) const override { return {}; }
    QString displayValue(ZelkorId::Raw, const QVariant &, bool) const override { return {}; }
    QString units(ZelkorId::Raw) const override { return {}; }
    int decPlaces(ZelkorId::Raw) const override { return 0; }
    // Values pass through unscaled in both directions.
    double value(ZelkorId::Raw, double v) const override { return v; }
    double rawValue(ZelkorId::Raw, double v) const override { return v; }
    AccessLevel::Level accessLevel(ZelkorId::Raw) const override { return {}; }
    QByteArray getPreferencesDatabaseAsBytes() const override { return {}; }
    bool setPreferencesDatabaseFromBytes(const QByteArray &) override { return false; }
    bool exportEnabled(ZelkorId::Raw) const override { return false; }
};

void BM_FormatDbcAlone(benchmark::State &state)
{
    const DbcDatabase db = *parseDbc(dbcText(), nullptr);
    for (auto _ : state) {
        std::string t = formatDbc(db);
        benchmark::DoNotOptimize(t);
    }
}

void BM_ExportCanRxGroup(benchmark::State &state)
{
    // Fetched before the loop, so the import behind the first call is not timed.
    const api::CanRxMessageGroup &g = exportGroup();
    EmptyCatalogue catalogue;
    QTemporaryDir dir;
    const QString target = dir.filePath("out.dbc");
    for (auto _ : state) {
        if (!exportCanRxGroupToDbc(g, target, &catalogue)) {
            state.SkipWithError("export failed");
            return;
        }
    }
    state.counters["signals"] = 0;
    for (const auto &c : g.configs())
        state.counters["signals"] += c.signalconfigs_size();
}

// ------------------------------------------------------------------------------------------
// The CAN message list model at 4 buses x 512 addresses.

void fillModel(CanMessageListModel &model)
{
    // Fills in 2,048 distinct pairs of bus and address.
    for (int bus = 0; bus < 4; ++bus) {
        for (int a = 0; a < 512; ++a)
            model.addMessage(QStringLiteral("can%1").arg(bus), a, { 1, 2, 3, 4, 5, 6, 7, 8 });
    }
}

void BM_ListModelAddMessage(benchmark::State &state)
{
    CanMessageListModel model;
    fillModel(model);
    const QStringList buses = { "can0", "can1", "can2", "can3" };
    QList<uint> data = { 1, 2, 3, 4, 5, 6, 7, 8 };
    uint n = 0;
    for (auto _ : state) {
        data[0] = n & 0xFF;
        // Each pair was already added by fillModel, so no new address turns up during timing. As 7
        // is odd, the addresses run through all 512 before repeating: can0/0, can1/7, can2/14 and
        // so on.
        model.addMessage(buses[int(n % 4)], int((n * 7) % 512), data);
        ++n;
    }
    state.counters["frames/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ListModelData(benchmark::State &state)
{
    CanMessageListModel model;
    // Must come before rowCount is read: with no rows, the remainder in the loop would divide by
    // zero.
    fillModel(model);
    const int rows = model.rowCount();
    int r = 0;
    for (auto _ : state) {
        QVariant v = model.data(model.index(r, 5), CanMessageListModel::value);
        benchmark::DoNotOptimize(v);
        r = (r + 37) % rows;
    }
}

// The limit: the same value out of a flat vector of rows, as a QVariant.
void BM_QVectorLookup(benchmark::State &state)
{
    QVector<QVector<uint>> rows(4 * 512, QVector<uint>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    const int count = int(rows.size());
    int r = 0;
    for (auto _ : state) {
        QVariant v = r < count ? QVariant(rows[r][3]) : QVariant();
        benchmark::DoNotOptimize(v);
        // 37 is odd and count is 2,048, a power of two, so all rows are visited before one
        // repeats, in scattered order: 0, 37, ... 2035, 24.
        r = (r + 37) % count;
    }
}

} // namespace

BENCHMARK(BM_DecodeDbcMessage_8x16);
BENCHMARK(BM_ShiftMask_8x16);
BENCHMARK(BM_DecodeDbcMessage_64x48);
BENCHMARK(BM_ShiftMask_64x48);
BENCHMARK(BM_ParseDbcAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDbcFile)->Unit(benchmark::kMillisecond);
// 0: info lines filtered out; 1: info lines formatted and handed to a handler that drops them.
BENCHMARK(BM_ImportDbcRxGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDbcAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCanRxGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListModelAddMessage);
BENCHMARK(BM_ListModelData);
BENCHMARK(BM_QVectorLookup);

int main(int argc, char **argv)
{
    // Lives until main returns, so the benchmarks run while an application object exists. It keeps
    // a reference to argc, which therefore has to outlive it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
