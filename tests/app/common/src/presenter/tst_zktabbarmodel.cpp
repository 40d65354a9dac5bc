/*
 * Loads two tabs into a tab bar model, reads them back by role number, then changes the right-hand
 * icon of one tab and checks both the stored fields and the signals sent. Each test builds its own
 * model, so no state passes between them. Where a QAbstractItemModelTester is attached, it goes on
 * before the tabs are set, so it watches the resets as well. A signal spy counts only from its
 * creation, so its place relative to setTabs() decides the expected totals.
 */
#include "zktabbarmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// The two entries complement each other: the first has image files and sizes, the second only a
// code point. Fields left unset in the second show what the model returns for defaults.
QList<TabEntry> twoTabs()
{
    TabEntry first;
    first.name = QStringLiteral("Live");
    first.leftIconImageFile = QStringLiteral("live.svg");
    first.rightIconImageFile = QStringLiteral("close.svg");
    first.leftIconMaxSize = 16;
    first.rightIconMaxSize = 12;
    TabEntry second;
    second.name = QStringLiteral("Chat");
    second.leftIconCodePoint = QStringLiteral("\ue001");
    return { first, second };
}

} // namespace

class TestZkTabBarModel : public QObject
{
    Q_OBJECT

private slots:
    void rolesAndData()
    {
        ZkTabBarModel model;
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 0);
        model.setTabs(twoTabs());
        QCOMPARE(model.rowCount(), 2);

        // Role numbers are written out as literals, starting at Qt::UserRole (256), so reordering
        // or inserting a role fails here.
        const QHash<int, QByteArray> expected {
            { 256, "leftIconImageFile" },
            { 257, "rightIconImageFile" },
            { 258, "name" },
            { 259, "leftIconMaxSize" },
            { 260, "rightIconMaxSize" },
            { 261, "leftIconCodePoint" },
            { 262, "rightIconCodePoint" },
            { 263, "rightFontIconColor" },
        };
        QCOMPARE(model.roleNames(), expected);

        const QModelIndex first = model.index(0);
        QCOMPARE(first.data(Qt::DisplayRole), QVariant("Live"));
        QCOMPARE(first.data(258), first.data(Qt::DisplayRole));
        QCOMPARE(first.data(256), QVariant("live.svg"));
        QCOMPARE(first.data(257), QVariant("close.svg"));
        QCOMPARE(first.data(259), QVariant(16.0));
        QCOMPARE(first.data(260), QVariant(12.0));
        QCOMPARE(model.index(1).data(261), QVariant("\ue001"));
        // An unset colour reads as a valid, empty string, while an unknown role or an invalid
        // index gives an invalid QVariant.
        QCOMPARE(model.index(1).data(263), QVariant(QString()));
        QVERIFY(!first.data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(QModelIndex(), 258).isValid());
        // sibling(1, 0) of row 1 is the same cell, a valid index, so only role 999 can cause the
        // empty result.
        QVERIFY(!model.data(model.index(1).sibling(1, 0), 999).isValid());
    }

    void updates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("applies");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 1 << true;
        QTest::newRow("negative") << -1 << false;
        // With two tabs, 2 is the first index past the end.
        QTest::newRow("row count") << 2 << false;
    }
    void updates()
    {
        QFETCH(int, index);
        QFETCH(bool, applies);
        ZkTabBarModel model;
        QAbstractItemModelTester tester(&model);
        model.setTabs(twoTabs());
        // Created after setTabs(), so the reset from loading is not counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.updateRightFontIcon(index, QStringLiteral("\ue002"), QString(), 14);
        QCOMPARE(resets.count(), applies ? 1 : 0);
        model.updateRightIcon(index, QStringLiteral("warn.svg"), 10);
        QCOMPARE(resets.count(), applies ? 2 : 0);
        QCOMPARE(changes.count(), 0);
        if (!applies) {
            QCOMPARE(model.index(0).data(257), QVariant("close.svg"));
            return;
        }
        // Each update leaves the other kind of right icon in place.
        const QModelIndex row = model.index(index);
        QCOMPARE(row.data(257), QVariant("warn.svg"));
        QCOMPARE(row.data(262), QVariant("\ue002"));
        QCOMPARE(row.data(263), QVariant(QString()));
        // Both kinds of right icon share one size: the 14 from the font icon gives way to the 10
        // from the image.
        QCOMPARE(row.data(260), QVariant(10.0));
    }

    void fontIconKeepsImage()
    {
        ZkTabBarModel model;
        model.setTabs(twoTabs());
        model.updateRightFontIcon(0, QStringLiteral("\ue003"), QStringLiteral("#ff0000"), 9);
        QCOMPARE(model.index(0).data(257), QVariant("close.svg"));
        QCOMPARE(model.index(0).data(263), QVariant("#ff0000"));
        QCOMPARE(model.index(0).data(260), QVariant(9.0));
    }

    void setTabsResets()
    {
        ZkTabBarModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setTabs(twoTabs());
        // An empty list still announces a reset, giving two in total.
        model.setTabs({});
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestZkTabBarModel)
#include "tst_zktabbarmodel.moc"
