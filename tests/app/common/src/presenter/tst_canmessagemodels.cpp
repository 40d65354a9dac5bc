/*
 * Feeds CAN frames into a list model and checks the table that comes out, first directly and then
 * through a filtering proxy. Each test builds its own models, pushes frames with addMessage and
 * reads back rows, roles and signal counts, so no state passes from one test to the next. A frame
 * either inserts a row at its sorted place or updates the row already held for the same device and
 * address. The proxy tests put a filter model on top and change filters or source while rows come
 * and go.
 */
#include "canmessagefiltermodel.h"
#include "canmessagelistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Turns a model into one "device/address" string per row, so a single comparison covers both which
// rows exist and their order. The address is in hexadecimal without leading zeros: 0x010 reads
// "10". It goes through QAbstractItemModel alone, so the same helper reads the list model and the
// proxy.
QStringList rowKeys(const QAbstractItemModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        out << m.index(r, 0).data(CanMessageListModel::value).toString() + "/"
                + QString::number(m.index(r, 1).data(CanMessageListModel::value).toInt(), 16);
    }
    return out;
}

} // namespace

class TestCanMessageModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowOrderAndSignals();
    void cells();
    void changedBytes();
    void rowLimit();
    void pauseAndClear();
    void idFilter_data();
    void idFilter();
    void deviceFilter();
    void filterFollowsSource();
};

void TestCanMessageModels::rowOrderAndSignals()
{
    CanMessageListModel model;
    // The tester listens to the model's signals and checks its consistency after each change; a
    // broken insert or remove then fails the test even where no explicit check looks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy devices(&model, &CanMessageListModel::devicesChanged);
    QSignalSpy count(&model, &CanMessageListModel::countChanged);
    model.addMessage("can1", 0x100, { 1 });
    model.addMessage("can0", 0x200, { 2 });
    model.addMessage("can0", 0x010, { 3 });
    // Rows are sorted by device, then by address, not by arrival: the frame that came last is
    // first here.
    QCOMPARE(rowKeys(model), QStringList({ "can0/10", "can0/200", "can1/100" }));
    QCOMPARE(inserted.count(), 3);
    // Argument 1 of rowsInserted is the first new row. Each of the three frames sorts before those
    // already present, so each goes in at row 0.
    QCOMPARE(inserted.at(2).at(1).toInt(), 0);
    QCOMPARE(inserted.at(1).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    // The third frame comes from a device already listed, so it adds a row but leaves the device
    // list alone: two signals against three.
    QCOMPARE(devices.count(), 2);
    QCOMPARE(count.count(), 3);
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.devices(), QStringList({ "can0", "can1" }));
    // Device, address and eight byte columns.
    QCOMPARE(model.columnCount(), 10);
    // Case-sensitive by code units: upper case first; addresses as signed integers.
    model.addMessage("CAN9", -1, {});
    model.addMessage("can0", -5, {});
    QCOMPARE(rowKeys(model).first(2), QStringList({ "CAN9/-1", "can0/-5" }));
}

void TestCanMessageModels::cells()
{
    CanMessageListModel model;
    model.addMessage("can0", 42, { 0xAA, 0xBB });
    const QHash<int, QByteArray> roles = model.roleNames();
    // The roles are checked by number as well as by name; 256 is Qt::UserRole, so the three
    // numbers follow directly from there.
    QCOMPARE(roles.size(), 3);
    QCOMPARE(roles.value(256), QByteArray("value"));
    QCOMPARE(roles.value(257), QByteArray("changed"));
    QCOMPARE(roles.value(258), QByteArray("isNumber"));
    QCOMPARE(model.index(0, 0).data(256), QVariant(QStringLiteral("can0")));
    QCOMPARE(model.index(0, 0).data(257), QVariant(false));
    QCOMPARE(model.index(0, 1).data(256), QVariant(42));
    QCOMPARE(model.index(0, 2).data(256), QVariant(0xAAu));
    QCOMPARE(model.index(0, 3).data(257), QVariant(false));
    // Byte n sits in column n + 2. The frame has two bytes, so column 4 has nothing to show and
    // gives an invalid variant rather than 0.
    QVERIFY(!model.index(0, 4).data(256).isValid());
    // Data comes through the model's own roles; a view relying on the display role would get empty
    // cells.
    QVERIFY(!model.index(0, 2).data(Qt::DisplayRole).isValid());
    QCOMPARE(model.index(0, 0).data(258), QVariant(false));
    // Being numeric belongs to the column, not the content: column 9 says true although this frame
    // has no eighth byte.
    QCOMPARE(model.index(0, 9).data(258), QVariant(true));
    // A frame longer than eight bytes keeps them all; only eight have columns.
    model.addMessage("can0", 43, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    QCOMPARE(model.index(1, 9).data(256), QVariant(7u));
}

void TestCanMessageModels::changedBytes()
{
    CanMessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addMessage("can0", 1, { 1, 2, 3 });
    model.addMessage("can0", 2, { 9 });
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy count(&model, &CanMessageListModel::countChanged);
    model.addMessage("can0", 1, { 1, 5, 3 });
    QCOMPARE(changed.count(), 1);
    // One signal covers all eight byte columns, though a single byte differs, and names both the
    // value and the changed role. The flags of untouched bytes can flip too, which is why the
    // range isn't narrowed to column 3.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 2));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(0, 9));
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>({ 256, 257 }));
    QCOMPARE(model.index(0, 2).data(257), QVariant(false));
    // Bytes are compared with the previous frame of the same row: 2 became 5 in column 3, while 1
    // and 3 stayed.
    QCOMPARE(model.index(0, 3).data(257), QVariant(true));
    QCOMPARE(model.index(0, 4).data(257), QVariant(false));
    // Another length marks nothing; columns past the new length are empty.
    model.addMessage("can0", 1, { 7, 8 });
    QCOMPARE(model.index(0, 2).data(257), QVariant(false));
    QCOMPARE(model.index(0, 3).data(257), QVariant(false));
    QVERIFY(!model.index(0, 4).data(256).isValid());
    // Updates of a known address, even with another length, add no row and so leave the count
    // alone.
    QCOMPARE(count.count(), 0);
    QCOMPARE(model.count(), 2);
}

void TestCanMessageModels::rowLimit()
{
    CanMessageListModel model;
    for (int a = 0; a < 512; ++a)
        model.addMessage("can0", a, { 0 });
    QCOMPARE(model.count(), 512);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy count(&model, &CanMessageListModel::countChanged);
    // Address 512 would be the 513th row of can0; the model drops it without any insert or count
    // signal.
    model.addMessage("can0", 512, { 0 });
    QCOMPARE(model.count(), 512);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(count.count(), 0);
    // The limit holds per device: can1 still gets its row while can0 is full.
    model.addMessage("can1", 512, { 0 });
    QCOMPARE(model.count(), 513);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A full device still updates the addresses it has. can0 sorts before can1, so address 511 is
    // at row 511.
    model.addMessage("can0", 511, { 1 });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(511, 2).data(257), QVariant(true));
}

void TestCanMessageModels::pauseAndClear()
{
    CanMessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy paused(&model, &CanMessageListModel::pausedChanged);
    QSignalSpy count(&model, &CanMessageListModel::countChanged);
    QSignalSpy devices(&model, &CanMessageListModel::devicesChanged);
    // Clearing an empty model must stay silent, otherwise listeners would refresh for nothing.
    model.clearMessages();
    QCOMPARE(count.count(), 0);
    QCOMPARE(devices.count(), 0);

    model.addMessage("can0", 1, { 1 });
    QVERIFY(model.setPaused(true));
    // The return value tells whether the state changed; repeating the same state gives false and
    // no signal.
    QVERIFY(!model.setPaused(true));
    QCOMPARE(paused.count(), 1);
    // While paused, both an update of a known row and a new address are discarded, not queued: the
    // row keeps its byte 1 and the count stays 1.
    model.addMessage("can0", 1, { 2 });
    model.addMessage("can0", 2, { 2 });
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.index(0, 2).data(256), QVariant(1u));

    count.clear();
    devices.clear();
    model.clearMessages();
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.devices(), QStringList());
    QCOMPARE(count.count(), 1);
    QCOMPARE(devices.count(), 1);
    model.setPaused(false);
    model.addMessage("can0", 1, { 3 });
    QCOMPARE(model.count(), 1);
    // One signal from the clear and one from can0 being listed anew; clearing forgets the devices
    // as well as the rows.
    QCOMPARE(devices.count(), 2);
}

void TestCanMessageModels::idFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("hex lower") << "1a" << QStringList({ "can0/1a" });
    // The text is matched against both notations: 26 is the decimal form of 0x1a and the
    // hexadecimal form of 38, so two rows pass.
    QTest::newRow("decimal and hex") << "26" << QStringList({ "can0/1a", "can0/26" });
    QTest::newRow("none") << "zz" << QStringList();
    QTest::newRow("empty") << "" << QStringList({ "can0/1a", "can0/26", "can0/ff" });
}

void TestCanMessageModels::idFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    CanMessageListModel model;
    CanMessageFilterModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addMessage("can0", 26, {});
    model.addMessage("can0", 38, {});
    model.addMessage("can0", 255, {});
    proxy.setIdFilter(filter);
    QCOMPARE(rowKeys(proxy), rows);
    QCOMPARE(proxy.count(), rows.size());
}

void TestCanMessageModels::deviceFilter()
{
    CanMessageListModel model;
    CanMessageFilterModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addMessage("CAN0", 1, {});
    model.addMessage("can0", 2, {});
    model.addMessage("can1", 3, {});

    QSignalSpy device(&proxy, &CanMessageFilterModel::deviceFilterChanged);
    QSignalSpy count(&proxy, &CanMessageFilterModel::countChanged);
    QVERIFY(proxy.setDeviceFilter("can0"));
    QCOMPARE(rowKeys(proxy), QStringList({ "can0/2" }));
    QCOMPARE(device.count(), 1);
    // Two rows leave the proxy, but the count goes from 3 to 1 in one signal. CAN0 is rejected
    // too, as the match is case-sensitive.
    QCOMPARE(count.count(), 1);
    QVERIFY(!proxy.setDeviceFilter("can0"));
    QCOMPARE(device.count(), 1);
    QCOMPARE(count.count(), 1);
    // Both filters must pass: address 3 exists on can1 alone, so nothing is left while the device
    // filter is can0. An empty device filter lets every device through again, with the address
    // filter still in force.
    proxy.setIdFilter("3");
    QCOMPARE(proxy.count(), 0);
    proxy.setDeviceFilter({});
    QCOMPARE(rowKeys(proxy), QStringList({ "can1/3" }));
}

void TestCanMessageModels::filterFollowsSource()
{
    CanMessageListModel model;
    CanMessageListModel other;
    CanMessageFilterModel proxy;
    QSignalSpy count(&proxy, &CanMessageFilterModel::countChanged);
    proxy.setSourceModel(&model);
    // Attaching an empty source leaves the count at 0, so no signal is due.
    QCOMPARE(count.count(), 0);
    int seen = -1;
    // Reads the count inside the handler, which proves that the proxy already has its new rows
    // when it signals. A signal sent too early would leave the old number in seen.
    connect(&proxy, &CanMessageFilterModel::countChanged, this, [&] { seen = proxy.count(); });
    model.addMessage("can0", 1, {});
    QCOMPARE(seen, 1);
    model.clearMessages();
    QCOMPARE(seen, 0);
    proxy.setSourceModel(&other);
    count.clear();
    // After the switch the former source must no longer reach the proxy; a leftover connection
    // would show up here as a count signal.
    model.addMessage("can0", 1, {});
    QCOMPARE(count.count(), 0);
    other.addMessage("can0", 1, {});
    QCOMPARE(count.count(), 1);
    proxy.setSourceModel(nullptr);
    QCOMPARE(proxy.count(), 0);
}

QTEST_GUILESS_MAIN(TestCanMessageModels)
#include "tst_canmessagemodels.moc"
