/*
 * Checks how ZelkorId and ZelkorEnum pack their fields into one unsigned number, and how both
 * behave as values: as debug text, as map and hash keys, and inside a QVariant. Qt Test feeds the
 * rows of a slot ending in _data to the slot of the same name without that ending. The raw numbers
 * in those tables fix the bit layout, so moving or resizing a field fails here. The last two tests
 * register the live value types before they look them up by name or unpack a batch.
 */
#include "livevalues.h"
#include "zelkorenum.h"
#include "zelkorid.h"

#include <QHash>
#include <QMap>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTest>

namespace {

// The temporary QDebug is destroyed at the end of its statement, so the text is complete before it
// is read. Trimming drops a separator space left after the value, which the expected strings
// therefore omit.
QString debugText(auto value)
{
    QString text;
    QDebug(&text) << value;
    return text.trimmed();
}

} // namespace

class TestZelkorId : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the layout: bits 0-15 base id, 16-23 index, 24 version, 25-27 device, 28 and 29
    // the user and event flags, 30 the string flag.
    void fieldsFromRaw_data()
    {
        QTest::addColumn<uint>("raw");
        QTest::addColumn<uint>("baseId");
        QTest::addColumn<uint>("index");
        QTest::addColumn<uint>("version");
        QTest::addColumn<uint>("device");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("event");
        QTest::addColumn<bool>("string");

        QTest::newRow("zero") << 0u << 0u << 0u << 0u << 0u << false << false << false;
        // 16777316 is 0x01000064: bit 24 gives version 1 and the low 16 bits give 0x64 = 100.
        QTest::newRow("engine speed")
            << 16777316u << 100u << 0u << 1u << 0u << false << false << false;
        QTest::newRow("throttle 2")
            << 16908394u << 106u << 2u << 1u << 0u << false << false << false;
        // Bit 31 belongs to no field, yet raw() must hand it back unchanged.
        QTest::newRow("every bit")
            << 0xFFFFFFFFu << 0xFFFFu << 0xFFu << 1u << 7u << true << true << true;
        // 0x0A000000 shifted right by 25 is 5, and bit 24 is clear, so the version stays 0.
        QTest::newRow("device only")
            << 0x0A000000u << 0u << 0u << 0u << 5u << false << false << false;
        QTest::newRow("user event") << 0x31000007u << 7u << 0u << 1u << 0u << true << true << false;
        QTest::newRow("string") << 0x40000001u << 1u << 0u << 0u << 0u << false << false << true;
    }
    void fieldsFromRaw()
    {
        QFETCH(uint, raw);
        QFETCH(uint, baseId);
        QFETCH(uint, index);
        QFETCH(uint, version);
        QFETCH(uint, device);
        QFETCH(bool, user);
        QFETCH(bool, event);
        QFETCH(bool, string);
        const ZelkorId id(raw);
        QCOMPARE(id.raw(), raw);
        // The fields are widened to uint because QCOMPARE wants the same type on both sides.
        QCOMPARE(uint(id.baseId()), baseId);
        QCOMPARE(uint(id.index()), index);
        QCOMPARE(uint(id.version()), version);
        QCOMPARE(uint(id.device()), device);
        QCOMPARE(id.user(), user);
        QCOMPARE(id.event(), event);
        QCOMPARE(id.string(), string);
    }

    void constructFromFields_data()
    {
        QTest::addColumn<uint>("baseId");
        QTest::addColumn<uint>("index");
        QTest::addColumn<bool>("event");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("string");
        QTest::addColumn<uint>("device");
        QTest::addColumn<uint>("version");
        QTest::addColumn<uint>("raw");

        QTest::newRow("plain") << 100u << 0u << false << false << false << 0u << 1u << 16777316u;
        QTest::newRow("index 2") << 106u << 2u << false << false << false << 0u << 1u << 16908394u;
        // 0xF is cut to 7, and 7 << 25 is 0x0E000000. Unmasked, the fourth bit would land on bit
        // 28 and switch on a flag.
        QTest::newRow("device masked to 3 bits")
            << 1u << 0u << false << false << false << 0xFu << 0u << 0x0E000001u;
        // 3 is cut to 1. Its second bit would otherwise spill into the device field at bit 25.
        QTest::newRow("version masked to 1 bit")
            << 1u << 0u << false << false << false << 0u << 3u << 0x01000001u;
        QTest::newRow("flags") << 0u << 0u << true << true << true << 0u << 0u << 0x70000000u;
    }
    void constructFromFields()
    {
        QFETCH(uint, baseId);
        QFETCH(uint, index);
        QFETCH(bool, event);
        QFETCH(bool, user);
        QFETCH(bool, string);
        QFETCH(uint, device);
        QFETCH(uint, version);
        QFETCH(uint, raw);
        const ZelkorId id(uint16_t(baseId), uint8_t(index), event, user, string, uint8_t(device),
                          uint8_t(version));
        QCOMPARE(id.raw(), raw);
        // Building from fields leaves bit 31 clear, while the constructor from a raw number keeps
        // it.
        QCOMPARE(id.raw() & 0x80000000u, 0u);
    }

    void debugTextOfId_data()
    {
        QTest::addColumn<uint>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "(baseID=0, index=0, user=false, version=0)";
        QTest::newRow("user v1") << ZelkorId(5, 2, false, true, false, 0, 1).raw()
                                 << "(baseID=5, index=2, user=true, version=1)";
        // Neither the event flag nor device 3 appears in the text, so different ids can print
        // alike and the text cannot serve as a key.
        QTest::newRow("event looks like its plain twin")
            << ZelkorId(5, 2, true, false, false, 3, 0).raw()
            << "(baseID=5, index=2, user=false, version=0)";
        QTest::newRow("string looks like its plain twin")
            << ZelkorId(5, 2, false, false, true, 0, 0).raw()
            << "(baseID=5, index=2, user=false, version=0)";
    }
    void debugTextOfId()
    {
        QFETCH(uint, raw);
        QFETCH(QString, text);
        QCOMPARE(debugText(ZelkorId(raw)), text);
    }

    void debugTextRestoresSpacing()
    {
        QString text;
        // The id's fields are printed without automatic spaces, so the operator has to put the
        // stream's spacing back, or "next" would stick to the bracket.
        QDebug(&text) << ZelkorId(1) << "next";
        QCOMPARE(text.trimmed(), QStringLiteral("(baseID=1, index=0, user=false, version=0) next"));
    }

    void enumFields()
    {
        QCOMPARE(ZelkorEnum().raw(), 0u);
        // The id has 20 bits and bit 20 is the user flag. Bit 20 of an oversized id is dropped and
        // does not turn the flag on.
        QCOMPARE(ZelkorEnum(0x1FFFFFu, false).raw(), 0xFFFFFu);
        QCOMPARE(ZelkorEnum(7, true).raw(), 0x100007u);
        const ZelkorEnum e(0x3FFFFFu);
        QCOMPARE(e.enumId(), 0xFFFFFu);
        QVERIFY(e.user());
        QCOMPARE(debugText(ZelkorEnum(7, true)), QStringLiteral("ZelkorEnum(id=7, user=true)"));
        QCOMPARE(debugText(ZelkorEnum(12)), QStringLiteral("ZelkorEnum(id=12, user=false)"));
    }

    void compareOrderAndHashOnRaw()
    {
        QCOMPARE(ZelkorId().raw(), 0u);
        QVERIFY(ZelkorId(5) == ZelkorId(5));
        QVERIFY(ZelkorId(5) != ZelkorId(6));
        // Ordering is unsigned: bit 31 sorts last.
        QVERIFY(ZelkorId(1) < ZelkorId(0x80000000u));
        // The seed has to reach the hash of the raw number too, so both calls use 7.
        QCOMPARE(qHash(ZelkorId(16777316u), 7), qHash(16777316u, 7));
        // The user flag sits above the id bits, so user values sort after plain ones.
        QVERIFY(ZelkorEnum(1) < ZelkorEnum(0x100000u));

        QMap<ZelkorId, int> ordered { { ZelkorId(0x80000000u), 1 },
                                      { ZelkorId(3), 2 },
                                      { ZelkorId(2), 3 } };
        QCOMPARE(ordered.firstKey(), ZelkorId(2));
        QCOMPARE(ordered.lastKey(), ZelkorId(0x80000000u));
        QHash<ZelkorId, int> hash;
        hash.insert(ZelkorId(16777316u), 1);
        QCOMPARE(hash.value(ZelkorId(16777316u)), 1);
    }

    void metaTypes()
    {
        // A lookup by name finds these types only once they are registered, so this call comes
        // first.
        registerLiveValueTypes();
        QCOMPARE(QMetaType::fromName("ZelkorId"), QMetaType::fromType<ZelkorId>());
        QCOMPARE(QMetaType::fromName("ZelkorEnum"), QMetaType::fromType<ZelkorEnum>());
        QCOMPARE(QMetaType::fromName("QList<ZelkorId>"), QMetaType::fromType<QList<ZelkorId>>());
        QCOMPARE(QMetaType::fromName("QList<std::pair<ZelkorId,QVariant>>"),
                 QMetaType::fromType<LiveValueList>());
        QCOMPARE(QMetaType::fromName("std::pair<ZelkorId,QVariant>"),
                 QMetaType::fromType<LiveValue>());
        // The older spelling with QVector and QPair must lead to the same type, since Qt 6 makes
        // both aliases.
        QCOMPARE(QMetaType::fromName("QVector<QPair<ZelkorId,QVariant>>"),
                 QMetaType::fromType<LiveValueList>());

        const QMetaObject &mo = ZelkorId::staticMetaObject;
        const QMetaProperty raw = mo.property(mo.indexOfProperty("raw"));
        QVERIFY(raw.isValid());
        QVERIFY(raw.isConstant());
        QVERIFY(!raw.isWritable());
        ZelkorId id(42);
        QCOMPARE(raw.readOnGadget(&id).toUInt(), 42u);

        const QVariant v = QVariant::fromValue(ZelkorId(9));
        QCOMPARE(v.value<ZelkorId>(), ZelkorId(9));
        QVERIFY(v == QVariant::fromValue(ZelkorId(9)));
    }

    void batchInVariantIsIterable()
    {
        registerLiveValueTypes();
        const LiveValueList batch { { ZelkorId(1), 2.5 }, { ZelkorId(16777316u), 6500.0 } };
        const QVariant v = QVariant::fromValue(batch);
        QVERIFY(v.canConvert<QVariantList>());
        const QSequentialIterable it = v.value<QSequentialIterable>();
        QCOMPARE(it.size(), 2);
        // The iterable hands out each element as a QVariant that holds the whole pair.
        const auto second = it.at(1).value<LiveValue>();
        QCOMPARE(second.first, ZelkorId(16777316u));
        QCOMPARE(second.second.toDouble(), 6500.0);
    }
};

QTEST_GUILESS_MAIN(TestZelkorId)
#include "tst_zelkorid.moc"
