/*
 * Checks a list model that shows the values of one repeated plain field, chosen by a path into the
 * configuration document. Each test gets a fresh presenter holding the fixture document; run()
 * changes the document through that presenter, and the model follows by listening to the signals
 * of the client root. Changes to the field itself must arrive as row or data signals, whereas
 * changes to a list or table above it must make the model resolve its path again and reset.
 */
#include "configfieldlistmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;
const QString Headers = QStringLiteral("tableChannels.tableChannels[0].table.columnHeaders");

} // namespace

class TestConfigFieldListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Edits go through the presenter and not straight into the message, because the model learns
    // of a change from the root's signals.
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }
    std::unique_ptr<ConfigFieldListModel> makeModel(const QString &path)
    {
        auto model = std::make_unique<ConfigFieldListModel>();
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        model->setRoot(p->clientRoot());
        model->set_path(path);
        return model;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so a row that
    // removes channels does not affect the next.
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(zktest::modelDocument());
    }
    void cleanup() { p.reset(); }

    void valuesAndResolution_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QVariantList>("values");

        QTest::newRow("headers") << Headers << true << QVariantList { 10.0, 11.0, 12.0 };
        // Index -1 counts from the end and picks the last channel. The path has to end in the name
        // of a repeated field: a singular field, an element with an index and an empty path leave
        // the model invalid and without rows.
        QTest::newRow("negative index") << "tableChannels.tableChannels[-1].table.rowHeaders"
                                        << true << QVariantList { 0.0, 1.0 };
        QTest::newRow("singular field") << "tableChannels.version" << false << QVariantList {};
        QTest::newRow("element") << "windows[0]" << false << QVariantList {};
        QTest::newRow("empty") << "" << false << QVariantList {};
    }
    void valuesAndResolution()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(QVariantList, values);
        auto model = makeModel(path);
        QCOMPARE(model->valid(), valid);
        QCOMPARE(model->rowCount(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(model->data(model->index(i), Qt::DisplayRole), values[i]);
            QCOMPARE(model->data(model->index(i), Qt::EditRole), QVariant());
        }
        QCOMPARE(model->roleNames().value(Qt::DisplayRole), QByteArray("display"));
    }

    void rootChanges()
    {
        auto model = makeModel(Headers);
        QSignalSpy roots(model.get(), &ConfigFieldListModel::rootChanged);
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy valid(model.get(), &ConfigFieldListModel::validChanged);
        model->setRoot(p->clientRoot());
        QCOMPARE(roots.count(), 0);
        model->setRoot(nullptr);
        QCOMPARE(roots.count(), 1);
        QVERIFY(roots.at(0).at(0).value<ConfigRoot *>() == nullptr);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(valid.count(), 1);
        // Nothing connected any more.
        run(ConfigurationCommand::Append, Headers, 4.0);
        QCOMPARE(resets.count(), 1);
    }

    void editsAndAppends()
    {
        auto model = makeModel(Headers);
        zktest::ModelRecorder rec(model.get());
        // The expected log line has to be announced before the edit that prints it, and the test
        // fails if it does not appear.
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable("ConfigFieldListModel::rootDataChanged " + Headers + "[1]"));
        run(ConfigurationCommand::Edit, Headers + "[1]", 7.5);
        // Editing element 1 is reported for the whole list, rows 0 to 2, and the empty role list
        // stands for all roles.
        QCOMPARE(rec.take(), (QStringList { "data 0 2 []" }));
        QCOMPARE(model->data(model->index(1)), QVariant(7.5));

        QTest::ignoreMessage(QtInfoMsg, "ConfigFieldListModel::rootBeginInsertRows 3 3");
        run(ConfigurationCommand::Append, Headers, 13.0);
        QCOMPARE(rec.take(), (QStringList { "inserted 3 3" }));
        QCOMPARE(model->rowCount(), 4);

        // Shrinking from four values to one arrives as a single removal of rows 1 to 3, not as a
        // reset.
        run(ConfigurationCommand::Resize, Headers, 1);
        QCOMPARE(rec.take(), (QStringList { "removed 1 3" }));
        QCOMPARE(model->rowCount(), 1);
    }

    // The table of a removed channel is freed with it; a read through the old holder is a use
    // after free that the sanitizer build turns into a failure.
    void ancestorChanges_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariantList>("after");

        // The path text stays as it is, so after the removal index 0 means the former second
        // channel with its headers 20 to 23.
        QTest::newRow("holding channel removed")
            << int(ConfigurationCommand::Remove) << "tableChannels.tableChannels[0]" << QVariant()
            << QVariantList { 20.0, 21.0, 22.0, 23.0 };
        QTest::newRow("channel list resized")
            << int(ConfigurationCommand::Resize) << "tableChannels.tableChannels" << QVariant(0)
            << QVariantList {};
        QTest::newRow("channel duplicated")
            << int(ConfigurationCommand::Duplicate) << "tableChannels.tableChannels[0]"
            << QVariant() << QVariantList { 10.0, 11.0, 12.0 };
        // The command's path is the source and its value the target: channel 1 is written over
        // channel 0, so the model on index 0 ends up with 20 to 23.
        QTest::newRow("channel overwritten")
            << int(ConfigurationCommand::RecursizeOverwrite) << "tableChannels.tableChannels[1]"
            << QVariant("tableChannels.tableChannels[0]")
            << QVariantList { 20.0, 21.0, 22.0, 23.0 };
        QTest::newRow("table resized")
            << int(ConfigurationCommand::TableResize) << "tableChannels.tableChannels[0].table"
            << QVariant(QSize(5, -1)) << QVariantList { 10.0, 11.0, 12.0, 0.0, 0.0 };
    }
    void ancestorChanges()
    {
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        QFETCH(QVariantList, after);

        ConfigFieldListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Runs before the model's own slots: reads whatever the model holds at that moment.
        auto readModel = [&] {
            for (int r = 0; r < model.rowCount(); ++r)
                model.data(model.index(r));
        };
        ConfigRoot *root = p->clientRoot();
        // Slots run in the order they were connected, so these connections must be made before
        // setRoot() connects the model. makeModel() is not used for that reason: it would set the
        // root first.
        connect(root, &ConfigRoot::endRemoveRows, this, readModel);
        connect(root, &ConfigRoot::endInsertRows, this, readModel);
        model.setRoot(root);
        model.set_path(Headers);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        run(Cmd(cmd), path, value);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.valid(), !after.isEmpty());
        QCOMPARE(model.rowCount(), after.size());
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(model.data(model.index(i)), after[i]);
        // The lambda refers to the local model, while both root and this outlive the function, so
        // the connections have to be cut here.
        disconnect(root, nullptr, this, nullptr);
    }

    void becomesValidWhenAnAncestorAppears()
    {
        // The fixture has two channels, so index 2 does not exist until one is appended. The new
        // channel's table has no headers yet, which makes the path valid with zero rows.
        auto model = makeModel("tableChannels.tableChannels[2].table.columnHeaders");
        QVERIFY(!model->valid());
        run(ConfigurationCommand::Append, "tableChannels.tableChannels");
        QVERIFY(model->valid());
        QCOMPARE(model->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestConfigFieldListModel)
#include "tst_configfieldlistmodel.moc"
