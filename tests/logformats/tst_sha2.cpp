/*
 * Tests the four SHA-2 digests and their HMACs in three ways: against fixed published values,
 * against Qt's own implementation over many lengths, and against themselves, where one call must
 * equal the same data fed in pieces. The helpers digest, mac and qtAlgo take an algorithm value,
 * so one test body serves all four variants. Lengths are chosen around the 64-byte and 128-byte
 * blocks, where padding and key handling change course. The streaming classes need init before
 * update and final.
 */
#include "hmac.h"
#include "sha2.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTest>

namespace {

enum class Algo { S224, S256, S384, S512 };

// The buffer has room for the longest digest, 64 bytes, and is then cut to the length of the
// chosen one.
QByteArray digest(Algo algo, const QByteArray &data)
{
    QByteArray out(64, '\0');
    auto *o = reinterpret_cast<std::uint8_t *>(out.data());
    switch (algo) {
    case Algo::S224:
        sha224(data.constData(), data.size(), o);
        out.truncate(28);
        break;
    case Algo::S256:
        sha256(data.constData(), data.size(), o);
        out.truncate(32);
        break;
    case Algo::S384:
        sha384(data.constData(), data.size(), o);
        out.truncate(48);
        break;
    case Algo::S512:
        sha512(data.constData(), data.size(), o);
        break;
    }
    return out;
}

// By default asks for 64 bytes, which is more than the shorter variants produce. The result is cut
// to the smaller of the requested length and the digest's length, so asking for 64 from SHA-256
// gives 32 bytes.
QByteArray mac(Algo algo, const QByteArray &key, const QByteArray &data,
               std::uint32_t outLength = 64)
{
    QByteArray out(64, '\0');
    auto *o = reinterpret_cast<std::uint8_t *>(out.data());
    std::uint32_t full = 64;
    switch (algo) {
    case Algo::S224:
        full = 28;
        hmacSha224(key.constData(), key.size(), data.constData(), data.size(), o, outLength);
        break;
    case Algo::S256:
        full = 32;
        hmacSha256(key.constData(), key.size(), data.constData(), data.size(), o, outLength);
        break;
    case Algo::S384:
        full = 48;
        hmacSha384(key.constData(), key.size(), data.constData(), data.size(), o, outLength);
        break;
    case Algo::S512:
        hmacSha512(key.constData(), key.size(), data.constData(), data.size(), o, outLength);
        break;
    }
    out.truncate(std::min(outLength, full));
    return out;
}

QCryptographicHash::Algorithm qtAlgo(Algo algo)
{
    switch (algo) {
    case Algo::S224:
        return QCryptographicHash::Sha224;
    case Algo::S256:
        return QCryptographicHash::Sha256;
    case Algo::S384:
        return QCryptographicHash::Sha384;
    // SHA-512 leaves the switch and is returned at the end, so the function has a return value on
    // every path.
    case Algo::S512:
        break;
    }
    return QCryptographicHash::Sha512;
}

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    for (auto &c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Feeds `data` to a streaming context in pieces of `piece` bytes.
template<typename D> QByteArray streamed(const QByteArray &data, int piece)
{
    D ctx;
    ctx.init();
    for (int i = 0; i < data.size(); i += piece)
        ctx.update(data.constData() + i, std::min<int>(piece, data.size() - i));
    QByteArray out(D::DigestSize, '\0');
    ctx.final(reinterpret_cast<std::uint8_t *>(out.data()));
    return out;
}

// 56 bytes, or 448 bits. With one padding byte and the 8-byte length it needs 65 bytes, one more
// than a 64-byte block, so a second block is used.
const QByteArray twoBlock448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The counterpart for SHA-384 and SHA-512: 112 bytes, or 896 bits. With one padding byte and the
// 16-byte length that makes 129, one more than the 128-byte block.
const QByteArray twoBlock896
    = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmno"
      "pqrlmnopqrsmnopqrstnopqrstu";

} // namespace

// Lets Algo be a column type. The macro has to stand at global scope, so it comes after the
// unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Algo)

class TestSha2 : public QObject
{
    Q_OBJECT

private slots:
    void knownDigests_data();
    void knownDigests();
    void matchesQtForManyLengths_data();
    void matchesQtForManyLengths();
    void piecewiseEqualsOneCall();
    void hmacKnownVectors_data();
    void hmacKnownVectors();
    void hmacMatchesQtForManyLengths_data();
    void hmacMatchesQtForManyLengths();
    void hmacBlockSizedKeyUsedUnhashed();
    void hmacResetEqualsFreshKey();
    void hmacOutputLengthIsCapped();
    void macEqualCompares();
};

// Empty, one-block and two-block messages for each variant. The expected digests are in lower case
// because they are compared as text with toHex(), which writes lower case.
void TestSha2::knownDigests_data()
{
    QTest::addColumn<Algo>("algo");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("sha224 empty")
        << Algo::S224 << QByteArray()
        << QByteArray("d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f");
    QTest::newRow("sha224 abc") << Algo::S224 << QByteArray("abc")
                                << QByteArray(
                                       "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7");
    QTest::newRow("sha224 two blocks")
        << Algo::S224 << twoBlock448
        << QByteArray("75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525");
    QTest::newRow("sha256 empty")
        << Algo::S256 << QByteArray()
        << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("sha256 abc")
        << Algo::S256 << QByteArray("abc")
        << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("sha256 two blocks")
        << Algo::S256 << twoBlock448
        << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("sha384 empty")
        << Algo::S384 << QByteArray()
        << QByteArray("38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe7"
                      "6f65fbd51ad2f14898b95b");
    QTest::newRow("sha384 abc")
        << Algo::S384 << QByteArray("abc")
        << QByteArray("cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7"
                      "cc2358baeca134c825a7");
    QTest::newRow("sha384 two blocks")
        << Algo::S384 << twoBlock896
        << QByteArray("09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e"
                      "2db966c3e9fa91746039");
    QTest::newRow("sha512 empty")
        << Algo::S512 << QByteArray()
        << QByteArray("cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d"
                      "85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    QTest::newRow("sha512 abc")
        << Algo::S512 << QByteArray("abc")
        << QByteArray("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274f"
                      "c1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    QTest::newRow("sha512 two blocks")
        << Algo::S512 << twoBlock896
        << QByteArray("8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900"
                      "f7e4331b99dec4b5433ac7d3"
                      "29eeb6dd26545e96e55b874be909");
    // A long message that ends on a block boundary: 1,000,000 bytes are exactly 15,625 blocks of
    // 64, so the padding takes a block of its own.
    QTest::newRow("sha256 one million a")
        << Algo::S256 << QByteArray(1000000, 'a')
        << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

void TestSha2::knownDigests()
{
    QFETCH(Algo, algo);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(digest(algo, message).toHex(), expected);
}

void TestSha2::matchesQtForManyLengths_data()
{
    QTest::addColumn<Algo>("algo");
    QTest::newRow("sha224") << Algo::S224;
    QTest::newRow("sha256") << Algo::S256;
    QTest::newRow("sha384") << Algo::S384;
    QTest::newRow("sha512") << Algo::S512;
}

void TestSha2::matchesQtForManyLengths()
{
    QFETCH(Algo, algo);
    // Every length up to three 128-byte blocks covers 55/56/63/64 and 111/112/128, the lengths
    // where the padding moves into a second block, then a few long random lengths.
    QList<int> lengths;
    // Runs from 0 to 385. At 55 bytes the padding just fits a 64-byte block (55 + 1 + 8 = 64) and
    // at 56 it does not; for the 128-byte block the same step is from 111 to 112.
    for (int n = 0; n <= 3 * 128 + 1; ++n)
        lengths << n;
    for (int i = 0; i < 20; ++i)
        lengths << QRandomGenerator::global()->bounded(400, 70000);
    for (int n : lengths) {
        const QByteArray data = randomBytes(n);
        // Compared as hex, so that a mismatch is readable in the test output.
        QCOMPARE(digest(algo, data).toHex(), QCryptographicHash::hash(data, qtAlgo(algo)).toHex());
    }
}

// Pieces of one byte and pieces just around the 64-byte and 128-byte blocks leave the context's
// buffer partly filled, full or overrun between calls. The digest must not depend on where the
// data was cut.
void TestSha2::piecewiseEqualsOneCall()
{
    const QByteArray data = randomBytes(1000);
    for (int piece : { 1, 63, 64, 65, 127, 129 }) {
        QCOMPARE(streamed<Sha224>(data, piece), digest(Algo::S224, data));
        QCOMPARE(streamed<Sha256>(data, piece), digest(Algo::S256, data));
        QCOMPARE(streamed<Sha384>(data, piece), digest(Algo::S384, data));
        QCOMPARE(streamed<Sha512>(data, piece), digest(Algo::S512, data));
    }
}

// Each row gives one key and message with four results, in the order in which the test below
// indexes them. An output length of 64 asks for the full digest in all four variants.
void TestSha2::hmacKnownVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("outLength");
    QTest::addColumn<QByteArrayList>("expected"); // 224, 256, 384, 512

    QTest::newRow("case 1")
        << QByteArray(20, '\x0b') << QByteArray("Hi There") << 64
        << QByteArrayList {
               "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22",
               "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
               "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4"
               "af152e8b2fa9cb6",
               "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a7020"
               "38b274eaea3f4e4be9d914eeb61f1702e696c203a126854"
           };
    // A key shorter than the block is filled up with zero bytes, not hashed.
    QTest::newRow("case 2 short key")
        << QByteArray("Jefe") << QByteArray("what do ya want for nothing?") << 64
        << QByteArrayList {
               "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44",
               "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
               "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e"
               "69e2c78b3239ecfab21649",
               "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c0"
               "5a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"
           };
    QTest::newRow("case 3")
        << QByteArray(20, '\xaa') << QByteArray(50, '\xdd') << 64
        << QByteArrayList {
               "7fb3cb3588c6c1f6ffa9694d7d6ad2649365b0c1f65d69d1ec8333ea",
               "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
               "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94"
               "e3ab6e101a34f27",
               "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c80"
               "6b485a47e67c807b946a337bee8942674278859e13292fb"
           };
    // The key is the 25 bytes 0x01 to 0x19.
    QByteArray key4;
    for (int i = 1; i <= 25; ++i)
        key4.append(char(i));
    QTest::newRow("case 4")
        << key4 << QByteArray(50, '\xcd') << 64
        << QByteArrayList {
               "6c11506874013cac6a2abc1bb382627cec6a90d86efc012de7afec5a",
               "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
               "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679c"
               "cf8a386c674cffb",
               "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d"
               "679275cc5788063a5f19741120c4f2de2adebeb10a298dd"
           };
    // An output length of 16 keeps the first 128 bits of each result, which is 32 hex digits.
    QTest::newRow("case 5 truncated to 128 bits")
        << QByteArray(20, '\x0c') << QByteArray("Test With Truncation") << 16
        << QByteArrayList { "0e2aea68a90c8d37c988bcdb9fca6fa8", "a3b6167473100ee06e0c796c2955552b",
                            "3abf34c3503b2a23a46efc619baef897",
                            "415fad6271580a531d4179bc891d87a6" };
    // 131 bytes are more than both block sizes, 64 and 128, so all four variants must replace the
    // key by its digest first.
    QTest::newRow("case 6 key longer than block")
        << QByteArray(131, '\xaa')
        << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First") << 64
        << QByteArrayList { "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e",
                            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
                            "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6"
                            "ab4030fe8296248df16"
                            "3f44952",
                            "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d0"
                            "37e05f2598bd0fd2215"
                            "d6a1e5295e64f73f63f0aec8b915a985d786598" };
    // The same long key, now with a message that also runs over the first block.
    QTest::newRow("case 7 key and data longer than block")
        << QByteArray(131, '\xaa')
        << QByteArray("This is a test using a larger than block-size key and a larger than "
                      "block-size data. The key "
                      "needs to be hashed before being used by the HMAC algorithm.")
        << 64
        << QByteArrayList { "3a854166ac5d9f023f54d517d0b39dbd946770db9c2b95c9f6f565d1",
                            "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
                            "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc"
                            "31e799176d3860e6110"
                            "c46523e",
                            "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022c"
                            "ac3c4982b10d5eeb55c"
                            "3e4de15134676fb6de0446065c97440fa8c6a58" };
}

void TestSha2::hmacKnownVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, data);
    QFETCH(int, outLength);
    QFETCH(QByteArrayList, expected);
    QCOMPARE(mac(Algo::S224, key, data, outLength).toHex(), expected[0]);
    QCOMPARE(mac(Algo::S256, key, data, outLength).toHex(), expected[1]);
    QCOMPARE(mac(Algo::S384, key, data, outLength).toHex(), expected[2]);
    QCOMPARE(mac(Algo::S512, key, data, outLength).toHex(), expected[3]);
}

void TestSha2::hmacMatchesQtForManyLengths_data()
{
    // Uses the same four rows. The data function can be called directly because it does nothing
    // but add a column and rows to the current table.
    matchesQtForManyLengths_data();
}

// Covers what the fixed values do not: keys just below, at and above a block, including an empty
// one, each with messages of many lengths.
void TestSha2::hmacMatchesQtForManyLengths()
{
    QFETCH(Algo, algo);
    // Keys around both block sizes (63..65, 127..129) and messages across the padding edges.
    for (int keyLength : { 0, 1, 20, 32, 63, 64, 65, 127, 128, 129, 200 }) {
        const QByteArray key = randomBytes(keyLength);
        for (int n : { 0, 1, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1000, 65537 }) {
            const QByteArray data = randomBytes(n);
            // The argument orders differ: mac takes the key first, Qt's function takes the message
            // first.
            QCOMPARE(mac(algo, key, data).toHex(),
                     QMessageAuthenticationCode::hash(data, key, qtAlgo(algo)).toHex());
        }
    }
}

// Builds the HMAC by hand from two plain digests: the inner one over the key XORed with 0x36 and
// the message, the outer one over the key XORed with 0x5c and the inner digest.
void TestSha2::hmacBlockSizedKeyUsedUnhashed()
{
    // A 64-byte key is XORed into the pads as it is; only a longer key is replaced by its digest.
    const QByteArray key = randomBytes(64);
    const QByteArray data = "message";
    QByteArray ipad(64, '\x36'), opad(64, '\x5c');
    for (int i = 0; i < 64; ++i) {
        ipad[i] = char(ipad[i] ^ key[i]);
        opad[i] = char(opad[i] ^ key[i]);
    }
    const QByteArray inner = digest(Algo::S256, ipad + data);
    const QByteArray expected = digest(Algo::S256, opad + inner);
    QCOMPARE(mac(Algo::S256, key, data).toHex(), expected.toHex());
    // Hashing the key first must give another result. This shows that the comparison above can
    // tell the two treatments of a 64-byte key apart.
    QVERIFY(mac(Algo::S256, digest(Algo::S256, key), data) != expected);
}

// After final, reset must bring back the state that init left, without being given the key again.
// The first message is long enough to fill several blocks, so leftovers from it would change the
// second result.
void TestSha2::hmacResetEqualsFreshKey()
{
    const QByteArray key = randomBytes(40);
    const QByteArray first = randomBytes(300), second = randomBytes(77);
    HmacSha256 h;
    h.init(key.constData(), key.size());
    h.update(first.constData(), first.size());
    std::uint8_t out1[32];
    h.final(out1, 32);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out1), 32), mac(Algo::S256, key, first));

    h.reset();
    // The second message goes in as 30 and 47 bytes, so feeding in pieces is tested after a reset
    // as well.
    h.update(second.constData(), 30);
    h.update(second.constData() + 30, second.size() - 30);
    std::uint8_t out2[32];
    h.final(out2, 32);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out2), 32), mac(Algo::S256, key, second));
}

void TestSha2::hmacOutputLengthIsCapped()
{
    // Asking for more than the digest length writes the digest length and nothing beyond it.
    QByteArray out(48, '\x77');
    hmacSha256("k", 1, "m", 1, reinterpret_cast<std::uint8_t *>(out.data()), 48);
    QCOMPARE(out.left(32), mac(Algo::S256, "k", "m"));
    QCOMPARE(out.mid(32), QByteArray(16, '\x77'));
}

// A difference of one bit must be found at each of the 32 positions, so a comparison that stopped
// early or skipped a byte would show up here.
void TestSha2::macEqualCompares()
{
    const QByteArray a = randomBytes(32);
    QVERIFY(macEqual(a.constData(), a.constData(), 32));
    for (int i = 0; i < 32; ++i) {
        QByteArray b = a;
        b[i] = char(b[i] ^ 0x01);
        QVERIFY(!macEqual(a.constData(), b.constData(), 32));
    }
    // With length 0 nothing is compared, so null pointers count as equal.
    QVERIFY(macEqual(nullptr, nullptr, 0));
}

QTEST_GUILESS_MAIN(TestSha2)
#include "tst_sha2.moc"
