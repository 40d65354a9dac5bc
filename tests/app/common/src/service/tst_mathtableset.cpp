/*
 * Tests table lookup and the set that turns axis channel values into output channels. Helpers
 * build protobuf tables in memory and serialize them, so the set receives its config as bytes
 * through setTableConfig. The evaluation tests then bracket evaluate with beginRun and endRun on a
 * MathChannelValues store: the list given to beginRun supplies the incoming values and also
 * receives the outputs, while the store remembers values between runs. The remaining tests cover
 * which entries are valid, how output names are announced, and when outputs are repeated without
 * new data.
 */
#include "logcapture.h"
#include "mathtableset.h"
#include "testcatalogue.h"

#include <QTest>
#include <cmath>
#include <limits>

// Lets QTest::addColumn and QFETCH carry the protobuf message in the data-driven lookup test.
Q_DECLARE_METATYPE(api::Table)

namespace {

constexpr ZelkorId::Raw rowChannel = 0x00000101;
constexpr ZelkorId::Raw columnChannel = 0x00000102;
constexpr ZelkorId::Raw knownOutput = 0x00000201;
constexpr ZelkorId::Raw newOutput = 0x00000202;
constexpr ZelkorId::Raw wildcardOutput = 0x00FF0203;

// Sizes are deliberately not checked against each other, so a test can build a table with short
// rows, no rows or no headers. A channel id left at 0 means that axis names no channel.
api::Table table(const QList<double> &columnHeaders, const QList<double> &rowHeaders,
                 const QList<QList<double>> &rows, ZelkorId::Raw rowId = 0,
                 ZelkorId::Raw columnId = 0)
{
    api::Table t;
    for (double h : columnHeaders)
        t.add_columnheaders(h);
    for (double h : rowHeaders)
        t.add_rowheaders(h);
    for (const auto &cells : rows) {
        // The message owns the new row; the pointer is only borrowed to fill it.
        api::TableRow *row = t.add_rows();
        for (double c : cells)
            row->add_columns(c);
    }
    t.set_rowchannelid(rowId);
    t.set_columnchannelid(columnId);
    return t;
}

api::TableChannel channel(const std::string &name, ZelkorId::Raw output, const api::Table &t)
{
    api::TableChannel c;
    c.set_name(name);
    c.set_outputchannelid(output);
    *c.mutable_table() = t;
    return c;
}

QByteArray bytes(const QList<api::TableChannel> &channels)
{
    api::TableChannels all;
    for (const auto &c : channels)
        *all.add_tablechannels() = c;
    const std::string s = all.SerializeAsString();
    // The length is passed because serialized protobuf may contain zero bytes; a conversion from a
    // plain C string would stop at the first one.
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

// Qt Test runs the private slots and calls lookup once for each row that lookup_data adds. The
// tests share no members: each builds its own set or calls the static lookup.
class TestMathTableSet : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void evaluateReadsAxesAndWritesBatch();
    void configValidityAndAnnouncement();
    void badBytesChangeNothing();
    void keepaliveFollowsAxisFreshness();
};

void TestMathTableSet::lookup_data()
{
    QTest::addColumn<api::Table>("table");
    QTest::addColumn<double>("column");
    QTest::addColumn<double>("row");
    QTest::addColumn<double>("expected");

    // Between headers the result is linear: column 5 lies halfway from 0 to 10, so cells 1 and 2
    // give 1.5. Outside the headers the nearest end cell is used, with no extrapolation.
    const api::Table oneRow = table({ 0, 10, 20 }, { 0 }, { { 1, 2, 3 } });
    QTest::newRow("one row, between headers") << oneRow << 5.0 << 0.0 << 1.5;
    QTest::newRow("one row, below first header clamps") << oneRow << -4.0 << 0.0 << 1.0;
    QTest::newRow("one row, above last header clamps") << oneRow << 25.0 << 0.0 << 3.0;
    QTest::newRow("one row, exactly on last header") << oneRow << 20.0 << 0.0 << 3.0;

    const api::Table oneColumn = table({ 0 }, { 0, 1, 2 }, { { 5 }, { 7 }, { 11 } });
    QTest::newRow("one column, between rows") << oneColumn << 0.0 << 1.5 << 9.0;

    const api::Table square = table({ 0, 1 }, { 0, 1 }, { { 0, 10 }, { 20, 30 } });
    // Halfway on both axes weighs the four cells equally: (0 + 10 + 20 + 30) / 4 = 15.
    QTest::newRow("bilinear centre") << square << 0.5 << 0.5 << 15.0;
    // Each axis clamps on its own: column 9 becomes 1 and row -9 becomes 0, which selects the cell
    // holding 10.
    QTest::newRow("bilinear corner clamped") << square << 9.0 << -9.0 << 10.0;

    // Two equal headers span a width of zero, so interpolating between them would divide by zero.
    // The expected answer is the first of the two cells, 2.
    QTest::newRow("equal neighbouring headers take the lower cell")
        << table({ 0, 5, 5 }, { 0 }, { { 1, 2, 3 } }) << 5.0 << 0.0 << 2.0;
    QTest::newRow("descending headers clamp to their range")
        << table({ 20, 10, 0 }, { 0 }, { { 3, 2, 1 } }) << 30.0 << 0.0 << 3.0;
    // Column 15 falls between the second and third headers, and the row has a cell only for the
    // first. Missing cells count as 0 instead of being read out of bounds.
    QTest::newRow("row shorter than the headers reads 0")
        << table({ 0, 10, 20 }, { 0 }, { { 4 } }) << 15.0 << 0.0 << 0.0;
    QTest::newRow("single cell") << table({ 3 }, { 4 }, { { 42 } }) << 100.0 << -100.0 << 42.0;
    QTest::newRow("single header cell missing") << table({ 3 }, { 4 }, { {} }) << 0.0 << 0.0 << 0.0;
    QTest::newRow("headers on one axis only give 0")
        << table({ 0, 10 }, {}, { { 1, 2 } }) << 5.0 << 0.0 << 0.0;
}

void TestMathTableSet::lookup()
{
    QFETCH(api::Table, table);
    QFETCH(double, column);
    QFETCH(double, row);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows only a relative error, so the rows expecting 0.0 need a
    // practically exact zero.
    QCOMPARE(MathTableSet::lookup(table, column, row), expected);
}

void TestMathTableSet::evaluateReadsAxesAndWritesBatch()
{
    // Without a channel manager the set still parses and evaluates; only name announcements need
    // one.
    MathTableSet set(nullptr);
    QVERIFY(set.setTableConfig(bytes({
        channel("by column", knownOutput,
                table({ 0, 10, 20 }, { 0 }, { { 1, 2, 3 } }, 0, columnChannel)),
        channel("no axes", newOutput, table({ 0, 10 }, { 5, 6 }, { { 7, 8 }, { 9, 10 } })),
        channel("missing axis", 0x203, table({ 0, 10 }, { 0 }, { { 1, 2 } }, rowChannel)),
    })));

    MathChannelValues values;
    // The axis value arrives in a run of its own, so the later batch proves that evaluate reads
    // the remembered value and not just the current list.
    LiveValueList earlier { { ZelkorId(columnChannel), QVariant(5.0) } };
    values.beginRun(earlier, 0, false, 1500, 0);
    values.endRun();

    // 99.0 is a placeholder that the table must replace: column 5 gives 1.5. The unrelated 0x300
    // entry must keep its place, which puts the appended output at index 2.
    LiveValueList batch { { ZelkorId(knownOutput), QVariant(99.0) },
                          { ZelkorId(0x300), QVariant(1.0) } };
    values.beginRun(batch, 0, false, 1500, 4);
    set.evaluate(values);
    values.endRun();

    // A table output that is a live channel overwrites it in place; a new one is appended; an
    // axis channel with no value gives nothing.
    QCOMPARE(batch.size(), 3);
    QCOMPARE(batch[0].first.raw(), knownOutput);
    QCOMPARE(batch[0].second.toDouble(), 1.5);
    QCOMPARE(batch[2].first.raw(), newOutput);
    // With no axis channels the lookup lands on the first cell, 7.
    QCOMPARE(batch[2].second.toDouble(), 7.0);
    QCOMPARE(*values.value(newOutput), 7.0);
    QVERIFY(!values.value(0x203));

    // A non-finite axis value is no value: the last finite one drives the table.
    LiveValueList second { { ZelkorId(columnChannel),
                             QVariant(std::numeric_limits<double>::infinity()) } };
    values.beginRun(second, 0, false, 1500, 4);
    set.evaluate(values);
    values.endRun();
    // The three entries are the axis itself followed by the two outputs, in config order.
    QCOMPARE(second.size(), 3);
    QCOMPARE(second[1].first.raw(), knownOutput);
    QCOMPARE(second[1].second.toDouble(), 1.5);

    // A table evaluated over a second store resolves its slots there.
    MathChannelValues other;
    LiveValueList third { { ZelkorId(columnChannel), QVariant(20.0) } };
    other.beginRun(third, 0, false, 1500, 4);
    set.evaluate(other);
    other.endRun();
    QCOMPARE(third[1].second.toDouble(), 3.0);
}

void TestMathTableSet::configValidityAndAnnouncement()
{
    // Declared before the set so that it is destroyed after it, since the set goes on using its
    // manager.
    zktest::TestCatalogue catalogue;
    catalogue.addChannel(knownOutput, QStringLiteral("Catalogue name"));
    QVERIFY(catalogue.load());
    ChannelManager *manager = catalogue.manager();

    zktest::LogCapture log;
    MathTableSet set(manager);
    api::TableChannel noTable;
    noTable.set_name("no table");
    noTable.set_outputchannelid(0x210);
    QVERIFY(set.setTableConfig(bytes({
        channel("Known", knownOutput, table({ 0 }, { 0 }, { { 1 } })),
        channel("Fresh name", newOutput, table({ 0 }, { 0 }, { { 1 } })),
        channel("Wild", wildcardOutput, table({ 0 }, { 0 }, { { 1 } })),
        channel("Wild axis", 0x211, table({ 0 }, { 0 }, { { 1 } }, 0x00FF0001)),
        noTable,
        channel("no rows", 0x212, table({ 0 }, { 0 }, {})),
        channel("no headers", 0x213, table({}, {}, { { 1 } })),
        channel("output zero", 0, table({ 0 }, { 0 }, { { 1 } })),
    })));

    QVERIFY(set.hasEntries());
    QCOMPARE(set.entries().size(), size_t(8));
    QList<bool> valid;
    for (const auto &e : set.entries())
        valid << e.valid;
    // Invalid entries stay in the list at their config position, so the flags line up with the
    // channels above: only the first two are valid.
    QCOMPARE(valid, (QList<bool> { true, true, false, false, false, false, false, false }));
    QVERIFY(log.contains(QStringLiteral("[HalvoranTables] skipping wildcard table \"Wild\"")));
    QVERIFY(log.contains(QStringLiteral("[HalvoranTables] skipping wildcard table \"Wild axis\"")));
    QVERIFY(log.contains(QStringLiteral("[HalvoranTables] setTableConfig: 8 table(s), 2 valid")));

    // A name already in the catalogue wins over the table's name; only an unknown output takes the
    // name from the config. Invalid entries announce nothing.
    QCOMPARE(manager->name(knownOutput), QStringLiteral("Catalogue name"));
    QCOMPARE(manager->name(newOutput), QStringLiteral("Fresh name"));
    QVERIFY(manager->name(wildcardOutput).startsWith(QStringLiteral("Unknown")));
    QVERIFY(manager->name(0x212).startsWith(QStringLiteral("Unknown")));

    // The catalogue forgets added channels when it reloads; announcing again brings them back.
    QVERIFY(catalogue.load());
    QVERIFY(manager->name(newOutput).startsWith(QStringLiteral("Unknown")));
    set.publishOutputChannelProperties();
    QCOMPARE(manager->name(newOutput), QStringLiteral("Fresh name"));

    // Empty bytes clear every entry.
    log.clear();
    QVERIFY(set.setTableConfig(QByteArray()));
    QVERIFY(!set.hasEntries());
    QVERIFY(log.contains(QStringLiteral("[HalvoranTables] setTableConfig: 0 table(s), 0 valid")));
}

void TestMathTableSet::badBytesChangeNothing()
{
    MathTableSet set(nullptr);
    QVERIFY(set.setTableConfig(bytes({ channel("t", newOutput, table({ 0 }, { 0 }, { { 1 } })) })));
    zktest::LogCapture log;
    const QByteArray garbage("\xff\xff\xff\xff\x0f", 5);
    QVERIFY(!set.setTableConfig(garbage));
    QVERIFY(
        log.contains(QStringLiteral("[HalvoranTables] failed to parse table config (5 bytes)")));
    // A failed parse must leave the earlier config in force, unlike empty bytes, which parse as a
    // config with no tables.
    QCOMPARE(set.entries().size(), size_t(1));
    QVERIFY(set.entries()[0].valid);
}

void TestMathTableSet::keepaliveFollowsAxisFreshness()
{
    MathTableSet set(nullptr);
    QVERIFY(set.setTableConfig(bytes({
        channel("row axis", 0x220, table({ 0 }, { 0, 10 }, { { 0 }, { 10 } }, rowChannel)),
        channel("constant axis", 0x221, table({ 0 }, { 0, 10 }, { { 0 }, { 10 } }, 0x555)),
        channel("no axes", 0x222, table({ 0 }, { 0 }, { { 3 } })),
        channel("live row, constant column", 0x223,
                table({ 0, 10 }, { 0, 10 }, { { 0, 1 }, { 10, 11 } }, rowChannel, 0x555)),
    })));
    MathChannelValues values;
    // The row axis gets its only live value at time 1000; the later runs start from empty batches
    // and so never refresh it.
    LiveValueList live { { ZelkorId(rowChannel), QVariant(5.0) } };
    values.beginRun(live, 1000, false, 1500, 0);
    values.endRun();

    // Performs one keepalive run at the given time and returns the ids in the order they were
    // written to the batch. It reuses the outer store, so the ages of values carry over between
    // calls.
    const auto outputsAt = [&](qint64 nowMs) {
        LiveValueList batch;
        values.beginRun(batch, nowMs, true, 1500, 4);
        // A constant is published before the tables run; it never makes an output live.
        values.publish(*values.slot(0x555), 2.0);
        values.markConstant(*values.slot(0x555));
        set.evaluate(values);
        values.endRun();
        QList<ZelkorId::Raw> ids;
        for (const auto &p : batch)
            ids << p.first.raw();
        return ids;
    };
    // At 2499 the axis is 1499 ms old, just under the 1500 threshold, so every table still
    // publishes. The constant comes first because it was published before evaluate.
    QCOMPARE(outputsAt(2499), (QList<ZelkorId::Raw> { 0x555, 0x220, 0x221, 0x222, 0x223 }));
    // The row axis is now as old as the stale threshold: the tables it feeds are no longer
    // republished, also the one whose other axis is a constant.
    QCOMPARE(outputsAt(2500), (QList<ZelkorId::Raw> { 0x555, 0x221, 0x222 }));
}

// Provides a main without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestMathTableSet)
#include "tst_mathtableset.moc"
