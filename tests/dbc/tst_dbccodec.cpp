/*
 * Exercises a DBC signal codec: cutting raw bits out of a payload, scaling them to physical
 * values, writing both kinds back, and deciding whether a signal fits. Many cases are table rows:
 * a data slot fills columns, and its partner fetches them, builds a signal with sig() and a
 * payload with hex(), and compares the codec's answer. A random round trip then checks inserting
 * against extracting. The last test decodes payloads both here and in a Python process running
 * canmatrix, and matches the two answers by position, so requests and answers must keep the same
 * order.
 */
#include "dbccodec.h"
#include "dbcreader.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The start bit is passed on unchanged, so its meaning follows the byte order: the least
// significant bit for little-endian, the most significant one for big-endian. The name is made
// from start and length alone, so two signals that differ only in byte order share a name.
DbcSignal sig(std::uint32_t start, std::uint32_t length, DbcByteOrder order, bool isSigned = false,
              double factor = 1.0, double offset = 0.0)
{
    DbcSignal s;
    s.name = "S" + std::to_string(start) + "_" + std::to_string(length);
    s.startBit = start;
    s.length = length;
    s.byteOrder = order;
    s.isSigned = isSigned;
    s.factor = factor;
    s.offset = offset;
    return s;
}

constexpr auto LE = DbcByteOrder::LittleEndian;
constexpr auto BE = DbcByteOrder::BigEndian;

// The first two digits become byte 0: "3412" gives 0x34, then 0x12, which a little-endian 16-bit
// signal at bit 0 reads as 0x1234.
Bytes hex(const char *text)
{
    const QByteArray b = QByteArray::fromHex(text);
    return Bytes(b.begin(), b.end());
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table first and its
// namesake then runs once per row, so column names and types there must agree with the QFETCH
// lines here.
class TestDbcCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extractRaw_data();
    void extractRaw();
    void physical_data();
    void physical();
    void motorolaConversions_data();
    void motorolaConversions();
    void invalidLengths();
    void shortPayload();
    void multiplexing();
    void encode_data();
    void encode();
    void encodeRefusals();
    void insertRoundTrip();
    void fits_data();
    void fits();
    void canmatrixDecode_data();
    void canmatrixDecode();
};

void TestDbcCodec::extractRaw_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<quint64>("raw");

    QTest::newRow("intel 16 at 0") << QByteArray("3412") << 0u << 16u << false << 0x1234ull;
    QTest::newRow("motorola 16 at 7") << QByteArray("1234") << 7u << 16u << true << 0x1234ull;
    // Bit 12 is bit 4 of byte 1. From 0x34 come its low five bits 10100, then from 0x56 its top
    // seven bits 0101011; joined, 1010 0010 1011 is 0xA2B.
    QTest::newRow("motorola 12 at 12") << QByteArray("123456") << 12u << 12u << true << 0xA2Bull;
    QTest::newRow("intel 4 at 4") << QByteArray("f0") << 4u << 4u << false << 0xFull;
    QTest::newRow("intel 64 all set")
        << QByteArray("ffffffffffffffff") << 0u << 64u << false << ~0ull;
    QTest::newRow("motorola 64 at 7")
        << QByteArray("0102030405060708") << 7u << 64u << true << 0x0102030405060708ull;
    // Bits 7 and 8 are set and bit 9 is clear. The lower bit number is the less significant one,
    // so the result is binary 011, which is 3.
    QTest::newRow("intel crossing bytes") << QByteArray("80010000") << 7u << 3u << false << 0x3ull;
}

void TestDbcCodec::extractRaw()
{
    QFETCH(QByteArray, payload);
    QFETCH(uint, start);
    QFETCH(uint, length);
    QFETCH(bool, bigEndian);
    QFETCH(quint64, raw);
    const Bytes bytes = hex(payload.constData());
    const DbcSignal s = sig(start, length, bigEndian ? BE : LE);
    const auto got = extractSignalRaw(s, bytes.data(), bytes.size());
    // The result is an optional: it must be checked before it is dereferenced, and QVERIFY leaves
    // the function when the check fails.
    QVERIFY(got);
    QCOMPARE(*got, raw);
}

void TestDbcCodec::physical_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("physical");
    QTest::addColumn<quint64>("raw");

    QTest::newRow("signed -1") << QByteArray("ff") << 8u << true << 1.0 << 0.0 << -1.0 << 255ull;
    // 0xFF is -1 as a signed byte, and -1 * 0.5 + 10 is 9.5. The raw column stays 255, because
    // rawBits holds the bits without sign extension.
    QTest::newRow("signed scaled")
        << QByteArray("ff") << 8u << true << 0.5 << 10.0 << 9.5 << 255ull;
    QTest::newRow("unsigned 255") << QByteArray("ff") << 8u << false << 1.0 << 0.0 << 255.0
                                  << 255ull;
    // A double cannot hold 2^64 - 1, so the literal rounds to 2^64, just as the converted raw
    // value does.
    QTest::newRow("unsigned 64 all set") << QByteArray("ffffffffffffffff") << 64u << false << 1.0
                                         << 0.0 << 18446744073709551615.0 << ~0ull;
    QTest::newRow("signed 64 all set")
        << QByteArray("ffffffffffffffff") << 64u << true << 1.0 << 0.0 << -1.0 << ~0ull;
    // With a length of 1 the single bit is also the sign bit, so a set bit means -1.
    QTest::newRow("signed 1 bit") << QByteArray("01") << 1u << true << 1.0 << 0.0 << -1.0 << 1ull;
    // 10 * 0.1 - 40 is -39. Adding the offset before scaling would give (10 - 40) * 0.1, which is
    // -3.
    QTest::newRow("factor before offset")
        << QByteArray("0a") << 8u << false << 0.1 << -40.0 << (10 * 0.1 - 40.0) << 10ull;
}

void TestDbcCodec::physical()
{
    QFETCH(QByteArray, payload);
    QFETCH(uint, length);
    QFETCH(bool, isSigned);
    QFETCH(double, factor);
    QFETCH(double, offset);
    QFETCH(double, physical);
    QFETCH(quint64, raw);
    const Bytes bytes = hex(payload.constData());
    DbcMessage m;
    m.signals.push_back(sig(0, length, LE, isSigned, factor, offset));
    const auto decoded = decodeDbcMessage(m, bytes.data(), bytes.size());
    // Must precede the indexing below: a failed comparison returns from the test, so an empty
    // result is not accessed.
    QCOMPARE(decoded.size(), std::size_t(1));
    QCOMPARE(decoded[0].physicalValue, physical);
    QCOMPARE(decoded[0].rawBits, raw);
    QCOMPARE(decoded[0].name, m.signals[0].name);
    // A float signal reads as the integer of its bits.
    m.signals[0].isFloat = true;
    QCOMPARE(decodeDbcMessage(m, bytes.data(), bytes.size())[0].physicalValue, physical);
}

void TestDbcCodec::motorolaConversions_data()
{
    QTest::addColumn<uint>("msb");
    QTest::addColumn<uint>("length");
    QTest::addColumn<uint>("lsb");

    QTest::newRow("7/16") << 7u << 16u << 8u;
    // Twelve bits down from bit 12: bits 12 to 8 are five, and bits 23 to 17 of the next byte are
    // the other seven, so the last one is 17.
    QTest::newRow("12/12") << 12u << 12u << 17u;
    QTest::newRow("7/8") << 7u << 8u << 0u;
    QTest::newRow("3/12") << 3u << 12u << 8u;
    QTest::newRow("length 1") << 5u << 1u << 5u;
    // No step is taken for length 0, as for length 1, so the start bit comes back unchanged.
    QTest::newRow("length 0") << 5u << 0u << 5u;
    QTest::newRow("7/64") << 7u << 64u << 56u;
}

void TestDbcCodec::motorolaConversions()
{
    QFETCH(uint, msb);
    QFETCH(uint, length);
    QFETCH(uint, lsb);
    // Each row is used in both directions, so the two conversions must undo one another for these
    // lengths.
    QCOMPARE(motorolaLsbFromMsb(msb, length), lsb);
    QCOMPARE(motorolaMsbFromLsb(lsb, length), msb);
    // The walk goes down inside a byte, and from its bit 0 to bit 7 of the following byte: 0 leads
    // to 15, and 8 leads to 23.
    QCOMPARE(motorolaNextBit(0), 15u);
    QCOMPARE(motorolaNextBit(8), 23u);
    QCOMPARE(motorolaPreviousBit(15), 0u);
    // Bit 7 of byte 0 has no more significant neighbour.
    QCOMPARE(motorolaPreviousBit(7), 0u);
    // One step up from bit 7 leaves the payload, and the answer is 0. Bit 0 is also a valid
    // answer, as for bit 15 above, so a caller cannot tell the two apart by the result.
    QCOMPARE(motorolaMsbFromLsb(7, 2), 0u);
}

void TestDbcCodec::invalidLengths()
{
    const Bytes bytes(8, 0xFF);
    Bytes out(8, 0);
    // Raw values are held in 64 bits, so 65 is the first length too long; 0 describes no bits at
    // all.
    for (std::uint32_t length : { 0u, 65u, 0xFFFFFFFFu }) {
        const DbcSignal s = sig(0, length, BE);
        QVERIFY(!extractSignalRaw(s, bytes.data(), bytes.size()));
        QVERIFY(!extractSignalPhysical(s, bytes.data(), bytes.size()));
        QVERIFY(!encodeSignalValue(s, 1.0, out.data(), out.size()));
        QVERIFY(!insertSignalBits(s, 1, out.data(), out.size()));
        DbcMessage m;
        // An undecodable signal is dropped from the message's result without spoiling the others:
        // two go in and one comes out.
        m.signals = { s, sig(0, 8, LE) };
        QCOMPARE(decodeDbcMessage(m, bytes.data(), bytes.size()).size(), std::size_t(1));
    }
    // Checked after the loop, so it covers the refused writes of all three lengths: a refusal
    // leaves the buffer as it was.
    QCOMPARE(out, Bytes(8, 0));
    const DbcSignal good = sig(0, 8, LE);
    // A null pointer is refused even when the stated size is 8.
    QVERIFY(!extractSignalRaw(good, nullptr, 8));
    QVERIFY(!insertSignalBits(good, 1, nullptr, 8));
    QVERIFY(!encodeSignalValue(good, 1.0, nullptr, 8));
}

void TestDbcCodec::shortPayload()
{
    // Frames shorter than their database entry read zeros past their end.
    const Bytes two = hex("3412");
    QCOMPARE(*extractSignalRaw(sig(0, 32, LE), two.data(), two.size()), 0x1234ull);
    // The missing bytes are the low ones in big-endian order: 34 12 00 00 reads as 0x34120000. In
    // little-endian order above they are the high ones, so the value stays 0x1234.
    QCOMPARE(*extractSignalRaw(sig(7, 32, BE), two.data(), two.size()), 0x34120000ull);
    QCOMPARE(*extractSignalRaw(sig(0, 8, LE), two.data(), 0), 0ull);
    Bytes out(2, 0);
    // Writing into a short payload succeeds and drops what lies past its end: little-endian order
    // stores DD CC and loses AA BB. A caller that needs the whole value has to ask dbcSignalFits
    // first.
    QVERIFY(encodeSignalValue(sig(0, 32, LE), 0xAABBCCDD, out.data(), out.size()));
    QCOMPARE(out, hex("ddcc"));
    out.assign(2, 0);
    // Big-endian order starts with the most significant byte, so here AA BB is kept and CC DD is
    // lost.
    QVERIFY(insertSignalBits(sig(7, 32, BE), 0xAABBCCDD, out.data(), out.size()));
    QCOMPARE(out, hex("aabb"));
}

void TestDbcCodec::multiplexing()
{
    DbcMessage m;
    DbcSignal mux = sig(0, 8, LE);
    mux.name = "Mux";
    mux.multiplexing = DbcMultiplexing::Multiplexor;
    DbcSignal plain = sig(8, 8, LE);
    plain.name = "Plain";
    // These signals share the same bits, so the multiplexer value alone decides which of them is
    // decoded.
    auto muxed = [](const char *name, std::uint32_t value) {
        DbcSignal s = sig(16, 8, LE);
        s.name = name;
        s.multiplexing = DbcMultiplexing::Multiplexed;
        s.multiplexerValue = value;
        return s;
    };
    // "Two" stands before the multiplexor on purpose: the selector has to be known before the
    // first signal is judged, whatever the list order. The erase below relies on the multiplexor
    // being at index 1.
    m.signals = { muxed("Two", 2), mux, plain, muxed("Three", 3), muxed("AllOnes", 0xFFFFFFFF) };
    const Bytes payload = hex("0211330000000000");
    auto names = [](const std::vector<DbcDecodedSignal> &list) {
        QStringList out;
        for (const DbcDecodedSignal &d : list)
            out << QString::fromStdString(d.name);
        return out;
    };
    // Byte 0 holds 2, so the signal for 2 is kept and those for 3 and 0xFFFFFFFF are left out.
    // Results come in the order of the message's list.
    QCOMPARE(names(decodeDbcMessage(m, payload.data(), payload.size())),
             QStringList({ "Two", "Mux", "Plain" }));
    // The fourth argument takes the place of the selector in the payload: 3 wins over the 2 in
    // byte 0. The multiplexor itself is still decoded.
    QCOMPARE(names(decodeDbcMessage(m, payload.data(), payload.size(), 3)),
             QStringList({ "Mux", "Plain", "Three" }));

    // Without a multiplexor the selector stays -1, which only 0xFFFFFFFF matches.
    m.signals.erase(m.signals.begin() + 1);
    QCOMPARE(names(decodeDbcMessage(m, payload.data(), payload.size())),
             QStringList({ "Plain", "AllOnes" }));
}

// The raw value is (value - offset) / factor, rounded to an integer and checked against the
// signal's range. The raw column of a refused row is a filler that the test does not reach.
void TestDbcCodec::encode_data()
{
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint64>("raw");

    // A half rounds away from zero: 254.5 becomes 255 and fits, while 255.5 below becomes 256 and
    // does not.
    QTest::newRow("u8 254.5") << 8u << false << 1.0 << 0.0 << 254.5 << true << 255ull;
    QTest::newRow("u8 255.5") << 8u << false << 1.0 << 0.0 << 255.5 << false << 0ull;
    // Refused although it would round to 0: an unsigned signal takes no negative value, however
    // small.
    QTest::newRow("u8 -0.3") << 8u << false << 1.0 << 0.0 << -0.3 << false << 0ull;
    QTest::newRow("u8 0.4") << 8u << false << 1.0 << 0.0 << 0.4 << true << 0ull;
    // Signed values are judged after rounding: -128.4 becomes -128 and fits, and -128.5 becomes
    // -129 and does not.
    QTest::newRow("s8 -128.4") << 8u << true << 1.0 << 0.0 << -128.4 << true << 0x80ull;
    QTest::newRow("s8 -128.5") << 8u << true << 1.0 << 0.0 << -128.5 << false << 0ull;
    QTest::newRow("s8 127.5") << 8u << true << 1.0 << 0.0 << 127.5 << false << 0ull;
    QTest::newRow("s8 -1") << 8u << true << 1.0 << 0.0 << -1.0 << true << 0xFFull;
    // (20 - -40) / 0.1 is 600.
    QTest::newRow("scaled") << 16u << false << 0.1 << -40.0 << 20.0 << true << 600ull;
    QTest::newRow("negative factor") << 8u << false << -2.0 << 0.0 << -10.0 << true << 5ull;
    QTest::newRow("factor 0") << 8u << false << 0.0 << 0.0 << 1.0 << false << 0ull;
    QTest::newRow("s64 large") << 64u << true << 1.0 << 0.0 << -9223372036854775808.0 << true
                               << 0x8000000000000000ull;
    // 2^63 is one more than the largest signed 64-bit value, while -2^63 in the row above is
    // exactly the smallest one.
    QTest::newRow("s64 past range")
        << 64u << true << 1.0 << 0.0 << 9223372036854775808.0 << false << 0ull;
    // 2^64 is about 1.845e19, so this value is too large even for an unsigned 64-bit signal.
    QTest::newRow("u64 past int64") << 64u << false << 1.0 << 0.0 << 1.9e19 << false << 0ull;
    QTest::newRow("nan") << 8u << false << 1.0 << 0.0 << std::nan("") << false << 0ull;
    QTest::newRow("inf") << 64u << true << 1.0 << 0.0 << HUGE_VAL << false << 0ull;
    // 1e10 / 1e-308 would be 1e318, beyond the range of a double, so the quotient is infinite and
    // has to be refused before it is converted to an integer.
    QTest::newRow("tiny factor overflows") << 32u << true << 1e-308 << 0.0 << 1e10 << false << 0ull;
}

void TestDbcCodec::encode()
{
    QFETCH(uint, length);
    QFETCH(bool, isSigned);
    QFETCH(double, factor);
    QFETCH(double, offset);
    QFETCH(double, value);
    QFETCH(bool, accepted);
    QFETCH(quint64, raw);
    // The signal starts at bit 0 and each row's length is a multiple of 8, so byte length / 8 is
    // the first one outside it; the loop at the end depends on this.
    const DbcSignal s = sig(0, length, LE, isSigned, factor, offset);
    // A filler other than 0x00 and 0xFF shows both wrongly set and wrongly cleared bits.
    Bytes payload(8, 0xA5);
    QCOMPARE(encodeSignalValue(s, value, payload.data(), payload.size()), accepted);
    if (!accepted) {
        QCOMPARE(payload, Bytes(8, 0xA5));
        return;
    }
    QCOMPARE(*extractSignalRaw(s, payload.data(), payload.size()), raw);
    // Bits outside the signal keep their values.
    for (std::size_t i = length / 8; i < 8; ++i)
        QCOMPARE(payload[i], std::uint8_t(0xA5));
}

// Both inserts here succeed; what counts is which bits they change.
void TestDbcCodec::encodeRefusals()
{
    // Motorola insertion keeps every other bit of the payload.
    Bytes payload = hex("ffffff");
    QVERIFY(insertSignalBits(sig(12, 12, BE), 0, payload.data(), payload.size()));
    // Bits 12 to 8 clear the low five bits of byte 1, leaving 0xE0, and bits 23 to 17 clear the
    // top seven of byte 2, leaving 0x01.
    QCOMPARE(payload, hex("ffe001"));
    // The raw value is cut to the signal's length.
    payload.assign(2, 0);
    QVERIFY(insertSignalBits(sig(4, 4, LE), 0x1F, payload.data(), payload.size()));
    // 0x1F is cut to 0xF and lands in bits 4 to 7. Without the cut its fifth bit would spill into
    // byte 1.
    QCOMPARE(payload, hex("f000"));
}

void TestDbcCodec::insertRoundTrip()
{
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    QRandomGenerator rng(36);
    for (int i = 0; i < 2000; ++i) {
        // bounded() excludes its limit, so lengths run from 1 to 64, and the payload sizes below
        // from 8 to 64 bytes.
        const auto length = 1 + rng.bounded(64u);
        const bool big = rng.bounded(2u);
        const std::size_t bytes = 8 + rng.bounded(57u);
        DbcSignal s = sig(0, length, big ? BE : LE, rng.bounded(2u));
        s.startBit = rng.bounded(std::uint32_t(bytes * 8));
        // A signal that sticks out would lose bits on insert, and the round trip could not hold.
        if (!dbcSignalFits(s, bytes))
            continue;
        Bytes payload(bytes);
        for (auto &b : payload)
            b = std::uint8_t(rng.bounded(256u));
        const Bytes before = payload;
        // The value is cut to the signal's length beforehand, since extraction returns no more
        // than that. Length 64 is handled apart because shifting a 64-bit number by 64 is
        // undefined.
        const std::uint64_t value
            = rng.generate64() & (length == 64 ? ~0ull : (1ull << length) - 1);
        QVERIFY(insertSignalBits(s, value, payload.data(), payload.size()));
        QCOMPARE(*extractSignalRaw(s, payload.data(), payload.size()), value);
        // Restore the signal's old bits: the rest of the payload must be untouched.
        QVERIFY(insertSignalBits(s, *extractSignalRaw(s, before.data(), before.size()),
                                 payload.data(), payload.size()));
        QCOMPARE(payload, before);
    }
}

void TestDbcCodec::fits_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("payload");
    QTest::addColumn<bool>("fits");

    QTest::newRow("intel whole") << 0u << 64u << false << 8 << true;
    // The signal would take bits 1 to 64, but eight bytes end at bit 63.
    QTest::newRow("intel one past") << 1u << 64u << false << 8 << false;
    QTest::newRow("motorola whole") << 7u << 64u << true << 8 << true;
    // The bit after 0 is 15, which belongs to byte 1, and the payload has just one byte.
    QTest::newRow("motorola past end") << 0u << 2u << true << 1 << false;
    QTest::newRow("motorola start past end") << 15u << 1u << true << 1 << false;
    QTest::newRow("length 0") << 0u << 0u << false << 8 << false;
    QTest::newRow("length 65") << 0u << 65u << false << 64 << false;
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass for an end inside the payload.
    QTest::newRow("start wraps") << 0xFFFFFFFFu << 2u << false << 8 << false;
}

void TestDbcCodec::fits()
{
    QFETCH(uint, start);
    QFETCH(uint, length);
    QFETCH(bool, bigEndian);
    QFETCH(int, payload);
    QFETCH(bool, fits);
    QCOMPARE(dbcSignalFits(sig(start, length, bigEndian ? BE : LE), std::size_t(payload)), fits);
}

void TestDbcCodec::canmatrixDecode_data()
{
    QTest::addColumn<QString>("path");
    // Both files are checked before a row is added, so a missing one fails the test instead of
    // leaving it without rows.
    QVERIFY2(QFile::exists(QString::fromUtf8(ZK_CANMATRIX_J1939))
                 && QFile::exists(QString::fromUtf8(ZK_CANMATRIX_DECODING)),
             "the Debian package python3-canmatrix is not installed");
    QTest::newRow("j1939") << QString::fromUtf8(ZK_CANMATRIX_J1939);
    QTest::newRow("frame decoding") << QString::fromUtf8(ZK_CANMATRIX_DECODING);
}

// canmatrix decodes random payloads, and payloads into which we inserted random raw values, of
// every frame of its two shipped files; every integer signal must give the same raw bits and
// physical value. Floats are left out: our codec reads them as integers.
void TestDbcCodec::canmatrixDecode()
{
    QFETCH(QString, path);
    DbcParseError error;
    const auto db = loadDbcFile(path.toStdString(), &error);
    QVERIFY2(db, error.message.c_str());

    QRandomGenerator rng(8104);
    // The pointer refers into db->messages, so the database must outlive the requests and its
    // message list must not change meanwhile.
    struct Request
    {
        const DbcMessage *message;
        Bytes payload;
    };
    std::vector<Request> requests;
    QJsonArray json;
    int inserted = 0;
    for (const DbcMessage &m : db->messages) {
        // Even rounds fill the payload with random bytes; odd rounds start from zeros and insert
        // values signal by signal.
        for (int round = 0; round < 24; ++round) {
            // Long enough for every signal: a few frames of the files reach past their DLC.
            std::size_t size = m.dlc;
            // Size grows from the DLC one byte at a time up to 64. A signal that still does not
            // fit is left out of both the inserts and the comparison.
            for (const DbcSignal &s : m.signals) {
                while (size < 64 && !dbcSignalFits(s, size))
                    ++size;
            }
            Bytes payload(size);
            if (round % 2 == 0) {
                for (auto &b : payload)
                    b = std::uint8_t(rng.bounded(256u));
            } else {
                // Values placed by our insert, each into its own signal's bits.
                for (const DbcSignal &s : m.signals) {
                    if (!s.isFloat && dbcSignalFits(s, payload.size())) {
                        // The value is passed uncut, as insertion keeps just the low bits. Signals
                        // that overlap overwrite one another, which does no harm: the comparison
                        // goes by the finished payload, not by the inserted values.
                        QVERIFY(
                            insertSignalBits(s, rng.generate64(), payload.data(), payload.size()));
                        ++inserted;
                    }
                }
            }
            // The JSON entry must be made before the payload is moved into the request below. Both
            // lists grow together, so entry i belongs to request i.
            json.append(QJsonObject {
                { "id", qint64(m.id) },
                { "data",
                  QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(payload.data()),
                                                 qsizetype(payload.size()))
                                          .toHex()) } });
            requests.push_back({ &m, std::move(payload) });
        }
    }
    QVERIFY(inserted > 0);

    QTemporaryDir dir;
    QFile file(dir.filePath("requests.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(json).toJson());
    // Closing flushes the text to disk before the other process opens it.
    file.close();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 { QString::fromUtf8(ZK_CANMATRIX_DECODE), path, file.fileName() });
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
             python.readAllStandardError().constData());
    const QJsonArray answers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Answers are matched by index, so their number has to agree before the loop.
    QCOMPARE(answers.size(), qsizetype(requests.size()));

    int compared = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request &r = requests[i];
        const QJsonObject answer = answers[qsizetype(i)].toObject();
        // Counts how often each signal name occurs in this message, so that repeated names can be
        // passed over.
        QHash<QString, int> uses;
        for (const DbcSignal &s : r.message->signals)
            ++uses[QString::fromStdString(s.name)];
        for (const DbcSignal &s : r.message->signals) {
            const QString name = QString::fromStdString(s.name);
            // canmatrix keys its answer by name: of a repeated name only one value comes back.
            if (s.isFloat || !dbcSignalFits(s, r.payload.size()) || uses[name] > 1)
                continue;
            QVERIFY2(answer.contains(name), qPrintable(name));
            // A pair: the raw value as text, then the physical value as a number. Text keeps all
            // 64 bits, where a JSON number read as a double is exact just up to 2^53.
            const QJsonArray theirs = answer[name].toArray();
            const auto raw = extractSignalRaw(s, r.payload.data(), r.payload.size());
            const auto physical = extractSignalPhysical(s, r.payload.data(), r.payload.size());
            QVERIFY(raw && physical);
            // Extraction returns plain bits, so a signed signal is extended first: 0xFF of length
            // 8 becomes -1 and prints the way the other side prints it.
            const std::uint64_t ours = s.isSigned ? signExtendRaw(*raw, s.length) : *raw;
            const QString ourRaw
                = s.isSigned ? QString::number(qint64(ours)) : QString::number(quint64(ours));
            QVERIFY2(ourRaw == theirs[0].toString(),
                     qPrintable(name + ": " + ourRaw + " != " + theirs[0].toString()));
            const double their = theirs[1].toDouble();
            // The tolerance is relative for large values and absolute below 1: 2e-3 at two
            // million, 1e-9 at 0.5.
            QVERIFY2(std::abs(*physical - their) <= 1e-9 * std::max(1.0, std::abs(their)),
                     qPrintable(name + ": " + QString::number(*physical, 'g', 17)
                                + " != " + QString::number(their, 'g', 17)));
            ++compared;
        }
    }
    // Guards against an empty success, where nearly every signal was passed over.
    QVERIFY(compared > 100);
}

// Provides main() with an application object that needs no display. The moc include is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDbcCodec)
#include "tst_dbccodec.moc"
