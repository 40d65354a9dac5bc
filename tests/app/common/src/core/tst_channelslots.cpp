#include "channelslots.h"

#include <QTest>
#include <vector>

// The shared table from channel identifier to dense slot.
class TestChannelSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Slots are dense, handed out in order of first sight and kept while the table grows far
    // past its first size, whatever the identifiers look like (0 and flag bits included).
    void slotsStayDenseAndStableWhileGrowing()
    {
        ChannelSlots table;
        QCOMPARE(table.find(ZelkorId(0x01000001)), ChannelSlots::NoSlot);
        std::vector<ZelkorId::Raw> ids;
        for (quint32 i = 0; i < 20000; ++i)
            ids.push_back(i % 3 == 0 ? i : (0xE1000000u | (i * 7919u)));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            QCOMPARE(table.slotOf(ZelkorId(ids[i])), ChannelSlots::Slot(i));
            QCOMPARE(table.slotOf(ZelkorId(ids[i])), ChannelSlots::Slot(i));
        }
        QCOMPARE(table.count(), ChannelSlots::Slot(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            QCOMPARE(table.find(ZelkorId(ids[i])), ChannelSlots::Slot(i));
            QCOMPARE(table.idAt(ChannelSlots::Slot(i)).raw(), ids[i]);
        }
        QCOMPARE(table.find(ZelkorId(0xE1000000u | 1u)), ChannelSlots::NoSlot);
    }

    // The memory of the last batch never hands out a slot of another channel: batches that
    // reorder, shrink, grow or change channels still resolve each id to its own slot.
    void positionsFollowChangingBatches()
    {
        ChannelSlots table;
        const std::vector<std::vector<ZelkorId::Raw>> batches = {
            { 0x0A000001, 0x0A000002, 0x0A000003 },
            { 0x0A000001, 0x0A000002, 0x0A000003 },
            { 0x0A000003, 0x0A000001 },
            { 0x0A000004, 0x0A000003, 0x0A000002, 0x0A000001, 0x0A000005 },
            { 0x0A000001, 0x0A000001 },
        };
        for (const auto &batch : batches) {
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const ChannelSlots::Slot slot = table.slotAt(qsizetype(i), ZelkorId(batch[i]));
                QCOMPARE(table.idAt(slot).raw(), batch[i]);
                QCOMPARE(table.find(ZelkorId(batch[i])), slot);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChannelSlots)
#include "tst_channelslots.moc"
