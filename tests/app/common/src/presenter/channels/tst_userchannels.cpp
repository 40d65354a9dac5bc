/*
 * Tests channels and enumerations that do not come from the catalogue database. User channels and
 * user enumerations arrive as protobuf messages and replace the whole earlier set, while maths
 * channels are published as a map that only adds ids not yet known. Name lookups and the picker
 * models then draw on all these sources together. A catalogue reload keeps the user channels but
 * drops the published ones, so their publisher has to ask hasChannel and add them again.
 */
#include "catalogueharness.h"
#include "messages.pb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zktest;

namespace {

// Both use number 1. Only the event bit keeps the two ids apart.
constexpr uint32_t UserSpeed = UserBit | VersionBit | 1;
constexpr uint32_t UserEvent = UserBit | EventBit | VersionBit | 1;

// The list owns the message it returns, so callers fill it in through the pointer and must not
// delete it.
api::ChannelProperties *addChannel(google::protobuf::RepeatedPtrField<api::ChannelProperties> *list,
                                   uint32_t id, const char *name)
{
    api::ChannelProperties *p = list->Add();
    p->set_id(id);
    p->set_name(name);
    return p;
}

} // namespace

class TestUserChannels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userChannelsReplaceAndClear()
    {
        // The fixed channel uses the variable name that the user channel "Speed" claims as well,
        // to set up the clash checked below.
        CatalogueHarness c(
            unitTablesSql()
            + QStringLiteral("INSERT INTO channels_src (qualified_id, name, variable_name) VALUES "
                             "(%1, 'Fixed', 'shared');")
                  .arg(VersionBit | 1));
        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        QAbstractItemModelTester t1(c->userChannelsAndEvents(), mode);
        QAbstractItemModelTester t2(c->allChannels(), mode);
        QAbstractItemModelTester t3(c->allEvents(), mode);
        QSignalSpy props(c.manager.get(), &ChannelManagerCommon::channelPropertiesChanged);

        auto channels = std::make_shared<api::Channels>();
        api::ChannelProperties *speed
            = addChannel(channels->mutable_channels(), UserSpeed, "Speed");
        // Only the units text is given here, without a units id, so the id has to be found in the
        // unit tables.
        speed->set_units("km/h");
        speed->set_decplaces(2);
        speed->set_variablename("shared");
        // The blanks at both ends are deliberate: the text must still split into 0 = Stopped and 1
        // = Moving.
        speed->set_enumerationtext("  0=Stopped;1=Moving ");
        speed->set_lowpassfrequencyhz(10);
        // With both frequencies present the override must win, so 50 Hz is effective and not 10.
        speed->set_lowpassfrequencyoverridehz(50);
        api::ChannelProperties *limits
            = addChannel(channels->mutable_channels(), UserBit | 2, "Limits");
        // Sets one end of the display range and one end of the warning range, to show what the end
        // left out becomes.
        limits->set_displaymin(-5);
        limits->set_warningmax(7);
        limits->set_unitsid(2);
        // Type 2 keeps this channel out of the writable picker. Channels that name no type get
        // type 1.
        limits->set_type(2);
        api::ChannelProperties *plain
            = addChannel(channels->mutable_channels(), UserBit | 3, "Plain");
        plain->set_color("#00ff00");
        addChannel(channels->mutable_events(), UserEvent, "Flag Event");
        // Same id as a channel: the event comes later and wins.
        addChannel(channels->mutable_events(), UserBit | 3, "Plain As Event");

        c->setUserChannelsFromProtobuf(channels);
        // One signal covers the whole replacement, not one for each channel.
        QCOMPARE(props.count(), 1);
        // Three channels and two events. The two records with the same id both keep their row;
        // only the lookup by id has to choose between them.
        QCOMPARE(c->userChannelsAndEvents()->rowCount(), 5);
        QCOMPARE(c->name(UserSpeed), QStringLiteral("Speed"));
        QCOMPARE(c->name(UserBit | 3), QStringLiteral("Plain As Event"));
        QCOMPARE(c->name(VersionBit | 1), QStringLiteral("Fixed"));

        const ChannelRecord *s = c->findChannel(UserSpeed);
        QCOMPARE(s->baseUnitsId, 3u); // resolved from the units text
        QCOMPARE(s->units, QStringLiteral("km/h"));
        QCOMPARE(s->decPlaces, 2);
        // Neither end of the range was given, so the default of 0 to 100 applies.
        QCOMPARE(s->displayMin, 0.0);
        QCOMPARE(s->displayMax, 100.0);
        QCOMPARE(s->typeId, 1);
        QCOMPARE(s->effectiveLowpassHz, 50.0);
        QCOMPARE(s->lowpassTimeConstant, ChannelManager::lowpassTimeConstant(50));
        // The enumeration text takes precedence over number formatting, so 1 is shown as "Moving"
        // and not with two decimal places.
        QCOMPARE(c->displayValue(UserSpeed, 1), QStringLiteral("Moving"));

        const ChannelRecord *l = c->findChannel(UserBit | 2);
        QCOMPARE(l->displayMin, -5.0);
        // Because the minimum was given, the default range no longer applies and the missing
        // maximum is 0, not 100.
        QCOMPARE(l->displayMax, 0.0);
        QCOMPARE(l->warningMin, 0.0);
        QCOMPARE(l->warningMax, 7.0);
        QCOMPARE(l->typeId, 2);
        QCOMPARE(l->units, QStringLiteral("degF")); // the tables' name of its units id
        QVERIFY(c->findChannel(UserEvent)->isEvent);

        // The fixed channel wins a shared variable name.
        QCOMPARE(c->findChannelIdByVariableName("shared"), VersionBit | 1);

        // Pickers: fixed first, then user; events carry the UNASSIGNED row first.
        // (The second record of id UserBit | 3 lacks the event bit, so it lists as a channel.)
        QCOMPARE(c->allChannels()->rowCount(), 2 + 4);
        // UNASSIGNED from the fixed side and "Flag Event" from the user side.
        QCOMPARE(c->allEvents()->rowCount(), 1 + 1);
        // Four user records are listed as channels, and "Limits" drops out for its type, which
        // leaves three.
        QCOMPARE(c->userWritableChannels()->rowCount(), 3);

        const QList<ChannelProperties> list = c->userChannelProperties();
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.at(0).units(), QStringLiteral("km/h"));
        QCOMPARE(list.at(0).variableName(), QStringLiteral("shared"));
        // Entry 2 is the first record with the shared id, still with its own colour, so this list
        // follows the rows and does not merge duplicates.
        QCOMPARE(list.at(2).color(), QColor(0, 255, 0));

        // Replacing with an empty section clears them and still signals.
        c->setUserChannelsFromProtobuf(std::make_shared<api::Channels>());
        QCOMPARE(props.count(), 2);
        QCOMPARE(c->userChannelsAndEvents()->rowCount(), 0);
        // An id without a record gets a made-up name from its parts, here number 1 and instance 0.
        QCOMPARE(c->name(UserSpeed), QStringLiteral("Unknown - 1 0"));
        // A null pointer is accepted and counts as an empty set.
        c->setUserChannelsFromProtobuf(nullptr);
        QCOMPARE(c->userChannelsAndEvents()->rowCount(), 0);

        // A reload leaves user channels alone.
        c->setUserChannelsFromProtobuf(channels);
        c->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(c->name(UserSpeed), QStringLiteral("Speed"));
    }

    void mathsChannels()
    {
        CatalogueHarness c(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'Fixed');")
                .arg(VersionBit | 1));
        auto user = std::make_shared<api::Channels>();
        addChannel(user->mutable_channels(), UserBit | 9, "User");
        c->setUserChannelsFromProtobuf(user);

        QSignalSpy props(c.manager.get(), &ChannelManagerCommon::channelPropertiesChanged);
        QSignalSpy reset(c->fixedChannelsAndEvents(), &QAbstractItemModel::modelReset);
        ChannelProperties maths;
        maths.set_name(QStringLiteral("Slip"));
        maths.set_units(QStringLiteral("%"));
        maths.set_color(QColor(255, 0, 0));
        maths.set_variableName(QStringLiteral("slip"));
        ChannelProperties clash;
        clash.set_name(QStringLiteral("Clash"));
        // One id is new, one belongs to a fixed channel and one to a user channel. Only the first
        // may be added, so "Clash" must not show up anywhere.
        const ChannelIdToProperties map { { ZelkorId(VersionBit | 5000), maths },
                                          { ZelkorId(VersionBit | 1), clash },
                                          { ZelkorId(UserBit | 9), clash } };
        c->addChannelProperties(map);
        // The call as a whole gives one signal and one model reset, although two of its three
        // entries are skipped.
        QCOMPARE(props.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(c->name(VersionBit | 5000), QStringLiteral("Slip"));
        QCOMPARE(c->name(VersionBit | 1), QStringLiteral("Fixed"));
        QCOMPARE(c->name(UserBit | 9), QStringLiteral("User"));
        // No decimal places were set above, so 3 is the default for a published channel.
        QCOMPARE(c->decPlaces(VersionBit | 5000), 3);
        QCOMPARE(c->units(VersionBit | 5000), QStringLiteral("%"));
        // The colour goes in as a QColor but is kept in the record as text.
        QCOMPARE(c->findChannel(VersionBit | 5000)->color, QStringLiteral("#ff0000"));
        QCOMPARE(c->findChannelIdByVariableName("slip"), VersionBit | 5000);

        // Added once; known ids keep their properties.
        maths.set_name(QStringLiteral("Renamed"));
        c->addChannelProperties({ { ZelkorId(VersionBit | 5000), maths } });
        // By now all three ids are known, so the call changes nothing and the signal count stays
        // at 1.
        c->addChannelProperties(map);
        QCOMPARE(props.count(), 1);
        QCOMPARE(c->name(VersionBit | 5000), QStringLiteral("Slip"));

        // A reload drops maths channels until they are added again.
        c->loadFixedChannelsFromDatabaseFile();
        QCOMPARE(c->name(VersionBit | 5000), QStringLiteral("Unknown - 5000 0"));
        // After the reload the id is unknown again, so this time the new name is accepted.
        c->addChannelProperties({ { ZelkorId(VersionBit | 5000), maths } });
        QCOMPARE(c->name(VersionBit | 5000), QStringLiteral("Renamed"));
    }

    // What a publisher asks before naming its channels again: every channel the catalogue
    // answers for, and a published one only until the next reload.
    void hasChannel_data()
    {
        // Qt Test runs hasChannel() once for each row. The column names and types must match the
        // QFETCH lines there, and the values follow the order of the columns.
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("known");
        QTest::newRow("database channel") << uint(VersionBit | 1) << false << true;
        QTest::newRow("database channel after a reload") << uint(VersionBit | 1) << true << true;
        QTest::newRow("user channel") << uint(UserBit | 9) << false << true;
        QTest::newRow("user channel after a reload") << uint(UserBit | 9) << true << true;
        QTest::newRow("published channel") << uint(VersionBit | 5000) << false << true;
        // The only kind of channel whose answer changes with a reload.
        QTest::newRow("published channel after a reload")
            << uint(VersionBit | 5000) << true << false;
        QTest::newRow("unknown channel") << uint(VersionBit | 77) << false << false;
    }

    void hasChannel()
    {
        QFETCH(uint, id);
        QFETCH(bool, reload);
        QFETCH(bool, known);
        CatalogueHarness c(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'Fixed');")
                .arg(VersionBit | 1));
        auto user = std::make_shared<api::Channels>();
        addChannel(user->mutable_channels(), UserBit | 9, "User");
        c->setUserChannelsFromProtobuf(user);
        ChannelProperties maths;
        maths.set_name(QStringLiteral("Slip"));
        c->addChannelProperties({ { ZelkorId(VersionBit | 5000), maths } });
        // The reload comes after all three kinds of channel are in place, so the same setup serves
        // each row.
        if (reload)
            c->loadFixedChannelsFromDatabaseFile();

        // Asks through the interface that a publisher sees, and through a const pointer, so the
        // question cannot change the catalogue.
        const ChannelPropertiesSink *sink = c.manager.get();
        QCOMPARE(sink->hasChannel(id), known);
        // Keeps both lookups in step: an id is known exactly when a record can be found for it.
        QCOMPARE(sink->hasChannel(id), c->findChannel(id) != nullptr);
    }

    void userEnumerations()
    {
        CatalogueHarness c(QString {});
        QAbstractItemModelTester tester(c->userEnums(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto enums = std::make_shared<api::UserEnums>();
        api::UserEnum *e = enums->add_enums();
        e->set_id(5);
        e->set_name("Tyres");
        // Value 1 appears twice and the values are out of order, to check that the later entry
        // wins and that the result is sorted by value.
        for (auto [value, name, shortName] :
             { std::tuple { 1, "Wet", "W" }, std::tuple { 0, "Slick", "" },
               std::tuple { 1, "Full Wet", "FW" } }) {
            api::EnumValue *v = e->add_values();
            v->set_value(value);
            v->set_name(name);
            v->set_shortname(shortName);
        }
        enums->add_enums()->set_id(6); // no values: skipped
        api::UserEnum *zero = enums->add_enums();
        // Id 0 is not accepted for an enumeration, even though this one has a value.
        zero->set_id(0);
        zero->add_values()->set_name("x");

        c->setUserEnumsFromProtobuf(enums);
        QCOMPARE(c->userEnums()->rowCount(), 1);
        const QModelIndex row = c->userEnums()->index(0, 0);
        // User enumerations are moved into a range of their own by setting 0x100000, so id 5
        // becomes 0x100005 and cannot collide with a fixed enumeration 5.
        QCOMPARE(row.data(EnumListModel::EnumIdRole).toUInt(), 5u | 0x100000u);
        const QVariantList values = row.data(EnumListModel::ValuesRole).toList();
        // Three entries went in, but the repeated value 1 leaves two: 0 first, then 1 with the
        // name and short name of its last entry.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values.at(1).toMap().value("name").toString(), QStringLiteral("Full Wet"));
        QCOMPARE(values.at(1).toMap().value("shortName").toString(), QStringLiteral("FW"));
        // The lookup takes the shifted id, and the suffix sets the name apart from fixed
        // enumerations.
        QCOMPARE(c->enumName(0x100005), QStringLiteral("Tyres (User)"));

        // As with user channels, a null pointer clears the set.
        c->setUserEnumsFromProtobuf(nullptr);
        QCOMPARE(c->userEnums()->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUserChannels)
#include "tst_userchannels.moc"
