/*
 * Checks the live value list, and the access filter laid over it, against a catalogue of five
 * channels that is rebuilt for each test. Batches go in through updateValues; the tests then read
 * the rows back and compare which dataChanged and modelReset signals came out, with takeChanges
 * turning spied signals into comparable records. The status thresholds are static and so shared by
 * all models, which is why init() sets them again each time. The ageing and pause tests wait in
 * real time, so their thresholds and waits must be changed together.
 */
#include "accesslevelfilter.h"
#include "accesspresenter.h"
#include "livecatalogue.h"
#include "livedatalistmodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using zktest::batch;

namespace {

// Base identifiers 2, 1 and 1 (index 1): rows run B, C, A.
constexpr ZelkorId::Raw A = 0x01000002;
constexpr ZelkorId::Raw B = 0x01000001;
constexpr ZelkorId::Raw C = 0x01010001;
// Base identifiers 0x10 and 0x11 lie above A's 2, so these two channels take the rows after A.
constexpr ZelkorId::Raw Secret = 0x01000010; // Internal
constexpr ZelkorId::Raw Always = 0x01000011; // never stale
constexpr ZelkorId::Raw Flagged = 0x71000003; // user, event and string bits, not in the catalogue

// The conversion uses factor 1.8 and offset 32, so 100 degC reads as 100 * 1.8 + 32 = 212 degF in
// catalogueChanges.
const char *unitsSql = R"(
INSERT INTO units VALUES (1, 'degC'), (2, 'degF');
INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0);
)";

// Goes through index() and the role like a view would, so the result shows the row order that
// users of the model get.
QList<ZelkorId::Raw> rowIds(const LiveDataListModel &model)
{
    QList<ZelkorId::Raw> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.data(model.index(r), LiveDataListModel::ChannelIdRole).toUInt();
    return ids;
}

// One dataChanged signal reduced to plain values, with last included in the range. Roles are
// compared as an ordered list, so { 257, 261 } and { 261, 257 } differ.
struct Changed
{
    int first;
    int last;
    QList<int> roles;
    bool operator==(const Changed &) const = default;
};

// Empties the spy as it reads, so each call returns just the changes since the previous one.
QList<Changed> takeChanges(QSignalSpy &spy)
{
    QList<Changed> out;
    for (const QList<QVariant> &args : std::as_const(spy))
        out << Changed { args.at(0).toModelIndex().row(), args.at(1).toModelIndex().row(),
                         args.at(2).value<QList<int>>() };
    spy.clear();
    return out;
}

// Qt Test picks this overload up to print a failed comparison, for example "rows 0-2 roles 257 261
// ". It frees the text with delete[], hence qstrdup.
char *toString(const Changed &c)
{
    QString roles;
    for (int r : c.roles)
        roles += QString::number(r) + QLatin1Char(' ');
    return qstrdup(
        qPrintable(QStringLiteral("rows %1-%2 roles %3").arg(c.first).arg(c.last).arg(roles)));
}

} // namespace

// Models are locals of the tests and hold the catalogue's pointer, so they are gone before
// cleanup() frees the catalogue.
class TestLiveDataListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::LiveCatalogue> catalogue;

    // The tester is a child of the model and is deleted with it. It is attached while the model is
    // still empty, so it sees each later reset and change.
    std::unique_ptr<LiveDataListModel> makeModel()
    {
        auto model = std::make_unique<LiveDataListModel>(catalogue->get());
        new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
        return model;
    }

private Q_SLOTS:
    void init()
    {
        // The number after the units shows up as decimals: B's 2 turns 12.3456 into "12.35", A's 1
        // gives "212.0". The next one is the access level, 4 for Secret and 2 for B.
        catalogue.reset(new zktest::LiveCatalogue(
            { { A, QStringLiteral("Alpha"), QStringLiteral("degC"), 1, 0, 1 },
              { B, QStringLiteral("Bravo"), QStringLiteral("bar"), 2, 2 },
              { C, QStringLiteral("Charlie") },
              { Secret, QStringLiteral("Secret"), QString(), 0, 4 },
              { Always, QStringLiteral("Always"), QString(), 0, 0, 0, true } },
            QLatin1String(unitsSql)));
        // A failed comparison leaves a test at once, before the line that restores the thresholds,
        // so they are set here for the next test.
        RealtimeChannelData::setChannelStatusThresholds(1500, 5000);
    }
    void cleanup() { catalogue.reset(); }

    void registersTheBatchAlias()
    {
        auto model = makeModel();
        // A lookup by name finds registered names only, so the model is built first. QVector and
        // QPair are aliases of QList and std::pair in Qt 6, so both spellings must lead to one
        // type.
        const QMetaType alias = QMetaType::fromName("QVector<QPair<ZelkorId,QVariant>>");
        QVERIFY(alias.isValid());
        QCOMPARE(alias, (QMetaType::fromType<QList<std::pair<ZelkorId, QVariant>>>()));
    }

    void roles()
    {
        auto model = makeModel();
        const QHash<int, QByteArray> expected
            = { { 256, "name" },      { 257, "value" },       { 258, "units" },
                { 259, "channelID" }, { 260, "accessLevel" }, { 261, "status" } };
        QCOMPARE(model->roleNames(), expected);
        // Flagged has base identifier 3 and sorts after B, whose base is 1, despite its high flag
        // bits.
        model->updateValues(1, batch({ { B, 12.3456 }, { Flagged, QStringLiteral("pit") } }));
        const QModelIndex b = model->index(0);
        QCOMPARE(model->data(b, 256), QVariant(QStringLiteral("Bravo")));
        // The value role gives formatted text, not the number.
        QCOMPARE(model->data(b, 257), QVariant(QStringLiteral("12.35")));
        QCOMPARE(model->data(b, 258), QVariant(QStringLiteral("bar")));
        QCOMPARE(model->data(b, 259).toUInt(), B);
        QCOMPARE(model->data(b, 260), QVariant(2));
        QCOMPARE(model->data(b, 261), QVariant(0));
        QVERIFY(!model->data(b, 262).isValid());
        QVERIFY(!model->data(b, Qt::DisplayRole).isValid());
        QVERIFY(!model->data(model->index(5), 256).isValid());

        const QModelIndex flagged = model->index(1);
        QCOMPARE(model->data(flagged, 259).toUInt(), Flagged); // every flag bit kept
        QCOMPARE(model->data(flagged, 257), QVariant(QStringLiteral("pit")));
        // A channel that the catalogue does not know gets a made-up name that contains its base
        // identifier, 3.
        QCOMPARE(model->data(flagged, 256), QVariant(QStringLiteral("Unknown - 3 0")));
    }

    // A channel's later value shows as it would had it come alone, whatever the types.
    void laterValueShows_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");

        const QVariant text(QStringLiteral("pit"));
        QTest::newRow("double then double") << QVariant(1.5) << QVariant(12.3456);
        QTest::newRow("double then text") << QVariant(1.5) << text;
        QTest::newRow("text then double") << text << QVariant(12.3456);
        QTest::newRow("double then int") << QVariant(2.5) << QVariant(7);
        // An invalid value must displace the 2.5; keeping the old text would differ from the list
        // that never had it.
        QTest::newRow("double then invalid") << QVariant(2.5) << QVariant();
    }
    // The expected text is not written down but taken from a second model that received just the
    // later batch. A is new in that batch, so the first model is reset while B already has a
    // stored value.
    void laterValueShows()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        auto model = makeModel();
        model->updateValues(1, batch({ { B, first } }));
        model->updateValues(2, batch({ { A, 1.0 }, { B, second } }));
        auto alone = makeModel();
        alone->updateValues(1, batch({ { A, 1.0 }, { B, second } }));
        QCOMPARE(rowIds(*model), (QList<ZelkorId::Raw> { B, A }));
        QCOMPARE(model->data(model->index(0), LiveDataListModel::ValueRole),
                 alone->data(alone->index(0), LiveDataListModel::ValueRole));
        QCOMPARE(model->data(model->index(1), LiveDataListModel::ValueRole),
                 alone->data(alone->index(1), LiveDataListModel::ValueRole));
    }

    void resetsOnlyForNewChannels()
    {
        auto model = makeModel();
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

        // An empty batch on an empty list is silent, unlike the empty batch at the end of this
        // test, which meets four rows.
        model->updateValues(1, {});
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.size(), 0);

        model->updateValues(1, batch({ { A, 1.0 }, { B, 2.0 }, { C, 3.0 } }));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(rowIds(*model), (QList<ZelkorId::Raw> { B, C, A }));
        QCOMPARE(model->allChannelIds(), (QList<ZelkorId> { B, C, A }));

        // Only C has a new value, yet the change spans rows 0 to 2 and names the value and status
        // roles.
        model->updateValues(2, batch({ { C, 4.0 } }));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 0, 2, { 257, 261 } } }));
        QCOMPARE(model->data(model->index(1), 257), QVariant(QStringLiteral("4")));

        // A is known and Secret is new: the reset alone covers A's new value, so no dataChanged
        // may accompany it.
        model->updateValues(3, batch({ { A, 5.0 }, { Secret, 1.0 } }));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(rowIds(*model), (QList<ZelkorId::Raw> { B, C, A, Secret }));

        model->updateValues(4, {}); // known channels only, even none: one change over all rows
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 0, 3, { 257, 261 } } }));
    }

    void catalogueChanges()
    {
        auto model = makeModel();
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        Q_EMIT catalogue->get()->channelPropertiesChanged(); // no rows: nothing to announce
        QCOMPARE(changed.size(), 0);

        model->updateValues(1, batch({ { A, 100.0 }, { B, 2.0 } }));
        // A change of channel properties touches names and units (256 and 258) of all rows, here 0
        // and 1.
        Q_EMIT catalogue->get()->channelPropertiesChanged();
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 0, 1, { 256, 258 } } }));

        // The override reaches one row only, A in row 1, and includes the value role because the
        // text is converted along with the units.
        catalogue->get()->setUnitsOverride(ZelkorId(A).baseId(), QStringLiteral("degF"));
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 1, 1, { 257, 258 } } }));
        QCOMPARE(model->data(model->index(1), 258), QVariant(QStringLiteral("degF")));
        QCOMPARE(model->data(model->index(1), 257), QVariant(QStringLiteral("212.0")));

        Q_EMIT catalogue->get()->channelUnitsChanged(ZelkorId(C)); // not in the list
        QCOMPARE(changed.size(), 0);
    }

    // Lists see the same identifiers: what one holds is no row of the other, and a change of its
    // units announces nothing there.
    void listsKeepTheirOwnChannels()
    {
        auto other = makeModel();
        auto model = makeModel();
        other->updateValues(1, batch({ { A, 1.0 }, { B, 2.0 } }));
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->updateValues(1, batch({ { C, 3.0 } }));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(rowIds(*model), (QList<ZelkorId::Raw> { C }));
        // Both models hear this signal, but A has a row only in the other list.
        Q_EMIT catalogue->get()->channelUnitsChanged(ZelkorId(A));
        QCOMPARE(changed.size(), 0);
        // B has a row in the other list already and must still count as new here, or this list
        // would never show it.
        model->updateValues(2, batch({ { B, 4.0 } }));
        QCOMPARE(rowIds(*model), (QList<ZelkorId::Raw> { B, C }));
        QCOMPARE(other->rowCount(), 2);
    }

    void ageing()
    {
        // Short thresholds keep the test quick: status becomes 1 after 400 ms of silence and 2
        // after 1200 ms.
        RealtimeChannelData::setChannelStatusThresholds(400, 1200);
        auto model = makeModel();
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->updateValues(1, batch({ { A, 1.0 }, { B, 1.0 }, { Always, 1.0 } }));
        const auto status = [&](int row) { return model->data(model->index(row), 261).toInt(); };
        // Rows: B, A, Always. Keep B fresh while A falls silent, until a scan announces A.
        const Changed rowA { 1, 1, { 261 } };
        // A batch names both roles, while a scan names the status role alone, so the two kinds of
        // change can be told apart.
        const Changed batchChange { 0, 2, { 257, 261 } };
        QList<Changed> changes;
        QElapsedTimer wait;
        wait.start();
        // B gets a value about every 50 ms, far inside its 400 ms, while A gets none. The five
        // second limit ends the loop if no scan ever reports A.
        while (!changes.contains(rowA) && wait.elapsed() < 5000) {
            model->updateValues(2, batch({ { B, 1.0 } }));
            QTest::qWait(50);
            changes += takeChanges(changed);
        }
        QVERIFY(changes.contains(rowA));
        QCOMPARE(status(1), 1);
        QCOMPARE(status(0), 0);
        // A scan that announced B, or the silent third row, would match neither pattern and fail
        // here.
        for (const Changed &c : changes)
            QVERIFY(c == rowA || c == batchChange);

        // The condition accumulates: QTRY evaluates it again after it first holds.
        changes.clear();
        // B is no longer fed and may go stale during this wait as well, so the other changes are
        // ignored and only row 1 is looked for.
        QTRY_VERIFY_WITH_TIMEOUT((changes += takeChanges(changed)).contains(rowA), 5000);
        QCOMPARE(status(1), 2);
        QCOMPARE(status(2), 0); // never stale
        RealtimeChannelData::setChannelStatusThresholds(1500, 5000);
    }

    void pauseAndResume()
    {
        RealtimeChannelData::setChannelStatusThresholds(600, 3000);
        auto model = makeModel();
        model->updateValues(1, batch({ { A, 1.0 } }));
        // These 200 ms count as silence. With the 1000 ms wait below they exceed the 600 ms
        // threshold, so A would be stale by then if the pause did not hold.
        QTest::qWait(200);
        model->setStatusAgingPaused(true);
        model->setStatusAgingPaused(true); // the pause still counts from the first call
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QTest::qWait(1000);
        QCOMPARE(model->data(model->index(0), 261), QVariant(0));
        QCOMPARE(changed.size(), 0); // scans do nothing while paused

        // A new channel still gets its row during a pause, and its status is 0 like A's.
        model->updateValues(2, batch({ { B, 1.0 } })); // stored at the frozen time
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0), 261), QVariant(0));
        changed.clear();

        // Resuming announces the status of all rows at once rather than leaving it to the next
        // scan.
        model->setStatusAgingPaused(false);
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 0, 1, { 261 } } }));
        model->setStatusAgingPaused(false); // not paused: nothing
        QCOMPARE(changed.size(), 0);
        // A had 200 ms of silence before the pause; that keeps counting: stale well before B.
        QTRY_COMPARE_WITH_TIMEOUT(model->data(model->index(1), 261), QVariant(1), 5000);
        RealtimeChannelData::setChannelStatusThresholds(1500, 5000);
    }

    void clearKeepsThePause()
    {
        auto model = makeModel();
        model->updateValues(1, batch({ { A, 1.0 } }));
        model->setStatusAgingPaused(true);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        model->clear();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(model->allChannelIds().isEmpty());
        // Still paused: resuming announces nothing as there are no rows, and a new batch works.
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        // B is the first channel after the clear and therefore new, which explains the second
        // reset.
        model->updateValues(2, batch({ { B, 1.0 } }));
        QCOMPARE(reset.size(), 2);
        QTest::qWait(10);
        model->setStatusAgingPaused(false);
        // This change proves that clear() left the pause on: resuming a list that is not paused
        // announces nothing.
        QCOMPARE(takeChanges(changed), (QList<Changed> { { 0, 0, { 261 } } }));
    }

    void accessFilter()
    {
        AccessPresenter access;
        access.forceAccessLevel(AccessLevel::Level::Developer);
        {
            // A filter without a source must be usable and empty; the inner scope ends it before
            // the real one is made.
            AccessLevelFilter empty(&access);
            QCOMPARE(empty.rowCount(), 0);
        }
        auto model = makeModel();
        model->updateValues(1, batch({ { A, 1.0 }, { B, 1.0 }, { Secret, 1.0 } }));
        AccessLevelFilter filter(&access);
        filter.setSourceModel(model.get());
        QAbstractItemModelTester tester(&filter,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The filter chooses the access level role by itself; nothing here sets it.
        QCOMPARE(filter.filterRole(), 260);
        // Developer lets A (0) and B (2) through and holds back Secret (4).
        QCOMPARE(filter.rowCount(), 2);

        // The source is not touched, so the third row appears because the filter listens to the
        // level.
        access.forceAccessLevel(AccessLevel::Level::Internal);
        QCOMPARE(filter.rowCount(), 3);
        QCOMPARE(filter.data(filter.index(2, 0), 256), QVariant(QStringLiteral("Secret")));
        access.forceAccessLevel(AccessLevel::Level::All);
        QCOMPARE(filter.rowCount(), 1); // only A, level All
        QCOMPARE(filter.data(filter.index(0, 0), 259).toUInt(), A);
    }
};

// Nothing here needs a GUI, but the waits and timers need an application object.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestLiveDataListModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_livedatalistmodel.moc"
