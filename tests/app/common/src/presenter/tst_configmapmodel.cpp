/*
 * Tests a model that searches a repeated field for the element whose key field equals a given key,
 * then shows that element's path, its plain fields as a property map, and the length of the list.
 * Each test starts from a new presenter loaded with the fixture document. Models hang on the
 * presenter's client root and edits go through the same presenter, so the tests see how a model
 * reacts to change notifications. Results are compared directly after an edit, so notifications
 * must arrive synchronously. Only deferred deletions have to be flushed by hand.
 */
#include "configmapmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;
const QString Channels = QStringLiteral("userChannels.channels");

// The null receiver stands for every object with a pending deleteLater(). No event loop runs
// between the steps of a test, so a check that a map is gone, or has survived, means something
// only after this call.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestConfigMapModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Addresses the Client root, the one makeModel() attaches its models to; an edit sent to
    // another root would not reach them.
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }
    std::unique_ptr<ConfigMapModel> makeModel(const QString &path, const QString &keyField,
                                              const QVariant &key)
    {
        auto model = std::make_unique<ConfigMapModel>();
        model->set_path(path);
        model->set_keyField(keyField);
        model->set_key(key);
        // The root comes last, so path, key field and key are already in place when the model
        // first has a document to search. failures() uses the opposite order, with the root first.
        model->setRoot(p->clientRoot());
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
        // The presenter is destroyed before the flush, so that deletions it may post on the way
        // out are carried out before the next test starts.
        p.reset();
        flushDeferredDeletes();
    }

    // Numeric keys match by value, not by type: the int and double forms of 0x10000007 must both
    // find the uint id of channels[0]. The uint and text rows match index 1, which shows that the
    // search goes past the first element.
    void matching_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("dataPath");
        QTest::addColumn<QString>("name");

        QTest::newRow("uint key") << Channels << "id" << QVariant(0x10030009u) << Channels + "[1]"
                                  << "Fuel used";
        QTest::newRow("int key for a uint field")
            << Channels << "id" << QVariant(int(0x10000007)) << Channels + "[0]"
            << "Oil margin";
        QTest::newRow("double key for a uint field")
            << Channels << "id" << QVariant(double(0x10000007)) << Channels + "[0]"
            << "Oil margin";
        QTest::newRow("text key") << "tableChannels.tableChannels"
                                  << "name" << QVariant("Ignition")
                                  << "tableChannels.tableChannels[1]"
                                  << "Ignition";
    }
    void matching()
    {
        QFETCH(QString, path);
        QFETCH(QString, keyField);
        QFETCH(QVariant, key);
        QFETCH(QString, dataPath);
        QFETCH(QString, name);
        auto model = makeModel(path, keyField, key);
        QVERIFY(model->valid());
        QVERIFY(!model->missingKey());
        QCOMPARE(model->dataPath(), dataPath);
        // The length counts the whole list and not the matches, so it is 2 whether index 0 or
        // index 1 matched.
        QCOMPARE(model->length(), 2);
        QCOMPARE(model->data()->value("name"), QVariant(name));
    }

    // The map holds only the plain fields of the matched element. Here these are name and
    // outputChannelId, which makes two keys; the sub-message table gets neither a key of its own
    // nor prefixed keys for its fields.
    void plainFieldsOnly()
    {
        auto model = makeModel("tableChannels.tableChannels", "name", "Fuel");
        QQmlPropertyMap *map = model->data();
        QCOMPARE(map->keys().size(), 2);
        QCOMPARE(map->value("outputChannelId"), QVariant(500u));
        QVERIFY(!map->contains("table"));

        // The path may itself pass through an indexed element. The int key 12 is found in the
        // second condition of the first alert.
        auto conditions = makeModel("channelAlerts.alerts[0].conditions", "channelId", 12);
        QCOMPARE(conditions->dataPath(), QStringLiteral("channelAlerts.alerts[0].conditions[1]"));
        QCOMPARE(conditions->data()->value("comparison"), QVariant(0));
    }

    // The key is the decimal text "268435463" of an id that does exist in the list, so a
    // comparison by string conversion would wrongly find it. A model that has never matched is
    // invalid and has no map, while missingKey tells that the list was there to be searched.
    void textNeverMatchesNumber()
    {
        auto model = makeModel(Channels, "id", QString::number(0x10000007));
        QVERIFY(!model->valid());
        QVERIFY(model->missingKey());
        QVERIFY(!model->data());
    }

    // After the append, indexes 0 and 2 carry the same id. The name tells which was taken: "Oil
    // margin" belongs to index 0 and "Copy" to index 2.
    void lowerIndexWins()
    {
        run(ConfigurationCommand::Append, Channels,
            QVariantMap { { "id", 0x10000007u }, { "name", "Copy" } });
        auto model = makeModel(Channels, "id", 0x10000007u);
        QCOMPARE(model->length(), 3);
        QCOMPARE(model->dataPath(), Channels + "[0]");
        QCOMPARE(model->data()->value("name"), QVariant("Oil margin"));
    }

    // Losing the match does not make the model invalid. missingKey and length follow the list,
    // while valid, dataPath and data go on describing the last match, so dataPath still ends in
    // [1] although just one element is left.
    void matchedElementRemoved()
    {
        auto model = makeModel(Channels, "id", 0x10030009u);
        QPointer<QQmlPropertyMap> map = model->data();
        QSignalSpy missing(model.get(), &ConfigMapModel::missingKeyChanged);
        QSignalSpy length(model.get(), &ConfigMapModel::lengthChanged);
        run(ConfigurationCommand::Remove, Channels + "[1]");
        QCOMPARE(missing.count(), 1);
        QVERIFY(model->missingKey());
        QVERIFY(model->valid());
        QCOMPARE(model->dataPath(), Channels + "[1]");
        QCOMPARE(length.count(), 1);
        QCOMPARE(model->length(), 1);
        // Had the removal scheduled the map for deletion, this flush would delete it and the
        // QPointer would become null.
        flushDeferredDeletes();
        QVERIFY(map);
        QCOMPARE(model->data(), map.data());

        // The key found again.
        model->set_key(0x10000007u);
        QVERIFY(!model->missingKey());
        QCOMPARE(model->dataPath(), Channels + "[0]");
        // And lost again by a new key.
        model->set_key(42);
        QVERIFY(model->missingKey());
        QVERIFY(model->valid());
        QCOMPARE(model->dataPath(), Channels + "[0]");
    }

    // Removing an element above the list frees the table that holds it; the model keeps showing
    // its last match, and every later refresh resolves afresh, never through the freed table
    // (without that, the sanitizer build fails at the pathResolved call below).
    void ancestorRemovedThenEditBelow()
    {
        const QString rows = QStringLiteral("tableChannels.tableChannels[0].table.rows");
        // The key field is itself a list, so the key is a QVariantList that is compared as a whole
        // with the columns of each row.
        auto model = makeModel(rows, "columns", QVariantList { 0.0, 1.0, 2.0 });
        QVERIFY(model->valid());
        QCOMPARE(model->dataPath(), rows + "[0]");
        QCOMPARE(model->length(), 2);

        run(ConfigurationCommand::Remove, "tableChannels.tableChannels[0]");
        QVERIFY(model->valid());
        QVERIFY(!model->missingKey());
        QCOMPARE(model->dataPath(), rows + "[0]");

        // The second channel moved up: its first row is 100, 101, 102, 103. QML may call the
        // public pathResolved itself; the refresh it runs looks at the new element.
        emit model->pathResolved();
        QVERIFY(model->valid());
        QVERIFY(model->missingKey());
        // Changes row 1 only. The refresh still finds no row equal to 0, 1, 2, and row 0 keeps the
        // values that the next key matches.
        run(ConfigurationCommand::Edit, rows + "[1].columns[0]", 7.0);
        QVERIFY(model->missingKey());
        model->set_key(QVariantList { 100.0, 101.0, 102.0, 103.0 });
        QVERIFY(!model->missingKey());
        QCOMPARE(model->dataPath(), rows + "[0]");
    }

    void editsRefresh()
    {
        auto model = makeModel(Channels, "id", 0x10000007u);
        QSignalSpy data(model.get(), &ConfigMapModel::dataChanged);
        run(ConfigurationCommand::Edit, Channels + "[0].units", "kPa");
        QCOMPARE(data.count(), 1);
        // The map is fetched again after the edit because a refresh puts another map object in
        // place, as ownMapReplacedOnRefresh() shows.
        QCOMPARE(model->data()->value("units"), QVariant("kPa"));
        // Not below the path: nothing.
        run(ConfigurationCommand::Edit, "userChannels.events[0].name", "Pit exit");
        QCOMPARE(data.count(), 1);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<QString>("message");

        QTest::newRow("singular field") << "tableChannels.version"
                                        << "id"
                                        << "ConfigMapModel must point at a repeated field";
        QTest::newRow("unknown key field")
            << Channels << "identifier"
            << "Failed to get key field descriptor, invalid key name?";
        // The elements of columnHeaders are plain numbers without fields, so a key field cannot be
        // looked up and the message is the same as for an unknown name.
        QTest::newRow("list of plain values")
            << "tableChannels.tableChannels[0].table.columnHeaders"
            << "id"
            << "Failed to get key field descriptor, invalid key name?";
        QTest::newRow("no such field") << "userChannels.nothing"
                                       << "id"
                                       << "";
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(QString, keyField);
        QFETCH(QString, message);
        ConfigMapModel model;
        model.setRoot(p->clientRoot());
        model.set_keyField(keyField);
        model.set_key(1);
        // Must be set up before set_path(), the call that completes the settings and logs the
        // message. QTest also fails the test if the announced message never comes.
        if (!message.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        model.set_path(path);
        QVERIFY(!model.valid());
        QCOMPARE(model.length(), 0);
        // A path or key field that cannot be used is reported through valid alone; missingKey is
        // kept for a usable list without a match.
        QVERIFY(!model.missingKey());
    }

    void clearOrder()
    {
        auto model = makeModel(Channels, "id", 42);
        QVERIFY(model->missingKey());
        model->set_key(0x10000007u);
        QStringList order;
        connect(model.get(), &ConfigMapModel::validChanged, this, [&] { order << "valid"; });
        connect(model.get(), &ConfigMapModel::dataPathChanged, this, [&] { order << "dataPath"; });
        connect(model.get(), &ConfigMapModel::missingKeyChanged, this, [&] { order << "missing"; });
        connect(model.get(), &ConfigMapModel::lengthChanged, this, [&] { order << "length"; });
        // A key without a match after a successful one changes missingKey and nothing else. Path,
        // validity and length stay, so their signals must stay silent.
        model->set_key(42);
        QCOMPARE(order, QStringList { "missing" });
        order.clear();
        // Detaching the root resets all four properties, and the order of their signals is part of
        // what callers can rely on.
        model->setRoot(nullptr);
        QCOMPARE(order, (QStringList { "valid", "dataPath", "missing", "length" }));
        QVERIFY(model->data()); // the map stays
    }

    void ownMapReplacedOnRefresh()
    {
        auto model = makeModel(Channels, "id", 0x10000007u);
        // Created without a parent, so its deletion can come only from the model, which disposes
        // of the map it replaces even when that map was handed in.
        QPointer<QQmlPropertyMap> own = new QQmlPropertyMap;
        QVERIFY(model->set_data(own));
        run(ConfigurationCommand::Edit, Channels + "[0].name", "Oil");
        QVERIFY(model->data() != own.data());
        flushDeferredDeletes();
        QVERIFY(!own);
    }

    void documentReplaced()
    {
        auto model = makeModel(Channels, "id", 0x10000007u);
        auto other = zktest::modelDocument();
        other->mutable_userchannels()->mutable_channels(0)->set_name("Replaced");
        // The model is not touched here: it must follow the new document by itself and find the id
        // again, with only the name of channel 0 changed.
        p->setBinaryClientConfiguration(other);
        QCOMPARE(model->data()->value("name"), QVariant("Replaced"));
    }
};

QTEST_GUILESS_MAIN(TestConfigMapModel)
#include "tst_configmapmodel.moc"
