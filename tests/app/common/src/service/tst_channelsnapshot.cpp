/*
 * Checks the snapshot that a ChannelManager builds of its channel data: properties, unit
 * conversions, enumerations and the mapping of legacy identifiers. One catalogue feeds the main
 * test, with preferences that change the units and decimals of a single channel. The snapshot is
 * taken once and all checks read from that copy. The last step changes a preference in the manager
 * afterwards to show that the copy stays as it was.
 */
#include "catalogueharness.h"

#include <QTest>

using namespace zktest;

namespace {

constexpr uint32_t Temp = VersionBit | 102;
constexpr uint32_t Gear = VersionBit | 112;
constexpr uint32_t Aux = VersionBit | 2700;

// The legacy rows cover the different outcomes: 11 and 12 are upgraded to channels, 20 is upgraded
// but also exists as a channel, and 30 and 31 have no upgrade. The channel rows all set
// interpolate to 1, so a false in the snapshot has to come from the enumeration rule. The blanks
// around '#ff8800' and 'Old Pressure' are deliberate input for the checks on colour and name.
QString catalogueSql()
{
    return unitTablesSql()
        + QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, units_id, dec_places, interpolate,
    display_min, display_max, warning_min, warning_max, enumeration_text, color)
VALUES (%1, 'Oil Temp', 'degC', 1, 1, 1, 0, 100, 10, 90, '', ' #ff8800 '),
       (%2, 'Gear', '', 0, 0, 1, 0, 8, 0, 8, '0=N;1=First', ''),
       (%3, 'Aux Output', '', 0, 0, 1, 0, 1, 0, 1, '', ''),
       (20, 'Real Channel Twenty', '', 0, 0, 1, 0, 1, 0, 1, '', '');
INSERT INTO legacy_parameters VALUES
    (11, 'Aux', '', 0, '0=Off;1=On'),
    (12, 'Gear Pos', '', 0, '0=N'),
    (20, 'Clashes With A Channel', '', 0, NULL),
    (30, ' Old Pressure ', 'bar', 2, NULL),
    (31, 'Old Mode', '', 0, '0=A;1=B');
INSERT INTO legacy_id_upgrade VALUES (11, 2700, 0), (12, 112, 0), (20, 102, 0);
)")
              .arg(Temp)
              .arg(Gear)
              .arg(Aux);
}

} // namespace

class TestChannelSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyWithoutConnection()
    {
        // The default connection is closed before the manager is created, so the snapshot has to
        // come back empty rather than fail.
        QSqlDatabase::database().close();
        ChannelManager m(QStringLiteral("display_"), QStringLiteral("en"));
        const LogChannelDatabaseSnapshot s = m.buildChannelDatabaseSnapshot();
        QVERIFY(s.channelProperties.isEmpty());
        QVERIFY(s.unitSymbols.isEmpty());
    }

    void snapshot()
    {
        const QString prefs = QStringLiteral(
            "CREATE TABLE units_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, units_id "
            "INTEGER NOT NULL); INSERT INTO units_override VALUES (102, 2);"
            "CREATE TABLE decimal_places_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, "
            "dec_places_offset INTEGER NOT NULL); INSERT INTO decimal_places_override VALUES (102, "
            "1);");
        CatalogueHarness c(catalogueSql(), {}, prefs);
        const LogChannelDatabaseSnapshot s = c->buildChannelDatabaseSnapshot();

        // Converted channel: preferred units, limits converted, a conversion entry.
        const ChannelProperties temp = s.channelProperties.value(ZelkorId(Temp));
        QCOMPARE(temp.units(), QStringLiteral("degF"));
        QCOMPARE(temp.baseUnitsId(), 1);
        QCOMPARE(temp.currentUnitsId(), 2);
        // One decimal from the catalogue plus the preference offset of 1.
        QCOMPARE(temp.decPlaces(), 2);
        // Limits are converted like values: 100 * 1.8 + 32 = 212, and for the warning minimum 10 *
        // 1.8 + 32 = 50.
        QCOMPARE(temp.displayMax(), 212.0);
        QCOMPARE(temp.warningMin(), 50.0);
        QCOMPARE(temp.color(), QColor(0xff, 0x88, 0x00));
        QVERIFY(temp.interpolate());
        // Only the channel whose preferred units differ from its own gets an entry.
        QCOMPARE(s.unitConversions.size(), 1);
        QVERIFY(s.unitConversions.value(Temp).hasConversion);
        QCOMPARE(s.unitConversions.value(Temp).factors.multiplier, 1.8);

        // Enumerated channels never interpolate; the legacy fallback counts as enumeration.
        QVERIFY(!s.channelProperties.value(ZelkorId(Gear)).interpolate());
        QVERIFY(!s.channelProperties.value(ZelkorId(Aux)).interpolate());
        QVERIFY(s.enumeratedChannels.contains(Gear));
        QVERIFY(s.enumeratedChannels.contains(Aux));
        // Aux Output has no texts in its own row; "On" comes from legacy parameter 11.
        QCOMPARE(s.enumerations.value(Aux).value(1), QStringLiteral("On"));

        // Upgraded legacy identifiers: a copy under the legacy id, named with a dagger.
        QCOMPARE(s.legacyIds.value(11), Aux);
        // The mapping for 20 is kept even though its properties, checked below, are those of the
        // real channel.
        QCOMPARE(s.legacyIds.value(20), Temp);
        QCOMPARE(s.channelProperties.value(ZelkorId(11)).name(),
                 QStringLiteral("Aux Output \u2020"));
        QVERIFY(s.enumeratedChannels.contains(11));
        // Legacy parameter 12 itself only defines '0=N'. Finding "First" under 1 shows that the
        // texts are taken from Gear, the channel it was upgraded to.
        QCOMPARE(s.enumerations.value(12).value(1), QStringLiteral("First"));
        // A legacy id that is a real channel keeps the real channel's properties.
        QCOMPARE(s.channelProperties.value(ZelkorId(20)).name(),
                 QStringLiteral("Real Channel Twenty"));

        // Parameters never upgraded.
        const ChannelProperties old = s.channelProperties.value(ZelkorId(30));
        // The blanks around the stored name are removed before the dagger is added.
        QCOMPARE(old.name(), QStringLiteral("Old Pressure \u2020"));
        QCOMPARE(old.units(), QStringLiteral("bar"));
        QCOMPARE(old.decPlaces(), 2);
        QVERIFY(s.enumeratedChannels.contains(31));
        QVERIFY(!s.channelProperties.value(ZelkorId(31)).interpolate());

        // The sorted list has as many entries as there are properties, legacy copies included,
        // which is why the bare id 11 comes first.
        QCOMPARE(s.sortedChannelIds.size(), s.channelProperties.size());
        QVERIFY(std::is_sorted(s.sortedChannelIds.cbegin(), s.sortedChannelIds.cend()));
        QCOMPARE(s.sortedChannelIds.first(), 11u);
        QCOMPARE(s.unitSymbols.size(), 7);
        QVERIFY(s.unitSymbols.contains(QStringLiteral("degF")));

        // A value: later preference changes leave it alone.
        c->setUnitsOverride(102, QStringLiteral("degC"));
        QCOMPARE(s.channelProperties.value(ZelkorId(Temp)).units(), QStringLiteral("degF"));
    }
};

QTEST_GUILESS_MAIN(TestChannelSnapshot)
#include "tst_channelsnapshot.moc"
