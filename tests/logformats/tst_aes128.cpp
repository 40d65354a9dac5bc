/*
 * Tests the Aes128 class against published vectors, against itself and, where installed, against
 * the openssl program. Data is transformed in place, so the tests work on copies and compare them
 * as hex, which makes a mismatch readable. The CBC and CTR tests also pin down what state an
 * object keeps between calls: the chaining value or counter moves on until setIv() resets it.
 */
#include "aes128.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Two overloads, chosen by constness, bridge QByteArray to the byte pointers of the cipher.
const std::uint8_t *u8(const QByteArray &b)
{
    return reinterpret_cast<const std::uint8_t *>(b.constData());
}

// data() detaches the array first, so writing through this pointer leaves the array it was copied
// from unchanged. The tests depend on that when they copy modesPlain and encrypt the copy. The
// pointer is valid until the array is resized or destroyed.
std::uint8_t *u8(QByteArray &b)
{
    return reinterpret_cast<std::uint8_t *>(b.data());
}

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    // The upper bound is exclusive, so the bytes cover 0 to 255.
    for (auto &c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Vectors of the block-cipher-modes recommendation, all under one key.
const QByteArray modesKey = hex("2b7e151628aed2a6abf7158809cf4f3c");
// 64 bytes, which is four blocks; the loops and split points below count on a multiple of 16.
const QByteArray modesPlain
    = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");

} // namespace

// The tests create their own cipher objects and share just the constant vectors, so they can run
// alone or in any order.
class TestAes128 : public QObject
{
    Q_OBJECT

private slots:
    void blockVectors_data();
    void blockVectors();
    void ecbVectors();
    void cbcVectors();
    void cbcChainsAcrossCalls();
    void ctrVectors();
    void ctrCounterCarries_data();
    void ctrCounterCarries();
    void ctrDoesNotCarryKeystreamBetweenCalls();
    void ctrMatchesOpenSsl();
};

void TestAes128::blockVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("cipher example")
        << hex("2b7e151628aed2a6abf7158809cf4f3c") << hex("3243f6a8885a308d313198a2e0370734")
        << hex("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("aes-128 example vector")
        << hex("000102030405060708090a0b0c0d0e0f") << hex("00112233445566778899aabbccddeeff")
        << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
}

// Encrypts one block and decrypts the same buffer again, so both directions are checked under a
// single init(). No IV is given, as single-block calls do not chain.
void TestAes128::blockVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    Aes128 aes;
    aes.init(u8(key));
    QByteArray block = plain;
    aes.encryptBlock(u8(block));
    QCOMPARE(block.toHex(), cipher.toHex());
    aes.decryptBlock(u8(block));
    QCOMPARE(block.toHex(), plain.toHex());
}

void TestAes128::ecbVectors()
{
    const QByteArray expected
        = hex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
              "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4");
    Aes128 aes;
    aes.init(u8(modesKey));
    QByteArray data = modesPlain;
    // ECB is nothing more than independent blocks, so the loop builds it from single-block calls
    // at offsets 0, 16, 32 and 48.
    for (int off = 0; off < data.size(); off += 16)
        aes.encryptBlock(u8(data) + off);
    QCOMPARE(data.toHex(), expected.toHex());
    for (int off = 0; off < data.size(); off += 16)
        aes.decryptBlock(u8(data) + off);
    QCOMPARE(data.toHex(), modesPlain.toHex());
}

void TestAes128::cbcVectors()
{
    const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray expected
        = hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    Aes128 aes;
    aes.init(u8(modesKey), u8(iv));
    QByteArray data = modesPlain;
    aes.cbcEncrypt(u8(data), data.size());
    QCOMPARE(data.toHex(), expected.toHex());
    // Encryption has moved the chaining value on to the last cipher block. Decryption must start
    // from the original IV again, or its first block would come out wrong; the key stays set.
    aes.setIv(u8(iv));
    aes.cbcDecrypt(u8(data), data.size());
    QCOMPARE(data.toHex(), modesPlain.toHex());
}

// Encrypting 16 and then 48 bytes must equal one call with 64, so the object has to keep the last
// cipher block as the IV of the next call.
void TestAes128::cbcChainsAcrossCalls()
{
    const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
    Aes128 whole, split;
    whole.init(u8(modesKey), u8(iv));
    split.init(u8(modesKey), u8(iv));
    QByteArray a = modesPlain, b = modesPlain;
    whole.cbcEncrypt(u8(a), a.size());
    split.cbcEncrypt(u8(b), 16);
    split.cbcEncrypt(u8(b) + 16, 48);
    QCOMPARE(b.toHex(), a.toHex());

    // A trailing partial block is not touched.
    QByteArray odd = modesPlain.left(20);
    // Back to the starting IV, so that the first block of this short input can be compared with
    // the first block of the long one.
    whole.setIv(u8(iv));
    whole.cbcEncrypt(u8(odd), odd.size());
    QCOMPARE(odd.left(16).toHex(), a.left(16).toHex());
    // Of the 20 bytes, 16 are encrypted and the last 4 must still be plain text. Callers have to
    // pad the data themselves.
    QCOMPARE(odd.mid(16), modesPlain.mid(16, 4));
}

void TestAes128::ctrVectors()
{
    const QByteArray counter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const QByteArray expected
        = hex("874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
              "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
    Aes128 aes;
    aes.init(u8(modesKey), u8(counter));
    QByteArray data = modesPlain;
    aes.ctrTransform(u8(data), data.size());
    QCOMPARE(data.toHex(), expected.toHex());
    // CTR uses the same transform in both directions, so resetting the counter and running it
    // again restores the plain text.
    aes.setIv(u8(counter));
    aes.ctrTransform(u8(data), data.size());
    QCOMPARE(data.toHex(), modesPlain.toHex());
}

// Each second value is the first plus one, with the whole block taken as one big-endian 128-bit
// number. The last row checks that the carry out of the top byte is dropped.
void TestAes128::ctrCounterCarries_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("last byte ff") << hex("000102030405060708090a0b0c0d0eff")
                                  << hex("000102030405060708090a0b0c0d0f00");
    QTest::newRow("carry over three bytes")
        << hex("000102030405060708090a0b0cffffff") << hex("000102030405060708090a0b0d000000");
    QTest::newRow("all ones wraps")
        << hex("ffffffffffffffffffffffffffffffff") << hex("00000000000000000000000000000000");
}

void TestAes128::ctrCounterCarries()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    Aes128 aes;
    aes.init(u8(modesKey), u8(first));
    QByteArray zeros(32, '\0');
    // Zeros XORed with the keystream leave the keystream itself, so the buffer shows what the two
    // counter values encrypt to.
    aes.ctrTransform(u8(zeros), zeros.size()); // keystream of two blocks

    QByteArray k0 = first, k1 = second;
    // The keystream of a block is its encrypted counter. Encrypting both counters directly gives
    // the expected bytes without using the increment under test.
    aes.encryptBlock(u8(k0));
    aes.encryptBlock(u8(k1));
    QCOMPARE(zeros.toHex(), (k0 + k1).toHex());
}

// A call that ends inside a block discards the rest of that block's keystream, and the next call
// starts on a fresh counter. Data cut at such a point therefore gives other bytes than one call
// over the whole, and both sides of a stream must cut it alike.
void TestAes128::ctrDoesNotCarryKeystreamBetweenCalls()
{
    const QByteArray counter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    Aes128 one, pieces;
    one.init(u8(modesKey), u8(counter));
    pieces.init(u8(modesKey), u8(counter));
    QByteArray whole(48, '\0'), split(32, '\0');
    one.ctrTransform(u8(whole), whole.size());
    pieces.ctrTransform(u8(split), 20); // uses blocks 0 and 1
    pieces.ctrTransform(u8(split) + 20, 12); // starts on block 2
    QCOMPARE(split.left(20).toHex(), whole.left(20).toHex());
    // The second piece matches the one-call keystream from byte 32, not from byte 20: bytes 20 to
    // 31 were left over from block 1 and are skipped.
    QCOMPARE(split.mid(20).toHex(), whole.mid(32, 12).toHex());
}

void TestAes128::ctrMatchesOpenSsl()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    // The vectors above still cover the cipher, so a machine without the program skips this test
    // instead of failing it.
    if (openssl.isEmpty())
        QSKIP("openssl is not installed");
    // The lengths lie around the block edge, with 1000 ending in half a block and 65537 being 4096
    // blocks and one byte. Each round uses a fresh random key, counter and text.
    for (int length : { 1, 15, 16, 17, 1000, 65537 }) {
        const QByteArray key = randomBytes(16), iv = randomBytes(16), plain = randomBytes(length);
        QProcess p;
        // Passing the key and IV directly means that no password is involved and no salt header is
        // written, so the output can be compared byte for byte.
        p.start(openssl,
                { "enc", "-aes-128-ctr", "-K", QString::fromLatin1(key.toHex()), "-iv",
                  QString::fromLatin1(iv.toHex()) });
        QVERIFY(p.waitForStarted());
        p.write(plain);
        // openssl reads until the end of its input; without closing the channel it would keep
        // waiting and waitForFinished() would time out.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QByteArray reference = p.readAllStandardOutput();

        Aes128 aes;
        aes.init(u8(key), u8(iv));
        QByteArray ours = plain;
        aes.ctrTransform(u8(ours), ours.size());
        QCOMPARE(ours.toHex(), reference.toHex());
    }
}

QTEST_GUILESS_MAIN(TestAes128)
#include "tst_aes128.moc"
