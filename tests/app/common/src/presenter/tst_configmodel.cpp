/*
 * Tests a model that turns the message at a path into a flat property map and rebuilds it when the
 * presenter reports a change near that path. Each test loads the fixture document into a new
 * presenter, and models and edits normally share its client root. Many checks count dataChanged
 * signals, because the question is which edits reach which models: copying a message, editing one
 * field and changing a list each reach a different range of paths. A model that loses its path or
 * root becomes invalid but keeps its last map.
 */
#include "configmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;

// Runs the deleteLater() calls still pending on any object. The ownership tests call it before
// looking at a QPointer, since a map that is merely scheduled for deletion would still look alive.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestConfigModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Gives the live client document, so that a test can compare what is stored with what a model
    // shows. The cast is unchecked and relies on the client root holding this message type; the
    // presenter must exist and have a document loaded.
    api::HalvoranClientConfig &doc()
    {
        return *static_cast<api::HalvoranClientConfig *>(p->clientRoot()->message());
    }
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }
    std::unique_ptr<ConfigModel> makeModel(const QString &path)
    {
        auto model = std::make_unique<ConfigModel>();
        // The root is set before the path, so a path is resolved against a loaded document as soon
        // as it is given.
        model->setRoot(p->clientRoot());
        model->set_path(path);
        return model;
    }

private slots:
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(zktest::modelDocument());
    }
    void cleanup()
    {
        // Destroying the presenter first lets the flush also handle deletions posted during its
        // destruction, so none carry over into the next test.
        p.reset();
        flushDeferredDeletes();
    }

    // A field of a sub-message appears under the sub-message's name, an underscore and its own
    // name: numericalConfig.channelId becomes numericalConfig_channelId. The sub-message itself
    // gets no key, which is what the absent lists check.
    void keys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("present");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("window") << "windows[0]"
                                << QVariantMap { { "layout", "quad" },
                                                 { "splits_vsplit", 0.0 },
                                                 { "splits_quadBottomLeft", 0.0 } }
                                << QStringList { "splits", "panels" };
        QTest::newRow("component with sub-messages")
            << "gridGroups[0].gridViews[0].components[1]"
            << QVariantMap { { "type", 1 },
                             { "splitRatio", 0.5 },
                             { "numericalConfig_channelId", 101u },
                             { "numericalConfig_customLabel", QString() },
                             { "timePlot_channelId3", 0u },
                             { "xyPlot_showYAxis", false } }
            << QStringList { "numericalConfig", "timePlot" };
        // Below a sub-message, repeated fields are dropped whether they hold plain values or
        // messages. In the next row the path ends at the table itself, and there columnHeaders
        // does appear as a list, while rows, a list of messages, is still left out.
        QTest::newRow("repeated sub-fields left out")
            << "tableChannels.tableChannels[1]"
            << QVariantMap { { "name", "Ignition" },
                             { "outputChannelId", 501u },
                             { "table_columnCount", 4u } }
            << QStringList { "table", "table_columnHeaders", "table_rows" };
        QTest::newRow("plain lists as lists")
            << "tableChannels.tableChannels[0].table"
            << QVariantMap { { "columnHeaders", QVariantList { 10.0, 11.0, 12.0 } },
                             { "rowCount", 2u } }
            << QStringList { "rows" };
        QTest::newRow("whole document")
            << "" << QVariantMap { { "tableChannels_version", 0u }, { "math_version", 0u } }
            << QStringList { "gridGroups", "windows", "math" };
        // The slash addresses the same message as the empty path.
        QTest::newRow("whole document by slash")
            << "/" << QVariantMap { { "tableChannels_version", 0u } } << QStringList {};
    }
    void keys()
    {
        QFETCH(QString, path);
        QFETCH(QVariantMap, present);
        QFETCH(QStringList, absent);
        auto model = makeModel(path);
        QVERIFY(model->valid());
        QQmlPropertyMap *map = model->data();
        QVERIFY(map);
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            QVERIFY2(map->contains(it.key()), qPrintable(it.key()));
            QCOMPARE(map->value(it.key()), it.value());
            // QVariant treats numbers of different types as equal, so an int 101 would pass for
            // 101u. Comparing the types as well pins down what QML receives.
            QCOMPARE(map->value(it.key()).metaType(), it.value().metaType());
        }
        for (const QString &key : absent)
            QVERIFY2(!map->contains(key), qPrintable(key));
    }

    // Building the map has a side effect on the document: to offer the keys of a sub-message that
    // is not set, the model creates it. After a model was built on a component, has_timeplot()
    // therefore no longer tells whether a time plot had been configured.
    void absentSubMessageIsCreated()
    {
        QVERIFY(!doc().gridgroups(0).gridviews(0).components(1).has_timeplot());
        auto model = makeModel("gridGroups[0].gridViews[0].components[1]");
        QVERIFY(model->data()->contains("timePlot_showXAxis"));
        QVERIFY(doc().gridgroups(0).gridviews(0).components(1).has_timeplot());
    }

    // Copying a component over components[1] notifies that path: the models on it, on its two
    // levels above and below it rebuild; siblings, unrelated paths and the document do not.
    void dataNotificationReach_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rebuilt");

        const QString c = "gridGroups[0].gridViews[0].components";
        QTest::newRow("same") << c + "[1]" << true;
        QTest::newRow("parent list element") << "gridGroups[0].gridViews[0]" << true;
        QTest::newRow("grandparent") << "gridGroups[0]" << true;
        QTest::newRow("below") << c + "[1].numericalConfig" << true;
        QTest::newRow("sibling element") << c + "[2]" << false;
        QTest::newRow("unrelated") << "gridGroups[1]" << false;
        // The document lies three levels above components[1], out of reach here.
        // wholeDocumentModel() shows that edits closer to the top pass it by as well.
        QTest::newRow("whole document") << "" << false;
    }
    void dataNotificationReach()
    {
        QFETCH(QString, path);
        QFETCH(bool, rebuilt);
        auto model = makeModel(path);
        QSignalSpy spy(model.get(), &ConfigModel::dataChanged);
        // For this command the path names the source and the value names the destination, so
        // components[0] is copied over components[1].
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[0].gridViews[0].components[0]",
            "gridGroups[0].gridViews[0].components[1]");
        QCOMPARE(spy.count(), rebuilt ? 1 : 0);
        // The copied value is 0.25; before the copy components[1] had 0.5, as the rows of
        // keys_data() show.
        if (path == "gridGroups[0].gridViews[0].components[1]")
            QCOMPARE(model->data()->value("splitRatio"), QVariant(0.25));
    }

    // The two levels are counted from the edited field, not from the message that holds it. From
    // customLabel, numericalConfig is one level up and components[1] is two, while gridViews[0] is
    // the third and gridGroups[0] the fourth, so neither rebuilds.
    void editReachesTwoLevelsDown()
    {
        auto component = makeModel("gridGroups[0].gridViews[0].components[1]");
        auto grid = makeModel("gridGroups[0].gridViews[0]");
        auto group = makeModel("gridGroups[0]");
        QSignalSpy componentSpy(component.get(), &ConfigModel::dataChanged);
        QSignalSpy gridSpy(grid.get(), &ConfigModel::dataChanged);
        QSignalSpy groupSpy(group.get(), &ConfigModel::dataChanged);
        run(ConfigurationCommand::Edit,
            "gridGroups[0].gridViews[0].components[1].numericalConfig.customLabel", "Oil");
        QCOMPARE(componentSpy.count(), 1);
        QCOMPARE(gridSpy.count(), 0);
        QCOMPARE(groupSpy.count(), 0);
        QCOMPARE(component->data()->value("numericalConfig_customLabel"), QVariant("Oil"));
    }

    // A call without a context item behaves as one from a view with its context; the root is
    // chosen by the type alone, and a call that names none addresses the Function root.
    void callWithoutContextReachesTheModelOfItsRoot_data()
    {
        QTest::addColumn<bool>("namesClient");
        QTest::newRow("Client root named") << true;
        QTest::newRow("no root named: Function") << false;
    }
    void callWithoutContextReachesTheModelOfItsRoot()
    {
        QFETCH(bool, namesClient);
        auto model = makeModel("gridGroups[0].gridViews[0].components[1].numericalConfig");
        QSignalSpy spy(model.get(), &ConfigModel::dataChanged);
        const QVariant before = model->data()->value("customLabel");
        const QString path = "gridGroups[0].gridViews[0].components[1].numericalConfig.customLabel";
        if (namesClient)
            p->modify(ConfigurationCommand::Edit, path, QStringLiteral("Oil"), Client);
        else
            p->modify(ConfigurationCommand::Edit, path, QStringLiteral("Oil"));
        QCOMPARE(spy.count(), namesClient ? 1 : 0);
        QCOMPARE(model->data()->value("customLabel"),
                 namesClient ? QVariant(QStringLiteral("Oil")) : before);
        // Reads the stored message too, because a silent model alone would not rule out that the
        // edit had changed the Client document without a notification.
        QCOMPARE(
            QString::fromStdString(
                doc().gridgroups(0).gridviews(0).components(1).numericalconfig().customlabel()),
            namesClient ? QStringLiteral("Oil") : before.toString());
    }

    // Append and Remove reach models on an element of the list or below one, even if that element
    // did not move. The message holding the list is not rebuilt, and its map has no entry for a
    // list of messages that could go stale.
    void rowNotifications_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rebuilt");

        const QString c = "gridGroups[0].gridViews[0].components";
        QTest::newRow("element of the list") << c + "[0]" << true;
        QTest::newRow("below an element") << c + "[0].numericalConfig" << true;
        QTest::newRow("holder of the list") << "gridGroups[0].gridViews[0]" << false;
        QTest::newRow("other list") << "gridGroups[0]" << false;
    }
    void rowNotifications()
    {
        QFETCH(QString, path);
        QFETCH(bool, rebuilt);
        auto model = makeModel(path);
        QSignalSpy spy(model.get(), &ConfigModel::dataChanged);
        run(ConfigurationCommand::Append, "gridGroups[0].gridViews[0].components");
        QCOMPARE(spy.count(), rebuilt ? 1 : 0);
        run(ConfigurationCommand::Remove, "gridGroups[0].gridViews[0].components[3]");
        // The spy is not cleared between the two commands, so 2 is the sum of one rebuild for the
        // append and one for the removal.
        QCOMPARE(spy.count(), rebuilt ? 2 : 0);
    }

    // Removing the element at the path makes the model invalid, unlike ConfigMapModel, which stays
    // valid after its match is removed. The map stays in place, so bindings in QML still read the
    // last values.
    void removedPathKeepsTheLastMap()
    {
        auto model = makeModel("gridGroups[1]");
        QSignalSpy valid(model.get(), &ConfigModel::validChanged);
        QPointer<QQmlPropertyMap> map = model->data();
        QCOMPARE(map->value("name"), QVariant("Chassis"));
        run(ConfigurationCommand::Remove, "gridGroups[1]");
        QVERIFY(!model->valid());
        QCOMPARE(valid.count(), 1);
        // Shows that the removal did not schedule the map for deletion either.
        flushDeferredDeletes();
        QVERIFY(map);
        QCOMPARE(model->data(), map.data());
        QCOMPARE(map->value("name"), QVariant("Chassis"));
    }

    void wholeDocumentModel()
    {
        auto model = makeModel("");
        QSignalSpy spy(model.get(), &ConfigModel::dataChanged);
        run(ConfigurationCommand::Edit, "tableChannels.version", 4);
        run(ConfigurationCommand::Append, "gridGroups");
        // The map of the whole document is stale at this point: the stored version is 4, but
        // neither the edit nor the append caused a rebuild.
        QCOMPARE(spy.count(), 0);
        // Both paths mean the whole document, but the text differs, so this counts as a path
        // change and forces the rebuild that picks up version 4.
        model->set_path("/");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(model->data()->value("tableChannels_version"), QVariant(4u));
        // Loading a document does rebuild this model, and the version returns to the fixture's 0.
        p->setBinaryClientConfiguration(zktest::modelDocument());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(model->data()->value("tableChannels_version"), QVariant(0u));
    }

    void mapsReplacedAndOwned()
    {
        auto model = makeModel("windows[0]");
        QPointer<QQmlPropertyMap> first = model->data();
        // Maps built by the model are its children, so they are deleted with it at the latest.
        QCOMPARE(first->parent(), model.get());
        // A map handed in from outside is not owned, but is replaced the same way.
        QPointer<QQmlPropertyMap> own = new QQmlPropertyMap;
        QVERIFY(model->set_data(own));
        // Setting the map that is already in place reports no change.
        QVERIFY(!model->set_data(own));
        flushDeferredDeletes();
        QVERIFY(first); // set_data hands nothing away
        // The rebuild is what disposes of the map handed in. Code that passes its own map must not
        // keep a plain pointer to it beyond the next rebuild.
        run(ConfigurationCommand::Edit, "windows[0].layout", "single");
        QVERIFY(model->data() != own.data());
        QCOMPARE(model->data()->value("layout"), QVariant("single"));
        flushDeferredDeletes();
        QVERIFY(!own);
    }

    void rootChanges()
    {
        auto model = makeModel("windows[0]");
        QSignalSpy roots(model.get(), &ConfigModel::rootChanged);
        QSignalSpy valid(model.get(), &ConfigModel::validChanged);
        // The model already has this root, so setting it again must not emit a change.
        model->setRoot(p->clientRoot());
        QCOMPARE(roots.count(), 0);
        model->setRoot(nullptr);
        QCOMPARE(roots.count(), 1);
        QVERIFY(!model->valid());
        QCOMPARE(valid.count(), 1);
        QVERIFY(model->data()); // the last map stays
        // This spy is created after the root was taken away, so it counts only what follows. The
        // edit still changes the document, but a detached model must not react to it.
        QSignalSpy rebuilt(model.get(), &ConfigModel::dataChanged);
        run(ConfigurationCommand::Edit, "windows[0].layout", "single");
        QCOMPARE(rebuilt.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestConfigModel)
#include "tst_configmodel.moc"
