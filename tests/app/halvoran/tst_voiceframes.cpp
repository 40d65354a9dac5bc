/*
 * Runs voiceframes::consumeWholeFrames over a growing byte buffer, as a capture loop would. In
 * each table row 100 chunks are appended one by one. After each append the callback visits the
 * whole 640-byte frames, and the returned byte count is cut from the front, so the remainder
 * carries over to the next chunk.
 */
#include "voiceframes.h"

#include <QByteArray>
#include <QTest>

class TestVoiceFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void capturedBufferStaysBelowOneFrame_data();
    void capturedBufferStaysBelowOneFrame();
};

void TestVoiceFrames::capturedBufferStaysBelowOneFrame_data()
{
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<bool>("encoderFails");
    QTest::addColumn<int>("expectedFrames");

    // 100 chunks each time; frames of 640 bytes.
    QTest::newRow("whole frames") << 640 << false << 100;
    // 100 * 1000 = 100000 bytes hold 156 whole frames (99840 bytes) and leave 160 bytes in the
    // buffer.
    QTest::newRow("chunks across frame borders") << 1000 << false << 156;
    QTest::newRow("small chunks") << 100 << false << 15;
    QTest::newRow("encoder failing every frame") << 1000 << true << 156;
    QTest::newRow("encoder failing, several frames per chunk") << 3000 << true << 468;
}

// The capture buffer as the voice client keeps it: chunks appended, whole frames walked and
// removed. A failing encoder must not keep frames in it.
void TestVoiceFrames::capturedBufferStaysBelowOneFrame()
{
    QFETCH(int, chunkBytes);
    QFETCH(bool, encoderFails);
    QFETCH(int, expectedFrames);

    QByteArray buffer;
    int framesTried = 0;
    int framesSent = 0;
    qsizetype lastOffset = -1;
    for (int i = 0; i < 100; ++i) {
        buffer.append(QByteArray(chunkBytes, char(i)));
        // Offsets count from the front of the current buffer, so they start at 0 again after each
        // removal; -1 lets offset 0 pass the growth check.
        lastOffset = -1;
        const qsizetype consumed
            = voiceframes::consumeWholeFrames(buffer.size(), 640, [&](qsizetype offset) {
                  QVERIFY(offset > lastOffset);
                  QCOMPARE(offset % 640, 0);
                  lastOffset = offset;
                  ++framesTried;
                  if (!encoderFails)
                      ++framesSent;
              });
        buffer.remove(0, consumed);
        QVERIFY2(buffer.size() < 640, qPrintable(QString::number(buffer.size())));
    }
    QCOMPARE(framesTried, expectedFrames);
    QCOMPARE(framesSent, encoderFails ? 0 : expectedFrames);
    // Bytes put in minus bytes framed: with 100-byte chunks, 10000 - 15 * 640 = 400 remain.
    QCOMPARE(buffer.size(), qsizetype(100) * chunkBytes - qsizetype(expectedFrames) * 640);
}

QTEST_APPLESS_MAIN(TestVoiceFrames)
#include "tst_voiceframes.moc"
