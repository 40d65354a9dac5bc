/*
 * Drives a table model and two axis models that watch the same table of one document, and compares
 * their values, colours and exact signals. Most edits go through run to the presenter, which
 * changes the document; the root's signals then bring the models up to date, and ModelRecorder
 * logs what they emit. Some tests instead change the document directly and emit dataChanged on the
 * root themselves, in that order, because a direct change sends no signal. Item model testers are
 * attached to the models and report a breach of the item model rules as a test failure.
 */
#include "configtableaxismodel.h"
#include "configtablemodel.h"
#include "configurationpresenter.h"
#include "presenterfixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSize>
#include <QTest>
#include <cmath>
#include <limits>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;
const QString TablePath = QStringLiteral("tableChannels.tableChannels[0].table");
const QString OtherTablePath = QStringLiteral("tableChannels.tableChannels[1].table");

// For example, cellPath(1, 2) gives "tableChannels.tableChannels[0].table.rows[1].columns[2]". The
// presenter takes this form, and tests that signal by hand build the same kind of path.
QString cellPath(int row, int column, const QString &table = TablePath)
{
    return QStringLiteral("%1.rows[%2].columns[%3]").arg(table).arg(row).arg(column);
}

// Table 0: 4 declared rows of which 3 are stored, 3 columns, 3 row headers; values from -10 to -2.
// Table 1: a 2 x 2 table of another shape.
std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    auto *first = doc->mutable_tablechannels()->add_tablechannels();
    first->set_name("Boost target");
    api::Table *table = first->mutable_table();
    table->set_columncount(3);
    // One more row is declared than is stored below, so tests can tell a model that goes by the
    // declared count from one that goes by the stored rows.
    table->set_rowcount(4);
    table->set_columnchannelid(101);
    table->set_rowchannelid(202);
    for (double h : { 1000.0, 2000.0, 3000.0 })
        table->add_columnheaders(h);
    for (double h : { 10.0, 20.0, 30.0 })
        table->add_rowheaders(h);
    // The smallest value, -10, is at row 0, column 0 and the largest, -2, at row 0, column 2. With
    // every value negative, a maximum that wrongly started from 0 would show up.
    const double values[3][3] = { { -10, -6, -2 }, { -8, -4, -3 }, { -5, -7, -9 } };
    for (const auto &rowValues : values) {
        api::TableRow *row = table->add_rows();
        for (double v : rowValues)
            row->add_columns(v);
    }
    api::Table *other = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
    other->set_columncount(2);
    other->set_rowcount(2);
    other->add_columnheaders(1);
    other->add_columnheaders(2);
    other->add_rowheaders(5);
    other->add_rowheaders(6);
    // Gives the rows 0, 0.5 and 1, 1.5. This table sets no channel ids, so they read as 0 once it
    // is copied over the first one.
    for (int r = 0; r < 2; ++r) {
        api::TableRow *row = other->add_rows();
        row->add_columns(r);
        row->add_columns(r + 0.5);
    }
    return doc;
}

// The structural signals of a model in order, as short texts.
class ModelRecorder : public QObject
{
public:
    explicit ModelRecorder(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::modelReset, this, [this] { log << "reset"; });
        // The text holds the top left cell, the bottom right cell and the roles. "data 0,0 3,2
        // [0,257]" therefore means rows 0 to 3 and columns 0 to 2, with the display role 0 and the
        // cell colours role 257.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                    QStringList r;
                    for (int role : roles)
                        r << QString::number(role);
                    log << QStringLiteral("data %1,%2 %3,%4 [%5]")
                               .arg(a.row())
                               .arg(a.column())
                               .arg(b.row())
                               .arg(b.column())
                               .arg(r.join(','));
                });
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o, int first, int last) {
                    log << QStringLiteral("header %1 %2 %3")
                               .arg(o == Qt::Horizontal ? "h" : "v")
                               .arg(first)
                               .arg(last);
                });
        // Row insertions and removals are logged too, so a model that sent them where a test
        // expects a single reset would fail the comparison.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { log << "rowsInserted"; });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { log << "rowsRemoved"; });
    }
    // Empties the log as it returns it, so each comparison covers only the signals since the
    // previous call.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
    QStringList log;
};

// Colours are compared by their "#rrggbb" text, which leaves out alpha. A variant without a colour
// gives "#000000", the same as black, so a missing colour has to be tested with isValid instead.
QString colorName(const QVariant &v)
{
    return v.value<QColor>().name();
}

// Everything a view can read from a table model, for comparing two models.
QStringList snapshot(const ConfigTableModel &model)
{
    QStringList out;
    out << QStringLiteral("%1x%2 %3..%4")
               .arg(model.rowCount())
               .arg(model.columnCount())
               .arg(model.minimum())
               .arg(model.maximum());
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex i = model.index(r, c);
            const QVariantList colors = model.data(i, ConfigTableModel::CellColorsRole).toList();
            out << QStringLiteral("%1 %2 %3")
                       .arg(model.data(i).toString(),
                            colors.isEmpty() ? QString() : colors[0].value<QColor>().name(),
                            colors.isEmpty() ? QString() : colors[1].value<QColor>().name());
        }
    }
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.headerData(r, Qt::Vertical).toString();
    return out;
}

} // namespace

class TestConfigTableModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;
    std::unique_ptr<ConfigTableModel> model;
    std::unique_ptr<ConfigTableAxisModel> axisX;
    std::unique_ptr<ConfigTableAxisModel> axisY;
    // Each tester is a child of the model it watches and is deleted with it. The list does not own
    // them, and entries for a test's local models dangle until cleanup, so it is only appended to
    // and cleared, never read.
    QList<QAbstractItemModelTester *> testers;

    ConfigRoot *root() const { return p->clientRoot(); }
    // Gives the mounted document itself, not a copy. The cast relies on a document of this type
    // being mounted, and a reference must not be kept across the mounting of another one. Writing
    // through it changes the data behind the models' backs until a signal is emitted on the root.
    api::HalvoranClientConfig &doc() const
    {
        return *static_cast<api::HalvoranClientConfig *>(root()->message());
    }
    api::Table &liveTable() const
    {
        return *doc().mutable_tablechannels()->mutable_tablechannels(0)->mutable_table();
    }
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }
    // The tester is attached before the root and path are set, so the first load is checked as
    // well. The path comes last, when the root it is resolved against is already known. The caller
    // owns the model, and the model owns its tester.
    template<typename M> std::unique_ptr<M> makeModel(const QString &path = TablePath)
    {
        auto m = std::make_unique<M>();
        testers << new QAbstractItemModelTester(
            m.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m.get());
        m->set_root(root());
        m->set_path(path);
        return m;
    }

private slots:
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(document());
        model = makeModel<ConfigTableModel>();
        axisX = makeModel<ConfigTableAxisModel>();
        // This one is built by hand instead of with makeModel because the axis has to be chosen
        // before the table is loaded: a later change of axis does not reset the model.
        axisY = std::make_unique<ConfigTableAxisModel>();
        axisY->set_axis(ConfigTableAxisModel::AxisY);
        testers << new QAbstractItemModelTester(
            axisY.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, axisY.get());
        axisY->set_root(root());
        axisY->set_path(TablePath);
    }
    // The models watch the root they got from the presenter, so they are destroyed before it. The
    // tester list is emptied first because its pointers die with the models.
    void cleanup()
    {
        testers.clear();
        axisY.reset();
        axisX.reset();
        model.reset();
        p.reset();
    }

    void loadsCellsColoursAndHeaders()
    {
        QVERIFY(model->valid());
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->columnChannelId(), 101);
        QCOMPARE(model->rowChannelId(), 202);
        QCOMPARE(model->minimum(), -10.0);
        QCOMPARE(model->maximum(), -2.0);

        const QModelIndex min = model->index(0, 0);
        const QModelIndex max = model->index(0, 2);
        QCOMPARE(model->data(min), QVariant(-10.0));
        QCOMPARE(model->data(min).metaType(), QMetaType::fromType<double>());
        // The lowest value of the range gets the first colour, aqua, with dark text, and the
        // highest gets the last, red, with light text.
        QCOMPARE(colorName(model->data(min, Qt::BackgroundRole)), QColor(u"aqua").name());
        QCOMPARE(colorName(model->data(max, Qt::BackgroundRole)), QColor(u"red").name());
        QCOMPARE(colorName(model->data(min, Qt::ForegroundRole)), QColor(u"black").name());
        QCOMPARE(colorName(model->data(max, Qt::ForegroundRole)), QColor(u"white").name());
        const QVariantList colors = model->data(max, ConfigTableModel::CellColorsRole).toList();
        QCOMPARE(colors.size(), 2);
        QCOMPARE(colorName(colors[0]), QColor(u"red").name());
        QCOMPARE(colorName(colors[1]), QColor(u"white").name());
        // The edit role gives nothing because the model is read only: its flags lack the editable
        // bit and setData refuses. Changes go through the presenter, and the model follows.
        QVERIFY(!model->data(min, Qt::EditRole).isValid());
        QVERIFY(!model->data(min, Qt::ToolTipRole).isValid());

        // The fourth declared row is not stored: no value and no colours.
        for (int role : { int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole),
                          int(ConfigTableModel::CellColorsRole) })
            QVERIFY(!model->data(model->index(3, 1), role).isValid());

        // A section with a stored header returns it as a double. Where none is stored, as for row
        // 3 with its three row headers, or where the section is negative, the section number
        // itself comes back as an int.
        QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant(2000.0));
        QCOMPARE(model->headerData(2, Qt::Vertical, Qt::ToolTipRole), QVariant(30.0));
        QCOMPARE(model->headerData(3, Qt::Vertical), QVariant(3));
        QCOMPARE(model->headerData(-1, Qt::Horizontal), QVariant(-1));
        QCOMPARE(model->headerData(3, Qt::Vertical).metaType(), QMetaType::fromType<int>());

        const QHash<int, QByteArray> roles = model->roleNames();
        QCOMPARE(roles.value(Qt::DisplayRole), QByteArray("display"));
        QCOMPARE(roles.value(Qt::BackgroundRole), QByteArray("background"));
        QCOMPARE(roles.value(Qt::ForegroundRole), QByteArray("foreground"));
        QCOMPARE(roles.value(257), QByteArray("cellColors"));
        QVERIFY(!(model->flags(min) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(min, 5.0));
    }

    // Each row fails to name a table in its own way: an index out of range, a misspelt field, a
    // field that is not a message, messages of other types, and no path at all. The model must end
    // up in the same state for all of them.
    void invalidPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unresolvable") << "tableChannels.tableChannels[7].table";
        QTest::newRow("last piece names no field") << "tableChannels.tableChannels[0].tabel";
        QTest::newRow("not a table") << "tableChannels.tableChannels[0].name";
        QTest::newRow("a message of another type") << "tableChannels";
        QTest::newRow("indexed last piece") << "tableChannels.tableChannels[0]";
        QTest::newRow("empty") << "";
    }
    void invalidPaths()
    {
        QFETCH(QString, path);
        QSignalSpy valid(model.get(), &ConfigTableModel::validChanged);
        model->set_path(path);
        QVERIFY(!model->valid());
        QCOMPARE(valid.count(), 1);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 0);
        // An invalid path gives a range of 0 to 0. This differs from a valid path whose table is
        // absent, where the minimum stays above the maximum.
        QCOMPARE(model->minimum(), 0.0);
        QCOMPARE(model->maximum(), 0.0);
        // The channel ids keep what the last table gave.
        QCOMPARE(model->columnChannelId(), 101);
        // Notifications are ignored while nothing is shown.
        ModelRecorder rec(model.get());
        run(ConfigurationCommand::Edit, cellPath(0, 0), 4.0);
        QVERIFY(rec.take().isEmpty());
        // The edit to 4.0 was made while the model was invalid and went unsignalled. Setting a
        // good path reads the table afresh, so nothing has to be replayed.
        model->set_path(TablePath);
        QVERIFY(model->valid());
        QCOMPARE(model->data(model->index(0, 0)), QVariant(4.0));
    }

    void absentTableShowsEmptyAndIsValid()
    {
        doc().mutable_tablechannels()->add_tablechannels()->set_name("no table yet");
        auto m = makeModel<ConfigTableModel>("tableChannels.tableChannels[2].table");
        QVERIFY(m->valid());
        QCOMPARE(m->rowCount(), 0);
        // Reading never creates the table.
        QVERIFY(!doc().tablechannels().tablechannels(2).has_table());
        // No cells: the range is left inverted so that nothing is coloured from it.
        QVERIFY(m->minimum() > m->maximum());
    }

    void cellEditRepaintsEveryCell()
    {
        ModelRecorder rec(model.get());
        ModelRecorder recX(axisX.get());
        run(ConfigurationCommand::Edit, cellPath(1, 1), 6.0);
        // One changed cell can move the range and with it the colour of every other cell, so the
        // signal spans the whole table. Here the maximum goes from -2 to 6.
        QCOMPARE(rec.take(), QStringList { "data 0,0 3,2 [0,257]" });
        // The axis model repaints its single row too, although no header changed.
        QCOMPARE(recX.take(), QStringList { "data 0,0 0,2 [0,257]" });
        QCOMPARE(model->data(model->index(1, 1)), QVariant(6.0));
        // The new maximum is red; the old one has moved down the scale.
        QCOMPARE(model->maximum(), 6.0);
        QCOMPARE(colorName(model->data(model->index(1, 1), Qt::BackgroundRole)),
                 QColor(u"red").name());
        // The value -2 was the top of the range -10 to -2; in -10 to 6 it lies halfway.
        QVERIFY(colorName(model->data(model->index(0, 2), Qt::BackgroundRole))
                != QColor(u"red").name());

        // Undo brings the old value and range back through the same signal.
        p->undo(nullptr);
        QCOMPARE(rec.take(), QStringList { "data 0,0 3,2 [0,257]" });
        QCOMPARE(model->data(model->index(1, 1)), QVariant(-4.0));
        QCOMPARE(model->maximum(), -2.0);

        // The value already held: no command, no signal.
        run(ConfigurationCommand::Edit, cellPath(1, 1), -4.0);
        QVERIFY(rec.take().isEmpty());
    }

    // The paths come close to the shown one on purpose: a sibling field of the same channel, and
    // the same cell in the next channel's table. Matching on the field names without the index
    // would let the second one through.
    void editsElsewhereAreIgnored()
    {
        ModelRecorder rec(model.get());
        run(ConfigurationCommand::Edit, "tableChannels.tableChannels[0].name", "Fuel");
        run(ConfigurationCommand::Edit, cellPath(0, 0, OtherTablePath), 9.0);
        run(ConfigurationCommand::Edit, "windows", 1);
        QVERIFY(rec.take().isEmpty());
        QCOMPARE(model->maximum(), -2.0);
    }

    void headerEdits_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("axisXSignals");
        QTest::addColumn<QStringList>("axisYSignals");
        // The lists are what the table, the X axis and the Y axis model emit. Both axis models
        // report both kinds of header edit, whichever axis they show. The last number is the
        // section count less one: the table has four rows, giving "v 0 3", while an axis model has
        // a single row, giving "v 0 0".
        QTest::newRow("column header")
            << "columnHeaders[1]" << QStringList { "data 0,0 3,2 [0,257]", "header h 0 2" }
            << QStringList { "data 0,0 0,2 [0,257]", "header h 0 2" }
            << QStringList { "data 0,0 0,3 [0,257]", "header h 0 3" };
        QTest::newRow("row header")
            << "rowHeaders[2]" << QStringList { "data 0,0 3,2 [0,257]", "header v 0 3" }
            << QStringList { "data 0,0 0,2 [0,257]", "header v 0 0" }
            << QStringList { "data 0,0 0,3 [0,257]", "header v 0 0" };
    }
    void headerEdits()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, axisXSignals);
        QFETCH(QStringList, axisYSignals);
        ModelRecorder rec(model.get());
        ModelRecorder recX(axisX.get());
        ModelRecorder recY(axisY.get());
        run(ConfigurationCommand::Edit, TablePath + '.' + header, 2500.0);
        QCOMPARE(rec.take(), expected);
        QCOMPARE(recX.take(), axisXSignals);
        QCOMPARE(recY.take(), axisYSignals);
        if (header.startsWith("column")) {
            QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant(2500.0));
            QCOMPARE(axisX->headerValue(1), QVariant(2500.0));
        } else {
            QCOMPARE(model->headerData(2, Qt::Vertical), QVariant(2500.0));
            // An axis model lays its headers out as the columns of row 0, so row header 2 is found
            // at row 0, column 2.
            QCOMPARE(axisY->data(axisY->index(0, 2)), QVariant(2500.0));
        }
        // Headers are not cell values: the range stays.
        QCOMPARE(model->maximum(), -2.0);
    }

    void resizeResetsOnce()
    {
        ModelRecorder rec(model.get());
        ModelRecorder recY(axisY.get());
        // The size is given as columns by rows, so QSize(5, 6) makes five columns and six rows.
        // The Y axis model then has six columns, one for each table row.
        run(ConfigurationCommand::TableResize, TablePath, QSize(5, 6));
        QCOMPARE(rec.take(), QStringList { "reset" });
        QCOMPARE(recY.take(), QStringList { "reset" });
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(axisY->columnCount(), 6);
        // The grown cells hold 0, now the largest value.
        QCOMPARE(model->data(model->index(5, 4)), QVariant(0.0));
        QCOMPARE(model->maximum(), 0.0);
        QCOMPARE(colorName(model->data(model->index(5, 4), Qt::BackgroundRole)),
                 QColor(u"red").name());

        // Only the first cell, -10, survives, so minimum and maximum meet. The range must be
        // worked out again from what is left and not merely widened.
        run(ConfigurationCommand::TableResize, TablePath, QSize(1, 1));
        QCOMPARE(rec.take(), QStringList { "reset" });
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->maximum(), -10.0);
        QCOMPARE(model->minimum(), -10.0);
    }

    void sortsSignalHeaders_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("columns") << int(ConfigurationCommand::TableSortColumns) << "columnHeaders"
                                 << QStringList { "data 0,0 3,2 [0,257]", "header h 0 2" };
        QTest::newRow("rows") << int(ConfigurationCommand::TableSortRows) << "rowHeaders"
                              << QStringList { "data 0,0 3,2 [0,257]", "header v 0 3" };
    }
    void sortsSignalHeaders()
    {
        QFETCH(int, command);
        QFETCH(QString, headers);
        QFETCH(QStringList, expected);
        // Puts the headers out of order so that the sort has work to do: 9999, 2000, 3000 becomes
        // 2000, 3000, 9999, and for rows 9999, 20, 30 becomes 20, 30, 9999. The recorder is
        // created after this edit, so it logs the sort alone.
        run(ConfigurationCommand::Edit, TablePath + '.' + headers + "[0]", 9999.0);
        ModelRecorder rec(model.get());
        run(Cmd(command), TablePath);
        QCOMPARE(rec.take(), expected);
        const Qt::Orientation o = headers == "columnHeaders" ? Qt::Horizontal : Qt::Vertical;
        QCOMPARE(model->headerData(0, o), QVariant(o == Qt::Horizontal ? 2000.0 : 20.0));
        QCOMPARE(model->headerData(2, o), QVariant(9999.0));

        // Already sorted: the comparison finds nothing.
        run(Cmd(command), TablePath);
        QVERIFY(rec.take().isEmpty());
    }

    // A whole table written over the shown one with another shape: one reset; with the same
    // shape and other values: one repaint.
    void overwrittenTable()
    {
        ModelRecorder rec(model.get());
        // The first path is the source and the value is the destination. The shown table goes from
        // 4 x 3 to 2 x 2, hence the reset, and takes over the source's unset channel id as well.
        run(ConfigurationCommand::RecursizeOverwrite, OtherTablePath, TablePath);
        QCOMPARE(rec.take(), QStringList { "reset" });
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(1, 1)), QVariant(1.5));
        QCOMPARE(model->columnChannelId(), 0);

        // Changing the source first makes the second copy differ in one value while the shape
        // stays the same, so a repaint is enough.
        run(ConfigurationCommand::Edit, cellPath(0, 0, OtherTablePath), 42.0);
        rec.take();
        run(ConfigurationCommand::RecursizeOverwrite, OtherTablePath, TablePath);
        QCOMPARE(rec.take(), QStringList { "data 0,0 1,1 [0,257]" });
        QCOMPARE(model->maximum(), 42.0);
    }

    // Elements added to or removed from a list of the table reset the model once the table's
    // change is signalled.
    void listElementsAddedOrRemoved_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("header added") << 0;
        QTest::newRow("header removed") << 1;
        QTest::newRow("row added") << 2;
        QTest::newRow("cell removed") << 3;
    }
    void listElementsAddedOrRemoved()
    {
        QFETCH(int, change);
        api::Table &t = liveTable();
        // None of these changes touches the declared row or column count. The model therefore has
        // to compare the lengths of the stored lists, including the cells of each row, to notice
        // that a reset is due.
        switch (change) {
        case 0:
            t.add_columnheaders(4000);
            break;
        case 1:
            t.mutable_rowheaders()->RemoveLast();
            break;
        case 2:
            t.add_rows()->add_columns(1);
            break;
        case 3:
            t.mutable_rows(1)->mutable_columns()->RemoveLast();
            break;
        }
        ModelRecorder rec(model.get());
        emit root()->dataChanged(TablePath);
        QCOMPARE(rec.take(), QStringList { "reset" });
        QVERIFY(model->valid());
    }

    // A cell notification takes a shortcut past the whole-table comparison; whatever the edit,
    // it must leave the model exactly as the whole comparison (a notification at the table)
    // does, and signal the same.
    void cellShortcutMatchesWholeComparison_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("value");
        QTest::newRow("new maximum") << "rows[2].columns[2]" << 50.0;
        QTest::newRow("new minimum") << "rows[2].columns[2]" << -50.0;
        // Overwriting the only -2 leaves -3 as the maximum, and in the next row overwriting the
        // only -10 leaves -9 as the minimum. An extreme that disappears cannot be found from the
        // old range and the new value alone; the other cells have to be looked at.
        QTest::newRow("maximum moves inwards") << "rows[0].columns[2]" << -9.5;
        QTest::newRow("minimum moves inwards") << "rows[0].columns[0]" << -2.5;
        QTest::newRow("inner value") << "rows[1].columns[1]" << -3.5;
        QTest::newRow("unchanged") << "rows[1].columns[1]" << -4.0;
        QTest::newRow("maximum becomes NaN")
            << "rows[0].columns[2]" << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << "rows[1].columns[0]"
                                  << std::numeric_limits<double>::infinity();
        QTest::newRow("column header") << "columnHeaders[0]" << 7.0;
        QTest::newRow("row header") << "rowHeaders[1]" << 7.0;
    }
    void cellShortcutMatchesWholeComparison()
    {
        QFETCH(QString, element);
        QFETCH(double, value);

        // Reads the indexes from fixed positions: in "rows[2].columns[2]" the digits are
        // characters 5 and 16, so only single digits work. The header branches ignore the text and
        // write column header 0 and row header 1, which must match the element names in the data
        // rows.
        auto applyTo = [&](api::Table &t) {
            if (element.startsWith("rows")) {
                const int r = element.mid(5, 1).toInt();
                const int c = element.mid(16, 1).toInt();
                t.mutable_rows(r)->set_columns(c, value);
            } else if (element.startsWith("column")) {
                t.set_columnheaders(0, value);
            } else {
                t.set_rowheaders(1, value);
            }
        };

        // The model to compare with gets its own root and an equal but separate document, so
        // neither notification can reach the other model.
        ConfigRoot wholeRoot(Client, "api", api::HalvoranClientConfig::descriptor()->file());
        wholeRoot.setMessage(document());
        ConfigTableModel whole;
        QAbstractItemModelTester wholeTester(
            &whole, QAbstractItemModelTester::FailureReportingMode::QtTest);
        whole.set_root(&wholeRoot);
        whole.set_path(TablePath);

        ModelRecorder rec(model.get());
        ModelRecorder wholeRec(&whole);
        applyTo(liveTable());
        // Same change, two notifications: this one names the element, the one for the other root
        // names the table. Both follow the write, since the models read the document when the
        // signal arrives.
        emit root()->dataChanged(TablePath + '.' + element);
        applyTo(*static_cast<api::HalvoranClientConfig *>(wholeRoot.message())
                     ->mutable_tablechannels()
                     ->mutable_tablechannels(0)
                     ->mutable_table());
        emit wholeRoot.dataChanged(TablePath);

        QCOMPARE(rec.take(), wholeRec.take());
        QCOMPARE(snapshot(*model), snapshot(whole));
    }

    // Many cell edits in a row (a paste) keep the range and colours exactly as a fresh load
    // of the same document finds them.
    void pastedCellsMatchFreshLoad()
    {
        run(ConfigurationCommand::TableResize, TablePath, QSize(16, 16));
        ModelRecorder rec(model.get());
        // The resize above stays outside the group, so the single undo below takes back the 120
        // edits but leaves the table at 16 x 16.
        p->startUndoGroup(nullptr);
        quint32 seed = 7;
        for (int i = 0; i < 120; ++i) {
            // A generator with a fixed seed, wrapping at 32 bits, writes the same cells on each
            // run. The shifts leave numbers that fit an int, so rows and columns fall in 0 to 15
            // and values in -100 to 99. The first step gives 1025555898, which writes 78 to row
            // 13, column 0.
            seed = seed * 1664525u + 1013904223u;
            const int r = int(seed >> 8) % 16;
            const int c = int(seed >> 16) % 16;
            const double v = double(int(seed >> 20) % 200) - 100.0;
            run(ConfigurationCommand::Edit, cellPath(r, c), v);
        }
        p->endUndoGroup(nullptr);
        // An edit that writes the value already held sends nothing, so the number of signals is
        // left open; each one sent must be a full repaint and not a reset.
        for (const QString &line : rec.take())
            QCOMPARE(line, QStringLiteral("data 0,0 15,15 [0,257]"));

        auto fresh = makeModel<ConfigTableModel>();
        QCOMPARE(snapshot(*model), snapshot(*fresh));

        // One undo takes the whole paste back.
        p->undo(nullptr);
        auto before = makeModel<ConfigTableModel>();
        QCOMPARE(snapshot(*model), snapshot(*before));
        QCOMPARE(model->data(model->index(15, 15)), QVariant(0.0));
    }

    void documentChangesReload()
    {
        ModelRecorder rec(model.get());
        // A change above the table: reload.
        run(ConfigurationCommand::RecursizeOverwrite, "tableChannels.tableChannels[1]",
            "tableChannels.tableChannels[0]");
        QCOMPARE(rec.take(), QStringList { "reset" });
        QCOMPARE(model->rowCount(), 2);

        // A new document: reload from it.
        auto next = document();
        next->mutable_tablechannels()->mutable_tablechannels(0)->mutable_table()->set_rowcount(7);
        p->setBinaryClientConfiguration(next);
        // Only the presence of a reset is required here, not the exact list of signals.
        QVERIFY(rec.take().contains("reset"));
        QCOMPARE(model->rowCount(), 7);
        QCOMPARE(model->columnChannelId(), 101);

        // No document: empty and invalid.
        QSignalSpy valid(model.get(), &ConfigTableModel::validChanged);
        root()->clear();
        QVERIFY(!model->valid());
        QCOMPARE(valid.count(), 1);
        QCOMPARE(model->rowCount(), 0);
    }

    // A model path counting from the end still follows edits made with the index it stands for.
    void negativeIndexInModelPath()
    {
        // With two channels, -1 stands for index 1. The edits name that index outright, so the
        // model has to compare resolved positions and not path texts.
        auto last = makeModel<ConfigTableModel>("tableChannels.tableChannels[-1].table");
        QCOMPARE(last->rowCount(), 2);
        ModelRecorder rec(last.get());
        run(ConfigurationCommand::Edit, cellPath(1, 1, OtherTablePath), 8.0);
        QCOMPARE(rec.take(), QStringList { "data 0,0 1,1 [0,257]" });
        QCOMPARE(last->data(last->index(1, 1)), QVariant(8.0));
        run(ConfigurationCommand::Edit, cellPath(1, 1), 8.0);
        QVERIFY(rec.take().isEmpty());
    }

    void channelIdsFollowTheTable()
    {
        QSignalSpy column(model.get(), &ConfigTableModel::columnChannelIdChanged);
        QSignalSpy row(model.get(), &ConfigTableModel::rowChannelIdChanged);
        run(ConfigurationCommand::Edit, TablePath + ".columnChannelId", 77);
        QCOMPARE(column.count(), 1);
        // The signal carries the new id as its argument, and the row id, which did not change,
        // stays silent.
        QCOMPARE(column.at(0).at(0), QVariant(77));
        QCOMPARE(row.count(), 0);
        QCOMPARE(model->columnChannelId(), 77);
    }

    void rootChange()
    {
        ConfigRoot other(Client, "api", api::HalvoranClientConfig::descriptor()->file());
        auto doc2 = document();
        doc2->mutable_tablechannels()->mutable_tablechannels(0)->mutable_table()->set_rowcount(9);
        other.setMessage(doc2);
        QSignalSpy rootSpy(model.get(), &ConfigTableModel::rootChanged);
        QVERIFY(model->set_root(&other));
        // Setting the same root again returns false and signals nothing.
        QVERIFY(!model->set_root(&other));
        QCOMPARE(rootSpy.count(), 1);
        QCOMPARE(model->rowCount(), 9);
        // The old root no longer reaches the model.
        ModelRecorder rec(model.get());
        run(ConfigurationCommand::Edit, cellPath(0, 0), 1.0);
        QVERIFY(rec.take().isEmpty());
        // The other root is local to this test while the model lives until cleanup, so the model
        // is detached before that root goes away.
        QVERIFY(model->set_root(nullptr));
        QVERIFY(!model->valid());
        QCOMPARE(model->rowCount(), 0);
    }

    void colourSettings()
    {
        ModelRecorder rec(model.get());
        QSignalSpy colors(model.get(), &ConfigTableModel::tableColorsChanged);
        QSignalSpy light(model.get(), &ConfigTableModel::textColorLightChanged);
        QVERIFY(model->set_textColorLight(QColor(u"yellow")));
        QVERIFY(!model->set_textColorLight(QColor(u"yellow")));
        QCOMPARE(light.count(), 1);
        QVERIFY(model->set_textColorDark(QColor(u"navy")));
        QCOMPARE(colorName(model->data(model->index(0, 0), Qt::ForegroundRole)),
                 QColor(u"navy").name());

        // Without table colours the stored cells fall back to a black background with the light
        // text colour. Neither clearing nor setOrAddTableColor emits tableColorsChanged; of the
        // calls here only set_tableColors does, which is why the count below is 1.
        model->clearTableColors();
        QCOMPARE(colors.count(), 0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const QModelIndex i = model->index(r, c);
                QCOMPARE(colorName(model->data(i, Qt::BackgroundRole)), QColor(u"black").name());
                QCOMPARE(colorName(model->data(i, Qt::ForegroundRole)), QColor(u"yellow").name());
            }

        model->setOrAddTableColor(5, QColor(u"blue"));
        model->setOrAddTableColor(0, QColor(u"green"));
        model->setOrAddTableColor(-1, QColor(u"white"));
        model->setOrAddTableColor(1, QColor(u"red"));
        // Green at 0 and red at 1 are all that remains; the calls with 5 and -1 leave no colour of
        // their own and no gap in the list.
        QCOMPARE(model->tableColors(), (QList<QColor> { QColor(u"green"), QColor(u"red") }));
        QCOMPARE(colorName(model->data(model->index(0, 0), Qt::BackgroundRole)),
                 QColor(u"green").name());
        QVERIFY(model->set_tableColors({ QColor(u"blue") }));
        QCOMPARE(colors.count(), 1);
        // None of it signals the cells.
        QVERIFY(rec.take().isEmpty());
    }

    void axisModels()
    {
        QCOMPARE(axisX->rowCount(), 1);
        QCOMPARE(axisX->columnCount(), 3);
        QCOMPARE(axisX->data(axisX->index(0, 2), Qt::DisplayRole), QVariant(3000.0));
        QCOMPARE(axisX->headerValue(0), QVariant(1000.0));

        // 4 declared rows, 3 row headers.
        QCOMPARE(axisY->columnCount(), 4);
        QCOMPARE(axisY->data(axisY->index(0, 2)), QVariant(30.0));
        QVERIFY(!axisY->data(axisY->index(0, 3)).isValid());
        // For a missing header, headerValue gives an int 0 where data gives an invalid variant.
        // headerData ignores the stored headers and counts from 1, so section 3 reads 4, unlike
        // the table model, which falls back to the section number itself.
        QCOMPARE(axisY->headerValue(3), QVariant(0));
        QCOMPARE(axisY->headerValue(3).metaType(), QMetaType::fromType<int>());
        QCOMPARE(axisY->headerValue(-1), QVariant(0));
        QCOMPARE(axisY->headerData(3, Qt::Horizontal), QVariant(4));
        QCOMPARE(axisY->headerData(0, Qt::Vertical, Qt::ToolTipRole), QVariant(1));

        // The axis is set once; changing it later does not reset the model.
        ModelRecorder rec(axisY.get());
        QSignalSpy axis(axisY.get(), &ConfigTableAxisModel::axisChanged);
        QVERIFY(axisY->set_axis(7));
        QVERIFY(!axisY->set_axis(7));
        QCOMPARE(axis.count(), 1);
        QVERIFY(rec.take().isEmpty());
        // With 7 the model no longer stands for the Y axis, so it reports 0 and not the table's
        // row channel id, 202.
        QCOMPARE(axisY->axisChannelId(), 0);
    }
};

// No GUI application is needed: the tests use QColor only as a value and open no window.
QTEST_GUILESS_MAIN(TestConfigTableModels)
#include "tst_configtablemodels.moc"
