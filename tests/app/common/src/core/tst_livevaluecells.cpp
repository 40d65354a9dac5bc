#include "livevaluebuffers.h"
#include "livevaluecells.h"

#include <QTest>
#include <bit>
#include <limits>

namespace {

// Same type and same value, a double to the bit (NaN and -0.0 included); QVariant's == alone
// would take 2 and 2.0 for one another.
bool identical(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType() == QMetaType::fromType<double>())
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    return a == b;
}

// A slot no earlier row wrote, as a channel first seen in a later batch would have.
ChannelSlots::Slot freshSlot()
{
    ChannelSlots &table = ChannelSlots::shared();
    return table.slotOf(ZelkorId(0x0C000000u | quint32(table.count())));
}

} // namespace

// The per-slot value store of the live stages (doubles unboxed, every other value as it came)
// and the reused output lists of the stages that change a batch.
class TestLiveValueCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterValueReplacesTheEarlier_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");

        const QVariant text(QStringLiteral("pit"));
        QTest::newRow("double then double") << QVariant(1.5) << QVariant(-2.25);
        QTest::newRow("double then text") << QVariant(1.5) << text;
        QTest::newRow("text then double") << text << QVariant(2.5);
        QTest::newRow("int then double") << QVariant(2) << QVariant(2.0);
        QTest::newRow("double then int") << QVariant(2.0) << QVariant(2);
        QTest::newRow("double then float") << QVariant(2.0) << QVariant(2.0f);
        QTest::newRow("double then invalid") << QVariant(2.0) << QVariant();
        QTest::newRow("invalid then double") << QVariant() << QVariant(3.0);
        QTest::newRow("text then text") << text << QVariant(QStringLiteral("box"));
        QTest::newRow("double then NaN")
            << QVariant(1.0) << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("double then negative zero") << QVariant(0.0) << QVariant(-0.0);
    }
    void laterValueReplacesTheEarlier()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        LiveValueCells cells;
        const ChannelSlots::Slot earlier = freshSlot();
        cells.set(earlier, QVariant(9.0));
        // Taken after the cells were last grown: the first write must grow them again.
        const ChannelSlots::Slot slot = freshSlot();
        QVERIFY(!cells.has(slot));
        QVERIFY(!cells.at(slot).isValid());

        cells.set(slot, first);
        QVERIFY(cells.has(slot));
        QVERIFY(identical(cells.at(slot), first));
        cells.set(slot, second);
        QVERIFY(identical(cells.at(slot), second));
        QVERIFY(identical(cells.at(earlier), QVariant(9.0)));

        QVERIFY(identical(cells.take(slot), second));
        QVERIFY(!cells.has(slot));
        QVERIFY(!cells.at(slot).isValid());
        cells.clear();
        QVERIFY(!cells.has(earlier));
    }

    void assignKeepsTheSourceType_data() { laterValueReplacesTheEarlier_data(); }
    void assignKeepsTheSourceType()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QVariant to = first;
        livevalues::assign(to, second);
        QVERIFY(identical(to, second));
    }

    // A list a receiver still holds is never written; one nobody else holds is used again.
    void buffersNeverWriteAHeldList()
    {
        LiveValueBuffers buffers;
        const LiveValueList source
            = { { ZelkorId(0x0C100001), QVariant(1.0) }, { ZelkorId(0x0C100002), QVariant(2.0) } };

        LiveValueList &first = buffers.take(2, 1);
        QCOMPARE(first.size(), 2);
        QVERIFY(first.capacity() >= 3);
        LiveValueBuffers::copyRange(first, source, 0, 2);
        QCOMPARE(first, source);
        const LiveValueList held = first; // a receiver keeps the batch

        LiveValueList &second = buffers.take(2);
        QVERIFY(&second != &first);
        LiveValueBuffers::copyRange(second, source, 0, 1);
        second[1] = { ZelkorId(0x0C100003), QVariant(QStringLiteral("x")) };
        QCOMPARE(held, source);

        // Every list held: the buffers let one go rather than write it.
        const LiveValueList heldToo = second;
        LiveValueList &third = buffers.take(1);
        const LiveValueList heldAsWell = third;
        LiveValueList &fourth = buffers.take(1);
        fourth[0] = { ZelkorId(0x0C100004), QVariant(4.0) };
        QCOMPARE(held, source);
        QCOMPARE(heldToo.at(1).second, QVariant(QStringLiteral("x")));
        QCOMPARE(heldAsWell.size(), 1);
        QVERIFY(heldAsWell.at(0).second != QVariant(4.0));

        // Once nothing else holds a list, it is written in place again.
        LiveValueList &again = buffers.take(2);
        QVERIFY(again.isDetached());
    }
};

QTEST_GUILESS_MAIN(TestLiveValueCells)
#include "tst_livevaluecells.moc"
