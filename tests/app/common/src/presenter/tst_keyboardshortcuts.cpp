/*
 * Checks the shortcut list model from three sides: reading rows by role, the refusal of direct
 * writes, and the map from shortcut name to key that is derived from the rows. Each test builds
 * its own model and fills it through shortcut(), so nothing carries over between tests. Where a
 * function with the suffix _data exists, Qt Test runs the matching test once for each of its rows.
 * The last test puts the model behind a small Qt Quick scene and reads the results back from the
 * root item.
 */
#include "keyboardshortcuts.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// The key text is derived from the key code through QKeySequence, so Qt::Key_S gives "S" and the
// two cannot disagree.
KeyboardShortcut shortcut(const QString &name, uint key, const QString &description = {})
{
    KeyboardShortcut s;
    s.set_name(name);
    s.set_key(key);
    s.set_description(description);
    s.set_keyName(QKeySequence(int(key)).toString());
    return s;
}

} // namespace

class TestKeyboardShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void roles_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        // Role numbers are literals from 256, which is Qt::UserRole, so reordering the roles fails
        // here even if their names stay right.
        QTest::newRow("name") << 256 << QByteArray("name") << QVariant("save");
        QTest::newRow("description") << 257 << QByteArray("description") << QVariant("Save it");
        QTest::newRow("key") << 258 << QByteArray("key") << QVariant(uint(Qt::Key_S));
        QTest::newRow("keyName") << 259 << QByteArray("keyName") << QVariant("S");
    }

    void roles()
    {
        QFETCH(int, role);
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        KeyboardShortcuts model;
        // Attached before the first row, so the insertion itself is checked too; in QtTest mode a
        // broken model rule fails the running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.appendRow(shortcut("save", Qt::Key_S, "Save it"));
        QCOMPARE(model.roleNames().size(), 4);
        QCOMPARE(model.roleNames().value(role), name);
        QCOMPARE(model.data(model.index(0), role), value);
        QCOMPARE(model.getRowRoleData(0, QString::fromLatin1(name)), value);
        // 255 lies just below the first role, and index(1) is invalid in a model with one row;
        // both must give an invalid value.
        QVERIFY(!model.data(model.index(0), 255).isValid());
        QVERIFY(!model.data(model.index(1), role).isValid());
        QVERIFY(!model.getRowRoleData(0, "shortcut").isValid());
        QVERIFY(model.flags(model.index(0)).testFlag(Qt::ItemIsEditable));
    }

    // The model never edits a value-record row: it asks whoever owns the rows.
    void writesAreRequests_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("requested");
        QTest::newRow("description") << 0 << "description" << true;
        QTest::newRow("key") << 1 << "key" << true;
        QTest::newRow("unknown role") << 0 << "shortcut" << false;
        QTest::newRow("invalid row") << 5 << "name" << false;
    }

    void writesAreRequests()
    {
        QFETCH(int, row);
        QFETCH(QString, role);
        QFETCH(bool, requested);
        KeyboardShortcuts model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.appendRow(shortcut("save", Qt::Key_S));
        model.appendRow(shortcut("open", Qt::Key_O));
        QSignalSpy changes(&model, &ListModelSignals::changeRequested);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // False comes back in all four cases, so the result says that nothing was stored, not that
        // the request was lost.
        QVERIFY(!model.setRowRoleData(row, QVariant("new"), role));
        QCOMPARE(changes.count(), requested ? 1 : 0);
        // The request carries row, role name and value as given: in the "key" case the text "new"
        // is passed on although the role holds a number.
        if (requested)
            QCOMPARE(changes.first(), (QVariantList { row, role, QVariant("new") }));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.at(0)->description(), QString());
        // setData itself: a role below 256 is refused without a request.
        QVERIFY(!model.setData(model.index(0), "x", Qt::EditRole));
        QCOMPARE(changes.count(), requested ? 1 : 0);
    }

    // The map follows row insertions, changes and removals; the later of two equal names wins.
    void shortcutMap()
    {
        KeyboardShortcuts model;
        QCOMPARE(model.shortcuts(), QVariantMap());
        QSignalSpy maps(&model, &KeyboardShortcuts::shortcutsChanged);
        // Three rows give two entries, as "zoom" is taken from the later row (2) and an empty name
        // counts as a name.
        model.appendRow(shortcut("zoom", 1));
        model.appendRow(shortcut("zoom", 2));
        model.appendRow(shortcut("", 3));
        QCOMPARE(model.shortcuts(),
                 (QVariantMap { { "zoom", QVariant(2u) }, { "", QVariant(3u) } }));
        QCOMPARE(maps.count(), 3);
        QCOMPARE(maps.last().at(0).toMap(), model.shortcuts());

        // A change that leaves every name and key as it was announces nothing.
        QVERIFY(model.replaceRow(0, shortcut("zoom", 1, "described now")));
        QCOMPARE(maps.count(), 3);
        // Renaming row 1 uncovers the other "zoom", so the map must return to key 1 from row 0;
        // dropping the old entry alone would lose the name.
        QVERIFY(model.replaceRow(1, shortcut("pan", 2)));
        QCOMPARE(model.shortcuts(),
                 (QVariantMap {
                     { "zoom", QVariant(1u) }, { "pan", QVariant(2u) }, { "", QVariant(3u) } }));
        QVERIFY(model.removeRow(0));
        QVERIFY(!model.shortcuts().contains("zoom"));
        // Three appends, the rename and the removal make five; the changed description added none.
        QCOMPARE(maps.count(), 5);
        // A reset is not followed.
        model.resizeRows(0, nullptr);
        QCOMPARE(model.shortcuts().size(), 2);
    }

    // QML reads rows by role name, and the map by name.
    void fromQml()
    {
        // Locals are destroyed in reverse order, so the scene goes before the model it shows, and
        // the model before the engine. The context property does not own the model.
        QQmlEngine engine;
        KeyboardShortcuts model;
        model.appendRow(shortcut("save", Qt::Key_S, "Save it"));
        engine.rootContext()->setContextProperty("shortcutModel", &model);
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
Item {
    property string texts
    property var saveKey: shortcutModel.shortcuts["save"]
    Repeater {
        model: shortcutModel
        delegate: Item {
            required property string description
            required property string keyName
            Component.onCompleted: texts += description + "/" + keyName
        }
    }
}
)",
                          QUrl("qrc:/tst/Shortcuts.qml"));
        // The caller owns the created root object, and a null result means that the QML text did
        // not load.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("texts").toString(), "Save it/S");
        QCOMPARE(root->property("saveKey").toUInt(), uint(Qt::Key_S));
    }
};

QTEST_MAIN(TestKeyboardShortcuts)
#include "tst_keyboardshortcuts.moc"
