/*
 * Tests the log22 binary log format from both ends: images saved by the writer are unpacked with
 * plain LZ4 and compared byte by byte, and hand-built images are given to the reader. The helpers
 * build payloads, wrap them in headers and turn logs into comparable rows, so writer and reader
 * can be judged apart. The signing hooks are shared state: init() clears them before a test runs,
 * and a test that needs signed images must install them before it saves or opens one. Tests that
 * check logged messages create their capture object before the call that logs.
 */
#include "hmac.h"
#include "log22.h"
#include "logauth.h"
#include "logcapture.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <lz4.h>
#include <lz4hc.h>

using Bytes = std::vector<std::uint8_t>;
// QTest columns pass their values through Qt's metatype system, so these types must be declared at
// global scope before the _data functions and QFETCH use them.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(std::vector<log22::Entry>)

namespace {

// The clip tag: the ASCII bytes "LWL1" read as a little-endian uint32.
constexpr std::uint32_t ClipTag = 0x314C574C;

// Lowest byte first, whatever the byte order of the machine: 0x0A0B becomes 0B 0A 00 00.
Bytes le32(std::uint32_t v)
{
    return { std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24) };
}

// The double's bits are copied into an integer because shifts do not work on a double. 1.0 is
// 0x3FF0000000000000, so it comes out as six zero bytes, then F0 and 3F.
Bytes le64(double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Byte 4 is the version. Whatever is not version 3, including an image too short to have that
// byte, gets the 9-byte version 2 header; version 3 has 45 bytes.
std::size_t headerSize(const Bytes &image)
{
    return image.size() > 4 && image[4] == 3 ? log22::HeaderSizeV3 : log22::HeaderSizeV2;
}

// Reads the uncompressed size from the header. It follows the version byte in version 2 (offset 5)
// and the four tag bytes in version 3 (offset 9). The image must hold a whole header, as nothing
// is checked here.
std::uint32_t statedSize(const Bytes &image)
{
    const std::size_t at = headerSize(image) == log22::HeaderSizeV3 ? 9 : 5;
    std::uint32_t v = 0;
    // Goes from the highest byte down, so each shift makes room for the next lower one: 07 01 00
    // 00 gives 0x0107.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | image[at + i];
    return v;
}

// Opens a writer's image with LZ4 alone, as any other reader of the format would.
Bytes bareDecode(const Bytes &image)
{
    const std::size_t h = headerSize(image);
    Bytes out(statedSize(image));
    // An empty payload is stored as a header with no LZ4 block after it, so there is nothing to
    // decompress.
    if (out.empty())
        return out;
    const int n = LZ4_decompress_safe(reinterpret_cast<const char *>(image.data() + h),
                                      reinterpret_cast<char *>(out.data()), int(image.size() - h),
                                      int(out.size()));
    // A failed or short decode gives one 0xEE byte. It cannot pass for a payload, since a frame
    // starts with 0xAA and takes at least 7 bytes.
    if (n != int(out.size()))
        return { Bytes::value_type(0xEE) };
    return out;
}

// Makes a bare LZ4 block with no size in front. The buffer starts at LZ4's worst-case bound and is
// then cut to the bytes written; a failure leaves it empty.
Bytes compress(const Bytes &payload)
{
    Bytes out(LZ4_compressBound(int(payload.size())));
    const int n = LZ4_compress_default(reinterpret_cast<const char *>(payload.data()),
                                       reinterpret_cast<char *>(out.data()), int(payload.size()),
                                       int(out.size()));
    out.resize(std::size_t(std::max(n, 0)));
    return out;
}

// Builds a version 2 image without the writer, so that reader tests can hold payloads the writer
// would not produce. The size field counts the payload before compression.
Bytes v2Image(const Bytes &payload)
{
    return cat({ { 0xBE, 0xEF, 0xCA, 0xFE, 0x02 },
                 le32(std::uint32_t(payload.size())),
                 compress(payload) });
}

// Another key: what a build with a different ZK_LOG_SIGNING_KEY would do.
const char OtherKey[] = "00000000000000000000000000000000";

// Signs the tag and size as eight little-endian bytes, followed by the payload. The key length of
// 32 leaves out the string's terminating null. With size 0 the pointer is not read.
void otherSign(std::uint32_t tag, const std::uint8_t *payload, std::uint32_t size,
               std::uint8_t out[32])
{
    HmacSha256 mac;
    mac.init(OtherKey, 32);
    std::uint8_t fields[8];
    writeU32Le(fields, tag);
    writeU32Le(fields + 4, size);
    mac.update(fields, 8);
    if (size && payload)
        mac.update(payload, size);
    mac.final(out, 32);
}

// Computes the signature again and compares the 32 bytes, so it accepts what otherSign produced
// for the same tag, size and payload.
bool otherVerify(std::uint32_t tag, const std::uint8_t *payload, std::uint32_t size,
                 const std::uint8_t *signature)
{
    std::uint8_t expected[32];
    otherSign(tag, payload, size, expected);
    return constantTimeEquals(expected, signature, 32);
}

// A copy of one frame that stays usable after the log has moved on to the next one.
struct Row
{
    std::uint32_t time;
    std::vector<log22::Entry> entries;
};

// Rows picked for their edges: a frame without entries, an id and a time above the signed 32-bit
// range, an infinite value and a very large one. The third row is out of id order on purpose, so a
// test comparing it with what is read back must reorder it first.
std::vector<Row> sampleRows()
{
    return { { 0, { { 1, 0.5 }, { 2, -1.25 } } },
             { 10, {} },
             { 20, { { 0xFFFFFFF0u, 3.0 }, { 5, std::numeric_limits<double>::infinity() } } },
             { 4000000000u, { { 9, 1e300 } } } };
}

// Tag 0 gives a version 2 image, another tag a signed version 3 image. The result is empty if
// save() refuses.
Bytes writeRows(std::uint32_t tag, const std::vector<Row> &rows)
{
    log22::Writer w(tag);
    for (const Row &r : rows)
        w.addFrame(r.time, r.entries);
    return w.save();
}

std::vector<Row> readRows(log22::Log &log)
{
    std::vector<Row> rows;
    // Rewinds first, so the result does not depend on how far the log has already been read.
    log.seek(0);
    while (const log22::Frame *f = log.nextFrame())
        rows.push_back({ f->time, f->entries });
    return rows;
}

// Values are compared by their bits. With == a NaN would differ from itself, and 0.0 would equal
// -0.0.
bool sameRows(const std::vector<Row> &a, const std::vector<Row> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].time != b[i].time || a[i].entries.size() != b[i].entries.size())
            return false;
        for (std::size_t j = 0; j < a[i].entries.size(); ++j) {
            const auto &x = a[i].entries[j];
            const auto &y = b[i].entries[j];
            if (x.id != y.id || std::memcmp(&x.value, &y.value, 8) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

class TestLog22 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each of its data rows. Hooks left behind by
    // one test would otherwise decide the outcome of the next.
    void init() { log22::installHmacHooks(nullptr, nullptr); }
    void cleanupTestCase() { log22::installHmacHooks(nullptr, nullptr); }

    // Qt Test takes the slot ending in _data as the table for the slot of the same name, which
    // then runs once per row.
    void emptyImages_data();
    void emptyImages();
    void frameBytes();
    void ordering_data();
    void ordering();
    void truncation_data();
    void truncation();
    void roundTrip_data();
    void roundTrip();
    void hookStates_data();
    void hookStates();
    void tamperedV3();
    void taggedSaveNeedsHooks_data();
    void taggedSaveNeedsHooks();
    void decodeFailures_data();
    void decodeFailures();
    void frameBounds_data();
    void frameBounds();
    void seekAndAliases();
    void payloadTooLarge();
    void hasMagic();
    void constantTimeEquals_data();
    void constantTimeEquals();
};

void TestLog22::emptyImages_data()
{
    QTest::addColumn<std::uint32_t>("tag");
    QTest::newRow("version 2") << std::uint32_t(0);
    QTest::newRow("version 3, clip tag") << ClipTag;
}

// An empty log is a header alone: 9 bytes in version 2, and 4 + 1 + 4 + 4 + 32 = 45 in version 3,
// where the signature covers the tag and the zero size. The reader must accept both and return no
// frame.
void TestLog22::emptyImages()
{
    QFETCH(std::uint32_t, tag);
    installLattimerworksLogAuth();
    const Bytes image = log22::Writer(tag).save();
    if (tag == 0) {
        QCOMPARE(image, (Bytes { 0xBE, 0xEF, 0xCA, 0xFE, 0x02, 0, 0, 0, 0 }));
    } else {
        QCOMPARE(image.size(), std::size_t(45));
        std::uint8_t signature[32];
        logAuthSign(tag, nullptr, 0, signature);
        // Size 0 signs the tag and size alone, whatever the pointer.
        const std::uint8_t junk[4] = { 1, 2, 3, 4 };
        std::uint8_t withPointer[32];
        logAuthSign(tag, junk, 0, withPointer);
        QCOMPARE(std::memcmp(signature, withPointer, 32), 0);
        QCOMPARE(image,
                 cat({ { 0xBE, 0xEF, 0xCA, 0xFE, 0x03 },
                       { 'L', 'W', 'L', '1' },
                       le32(0),
                       Bytes(signature, signature + 32) }));
    }
    log22::Log log(image);
    QVERIFY(log.isValid());
    QCOMPARE(int(log.version()), tag ? 3 : 2);
    QCOMPARE(log.productTag(), tag);
    QVERIFY(!log.nextFrame());
}

// Pins the frame layout: marker 0xAA, 32-bit time, 16-bit count, then the ids together, then the
// values together. The entries go in as ids 7 and 3 and come out as 3 and 7, so 2.0, which belongs
// to id 3, is the first value. The two frames take 31 and 7 bytes.
void TestLog22::frameBytes()
{
    log22::Writer w(0);
    w.addFrame(5, { { 7, 1.0 }, { 3, 2.0 } });
    w.addFrame(6, {});
    const Bytes image = w.save();
    const Bytes expected = cat({ { 0xAA, 0x05, 0, 0, 0, 0x02, 0x00, 0x03, 0, 0, 0, 0x07, 0, 0, 0 },
                                 le64(2.0),
                                 le64(1.0),
                                 { 0xAA, 0x06, 0, 0, 0, 0, 0 } });
    QCOMPARE(statedSize(image), std::uint32_t(expected.size()));
    QCOMPARE(bareDecode(image), expected);
}

void TestLog22::ordering_data()
{
    QTest::addColumn<std::vector<log22::Entry>>("input");
    QTest::addColumn<std::vector<std::uint32_t>>("ids");
    QTest::addColumn<std::vector<double>>("values");
    // Compared as signed numbers, 0x80000000 would be negative and come first; it must come last.
    QTest::newRow("unsigned ids") << std::vector<log22::Entry> { { 0x80000000u, 1 },
                                                                 { 1, 2 },
                                                                 { 0, 3 } }
                                  << std::vector<std::uint32_t> { 0, 1, 0x80000000u }
                                  << std::vector<double> { 3, 2, 1 };
    // Entries with the same id are kept, not merged, and ordered by value: the three with id 4
    // come out as -1, 3, 9.
    QTest::newRow("duplicates by value")
        << std::vector<log22::Entry> { { 4, 9 }, { 2, 5 }, { 4, -1 }, { 4, 3 } }
        << std::vector<std::uint32_t> { 2, 4, 4, 4 } << std::vector<double> { 5, -1, 3, 9 };
    QTest::newRow("already ordered")
        << std::vector<log22::Entry> { { 1, 1 }, { 2, 2 } } << std::vector<std::uint32_t> { 1, 2 }
        << std::vector<double> { 1, 2 };
}

void TestLog22::ordering()
{
    QFETCH(std::vector<log22::Entry>, input);
    QFETCH(std::vector<std::uint32_t>, ids);
    QFETCH(std::vector<double>, values);
    log22::Writer w(0);
    w.addFrame(1, input);
    const Bytes payload = bareDecode(w.save());
    const std::size_t n = ids.size();
    // A frame has 7 fixed bytes, then 4 for the id and 8 for the value of each entry.
    QCOMPARE(payload.size(), 7 + 12 * n);
    // The high byte of the count is written as 0, so a row in the table must stay below 256
    // entries.
    Bytes expected = { 0xAA, 1, 0, 0, 0, std::uint8_t(n), 0 };
    for (std::uint32_t id : ids)
        expected = cat({ expected, le32(id) });
    for (double v : values)
        expected = cat({ expected, le64(v) });
    QCOMPARE(payload, expected);
}

// The count field has 16 bits, so 65535 is the most a frame can state. The rows sit at that limit,
// one above it and well beyond it.
void TestLog22::truncation_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("65535 kept whole") << 65535;
    QTest::newRow("65536 cut") << 65536;
    QTest::newRow("70000 cut") << 70000;
}

void TestLog22::truncation()
{
    QFETCH(int, count);
    std::vector<log22::Entry> entries;
    // Highest ids first, so the cut must come after ordering.
    for (int i = count; i > 0; --i)
        entries.push_back({ std::uint32_t(i), double(i) });
    // Must exist before addFrame, which is where the warning is logged.
    zktest::LogCapture capture;
    log22::Writer w(0);
    w.addFrame(3, std::move(entries));
    const bool cut = count > 65535;
    QCOMPARE(capture.contains(
                 QStringLiteral("log22::Writer: truncating frame with %1 entries").arg(count)),
             cut);
    const Bytes image = w.save();
    QCOMPARE(bareDecode(image).size(), std::size_t(7 + 12 * 65535));
    log22::Log log(image);
    const log22::Frame *f = log.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->entries.size(), std::size_t(65535));
    // With 70000 entries, cutting before ordering would keep ids 70000 down to 4466, and the first
    // id would be 4466 instead of 1.
    QCOMPARE(f->entries.front().id, 1u);
    QCOMPARE(f->entries.back().id, 65535u);
    QCOMPARE(f->entries.back().value, 65535.0);
}

void TestLog22::roundTrip_data()
{
    QTest::addColumn<std::uint32_t>("tag");
    QTest::newRow("version 2") << std::uint32_t(0);
    QTest::newRow("version 3") << ClipTag;
    QTest::newRow("version 3, tag 1") << std::uint32_t(1);
}

// Writes rows, reads them back and expects the same bits. The tag also decides the version: 0
// gives 2, and the two nonzero tags in the table give 3.
void TestLog22::roundTrip()
{
    QFETCH(std::uint32_t, tag);
    installLattimerworksLogAuth();
    std::vector<Row> rows = sampleRows();
    // A NaN cell is the caller's to filter; if one slips through it still reads back.
    rows.push_back({ 50, { { 3, std::nan("") }, { 3, 1.0 } } });
    const Bytes image = writeRows(tag, rows);
    QVERIFY(!image.empty());
    QCOMPARE(int(image[4]), tag ? 3 : 2);
    // The payload LZ4 alone sees is the one the reader walks.
    QCOMPARE(bareDecode(image).size(), std::size_t(statedSize(image)));

    // The writer orders entries; do the same to the expectation.
    rows[2].entries = { { 5, std::numeric_limits<double>::infinity() }, { 0xFFFFFFF0u, 3.0 } };
    // Within one id the NaN goes after the ordinary number, so its place does not depend on the
    // input order.
    rows[4].entries = { { 3, 1.0 }, { 3, std::nan("") } };
    log22::Log log(image);
    QVERIFY(log.isValid());
    QCOMPARE(log.productTag(), tag);
    QVERIFY(sameRows(readRows(log), rows));
}

void TestLog22::hookStates_data()
{
    QTest::addColumn<int>("readHooks");
    QTest::addColumn<bool>("zeroSignature");
    QTest::addColumn<bool>("valid");
    // readHooks: 0 defaults, 1 the application's pair, 2 a pair under another key.
    QTest::newRow("defaults") << 0 << false << false;
    QTest::newRow("installed") << 1 << false << true;
    QTest::newRow("another key") << 2 << false << false;
    QTest::newRow("zero signature") << 1 << true << false;
}

// Writes a signed image with the application's hooks, then changes the hooks and opens it. This
// separates a reader without hooks, one with the right key and one with another key. The empty log
// runs through the same cases, because its signature must be checked although it has no block.
void TestLog22::hookStates()
{
    QFETCH(int, readHooks);
    QFETCH(bool, zeroSignature);
    QFETCH(bool, valid);
    for (const bool empty : { false, true }) {
        installLattimerworksLogAuth();
        Bytes image = writeRows(ClipTag, empty ? std::vector<Row> {} : sampleRows());
        QVERIFY(!image.empty());
        // Bytes 13 to 44 of a version 3 image are the signature, after magic, version, tag and
        // size.
        if (zeroSignature)
            std::fill(image.begin() + 13, image.begin() + 45, 0);
        if (readHooks == 0)
            log22::installHmacHooks(nullptr, nullptr);
        else if (readHooks == 2)
            log22::installHmacHooks(otherSign, otherVerify);
        // Created after the image is written, so it holds the reader's messages alone.
        zktest::LogCapture capture;
        log22::Log log(image);
        QCOMPARE(log.isValid(), valid);
        QCOMPARE(capture.contains("log22: v3 HMAC verification failed"), !valid);
        // A failed signature is reported twice: by the specific message above and by the general
        // one, which ends with the version number.
        QCOMPARE(capture.contains("log22: decompression failure, bad version, or bad signature 3"),
                 !valid);
        QCOMPARE(log.nextFrame() != nullptr, valid && !empty);
    }
}

// Changes one bit at a time and expects the image to be refused. The header loop starts at byte 5,
// after the magic and version: tag at 5 to 8, size at 9 to 12, signature at 13 to 44.
void TestLog22::tamperedV3()
{
    installLattimerworksLogAuth();
    const std::vector<Row> rows = { { 1, { { 1, 1.0 }, { 2, 2.0 } } } };
    const Bytes image = writeRows(ClipTag, rows);
    QVERIFY(log22::Log(image).isValid());
    // Every header byte: tag, size and signature.
    for (std::size_t at = 5; at < 45; ++at) {
        Bytes bad = image;
        bad[at] ^= 0x01;
        QVERIFY2(!log22::Log(bad).isValid(), qPrintable(QString::number(at)));
    }
    // Every payload byte, recompressed so the block itself is sound.
    const Bytes payload = bareDecode(image);
    for (std::size_t at = 0; at < payload.size(); ++at) {
        Bytes changed = payload;
        changed[at] ^= 0x01;
        Bytes bad(image.begin(), image.begin() + 45);
        // The old header still fits, because flipping a bit leaves the payload length as it was.
        // The block decompresses to the stated size, so the signature is what has to reject it.
        bad = cat({ bad, compress(changed) });
        QVERIFY2(!log22::Log(bad).isValid(), qPrintable(QString::number(at)));
    }
    // The tag alone or the size alone, with the payload unchanged.
    std::uint8_t sig[32];
    logAuthSign(ClipTag, payload.data(), std::uint32_t(payload.size()), sig);
    QVERIFY(logAuthVerify(ClipTag, payload.data(), std::uint32_t(payload.size()), sig));
    QVERIFY(!logAuthVerify(ClipTag + 1, payload.data(), std::uint32_t(payload.size()), sig));
    QVERIFY(!logAuthVerify(ClipTag, payload.data(), std::uint32_t(payload.size() - 1), sig));
}

void TestLog22::taggedSaveNeedsHooks_data()
{
    QTest::addColumn<bool>("sign");
    QTest::addColumn<bool>("verify");
    QTest::newRow("defaults") << false << false;
    QTest::newRow("sign hook only") << true << false;
    QTest::newRow("verify hook only") << false << true;
    QTest::newRow("both") << true << true;
}

// A tagged save needs both hooks. With one of them missing it returns an empty image and logs why,
// even for a log without frames, rather than writing something unsigned.
void TestLog22::taggedSaveNeedsHooks()
{
    QFETCH(bool, sign);
    QFETCH(bool, verify);
    log22::installHmacHooks(sign ? logAuthSign : nullptr, verify ? logAuthVerify : nullptr);
    const bool installed = sign && verify;
    for (const bool empty : { true, false }) {
        log22::Writer w(ClipTag);
        if (!empty)
            w.addFrame(1, { { 1, 1.0 } });
        zktest::LogCapture capture;
        const Bytes image = w.save();
        QCOMPARE(image.empty(), !installed);
        QCOMPARE(capture.contains("log22::Writer: product-tagged save requested but HMAC hooks not "
                                  "installed (link log2_auth_lattimerworks and call "
                                  "installLattimerworksLogAuth)"),
                 !installed);
        // Untagged saves never need the hooks.
        log22::Writer plain(0);
        if (!empty)
            plain.addFrame(1, { { 1, 1.0 } });
        QVERIFY(!plain.save().empty());
    }
}

void TestLog22::decodeFailures_data()
{
    QTest::addColumn<Bytes>("image");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    const Bytes magic = { 0xBE, 0xEF, 0xCA, 0xFE };
    // The smallest payload with a frame: marker, time 1 and a count of 0. LZ4 stores these 7 bytes
    // as one token and 7 literals, so the block has 8 bytes.
    const Bytes payload = { 0xAA, 1, 0, 0, 0, 0, 0 };
    const Bytes good = v2Image(payload);
    const std::uint32_t block = std::uint32_t(good.size() - 9);
    const QString failure
        = QStringLiteral("log22: decompression failure, bad version, or bad signature %1");

    // One byte short of the version 2 header. An image that is too short or has the wrong magic is
    // refused without a message, which the empty QString stands for.
    QTest::newRow("8 bytes") << cat({ magic, { 2, 0, 0, 0 } }) << false << QString();
    QTest::newRow("no magic") << cat({ { 0xBE, 0xEF, 0xCA, 0xFF, 2 }, le32(0) }) << false
                              << QString();
    QTest::newRow("version 2, size 0") << cat({ magic, { 2 }, le32(0) }) << true << QString();
    QTest::newRow("version 2, size 0, trailing bytes")
        << cat({ magic, { 2 }, le32(0), { 1, 2, 3 } }) << true << QString();
    QTest::newRow("version 4") << cat({ magic, { 4 }, le32(0) }) << false << failure.arg(4);
    QTest::newRow("version 1") << cat({ magic, { 1 }, le32(0) }) << false << failure.arg(1);
    // 4 + 1 + 39 = 44 bytes, one less than the version 3 header.
    QTest::newRow("version 3, 44 bytes")
        << cat({ magic, { 3 }, Bytes(39, 0) }) << false << failure.arg(3);
    // One above 512 MiB. The 4,000,000 bytes that follow could expand to more than that at LZ4's
    // ratio of about 255 to 1, so it is the fixed limit that refuses it.
    QTest::newRow("size 0x20000001")
        << cat({ magic, { 2 }, le32(0x20000001), Bytes(4000000, 0) }) << false
        << QStringLiteral("log22: decompressed size too large: 536870913");
    // A size beyond 255 times the block plus 16 is refused as too large. With the 8-byte block
    // that bound is 2056: this row states 2057, the next one 2056, which is expected to give the
    // general failure instead.
    QTest::newRow("size beyond the block's reach")
        << cat({ magic, { 2 }, le32(255 * block + 17), Bytes(good.begin() + 9, good.end()) })
        << false << QStringLiteral("log22: decompressed size too large: %1").arg(255 * block + 17);
    QTest::newRow("size at the block's reach")
        << cat({ magic, { 2 }, le32(255 * block + 16), Bytes(good.begin() + 9, good.end()) })
        << false << failure.arg(2);
    QTest::newRow("valid") << good << true << QString();
    QTest::newRow("block short by a byte")
        << Bytes(good.begin(), good.end() - 1) << false << failure.arg(2);
    // The block decodes to 7 bytes but the header says 8. The result must match the stated size
    // exactly, so a short one fails too.
    QTest::newRow("size one more")
        << cat({ magic, { 2 }, le32(8), Bytes(good.begin() + 9, good.end()) }) << false
        << failure.arg(2);
    // Here the output has room for 6 bytes and the block holds 7.
    QTest::newRow("size one less")
        << cat({ magic, { 2 }, le32(6), Bytes(good.begin() + 9, good.end()) }) << false
        << failure.arg(2);
    QTest::newRow("no block") << cat({ magic, { 2 }, le32(7) }) << false << failure.arg(2);
}

void TestLog22::decodeFailures()
{
    QFETCH(Bytes, image);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    zktest::LogCapture capture;
    log22::Log log(image);
    QCOMPARE(log.isValid(), valid);
    // A row without a message demands silence, not merely the absence of one text.
    if (message.isEmpty())
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.text()));
    else
        QVERIFY2(capture.contains(message), qPrintable(capture.text()));
    // A size that is too large logs two lines: the size itself and then the general failure.
    if (message.contains("too large"))
        QVERIFY(capture.contains("log22: decompression failure, bad version, or bad signature"));
    // Invalid for good.
    QCOMPARE(log.isValid(), valid);
    // Seeking to the start must not bring a refused log back to life.
    log.seek(0);
    if (!valid)
        QVERIFY(!log.nextFrame());
}

void TestLog22::frameBounds_data()
{
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<int>("frames");
    const Bytes one = cat({ { 0xAA, 1, 0, 0, 0, 1, 0 }, le32(7), le64(1.5) });
    QTest::newRow("whole frame") << one << 1;
    // The second frame announces 2 entries, which need 24 bytes, but 12 are left. It is dropped
    // whole instead of being returned with one entry.
    QTest::newRow("count past the end")
        << cat({ one, { 0xAA, 2, 0, 0, 0, 2, 0 }, le32(1), le64(2) }) << 1;
    // A frame header needs 7 bytes.
    QTest::newRow("six bytes left") << cat({ one, { 0xAA, 2, 0, 0, 0, 0 } }) << 1;
    // Reading stops at the wrong marker and does not search for the next 0xAA, so the intact third
    // frame is not returned.
    QTest::newRow("no marker") << cat({ one, { 0xAB, 2, 0, 0, 0, 0, 0 }, one }) << 1;
    QTest::newRow("count 65535, few bytes")
        << cat({ { 0xAA, 1, 0, 0, 0, 0xFF, 0xFF }, le32(7) }) << 0;
}

// A damaged frame does not make the log invalid: opening it succeeds, and the damage shows when
// the frames are read. A failed read leaves the position where it was, so trying again gives the
// same result.
void TestLog22::frameBounds()
{
    QFETCH(Bytes, payload);
    QFETCH(int, frames);
    log22::Log log(v2Image(payload));
    QVERIFY(log.isValid());
    int seen = 0;
    while (log.nextFrame())
        ++seen;
    QCOMPARE(seen, frames);
    const std::int32_t end = log.position();
    QVERIFY(!log.nextFrame());
    QCOMPARE(log.position(), end);
}

// Frames are read by byte offset into the payload, and ids are replaced as they are read. Here 7
// becomes 9 in both frames, and 8 becomes 10 because the later alias replaces the earlier one.
void TestLog22::seekAndAliases()
{
    log22::Writer w(0);
    w.addFrame(1, { { 7, 1.0 }, { 8, 2.0 } });
    w.addFrame(2, { { 7, 3.0 } });
    log22::Log log(w.save());
    log.setIdAlias(7, 9);
    log.setIdAlias(8, 1);
    log.setIdAlias(8, 10); // overwrites
    const log22::Frame *f = log.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->time, 1u);
    QCOMPARE(f->entries.size(), std::size_t(2));
    QCOMPARE(f->entries[0].id, 9u);
    QCOMPARE(f->entries[1].id, 10u);
    // The first frame has two entries, so the second starts at 7 + 2 * 12 = 31.
    QCOMPARE(log.position(), 7 + 24);
    f = log.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->time, 2u);
    QCOMPARE(f->entries.size(), std::size_t(1));
    QCOMPARE(f->entries[0].id, 9u);
    QCOMPARE(f->entries[0].value, 3.0);
    QVERIFY(!log.nextFrame());
    QVERIFY(!log.nextFrame());

    log.seek(0);
    f = log.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->time, 1u);

    // Negative offsets, offsets past the end and offset 1, which lies inside the first frame, give
    // no frame. The position is kept as it was set, not moved to a valid one.
    for (const std::int32_t bad : { -1, -7, std::numeric_limits<std::int32_t>::min(), 1, 100000,
                                    std::numeric_limits<std::int32_t>::max() }) {
        log.seek(bad);
        QVERIFY2(!log.nextFrame(), qPrintable(QString::number(bad)));
        QCOMPARE(log.position(), bad);
    }
    log.seek(7 + 24);
    f = log.nextFrame();
    QVERIFY(f);
    QCOMPARE(f->time, 2u);
}

void TestLog22::payloadTooLarge()
{
    // Just over the reader's limit: frames of 65535 entries (786,427 bytes each).
    const std::vector<log22::Entry> row(65535, log22::Entry { 1, 0.0 });
    log22::Writer w(0);
    // The division rounds down, so one more frame takes the total past the limit by at most one
    // frame.
    const std::size_t frames = std::size_t(log22::MaxPayloadSize) / (7 + 12 * 65535) + 1;
    for (std::size_t i = 0; i < frames; ++i)
        w.addFrame(std::uint32_t(i), row);
    zktest::LogCapture capture;
    QVERIFY(w.save().empty());
    QVERIFY2(
        capture.contains(
            QStringLiteral("log22::Writer: payload too large: %1").arg(frames * (7 + 12 * 65535))),
        qPrintable(capture.text()));
}

// The check looks at the first four bytes and needs a length of at least 4; with 3 it must fail
// even though the bytes match so far.
void TestLog22::hasMagic()
{
    const std::uint8_t m[] = { 0xBE, 0xEF, 0xCA, 0xFE, 0x02 };
    QVERIFY(log22::hasMagic(m, 4));
    QVERIFY(log22::hasMagic(m, 5));
    QVERIFY(!log22::hasMagic(m, 3));
    const std::uint8_t other[] = { 0xBE, 0xEF, 0xCA, 0xFF };
    QVERIFY(!log22::hasMagic(other, 4));
}

void TestLog22::constantTimeEquals_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("31") << 31;
    QTest::newRow("32") << 32;
    QTest::newRow("33") << 33;
}

void TestLog22::constantTimeEquals()
{
    QFETCH(int, length);
    // One byte more than is compared, to hold a difference that must not count.
    Bytes a(std::size_t(length) + 1), b(std::size_t(length) + 1);
    for (int i = 0; i < length; ++i)
        a[std::size_t(i)] = b[std::size_t(i)] = std::uint8_t(i * 7 + 1);
    b[std::size_t(length)] = 0xFF; // beyond the compared range
    // The leading :: is needed because this test function has the same name as the function it
    // tests and would hide it.
    QVERIFY(::constantTimeEquals(a.data(), b.data(), std::size_t(length)));
    // With length 0 there is no byte to change, and length - 1 below would wrap around.
    if (length == 0)
        return;
    b[std::size_t(length) - 1] ^= 0x80;
    QVERIFY(!::constantTimeEquals(a.data(), b.data(), std::size_t(length)));
    // Puts the last byte back, so that the first byte is the one difference in the next check.
    b[std::size_t(length) - 1] ^= 0x80;
    b[0] ^= 0x01;
    QVERIFY(!::constantTimeEquals(a.data(), b.data(), std::size_t(length)));
}

// Runs the tests without a GUI application. Because the test class is declared in a .cpp file, its
// moc file has to be included after it.
QTEST_GUILESS_MAIN(TestLog22)
#include "tst_log22.moc"
