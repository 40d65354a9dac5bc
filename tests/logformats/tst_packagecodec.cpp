/*
 * Tests the sealed blob format: data is compressed with LZ4, enciphered under a vector that
 * differs per seal, and closed with a 32-byte tag. The helpers wrap the raw buffer calls in
 * QByteArray, so that most tests can seal, change a byte or a length, and look at the outcome.
 * Three calls are kept apart: blobOriginalSize answers from the header and the blob's size without
 * checking the tag, verifyBlob checks the tag, and openBlob writes the plain data into a buffer
 * sized from the first.
 */
#include "packagecodec.h"

#include <QRandomGenerator>
#include <QTest>
#include <lz4.h>

using namespace PackageCodec;

namespace {

// Fills whole 32-bit words first, then the one to three bytes left over: with n = 7, one word and
// bytes 4 to 6.
QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(b.data()), n / 4);
    for (int i = n / 4 * 4; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

const std::uint8_t *u8(const QByteArray &b)
{
    return reinterpret_cast<const std::uint8_t *>(b.constData());
}

// data() gives this array its own copy if it shares one, so writing here does not change other
// QByteArrays. A const argument picks the overload above, which makes no copy.
std::uint8_t *u8(QByteArray &b)
{
    return reinterpret_cast<std::uint8_t *>(b.data());
}

// Returns an empty array on failure. That cannot be confused with a sealed empty input, which
// still has 57 bytes.
QByteArray seal(const QByteArray &input)
{
    QByteArray out(sealedBlobBound(input.size()), '\0');
    const int n = sealBlob(u8(input), input.size(), u8(out), out.size());
    if (n < 0)
        return {};
    out.truncate(n);
    return out;
}

// Opens a copy, so the caller's blob keeps its sealed form.
QByteArray open(QByteArray blob, int *result = nullptr)
{
    const int size = blobOriginalSize(u8(blob), blob.size());
    // A refused blob has size -1 and gets an empty buffer. openBlob is still called, so the caller
    // sees its own result.
    QByteArray out(std::max(size, 0), '\0');
    const int n = openBlob(u8(blob), blob.size(), u8(out), out.size());
    if (result)
        *result = n;
    out.truncate(std::max(n, 0));
    return out;
}

// Overwrites the little-endian length at bytes 4 to 7 and leaves the tag as it was. The blob no
// longer verifies, so this suits tests of blobOriginalSize.
void setStoredLength(QByteArray &blob, quint32 length)
{
    for (int i = 0; i < 4; ++i)
        blob[4 + i] = char(length >> (8 * i));
}

} // namespace

class TestPackageCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptyInput();
    void freshVectorPerSeal();
    void anyFlippedByteFailsVerification();
    void wrongMagicRefused();
    void sealCapacity();
    void oversizedLengthRefused_data();
    void oversizedLengthRefused();
};

void TestPackageCodec::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("text") << QByteArray(
        "a configuration part, a configuration part, a configuration part");
    QTest::newRow("random 1 MB") << randomBytes(1 << 20);
    QTest::newRow("zeros 1 MB") << QByteArray(1 << 20, '\0');
}

void TestPackageCodec::roundTrip()
{
    QFETCH(QByteArray, input);
    const QByteArray blob = seal(input);
    QVERIFY(!blob.isEmpty());

    // Layout: magic, little-endian length, vector, then exactly the LZ4 block plus the 32-byte tag.
    QCOMPARE(blob.left(4), QByteArray("ZK\x01\x00", 4));
    QByteArray lz4(LZ4_compressBound(input.size()), '\0');
    const int n = LZ4_compress_default(input.constData(), lz4.data(), input.size(), lz4.size());
    // 56 is 4 for the magic, 4 for the length, 16 for the vector and 32 for the tag. The test
    // compresses the input itself to learn the block's length.
    QCOMPARE(blob.size(), n + 56);
    QCOMPARE(blobOriginalSize(u8(blob), blob.size()), input.size());
    // Enciphered: the LZ4 block does not appear as it is.
    QVERIFY(blob.mid(24, n) != lz4.left(n));

    QVERIFY(verifyBlob(u8(blob), blob.size()));
    QCOMPARE(open(blob), input);
}

// LZ4 turns no input into a one-byte block, hence 56 + 1. The result starts at -99 to show that it
// was set, and 0 tells an empty success from the -1 of a failure.
void TestPackageCodec::emptyInput()
{
    const QByteArray blob = seal({});
    QCOMPARE(blob.size(), 57);
    QVERIFY(verifyBlob(u8(blob), blob.size()));
    QCOMPARE(blobOriginalSize(u8(blob), blob.size()), 0);
    int result = -99;
    QVERIFY(open(blob, &result).isEmpty());
    QCOMPARE(result, 0);
}

void TestPackageCodec::freshVectorPerSeal()
{
    const QByteArray input = "same input twice";
    const QByteArray a = seal(input), b = seal(input);
    // Bytes 8 to 23 hold the vector. It travels in the blob, so both copies open although they
    // differ.
    QVERIFY(a.mid(8, 16) != b.mid(8, 16));
    QVERIFY(a != b);
    QCOMPARE(open(a), input);
    QCOMPARE(open(b), input);
}

void TestPackageCodec::anyFlippedByteFailsVerification()
{
    const QByteArray blob = seal("a gauge, a grid and a logging page");
    for (int i = 0; i < blob.size(); ++i) {
        // Tries the lowest and the highest bit of each byte, from the magic to the tag.
        for (char mask : { char(0x01), char(0x80) }) {
            QByteArray bad = blob;
            bad[i] = char(bad[i] ^ mask);
            QVERIFY2(!verifyBlob(u8(bad), bad.size()),
                     qPrintable(QStringLiteral("byte %1").arg(i)));
        }
    }
    // Cut short or extended by one byte.
    QVERIFY(!verifyBlob(u8(blob), blob.size() - 1));
    const QByteArray longer = blob + '\0';
    QVERIFY(!verifyBlob(u8(longer), longer.size()));
    // Shorter than the fixed overhead is never valid.
    QVERIFY(!verifyBlob(u8(blob), 55));
}

void TestPackageCodec::wrongMagicRefused()
{
    QByteArray blob = seal("payload");
    blob[1] = 'X';
    QCOMPARE(blobOriginalSize(u8(blob), blob.size()), -1);
    QByteArray out(64, '\0');
    QCOMPARE(openBlob(u8(blob), blob.size(), u8(out), out.size()), -1);

    const QByteArray good = seal("payload");
    // 56 bytes are the overhead alone. Even an empty input adds one byte of block, so 57 is the
    // shortest blob.
    QCOMPARE(blobOriginalSize(u8(good), 56), -1);
    QByteArray shortBlob = good.left(55);
    QCOMPARE(openBlob(u8(shortBlob), shortBlob.size(), u8(out), out.size()), -1);
}

void TestPackageCodec::sealCapacity()
{
    const QByteArray input = randomBytes(1000);
    QByteArray out(2000, '\x5a');
    // A capacity equal to the overhead leaves no room for a block. The call must refuse before it
    // writes.
    QCOMPARE(sealBlob(u8(input), input.size(), u8(out), 56), -1);
    QCOMPARE(out, QByteArray(2000, '\x5a')); // untouched
    QCOMPARE(sealBlob(u8(input), input.size(), u8(out), 0), -1);
    // Room for the header but not for the compressed data fails rather than giving an empty blob.
    QCOMPARE(sealBlob(u8(input), input.size(), u8(out), 200), -1);

    // Random data hardly compresses, so these sizes test that sealedBlobBound leaves enough room,
    // with three of them around 16 bytes.
    for (int n : { 0, 1, 15, 16, 17, 4096, 70000 }) {
        const QByteArray data = randomBytes(n);
        QByteArray blob(sealedBlobBound(n), '\0');
        const int len = sealBlob(u8(data), n, u8(blob), blob.size());
        QVERIFY(len > 56);
        QVERIFY(len <= blob.size());
    }
}

void TestPackageCodec::oversizedLengthRefused_data()
{
    QTest::addColumn<int>("payloadBytes");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<int>("expected");
    // 4 MB of random data compresses to about 4 MB, so 255 times its payload is far above 512 MiB.
    QTest::newRow("512 MiB accepted") << (4 << 20) << quint32(512u << 20) << int(512u << 20);
    QTest::newRow("above 512 MiB") << (4 << 20) << quint32((512u << 20) + 1) << -1;
    QTest::newRow("4 GiB - 1") << (4 << 20) << quint32(0xffffffffu) << -1;
    // A one-byte input gives a two-byte LZ4 block: it cannot expand to more than 510 bytes.
    QTest::newRow("within lz4 expansion") << 1 << quint32(510) << 510;
    QTest::newRow("beyond lz4 expansion") << 1 << quint32(511) << -1;
}

// The stored length must pass two limits: 512 MiB, and 255 times the block's size. For a 2-byte
// block that is 510, so 510 is accepted and 511 gives -1.
void TestPackageCodec::oversizedLengthRefused()
{
    QFETCH(int, payloadBytes);
    QFETCH(quint32, stored);
    QFETCH(int, expected);
    QByteArray blob = seal(randomBytes(payloadBytes));
    QVERIFY(!blob.isEmpty());
    // The two rows with one byte of input count on a 2-byte block, so that is confirmed first.
    if (payloadBytes == 1)
        QCOMPARE(blob.size(), 2 + 56);
    setStoredLength(blob, stored);
    QCOMPARE(blobOriginalSize(u8(blob), blob.size()), expected);
}

QTEST_GUILESS_MAIN(TestPackageCodec)
#include "tst_packagecodec.moc"
