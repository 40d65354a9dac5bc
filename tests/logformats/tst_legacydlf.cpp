/*
 * Tests the reader of packed Cap'n Proto DataLog files from the outside in: unpacking, segment
 * table, pointers, lists, then the finished record. Input comes from the capnp tool, from stored
 * fixtures, and from words laid out by hand so that one detail can be broken at a time. Hand-made
 * segments pass through frame, which puts the segment table in front, and pack, before parse reads
 * them. Most refusals are checked by their log text too, so a case cannot pass by failing at some
 * other stage. The last test covers plausibleFile, which judges a file from its first bytes and
 * its size.
 */
#include "capnpwords.h"
#include "legacydlf.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace capnpwords;
using Bytes = std::vector<std::uint8_t>;
// Qt must know these types before they can be test data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Words)

namespace {

// Encodes a DataLog text message with the Cap'n Proto tool, an encoder independent of ours.
Bytes capnpEncode(const QString &text)
{
    const QString tool = QStandardPaths::findExecutable("capnp");
    // A missing tool aborts the run instead of skipping, so the comparison with an independent
    // encoder cannot quietly drop out.
    if (tool.isEmpty())
        qFatal("capnp not found: install the capnproto package (scripts/packages.txt)");
    const QString schema = QFINDTESTDATA("datalog.capnp");
    QProcess p;
    // The output is the packed stream with its segment table in front, the same form that packed()
    // builds.
    p.start(tool, { "encode", "--packed", schema, "DataLog" });
    p.write(text.toUtf8());
    // The tool reads its input up to the end, so without closing the channel it would wait and the
    // run would stop at the 30 second timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("capnp encode failed: %s", p.readAllStandardError().constData());
    const QByteArray out = p.readAllStandardOutput();
    return Bytes(out.begin(), out.end());
}

// The order is fixed: the segment table is part of the words and has to be packed along with them.
Bytes packed(const std::vector<Words> &segments)
{
    return pack(frame(segments));
}

// Three timestamps and two channels of three values each, so the series lengths agree. Several
// tests expect exactly these numbers, and the word positions noted in lists_data depend on this
// shape.
Words standardBody()
{
    return dataLogSegment({ 10, 20, 30 }, { { 7, { 1.5f, 2.5f, 3.5f } }, { 9, { -1, 0, 1 } } });
}

bool parse(const Bytes &b, DataLog &out)
{
    return legacyDlfParse(b.data(), b.size(), out);
}

// Only the start of the line. The full message goes on with segment count, root word and list
// sizes, which most cases leave open.
const char DataLogFailed[] = "legacy dlf: DataLog parse failed";

// A missing fixture aborts the run, since empty bytes would be refused by the parser and make a
// refusal test pass for nothing.
Bytes fixture(const QString &name)
{
    QFile file(zktest::sourceDataDir() + QStringLiteral("/logs/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

// The tests follow the reader's stages, so when several fail, the first one in this order is
// usually the one nearest the cause.
class TestLegacyDlf : public QObject
{
    Q_OBJECT

private slots:
    void capnpFixtures_data();
    void capnpFixtures();
    void capnpTruncations();
    void unpack_data();
    void unpack();
    void unpackCap();
    void segmentTables_data();
    void segmentTables();
    void pointers_data();
    void pointers();
    void lists_data();
    void lists();
    void rangeInSegment();
    void nullInput();
    void sharedValueLists();
    void plausibleFiles_data();
    void plausibleFiles();
};

void TestLegacyDlf::capnpFixtures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    // 4294967295 is the largest 32-bit id, which would show a signed conversion on the way.
    QTest::newRow("two channels") << "(timestamps = [10, 20, 30], channels = [(id = 7, values = "
                                     "[1.5, 2.5, 3.5]), (id = 4294967295, values = [0, -1, 1e30])])"
                                  << true << QString();
    // The largest 64-bit timestamp, and a channels field that is never set: a log without channels
    // is still valid.
    QTest::newRow("no channels") << "(timestamps = [18446744073709551615])" << true << QString();
    // Fields the reader does not use may hold content without disturbing the ones it does.
    QTest::newRow("ignored fields") << "(unused0 = \"x\", unused1 = \"yy\", timestamps = [1, 2], "
                                       "channels = [(id = 3, values = [4, 5])])"
                                    << true << QString();
    // Channel 5 is sound and channel 6 is one value short. The message has to name the second one,
    // and one bad channel fails the whole log.
    QTest::newRow("one value short")
        << "(timestamps = [1, 2, 3], channels = [(id = 5, values = [1, 2, 3]), (id = 6, "
           "values = [1, 2])])"
        << false << "legacy dlf: channel series length mismatch for id 6 got 2 expected 3";
    // An unset values list counts as length 0, so it is reported as a length mismatch and not as a
    // broken list.
    QTest::newRow("no values") << "(timestamps = [1], channels = [(id = 8)])" << false
                               << "legacy dlf: channel series length mismatch for id 8 got 0 "
                                  "expected 1";
    // Well formed, yet refused, because a log needs at least one timestamp. The root word is
    // printed in hex: four pointers in the top 16 bits, no data words and offset 0 give 4 followed
    // by twelve zeros.
    QTest::newRow("empty timestamps")
        << "(timestamps = [], channels = [])" << false
        << "legacy dlf: DataLog parse failed segments 1 rootWord 4000000000000 timestamps 0 "
           "channels 0";
    QTest::newRow("empty message") << "()" << false << DataLogFailed;
}

void TestLegacyDlf::capnpFixtures()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    const Bytes file = capnpEncode(text);
    // Has to exist before the parse, as it can only collect messages logged during its lifetime.
    zktest::LogCapture capture;
    DataLog log;
    QCOMPARE(parse(file, log), ok);
    if (!message.isEmpty())
        QVERIFY2(capture.contains(message), qPrintable(capture.text()));
    // Values are compared only for rows picked by name. The others check just the outcome and the
    // message.
    if (QTest::currentDataTag() == QByteArray("two channels")) {
        QCOMPARE(log.timestamps, (std::vector<std::uint64_t> { 10, 20, 30 }));
        QCOMPARE(log.channels.size(), std::size_t(2));
        QCOMPARE(log.channels[0].id, 7u);
        QCOMPARE(log.channels[0].values, (std::vector<float> { 1.5f, 2.5f, 3.5f }));
        QCOMPARE(log.channels[1].id, 0xFFFFFFFFu);
        QCOMPARE(log.channels[1].values, (std::vector<float> { 0.f, -1.f, 1e30f }));
    }
    if (QTest::currentDataTag() == QByteArray("no channels")) {
        QCOMPARE(log.timestamps, (std::vector<std::uint64_t> { ~0ull }));
        QVERIFY(log.channels.empty());
    }
    // Our packer writes the same words the tool packed.
    std::vector<std::uint64_t> words;
    // Words are compared and not packed bytes, because one message can be packed in more than one
    // valid way, for example with a different number of raw words after an FF tag.
    QVERIFY(legacydlf::unpackPacked(file.data(), file.size(), words));
    Bytes repacked = pack(words);
    std::vector<std::uint64_t> again;
    QVERIFY(legacydlf::unpackPacked(repacked.data(), repacked.size(), again));
    QCOMPARE(again, words);
    // Trailing bytes after the last segment are ignored.
    Bytes padded = file;
    // Unpacks to four more zero words: one for the tag and three from its count. The outcome must
    // stay that of the unpadded file, also for rows that fail.
    padded.insert(padded.end(), { 0x00, 0x03 });
    DataLog second;
    QCOMPARE(parse(padded, second), ok);
}

void TestLegacyDlf::capnpTruncations()
{
    QString text = "(timestamps = [";
    // Forty entries per list make the message long enough for cuts to fall in the table, the
    // pointers, the timestamps and the values.
    for (int i = 0; i < 40; ++i)
        text += QString::number(1000 + i * 17) + (i < 39 ? "," : "");
    text += "], channels = [(id = 1, values = [";
    for (int i = 0; i < 40; ++i)
        text += QString::number(i * 0.25) + (i < 39 ? "," : "");
    text += "]), (id = 2, values = [";
    for (int i = 0; i < 40; ++i)
        text += QString::number(-i) + (i < 39 ? "," : "");
    text += "])])";
    const Bytes file = capnpEncode(text);
    DataLog log;
    QVERIFY(parse(file, log));
    QCOMPARE(log.timestamps.size(), std::size_t(40));
    // Checks the last entries, 1663 here and -39 below, to show that the uncut file is read to its
    // end before the cuts begin.
    QCOMPARE(log.timestamps[39], std::uint64_t(1000 + 39 * 17));
    QCOMPARE(log.channels[1].values[39], -39.f);
    // Tries each shorter length from 1 byte up. A cut either splits a packed group or loses whole
    // words, and then the segment table promises more than is there.
    for (std::size_t n = 1; n < file.size(); ++n) {
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(n));
        QVERIFY2(!parse(cut, log), qPrintable(QString::number(n)));
    }
}

void TestLegacyDlf::unpack_data()
{
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Words>("words");
    // A 00 tag stands for one zero word, and the byte after it counts further zero words. So 00 00
    // is one word and 00 02 is three.
    QTest::newRow("00 00") << Bytes { 0x00, 0x00 } << true << Words { 0 };
    QTest::newRow("00 02") << Bytes { 0x00, 0x02 } << true << Words { 0, 0, 0 };
    QTest::newRow("00 without count") << Bytes { 0x00 } << false << Words {};
    // Each set bit of the tag says that a byte follows for that place. 0x51 has bits 0, 4 and 6
    // set, so 08, 03 and 02 land in bytes 0, 4 and 6 and the rest are zero.
    QTest::newRow("bitmask") << Bytes { 0x51, 0x08, 0x03, 0x02 } << true
                             << Words { 0x0002000300000008ull };
    QTest::newRow("bitmask short") << Bytes { 0x51, 0x08, 0x03 } << false << Words {};
    // After FF come eight literal bytes, then a count of further words stored raw. The first byte
    // is the lowest, so 1 to 8 read as 0x0807060504030201.
    QTest::newRow("ff word, no raw")
        << Bytes { 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x00 } << true << Words { 0x0807060504030201ull };
    QTest::newRow("ff word and one raw")
        << Bytes { 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 0, 0, 0, 0, 0, 0, 0, 9 } << true
        << Words { 0x0807060504030201ull, 0x0900000000000000ull };
    // The word is whole but its count byte is missing. This is an error and does not stand for a
    // count of 0.
    QTest::newRow("ff exactly eight bytes")
        << Bytes { 0xFF, 1, 2, 3, 4, 5, 6, 7, 8 } << false << Words {};
    QTest::newRow("ff seven bytes") << Bytes { 0xFF, 1, 2, 3, 4, 5, 6, 7 } << false << Words {};
    // The count promises two raw words, 16 bytes, and only 9 follow. The complete first raw word
    // does not rescue the input.
    QTest::newRow("ff raw short") << Bytes { 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x02,
                                             1,    2, 3, 4, 5, 6, 7, 8, 9 }
                                  << false << Words {};
}

void TestLegacyDlf::unpack()
{
    QFETCH(Bytes, input);
    QFETCH(bool, ok);
    QFETCH(Words, words);
    std::vector<std::uint64_t> out;
    QCOMPARE(legacydlf::unpackPacked(input.data(), input.size(), out), ok);
    // The output is compared only on success, so what a failed unpack leaves in it is not laid
    // down here.
    if (ok)
        QCOMPARE(out, words);
    zktest::LogCapture capture;
    DataLog log;
    // Even rows that unpack well must be refused by the parser, as their words form no DataLog.
    // Only the others have to log the unpacking error with the packed size.
    QVERIFY(!parse(input, log));
    if (!ok)
        QVERIFY(capture.contains(
            QStringLiteral("legacy dlf: pack unpack failed, packedSize %1").arg(input.size())));
}

void TestLegacyDlf::unpackCap()
{
    // Each "00 FF" pair claims 256 zero words (2 KiB): 2^18 pairs reach the 512 MiB cap exactly.
    Bytes input;
    for (int i = 0; i < (1 << 18); ++i)
        input.insert(input.end(), { 0x00, 0xFF });
    std::vector<std::uint64_t> words;
    QVERIFY(legacydlf::unpackPacked(input.data(), input.size(), words));
    // Equality shows that the cap itself is allowed. 2^18 pairs of 256 words of 8 bytes are 2^29
    // bytes.
    QCOMPARE(words.size() * 8, legacydlf::MaxUnpackedBytes);
    words = {};
    // One more pair adds a single zero word, the smallest possible step over the cap.
    input.insert(input.end(), { 0x00, 0x00 });
    zktest::LogCapture capture;
    DataLog log;
    QVERIFY(!parse(input, log));
    QVERIFY(capture.contains(
        QStringLiteral("legacy dlf: pack unpack failed, packedSize %1").arg(input.size())));
}

void TestLegacyDlf::segmentTables_data()
{
    // The table's first 32-bit number is the segment count minus one, followed by one size in
    // words per segment, padded to a full word. The error message prints the first two of these
    // numbers as u32[0] and u32[1].
    QTest::addColumn<Words>("words");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    const Words body = standardBody();
    const QString bad = "legacy dlf: bad capnp segment header unpackedBytes %1 u32[0] %2 u32[1] %3";

    QTest::newRow("one segment") << frame({ body }) << true << QString();
    // A count and two sizes make three 32-bit numbers, so a fourth is needed as padding. The row
    // with three segments fills its two words exactly.
    QTest::newRow("two segments, padded header")
        << frame({ body, { 1, 2, 3 } }) << true << QString();
    QTest::newRow("three segments") << frame({ body, {}, { 5 } }) << true << QString();
    Words many = frame(std::vector<Words>(1024, Words {}));
    // Only segment 0 has content, so the row tests the number of segments and not their size.
    many = frame([&] {
        std::vector<Words> s(1024);
        s[0] = body;
        return s;
    }());
    QTest::newRow("1024 segments") << many << true << QString();
    Words tooMany = many;
    // Raises the stored count to 1024, meaning 1025 segments, and keeps the size of segment 0 in
    // the upper half. The table still takes 513 words, with the old padding read as a last size of
    // 0, so nothing but the count is out of range.
    tooMany[0] = (tooMany[0] & ~0xFFFFFFFFull) | 1024;
    QTest::newRow("1025 segments")
        << tooMany << false << bad.arg(tooMany.size() * 8).arg(1024).arg(body.size());
    Words longer = frame({ body });
    // One word is gone while the table still states the full size of the segment.
    longer.pop_back();
    QTest::newRow("segment past the end")
        << longer << false << bad.arg(longer.size() * 8).arg(0).arg(body.size());
    // A stored 3 means four segments, whose table needs five numbers or three words with padding.
    // Only one word is there.
    const Words header = { 3 | std::uint64_t(1) << 32 };
    QTest::newRow("header past the end") << header << false << bad.arg(8).arg(3).arg(1);
    // Two segments of 0xFFFFFFFF words each. Their sum does not fit in 32 bits, so it must be
    // added up in a wider type to be seen as too large.
    QTest::newRow("huge sizes") << Words { 1 | std::uint64_t(0xFFFFFFFF) << 32, 0xFFFFFFFFull }
                                << false << bad.arg(16).arg(1).arg(0xFFFFFFFFu);
    // The table itself is valid and the failure comes later, when no root pointer can be read.
    // That is why the message is a different one.
    QTest::newRow("zero-size segment 0")
        << Words { 0 } << false
        << QStringLiteral("legacy dlf: DataLog parse failed segments 1 rootWord 0 timestamps 0 "
                          "channels 0");
}

void TestLegacyDlf::segmentTables()
{
    QFETCH(Words, words);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    zktest::LogCapture capture;
    DataLog log;
    QCOMPARE(parse(pack(words), log), ok);
    if (!message.isEmpty())
        QVERIFY2(capture.contains(message), qPrintable(capture.text()));
    // The result must not depend on how many extra segments surround the body.
    if (ok) {
        QCOMPARE(log.timestamps, (std::vector<std::uint64_t> { 10, 20, 30 }));
        QCOMPARE(log.channels.size(), std::size_t(2));
        QCOMPARE(log.channels[1].values, (std::vector<float> { -1, 0, 1 }));
    }
}

void TestLegacyDlf::pointers_data()
{
    QTest::addColumn<std::vector<Words>>("segments");
    QTest::addColumn<bool>("ok");
    const Words body = standardBody();
    Words content(body.begin() + 1, body.end()); // the struct and lists, without the root pointer

    QTest::newRow("direct") << std::vector<Words> { body } << true;
    // Segment 0 holds nothing but a far pointer. It lands on word 0 of segment 1, which is the
    // ordinary root pointer of the body.
    QTest::newRow("one far") << std::vector<Words> { { farPointer(1, 0) }, body } << true;
    // The landing place is word 2, behind two zero words, so the offset in the far pointer has to
    // be honoured.
    QTest::newRow("far to a later pad")
        << std::vector<Words> { { farPointer(1, 2) },
                                [&] {
                                    Words w = { 0, 0 };
                                    w.insert(w.end(), body.begin(), body.end());
                                    return w;
                                }() }
        << true;
    QTest::newRow("two far") << std::vector<Words> {
        { farPointer(1, 0) }, { farPointer(2, 0) }, body
    } << true;
    // Two far pointers in a row are followed but a third is not. The fixed limit also keeps
    // pointers that lead to each other from looping for ever.
    QTest::newRow("three far") << std::vector<Words> {
        { farPointer(1, 0) }, { farPointer(2, 0) }, { farPointer(3, 0) }, body
    } << false;
    // The struct pointer's offset is 0 from the original position, which the tag keeps.
    QTest::newRow("double far") << std::vector<Words> {
        { farPointer(2, 0, true) }, content, { farPointer(1, 0), structPointer(0, 0, 4) }
    } << true;
    // A double far pointer needs a pad of two words, a far pointer and a tag. Here the segment
    // ends after the first.
    QTest::newRow("double far, pad at segment end")
        << std::vector<Words> { { farPointer(2, 0, true) }, content, { farPointer(1, 0) } }
        << false;
    // From here each row spoils one part of the pad. Its first word must be a far pointer, and a
    // single one, leading into an existing segment.
    QTest::newRow("double far, pad not far") << std::vector<Words> {
        { farPointer(2, 0, true) }, content, { structPointer(0, 0, 4), structPointer(0, 0, 4) }
    } << false;
    QTest::newRow("double far, pad double far") << std::vector<Words> {
        { farPointer(2, 0, true) }, content, { farPointer(1, 0, true), structPointer(0, 0, 4) }
    } << false;
    QTest::newRow("double far, pad to missing segment") << std::vector<Words> {
        { farPointer(2, 0, true) }, content, { farPointer(7, 0), structPointer(0, 0, 4) }
    } << false;
    // The target lies one word beyond the end of the content segment.
    QTest::newRow("double far, target past segment") << std::vector<Words> {
        { farPointer(2, 0, true) },
        content,
        { farPointer(1, std::uint32_t(content.size()) + 1), structPointer(0, 0, 4) }
    } << false;
    QTest::newRow("far to missing segment")
        << std::vector<Words> { { farPointer(5, 0) }, body } << false;
    // The segment exists but has no word 99, so checking the segment number alone is not enough.
    QTest::newRow("far pad past segment")
        << std::vector<Words> { { farPointer(1, 99) }, body } << false;
    // The lowest two bits of a pointer give its kind: 0 struct, 1 list, 2 far, 3 capability. The
    // root has to be a struct.
    QTest::newRow("capability") << std::vector<Words> { { 3 } } << false;
    QTest::newRow("null root") << std::vector<Words> { { 0 } } << false;
    QTest::newRow("root is a list") << std::vector<Words> { { listPointer(0, 5, 0) } } << false;
    // Offsets count from the word after the pointer, so this one leads to word 6 of a segment of
    // four words.
    QTest::newRow("root offset past segment")
        << std::vector<Words> { { structPointer(5, 0, 4), 0, 0, 0 } } << false;
    QTest::newRow("root offset before segment")
        << std::vector<Words> { { 1 }, { structPointer(-2, 0, 4), 0, 0, 0, 0 } } << false;
    // Timestamps and channels are the third and fourth pointer of the struct, so a struct with
    // three pointers has no place for channels.
    QTest::newRow("three root pointers")
        << std::vector<Words> { { structPointer(0, 0, 3), 0, 0, 0 } } << false;
    // Two data words and four pointers need six words after the root pointer, and the segment has
    // four.
    QTest::newRow("root pointers past segment")
        << std::vector<Words> { { structPointer(0, 2, 4), 0, 0, 0, 0 } } << false;
    Words withData = { structPointer(0, 2, 4), 0xFFFF, 0xFFFF };
    withData.insert(withData.end(), body.begin() + 1, body.end());
    // Two data words shift the pointers: every relative offset still points right.
    QTest::newRow("root data words ignored") << std::vector<Words> { withData } << true;
}

void TestLegacyDlf::pointers()
{
    QFETCH(std::vector<Words>, segments);
    QFETCH(bool, ok);
    zktest::LogCapture capture;
    DataLog log;
    QCOMPARE(parse(packed(segments), log), ok);
    if (ok) {
        QCOMPARE(log.timestamps, (std::vector<std::uint64_t> { 10, 20, 30 }));
        QCOMPARE(log.channels.size(), std::size_t(2));
        QCOMPARE(log.channels[0].id, 7u);
        QCOMPARE(log.channels[0].values, (std::vector<float> { 1.5f, 2.5f, 3.5f }));
    } else {
        // These refusals need to carry the general failure line only, whichever pointer rule was
        // broken.
        QVERIFY2(capture.contains(DataLogFailed), qPrintable(capture.text()));
    }
}

void TestLegacyDlf::lists_data()
{
    QTest::addColumn<Words>("segment");
    QTest::addColumn<QString>("message");
    const Words body = standardBody();
    const QString ts = "legacy dlf: timestamps list parse failed";
    const QString ch = "legacy dlf: channels list parse failed";
    // Word positions in the standard body: 3 timestamps pointer, 4 channels pointer,
    // 5..7 timestamps, 8 tag, 9/10 channel 0 (id, values pointer), 11/12 channel 1, 13.. values.
    const auto with = [&](std::size_t at, std::uint64_t w) {
        Words b = body;
        b[at] = w;
        return b;
    };
    QTest::newRow("sound") << body << QString();
    // Size code 5 means elements of 8 bytes and 4 means 4 bytes. Timestamps are 64 bits wide, so
    // only 5 will do.
    QTest::newRow("timestamps size code 4") << with(3, listPointer(1, 4, 3)) << ts;
    QTest::newRow("timestamps as struct") << with(3, structPointer(1, 3, 0)) << ts;
    QTest::newRow("timestamps past segment") << with(3, listPointer(1, 5, 1000)) << ts;
    // The largest count the 29 bits can hold. It makes 0xFFFFFFF8 bytes, and adding the start
    // position to that would wrap in 32 bits and seem to fit.
    QTest::newRow("timestamps count wraps") << with(3, listPointer(1, 5, 0x1FFFFFFF)) << ts;
    // A null pointer is no malformed list, so the message is the general one. The log fails
    // because it has no timestamps.
    QTest::newRow("timestamps null") << with(3, 0) << QString(DataLogFailed);
    // Code 6 is a list of pointers. Channels are structs, which take code 7, a list with a tag
    // word in front.
    QTest::newRow("channels size code 6") << with(4, listPointer(3, 6, 4)) << ch;
    QTest::newRow("channels words past segment") << with(4, listPointer(3, 7, 1000)) << ch;
    // Three elements of two words need six words, while the list pointer states four. Both numbers
    // come from the file and have to agree.
    QTest::newRow("channels count mismatch") << with(8, compositeTag(3, 1, 1)) << ch;
    QTest::newRow("channels tag not struct") << with(8, compositeTag(2, 1, 1) | 1) << ch;
    // Two elements of two words still make the stated four, so only the missing data word, where
    // the id belongs, can cause the refusal. The next row does the same for the values pointer.
    QTest::newRow("channels no data word") << with(8, compositeTag(2, 0, 2)) << ch;
    QTest::newRow("channels no pointer") << with(8, compositeTag(2, 2, 0)) << ch;
    // The count times 0x10000 words per element is close to 2^46, which would be cut off in 32-bit
    // arithmetic.
    QTest::newRow("channels huge count") << with(8, compositeTag(0x3FFFFFFF, 0x8000, 0x8000)) << ch;
    // Values are 4-byte floats and need size code 4, so the 8-byte code that timestamps use is
    // wrong here.
    QTest::newRow("values size code 5") << with(10, listPointer(3, 5, 3)) << ch;
    QTest::newRow("values past segment") << with(12, listPointer(1, 4, 1000)) << ch;
    // The message has a single segment, so segment 9 does not exist. A bad values pointer fails
    // the channels list as a whole.
    QTest::newRow("values far to nowhere") << with(10, farPointer(9, 0)) << ch;
    // A list that is sound in itself but has two values for three timestamps, so the length check
    // reports it and not the list reader.
    QTest::newRow("values count one less")
        << with(10, listPointer(2, 4, 2))
        << "legacy dlf: channel series length mismatch for id 7 got 2 expected 3";
    QTest::newRow("channels null") << with(4, 0) << QString();
    // "count 0" is no log text but a mark for lists(), which then also sets the word count in the
    // list pointer to 0 so that it agrees with the tag.
    QTest::newRow("channels empty") << with(8, compositeTag(0, 1, 1)) << QString("count 0");
}

void TestLegacyDlf::lists()
{
    QFETCH(Words, segment);
    QFETCH(QString, message);
    const bool ok = message.isEmpty() || message == "count 0";
    if (message == "count 0")
        segment[4] = listPointer(3, 7, 0);
    zktest::LogCapture capture;
    DataLog log;
    QCOMPARE(parse(packed({ segment }), log), ok);
    if (!ok)
        QVERIFY2(capture.contains(message), qPrintable(capture.text()));
    // A broken channels list logs its own line first, and the general failure line must follow.
    if (message.startsWith("legacy dlf: channels"))
        QVERIFY(capture.contains(DataLogFailed));
    if (ok)
        QCOMPARE(log.timestamps.size(), std::size_t(3));
}

void TestLegacyDlf::rangeInSegment()
{
    // The count and three sizes fill two words, so the segments start at word 2 and the whole
    // message has seven words.
    const std::vector<std::uint64_t> words = frame({ { 1, 2, 3 }, {}, { 4, 5 } });
    legacydlf::Message m;
    QVERIFY(legacydlf::parseSegmentTable(words, m));
    QCOMPARE(m.segments.size(), std::size_t(3));
    // Header of 2 words: segment 0 is words 2..4, segment 1 empty at 5, segment 2 is 5..6.
    QVERIFY(legacydlf::rangeInSegment(m, 2, 3));
    // Word 5 exists but belongs to segment 2. A range must stay within one segment, even where the
    // next follows directly.
    QVERIFY(!legacydlf::rangeInSegment(m, 2, 4));
    QVERIFY(legacydlf::rangeInSegment(m, 4, 1));
    QVERIFY(!legacydlf::rangeInSegment(m, 4, 2));
    QVERIFY(legacydlf::rangeInSegment(m, 5, 2));
    // An empty range is accepted right at the end of the last segment, while one word more is
    // refused.
    QVERIFY(legacydlf::rangeInSegment(m, 7, 0));
    QVERIFY(!legacydlf::rangeInSegment(m, 7, 1));
    // The words of the segment table belong to no segment, so no pointer can lead into them.
    QVERIFY(!legacydlf::rangeInSegment(m, 0, 1));
    // Start plus count wraps round to 1 in 64 bits, so a plain test of the end against the
    // segment's end would let it through.
    QVERIFY(!legacydlf::rangeInSegment(m, 2, ~0ull));
    // The empty segment 1 also starts at word 5 but holds no word, so the lookup has to pass over
    // it.
    QCOMPARE(m.segmentOf(5), 2);
    QCOMPARE(m.segmentOf(1), -1);
}

void TestLegacyDlf::nullInput()
{
    zktest::LogCapture capture;
    DataLog log;
    // Filled beforehand to show that a refused call empties the record, leaving no data from an
    // earlier file.
    log.timestamps = { 1 };
    log.channels.resize(2);
    const std::uint8_t byte = 0;
    QVERIFY(!legacyDlfParse(nullptr, 10, log));
    QVERIFY(!legacyDlfParse(&byte, 0, log));
    QVERIFY(log.timestamps.empty());
    QVERIFY(log.channels.empty());
    // No bytes at all is refused without a log line, unlike bytes that turn out to be bad.
    QVERIFY(capture.lines().isEmpty());
}

void TestLegacyDlf::sharedValueLists()
{
    // Channels may name one value list together; each is a copy of its own in the record.
    DataLog log;
    QVERIFY(parse(fixture("shared-values-small.dlf"), log));
    QCOMPARE(log.channels.size(), std::size_t(3));
    for (const DataLogChannel &channel : log.channels)
        QCOMPARE(channel.values, (std::vector<float> { 0.5f, 1.5f, 2.5f }));

    // 2100 channels on one list of 65536 values: 21 KB of file would be 550 MB of copies.
    zktest::LogCapture capture;
    const Bytes bomb = fixture("shared-values.dlf");
    // Keeps the fixture small, so that a limit on file size or on unpacked words could not be what
    // refuses it. Only the sum of the copies is too large.
    QVERIFY(bomb.size() < 32 * 1024);
    QVERIFY(!parse(bomb, log));
    QVERIFY2(capture.contains(QStringLiteral("legacy dlf: message expands to more than %1 bytes")
                                  .arg(legacydlf::MaxExpandedBytes)),
             qPrintable(capture.text()));
    // The limit is hit while reading channels, so the failure passes up through the list to the
    // whole log, and each stage adds its line.
    QVERIFY(capture.contains("legacy dlf: channels list parse failed"));
    QVERIFY(capture.contains(DataLogFailed));
}

void TestLegacyDlf::plausibleFiles_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<qint64>("fileSize"); // -1: the file's own size
    QTest::addColumn<bool>("plausible");
    const Bytes two = fixture("two-channels.dlf");
    QTest::newRow("two channels") << two << qint64(-1) << true;
    QTest::newRow("capnp tool's file")
        << capnpEncode("(timestamps = [1, 2], channels = [(id = 3, values = [4, 5])])")
        << qint64(-1) << true;
    QTest::newRow("three segments") << packed({ standardBody(), {}, { 5 } }) << qint64(-1) << true;
    // The parser refuses this same fixture for its expansion. The plausibility check looks at
    // less, so true is no promise that a file will parse.
    QTest::newRow("shared values") << fixture("shared-values.dlf") << qint64(-1) << true;
    // A header stating 5 words cannot pack to a gigabyte: the rest is no part of the message.
    QTest::newRow("gigabyte behind a small message") << two << (qint64(1) << 30) << false;
    // Each pair of zero bytes unpacks to a zero word, which reads as one segment without any
    // words.
    QTest::newRow("zeros") << Bytes(64, 0) << (qint64(1) << 30) << false;
    // Text is read as packing too: 'h' is 0x68 with bits 3, 5 and 6 set, so 'e' becomes byte 3 of
    // the first word. That gives a segment count above a thousand million.
    QTest::newRow("text") << Bytes { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!' }
                          << qint64(-1) << false;
    // The root pointer's word then lies in segment 1, which the reader accepts.
    QTest::newRow("empty first segment") << packed({ {}, standardBody() }) << qint64(-1) << true;
    QTest::newRow("no segment words") << pack(Words { 0 }) << qint64(-1) << false;
    QTest::newRow("1025 segments") << pack(Words { 1024, 0 }) << qint64(-1) << false;
    Words huge = frame({ standardBody() });
    // The count stays 0 for one segment, and its size alone equals the cap, so the word of the
    // table takes the message over it.
    huge[0] = std::uint64_t(legacydlf::MaxUnpackedBytes / 8) << 32;
    QTest::newRow("segment above the cap") << pack(huge) << qint64(-1) << false;
    // Four segments need a table of three words, and the unpacked input ends after two.
    QTest::newRow("table cut short") << pack(Words { 3, 1 }) << qint64(-1) << false;
}

void TestLegacyDlf::plausibleFiles()
{
    QFETCH(Bytes, file);
    QFETCH(qint64, fileSize);
    QFETCH(bool, plausible);
    const std::uint64_t size = fileSize < 0 ? file.size() : std::uint64_t(fileSize);
    // Hands over at most HeadBytes of the content with the size as a separate number, which is how
    // rows can claim a gigabyte without holding one.
    QCOMPARE(
        legacydlf::plausibleFile(file.data(), std::min(file.size(), legacydlf::HeadBytes), size),
        plausible);
}

QTEST_GUILESS_MAIN(TestLegacyDlf)
#include "tst_legacydlf.moc"
