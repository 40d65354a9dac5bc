/*
 * Runs ColorHistoryModel through appending, moving, trimming, removing, editing and loading, and
 * compares its rows with the list saved under ColorPicker/history. The helpers read and write that
 * list through default-constructed QSettings, so the names and path set in initTestCase() decide
 * where it lies. The saved list is emptied before each test, and a model has to be created after
 * the settings it should load are stored.
 */
#include "colorpicker/colorhistorymodel.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The colour history in a settings store of its own, under the model tester.
class TestColorHistoryModel : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static QStringList stored()
    {
        QSettings settings;
        return settings.value("ColorPicker/history").toStringList();
    }
    static void store(const QStringList &names)
    {
        QSettings settings;
        settings.setValue("ColorPicker/history", names);
        settings.sync();
    }
    // The tester holds a pointer to the model, so model must be declared first: members are built
    // in order and destroyed in reverse. A broken model signal or index then fails the running
    // test.
    struct Checked
    {
        ColorHistoryModel model;
        QAbstractItemModelTester tester { &model,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest };
    };
    static QStringList names(const ColorHistoryModel &model)
    {
        QStringList out;
        for (const QColor &c : model.colors())
            out << c.name(QColor::HexArgb);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QCoreApplication::setOrganizationName("ZelkorTest");
        QCoreApplication::setApplicationName("ColorHistory");
        // Sends the user settings into the temporary directory, which must happen before init()
        // makes the first QSettings object.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void init() { store({}); }

    void appendMovesAndSkips()
    {
        Checked c;
        QSignalSpy moved(&c.model, &QAbstractItemModel::rowsMoved);
        c.model.append(QColor("red"));
        c.model.append(QColor("lime"));
        c.model.append(QColor("blue"));
        QCOMPARE(names(c.model), QStringList({ "#ff0000ff", "#ff00ff00", "#ffff0000" }));
        QCOMPARE(stored(), names(c.model));
        c.model.append(QColor("blue")); // already newest
        QCOMPARE(c.model.rowCount(), 3);
        QCOMPARE(moved.count(), 0);
        // The history takes this for the red it already has, although QColor's == would tell the
        // two specs apart. Red moves from row 2 to row 0 in one rowsMoved, with no new row.
        c.model.append(QColor::fromHsv(0, 255, 255)); // red again, in another spec
        QCOMPARE(moved.count(), 1);
        QCOMPARE(names(c.model), QStringList({ "#ffff0000", "#ff0000ff", "#ff00ff00" }));
        QCOMPARE(stored(), names(c.model));
        c.model.append(QColor(255, 0, 0, 128)); // differs in alpha only: a new entry
        QCOMPARE(c.model.rowCount(), 4);
        c.model.append(QColor()); // invalid: ignored
        QCOMPARE(c.model.rowCount(), 4);
        QCOMPARE(c.model.data(c.model.index(0), ColorHistoryModel::ColorRole).value<QColor>(),
                 QColor(255, 0, 0, 128));
        QVERIFY(!c.model.data(c.model.index(0), Qt::DisplayRole).isValid());
        QCOMPARE(c.model.roleNames().value(257), QByteArray("colorRole"));
    }

    void limits()
    {
        Checked c;
        for (int i = 0; i < 20; ++i)
            c.model.append(QColor(i, 0, 0));
        QCOMPARE(c.model.rowCount(), 20);
        c.model.append(QColor(0, 0, 99));
        QCOMPARE(c.model.rowCount(), 20);
        QCOMPARE(c.model.colors().first(), QColor(0, 0, 99));
        // The 21st colour pushes out QColor(0, 0, 0) and leaves i = 1 as the oldest.
        QCOMPARE(c.model.colors().last(), QColor(1, 0, 0)); // the oldest went

        QSignalSpy sizeChanged(&c.model, &ColorHistoryModel::historySizeChanged);
        c.model.setHistorySize(5);
        c.model.setHistorySize(5);
        QCOMPARE(sizeChanged.count(), 1);
        QCOMPARE(c.model.rowCount(), 20); // not trimmed
        // An append to an overfull history drops a single row, so 20 rows stay 20 rather than
        // falling to the new limit of 5.
        c.model.append(QColor(0, 0, 98));
        QCOMPARE(c.model.rowCount(), 20); // one dropped, one added
    }

    void removeClearAndSetData()
    {
        Checked c;
        for (const char *name : { "red", "lime", "blue" })
            c.model.append(QColor(name));
        // With three rows, these are refused: a count of 0, a negative start, a start past the
        // end, a range of rows 2 to 3, and a valid parent, since a list row has no children.
        QVERIFY(!c.model.removeRows(0, 0));
        QVERIFY(!c.model.removeRows(-1, 1));
        QVERIFY(!c.model.removeRows(3, 1));
        QVERIFY(!c.model.removeRows(2, 2));
        QVERIFY(!c.model.removeRows(0, 1, c.model.index(0)));
        QVERIFY(c.model.removeRows(1, 2));
        QCOMPARE(names(c.model), QStringList({ "#ff0000ff" }));
        QCOMPARE(stored(), names(c.model));

        const QModelIndex first = c.model.index(0);
        QVERIFY(c.model.flags(first) & Qt::ItemIsEditable);
        QCOMPARE(c.model.flags(QModelIndex()), Qt::NoItemFlags);
        // ColorRole can be read but not written; writes go through EditRole, where an equal colour
        // returns false.
        QVERIFY(!c.model.setData(first, QColor("yellow"), ColorHistoryModel::ColorRole));
        QVERIFY(!c.model.setData(first, QColor("blue"), Qt::EditRole)); // equal
        QSignalSpy changed(&c.model, &QAbstractItemModel::dataChanged);
        QVERIFY(c.model.setData(first, QColor("yellow"), Qt::EditRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stored(), QStringList({ "#ffffff00" }));

        c.model.clear();
        QCOMPARE(c.model.rowCount(), 0);
        QCOMPARE(stored(), QStringList());
        QCOMPARE(c.model.rowCount(c.model.index(0)), 0);
    }

    void loadSkipsBadNamesAndKeepsLongLists()
    {
        QStringList names;
        for (int i = 0; i < 25; ++i)
            names << QColor(i, i, i).name(QColor::HexArgb);
        // The bad name takes index 3 and is dropped on loading, so grey 3 is back at index 3. The
        // 25 good names all stay, above the limit of 20.
        names.insert(3, "not a colour");
        store(names);
        Checked c;
        QCOMPARE(c.model.rowCount(), 25);
        QCOMPARE(c.model.colors().at(3), QColor(3, 3, 3));
        QCOMPARE(c.model.historySize(), 20);
    }
};

QTEST_MAIN(TestColorHistoryModel)
#include "tst_colorhistorymodel.moc"
