/*
 * Checks the list of recent events: the newest in row 0, ten rows at most, and events above a
 * certain access level left out. A batch given to updateEvents runs from oldest to newest, so its
 * last shown pair ends up on top. The table for newestTenFirst pairs each starting list and batch
 * with the expected rows and announcements. The tests share one catalogue, loaded once in
 * initTestCase, while each builds its own model.
 */
#include "liveeventlistmodel.h"
#include "testcatalogue.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using Batch = QList<std::pair<ZelkorId, QVariant>>;

namespace {

// Kept apart from the channel number, so event 10 has the identifier 0x2000000A.
constexpr ZelkorId::Raw eventBit = 1u << 29;

// Event channels 1..20 open to everyone; 30 Dealer, 31 OEM, 32 Developer, 33 Internal.
ZelkorId::Raw eventId(int n)
{
    return eventBit | ZelkorId::Raw(n);
}

// The value is the same 1.0 for each event, as the tests look at identifiers, names and times
// only.
Batch events(std::initializer_list<int> numbers)
{
    Batch out;
    for (int n : numbers)
        out.append({ ZelkorId(eventId(n)), 1.0 });
    return out;
}

// Both ends are included: 1 to 12 gives twelve events.
Batch eventRange(int first, int last)
{
    Batch out;
    for (int n = first; n <= last; ++n)
        out.append({ ZelkorId(eventId(n)), 1.0 });
    return out;
}

// The mask undoes eventId() and gives back the plain numbers used in the tables.
QList<int> rowsOf(const LiveEventListModel &model)
{
    QList<int> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << int(model.index(row).data(LiveEventListModel::ChannelIdRole).toUInt() & 0xffff);
    return out;
}

} // namespace

class TestLiveEventListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newestTenFirst_data();
    void newestTenFirst();
    void accessLevels();
    void rolesAndOutOfRange();
    void catalogueChangeRefreshesTexts();
    void clear();

private:
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
};

void TestLiveEventListModel::initTestCase()
{
    m_catalogue = std::make_unique<zktest::TestCatalogue>();
    for (int n = 1; n <= 20; ++n)
        QVERIFY(m_catalogue->addChannel(eventId(n), QStringLiteral("Event %1").arg(n)));
    // Level 1 is the highest that the list shows here; the events with levels 2 to 4 must stay
    // out.
    QVERIFY(m_catalogue->addChannel(eventId(30), QStringLiteral("Dealer event"), 1));
    QVERIFY(m_catalogue->addChannel(eventId(31), QStringLiteral("OEM event"), 2));
    QVERIFY(m_catalogue->addChannel(eventId(32), QStringLiteral("Developer event"), 3));
    QVERIFY(m_catalogue->addChannel(eventId(33), QStringLiteral("Internal event"), 4));
    QVERIFY(m_catalogue->load());
}

void TestLiveEventListModel::newestTenFirst_data()
{
    QTest::addColumn<Batch>("before");
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<QList<int>>("rows");
    // Counts the rows by which the list grows, not the events in the batch.
    QTest::addColumn<int>("inserted");
    QTest::addColumn<bool>("dataChanged");

    QTest::newRow("three into empty: third, second, first")
        << Batch() << events({ 1, 2, 3 }) << QList<int> { 3, 2, 1 } << 3 << false;
    // Twelve events for ten rows: 1 and 2 never get a row, so ten are inserted and nothing needs
    // changing afterwards.
    QTest::newRow("twelve into empty: 12th in row 0, 3rd in row 9")
        << Batch() << eventRange(1, 12) << QList<int> { 12, 11, 10, 9, 8, 7, 6, 5, 4, 3 } << 10
        << false;
    // The list cannot grow, so the existing ten rows take new contents and 1, 2 and 3 drop out at
    // the bottom.
    QTest::newRow("three into a full list: one data change, no insertion")
        << eventRange(1, 10) << events({ 11, 12, 13 })
        << QList<int> { 13, 12, 11, 10, 9, 8, 7, 6, 5, 4 } << 0 << true;
    // Eight and five make thirteen. Two rows fill the list up to ten, and the contents then change
    // in place as 1, 2 and 3 leave.
    QTest::newRow("five into eight: two inserted, three oldest leave")
        << eventRange(1, 8) << eventRange(11, 15)
        << QList<int> { 15, 14, 13, 12, 11, 8, 7, 6, 5, 4 } << 2 << true;
    // Of six events 31, 32 and 33 are dropped, and the order of the other three is kept: 2, 30, 1
    // from the top.
    QTest::newRow("hidden events never appear")
        << Batch() << events({ 1, 31, 30, 32, 33, 2 }) << QList<int> { 2, 30, 1 } << 3 << false;
    QTest::newRow("only hidden events change nothing")
        << events({ 1 }) << events({ 31, 33 }) << QList<int> { 1 } << 0 << false;
    QTest::newRow("unknown channels are shown")
        << Batch() << events({ 99 }) << QList<int> { 99 } << 1 << false;
}

void TestLiveEventListModel::newestTenFirst()
{
    QFETCH(Batch, before);
    QFETCH(Batch, batch);
    QFETCH(QList<int>, rows);
    QFETCH(int, inserted);
    QFETCH(bool, dataChanged);

    LiveEventListModel model(m_catalogue->manager());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Applied before the spies exist, so they count the signals of the second call alone.
    if (!before.isEmpty())
        model.updateEvents(1, before);

    QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    model.updateEvents(2, batch);
    const qint64 end = QDateTime::currentMSecsSinceEpoch();

    QCOMPARE(rowsOf(model), rows);
    int insertedRows = 0;
    // The rows may be announced in one signal or several, so their sizes are added up. Both ends
    // are included: 0 to 1 means two rows.
    for (const auto &args : std::as_const(insertions)) {
        QCOMPARE(args.at(1).toInt(), 0); // always at the top
        insertedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
    }
    QCOMPARE(insertedRows, inserted);
    // Old events leave by being overwritten, so no removal is ever announced.
    QCOMPARE(removals.size(), 0);
    QCOMPARE(changes.size(), dataChanged ? 1 : 0);
    if (dataChanged) {
        // The single change spans all ten rows, since each event moves down.
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changes.first().at(1).toModelIndex().row(), 9);
    }
    if (inserted > 0 || dataChanged) {
        const qint64 stamp = model.index(0).data(LiveEventListModel::TimeStampRole).toLongLong();
        // The time lies between two clock readings around the call, so it comes from the wall
        // clock and not from the 2 passed as first argument.
        QVERIFY(stamp >= start && stamp <= end);
    }
}

void TestLiveEventListModel::accessLevels()
{
    LiveEventListModel model(m_catalogue->manager());
    model.updateEvents(1, events({ 30, 31, 32, 33 }));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0).data(LiveEventListModel::NameRole).toString(),
             QStringLiteral("Dealer event"));
}

void TestLiveEventListModel::rolesAndOutOfRange()
{
    LiveEventListModel model(m_catalogue->manager());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.updateEvents(1, eventRange(1, 10));
    const auto roles = model.roleNames();
    QCOMPARE(roles.value(256), QByteArray("name"));
    QCOMPARE(roles.value(257), QByteArray("channelID"));
    QCOMPARE(roles.value(258), QByteArray("timeStamp"));

    const QModelIndex top = model.index(0);
    QCOMPARE(top.data(256), QVariant(QStringLiteral("Event 10")));
    // The exact type is checked on its own because toUInt() would convert other types without
    // complaint.
    QCOMPARE(top.data(257).metaType(), QMetaType::fromType<uint>());
    QCOMPARE(top.data(257).toUInt(), eventId(10));
    QCOMPARE(top.data(258).metaType(), QMetaType::fromType<qlonglong>());
    QVERIFY(!top.data(259).isValid());
    QVERIFY(!top.data(Qt::DisplayRole).isValid());
    // Row 10 is one past the end of a full list, reached first from a sibling and then directly.
    QVERIFY(!model.data(model.index(9).siblingAtRow(10), 256).isValid());
    QVERIFY(!model.index(10).isValid());

    // The list is full, so this event takes row 0 without an insertion, and its name is made from
    // its number as the catalogue lacks it.
    model.updateEvents(1, events({ 99 }));
    QCOMPARE(model.index(0).data(256).toString(), QStringLiteral("Unknown - 99 0"));
}

void TestLiveEventListModel::catalogueChangeRefreshesTexts()
{
    LiveEventListModel model(m_catalogue->manager());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(m_catalogue->load()); // empty list: nothing to announce
    QCOMPARE(changes.size(), 0);

    model.updateEvents(1, events({ 1, 2, 3 }));
    // Loading the catalogue again is what makes the model announce its texts.
    QVERIFY(m_catalogue->load());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 2);
    auto roles = changes.first().at(2).value<QList<int>>();
    // The order of the roles is not part of the check, so they are sorted first.
    std::sort(roles.begin(), roles.end());
    QCOMPARE(roles, (QList<int> { 256, 257, 258 }));
}

void TestLiveEventListModel::clear()
{
    LiveEventListModel model(m_catalogue->manager());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.updateEvents(1, eventRange(1, 5));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    // A single row after the clear shows that none of the five earlier events came back.
    model.updateEvents(1, events({ 7 }));
    QCOMPARE(rowsOf(model), QList<int> { 7 });
}

QTEST_GUILESS_MAIN(TestLiveEventListModel)
#include "tst_liveeventlistmodel.moc"
