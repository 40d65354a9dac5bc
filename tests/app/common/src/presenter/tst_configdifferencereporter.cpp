/*
 * Runs pairs of protobuf messages through MessageDifferencer and checks the path strings that the
 * reporter sorts into modified, added and deleted. compare() does the wiring and hands the three
 * lists back, while table() builds messages with predictable contents so that the expected paths
 * can be worked out by hand. The last test takes its message type from a schema parsed at run
 * time, which initTestCase() must have built into the pool first.
 */
#include "configdifferencereporter.h"
#include "messages.pb.h"

#include <QTest>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <memory>

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

namespace {

struct Report
{
    QStringList modified, added, deleted;
};

Report compare(const Message &older, const Message &newer)
{
    ConfigDifferenceReporter reporter;
    MessageDifferencer differ;
    // Must come before Compare(). The differ does not own the reporter, and with one attached it
    // goes on past the first difference instead of stopping there, which is what fills the lists.
    differ.ReportDifferencesTo(&reporter);
    differ.Compare(older, newer);
    return { reporter.modified(), reporter.added(), reporter.deleted() };
}

// Headers are c * 1000, row headers r * 10 and cells r * columns + c, so in table(4, 5) the cell
// at row 2, column 3 holds 13. Two tables with equal column counts agree in the rows they share.
api::Table table(int rows, int columns)
{
    api::Table t;
    t.set_columncount(columns);
    t.set_rowcount(rows);
    for (int c = 0; c < columns; ++c)
        t.add_columnheaders(c * 1000);
    for (int r = 0; r < rows; ++r) {
        t.add_rowheaders(r * 10);
        auto *row = t.add_rows();
        for (int c = 0; c < columns; ++c)
            row->add_columns(r * columns + c);
    }
    return t;
}

// A schema with what the client document lacks: a map of messages and an extension.
const char *const fixtureSchema = R"(
    name: "difference_fixture.proto"
    package: "fixture"
    syntax: "proto2"
    message_type {
      name: "Inner"
      field { name: "x" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
    }
    message_type {
      name: "Holder"
      field { name: "byName" number: 1 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".fixture.Holder.ByNameEntry" }
      nested_type {
        name: "ByNameEntry"
        field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
        field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".fixture.Inner" }
        options { map_entry: true }
      }
      extension_range { start: 100 end: 200 }
    }
    extension { name: "flag" number: 100 label: LABEL_OPTIONAL type: TYPE_INT32 extendee: ".fixture.Holder" }
)";

} // namespace

class TestConfigDifferenceReporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void equalMessagesReportNothing();
    void tableChanges();
    void rowsAddedAndDeleted();
    void unknownFieldsByNumber();
    void mapValueAndExtension();

private:
    // Declared ahead of the factory and so destroyed after it, because the factory works on this
    // pool. Messages made by the factory must be gone before it, hence they are locals of their
    // test.
    google::protobuf::DescriptorPool m_pool;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> m_factory;
};

void TestConfigDifferenceReporter::initTestCase()
{
    google::protobuf::FileDescriptorProto file;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(fixtureSchema, &file));
    QVERIFY(m_pool.BuildFile(file));
    m_factory = std::make_unique<google::protobuf::DynamicMessageFactory>(&m_pool);
}

void TestConfigDifferenceReporter::equalMessagesReportNothing()
{
    const Report r = compare(table(3, 4), table(3, 4));
    QVERIFY(r.modified.isEmpty());
    QVERIFY(r.added.isEmpty());
    QVERIFY(r.deleted.isEmpty());
}

void TestConfigDifferenceReporter::tableChanges()
{
    const api::Table older = table(4, 5);
    api::Table newer = older;
    newer.set_columncount(6);
    newer.mutable_rows(2)->set_columns(3, -1.5);
    newer.set_columnheaders(1, 99);
    const Report r = compare(older, newer);
    // The changed cell appears once, with both indices, and never as the row message itself.
    QCOMPARE(r.modified, (QStringList { "columnCount", "columnHeaders[1]", "rows[2].columns[3]" }));
    QVERIFY(r.added.isEmpty());
    QVERIFY(r.deleted.isEmpty());
}

void TestConfigDifferenceReporter::rowsAddedAndDeleted()
{
    // Both tables have three columns, so rows 0 and 1 match and row 2 with its header is what
    // differs. rowCount is set on both sides and therefore counts as modified; the new row is
    // named once, without its cells.
    const Report grown = compare(table(2, 3), table(3, 3));
    QCOMPARE(grown.added, (QStringList { "rowHeaders[2]", "rows[2]" }));
    QCOMPARE(grown.modified, QStringList { "rowCount" });
    QVERIFY(grown.deleted.isEmpty());

    const Report shrunk = compare(table(3, 3), table(2, 3));
    QCOMPARE(shrunk.deleted, (QStringList { "rowHeaders[2]", "rows[2]" }));
    QCOMPARE(shrunk.modified, QStringList { "rowCount" });
    QVERIFY(shrunk.added.isEmpty());
}

void TestConfigDifferenceReporter::unknownFieldsByNumber()
{
    // Field 50 is not in the schema: it survives parsing as unknown wire data.
    api::Table older, newer;
    // The bytes 90 03 are the varint 0x10 + (3 << 7) = 400, which is the tag 50 << 3 with wire
    // type 0. The byte after them is the value, 1 here and 7 below.
    QVERIFY(older.ParseFromString(std::string("\x08\x02\x90\x03\x01", 5)));
    QVERIFY(newer.ParseFromString(std::string("\x08\x02\x90\x03\x07", 5)));
    const Report r = compare(older, newer);
    QCOMPARE(r.modified, QStringList { "50[0]" });
}

void TestConfigDifferenceReporter::mapValueAndExtension()
{
    const auto *holderType = m_pool.FindMessageTypeByName("fixture.Holder");
    QVERIFY(holderType);
    std::unique_ptr<Message> older(m_factory->GetPrototype(holderType)->New());
    std::unique_ptr<Message> newer(m_factory->GetPrototype(holderType)->New());
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(byName { key: "a" value { x: 1 } } byName { key: "b" value { x: 2 } } [fixture.flag]: 1)",
        older.get()));
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(byName { key: "a" value { x: 1 } } byName { key: "b" value { x: 5 } } [fixture.flag]: 2)",
        newer.get()));
    // The entry under key "b" goes from 2 to 5. Its path has the entry's index and leads straight
    // to x, with no key or value piece, while the extension appears under its full name in
    // parentheses.
    const Report r = compare(*older, *newer);
    QCOMPARE(r.modified, (QStringList { "byName[1].x", "(fixture.flag)" }));
}

QTEST_GUILESS_MAIN(TestConfigDifferenceReporter)
#include "tst_configdifferencereporter.moc"
