/*
 * Drives the constants editor with clicks, typed keys and direct calls of its QML functions, then
 * checks the protobuf client document that the edits should reach. One catalogue serves the whole
 * run, while each test gets its own window and constants presenter. A test starts with open(),
 * which sets the document, loads the page and fills the view pointer that the other helpers read.
 * The file tests write YAML into a temporary folder, pass its URL to the page and answer the
 * confirmation popup, and toasts show whether the operation failed.
 */
#include "configlistmodel.h"
#include "configmodel.h"
#include "constantsyamlpresenter.h"
#include "testcatalogue.h"
#include "toastmanager.h"
#include "viewfixture.h"

#include <QSignalSpy>
#include <google/protobuf/util/message_differencer.h>

// The setup constants editor as the main menu opens it (by URL) over a real client document, the
// real constants presenter with constants files in a temporary folder, and a real catalogue.
class TestConstantsEditorView : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw mass = 0x01000000u | 310;
    // The ids differ in their low bits: 0x01000000 | 311 is 0x01000137. The same constants go into
    // the catalogue, the document and the YAML text, so a channel is recognised across all three.
    static constexpr ZelkorId::Raw ratio = 0x01000000u | 311;
    static constexpr ZelkorId::Raw tyre = 0x01000000u | 312;

    // Created once in initTestCase and kept across tests, unlike the two members below, which
    // init() and cleanup() replace around each test.
    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<ConstantsYamlPresenter> constants;
    std::unique_ptr<ViewFixture> ui;
    // Shared by the tests of one run. A file written again under the same name is truncated first,
    // so a helper can be called repeatedly.
    QTemporaryDir files;
    // Belongs to the QML scene inside ui, so it must not be used after ui is reset. It stays null
    // until open() finds the page.
    QObject *view = nullptr;

    // Returns a reference into the live message, looked up anew on each call, so a check sees
    // edits made just before it. The cast is unchecked and relies on the root message being the
    // HalvoranClientConfig that open() handed over. To compare before and after, take a serialized
    // copy and not this reference.
    const api::SetupConstants &document() const
    {
        return static_cast<api::HalvoranClientConfig *>(ui->presenter->clientRoot()->message())
            ->setupconstants();
    }

    // Section 0 is "Car" with one entry, mass = 1200. Section 1 has neither name nor entries,
    // which gives the tests a fallback label and a second section to count. Index and size checks
    // in the tests depend on this shape.
    static std::shared_ptr<api::HalvoranClientConfig> carDocument()
    {
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        doc->add_windows()->set_layout("single");
        api::ConstantSection *car = doc->mutable_setupconstants()->add_sections();
        car->set_name("Car");
        api::ConstantEntry *e = car->add_entries();
        e->set_channelid(mass);
        e->set_value(1200);
        doc->mutable_setupconstants()->add_sections();
        return doc;
    }

    // Sets the document and publishes the presenter before loading, so both are there when the
    // page's bindings first run. An empty presenterName skips publishing, which is how
    // withoutPresenter() gets a page with no constants presenter. Returns false when the QML does
    // not load or holds no object named "constantsConfig".
    bool open(const std::shared_ptr<api::HalvoranClientConfig> &doc,
              const QString &presenterName = QStringLiteral("constantsYamlPresenter"))
    {
        ui->presenter->setBinaryClientConfiguration(doc);
        if (!presenterName.isEmpty())
            ui->publish(presenterName, constants.get());
        // The page is loaded through a Loader by its URL, so a wrong resource path or an error
        // inside the page makes the lookup below return null.
        const QByteArray body
            = "Rectangle {\ncolor: Style.colorBackground\n"
              "Loader { objectName: \"loader\"; anchors.fill: parent\n"
              "source: \"qrc:/modules/Zelkor/Shell/views/HalvoranConstantsConfig.qml\" }\n}\n";
        if (!ui->load(body, QSize(1200, 800)))
            return false;
        view = ui->view->rootObject()->findChild<QObject *>(QStringLiteral("constantsConfig"));
        return view != nullptr;
    }

    // Calls a QML function with no, one or two arguments. An invalid QVariant marks an argument as
    // absent, so b counts only when a is valid. Functions written in QML without type annotations
    // take and return QVariant, which is why each argument is wrapped as one.
    QVariant call(const char *function, const QVariant &a = {}, const QVariant &b = {})
    {
        QVariant result;
        if (!a.isValid())
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result));
        else if (!b.isValid())
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, a), Q_ARG(QVariant, b));
        return result;
    }
    QQuickItem *item(const QString &name) const { return ui->findInScene(name); }
    int selected() const { return view->property("sectionIndex").toInt(); }
    // Fetch the rows again after each change of the list: its delegates may have been replaced,
    // and an older pointer would then dangle.
    QList<QQuickItem *> entryRows() const
    {
        return ViewFixture::all(item("entryList"), "entryRow");
    }

    // Returns a file URL, the form the page's file functions are given, or an empty string when
    // opening or writing fails. The local QFile is closed and flushed on return, so the content is
    // on disk before the page reads it.
    QString writeFile(const QString &name, const QString &yaml)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(yaml.toUtf8()) < 0)
            return {};
        return QUrl::fromLocalFile(path).toString();
    }
    // A valid constants file with one section, "Tyres", holding one entry. The id is written in
    // decimal: 0x01000000 | 312 becomes 16777528.
    QString tyreFile()
    {
        return writeFile(QStringLiteral("tyres.yaml"),
                         QStringLiteral("version: 1\nkind: setup-constants\nsections:\n"
                                        "  - name: Tyres\n    entries:\n"
                                        "      - channelId: %1\n        value: 2.1\n")
                             .arg(tyre));
    }
    QObject *confirmPopup() const { return view->findChild<QObject *>("confirmFiles"); }
    // Waits for the popup to be fully open before answering, then until it is no longer visible. A
    // closing popup can stay visible during its exit transition, and without the second wait the
    // next request could meet the old popup.
    void answer(bool yes)
    {
        QTRY_VERIFY(confirmPopup()->property("opened").toBool());
        QMetaObject::invokeMethod(confirmPopup(), yes ? "accept" : "close");
        QTRY_VERIFY(!confirmPopup()->property("visible").toBool());
    }

    // Types into an entry's value field and finishes the edit with Return.
    void typeValue(int row, const QString &text)
    {
        // value(row) gives a null pointer for a row that does not exist, where operator[] would
        // assert. The text input sits inside the styled field under the name "field".
        QQuickItem *field = ViewFixture::findIn(
            ViewFixture::findIn(entryRows().value(row), QStringLiteral("entryValueField")),
            QStringLiteral("field"));
        QVERIFY(field);
        field->forceActiveFocus();
        // Key events go to the item with active focus, so typing has to wait for it.
        QTRY_VERIFY(field->hasActiveFocus());
        // Clears the old value so that the typed text replaces it. With an empty text, Return then
        // commits an empty field.
        field->setProperty("text", QString());
        ui->typeText(text);
        ui->key(Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // One engine per test: the singleton is handed to each, and stays ours.
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(mass, "Vehicle Mass", "kg")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(ratio, "Final Drive Ratio")));
        // The ratio channel above is added without a unit on purpose: entriesAndValues() checks
        // what the row shows in that case.
        QVERIFY(catalogue->addChannel(zktest::TestChannel(tyre, "Tyre Circumference", "m")));
        QVERIFY(catalogue->load());
    }
    // The window comes first because the constants presenter is built on its configuration
    // presenter. The constants presenter is not published here; open() does that, so a test can
    // leave it out.
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        constants
            = std::make_unique<ConstantsYamlPresenter>(ui->presenter.get(), catalogue->manager());
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        view = nullptr;
    }
    // The scene goes before the constants presenter, so no QML binding is left that could still
    // read the published object.
    void cleanup()
    {
        ui.reset();
        constants.reset();
    }

    void sectionsThroughTheDocument()
    {
        QVERIFY(open(carDocument()));
        // The first section is selected on opening, without a click.
        QCOMPARE(selected(), 0);
        const QList<QQuickItem *> labels = ViewFixture::all(item("sectionList"), "dragDropLabel");
        QCOMPARE(labels.size(), 2);
        // The second section has no name, so its label falls back to "Section" while the stored
        // name stays empty.
        QCOMPARE(labels[1]->property("text").toString(), QStringLiteral("Section"));

        ui->click(item(QStringLiteral("addSectionButton")));
        QCOMPARE(document().sections_size(), 3);
        QCOMPARE(document().sections(2).name(), std::string("New Section"));
        // The new section is appended after the two existing ones and becomes the selected one.
        QCOMPARE(selected(), 2);
        QCOMPARE(item("entriesHint")->property("text").toString(),
                 QStringLiteral("Add channels from the list on the right"));

        QQuickItem *name = ViewFixture::findIn(item(QStringLiteral("sectionNameField")),
                                               QStringLiteral("field"));
        name->forceActiveFocus();
        name->setProperty("text", QString());
        ui->typeText(QStringLiteral("Aero"));
        ui->key(Qt::Key_Return);
        QCOMPARE(document().sections(2).name(), std::string("Aero"));

        // Dragging keeps the moved section selected.
        QMetaObject::invokeMethod(view->findChild<QObject *>(QStringLiteral("sectionList")),
                                  "itemMoved", Q_ARG(QVariant, 2), Q_ARG(QVariant, 0));
        // Moving index 2 to 0 turns Car, unnamed, Aero into Aero, Car, unnamed. The selection has
        // to go from 2 to 0 to stay on Aero; an unchanged index would point at the unnamed
        // section.
        QCOMPARE(document().sections(0).name(), std::string("Aero"));
        QCOMPARE(selected(), 0);

        // Delete asks first; afterwards no section is selected and the entries are disabled.
        ui->click(item(QStringLiteral("deleteSectionButton")));
        // The first click leaves the count at 3 and only puts the button into its confirming
        // state.
        QCOMPARE(document().sections_size(), 3);
        QTRY_VERIFY(item(QStringLiteral("deleteSectionButton"))->property("confirming").toBool());
        QQuickItem *yes = ui->findInScene(QStringLiteral("confirmYes"));
        QVERIFY(yes);
        ui->click(yes);
        QTRY_COMPARE(document().sections_size(), 2);
        QCOMPARE(document().sections(0).name(), std::string("Car"));
        // The selection becomes -1 and does not pass to the neighbour, although Car has moved up
        // to index 0.
        QCOMPARE(selected(), -1);
        QQuickItem *column = ui->view->rootObject()->findChild<QQuickItem *>("sectionColumn");
        QVERIFY(!column->isEnabled());
        QCOMPARE(column->opacity(), 0.45);
        QVERIFY(!ui->view->rootObject()->findChild<QQuickItem *>("addChannelPanel")->isEnabled());
        QCOMPARE(item("entriesHint")->property("text").toString(),
                 QStringLiteral("Select or add a section"));
        QVERIFY(!item(QStringLiteral("deleteSectionButton"))->isEnabled());
    }

    void entriesAndValues()
    {
        QVERIFY(open(carDocument()));
        // The list creates its rows on its own schedule, so the row count is awaited, while
        // document checks can follow an edit directly.
        QTRY_COMPARE(entryRows().size(), 1);
        QCOMPARE(ViewFixture::findIn(entryRows()[0], "entryUnits")->property("text").toString(),
                 QStringLiteral("kg"));

        // The panel marks the channel already in the section and does not add it again.
        QQuickItem *filter = ViewFixture::findIn(item("channelFilterField"), "field");
        filter->forceActiveFocus();
        ui->typeText(QStringLiteral("mass"));
        QList<QQuickItem *> rows;
        // The assignment sits inside the macro so that each retry fetches the rows again and rows
        // ends up holding the ones that matched.
        QTRY_COMPARE((rows = ViewFixture::all(item("addChannelList"), "addChannelRow")).size(), 1);
        QVERIFY(ViewFixture::findIn(rows[0], "presentMark"));
        ui->click(rows[0]);
        // Calls the function directly as well, so the duplicate is refused by the function itself
        // and not just by the row's click handling.
        call("addChannel", QVariant(mass));
        QCOMPARE(document().sections(0).entries_size(), 1);

        filter->setProperty("text", QStringLiteral("ratio"));
        // The name is checked along with the count because the "mass" filter also left exactly one
        // row. The count alone would accept that old row before the new filter took effect.
        QTRY_VERIFY((rows = ViewFixture::all(item("addChannelList"), "addChannelRow")).size() == 1
                    && rows[0]->property("name").toString() == QStringLiteral("Final Drive Ratio"));
        QVERIFY(!ViewFixture::findIn(rows[0], "presentMark"));
        ui->click(rows[0]);
        QCOMPARE(document().sections(0).entries_size(), 2);
        QCOMPARE(document().sections(0).entries(1).channelid(), ratio);
        QTRY_COMPARE(entryRows().size(), 2);
        QTRY_VERIFY(ViewFixture::findIn(
            ViewFixture::all(item("addChannelList"), "addChannelRow").value(0), "presentMark"));
        // A channel without a unit shows an em dash in the units column.
        QCOMPARE(ViewFixture::findIn(entryRows()[1], "entryUnits")->property("text").toString(),
                 QStringLiteral("\u2014"));

        // A text that reads as a number goes to value and leaves valuestr empty.
        typeValue(1, QStringLiteral("12.5"));
        QCOMPARE(document().sections(0).entries(1).value(), 12.5);
        QCOMPARE(document().sections(0).entries(1).valuestr(), std::string());
        typeValue(1, QStringLiteral("abc"));
        // Other text goes to valuestr and resets value, so the earlier 12.5 does not linger beside
        // "abc".
        QCOMPARE(document().sections(0).entries(1).value(), 0.0);
        QCOMPARE(document().sections(0).entries(1).valuestr(), std::string("abc"));
        QCOMPARE(
            ViewFixture::findIn(entryRows()[1], "entryValueField")->property("text").toString(),
            QStringLiteral("abc"));
        // Committing an empty field clears both forms: value is 0 and valuestr is empty.
        typeValue(1, QString());
        QCOMPARE(document().sections(0).entries(1).value(), 0.0);
        QCOMPARE(document().sections(0).entries(1).valuestr(), std::string());

        // Moves: past the end lands last; the only entry of a section does not move.
        call("moveEntry", 0, 5);
        // The target 5 is beyond the two entries and is taken as the last place, so mass, ratio
        // becomes ratio, mass.
        QCOMPARE(document().sections(0).entries(0).channelid(), ratio);
        QCOMPARE(document().sections(0).entries(1).channelid(), mass);
        // Dragged by its grip onto the lower half of the entry below: after it.
        QTRY_COMPARE(entryRows().size(), 2);
        QQuickItem *grip = ViewFixture::findIn(entryRows()[0], "entryGrip");
        QVERIFY(grip);
        // Places the grip's centre at 80% of the height of the second row. With rows 40 high and
        // 44 apart and a grip 20 high, y is 44 + 32 - 10 = 66 and the centre lies at 76, inside
        // the lower half of 64 to 84.
        const qreal below = entryRows()[1]->mapToScene(QPointF()).y()
            - entryRows()[0]->mapToScene(QPointF()).y() + entryRows()[1]->height() * 0.8
            - grip->height() / 2;
        // Evaluated with the grip as scope, so that Drag and y mean the grip's own. The drag must
        // be active before y changes for the row below to notice it, and the drop must come before
        // the drag is switched off, which would cancel it.
        QQmlExpression drag(qmlContext(grip), grip,
                            QStringLiteral("Drag.active = true; y = %1; Drag.drop(); "
                                           "Drag.active = false; y = 0")
                                .arg(below));
        drag.evaluate();
        QVERIFY2(!drag.hasError(), qPrintable(drag.error().toString()));
        // Dropping the first entry after the second restores mass, ratio.
        QCOMPARE(document().sections(0).entries(0).channelid(), mass);
        QCOMPARE(document().sections(0).entries(1).channelid(), ratio);

        QTRY_COMPARE(entryRows().size(), 2);
        ui->click(ViewFixture::findIn(entryRows()[0], "entryDeleteButton"));
        QCOMPARE(document().sections(0).entries_size(), 1);
        // Comparing the serialized sections shows that the refused move changed nothing else
        // either.
        const std::string before = document().SerializeAsString();
        call("moveEntry", 0, 1);
        QCOMPARE(document().SerializeAsString(), before);
    }

    // The catalogue's "no channel" row is never offered, also while the filter is empty.
    void addListLeavesOutNoChannel()
    {
        QVERIFY(open(carDocument()));
        QList<QQuickItem *> rows;
        // Waits for at least three rows, not exactly three: a surplus row then ends the wait and
        // is reported by the checks below instead of as a timeout.
        QTRY_VERIFY((rows = ViewFixture::all(item("addChannelList"), "addChannelRow")).size() >= 3);
        QStringList names;
        for (QQuickItem *row : rows) {
            QVERIFY(row->property("channelId").toUInt() != 0);
            names << row->property("name").toString();
        }
        QCOMPARE(names.size(), 3);
        QVERIFY(!names.contains(QStringLiteral("UNASSIGNED")));
        // The first row starts at the very top of the list, so the omitted row leaves no blank
        // space behind.
        QCOMPARE(rows.first()->mapToScene(QPointF()).y(),
                 item("addChannelList")->mapToScene(QPointF()).y());
    }

    void filesAskBeforeTheyReplace()
    {
        QVERIFY(open(carDocument()));
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        const std::string before = document().SerializeAsString();

        // Cancelled: nothing changes.
        call("requestImport", QVariantList { tyreFile() });
        answer(false);
        QCOMPARE(document().SerializeAsString(), before);
        call("requestReplace", tyreFile());
        answer(false);
        QCOMPARE(document().SerializeAsString(), before);

        // Confirmed import merges; replace replaces and selects the first section.
        call("requestImport", QVariantList { tyreFile() });
        answer(true);
        // Import keeps the two sections of the document and appends the one from the file, so
        // "Tyres" is at index 2.
        QCOMPARE(document().sections_size(), 3);
        QCOMPARE(document().sections(2).name(), std::string("Tyres"));
        call("requestReplace", tyreFile());
        answer(true);
        QCOMPARE(document().sections_size(), 1);
        QCOMPARE(document().sections(0).name(), std::string("Tyres"));
        QCOMPARE(selected(), 0);
        // Argument 1 of the signal is the kind of toast. This covers the cancelled and the
        // confirmed operations so far.
        for (const QList<QVariant> &t : toasts)
            QVERIFY(t.at(1).toInt() != ToastManager::Error);

        // A file that does not read: an Error toast and nothing changed.
        const std::string replaced = document().SerializeAsString();
        // Forgets the earlier toasts, so the one found below must come from the bad file.
        toasts.clear();
        call("requestImport",
             QVariantList {
                 writeFile(QStringLiteral("bad.yaml"), QStringLiteral("kind: other\n")) });
        // The popup opens for the bad file too; the error shows after the confirmation.
        answer(true);
        QCOMPARE(document().SerializeAsString(), replaced);
        QTRY_VERIFY(!toasts.isEmpty());
        QCOMPARE(toasts.last().at(1).toInt(), int(ToastManager::Error));

        // Export writes the file; an unwritable place is an Error toast.
        const QString out = QUrl::fromLocalFile(files.filePath("out.yaml")).toString();
        call("exportTo", out);
        QVERIFY(QFileInfo::exists(files.filePath("out.yaml")));
        toasts.clear();
        // On Linux /dev/full is a device and not a folder, so no file can be created below it,
        // whatever rights the test runs with.
        call("exportTo", QStringLiteral("file:///dev/full/x.yaml"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.last().at(1).toInt(), int(ToastManager::Error));
    }

    // Calling deleteSection directly skips the button's question and leaves nothing selected. The
    // import appends "Tyres" at index 1 behind the unnamed section, yet the selection goes to 0,
    // the first section of the document and not the imported one.
    void importSelectsTheFirstSection()
    {
        auto doc = carDocument();
        QVERIFY(open(doc));
        call("deleteSection");
        QCOMPARE(selected(), -1);
        call("requestImport", QVariantList { tyreFile() });
        answer(true);
        QCOMPARE(selected(), 0);
    }

    void withoutPresenter()
    {
        QVERIFY(open(carDocument(), QString()));
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        ui->click(item(QStringLiteral("importButton")));
        call("requestReplace", tyreFile());
        // One toast from the button and one from the direct call: both ways check for the
        // presenter before they ask anything.
        QCOMPARE(toasts.size(), 2);
        QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Constants are not available"));
        QCOMPARE(toasts.at(0).at(1).toInt(), int(ToastManager::Error));
        QVERIFY(!confirmPopup()->property("opened").toBool());
    }

    void render()
    {
        auto doc = carDocument();
        // Adds a text value beside the numeric 1200, so the picture shows both kinds of entry.
        api::ConstantEntry *e = doc->mutable_setupconstants()->mutable_sections(0)->add_entries();
        e->set_channelid(ratio);
        e->set_valuestr("soft");
        QVERIFY(open(doc));
        QVERIFY(ui->render(QStringLiteral("mathseditor-constants")));
        // QFile::copy does not overwrite an existing file, so the picture of an earlier run has to
        // go first.
        QFile::remove(QStringLiteral("/tmp/mathseditor-constants.png"));
        QFile::copy(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("render-mathseditor-constants.png")),
                    QStringLiteral("/tmp/mathseditor-constants.png"));
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestConstantsEditorView)
#include "tst_constantseditorview.moc"
