/*
 * Tests ConfigChannelListModel, which shows a list inside the configuration document under the
 * channel role numbers of ChannelPropertyRoles. A fresh presenter is loaded with the fixture
 * document before each test; a model is given the presenter's client root and a path, and then
 * reads its rows from there. Edits go through the presenter and come back as change signals, once
 * with the base model's role numbers and once with the channel ones. The models use the
 * presenter's root, so they must be gone before cleanup() drops the presenter.
 */
#include "channelpropertyroles.h"
#include "configchannellistmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace ChannelPropertyRoles;

class TestConfigChannelListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Builds a model on the client root for the given path. The tester is a child of the model, so
    // it checks the model's behaviour from before the root is set and is deleted along with it.
    std::unique_ptr<ConfigChannelListModel> makeModel(const QString &path)
    {
        auto model = std::make_unique<ConfigChannelListModel>();
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        model->setRoot(p->clientRoot());
        model->set_path(path);
        return model;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so edits made by one test
    // never reach the next.
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(zktest::modelDocument());
    }
    void cleanup() { p.reset(); }

    void catalogueRoleTable()
    {
        auto model = makeModel("userChannels.channels");
        const QHash<int, QByteArray> roles = model->roleNames();
        QCOMPARE(roles, ChannelPropertyRoles::roleNames());
        // The numbers 256 to 283 make exactly 28 roles.
        QCOMPARE(roles.size(), 28);
        QCOMPARE(roles.value(256), QByteArray("channelId"));
        QCOMPARE(roles.value(281), QByteArray("enumerationText"));
        QCOMPARE(roles.value(283), QByteArray("isUser"));
        // Also for a list that does not resolve.
        model->set_path("windows[0]");
        QCOMPARE(model->roleNames(), ChannelPropertyRoles::roleNames());
    }

    void rowValues_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");

        const QString channels = "userChannels.channels";
        // The enumerators are cast to int because Qt Test requires the streamed type to match the
        // column's type.
        QTest::newRow("channelId") << channels << 0 << int(ChannelIdRole) << QVariant(0x10000007u);
        QTest::newRow("name") << channels << 0 << int(NameRole) << QVariant("Oil margin");
        QTest::newRow("units") << channels << 0 << int(UnitsRole) << QVariant("bar");
        QTest::newRow("decPlaces") << channels << 0 << int(DecPlacesRole) << QVariant(2u);
        QTest::newRow("displayMax") << channels << 0 << int(DisplayMaxRole) << QVariant(12.5f);
        QTest::newRow("interpolate") << channels << 0 << int(InterpolateRole) << QVariant(true);
        QTest::newRow("typeId") << channels << 0 << int(TypeIdRole) << QVariant(4u);
        QTest::newRow("baseId") << channels << 1 << int(BaseIdRole) << QVariant(9u);
        QTest::newRow("instanceId") << channels << 1 << int(InstanceIdRole) << QVariant(3u);
        QTest::newRow("isUser") << channels << 1 << int(IsUserRole) << QVariant(true);
        // A role may answer with an empty value or with none: typeName gives a valid empty string
        // and isPersistent a valid false, whereas the roles below that expect QVariant() give an
        // invalid variant.
        QTest::newRow("typeName empty")
            << channels << 0 << int(TypeNameRole) << QVariant(QString());
        QTest::newRow("isPersistent") << channels << 0 << int(IsPersistentRole) << QVariant(false);
        QTest::newRow("unitsId not offered") << channels << 0 << int(UnitsIdRole) << QVariant();
        QTest::newRow("baseUnits") << channels << 0 << int(BaseUnitsRole) << QVariant();
        QTest::newRow("accessLevel") << channels << 0 << int(AccessLevelRole) << QVariant();

        const QString events = "userChannels.events";
        // The event's id is 0x31000005. Its low 16 bits, 0x0005, give the base id 5; the rows
        // below check the other values expected for that same event.
        QTest::newRow("event channelId")
            << events << 0 << int(ChannelIdRole) << QVariant(0x31000005u);
        QTest::newRow("event baseId") << events << 0 << int(BaseIdRole) << QVariant(5u);
        QTest::newRow("event instanceId") << events << 0 << int(InstanceIdRole) << QVariant(0u);
        QTest::newRow("event version") << events << 0 << int(VersionRole) << QVariant(1u);
        QTest::newRow("event isEvent") << events << 0 << int(IsEventRole) << QVariant(true);
        QTest::newRow("event isUser") << events << 0 << int(IsUserRole) << QVariant(true);
        QTest::newRow("event isString") << events << 0 << int(IsStringRole) << QVariant(false);

        // Conditions have no id to take apart. The roles worked out from an id still answer, with
        // a typed 0 or false, while name, a plain field, gives an invalid variant.
        const QString conditions = "channelAlerts.alerts[0].conditions";
        QTest::newRow("no id: baseId") << conditions << 0 << int(BaseIdRole) << QVariant(0u);
        QTest::newRow("no id: instanceId")
            << conditions << 0 << int(InstanceIdRole) << QVariant(0u);
        QTest::newRow("no id: version") << conditions << 0 << int(VersionRole) << QVariant(0u);
        QTest::newRow("no id: isEvent") << conditions << 0 << int(IsEventRole) << QVariant(false);
        QTest::newRow("no id: isUser") << conditions << 0 << int(IsUserRole) << QVariant(false);
        QTest::newRow("no id: name") << conditions << 0 << int(NameRole) << QVariant();
    }
    void rowValues()
    {
        QFETCH(QString, path);
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        auto model = makeModel(path);
        QVERIFY(model->valid());
        const QVariant value = model->data(model->index(row), role);
        QCOMPARE(value, expected);
        // QVariant equality converts between number types, so 2u would equal a signed 2. Comparing
        // the meta types pins down the exact type QML receives.
        QCOMPARE(value.metaType(), expected.metaType());
    }

    void mapsFilledByRoleNamesOnly()
    {
        // Valid before the root is set would never come: set the path first, then call data
        // with the maps still empty by using a model that never became valid.
        ConfigChannelListModel model;
        // The reverse of the order in makeModel: the path is set while there is no root, so the
        // model has no rows and the read below gives nothing.
        model.set_path("userChannels.channels");
        QCOMPARE(model.data(model.index(0), NameRole), QVariant());
        model.setRoot(p->clientRoot()); // becoming valid fills the maps
        // The index is fetched again because the earlier one was taken while the model had no
        // rows. No call to roleNames() comes before this read, so setRoot() alone must have made
        // the roles usable.
        QCOMPARE(model.data(model.index(0), NameRole), QVariant("Oil margin"));
    }

    void editsArriveUnderBothNumberings()
    {
        auto model = makeModel("userChannels.channels");
        QSignalSpy base(model.get(), &QAbstractItemModel::dataChanged);
        // The class has a dataChanged signal of its own beside the inherited one. The two spies
        // need the class-qualified names to tell them apart.
        QSignalSpy own(model.get(), &ConfigChannelListModel::dataChanged);
        p->modify(ConfigurationCommand::Edit, "userChannels.channels[1].name", "Fuel left",
                  ConfigurationPresenter::Client);
        QCOMPARE(base.count(), 1);
        QCOMPARE(own.count(), 1);
        QCOMPARE(base.at(0).at(0).toModelIndex().row(), 1);
        // One edit of the name is reported as 259 in the base numbering and as NameRole in the
        // channel numbering; the third signal argument carries the roles.
        QCOMPARE(base.at(0).at(2).value<QList<int>>(), QList<int> { 259 });
        QCOMPARE(own.at(0).at(2).value<QList<int>>(), QList<int> { int(NameRole) });
        QCOMPARE(model->data(model->index(1), NameRole), QVariant("Fuel left"));

        // The base's path role passes through unchanged.
        p->modify(ConfigurationCommand::Append, "userChannels.channels",
                  QVariantMap { { "name", "Brake bias" } }, ConfigurationPresenter::Client);
        QCOMPARE(own.count(), 2);
        // In the channel numbering 256 also stands for channelId, so a receiver of this signal has
        // to expect 256 after an append as well.
        QCOMPARE(own.at(1).at(2).value<QList<int>>(), QList<int> { 256 });
        // The document starts with two channels, so the appended one becomes row 2.
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->data(model->index(2), NameRole), QVariant("Brake bias"));
    }
};

QTEST_GUILESS_MAIN(TestConfigChannelListModel)
#include "tst_configchannellistmodel.moc"
