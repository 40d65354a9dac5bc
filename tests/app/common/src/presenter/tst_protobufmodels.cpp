/*
 * Exercises two Qt models over protobuf messages, a list model for one repeated field and a
 * property map for the fields of a single message, and checks their values, roles and signals.
 * Data goes from message to model through setMessage; one test also sends it back, from a QML
 * assignment into the message. Tests build their own models, so they share only the schema member
 * and don't depend on running order. Spies are attached at chosen points, because the expected
 * counts cover just what happens after that.
 */
#include "messages_halvoran.pb.h"
#include "protobuflistmodel.h"
#include "protobufmapmodel.h"
#include "testschema.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

class TestProtobufModels : public QObject
{
    Q_OBJECT

    zktest::TestSchema schema;

    // Values differ by row so that a mixed-up index shows: i = 2 gives "Map 2", channel 502 and a
    // column count of 3.
    static std::shared_ptr<api::TableChannels> tableChannels()
    {
        auto channels = std::make_shared<api::TableChannels>();
        for (int i = 0; i < 3; ++i) {
            api::TableChannel *c = channels->add_tablechannels();
            c->set_name(("Map " + std::to_string(i)).c_str());
            c->set_outputchannelid(500 + i);
            c->mutable_table()->set_columncount(i + 1);
        }
        return channels;
    }

    // Assigns a value to a key of the map the way a QML binding does.
    static void assignFromQml(QQmlEngine &engine, QObject *map, const QString &script)
    {
        // The name has to be bound before the expression is evaluated, and binding it again on a
        // later call replaces the earlier object.
        engine.rootContext()->setContextProperty("map", map);
        QQmlExpression expression(engine.rootContext(), nullptr, script);
        expression.evaluate();
        // Script errors are only recorded in the expression, so an assignment that threw would
        // otherwise go unnoticed. A failed check returns from this helper alone; the calling test
        // carries on.
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    }

private slots:
    void listRolesAndValues()
    {
        ProtobufListModel model;
        // Attached while the model is still empty, so the tester also follows the reset caused by
        // loading and reports inconsistencies as test failures.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy length(&model, &ProtobufListModel::lengthChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setMessage(tableChannels(), "tableChannels");
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.length(), 3);
        QCOMPARE(length.count(), 1);
        QCOMPARE(model.rowCount(), 3);

        // Every singular field has a role, the message-typed table included.
        const QHash<int, QByteArray> roles = model.roleNames();
        // Role numbers start at Qt::UserRole (256) and follow the field order.
        QCOMPARE(roles.size(), 3);
        QCOMPARE(roles.value(256), QByteArray("name"));
        QCOMPARE(roles.value(257), QByteArray("outputChannelId"));
        QCOMPARE(roles.value(258), QByteArray("table"));

        QCOMPARE(model.data(model.index(1), 256), QVariant("Map 1"));
        QCOMPARE(model.data(model.index(2), 257), QVariant(502u));
        const QVariant table = model.data(model.index(2), 258);
        // A nested message arrives as a hash keyed by field name; row 2 was built with i + 1 = 3
        // columns.
        QCOMPARE(table.metaType(), QMetaType::fromType<QVariantHash>());
        QCOMPARE(table.toHash().value("columnCount").toInt(), 3);
        // Three misses that must give an invalid QVariant: one past the last role, a role below
        // the first, and one past the last row.
        QVERIFY(!model.data(model.index(1), 259).isValid());
        QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(model.index(3), 256).isValid());

        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.length(), 0);
        // The first change was 0 to 3 on loading, the second is 3 to 0 on clearing.
        QCOMPARE(length.count(), 2);
        QVERIFY(model.roleNames().isEmpty());
        QVERIFY(!model.data(model.index(0), 256).isValid());
    }

    void repeatedElementFieldsGetNoRole()
    {
        // Leaf: name, enabled, colour, value, repeated values, id.
        auto sample = schema.make("Sample");
        const auto *list = sample->GetDescriptor()->FindFieldByName("list");
        // The new element belongs to sample, so leaf is usable only while sample lives.
        google::protobuf::Message *leaf = sample->GetReflection()->AddMessage(sample.get(), list);
        leaf->GetReflection()->SetEnumValue(leaf, leaf->GetDescriptor()->FindFieldByName("colour"),
                                            2);
        ProtobufListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMessage(sample, "list");
        const QHash<int, QByteArray> roles = model.roleNames();
        // Six fields less the repeated one leave five roles. The skipped field uses up no number,
        // so id follows value directly at 260.
        QCOMPARE(roles.size(), 5);
        QCOMPARE(roles.value(258), QByteArray("colour"));
        QCOMPARE(roles.value(259), QByteArray("value"));
        QCOMPARE(roles.value(260), QByteArray("id"));
        QVERIFY(!roles.values().contains("values"));
        QCOMPARE(model.data(model.index(0), 258), QVariant(2));
    }

    void listFieldNotFound_data()
    {
        // The column name must match the QFETCH variable. Both rows expect the same outcome,
        // whether the name is unknown or belongs to a field that isn't repeated.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("no such field") << QByteArray("tables");
        QTest::newRow("singular field") << QByteArray("version");
    }
    void listFieldNotFound()
    {
        QFETCH(QByteArray, name);
        ProtobufListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A successful load comes first so that the failing one has rows and roles to drop. The
        // spy is created afterwards and counts only the second reset.
        model.setMessage(tableChannels(), "tableChannels");
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Must be registered before the call that warns; the test also fails if this exact text
        // never appears.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Could not find repeated field: " + name));
        model.setMessage(tableChannels(), name.constData());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.length(), 0);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.roleNames().isEmpty());
    }

    void mapLoadsScalarFields()
    {
        auto props = std::make_shared<api::ChannelProperties>();
        props->set_name("Oil pressure");
        props->set_displaymax(10.5f);
        props->set_interpolate(true);
        ProtobufMapModel map;
        QSignalSpy valid(&map, &ProtobufMapModel::validChanged);
        map.setMessage(props);
        QVERIFY(map.valid());
        QCOMPARE(valid.count(), 1);
        QCOMPARE(map.value("name"), QVariant("Oil pressure"));
        QCOMPARE(map.value("displayMax"), QVariant(10.5f));
        QCOMPARE(map.value("interpolate"), QVariant(true));
        // The id was never set, yet its key exists and holds the protobuf default; a missing key
        // would give an invalid QVariant.
        QCOMPARE(map.value("id"), QVariant(0u));

        // Message-typed fields get no key.
        auto channel = std::make_shared<api::TableChannel>();
        channel->set_name("Boost");
        map.setMessage(channel);
        QVERIFY(!map.contains("table"));
        QCOMPARE(map.value("name"), QVariant("Boost"));
        // Keys of the earlier message stay.
        QVERIFY(map.contains("displayMax"));

        map.setMessage(nullptr);
        QVERIFY(!map.valid());
        // Still only two changes: swapping props for channel kept the map valid and emitted
        // nothing, so the second comes from the null message.
        QCOMPARE(valid.count(), 2);
    }

    void mapWritesQmlAssignments()
    {
        auto props = std::make_shared<api::ChannelProperties>();
        props->set_displaymax(10.5f);
        ProtobufMapModel map;
        map.setMessage(props);
        QSignalSpy edited(&map, &ProtobufMapModel::userEdited);
        QQmlEngine engine;
        assignFromQml(engine, &map, "map.displayMax = 42.25");
        QCOMPARE(edited.count(), 1);
        // The test's own pointer sees the write, so the map edits the message it was given and not
        // a copy. 42.25 is exact as a float, so narrowing the QML number loses nothing.
        QCOMPARE(props->displaymax(), 42.25f);
        QCOMPARE(edited.at(0).at(0).value<std::shared_ptr<google::protobuf::Message>>().get(),
                 props.get());

        // A key left by an earlier message is no field of this one: a warning, nothing written.
        auto other = std::make_shared<api::TableChannel>();
        other->set_name("Boost");
        // Reusing the map matters here: displayMax survives from props, although TableChannel has
        // no such field.
        map.setMessage(other);
        QTest::ignoreMessage(QtWarningMsg, "Could not find field: displayMax");
        assignFromQml(engine, &map, "map.displayMax = 1");
        // The count stays at 1 from the first assignment, so a rejected write emits no userEdited.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(other->name(), "Boost");
    }

    void mapDataProperty()
    {
        ProtobufMapModel map;
        QQmlPropertyMap other;
        QSignalSpy data(&map, &ProtobufMapModel::dataChanged);
        // Returns true only when the pointer changes; setting the same one again returns false and
        // emits nothing.
        QVERIFY(map.set_data(&other));
        QVERIFY(!map.set_data(&other));
        QCOMPARE(data.count(), 1);
        QCOMPARE(map.data(), &other);
        // Validity follows the message, so setting data alone leaves it false.
        QVERIFY(!map.valid());
    }
};

// Supplies a main() with the application object that the QML engine needs. The moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestProtobufModels)
#include "tst_protobufmodels.moc"
