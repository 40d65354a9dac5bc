/*
 * Sends configuration commands through a presenter's modify call and checks the resulting
 * document, the exact list of emitted signals and, where it matters, the undo stack and the log.
 * The init slot mounts a small hand-built client document and only then attaches the signal
 * recorder, so a test sees just the signals it causes itself. Taking the recorded lines also
 * empties the list, which lets a test check one command after another. Failure tests serialize the
 * document before and after a command and compare the two. A second document made from the test
 * schema covers field kinds that the client document does not exercise.
 */
#include "configurationpresenter.h"
#include "presenterfixture.h"
#include "protobufreflection.h"
#include "testschema.h"

#include <QSignalSpy>
#include <QSize>
#include <QSizeF>
#include <QTest>
#include <cmath>
#include <google/protobuf/util/message_differencer.h>
#include <limits>

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using Cmd = ConfigurationCommand::Cmd;

namespace {

// Passed explicitly because modify without a root type addresses another document; appendScalars
// relies on that by mounting a sample there.
constexpr auto Client = ConfigurationPresenter::Client;

// The tests hard-code this shape: group 0 has the views a to d, group 1 has none, there is one
// window, and one table of 2 columns by 4 rows. Adding a view, for example, would shift the
// expected "4 4" of an append. The math field stays unset on purpose for the tests that look for
// accidental creation.
std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    auto *group = doc->add_gridgroups();
    group->set_name("Engine");
    for (const char *name : { "a", "b", "c", "d" })
        group->add_gridviews()->set_name(name);
    doc->add_gridgroups()->set_name("Chassis");
    doc->add_windows()->set_layout("quad");
    auto *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
    table->set_columncount(2);
    table->set_rowcount(4);
    // Headers go in descending, columns as 3, 1 and rows as 4, 3, 2, 1, so that an ascending sort
    // has a visible effect.
    table->add_columnheaders(3);
    table->add_columnheaders(1);
    for (int r = 0; r < 4; ++r) {
        table->add_rowheaders(4 - r);
        auto *row = table->add_rows();
        // A cell holds row * 10 + column + 1, so row 0 is 1, 2 and row 3 is 31, 32. No cell is
        // zero, which tells kept cells from the zero-filled ones a resize adds.
        row->add_columns(r * 10 + 1);
        row->add_columns(r * 10 + 2);
    }
    return doc;
}

// Keeps the document's order, so one comparison covers both the content and the position of the
// views. The group index is not range-checked.
QStringList viewNames(const api::HalvoranClientConfig &doc, int group = 0)
{
    QStringList names;
    for (const auto &view : doc.gridgroups(group).gridviews())
        names << QString::fromStdString(view.name());
    return names;
}

// Counts the hook calls a subclass sees.
class HookedPresenter : public ConfigurationPresenter
{
public:
    // The null stands in the place where the DBC tests pass a catalogue manager; the hook tests
    // get by without one.
    HookedPresenter()
        : ConfigurationPresenter(nullptr, "api", api::HalvoranClientConfig::descriptor()->file())
    {
    }
    int clientHooks = 0;
    // Holding the shared pointer keeps the passed message alive after the call, so its address can
    // be compared with that of the live root.
    std::shared_ptr<Message> lastHook;

protected:
    // Runs when a client document is mounted and again after an applied modify, so the counter is
    // already 1 before the first command.
    void clientConfigurationMounted(std::shared_ptr<Message> config) override
    {
        ++clientHooks;
        lastHook = config;
    }
};

} // namespace

// Test fixture whose slots share one presenter and one recorder, both rebuilt around each test
// function. Tests change the document through run and inspect it through doc and table; a write
// made directly through doc emits no signal and leaves no undo entry, which some tests use to
// prepare a state.
class TestConfigurationCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;
    // Built from the raw presenter pointer, so it must not outlive p.
    std::unique_ptr<zktest::SignalRecorder> rec;
    // Lives for the whole run, unlike p and rec. A presenter that still holds a sample is released
    // in cleanup, before this member is destroyed.
    zktest::TestSchema schema;

    // The cast is unchecked and holds because init mounts a message of exactly this type. The root
    // is looked up on each call, so the result follows the presenter if the root is replaced.
    api::HalvoranClientConfig &doc()
    {
        return *static_cast<api::HalvoranClientConfig *>(p->clientRoot()->message());
    }
    // Goes through mutable accessors, which would create a missing table just by looking at it.
    // Tests about an absent table must therefore ask has_table through doc instead.
    api::Table &table()
    {
        return *doc().mutable_tablechannels()->mutable_tablechannels(0)->mutable_table();
    }
    // Pins the root type to the client document. The default invalid QVariant serves commands that
    // need no value, such as Remove or a plain Append.
    void run(Cmd cmd, const QString &path, const QVariant &value = QVariant())
    {
        p->modify(cmd, path, value, Client);
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees the
    // edits of another. Attaching the recorder before mounting would put the mount's own signals
    // into the first take.
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(document());
        rec = std::make_unique<zktest::SignalRecorder>(p.get());
    }
    // The recorder goes first because it was built on the presenter's raw pointer.
    void cleanup()
    {
        rec.reset();
        p.reset();
    }

    void editSignalsAndRecords()
    {
        run(ConfigurationCommand::Edit, "windows[0].layout", "single");
        QCOMPARE(doc().windows(0).layout(), "single");
        QCOMPARE(rec->take(), (QStringList { "dataChanged windows[0].layout", "configChanged" }));
        // Receivers are handed a different object from the live root, not the message that later
        // commands will edit.
        QVERIFY(rec->lastConfig.get() != p->clientRoot()->message());
        const QList<UndoEntry> undo = p->undoStack(QString());
        QCOMPARE(undo.size(), 1);
        QCOMPARE(undo.at(0).path, QStringLiteral("windows[0].layout"));
        // The entry keeps the value from before the edit, quad rather than single; path and root
        // type say where it belongs.
        QCOMPARE(undo.at(0).value, QVariant("quad"));
        QCOMPARE(undo.at(0).rootType, int(Client));

        // The value already stored: nothing at all.
        run(ConfigurationCommand::Edit, "windows[0].layout", "single");
        QVERIFY(rec->take().isEmpty());
        QCOMPARE(p->undoStack(QString()).size(), 1);
    }

    // Covers which targets an edit accepts. A negative index counts from the end in an inner path
    // segment but is refused in the last one: tableChannels[-1] finds the only channel, while
    // columnHeaders[-1] finds nothing.
    void editElementsAndKinds()
    {
        run(ConfigurationCommand::Edit, "tableChannels.tableChannels[0].table.columnHeaders[1]",
            7.5);
        QCOMPARE(table().columnheaders(1), 7.5);
        // With a single channel, -1 resolves to index 0. The text "9" is converted to the field's
        // number type.
        run(ConfigurationCommand::Edit, "tableChannels.tableChannels[-1].table.rows[0].columns[1]",
            "9");
        QCOMPARE(table().rows(0).columns(1), 9.0);
        // The outcome of this edit is not checked. Its signals are dropped and the snapshot is
        // taken after it, so only the calls below are held to leaving the document alone.
        run(ConfigurationCommand::Edit, "channelAlerts.alerts", QVariant());
        rec->take();

        // Nothing of these changes anything.
        const std::string before = doc().SerializeAsString();
        run(ConfigurationCommand::Edit, "tableChannels.tableChannels[0].table.columnHeaders[-1]",
            1.0);
        // The table has two column headers, so index 2 is one past the end; an edit there does not
        // append.
        run(ConfigurationCommand::Edit, "tableChannels.tableChannels[0].table.columnHeaders[2]",
            1.0);
        // A whole structure or list is not an edit target: the hash is ignored, and the empty list
        // does not clear the two groups.
        run(ConfigurationCommand::Edit, "windows[0].splits", QVariantHash { { "vsplit", 3 } });
        run(ConfigurationCommand::Edit, "gridGroups", QVariantList {});
        QVERIFY(rec->take().isEmpty());
        QCOMPARE(doc().SerializeAsString(), before);
    }

    // The message column is the exact log line. When the way to the target cannot be walked, the
    // line quotes the whole path; when the last segment itself is wrong, it quotes only that
    // segment.
    void failingPathsChangeNothing_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("edit past the end")
            << int(ConfigurationCommand::Edit) << "gridGroups[5].name" << QVariant("x")
            << "Invalid path gridGroups[5].name";
        QTest::newRow("edit through absent lists")
            << int(ConfigurationCommand::Edit) << "math.groups[0].name" << QVariant("x")
            << "Invalid path math.groups[0].name";
        QTest::newRow("edit unknown field") << int(ConfigurationCommand::Edit) << "windows[0].bogus"
                                            << QVariant("x") << "Invalid field bogus";
        QTest::newRow("edit index on singular")
            << int(ConfigurationCommand::Edit) << "windows[0].layout[0]" << QVariant("x")
            << "Invalid field layout[0]";
        QTest::newRow("append below absent")
            << int(ConfigurationCommand::Append) << "math.groups[0].expressions" << QVariant()
            << "Invalid path math.groups[0].expressions";
        QTest::newRow("append singular")
            << int(ConfigurationCommand::Append) << "windows[0].layout" << QVariant()
            << "Illegal append on non-repeated field : layout";
        // The index stays in the quoted segment, giving layout[0] here, while the append row
        // without an index gives just layout.
        QTest::newRow("remove singular")
            << int(ConfigurationCommand::Remove) << "windows[0].layout[0]" << QVariant()
            << "Illegal remove on non-repeated field : layout[0]";
        QTest::newRow("move singular")
            << int(ConfigurationCommand::Move) << "math[0]" << QVariant(1)
            << "Illegal move on non-repeated field : math[0]";
        QTest::newRow("duplicate singular")
            << int(ConfigurationCommand::Duplicate) << "math[0]" << QVariant()
            << "Illegal duplicate on non-repeated field : math[0]";
        // Resize reports a singular field with the general invalid field text instead of the
        // "Illegal ... on non-repeated field" wording of the other list commands.
        QTest::newRow("resize singular") << int(ConfigurationCommand::Resize) << "windows[0].layout"
                                         << QVariant(3) << "Invalid field layout";
    }
    void failingPathsChangeNothing()
    {
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        const std::string before = doc().SerializeAsString();
        // Has to be registered before the command runs. It also acts as a check, since Qt Test
        // fails the function when an announced message never arrives.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        run(Cmd(cmd), path, value);
        QCOMPARE(doc().SerializeAsString(), before);
        // Several rows name paths below math, which the fixture leaves unset. Resolving such a
        // path must not create the message on the way.
        QVERIFY(!doc().has_math());
        QVERIFY(p->undoStack(QString()).isEmpty());
        // A refused command may end with configChanged or stay silent; both are accepted here. A
        // begin, end or dataChanged line would make listeners update for a change that never
        // happened.
        for (const QString &line : rec->take())
            QVERIFY2(line == "configChanged", qPrintable(line)); // no row or data signals
    }

    // The map given to Append fills fields of the new element by name. The group starts with views
    // 0 to 3, so the new one is announced as the inclusive range 4 to 4.
    void appendMessageWithFields()
    {
        run(ConfigurationCommand::Append, "gridGroups[0].gridViews",
            QVariantMap { { "name", "A" }, { "columns", 3 }, { "components", 1 } });
        QCOMPARE(rec->take(),
                 (QStringList { "beginInsert gridGroups[0].gridViews 4 4",
                                "endInsert gridGroups[0].gridViews", "configChanged" }));
        QCOMPARE(doc().gridgroups(0).gridviews(4).name(), "A");
        QCOMPARE(doc().gridgroups(0).gridviews(4).columns(), 3u);
        QVERIFY(p->undoStack(QString()).isEmpty()); // structural edits are not recorded

        // A key may be a dotted path inside the new element.
        run(ConfigurationCommand::Append, "gridGroups[0].gridViews[4].components",
            QVariantMap { { "type", 7 }, { "timePlot.channelId3", 42u } });
        // Index 0 proves that the scalar 1 given for the repeated components field above added no
        // element; otherwise this append would have landed at index 1.
        const auto &component = doc().gridgroups(0).gridviews(4).components(0);
        // The enum field was given as the plain number 7.
        QCOMPARE(component.type(), api::TimePlot);
        // The dotted key reached into the timePlot message of the new component and set its field
        // there.
        QCOMPARE(component.timeplot().channelid3(), 42u);
    }

    // Appending a bare value works for the number lists tried here but not for the text list,
    // which is refused with a log line.
    void appendScalars()
    {
        run(ConfigurationCommand::Append, "tableChannels.tableChannels[0].table.columnHeaders",
            4.5);
        QCOMPARE(table().columnheaders_size(), 3);
        QCOMPARE(table().columnheaders(2), 4.5);
        rec->take();

        auto sample = schema.make();
        // Mounted as the default root, so the modify calls below leave out the root type.
        p->updateBinaryConfiguration(sample);
        p->modify(ConfigurationCommand::Append, "ids", 7);
        // Reading through the sample itself shows that the presenter edits the mounted message in
        // place. The signed 7 comes back as an unsigned value, the field's own type.
        QCOMPARE(fieldValue(sample.get(), sample->GetDescriptor()->FindFieldByName("ids")),
                 QVariant(QVariantList { 7u }));
        rec->take();
        QTest::ignoreMessage(QtInfoMsg, "Unsupported field type for append 9");
        p->modify(ConfigurationCommand::Append, "names", "x");
        // The refused append still ends with configChanged, but no row signal was sent for it.
        QCOMPARE(rec->take(), QStringList { "configChanged" });
    }

    // Removes elements step by step, so each expectation builds on the list left by the previous
    // call: a b c d, then a c d, then c d.
    void remove()
    {
        run(ConfigurationCommand::Remove, "gridGroups[0].gridViews[1]");
        QCOMPARE(viewNames(doc()), (QStringList { "a", "c", "d" }));
        QCOMPARE(rec->take(),
                 (QStringList { "beginRemove gridGroups[0].gridViews 1 1",
                                "endRemove gridGroups[0].gridViews", "configChanged" }));
        // Inner negative indices stay in the signalled path as given.
        run(ConfigurationCommand::Remove, "gridGroups[-2].gridViews[0]");
        // With two groups, -2 resolves to group 0, so its first view, a, is the one that goes.
        QCOMPARE(viewNames(doc()), (QStringList { "c", "d" }));
        QCOMPARE(rec->take().first(), QStringLiteral("beginRemove gridGroups[-2].gridViews 0 0"));
        run(ConfigurationCommand::Remove, "gridGroups[1]");
        QCOMPARE(doc().gridgroups_size(), 1);
        QCOMPARE(rec->take().first(), QStringLiteral("beginRemove gridGroups 1 1"));

        // The last segment needs an explicit index within the list. Two views remain at this
        // point, so -1, 7 and a missing index are all refused.
        for (const char *path : { "gridGroups[0].gridViews[-1]", "gridGroups[0].gridViews[7]",
                                  "gridGroups[0].gridViews" }) {
            run(ConfigurationCommand::Remove, path);
            QCOMPARE(viewNames(doc()), (QStringList { "c", "d" }));
        }
    }

    // Growing and shrinking are announced as one inclusive block of rows at the end of the list: 2
    // to 5 headers inserts rows 2 to 4, and 5 to 1 removes rows 1 to 4.
    void resize()
    {
        const QString headers = "tableChannels.tableChannels[0].table.columnHeaders";
        run(ConfigurationCommand::Resize, headers, 5);
        QCOMPARE(rec->take(),
                 (QStringList { "beginInsert " + headers + " 2 4", "endInsert " + headers,
                                "configChanged" }));
        QCOMPARE(table().columnheaders_size(), 5);
        // Added numbers start at zero.
        QCOMPARE(table().columnheaders(4), 0.0);
        run(ConfigurationCommand::Resize, headers, 1);
        QCOMPARE(rec->take().first(), "beginRemove " + headers + " 1 4");
        QCOMPARE(table().columnheaders_size(), 1);
        QCOMPARE(table().columnheaders(0), 3.0);
        // A negative count is ignored and does not empty the list, so the one remaining header
        // survives.
        run(ConfigurationCommand::Resize, headers, -1);
        QCOMPARE(table().columnheaders_size(), 1);
        // Message lists grow too, from two groups to four, and the added ones carry default fields
        // only.
        run(ConfigurationCommand::Resize, "gridGroups", 4);
        QCOMPARE(doc().gridgroups_size(), 4);
        QCOMPARE(doc().gridgroups(3).name(), "");

        auto sample = schema.make();
        p->updateBinaryConfiguration(sample);
        p->modify(ConfigurationCommand::Resize, "ids", 3);
        // The list stays empty: Resize does not fill this unsigned field, although Append accepts
        // it.
        QCOMPARE(fieldValue(sample.get(), sample->GetDescriptor()->FindFieldByName("ids")),
                 QVariant(QVariantList {}));
    }

    // Counts from the caller are bounded before anything is allocated; a refused count changes
    // nothing in the document.
    void resizeRefusesHugeCounts_data()
    {
        // The expected log line names the field and the refused count; for a table it gives
        // columns, then rows.
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("log");
        const QString headers = "tableChannels.tableChannels[0].table.columnHeaders";
        const QString tablePath = "tableChannels.tableChannels[0].table";
        QTest::newRow("resize doubles") << int(Cmd::Resize) << headers << QVariant(100000000)
                                        << "Invalid field columnHeaders 100000000";
        QTest::newRow("resize messages") << int(Cmd::Resize) << "gridGroups" << QVariant(70000)
                                         << "Invalid field gridGroups 70000";
        QTest::newRow("table columns")
            << int(Cmd::TableResize) << tablePath << QVariant(QSize(100000000, 2))
            << "Invalid field table 100000000 2";
        // One dimension is enough for a refusal. The -1 asks to keep the columns, so only the 5000
        // rows are at fault.
        QTest::newRow("table rows") << int(Cmd::TableResize) << tablePath
                                    << QVariant(QSize(-1, 5000)) << "Invalid field table -1 5000";
        // Channel 1 is not part of the fixture; the test body adds it without a table. A table
        // resize normally creates a missing table, so this row checks that the size is judged
        // before that happens.
        QTest::newRow("absent table")
            << int(Cmd::TableResize) << "tableChannels.tableChannels[1].table"
            << QVariant(QSize(2, 100000)) << "Invalid field table 2 100000";
    }
    void resizeRefusesHugeCounts()
    {
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        QFETCH(QString, log);
        // Added straight to the message and before the snapshot, so the comparison below already
        // includes it.
        doc().mutable_tablechannels()->add_tablechannels()->set_name("no table yet");
        const std::string before = doc().SerializeAsString();
        QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
        run(Cmd(cmd), path, value);
        QCOMPARE(doc().SerializeAsString(), before);
        QVERIFY(!doc().tablechannels().tablechannels(1).has_table());
        // The bound sits far above what any view asks for.
        run(Cmd::Resize, "gridGroups", 4096);
        QCOMPARE(doc().gridgroups_size(), 4096);
        run(Cmd::TableResize, "tableChannels.tableChannels[0].table", QSize(256, 256));
        QCOMPARE(table().rows_size(), 256);
        // Looks at the last row, since a new row must get the full width and not merely exist.
        QCOMPARE(table().rows(255).columns_size(), 256);
    }

    // The copy goes to the end of the list, not next to its source: view 1 is copied to index 4.
    // The map is applied on top of the copy, replacing its name and setting rows.
    void duplicate()
    {
        run(ConfigurationCommand::Duplicate, "gridGroups[0].gridViews[1]",
            QVariantMap { { "name", "b copy" }, { "rows", 5 } });
        QCOMPARE(viewNames(doc()), (QStringList { "a", "b", "c", "d", "b copy" }));
        QCOMPARE(doc().gridgroups(0).gridviews(4).rows(), 5u);
        QCOMPARE(rec->take(),
                 (QStringList { "beginInsert gridGroups[0].gridViews 4 4",
                                "endInsert gridGroups[0].gridViews", "configChanged" }));
        // Neither call changes anything: index 9 lies past the five views, and a plain number is
        // not duplicated even though its index is valid.
        run(ConfigurationCommand::Duplicate, "gridGroups[0].gridViews[9]");
        run(ConfigurationCommand::Duplicate,
            "tableChannels.tableChannels[0].table.columnHeaders[0]");
        QCOMPARE(doc().gridgroups(0).gridviews_size(), 5);
        QCOMPARE(table().columnheaders_size(), 2);
    }

    // The target is the index the element has afterwards, and the others close up around it.
    // Moving 0 to 3 gives b c d a, where a swap would give d b c a.
    void move_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("target");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first to last")
            << "gridGroups[0].gridViews[0]" << QVariant(3) << QStringList { "b", "c", "d", "a" };
        QTest::newRow("last to first")
            << "gridGroups[0].gridViews[3]" << QVariant(0) << QStringList { "d", "a", "b", "c" };
        QTest::newRow("text target")
            << "gridGroups[0].gridViews[0]" << QVariant("x") << QStringList { "a", "b", "c", "d" };
        // Valid targets are 0 to 3; one past the end does not mean append.
        QTest::newRow("target past end")
            << "gridGroups[0].gridViews[0]" << QVariant(4) << QStringList { "a", "b", "c", "d" };
        // Were -1 read as the last element, d would come first, as in the row for 3 to 0.
        QTest::newRow("negative source")
            << "gridGroups[0].gridViews[-1]" << QVariant(0) << QStringList { "a", "b", "c", "d" };
    }
    void move()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, target);
        QFETCH(QStringList, names);
        run(ConfigurationCommand::Move, path, target);
        QCOMPARE(viewNames(doc()), names);
        // Whether a move took place follows from the expected order. A real move reports the list
        // as changed, and a refused one must not.
        const bool moved = names != QStringList { "a", "b", "c", "d" };
        QCOMPARE(rec->take().contains("dataChanged gridGroups[0].gridViews"), moved);
    }

    // In the size, width means columns and height means rows. A negative number keeps the current
    // count, and zero is raised to one, so a table never shrinks to nothing.
    void tableResize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("wider, rows kept") << QSize(3, -1) << 3 << 4;
        QTest::newRow("zero becomes one") << QSize(0, 0) << 1 << 1;
        QTest::newRow("columns kept, more rows") << QSize(-1, 6) << 2 << 6;
    }
    void tableResize()
    {
        QFETCH(QSize, size);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const QString path = "tableChannels.tableChannels[0].table";
        run(ConfigurationCommand::TableResize, path, size);
        // The whole change is reported as one dataChanged on the table, without row signals for
        // its inner lists.
        QCOMPARE(rec->take(), (QStringList { "dataChanged " + path, "configChanged" }));
        const api::Table &t = table();
        // The table stores its size redundantly: two counters, two header lists, the rows and the
        // width of each row. All of them must agree after a resize.
        QCOMPARE(int(t.columncount()), columns);
        QCOMPARE(int(t.rowcount()), rows);
        QCOMPARE(t.rows_size(), rows);
        QCOMPARE(t.columnheaders_size(), columns);
        QCOMPARE(t.rowheaders_size(), rows);
        for (const auto &row : t.rows())
            QCOMPARE(row.columns_size(), columns);
        QCOMPARE(t.rows(0).columns(0), 1.0); // kept cells keep their values
        // The fixture has two columns, so column 2 is new and must be zero. Row 3 can be read
        // because this case keeps the four rows.
        if (columns > 2)
            QCOMPARE(t.rows(3).columns(2), 0.0);
        // Row 5 exists only in the case that grows from four rows to six.
        if (rows > 4)
            QCOMPARE(t.rows(5).columns(1), 0.0);
    }

    // Paths that do not end at a table are left alone, even with an acceptable size; a table field
    // that is merely unset is filled in.
    void tableResizeElsewhere()
    {
        const std::string before = doc().SerializeAsString();
        run(ConfigurationCommand::TableResize, "windows[0].splits", QSize(2, 2));
        run(ConfigurationCommand::TableResize, "tableChannels.tableChannels[0]", QSize(2, 2));
        QCOMPARE(doc().SerializeAsString(), before);
        // An absent table is created.
        run(ConfigurationCommand::Append, "tableChannels.tableChannels",
            QVariantMap { { "name", "T" } });
        run(ConfigurationCommand::TableResize, "tableChannels.tableChannels[1].table", QSize(2, 3));
        QCOMPARE(doc().tablechannels().tablechannels(1).table().rows_size(), 3);
        // QML hands sizes over as QSizeF.
        run(ConfigurationCommand::TableResize, "tableChannels.tableChannels[1].table",
            QSizeF(4.0, 2.0));
        QCOMPARE(doc().tablechannels().tablechannels(1).table().columncount(), 4u);
        QCOMPARE(doc().tablechannels().tablechannels(1).table().rows_size(), 2);
    }

    // Sorting reorders the headers in ascending order, columns from 3, 1 to 1, 3 and rows from 4,
    // 3, 2, 1 to 1, 2, 3, 4.
    void tableSort()
    {
        const QString path = "tableChannels.tableChannels[0].table";
        run(ConfigurationCommand::TableSortColumns, path);
        QCOMPARE(table().columnheaders(0), 1.0);
        QCOMPARE(table().columnheaders(1), 3.0);
        QCOMPARE(table().rows(0).columns(0), 1.0); // cells stay
        QCOMPARE(rec->take(), (QStringList { "dataChanged " + path, "configChanged" }));
        run(ConfigurationCommand::TableSortRows, path);
        QCOMPARE(table().rowheaders(0), 1.0);
        QCOMPARE(table().rowheaders(3), 4.0);
    }

    // NaN compares false with every number, so a plain less-than is no valid ordering for
    // std::sort once one is present. The sort has to treat NaN separately, and this test fixes its
    // place at the end.
    void tableSortPutsNaNLast()
    {
        const QString path = "tableChannels.tableChannels[0].table";
        auto *headers = table().mutable_columnheaders();
        headers->Clear();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Each third entry is NaN. The others are scrambled and distinct, because 37 shares no
        // factor with 64: index 1 gives 37 and index 2 gives 74 % 64 = 10.
        for (int i = 0; i < 64; ++i)
            headers->Add(i % 3 == 0 ? nan : double((i * 37) % 64));
        run(ConfigurationCommand::TableSortColumns, path);
        // The indices 0, 3, up to 63 make 22 NaN entries, which leaves 42 numbers in front.
        const int numbers = 64 - 22;
        for (int i = 0; i < 64; ++i) {
            if (i < numbers) {
                QVERIFY(!std::isnan(headers->Get(i)));
                if (i > 0)
                    QVERIFY(headers->Get(i - 1) <= headers->Get(i));
            } else {
                QVERIFY(std::isnan(headers->Get(i)));
            }
        }
    }

    // The path names the source and the value names the destination. The destination is replaced
    // completely, so Chassis becomes an equal copy of Engine, and only the destination is reported
    // as changed.
    void recursizeOverwrite()
    {
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[0]", "gridGroups[1]");
        QVERIFY(MessageDifferencer::Equals(doc().gridgroups(0), doc().gridgroups(1)));
        QCOMPARE(rec->take(), (QStringList { "dataChanged gridGroups[1]", "configChanged" }));

        // Copying a message onto itself is still announced like any other overwrite.
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[0]", "gridGroups[0]");
        QCOMPARE(rec->take(), (QStringList { "dataChanged gridGroups[0]", "configChanged" }));

        const std::string before = doc().SerializeAsString();
        QTest::ignoreMessage(QtInfoMsg, "Invalid destination path type QVariant(int, 1)");
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[0]", 1);
        // Source and destination must have the same message type; the next call fails because its
        // source does not exist.
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[0]", "windows[0]");
        run(ConfigurationCommand::RecursizeOverwrite, "gridGroups[7]", "gridGroups[0]");
        QCOMPARE(doc().SerializeAsString(), before);
    }

    // A source inside its destination: clearing the destination first would free the source.
    void overwriteWithOwnPart()
    {
        auto sample = schema.make();
        Message *child = messageAtPath(sample.get(), "node.child");
        setFieldValue(child, child->GetDescriptor()->FindFieldByName("name"), "inner");
        p->updateBinaryConfiguration(sample);
        p->modify(ConfigurationCommand::RecursizeOverwrite, "node.child", "node");
        QCOMPARE(p->read("node.name").toString(), QStringLiteral("inner"));
        // The opposite nesting: the destination is now part of the source, so writing it also
        // alters the message being read.
        p->modify(ConfigurationCommand::RecursizeOverwrite, "node", "node.child");
        QCOMPARE(p->read("node.child.name").toString(), QStringLiteral("inner"));
    }

    // Only the client document is mounted, so the other roots have nothing to work on. Such a
    // command stops before the closing configChanged, unlike a bad path inside a mounted document.
    void rootsWithoutDocument()
    {
        QTest::ignoreMessage(QtInfoMsg, "No config");
        p->modify(ConfigurationCommand::Append, "gridGroups");
        QTest::ignoreMessage(QtInfoMsg, "No rt config");
        p->modify(ConfigurationCommand::Append, "gridGroups", QVariant(),
                  ConfigurationPresenter::Volatile);
        p->modify(ConfigurationCommand::Append, "gridGroups", QVariant(),
                  ConfigurationPresenter::ConfigType(4));
        QVERIFY(rec->take().isEmpty());
    }

    void commandsCreateUserChannels()
    {
        // Mounting already looked it up; start from a document without it.
        doc().clear_userchannels();
        QVERIFY(!doc().has_userchannels());
        // The target has nothing to do with user channels; creating them is a side effect of
        // running a command.
        run(ConfigurationCommand::Append, "gridGroups");
        QVERIFY(doc().has_userchannels());
        // Neither None nor an unknown command number adds a line, so the list below comes from the
        // Append alone.
        run(ConfigurationCommand::None, "gridGroups");
        run(Cmd(42), "gridGroups");
        QCOMPARE(rec->take(),
                 (QStringList { "beginInsert gridGroups 2 2", "endInsert gridGroups",
                                "configChanged" }));
    }

    // The extra signal follows from the path: commands below userChannels send it, and the window
    // edit leaves the count at 2.
    void userChannelEditsSignal()
    {
        QSignalSpy spy(p.get(), &ConfigurationPresenter::userChannelsChanged);
        run(ConfigurationCommand::Append, "userChannels.channels",
            QVariantMap { { "name", "New Channel" }, { "color", "#FFFFFF" } });
        QCOMPARE(spy.count(), 1);
        run(ConfigurationCommand::Edit, "userChannels.channels[0].name", "Speed");
        QCOMPARE(spy.count(), 2);
        // The second emission already carries the edited name.
        QCOMPARE(spy.at(1).at(0).value<std::shared_ptr<api::Channels>>()->channels(0).name(),
                 "Speed");
        run(ConfigurationCommand::Edit, "windows[0].layout", "hsplit");
        QCOMPARE(spy.count(), 2);
        const QStringList order = rec->take();
        // Checks only the first command's lines; the user channel signal comes after
        // configChanged.
        QCOMPARE(order.mid(0, 4),
                 (QStringList { "beginInsert userChannels.channels 0 0",
                                "endInsert userChannels.channels", "configChanged",
                                "userChannelsChanged" }));
    }

    // Copy, Paste and the file commands have their own tests; the DBC tooling is not built in.
    // The DBC commands change nothing on a path that names no CAN group or list, and still run
    // the command tail.
    void dbcCommandsOnOtherMessages_data()
    {
        // The same path fails for different reasons: export looks at the type of the message it
        // finds, while import needs a list to append to.
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("message");
        QTest::newRow("dbc export") << int(ConfigurationCommand::DBCExport)
                                    << "Unsupported message type for DBC export: GridViewGroup";
        QTest::newRow("dbc import") << int(ConfigurationCommand::DBCImport)
                                    << "Field gridGroups[0] is not a repeated field";
    }
    void dbcCommandsOnOtherMessages()
    {
        QFETCH(int, cmd);
        QFETCH(QString, message);
        // These come as warnings, whereas the refusals in the tests above are logged at info
        // level.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        run(Cmd(cmd), "gridGroups[0]", "file:///tmp/x");
        QCOMPARE(rec->take(), QStringList({ "configChanged" }));
    }

    // Builds its own presenter because the hook is only visible to a subclass. The hook follows
    // commands that were applied, so an edit to the stored value does not count.
    void hooksFollowAppliedModify()
    {
        HookedPresenter hooked;
        hooked.setBinaryClientConfiguration(document());
        QCOMPARE(hooked.clientHooks, 1);
        hooked.modify(ConfigurationCommand::Edit, "windows[0].layout", "quad", Client);
        QCOMPARE(hooked.clientHooks, 1); // unchanged value: not applied
        hooked.modify(ConfigurationCommand::Edit, "windows[0].layout", "vsplit", Client);
        QCOMPARE(hooked.clientHooks, 2);
        // The hook, too, receives a different object from the live root.
        QVERIFY(hooked.lastHook.get() != hooked.clientRoot()->message());
        hooked.modify(ConfigurationCommand::Append, "windows", QVariant(), Client);
        QCOMPARE(hooked.clientHooks, 3);
        hooked.undo(nullptr);
        QCOMPARE(hooked.clientHooks, 3); // undo and redo do not call the hook
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc code has to be included after
// it.
QTEST_MAIN(TestConfigurationCommands)
#include "tst_configurationcommands.moc"
