/*
 * Tests a proxy model that filters and ranks the rows of a source model by a typed pattern. The
 * pattern is split into words, each of which must begin the matching word of the row's text, on
 * consecutive words and regardless of case. Roles are given by name and resolved to numbers once a
 * source model is known, so several tests vary the order of those steps. A changed pattern hides
 * rows only after a delay, so most tests force the filter at once with applyPattern(), and the
 * last one measures the delay itself.
 */
#include "zizudararuruvav.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Starts above Qt::UserRole so the numbers do not collide with Qt's own roles.
enum Role {
    NameRole = Qt::UserRole + 1,
    IdRole,
    ValueRole,
};

// A channel-like list with named roles, the shape the views hand to the filter.
class ChannelModel : public QStandardItemModel
{
public:
    explicit ChannelModel(const QStringList &names = {})
    {
        // Ids count from 1 but values from 0: the second name gets id 2 and value "v1".
        for (int i = 0; i < names.size(); ++i)
            addRow(names[i], i + 1, QStringLiteral("v%1").arg(i));
    }
    void addRow(const QString &name, const QVariant &id, const QString &value)
    {
        auto *item = new QStandardItem;
        item->setData(name, NameRole);
        // The display text differs from the name on purpose, so a test can tell which of the two
        // roles the filter matched against.
        item->setData(QStringLiteral("display ") + name, Qt::DisplayRole);
        item->setData(id, IdRole);
        item->setData(value, ValueRole);
        appendRow(item);
    }
    // The filter looks up its role names here, so a name missing from this table cannot be
    // resolved.
    QHash<int, QByteArray> roleNames() const override
    {
        return { { Qt::DisplayRole, "display" },
                 { NameRole, "name" },
                 { IdRole, "channelId" },
                 { ValueRole, "value" } };
    }
};

// Lists the texts in the model's current row order, so comparing the result checks filtering and
// ranking together.
QStringList shownNames(const QAbstractItemModel &model, int role = NameRole)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data(role).toString();
    return names;
}

// A filter over `source` whose pattern takes effect at once, for the tests of the rule itself.
void applyPattern(ZizuDararUruvav &filter, const QString &pattern)
{
    // Setting the pattern only starts the delay for the filtering; invalidate() applies it now, so
    // the tests need no event loop.
    filter.set_pattern(pattern);
    filter.invalidate();
}

} // namespace

class TestZizuDararUruvav : public QObject
{
    Q_OBJECT

private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("first word prefix") << "eng" << true;
        // Matches "Speed Front", the second and third word: the match may start at any word, but
        // then has to go on without a gap.
        QTest::newRow("two later words") << "spe fr" << true;
        QTest::newRow("upper case") << "SPEED" << true;
        // Extra spaces separate words but make no empty ones, so this is the same as "engine
        // speed".
        QTest::newRow("whole name, extra spaces") << "  engine    speed " << true;
        QTest::newRow("words out of order") << "speed engine" << false;
        QTest::newRow("inside a word") << "ngine" << false;
        QTest::newRow("words not consecutive") << "engine front" << false;
        // The first three words fit, but nothing is left in the text for the fourth.
        QTest::newRow("more words than the text") << "engine speed front x" << false;
        // Holds no words at all, so it asks nothing of a text that has some.
        QTest::newRow("only spaces") << "   " << true;
    }
    void matching()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        ChannelModel source({ "Engine Speed Front" });
        ZizuDararUruvav filter;
        // Watches the filter during the test and reports signals or indexes that break the rules
        // for item models.
        QAbstractItemModelTester tester(&filter);
        filter.set_filterTextRoleName("name");
        filter.setSourceModel(&source);
        applyPattern(filter, pattern);
        QCOMPARE(filter.rowCount(), matches ? 1 : 0);
    }

    void blankTextNeverMatches()
    {
        ChannelModel source({ "", "   ", "Oil" });
        ZizuDararUruvav filter;
        filter.set_filterTextRoleName("name");
        filter.setSourceModel(&source);
        // A pattern without words lets "Oil" pass, yet texts that have no words themselves stay
        // hidden.
        applyPattern(filter, " ");
        QCOMPARE(shownNames(filter), QStringList { "Oil" });
    }

    void ranking()
    {
        ChannelModel source({ "Engine Oil Pressure", "Oil Temp", "Oil", "Fuel" });
        ZizuDararUruvav filter;
        QAbstractItemModelTester tester(&filter);
        filter.set_filterTextRoleName("name");
        filter.setSourceModel(&source);
        applyPattern(filter, "oil");
        // The whole text comes first, then a match at the start, then one at a later word. The
        // source has these three in the opposite order, so leaving them unsorted would fail.
        QCOMPARE(shownNames(filter), (QStringList { "Oil", "Oil Temp", "Engine Oil Pressure" }));

        // Clearing the pattern goes back to every row in source order.
        applyPattern(filter, "");
        QCOMPARE(shownNames(filter),
                 (QStringList { "Engine Oil Pressure", "Oil Temp", "Oil", "Fuel" }));
    }

    void removedIds()
    {
        ChannelModel source({ "Oil Temp", "Oil Pressure", "Water Temp" });
        ZizuDararUruvav filter;
        QAbstractItemModelTester tester(&filter);
        filter.set_filterTextRoleName("name");
        filter.set_idRoleName("channelId");
        filter.setSourceModel(&source);
        // Id 2 belongs to "Oil Pressure", the second name.
        filter.set_removedIds({ 2 });
        QCOMPARE(filter.rowCount(), 3); // an empty pattern shows removed rows too
        applyPattern(filter, "oil");
        QCOMPARE(shownNames(filter), QStringList { "Oil Temp" });
        filter.set_removedIds({});
        QCOMPARE(filter.rowCount(), 2); // takes effect without the timer
    }

    void ignoreEmpty()
    {
        ChannelModel source;
        // An empty value, so this row may only disappear once there is a pattern.
        source.addRow("Oil Temp", 1, "");
        source.addRow("Oil Pressure", 2, "bar");
        ZizuDararUruvav filter;
        QAbstractItemModelTester tester(&filter);
        filter.set_filterTextRoleName("name");
        filter.set_ignoreEmptyRoleName("value");
        filter.setSourceModel(&source);
        QCOMPARE(filter.rowCount(), 2);
        applyPattern(filter, "oil");
        QCOMPARE(shownNames(filter), QStringList { "Oil Pressure" });
    }

    // QML assigns properties in no fixed order: the name may arrive before the model.
    void ignoreEmptyRoleResolvedWhenTheModelArrives()
    {
        ChannelModel source;
        ZizuDararUruvav filter;
        filter.set_ignoreEmptyRoleName("value");
        // Without a source model the name cannot be resolved yet, and -1 says so.
        QCOMPARE(filter.ignoreEmptyRole(), -1);
        filter.setSourceModel(&source);
        QCOMPARE(filter.ignoreEmptyRole(), int(ValueRole));

        ZizuDararUruvav declared;
        // Goes through the steps the QML engine takes, by hand: the properties are set between
        // classBegin() and componentComplete(), and the role must be resolved by the end.
        declared.classBegin();
        declared.set_ignoreEmptyRoleName("value");
        declared.setSourceModel(&source);
        declared.componentComplete();
        QCOMPARE(declared.ignoreEmptyRole(), int(ValueRole));
    }

    // Declared in QML, where the engine sets the properties and then completes the component.
    void declaredInQml()
    {
        qmlRegisterType<ZizuDararUruvav>("Zelkor", 1, 0, "ZizuDararUruvav");
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml.Models\nimport Zelkor 1.0\n"
                          "ZizuDararUruvav {\n"
                          "  ignoreEmptyRoleName: 'value'; filterTextRoleName: 'name'\n"
                          "  pattern: 'oil'; filterDelayMs: 10\n"
                          "  sourceModel: ListModel {\n"
                          "    ListElement { name: 'Oil Temp'; value: '' }\n"
                          "    ListElement { name: 'Engine Oil'; value: 'x' }\n"
                          "    ListElement { name: 'Oil'; value: 'y' }\n"
                          "  }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *filter = qobject_cast<ZizuDararUruvav *>(object.get());
        QVERIFY(filter);
        // The filter takes effect after its delay, so this polls. "Oil Temp" matches the pattern
        // but has an empty value, which leaves two rows.
        QTRY_COMPARE(filter->rowCount(), 2);
        // ListModel hands out its own role numbers, so the role comes from the filter and not from
        // NameRole.
        QCOMPARE(shownNames(*filter, filter->filterTextRole()),
                 (QStringList { "Oil", "Engine Oil" }));
    }

    void roleFallback()
    {
        ChannelModel source({ "Oil Temp", "Water Temp" });
        ZizuDararUruvav filter;
        filter.set_filterTextRoleName("noSuchRole");
        filter.set_idRoleName("noSuchId");
        filter.setSourceModel(&source);
        // An unknown text role falls back to the display text, but an unknown id role stays
        // unresolved, as ids have no sensible default.
        QCOMPARE(filter.filterTextRole(), int(Qt::DisplayRole));
        QCOMPARE(filter.idRole(), -1);
        // The display texts all start with "display ", the names do not.
        applyPattern(filter, "display wat");
        QCOMPARE(shownNames(filter), QStringList { "Water Temp" });

        // Changing the role re-filters at once: "display wat" fits no plain name, so the count
        // drops to 0 without invalidate().
        filter.set_filterTextRoleName("name");
        QCOMPARE(filter.filterTextRole(), int(NameRole));
        QCOMPARE(filter.rowCount(), 0);
        QCOMPARE(filter.roleNameToRole("channelId"), int(IdRole));
        QCOMPARE(filter.roleNameToRole("nothing"), -1);
        ZizuDararUruvav unattached;
        QCOMPARE(unattached.roleNameToRole("name"), -1);
    }

    void indexOfValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("row");
        // As 32 bits, -1 and 4294967295 are the same pattern, 0xFFFFFFFF. An id that passed
        // through a signed int is therefore still found, in row 2.
        QTest::newRow("int -1 finds unsigned 4294967295") << QVariant(-1) << int(IdRole) << 2;
        // Integers compare by value whatever their width, so a 64-bit 7 finds the int 7 in row 1.
        QTest::newRow("64-bit finds int") << QVariant(qint64(7)) << int(IdRole) << 1;
        QTest::newRow("string") << QVariant("v0") << int(ValueRole) << 0;
        QTest::newRow("no such value") << QVariant(99) << int(IdRole) << -1;
        QTest::newRow("invalid value") << QVariant() << int(IdRole) << -1;
        // Typed as a string but null, so it must be turned away just like a QVariant without a
        // type.
        QTest::newRow("null value")
            << QVariant(QMetaType::fromType<QString>(), nullptr) << int(ValueRole) << -1;
        // Row 1 holds 7, and 7.5 must not be cut down to an integer to match it.
        QTest::newRow("double is not integer-compared") << QVariant(7.5) << int(IdRole) << -1;
    }
    void indexOfValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, role);
        QFETCH(int, row);
        ChannelModel source;
        source.addRow("a", 5, "v0");
        source.addRow("b", 7, "v1");
        source.addRow("c", QVariant(4294967295u), "v2");
        ZizuDararUruvav filter;
        filter.setSourceModel(&source);
        QCOMPARE(filter.indexOfValue(value, role), row);
        // With no source model there is nothing to search, so any value and role give -1.
        ZizuDararUruvav unattached;
        QCOMPARE(unattached.indexOfValue(value, role), -1);
    }

    void rowMapping()
    {
        ChannelModel source({ "Engine Oil Pressure", "Fuel", "Oil" });
        ZizuDararUruvav filter;
        filter.set_filterTextRoleName("name");
        filter.setSourceModel(&source);
        applyPattern(filter, "oil");
        // "Oil" is last in the source but ranks first as a whole match, so the two row numberings
        // differ here.
        QCOMPARE(filter.filteredRowToSourceRow(0), 2);
        QCOMPARE(filter.filteredRowToSourceRow(1), 0);
        // Only two rows are shown, so row 2 is just past the end; like a negative row it gives -1.
        QCOMPARE(filter.filteredRowToSourceRow(2), -1);
        QCOMPARE(filter.filteredRowToSourceRow(-1), -1);
        QCOMPARE(filter.sourceRowToFilteredRow(2), 0);
        // Source row 1 is "Fuel", which exists but is filtered out. Row 9 does not exist; both
        // give -1.
        QCOMPARE(filter.sourceRowToFilteredRow(1), -1);
        QCOMPARE(filter.sourceRowToFilteredRow(9), -1);

        ZizuDararUruvav unattached;
        QCOMPARE(unattached.filteredRowToSourceRow(0), -1);
        // The two directions differ without a source: the filtered row becomes -1, while the
        // source row is handed back unchanged.
        QCOMPARE(unattached.sourceRowToFilteredRow(3), 3);
    }

    void setterReportsChange()
    {
        ZizuDararUruvav filter;
        QSignalSpy spy(&filter, &ZizuDararUruvav::filterDelayMsChanged);
        QCOMPARE(filter.filterDelayMs(), 400);
        // Setting the current value returns false and emits nothing, so only the change to 50
        // below is counted.
        QVERIFY(!filter.set_filterDelayMs(400));
        QVERIFY(filter.set_filterDelayMs(50));
        QCOMPARE(spy.count(), 1);
    }

    // A burst of keystrokes costs one re-filter, filterDelayMs after the last one.
    void debounce()
    {
        ChannelModel source({ "Oil Temp", "Water Temp", "Oil" });
        ZizuDararUruvav filter;
        QAbstractItemModelTester tester(&filter);
        filter.set_filterTextRoleName("name");
        filter.setSourceModel(&source);
        // Longer than the 50 ms pauses below, so each new pattern arrives while the previous delay
        // is still running.
        filter.set_filterDelayMs(200);
        QSignalSpy layouts(&filter, &QAbstractItemModel::layoutChanged);

        QElapsedTimer clock;
        clock.start();
        filter.set_pattern("o");
        QTest::qWait(50);
        filter.set_pattern("oi");
        QTest::qWait(50);
        // Taken just before the last change, so the time measured from here can only be longer
        // than the real delay, not shorter.
        const qint64 lastChange = clock.elapsed();
        filter.set_pattern("oil");
        // Sorting follows at once; the visible set waits for the timer.
        QCOMPARE(filter.rowCount(), 3);
        // Counted after the re-sort that set_pattern() does at once, so that only the delayed
        // filtering adds to it.
        const int layoutsBefore = layouts.count();
        QTRY_COMPARE_WITH_TIMEOUT(filter.rowCount(), 2, 2000);
        // A coarse Qt timer may fire up to 5 percent early, which is 10 ms of 200, so 190 is the
        // lower limit.
        QVERIFY2(clock.elapsed() - lastChange >= 190,
                 qPrintable(QString::number(clock.elapsed() - lastChange)));
        QCOMPARE(layouts.count() - layoutsBefore, 1);
        // Longer than the delay, so a timer left over from an earlier keystroke would fire in this
        // time and raise the count.
        QTest::qWait(300);
        QCOMPARE(layouts.count() - layoutsBefore, 1); // one invalidation for the whole burst
        QCOMPARE(shownNames(filter), (QStringList { "Oil", "Oil Temp" }));
    }
};

QTEST_MAIN(TestZizuDararUruvav)
#include "tst_zizudararuruvav.moc"
