/*
 * Checks a list model that turns a repeated field of the configuration document into rows, with
 * roles made from the fields of the element type. A path selects the list, and the model resolves
 * it against the root's current document. The first tests look at resolution, role numbers and
 * values; the later ones change the document through run() and compare the signals that a recorder
 * collected. Changes in the list itself arrive as row or data signals, while changes above it,
 * such as a removed parent, make the model drop its old list and reset.
 */
#include "configlistmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;

// Gives the indices a view may hold for rows the list does not have (yet).
class OpenListModel : public ConfigListModel
{
public:
    // createIndex() is protected and does no range check, whereas index() gives an invalid index
    // for a row outside the list. rowData() needs this to ask for row 9 of a list with three
    // elements.
    QModelIndex anyIndex(int row) const { return createIndex(row, 0); }
};

} // namespace

class TestConfigListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Refers to the live document, so a test can see what a read or a command did to it. The cast
    // relies on init() having loaded a client configuration.
    api::HalvoranClientConfig &doc()
    {
        return *static_cast<api::HalvoranClientConfig *>(p->clientRoot()->message());
    }
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }
    // A model under the tester, on the client root.
    std::unique_ptr<OpenListModel> makeModel(const QString &path)
    {
        auto model = std::make_unique<OpenListModel>();
        model->setRoot(p->clientRoot());
        model->set_path(path);
        // Attached after root and path are set, so the tester starts on a loaded model and watches
        // the changes a test makes from there. The model owns it.
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        return model;
    }

private slots:
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(zktest::modelDocument());
    }
    void cleanup() { p.reset(); }

    void roleTable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("roles");
        QTest::addColumn<QStringList>("names");

        // Two fixed roles, path at 256 and modelData at 257, come before the 67 made from fields,
        // so the last number is 256 + 69 - 1 = 324. A sub-message has no role of its own in these
        // names; its fields appear as sub-message name, underscore, field name.
        QTest::newRow("grid components")
            << "gridGroups[0].gridViews[0].components" << 2 + 67
            << QList<int> { 256, 257, 258, 259, 260, 261, 262, 263, 264, 306, 324 }
            << QStringList { "path",
                             "modelData",
                             "type",
                             "splitRatio",
                             "numericalConfig_channelId",
                             "numericalConfig_syncChannelId",
                             "numericalConfig_showSyncIcon",
                             "numericalConfig_customLabel",
                             "buttonConfig_label",
                             "timePlot_showYAxis",
                             "xyPlot_showYAxis" };
        QTest::newRow("conditions")
            << "channelAlerts.alerts[0].conditions" << 7 << QList<int> { 258, 259, 260, 261, 262 }
            << QStringList { "channelId", "comparison", "rhs", "logic", "rhsChannelId" };
        // Three singular fields give 2 + 3 = 5 roles. The components list inside a grid view is a
        // repeated message field and is left out.
        QTest::newRow("repeated message field gets none")
            << "gridGroups[0].gridViews" << 5 << QList<int> { 258, 259, 260 }
            << QStringList { "name", "columns", "rows" };
        // Two fields of the channel and nine of its table follow the fixed pair, up to 268. Within
        // a sub-message a repeated message field does get a role, as table_rows shows, unlike one
        // directly on the element.
        QTest::newRow("sub-message lists and repeated values")
            << "tableChannels.tableChannels" << 2 + 2 + 9
            << QList<int> { 258, 259, 260, 264, 266, 268 }
            << QStringList {
                   "name",       "outputChannelId",      "table_columnCount", "table_columnHeaders",
                   "table_rows", "table_columnChannelId"
               };
        QTest::newRow("plain values")
            << "tableChannels.tableChannels[0].table.columnHeaders" << 2 << QList<int> { 256, 257 }
            << QStringList { "path", "modelData" };
    }
    void roleTable()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QList<int>, roles);
        QFETCH(QStringList, names);
        auto model = makeModel(path);
        QVERIFY(model->valid());
        const QHash<int, QByteArray> table = model->roleNames();
        QCOMPARE(table.size(), count);
        for (int i = 0; i < roles.size(); ++i)
            QCOMPARE(QString::fromUtf8(table.value(roles[i])), names[i]);
        // Numbers run without gaps from 256.
        for (int role = 256; role < 256 + count; ++role)
            QVERIFY2(table.contains(role), qPrintable(QString::number(role)));
    }

    void resolution_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("length");

        QTest::newRow("top list") << "gridGroups" << true << 2;
        QTest::newRow("nested list") << "gridGroups[0].gridViews[0].components" << true << 3;
        // -1 selects the last group, which holds one grid view.
        QTest::newRow("negative index before the last piece")
            << "gridGroups[-1].gridViews" << true << 1;
        // An empty list is valid with length 0. This keeps it apart from the paths below, which
        // have length 0 because they do not resolve and which also leave the role table empty.
        QTest::newRow("empty list resolves") << "loggingGroups" << true << 0;
        QTest::newRow("element, not a field") << "windows[0]" << false << 0;
        QTest::newRow("singular field") << "tableChannels.version" << false << 0;
        QTest::newRow("no such field") << "gridGroups[0].nothing" << false << 0;
        QTest::newRow("element beyond the list") << "gridGroups[5].gridViews" << false << 0;
        QTest::newRow("empty path") << "" << false << 0;
    }
    void resolution()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(int, length);
        auto model = makeModel(path);
        QCOMPARE(model->valid(), valid);
        QCOMPARE(model->length(), length);
        QCOMPARE(model->rowCount(), length);
        QCOMPARE(model->roleNames().isEmpty(), !valid);
    }

    void resolutionNeedsRootAndDocument()
    {
        ConfigListModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy valid(&model, &ConfigListModel::validChanged);
        QSignalSpy length(&model, &ConfigListModel::lengthChanged);
        QSignalSpy roots(&model, &ConfigListModel::rootChanged);
        // The path is kept while there is no root and resolved once setRoot() supplies one. The
        // setter returns true for a change, so the second call with the same path gives false.
        QVERIFY(model.set_path("gridGroups"));
        QVERIFY(!model.set_path("gridGroups"));
        QVERIFY(!model.valid());

        model.setRoot(p->clientRoot());
        QCOMPARE(roots.count(), 1);
        QVERIFY(model.valid());
        QCOMPARE(model.length(), 2);
        // The spies have been active since before the first set_path(), so a count of one also
        // shows that the failed attempt without a root announced nothing.
        QCOMPARE(valid.count(), 1);
        QCOMPARE(length.count(), 1);

        // A root without a document.
        ConfigRoot empty(0, "api", api::HalvoranClientConfig::descriptor()->file());
        model.setRoot(&empty);
        QVERIFY(!model.valid());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(valid.last().at(0).toBool(), false);

        // Null root: announced, nothing connected, no rows.
        model.setRoot(nullptr);
        QCOMPARE(roots.count(), 3);
        QVERIFY(roots.last().at(0).value<ConfigRoot *>() == nullptr);
        QCOMPARE(model.rowCount(), 0);

        model.setRoot(p->clientRoot());
        QVERIFY(model.valid());
        // A replaced document is read again.
        auto other = zktest::modelDocument();
        other->add_gridgroups()->set_name("Aero");
        // The model is not touched here: it must notice the new document through the root and read
        // the third group by itself. Role 258 is the group's name, the first role after the fixed
        // pair.
        p->setBinaryClientConfiguration(other);
        QCOMPARE(model.length(), 3);
        QCOMPARE(model.data(model.index(2), 258).toString(), QStringLiteral("Aero"));
    }

    void failingAndSucceedingReloadOrder()
    {
        auto model = makeModel("gridGroups");
        QStringList order;
        connect(model.get(), &ConfigListModel::validChanged, this,
                [&](bool v) { order << QStringLiteral("valid %1").arg(v); });
        connect(model.get(), &ConfigListModel::lengthChanged, this,
                [&](int n) { order << QStringLiteral("length %1").arg(n); });
        connect(model.get(), &QAbstractItemModel::modelReset, this, [&] { order << "reset"; });
        // Losing the list announces valid and length before the reset, while gaining one resets
        // first and announces valid last. A handler that reacts to valid becoming true therefore
        // finds the rows and the length already in place.
        model->set_path("windows[0]");
        QCOMPARE(order, (QStringList { "valid 0", "length 0", "reset" }));
        order.clear();
        model->set_path("gridGroups");
        QCOMPARE(order, (QStringList { "reset", "length 2", "valid 1" }));
    }

    void rowData_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariant>("expected");

        const QString components = "gridGroups[0].gridViews[0].components";
        QTest::newRow("path") << components << 1 << "path" << QVariant(components + "[1]");
        // The path is made from the model's path and the row number without looking at the
        // element, so it is given even for a row the list does not have. The field roles give an
        // invalid value there.
        QTest::newRow("path beyond the list")
            << components << 9 << "path" << QVariant(components + "[9]");
        QTest::newRow("scalar") << components << 2 << "splitRatio" << QVariant(0.75);
        QTest::newRow("enum as number") << components << 1 << "type" << QVariant(1);
        QTest::newRow("sub-message field")
            << components << 1 << "numericalConfig_channelId" << QVariant(101u);
        QTest::newRow("absent sub-message gives its default")
            << components << 0 << "timePlot_channelId3" << QVariant(0u);
        QTest::newRow("beyond the list") << components << 3 << "splitRatio" << QVariant();
        // A role for a repeated plain field holds its first value, here 20.0 out of the four
        // headers of the second channel.
        QTest::newRow("first header of the table")
            << "tableChannels.tableChannels" << 1 << "table_columnHeaders" << QVariant(20.0);
        QTest::newRow("plain value") << "tableChannels.tableChannels[1].table.columnHeaders" << 2
                                     << "modelData" << QVariant(22.0);
        QTest::newRow("field named with underscore")
            << "userChannels.channels" << 1 << "filterStrength_UNUSED" << QVariant();
        QTest::newRow("unsigned id")
            << "userChannels.channels" << 0 << "id" << QVariant(0x10000007u);
        QTest::newRow("float limit")
            << "userChannels.channels" << 0 << "displayMax" << QVariant(12.5f);
    }
    void rowData()
    {
        QFETCH(QString, path);
        QFETCH(int, row);
        QFETCH(QString, role);
        QFETCH(QVariant, expected);
        auto model = makeModel(path);
        // The default of -1 makes an unknown role name fail the check below instead of passing as
        // some valid role.
        const int number = model->roleNames().key(role.toUtf8(), -1);
        QVERIFY(number >= 256);
        const QVariant value = model->data(model->anyIndex(row), number);
        QCOMPARE(value, expected);
        // QVariant treats numbers of different types as equal when their values match, so the type
        // needs its own check: an id must arrive as unsigned int and a limit as float, not as
        // double.
        QCOMPARE(value.metaType(), expected.metaType());
    }

    void messageValuesAndSubMessages()
    {
        auto model = makeModel("gridGroups[0].gridViews[0].components");
        const QHash<int, QByteArray> roles = model->roleNames();
        // modelData gives the whole element as a hash, with sub-messages as hashes inside it.
        const QVariantHash element = model->data(model->index(2), 257).toHash();
        QCOMPARE(element.value("splitRatio").toDouble(), 0.75);
        QCOMPARE(element.value("numericalConfig").toHash().value("channelId").toInt(), 102);

        // Reading a role of an absent sub-message makes it present in the document.
        QVERIFY(!doc().gridgroups(0).gridviews(0).components(0).has_timeplot());
        // The result is dropped because the call is made for its side effect on the document,
        // which the next line checks.
        model->data(model->index(0), roles.key("timePlot_showXAxis"));
        QVERIFY(doc().gridgroups(0).gridviews(0).components(0).has_timeplot());

        auto tables = makeModel("tableChannels.tableChannels");
        // table_rows is a repeated message, and its role gives the first row as a hash. The three
        // entries in its columns are the cells of that row.
        const QVariantHash firstRow
            = tables->data(tables->index(0), tables->roleNames().key("table_rows")).toHash();
        QCOMPARE(firstRow.value("columns").toList().size(), 3);

        QCOMPARE(model->data(QModelIndex(), 256), QVariant());
        QCOMPARE(model->data(model->index(0), 9999), QVariant());
    }

    void valueSlot()
    {
        auto model = makeModel("tableChannels.tableChannels");
        QCOMPARE(model->value("name", 1), QVariant("Ignition"));
        QCOMPARE(model->value("outputChannelId", 0), QVariant(500u));
        // Field names only: no splitting into sub-message fields.
        QCOMPARE(model->value("table_columnCount", 0), QVariant());
        // There are two channels, so row 2 is past the end. Row -1 gives nothing either: counting
        // from the end works in paths, not in row numbers.
        QCOMPARE(model->value("name", 2), QVariant());
        QCOMPARE(model->value("name", -1), QVariant());

        // Elements of a plain value list have no fields to look up by name, so value() returns
        // nothing even for the name of a role.
        auto headers = makeModel("tableChannels.tableChannels[0].table.columnHeaders");
        QCOMPARE(headers->value("modelData", 0), QVariant());
    }

    void appendToOwnList()
    {
        auto model = makeModel("gridGroups[0].gridViews[0].components");
        zktest::ModelRecorder rec(model.get());
        QSignalSpy length(model.get(), &ConfigListModel::lengthChanged);
        run(ConfigurationCommand::Append, "gridGroups[0].gridViews[0].components",
            QVariantMap { { "splitRatio", 0.5 } });
        // After the insertion the path role, 256, is announced for rows 0 to 3, because paths
        // contain row numbers and a change in the list can shift them.
        QCOMPARE(rec.take(), (QStringList { "inserted 3 3", "data 0 3 [256]" }));
        QCOMPARE(length.count(), 1);
        QCOMPARE(model->length(), 4);
        QCOMPARE(model->data(model->index(3), 259), QVariant(0.5));
    }

    void removeFromOwnList()
    {
        auto model = makeModel("gridGroups[0].gridViews[0].components");
        zktest::ModelRecorder rec(model.get());
        run(ConfigurationCommand::Remove, "gridGroups[0].gridViews[0].components[0]");
        // The two remaining rows moved up, so their paths changed and are announced. The former
        // row 1, with split ratio 0.5, is now row 0.
        QCOMPARE(rec.take(), (QStringList { "removed 0 0", "data 0 1 [256]" }));
        QCOMPARE(model->length(), 2);
        QCOMPARE(model->data(model->index(0), 259), QVariant(0.5));
    }

    // The expected texts read as first row, last row and roles in brackets. Empty brackets mean
    // that no role was singled out, which views take as all roles, and an empty list means that no
    // signal may arrive.
    void editsReachRowsAndRoles_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");

        const QString components = "gridGroups[0].gridViews[0].components";
        QTest::newRow("child field") << components << components + "[2].splitRatio" << QVariant(0.9)
                                     << QStringList { "data 2 2 [259]" };
        // A field inside a sub-message maps to its flattened role, here 296 for
        // timePlot_channelId3.
        QTest::newRow("grandchild field") << components << components + "[0].timePlot.channelId3"
                                          << QVariant(77) << QStringList { "data 0 0 [296]" };
        // With three components, -1 must be turned into row 2 before the change is announced.
        QTest::newRow("negative index")
            << components << "gridGroups[0].gridViews[0].components[-1].type" << QVariant(3)
            << QStringList { "data 2 2 [258]" };
        // gridViews has no role in a model of groups, so the model cannot name what changed and
        // announces both rows without a role.
        QTest::newRow("field of a nested list")
            << "gridGroups"
            << "gridGroups[1].gridViews[0].name" << QVariant("Aero")
            << QStringList { "data 0 1 []" };
        QTest::newRow("plain value element")
            << "tableChannels.tableChannels[0].table.columnHeaders"
            << "tableChannels.tableChannels[0].table.columnHeaders[1]" << QVariant(7.5)
            << QStringList { "data 0 2 []" };
        QTest::newRow("sibling list untouched")
            << "gridGroups[0].gridViews"
            << "gridGroups[1].name" << QVariant("Body") << QStringList {};
        // The field belongs to the group that holds the list and not to a component, so nothing in
        // the rows has changed.
        QTest::newRow("unrelated field untouched")
            << "gridGroups[0].gridViews[0].components"
            << "gridGroups[0].name" << QVariant("Motor") << QStringList {};
    }
    void editsReachRowsAndRoles()
    {
        QFETCH(QString, model);
        QFETCH(QString, edit);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        auto m = makeModel(model);
        zktest::ModelRecorder rec(m.get());
        run(ConfigurationCommand::Edit, edit, value);
        QCOMPARE(rec.take(), expected);
    }

    void changeAboveReloads()
    {
        // A data change at the element holding the list re-resolves and resets.
        auto model = makeModel("gridGroups[0].gridViews[0].components");
        zktest::ModelRecorder rec(model.get());
        // The moved grid is now at index 1, but the model's path still says index 0 and reads
        // whichever grid is there. Moving it back restores the three components, again without
        // touching the model.
        run(ConfigurationCommand::Move, "gridGroups[0].gridViews[0]", 1);
        QCOMPARE(rec.take(), (QStringList { "aboutToReset", "reset" }));
        QCOMPARE(model->length(), 0); // the grid now at index 0 has no components
        run(ConfigurationCommand::Move, "gridGroups[0].gridViews[1]", 0);
        QCOMPARE(model->length(), 3);

        // A move inside the model's own list changes every row.
        rec.take();
        // The list stays the same object for the model, so a move within it is a data change over
        // rows 0 to 2 and not a reset. The element with 0.25 travels from row 0 to row 2.
        run(ConfigurationCommand::Move, "gridGroups[0].gridViews[0].components[0]", 2);
        QCOMPARE(rec.take(), (QStringList { "data 0 2 []" }));
        QCOMPARE(model->data(model->index(2), 259), QVariant(0.25));
    }

    void becomesValidWhenThePathAppears()
    {
        // Index 5 needs six groups and the fixture has two, so three appends make five and the
        // fourth makes the path valid. The model resets on each append because it tries the path
        // again, even when that fails. The new group has no grid views, hence length 0.
        auto model = makeModel("gridGroups[5].gridViews");
        QVERIFY(!model->valid());
        QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
        for (int i = 0; i < 3; ++i)
            run(ConfigurationCommand::Append, "gridGroups");
        QCOMPARE(resets.count(), 3);
        QVERIFY(!model->valid());
        run(ConfigurationCommand::Append, "gridGroups");
        QCOMPARE(resets.count(), 4);
        QVERIFY(model->valid());
        QCOMPARE(model->length(), 0);
    }

    void removingTheHoldingElement()
    {
        auto model = makeModel("gridGroups[1].gridViews");
        zktest::ModelRecorder rec(model.get());
        run(ConfigurationCommand::Remove, "gridGroups[1]");
        // The rows vanish through a reset and not through row removal signals, since the removal
        // took place in the list of groups and not in the one shown.
        QCOMPARE(rec.take(), (QStringList { "aboutToReset", "reset" }));
        QVERIFY(!model->valid());
        QCOMPARE(model->rowCount(), 0);
    }

    // Removing or adding elements of a list above the model's path; an earlier receiver of the
    // root's signals reads the model while the change is under way. The table of the removed
    // element is freed by the removal, so a read through the old holder is a use after free.
    void ancestorRowChanges_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<bool>("validAfter");

        // The second channel moves up to index 0, so the path stays valid and now shows that
        // channel's two table rows.
        QTest::newRow("parent element removed")
            << "tableChannels.tableChannels[0].table.rows" << int(ConfigurationCommand::Remove)
            << "tableChannels.tableChannels[0]" << QVariant() << 2 << true;
        QTest::newRow("last element removed, path gone")
            << "tableChannels.tableChannels[1].table.rows" << int(ConfigurationCommand::Remove)
            << "tableChannels.tableChannels[1]" << QVariant() << 0 << false;
        // Resizing to one channel drops index 1, so the path no longer leads anywhere.
        QTest::newRow("list shrunk by resize")
            << "tableChannels.tableChannels[1].table.columnHeaders"
            << int(ConfigurationCommand::Resize) << "tableChannels.tableChannels" << QVariant(1)
            << 0 << false;
        // The second group moves to index 0. Its first grid exists but has no components, so the
        // path is valid with zero rows, unlike the two cases above.
        QTest::newRow("ancestor element removed")
            << "gridGroups[0].gridViews[0].components" << int(ConfigurationCommand::Remove)
            << "gridGroups[0]" << QVariant() << 0 << true;
        QTest::newRow("element duplicated")
            << "tableChannels.tableChannels[0].table.rows" << int(ConfigurationCommand::Duplicate)
            << "tableChannels.tableChannels[0]" << QVariant() << 2 << true;
    }
    void ancestorRowChanges()
    {
        QFETCH(QString, model);
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        QFETCH(int, rowsAfter);
        QFETCH(bool, validAfter);

        ConfigListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Connected before the model, so it runs before the model's own slots.
        QList<int> seen;
        auto readModel = [&] {
            seen << m.rowCount();
            for (int r = 0; r < m.rowCount(); ++r) {
                m.data(m.index(r), 257);
                m.data(m.index(r), 256);
            }
        };
        ConfigRoot *root = p->clientRoot();
        // Qt calls slots in the order of connection. Connecting before setRoot() makes readModel
        // run while the model has not yet handled the end of the change, the moment when it could
        // still hold the old list.
        connect(root, &ConfigRoot::endRemoveRows, this, readModel);
        connect(root, &ConfigRoot::endInsertRows, this, readModel);
        m.setRoot(root);
        m.set_path(model);
        QVERIFY(m.valid());
        zktest::ModelRecorder rec(&m);

        run(Cmd(cmd), path, value);
        // One entry means one end signal, and its value 0 means the model had already let go of
        // its rows by then. It must therefore begin its reset before the root reports the end of
        // the change.
        QCOMPARE(seen, QList<int> { 0 }); // mid-reset: nothing to read
        QCOMPARE(rec.log.first(), QStringLiteral("aboutToReset"));
        QCOMPARE(rec.log.count(QStringLiteral("reset")), 1);
        QCOMPARE(m.rowCount(), rowsAfter);
        QCOMPARE(m.length(), rowsAfter);
        QCOMPARE(m.valid(), validAfter);
        // Reads path and modelData of the rows once more, now that the model has resolved its path
        // to the new holder.
        readModel();
        // readModel refers to the local model and the local list, while root and this live on
        // after the function, so the connections must not remain.
        disconnect(root, nullptr, this, nullptr);
    }

    void ancestorRemovalReadsTheNewElement()
    {
        // Starts on the first channel with its three headers. The path text is not adjusted by the
        // removal, so the same index afterwards means a different channel.
        auto model = makeModel("tableChannels.tableChannels[0].table.columnHeaders");
        run(ConfigurationCommand::Remove, "tableChannels.tableChannels[0]");
        // The second channel moved up into index 0: its four headers.
        QCOMPARE(model->length(), 4);
        QCOMPARE(model->data(model->index(3), 257), QVariant(23.0));
    }
};

QTEST_GUILESS_MAIN(TestConfigListModel)
#include "tst_configlistmodel.moc"
