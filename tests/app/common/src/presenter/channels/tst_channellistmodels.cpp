/*
 * Tests the models that present channel records and enumerations to views: a list model over a
 * borrowed list, row filters stacked on it, and a concatenator that joins several models into one.
 * Records flow from a QList through ChannelListModel, then the filters, then the concatenator, and
 * are read back by role. The list is passed by pointer, so it must outlive its use, and
 * setChannels has to be called again once rows are added or removed. A separate enumeration model
 * is filled from three maps keyed by enumeration id.
 */
#include "channellistmodel.h"
#include "channelonlyfilter.h"
#include "channelpropertyroles.h"
#include "enumlistmodel.h"
#include "eventonlyfilter.h"
#include "listmodelconcatenator.h"
#include "persistentfilter.h"
#include "writablechannelfilter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ChannelPropertyRoles;

namespace {

// The defaults describe an ordinary readable and writable channel, so a call spells out only the
// property that should make a filter treat the record differently.
ChannelRecord record(uint32_t id, const QString &name, bool event = false, int typeId = 1,
                     int accessLevel = 0)
{
    ChannelRecord r;
    r.id = id;
    r.name = name;
    r.isEvent = event;
    r.typeId = typeId;
    r.accessLevel = accessLevel;
    return r;
}

// Reads the rows in model order, so comparing the result checks the order of rows as well as which
// ones a filter let through.
QStringList names(const QAbstractItemModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.index(row, 0).data(NameRole).toString();
    return list;
}

} // namespace

class TestChannelListModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the role numbers, since code may use them as plain integers. They start at 256, which
    // is Qt::UserRole, and 28 roles up to 283 leave no gap (283 - 256 + 1 = 28).
    void roleTable()
    {
        const QHash<int, QByteArray> &roles = ChannelPropertyRoles::roleNames();
        QCOMPARE(roles.size(), 28);
        QCOMPARE(roles.value(256), QByteArray("channelId"));
        QCOMPARE(roles.value(268), QByteArray("version"));
        QCOMPARE(roles.value(271), QByteArray("isPersistent"));
        QCOMPARE(roles.value(281), QByteArray("enumerationText"));
        QCOMPARE(roles.value(283), QByteArray("isUser"));
        QVERIFY(!roles.contains(0));
    }

    void emptyModel()
    {
        ChannelListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        // An empty model gives an invalid index here, so data() must cope with that before a list
        // has been set.
        QVERIFY(!model.data(model.index(0, 0), ChannelIdRole).isValid());
        const QList<ChannelRecord> empty;
        model.setChannels(&empty);
        QCOMPARE(model.rowCount(), 0);
    }

    void recordRoles()
    {
        QList<ChannelRecord> list;
        // The id packs three parts: the top part 0x10000000 marks a user channel, bits 16 and up
        // hold instance 3, and the low 16 bits hold base id 100. The roles below must take it
        // apart again.
        ChannelRecord r = record(0x10000000u | (3u << 16) | 100u, "User Speed");
        r.decPlaces = 2;
        r.decPlacesOffset = 1;
        r.units = "km/h";
        r.unitsId = 10;
        r.baseUnitsId = 11;
        r.color = "#ff0000";
        r.enumValues = { { 0, "Off" } };
        r.accessLevel = 3;
        list << r;
        ChannelListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spy has to exist before setChannels, or the one reset it should count would be
        // missed.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setChannels(&list);
        QCOMPARE(reset.count(), 1);
        const QModelIndex i = model.index(0, 0);
        QCOMPARE(i.data(ChannelIdRole).toUInt(), r.id);
        QCOMPARE(i.data(BaseIdRole).toUInt(), 100u);
        QCOMPARE(i.data(InstanceIdRole).toUInt(), 3u);
        QCOMPARE(i.data(IsUserRole).toBool(), true);
        QCOMPARE(i.data(DecPlacesRole).toInt(), 2); // without the user's offset
        QCOMPARE(i.data(UnitsRole).toString(), QStringLiteral("km/h"));
        QCOMPARE(i.data(UnitsIdRole).toUInt(), 10u);
        QCOMPARE(i.data(BaseUnitsIdRole).toUInt(), 11u);
        QCOMPARE(i.data(ColorRole).toString(), QStringLiteral("#ff0000"));
        QCOMPARE(i.data(AccessLevelRole).toInt(), 3);
        // Version and display maximum are not set on the record above, so these two lines check
        // the defaults, 0 and 100.
        QCOMPARE(i.data(VersionRole).toInt(), 0);
        QCOMPARE(i.data(DisplayMaxRole).toDouble(), 100.0);
        // Both roles are in the role table, yet the model has no value for them, even though this
        // record carries enumValues.
        QVERIFY(!i.data(IsPersistentRole).isValid());
        QVERIFY(!i.data(EnumerationTextRole).isValid());
        QVERIFY(!i.data(Qt::DisplayRole).isValid());
        QVERIFY(!i.data(LastRole + 1).isValid());
        QVERIFY(!model.index(1, 0).data(NameRole).isValid());

        // The model reads the catalogue's list as it is now.
        list[0].name = "Renamed";
        // The index stays usable because the number of rows is unchanged. Only the contents
        // differ, and no reset was needed to see them.
        QCOMPARE(i.data(NameRole).toString(), QStringLiteral("Renamed"));
    }

    void filtersAndConcatenation()
    {
        // Each row tests one rule: type 2 for the writable filter, access levels 1 and 2 for the
        // event filter, access level 4 on a channel, and id 0 as the entry that belongs to both
        // kinds.
        QList<ChannelRecord> fixed {
            record(0, "UNASSIGNED"),
            record(1, "Engine Speed"),
            record(2, "Drive Speed", false, 2),
            record(0x20000003u, "Lap Beacon", true),
            record(0x20000004u, "Dealer Event", true, 1, 1),
            record(0x20000005u, "OEM Event", true, 1, 2),
            record(6, "Secret Channel", false, 1, 4),
        };
        QList<ChannelRecord> user {
            record(0x10000001u, "User Channel"),
            record(0x30000002u, "User Event", true),
            record(0x10000003u, "User Read Only", false, 2),
        };
        ChannelListModel fixedModel, userModel;
        ChannelOnlyFilter fixedChannels, userChannels;
        EventOnlyFilter fixedEvents, userEvents;
        PersistentFilter persistent;
        WritableChannelFilter fixedWritable, userWritable;
        ListModelConcatenator allChannels, allEvents, writable, allBoth;
        fixedChannels.setSourceModel(&fixedModel);
        fixedEvents.setSourceModel(&fixedModel);
        persistent.setSourceModel(&fixedModel);
        userChannels.setSourceModel(&userModel);
        userEvents.setSourceModel(&userModel);
        // The writable filters sit on the channel filters and not on the models, so events are
        // already gone when they look at a row.
        fixedWritable.setSourceModel(&fixedChannels);
        userWritable.setSourceModel(&userChannels);
        // A concatenator takes its role names from its sources, so it has none until the first one
        // is added.
        QCOMPARE(allChannels.roleNames().size(), 0);
        // The order of these calls is the order of the rows: fixed channels first, user channels
        // after them.
        allChannels.addSourceModel(&fixedChannels);
        allChannels.addSourceModel(&userChannels);
        allEvents.addSourceModel(&fixedEvents);
        allEvents.addSourceModel(&userEvents);
        writable.addSourceModel(&fixedWritable);
        writable.addSourceModel(&userWritable);
        allBoth.addSourceModel(&fixedModel);
        allBoth.addSourceModel(&userModel);

        const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
        // The testers are attached while everything is still empty, so they also watch the resets
        // that travel through the proxies when the lists arrive.
        QAbstractItemModelTester t1(&allChannels, mode), t2(&allEvents, mode), t3(&writable, mode),
            t4(&persistent, mode), t5(&allBoth, mode), t6(&fixedModel, mode);

        fixedModel.setChannels(&fixed);
        userModel.setChannels(&user);

        QCOMPARE(names(allChannels),
                 QStringList({ "UNASSIGNED", "Engine Speed", "Drive Speed", "Secret Channel",
                               "User Channel", "User Read Only" }));
        // The event at access level 1 stays and the one at level 2 is dropped. UNASSIGNED passes
        // although it is not flagged as an event.
        QCOMPARE(names(allEvents),
                 QStringList({ "UNASSIGNED", "Lap Beacon", "Dealer Event", "User Event" }));
        // Type 2 removes "Drive Speed" and "User Read Only". Access level 4 does not matter to
        // this filter.
        QCOMPARE(names(writable),
                 QStringList({ "UNASSIGNED", "Engine Speed", "Secret Channel", "User Channel" }));
        QCOMPARE(persistent.rowCount(), 0);
        QCOMPARE(allBoth.rowCount(), fixed.size() + user.size());
        QCOMPARE(allChannels.roleNames(), ChannelPropertyRoles::roleNames());
        // Four fixed channels fill rows 0 to 3, so row 4 is the first user channel and must map to
        // the second source.
        QCOMPARE(allChannels.index(4, 0).data(IsUserRole).toBool(), true);

        // A reset of a source carries through every proxy.
        fixed.removeAt(1);
        // The pointer is the same as before, but the list went from 7 records to 6, and the
        // proxies hold row mappings that only a reset renews.
        fixedModel.setChannels(&fixed);
        QCOMPARE(names(allChannels).first(2), QStringList({ "UNASSIGNED", "Drive Speed" }));
    }

    // A filter can be asked for its rows before it has a source, and must then report none.
    void filtersWithoutSource()
    {
        ChannelOnlyFilter c;
        EventOnlyFilter e;
        PersistentFilter p;
        WritableChannelFilter w;
        QCOMPARE(c.rowCount(), 0);
        QCOMPARE(p.rowCount(), 0);
        QCOMPARE(e.rowCount() + w.rowCount(), 0);
    }

    void enumModel()
    {
        EnumListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The outer map sorts by id, so the rows come out as 3, 7 and 0x100005 whatever the order
        // written here. Enumeration 3 has neither values nor a name, to test the fallbacks.
        QMap<uint32_t, QMap<int, QString>> values {
            { 7, { { 2, "Two" }, { 0, "Zero" } } },
            { 0x100005u, { { 1, "Wet" } } },
            { 3, {} },
        };
        QMap<uint32_t, QString> names { { 7, "Seven" }, { 0x100005u, "Tyres" } };
        QMap<uint32_t, QMap<int, QString>> shortNames { { 0x100005u, { { 1, "W" } } } };
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setEnums(values, names, shortNames);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        // The model is a flat list, so a row must report no children.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);

        QCOMPARE(model.index(0, 0).data(EnumListModel::EnumIdRole).toUInt(), 3u);
        // Without a name, the id written as text is displayed.
        QCOMPARE(model.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("3"));
        QCOMPARE(model.index(0, 0).data(EnumListModel::ValuesRole).toList().size(), 0);
        QCOMPARE(model.index(1, 0).data(EnumListModel::EnumNameRole).toString(),
                 QStringLiteral("Seven"));
        const QVariantList seven = model.index(1, 0).data(EnumListModel::ValuesRole).toList();
        QCOMPARE(seven.size(), 2);
        // The inner map sorts as well: value 2 was written first, but 0 is listed first.
        QCOMPARE(seven.at(0).toMap().value("value").toInt(), 0);
        QCOMPARE(seven.at(0).toMap().value("name").toString(), QStringLiteral("Zero"));
        QCOMPARE(seven.at(0).toMap().value("shortName").toString(), QString(""));
        // Enumeration 7 has no short names, but the key must still be present. Reading it with
        // value() alone would not show that it was missing.
        QVERIFY(seven.at(0).toMap().contains("shortName"));
        const QVariantList tyres = model.index(2, 0).data(EnumListModel::ValuesRole).toList();
        QCOMPARE(tyres.at(0).toMap().value("shortName").toString(), QStringLiteral("W"));
        QVERIFY(!model.index(2, 0).data(Qt::UserRole + 10).isValid());

        const QHash<int, QByteArray> roles = model.roleNames();
        QCOMPARE(roles.value(257), QByteArray("enumId"));
        QCOMPARE(roles.value(258), QByteArray("values"));
        QCOMPARE(roles.value(259), QByteArray("enumName"));
        QCOMPARE(roles.value(0), QByteArray("display"));

        model.setEnums({}, {}, {});
        QCOMPARE(model.rowCount(), 0);
    }
};

// A core application without a GUI is enough for item models. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestChannelListModels)
#include "tst_channellistmodels.moc"
