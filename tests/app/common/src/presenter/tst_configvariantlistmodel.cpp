/*
 * Checks a list model that turns a repeated message field of a configuration document into a list
 * of variant maps. Each test starts with a fresh presenter holding a small document, points the
 * model at a root and a path, then changes the document and counts signals. Changes come as
 * presenter commands, as signals emitted on the root by hand, or as a whole new document. A bad
 * path must make the model invalid yet leave its last list readable.
 */
#include "configurationpresenter.h"
#include "configvariantlistmodel.h"
#include "presenterfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

constexpr auto Client = ConfigurationPresenter::Client;
const QString ListPath = QStringLiteral("tableChannels.tableChannels");

// Builds "Map 0" and "Map 1" with output channels 500 and 501. Each also gets a table with one
// column header, which gives the tests a sub-message and a repeated scalar to aim at.
std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    for (int i = 0; i < 2; ++i) {
        api::TableChannel *c = doc->mutable_tablechannels()->add_tablechannels();
        c->set_name(("Map " + std::to_string(i)).c_str());
        c->set_outputchannelid(500 + i);
        c->mutable_table()->set_columncount(3);
        c->mutable_table()->add_columnheaders(1);
    }
    // The group gets no grid views, so "gridGroups[0].gridViews" is an existing but empty repeated
    // field.
    doc->add_gridgroups()->set_name("Engine");
    return doc;
}

QVariantMap entry(const QString &name, uint id)
{
    return { { "name", name }, { "outputChannelId", id } };
}

} // namespace

class TestConfigVariantListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;
    // The model watches a root it got from the presenter, so cleanup() drops the model first.
    std::unique_ptr<ConfigVariantListModel> model;

    ConfigRoot *root() const { return p->clientRoot(); }
    // Gives direct access to the loaded message, so a test can alter it without a command and its
    // signals. The cast relies on init() having loaded a HalvoranClientConfig.
    api::HalvoranClientConfig &doc() const
    {
        return *static_cast<api::HalvoranClientConfig *>(root()->message());
    }
    void run(ConfigurationCommand::Cmd cmd, const QString &path, const QVariant &value = {})
    {
        p->modify(cmd, path, value, Client);
    }

private slots:
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(document());
        model = std::make_unique<ConfigVariantListModel>();
    }
    void cleanup()
    {
        model.reset();
        p.reset();
    }

    void listsScalarFieldsOfEveryElement()
    {
        QSignalSpy list(model.get(), &ConfigVariantListModel::listChanged);
        QSignalSpy valid(model.get(), &ConfigVariantListModel::validChanged);
        QSignalSpy rootSpy(model.get(), &ConfigVariantListModel::rootChanged);
        QVERIFY(model->set_root(root()));
        QVERIFY(!model->set_root(root()));
        QCOMPARE(rootSpy.count(), 1);
        QVERIFY(!model->valid()); // no path yet
        QVERIFY(model->set_path(ListPath));
        QVERIFY(model->valid());
        // set_root() alone left the model invalid, so both counts come from the one set_path()
        // call.
        QCOMPARE(valid.count(), 1);
        QCOMPARE(list.count(), 1);
        // Repeated and message-typed fields are left out; keys in name order.
        const QVariantList expected { entry("Map 0", 500), entry("Map 1", 501) };
        QCOMPARE(model->list(), expected);
        QCOMPARE(model->list().at(0).toMap().keys(), (QStringList { "name", "outputChannelId" }));
        QCOMPARE(list.at(0).at(0).toList(), expected);
    }

    void followsCommands()
    {
        model->set_root(root());
        model->set_path(ListPath);
        QSignalSpy list(model.get(), &ConfigVariantListModel::listChanged);

        run(ConfigurationCommand::Edit, ListPath + "[1].name", "Fuel");
        QCOMPARE(list.count(), 1);
        QCOMPARE(model->list().at(1).toMap().value("name"), QVariant("Fuel"));

        run(ConfigurationCommand::Append, ListPath, QVariantMap { { "name", "Ign" } });
        QCOMPARE(list.count(), 2);
        QCOMPARE(model->list().size(), 3);
        // The appended map has no outputChannelId, so the field shows its protobuf default of 0.
        QCOMPARE(model->list().at(2), QVariant(entry("Ign", 0)));

        run(ConfigurationCommand::Remove, ListPath + "[0]");
        QCOMPARE(list.count(), 3);
        QCOMPARE(model->list().size(), 2);
        // Removing element 0 moves "Fuel" from index 1 to index 0.
        QCOMPARE(model->list().at(0).toMap().value("name"), QVariant("Fuel"));

        // A change inside an element's sub-message shows nothing new: no signal.
        run(ConfigurationCommand::Edit, ListPath + "[0].table.columnHeaders[0]", 9.0);
        run(ConfigurationCommand::TableResize, ListPath + "[0].table", QSize(5, 5));
        QCOMPARE(list.count(), 3);

        // Undoing the header edit changes nothing visible either.
        p->undo(nullptr);
        QCOMPARE(list.count(), 3);
        // "Ign" is at index 1 since the removal. The fourth signal shows that the model still
        // reacts after the silent changes.
        run(ConfigurationCommand::Edit, ListPath + "[1].outputChannelId", 9);
        QCOMPARE(list.count(), 4);
        QCOMPARE(model->list().at(1), QVariant(entry("Ign", 9)));
    }

    void notificationAtTextPrefixIsIgnored()
    {
        model->set_root(root());
        model->set_path(ListPath);
        QSignalSpy list(model.get(), &ConfigVariantListModel::listChanged);
        // No command is run, so the model keeps the old name until a signal makes it read again.
        doc().mutable_tablechannels()->mutable_tablechannels(0)->set_name("Changed quietly");
        // "tableChannels" is only the leading part of the list path, so neither signal may cause a
        // new read.
        emit root()->dataChanged("tableChannels");
        emit root()->endInsertRows("tableChannels");
        QCOMPARE(list.count(), 0);
        // A path below the list does cause one, and the quiet change then shows up.
        emit root()->dataChanged(ListPath + "[0].name");
        QCOMPARE(list.count(), 1);
        QCOMPARE(model->list().at(0).toMap().value("name"), QVariant("Changed quietly"));
    }

    void emptyListIsValid()
    {
        model->set_root(root());
        model->set_path("gridGroups[0].gridViews");
        QVERIFY(model->valid());
        QVERIFY(model->list().isEmpty());
    }

    void invalidTargets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("logs");
        QTest::newRow("repeated scalar") << ListPath + "[0].table.columnHeaders" << true;
        QTest::newRow("singular message") << "tableChannels" << true;
        QTest::newRow("no such field") << "tableChannels.tables" << true;
        // Only elements 0 and 1 exist, so index 5 gives no parent to look the field up in, and no
        // message is expected.
        QTest::newRow("no parent") << "tableChannels.tableChannels[5].table.rows" << false;
    }
    void invalidTargets()
    {
        QFETCH(QString, path);
        QFETCH(bool, logs);
        model->set_root(root());
        model->set_path(ListPath);
        QVERIFY(model->valid());
        const QVariantList last = model->list();
        QSignalSpy valid(model.get(), &ConfigVariantListModel::validChanged);
        QSignalSpy list(model.get(), &ConfigVariantListModel::listChanged);
        // The message has to be registered before set_path() prints it. A registered message that
        // does not come fails the test.
        if (logs)
            QTest::ignoreMessage(
                QtInfoMsg,
                "ConfigVariantListModel must point at a repeated field which is a message type");
        model->set_path(path);
        QVERIFY(!model->valid());
        QCOMPARE(valid.count(), 1);
        // The last list stays readable.
        QCOMPARE(list.count(), 0);
        QCOMPARE(model->list(), last);
    }

    void rootChangesAndDocuments()
    {
        model->set_root(root());
        model->set_path(ListPath);
        QSignalSpy list(model.get(), &ConfigVariantListModel::listChanged);

        // A new document is read at once.
        auto next = document();
        next->mutable_tablechannels()->mutable_tablechannels(0)->set_name("Reloaded");
        // The model keeps its root and path, so loading alone must make it read the list once.
        p->setBinaryClientConfiguration(next);
        QCOMPARE(list.count(), 1);
        QCOMPARE(model->list().at(0).toMap().value("name"), QVariant("Reloaded"));

        // Another root: the old one no longer reaches the model.
        ConfigRoot other(Client, "api", api::HalvoranClientConfig::descriptor()->file());
        QVERIFY(model->set_root(&other));
        QVERIFY(!model->valid()); // the other root holds no document
        run(ConfigurationCommand::Edit, ListPath + "[0].name", "Unseen");
        // Neither the switch to a root without a document nor the edit in the old root adds a
        // signal.
        QCOMPARE(list.count(), 1);
        other.setMessage(document());
        QVERIFY(model->valid());
        QCOMPARE(model->list().at(0).toMap().value("name"), QVariant("Map 0"));
    }
};

QTEST_GUILESS_MAIN(TestConfigVariantListModel)
#include "tst_configvariantlistmodel.moc"
