/*
 * Checks how channel values become display text and which units, decimals and enumeration names go
 * with them. Each test describes its channels in SQL, hands that to a CatalogueHarness, sometimes
 * with preferences, and queries the result through it. Enumeration names can come from a channel's
 * own texts, from a legacy parameter upgraded to it, or from an associated enumeration loaded at
 * run time. Preferences shift the units and the number of decimals, which the later tests push to
 * their limits.
 */
#include "catalogueharness.h"
#include "messages.pb.h"

#include <QTest>
#include <limits>

using namespace zktest;

namespace {

// Channel identifiers carry VersionBit on top of a base number. The preference tables are keyed by
// the base number alone, so the row for 144 applies to Speed.
constexpr uint32_t Speed = VersionBit | 144;
constexpr uint32_t Gear = VersionBit | 112;
constexpr uint32_t Aux = VersionBit | 2700;
constexpr uint32_t Plain = VersionBit | 100;
constexpr uint32_t Pressure = VersionBit | 103;
constexpr uint32_t Maths = VersionBit | 3000;

// Aux Output has no texts of its own. Legacy parameter 11 is upgraded to 2700, which is how the
// channel comes by '0=Low;1=High'. The placeholders take the identifiers in the order of the arg()
// calls.
QString catalogueSql()
{
    return unitTablesSql()
        + QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, units_id, dec_places, enumeration_text) VALUES
    (%1, 'Speed', 'km/h', 3, 2, ''),
    (%2, 'Gear', '', 0, 0, '0=Off;1=On'),
    (%3, 'Aux Output', '', 0, 0, ''),
    (%4, 'Plain', '', 0, 2, ''),
    (%5, 'Pressure', 'bar', 5, 1, '');
INSERT INTO legacy_parameters VALUES (11, 'Aux', '', 0, '0=Low;1=High');
INSERT INTO legacy_id_upgrade VALUES (11, 2700, 0);
)")
              .arg(Speed)
              .arg(Gear)
              .arg(Aux)
              .arg(Plain)
              .arg(Pressure);
}

// Makes units 4 (mph) the preferred units of Speed, whose catalogue units are 3 (km/h). The other
// channels keep their own units.
QString prefsSql()
{
    return QStringLiteral("CREATE TABLE units_override (channel_base_id INTEGER PRIMARY KEY NOT "
                          "NULL, units_id INTEGER NOT NULL);"
                          "INSERT INTO units_override VALUES (144, 4);");
}

// Builds the message from (channel, enumeration) pairs, in the order given.
std::shared_ptr<api::EnumAssociations>
associations(std::initializer_list<std::pair<uint, uint>> pairs)
{
    auto message = std::make_shared<api::EnumAssociations>();
    for (const auto &[channel, enumId] : pairs) {
        api::EnumAssociation *a = message->add_associations();
        a->set_channelid(channel);
        a->set_enumid(enumId);
    }
    return message;
}

} // namespace

class TestChannelDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per way of forming the text. "convert" says whether the value is first turned into
    // the preferred units.
    void displayValue_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("text");

        QTest::newRow("enumerated hit") << Gear << QVariant(1) << true << "On";
        QTest::newRow("enumerated miss") << Gear << QVariant(2) << true << "Unknown: 2";
        // The value is a double here, yet it still finds the text stored under the whole number 1.
        QTest::newRow("legacy texts") << Aux << QVariant(1.0) << true << "High";
        QTest::newRow("legacy miss") << Aux << QVariant(5) << true << "Unknown: 5";
        QTest::newRow("rounded") << Plain << QVariant(12.3456) << true << "12.35";
        // The test tables use a factor of 0.5, so 100 km/h becomes 50 mph. The catalogue gives
        // Speed two decimals and the change to mph adds one, hence three.
        QTest::newRow("converted, precision adjusted")
            << Speed << QVariant(100.0) << true << "50.000";
        // Without conversion the number stays at 100, but the decimals are still those of the
        // preferred units.
        QTest::newRow("not converted") << Speed << QVariant(100.0) << false << "100.000";
        // Same base number as Gear, but with StringBit set, so the value is shown as text and not
        // looked up among Gear's names.
        QTest::newRow("string channel")
            << (StringBit | VersionBit | 112) << QVariant("Pit in") << true << "Pit in";
        // No record means no number of decimals to apply, so the value appears as it is.
        QTest::newRow("unknown channel") << (VersionBit | 9999) << QVariant(1.5) << true << "1.5";
        QTest::newRow("not a number")
            << Plain << QVariant(std::numeric_limits<double>::quiet_NaN()) << true << "NAN";
        QTest::newRow("infinite") << Plain << QVariant(-std::numeric_limits<double>::infinity())
                                  << true << "-INF";
    }
    void displayValue()
    {
        QFETCH(uint, id);
        QFETCH(QVariant, value);
        QFETCH(bool, convert);
        QFETCH(QString, text);
        CatalogueHarness c(catalogueSql(), {}, prefsSql());
        QCOMPARE(c->displayValue(id, value, convert), text);
        // Conversion is the default, so leaving out the argument must give the same text.
        if (convert)
            QCOMPARE(c->displayValue(id, value), text);
    }

    void stringFlagWinsOverRecord()
    {
        // The record offers '0=A' for the value 0. The string flag in the identifier takes
        // precedence, so "0" is shown rather than "A".
        const uint32_t text = StringBit | VersionBit | 5;
        CatalogueHarness c(QStringLiteral("INSERT INTO channels_src (qualified_id, name, "
                                          "enumeration_text) VALUES (%1, 'Msg', '0=A');")
                               .arg(text));
        QCOMPARE(c->displayValue(text, QVariant(0)), QStringLiteral("0"));
    }

    void associationsAndUserEnums()
    {
        CatalogueHarness c(
            catalogueSql()
            + QStringLiteral("INSERT INTO enums VALUES (4, 'Mode', '0=Eco;1=Sport');"));
        auto userEnums = std::make_shared<api::UserEnums>();
        api::UserEnum *e = userEnums->add_enums();
        e->set_id(5);
        e->set_name("Tyres");
        api::EnumValue *v = e->add_values();
        v->set_value(1);
        v->set_name("Wet");
        v->set_shortname("W");
        c->setUserEnumsFromProtobuf(userEnums);
        // User enumerations are looked up with 0x100000 added to their id. The one stored as 5
        // answers to 0x100005, and a bare 5 finds nothing, which keeps them apart from catalogue
        // enumerations such as 4.
        QCOMPARE(c->enumName(5 | 0x100000), QStringLiteral("Tyres (User)"));
        QCOMPARE(c->enumName(5), QStringLiteral("Unknown Enum: 5"));
        QCOMPARE(c->enumName(4), QStringLiteral("Mode"));

        // Covers three cases: a catalogue enumeration, a user enumeration, and an id (77) that
        // neither source defines.
        c->loadEnumAssociations(associations({ { Plain, 4 }, { Gear, 0x100005 }, { Aux, 77 } }));
        // Association found and holding the value.
        QCOMPARE(c->displayValue(Plain, 1), QStringLiteral("Sport"));
        QCOMPARE(c->displayValue(Gear, 1), QStringLiteral("Wet"));
        // Association lacks the value: the channel's own texts answer.
        QCOMPARE(c->displayValue(Gear, 0), QStringLiteral("Off"));
        // Association to a missing enumeration: the record's own texts (here the legacy
        // fallback the load gave it) still answer, but the association decides whether the
        // channel counts as enumerated.
        QCOMPARE(c->displayValue(Aux, 1), QStringLiteral("High"));
        QVERIFY(!c->channelHasEnumValues(Aux));
        QCOMPARE(c->enumValuesForChannel(Aux).size(), 2);

        // The list comes from the associated user enumeration with its single value, not from
        // Gear's own two texts, even though displayValue() falls back to those for a missing
        // value.
        const QVariantList gear = c->enumValuesForChannel(Gear);
        QCOMPARE(gear.size(), 1);
        QCOMPARE(gear.at(0).toMap().value("shortName").toString(), QStringLiteral("W"));
        QVERIFY(c->channelHasEnumValues(Gear));
        QVERIFY(c->channelHasEnumValues(Plain));
    }

    void enumValuesAscending()
    {
        CatalogueHarness c(QStringLiteral("INSERT INTO channels_src (qualified_id, name, "
                                          "enumeration_text) VALUES (%1, 'G', '3=C;1=A;2=B');")
                               .arg(Gear));
        // The texts are stored in the order 3, 1, 2. The list comes back sorted by value, so entry
        // i holds i + 1.
        const QVariantList list = c->enumValuesForChannel(Gear);
        QCOMPARE(list.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QVariantMap m = list.at(i).toMap();
            QCOMPARE(m.value("value").toInt(), i + 1);
            // The shortName key is present even when there is no short name, and then holds an
            // empty string.
            QVERIFY(m.contains("name") && m.contains("shortName"));
            QCOMPARE(m.value("shortName").toString(), QString(""));
        }
        QVERIFY(c->enumValuesForChannel(VersionBit | 1).isEmpty());
        QVERIFY(!c->channelHasEnumValues(VersionBit | 1));
    }

    void units()
    {
        CatalogueHarness c(catalogueSql(), {}, prefsSql());
        QCOMPARE(c->units(Speed), QStringLiteral("mph"));
        // The channel's own units come first, although mph is preferred.
        QStringList available = c->availableUnits(Speed);
        QCOMPARE(available.first(), QStringLiteral("km/h"));
        QCOMPARE(available.size(), 2);
        // A channel without units offers one empty entry, while an unknown channel offers none at
        // all.
        QCOMPARE(c->availableUnits(Plain), QStringList { QString() });
        QVERIFY(c->availableUnits(VersionBit | 9999).isEmpty());
        available = c->availableUnits(Pressure);
        // Sorted first, so the comparison does not depend on the order in which the units are
        // returned.
        available.sort();
        QCOMPARE(available, QStringList({ "bar", "kPa", "psi" }));

        QCOMPARE(c->unitsIdFromName("psi"), 6);
        // Unit names are matched case-sensitively, and -1 means not found.
        QCOMPARE(c->unitsIdFromName("PSI"), -1);
        QCOMPARE(c->unitNameFromId(6), QStringLiteral("psi"));
        QVERIFY(c->unitNameFromId(99).isEmpty());

        // Forced units of a gauge.
        QCOMPARE(c->convertFromPreferred(Speed, 10, 3), 20.0); // mph -> km/h pair exists
        QCOMPARE(c->convertFromPreferred(Speed, 10, 4), 10.0); // already mph
        // Units id 0 means that no units are forced, so the value passes through.
        QCOMPARE(c->convertFromPreferred(Speed, 10, 0), 10.0);
        // 2 bar times 14.5 gives 29 psi.
        QCOMPARE(c->convertFromPreferred(Pressure, 2, 6), 29.0);
        QCOMPARE(c->convertFromPreferred(Pressure, 2, 1), 2.0); // no pair
        QCOMPARE(c->unitsForDisplay(Pressure, 6), QStringLiteral("psi"));
        QCOMPARE(c->unitsForDisplay(Pressure, 0), QStringLiteral("bar"));
        // An id that names no units falls back to the channel's own.
        QCOMPARE(c->unitsForDisplay(Pressure, 99), QStringLiteral("bar"));
        QCOMPARE(c->decPlacesForDisplay(Pressure, 6), 0); // 1 - 3 clamps
        QCOMPARE(c->decPlacesForDisplay(Pressure, 7), 0);
        QCOMPARE(c->decPlacesForDisplay(Pressure, 0), 1);
        QCOMPARE(c->decPlacesForDisplay(Speed, 4), 3);
        QCOMPARE(c->decPlacesForDisplay(VersionBit | 9999, 4), 0);

        const auto toMph = c->unitConversion(Speed);
        QVERIFY(toMph.has_value());
        QCOMPARE(toMph->multiplier, 0.5);
        // Pressure has no preferred units, so there is nothing to convert. Asking for its own
        // units (5) below likewise gives no conversion, rather than one with a factor of 1.
        QVERIFY(!c->unitConversion(Pressure).has_value());
        QCOMPARE(c->unitConversionTo(Pressure, 6)->multiplier, 14.5);
        QVERIFY(!c->unitConversionTo(Pressure, 5).has_value());
    }

    // Two decimals with an offset of -5 would make -3. The count stops at 0, so 12.6 is rounded to
    // "13".
    void negativeOffsetIsClampedBeforeFormatting()
    {
        const QString prefs = QStringLiteral(
            "CREATE TABLE decimal_places_override (channel_base_id INTEGER PRIMARY KEY NOT NULL, "
            "dec_places_offset INTEGER NOT NULL); INSERT INTO decimal_places_override VALUES (100, "
            "-5);");
        CatalogueHarness c(catalogueSql(), {}, prefs);
        QCOMPARE(c->displayValue(Plain, 12.6), QStringLiteral("13"));
    }

    // Counts from channels.db and channels-prefs.db are bounded to what a display shows: a
    // wrong file makes neither a 300 MB text of every value nor an overflowing sum.
    void decimalPlacesAreBounded_data()
    {
        // 64-bit columns, so that counts beyond the int range reach the SQL unchanged.
        QTest::addColumn<qlonglong>("places");
        QTest::addColumn<qlonglong>("offset");
        QTest::addColumn<int>("shown");
        QTest::newRow("plain") << 2LL << 0LL << 2;
        // 10 + 6 lands exactly on the upper bound of 16.
        QTest::newRow("offset to the largest") << 10LL << 6LL << 16;
        QTest::newRow("300 million in the catalogue") << 300000000LL << 0LL << 16;
        QTest::newRow("largest int and an offset") << 2147483647LL << 1LL << 16;
        // This is 2^32 + 2. Cutting it to 32 bits would leave a plausible 2, so the expected 16
        // shows that the limit applies to the full value.
        QTest::newRow("past 32 bits") << 4294967298LL << 0LL << 16;
        // The offset is limited to 16 first; 2 + 16 = 18 is then limited to 16.
        QTest::newRow("offset of the largest int") << 2LL << 2147483647LL << 16;
        // Adding these two as 32-bit integers would overflow. With each limited beforehand, the
        // sum stays small and ends at 0.
        QTest::newRow("smallest int and a negative offset") << -2147483648LL << -1LL << 0;
        QTest::newRow("huge offset cannot wrap a huge count") << 300000000LL << -300000000LL << 0;
    }
    void decimalPlacesAreBounded()
    {
        QFETCH(qlonglong, places);
        QFETCH(qlonglong, offset);
        QFETCH(int, shown);
        const QString channels = unitTablesSql()
            + QStringLiteral("INSERT INTO channels_src (qualified_id, name, units, units_id, "
                             "dec_places) VALUES (%1, 'Plain', '', 0, %2);")
                  .arg(Plain)
                  .arg(places);
        const QString prefs
            = QStringLiteral("CREATE TABLE decimal_places_override (channel_base_id INTEGER "
                             "PRIMARY KEY NOT NULL, dec_places_offset INTEGER NOT NULL); "
                             "INSERT INTO decimal_places_override VALUES (100, %1);")
                  .arg(offset);
        CatalogueHarness c(channels, {}, prefs);
        QCOMPARE(c->decPlaces(Plain), shown);
        QVERIFY(c->decPlacesForDisplay(Plain, 0) <= 16);
        const QString text = c->displayValue(Plain, 1.5);
        QCOMPARE(text, QString::number(1.5, 'F', shown));
        const auto *record = c->findChannel(Plain);
        QVERIFY(record);
        // Both parts are bounded as stored, not just their total, so adding them can give no more
        // than 32 and no less than -16.
        QVERIFY(record->baseDecPlaces >= 0 && record->baseDecPlaces <= 16);
        QVERIFY(record->decPlacesOffset >= -16 && record->decPlacesOffset <= 16);
    }

    // This channel is absent from the catalogue and is added at run time with only a name. It is
    // treated like a channel without units, and its value is shown with three decimals although
    // none were set.
    void mathsChannelWithoutUnits()
    {
        CatalogueHarness c(catalogueSql());
        ChannelProperties p;
        p.set_name(QStringLiteral("Maths"));
        c->addChannelProperties({ { ZelkorId(Maths), p } });
        QCOMPARE(c->availableUnits(Maths), QStringList { QString() });
        QCOMPARE(c->displayValue(Maths, 1.23456), QStringLiteral("1.235"));
    }
};

QTEST_GUILESS_MAIN(TestChannelDisplay)
#include "tst_channeldisplay.moc"
