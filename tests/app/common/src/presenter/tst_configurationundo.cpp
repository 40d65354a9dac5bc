/*
 * Tests undo and redo of edits made through the presenter, mostly on its Client root. The context
 * item passed with an edit leads to a tag, and each tag has its own undo and redo stack. Undoing
 * writes the stored value back and puts the replaced value on the other stack, so redo is the same
 * step in reverse. Markers on the stacks enclose edits that belong together. Every test starts
 * with a new presenter and document, while the context items and their tags last for the whole
 * run.
 */
#include "configurationpresenter.h"
#include "presenterfixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

constexpr auto Client = ConfigurationPresenter::Client;

// The values set here, "single", "grid", "g0" and "g1", are the ones that undo has to bring back.
std::shared_ptr<api::HalvoranClientConfig> document()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    doc->add_windows()->set_layout("single");
    auto *panel = doc->mutable_windows(0)->add_panels();
    panel->set_type("grid");
    doc->add_gridgroups()->set_name("g0");
    doc->add_gridgroups()->set_name("g1");
    return doc;
}

// Lists a stack from oldest to newest, with "|" for a group marker. The value shown is the one to
// be written back: after changing the layout from "single" to "triple", the undo entry reads
// windows[0].layout=single.
QStringList kinds(const QList<UndoEntry> &entries)
{
    QStringList out;
    for (const UndoEntry &e : entries)
        out << (e.groupMarker ? QStringLiteral("|") : e.path + "=" + e.value.toString());
    return out;
}

} // namespace

class TestConfigurationUndo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;
    QQuickItem editorA;
    QQuickItem editorB;
    QQuickItem untagged;

    // Fetches the message on every call, because mounting can put another object in place. The
    // unchecked cast relies on init() having mounted a document of this type.
    api::HalvoranClientConfig &doc()
    {
        return *static_cast<api::HalvoranClientConfig *>(p->clientRoot()->message());
    }
    QString layout() { return QString::fromStdString(doc().windows(0).layout()); }
    void edit(QQuickItem *context, const QString &path, const QVariant &value)
    {
        p->modify(context, ConfigurationCommand::Edit, path, value, Client);
    }

private slots:
    void initTestCase()
    {
        // QQuickItem has no such property, so setProperty adds a dynamic one, the C++ counterpart
        // of the property declared in QML further down.
        editorA.setProperty("undoTag", "A");
        editorB.setProperty("undoTag", "B");
    }
    void init()
    {
        // Replacing the presenter also drops all histories, so no test sees entries of another.
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(document());
    }

    void tagsFromItemsAndAncestors()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // "deep" is two levels below the tagged item, so looking only at the direct parent would
        // not find the tag.
        component.setData(R"(
            import QtQuick
            Item {
                property string undoTag: "table"
                Item { objectName: "cell"; Item { objectName: "deep" } }
                Item { objectName: "own"; property string undoTag: "" }
            })",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *top = qobject_cast<QQuickItem *>(object.get());
        QCOMPARE(ConfigurationPresenter::undoTagFor(top), QStringLiteral("table"));
        QCOMPARE(ConfigurationPresenter::undoTagFor(top->findChild<QQuickItem *>("deep")),
                 QStringLiteral("table"));
        // An empty tag of its own still counts: the item does not borrow its parent's.
        const QString own = ConfigurationPresenter::undoTagFor(top->findChild<QQuickItem *>("own"));
        QCOMPARE(own, QString());
        QCOMPARE(ConfigurationPresenter::undoTagFor(&untagged), QString());
        QCOMPARE(ConfigurationPresenter::undoTagFor(nullptr), QString());
    }

    void tagsKeepSeparateHistories()
    {
        edit(&editorA, "windows[0].layout", "vsplit");
        edit(&editorA, "windows[0].layout", "hsplit");
        edit(&editorB, "gridGroups[0].name", "B1");
        // The edit under B is undone, while the newer of A's two edits stays.
        p->undo(&editorB);
        QCOMPARE(doc().gridgroups(0).name(), "g0");
        QCOMPARE(layout(), QStringLiteral("hsplit"));
        // The line names the value being written back, not the one being replaced.
        QTest::ignoreMessage(QtInfoMsg, "Undo/Redo Edit windows[0].layout vsplit");
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("vsplit"));
        QCOMPARE(kinds(p->redoStack("A")), QStringList { "windows[0].layout=hsplit" });

        // A new edit under B empties B's redo only.
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("single"));
        edit(&editorB, "gridGroups[1].name", "B2");
        QVERIFY(p->redoStack("B").isEmpty());
        // Both of A's edits are undone by now, and B's new edit must leave them ready for redo.
        QCOMPARE(p->redoStack("A").size(), 2);
        p->redo(&editorA);
        p->redo(&editorA);
        QCOMPARE(layout(), QStringLiteral("hsplit"));
        p->redo(&editorA); // nothing left
        QCOMPARE(layout(), QStringLiteral("hsplit"));
    }

    void undoSignalsLikeAnEdit()
    {
        edit(&editorA, "windows[0].layout", "quad");
        // Created after the edit, so the list holds only what the undo sends.
        zktest::SignalRecorder rec(p.get());
        p->undo(&editorA);
        QCOMPARE(rec.take(), (QStringList { "dataChanged windows[0].layout", "configChanged" }));
        QVERIFY(p->undoStack("A").isEmpty());
    }

    void unchangedEditsAndStructureAreNotRecorded()
    {
        edit(&editorA, "windows[0].layout", "vsplit");
        // The value is already "vsplit". Recording it would cost the user an undo step that
        // changes nothing.
        edit(&editorA, "windows[0].layout", "vsplit");
        p->modify(&editorA, ConfigurationCommand::Append, "gridGroups",
                  QVariantMap { { "name", "g2" } }, Client);
        QCOMPARE(p->undoStack("A").size(), 1);
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("single"));
        QCOMPARE(doc().gridgroups_size(), 3); // the append stays
    }

    void groupsUndoTogether()
    {
        edit(&editorA, "windows[0].layout", "triple");
        // The edit before the group checks that undoing stops at the opening marker and leaves the
        // "single" entry alone.
        p->startUndoGroup(&editorA);
        edit(&editorA, "windows[0].layout", "quad");
        edit(&editorA, "windows[0].panels[0].type", "plots");
        p->endUndoGroup(&editorA);
        QCOMPARE(kinds(p->undoStack("A")),
                 (QStringList { "windows[0].layout=single", "|", "windows[0].layout=triple",
                                "windows[0].panels[0].type=grid", "|" }));

        // One call takes everything between the markers, newest first: the panel type goes back to
        // "grid", then the layout to "triple". The redo stack gets the entries in that order, so
        // redo starts with the layout and replays the edits as they were made.
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("triple"));
        QCOMPARE(doc().windows(0).panels(0).type(), "grid");
        QCOMPARE(kinds(p->redoStack("A")),
                 (QStringList { "|", "windows[0].panels[0].type=plots", "windows[0].layout=quad",
                                "|" }));
        p->redo(&editorA);
        QCOMPARE(layout(), QStringLiteral("quad"));
        QCOMPARE(doc().windows(0).panels(0).type(), "plots");
        QCOMPARE(kinds(p->undoStack("A")),
                 (QStringList { "windows[0].layout=single", "|", "windows[0].layout=triple",
                                "windows[0].panels[0].type=grid", "|" }));
        p->undo(&editorA);
        p->undo(&editorA); // the edit before the group
        QCOMPARE(layout(), QStringLiteral("single"));
    }

    void emptyGroupMovesMarkersOnly()
    {
        edit(&editorA, "windows[0].layout", "vsplit");
        QTest::ignoreMessage(QtInfoMsg, "Start undo group A");
        p->startUndoGroup(&editorA);
        QTest::ignoreMessage(QtInfoMsg, "End undo group A");
        p->endUndoGroup(&editorA);
        // This undo uses up the two adjacent markers and stops, so the layout edit below them
        // needs another call.
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("vsplit"));
        QCOMPARE(kinds(p->redoStack("A")), (QStringList { "|", "|" }));
        QCOMPARE(p->undoStack("A").size(), 1);
    }

    void unbalancedGroup()
    {
        p->startUndoGroup(&editorA);
        edit(&editorA, "windows[0].layout", "vsplit");
        edit(&editorA, "windows[0].layout", "hsplit");
        p->undo(&editorA); // single step: the lone marker is not on top
        QCOMPARE(layout(), QStringLiteral("vsplit"));
        p->undo(&editorA);
        p->undo(&editorA); // moves the lone marker
        QCOMPARE(layout(), QStringLiteral("single"));
        QVERIFY(p->undoStack("A").isEmpty());
        // The marker now sits on top of the redo stack: one redo replays everything.
        p->redo(&editorA);
        QCOMPARE(layout(), QStringLiteral("hsplit"));
    }

    void emptyTagIsShared()
    {
        edit(nullptr, "windows[0].layout", "vsplit");
        edit(&untagged, "gridGroups[0].name", "x");
        // A null context and an item without a tag share one history, so this undoes the edit made
        // through the untagged item.
        p->undo(nullptr);
        QCOMPARE(doc().gridgroups(0).name(), "g0");
        p->undo(&untagged);
        QCOMPARE(layout(), QStringLiteral("single"));
    }

    void mountingClearsHistory()
    {
        edit(&editorA, "windows[0].layout", "vsplit");
        // Leaves a lone marker under B, so the test covers clearing of markers as well as edits,
        // and of more than one tag.
        p->startUndoGroup(&editorB);
        p->setBinaryClientConfiguration(document());
        // Has nothing to undo; "single" comes from the newly mounted document.
        p->undo(&editorA);
        QCOMPARE(layout(), QStringLiteral("single"));
        QVERIFY(p->undoStack("A").isEmpty());
        QVERIFY(p->undoStack("B").isEmpty());
    }

    void staleEntryChangesNothing()
    {
        edit(&editorA, "gridGroups[1].name", "renamed");
        // Removal is a structural change and is not recorded, so the entry for the rename stays
        // and its path now points past the end of the list.
        p->modify(ConfigurationCommand::Remove, "gridGroups[1]", QVariant(), Client);
        QTest::ignoreMessage(QtInfoMsg, "Invalid path gridGroups[1].name");
        // Each announcement covers one printed line, and the undo prints this one twice.
        QTest::ignoreMessage(QtInfoMsg, "Invalid path gridGroups[1].name");
        p->undo(&editorA);
        QCOMPARE(doc().gridgroups_size(), 1);
        QCOMPARE(p->redoStack("A").size(), 1); // the counter-entry moved all the same
    }

    // Undo restores values of every root it recorded, not only the Function root.
    void entriesRememberTheirRoot()
    {
        auto function = document();
        p->updateBinaryConfiguration(function);
        p->modify(&editorA, ConfigurationCommand::Edit, "windows[0].layout", "quad",
                  ConfigurationPresenter::Function);
        // Path and tag are the same as in the edit before; only the root differs. The first undo
        // must therefore restore the Client document and the second the Function document.
        edit(&editorA, "windows[0].layout", "hsplit");
        p->undo(&editorA);
        p->undo(&editorA);
        QCOMPARE(function->windows(0).layout(), "single");
        QCOMPARE(layout(), QStringLiteral("single"));
    }
};

// The macro creates the application object before the test object, so the QQuickItem members are
// built with an application in place.
QTEST_MAIN(TestConfigurationUndo)
#include "tst_configurationundo.moc"
