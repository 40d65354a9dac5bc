/*
 * Drives a ZkFileDialog in a real, exposed window with synthetic keys and clicks, then reads the
 * outcome from the dialog's properties and its accepted and rejected signals. One QML engine and
 * one temporary folder, holding logs/ and old.dlf, serve the whole run, while each test function
 * and data row gets a new window and dialog. Tests begin with openDialog(), which waits for the
 * name field to take the focus, because typed keys go to the window and land wherever the focus
 * is.
 */
#include "quickviewhelpers.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *windowSource = R"(
import QtQuick
import QtQuick.Window
import Zelkor.UIComponents
Window {
    width: 900; height: 640; visible: true
    color: "black"
    property alias dialog: dialog
    Item {
        anchors.fill: parent
        ZkFileDialog { id: dialog; objectName: "dialog" }
    }
})";

} // namespace

// The file dialog as a user meets it: it opens with the focus in its file name field, takes a
// name typed on the keyboard, and chooses with Return or its button.
class TestZkFileDialog : public QObject
{
    Q_OBJECT

    QQmlEngine *engine = nullptr;
    // Owns the dialog as well, which lives in the window's item tree: the raw dialog pointer is
    // valid only from init() until cleanup() resets this.
    std::unique_ptr<QQuickWindow> window;
    QObject *dialog = nullptr;
    QTemporaryDir folder;

    QString home() const { return QStandardPaths::writableLocation(QStandardPaths::HomeLocation); }
    QQuickItem *find(const QString &name)
    {
        return zktest::findVisibleItem(window->contentItem(), name);
    }
    // Sets the dialog up before opening it, then polls until the name field has the focus. The
    // tests use fileMode 0 for opening and 2 for saving. A false result means the wait timed out,
    // so callers wrap the call in QVERIFY.
    bool openDialog(int fileMode, const QString &defaultSuffix = {})
    {
        dialog->setProperty("fileMode", fileMode);
        dialog->setProperty("defaultSuffix", defaultSuffix);
        dialog->setProperty("nameFilters", QStringList { "Data Log File (*.dlf)", "*.*" });
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        QMetaObject::invokeMethod(dialog, "open");
        return QTest::qWaitFor([&] {
            QQuickItem *name = find(QStringLiteral("fileDialogName"));
            // Looked up again at each poll; the name item may not be there yet while the dialog is
            // opening, which counts as not ready.
            QQuickItem *field = name ? name->property("textField").value<QQuickItem *>() : nullptr;
            return field && field->hasActiveFocus();
        });
    }
    void click(QQuickItem *item, bool twice = false)
    {
        // QTest takes window positions, so the item's centre is mapped from its own coordinates to
        // the scene, whose origin is the window's top left corner.
        const QPoint centre
            = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (twice)
            QTest::mouseDClick(window.get(), Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
    }
    void typeText(const QString &text)
    {
        // Works for Latin-1 text only: toLatin1() turns any other character into 0.
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QString chosenPath() const { return dialog->property("selectedFile").toUrl().toLocalFile(); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("logs")));
        // old.dlf is the one existing file that the opening rows and the list test rely on.
        QFile existing(folder.filePath(QStringLiteral("old.dlf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("x");
        existing.close();
        // A child of the test object, so the engine outlives the windows made from it.
        engine = new QQmlEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/modules"));
    }
    void init()
    {
        QQmlComponent component(engine);
        component.setData(windowSource, QUrl("qrc:/tst/Main.qml"));
        // The cast gives null both when the QML fails to load and when its root is no window; the
        // check below then prints the component's errors.
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        dialog = window->property("dialog").value<QObject *>();
        QVERIFY(dialog);
    }
    void cleanup() { window.reset(); }

    // Each row gives the mode, the text typed and the path that must come out. The suffix dlf is
    // added only when saving, and only to a name without one: run becomes run.dlf, while run.log
    // stays as it is.
    void typedNames_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // relative to the folder unless absolute
        QTest::newRow("a name in the shown folder") << true << "run"
                                                    << "run.dlf";
        QTest::newRow("a name with its own suffix") << true << "run.log"
                                                    << "run.log";
        QTest::newRow("an absolute path, not joined to the folder")
            << true << "/var/tmp/elsewhere/run"
            << "/var/tmp/elsewhere/run.dlf";
        QTest::newRow("a path below the folder") << true << "logs/run"
                                                 << "logs/run.dlf";
        // Paths are compared as strings, so the dialog has to resolve the dots itself: logs/../run
        // must come out as run.dlf directly in the folder.
        QTest::newRow("a path up and down") << true << "logs/../run"
                                            << "run.dlf";
        QTest::newRow("opening adds no suffix") << false << "old"
                                                << "old";
        QTest::newRow("an existing file to open") << false << "old.dlf"
                                                  << "old.dlf";
    }
    void typedNames()
    {
        QFETCH(bool, save);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QVERIFY(openDialog(save ? 2 : 0, QStringLiteral("dlf")));
        // Created after the dialog is open, so the count starts at zero for the choice made below.
        QSignalSpy accepted(dialog, SIGNAL(accepted()));
        QQuickItem *button = find(QStringLiteral("fileDialogAccept"));
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), save ? "Save" : "Open");
        // An empty name cannot be accepted, in either mode.
        QVERIFY(!button->isEnabled());
        typeText(typed);
        // Usable as soon as there is a name, without Return first.
        QVERIFY(button->isEnabled());
        click(button);
        QCOMPARE(accepted.count(), 1);
        // folder.filePath() makes a relative expectation absolute; one that starts with a slash is
        // compared unchanged.
        const QString path = expected.startsWith('/') ? expected : folder.filePath(expected);
        QCOMPARE(chosenPath(), path);
        QVERIFY(!dialog->property("visible").toBool());
    }

    // A leading tilde stands for the home folder, not for a folder of that name below the current
    // one, and the default suffix is still added: ~/setup becomes setup.hvcf in the home folder.
    void returnChoosesAndHomeIsTilde()
    {
        QVERIFY(openDialog(2, QStringLiteral("hvcf")));
        QSignalSpy accepted(dialog, SIGNAL(accepted()));
        typeText(QStringLiteral("~/setup"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(chosenPath(), QDir(home()).filePath(QStringLiteral("setup.hvcf")));
    }

    // Return on the name of an existing folder moves into it rather than choosing it: nothing is
    // accepted, the current folder becomes logs and the name field is emptied for the next name.
    void aFolderNameOpensTheFolder()
    {
        QVERIFY(openDialog(2, QStringLiteral("dlf")));
        QSignalSpy accepted(dialog, SIGNAL(accepted()));
        typeText(QStringLiteral("logs/"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(dialog->property("currentFolder").toUrl().toLocalFile(),
                 folder.filePath(QStringLiteral("logs")));
        QCOMPARE(dialog->property("fileName").toString(), QString());
    }

    void clicksOnTheList()
    {
        QVERIFY(openDialog(2, QStringLiteral("dlf")));
        QQuickItem *logs = nullptr;
        // Polled because the focus, which openDialog() waits for, says nothing about whether the
        // list is filled yet.
        QTRY_VERIFY((logs = find(QStringLiteral("fileDialogEntry_logs"))));
        QQuickItem *old = find(QStringLiteral("fileDialogEntry_old.dlf"));
        QVERIFY(old);
        // A folder's name is no file name.
        click(logs);
        QCOMPARE(dialog->property("fileName").toString(), QString());
        click(old);
        QCOMPARE(dialog->property("fileName").toString(), QStringLiteral("old.dlf"));
        // Found afresh, since the earlier pointer would dangle if the list had rebuilt its entries
        // after the clicks.
        QQuickItem *logsAgain = find(QStringLiteral("fileDialogEntry_logs"));
        click(logsAgain, true);
        QTRY_COMPARE(dialog->property("currentFolder").toUrl().toLocalFile(),
                     folder.filePath(QStringLiteral("logs")));
        // Optional picture of the save dialog. The double click left the dialog in logs, so it is
        // closed and opened again, which sets the folder back to the one that shows old.dlf.
        if (!qEnvironmentVariableIsEmpty("ZK_PIXEL_DUMP")) {
            QMetaObject::invokeMethod(dialog, "close");
            QVERIFY(openDialog(2, QStringLiteral("dlf")));
            QTRY_VERIFY(find(QStringLiteral("fileDialogEntry_old.dlf")));
            typeText(QStringLiteral("run"));
            QTest::qWait(200);
            QDir().mkpath(qEnvironmentVariable("ZK_PIXEL_DUMP"));
            window->grabWindow().save(
                QDir(qEnvironmentVariable("ZK_PIXEL_DUMP")).filePath("zkfiledialog-save.png"));
        }
    }

    // Escape must end in exactly one rejected signal and no accepted one, so a caller can tell
    // cancelling from choosing.
    void escapeRejects()
    {
        QVERIFY(openDialog(0));
        QSignalSpy accepted(dialog, SIGNAL(accepted()));
        QSignalSpy rejected(dialog, SIGNAL(rejected()));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_COMPARE(rejected.count(), 1);
        QCOMPARE(accepted.count(), 0);
    }
};

QTEST_MAIN(TestZkFileDialog)
#include "tst_zkfiledialog.moc"
