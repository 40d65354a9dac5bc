/*
 * Shows toasts through the one ToastManager and checks what the overlay does with them in real
 * windows. openWindow() loads a small QML window and hands back its overlay; count() and entry()
 * then read the overlay's two list models, `toasts` for what is on screen and `log` for the
 * history. Windows stay open until cleanup() destroys them, because a leftover overlay would also
 * receive the toasts of the next test. Tests that click or look for delegates first wait for the
 * window or the item, since both need a live scene.
 */
#include "testhttpserver.h"
#include "toastmanager.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

const char *windowSource = R"(
import QtQuick
import QtQuick.Window
import Zelkor 1.0
import Zelkor.UIComponents
Window {
    width: 800; height: 600; visible: true
    ZkToastOverlay { objectName: "overlay"; anchors.fill: parent }
})";

// Delegates are found through the visual tree, not QObject children.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // Depth-first search that ends at the first match, so a name shared by several delegates
    // yields the earliest one in child order. A null root gives null, which lets callers pass in
    // the result of a failed cast.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

class TestZkToastOverlay : public QObject
{
    Q_OBJECT

    QQmlEngine *engine = nullptr;
    // Owns the windows of the running test. The last entry is the one just opened, which the mouse
    // tests rely on.
    std::vector<std::unique_ptr<QObject>> windows;

    // Kept apart from the windows so that cleanup() can destroy the windows first.
    std::vector<std::unique_ptr<QQmlEngine>> ownEngines;

    // A window in the shared engine, or, as the application opens them, in an engine of its own.
    QObject *openWindow(bool ownEngine = false)
    {
        QQmlEngine *windowEngine = engine;
        if (ownEngine) {
            ownEngines.push_back(std::make_unique<QQmlEngine>());
            windowEngine = ownEngines.back().get();
            // Import paths belong to one engine, so a new engine needs the path again or the
            // Zelkor modules would not be found.
            windowEngine->addImportPath(QStringLiteral("qrc:/modules"));
        }
        QQmlComponent component(windowEngine);
        component.setData(windowSource, QUrl("qrc:/tst/Main.qml"));
        QObject *window = component.create();
        if (!window) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // create() leaves ownership with the caller. Storing the window here lets cleanup()
        // destroy it even when a failed check ends the test early.
        windows.emplace_back(window);
        return window->findChild<QObject *>("overlay");
    }
    static int count(QObject *overlay, const char *model)
    {
        return overlay->property(model).value<QObject *>()->property("count").toInt();
    }
    static QVariant entry(QObject *overlay, const char *model, int row, const char *role)
    {
        QObject *m = overlay->property(model).value<QObject *>();
        QJSValue item;
        // The model's get() returns a script object, so the row arrives as a QJSValue and the role
        // is read from it as a property. A role that does not exist becomes an invalid variant,
        // which reads as 0 or an empty string.
        QMetaObject::invokeMethod(m, "get", Q_RETURN_ARG(QJSValue, item), Q_ARG(int, row));
        return item.property(QString::fromLatin1(role)).toVariant();
    }
    static void call(QObject *overlay, const char *method, const QVariant &arg)
    {
        QMetaObject::invokeMethod(overlay, method, Q_ARG(QVariant, arg));
    }

private slots:
    void initTestCase()
    {
        // As the application registers it: every engine gets a relay of the one manager.
        engine = new QQmlEngine(this);
        engine->addImportPath(QStringLiteral("qrc:/modules"));
    }
    void cleanup()
    {
        // Objects created in a QML engine must go before that engine, so the windows are cleared
        // first. The shared engine stays alive as a child of the test object.
        windows.clear();
        ownEngines.clear();
    }

    void infoToastIsShownNotLogged()
    {
        QObject *overlay = openWindow();
        QVERIFY(overlay);
        ToastManager::instance().show("Connected");
        QCOMPARE(count(overlay, "toasts"), 1);
        // show() was given only a text, so the type and the duration checked here are the
        // defaults: Info and 6000 ms.
        QCOMPARE(entry(overlay, "toasts", 0, "toastType").toInt(), int(ToastManager::Info));
        QCOMPARE(entry(overlay, "toasts", 0, "durationMs").toInt(), 6000);
        QCOMPARE(entry(overlay, "toasts", 0, "message").toString(), QStringLiteral("Connected"));
        QVERIFY(!entry(overlay, "toasts", 0, "uid").toString().isEmpty());
        QCOMPARE(count(overlay, "log"), 0);
        QCOMPARE(overlay->property("unreadCount").toInt(), 0);
    }

    // A server's error text goes into a toast as it came: markup in it is shown, not rendered,
    // and an image it names is not fetched.
    void outsideTextIsShownAsPlainText()
    {
        zktest::TestHttpServer server;
        QVERIFY(server.listen());
        QObject *overlay = openWindow();
        auto *window = qobject_cast<QQuickWindow *>(windows.back().get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString message = QStringLiteral("Login failed: <img src=\"%1\"><b>bold</b>")
                                    .arg(server.url(QStringLiteral("/track.png")).toString());
        ToastManager::instance().show(message, ToastManager::Error, 60000);
        QQuickItem *text = nullptr;
        QTRY_VERIFY((text = findItem(qobject_cast<QQuickItem *>(overlay), "toastText")));
        QCOMPARE(text->property("text").toString(), message);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // An error is also logged, so opening the panel puts the same text through the log's rows
        // before the requests are counted.
        QMetaObject::invokeMethod(overlay, "setLogOpen", Q_ARG(QVariant, true));
        // An image load would be asynchronous. Without this wait a count of zero would prove
        // nothing.
        QTest::qWait(300);
        QCOMPARE(server.requests().size(), 0);
    }

    void sixthToastDropsOldest()
    {
        QObject *overlay = openWindow();
        // Toasts "0" to "5" meet a limit of five: "0" falls out, "1" moves to row 0 and "5" ends
        // at row 4. The 60 second duration keeps the timeout from removing one during the test.
        for (int i = 0; i < 6; ++i)
            ToastManager::instance().show(QString::number(i), ToastManager::Success, 60000);
        QCOMPARE(count(overlay, "toasts"), 5);
        QCOMPARE(entry(overlay, "toasts", 0, "message").toString(), QStringLiteral("1"));
        QCOMPARE(entry(overlay, "toasts", 4, "message").toString(), QStringLiteral("5"));
    }

    void toastsTimeOut()
    {
        QObject *overlay = openWindow();
        // With a duration of 0 no toast is left on screen when show() returns, but the error still
        // reaches the log.
        ToastManager::instance().show("gone", ToastManager::Error, 0);
        QCOMPARE(count(overlay, "toasts"), 0);
        QCOMPARE(count(overlay, "log"), 1); // still logged

        ToastManager::instance().show("short", ToastManager::Info, 50);
        ToastManager::instance().show("long", ToastManager::Info, 60000);
        QCOMPARE(count(overlay, "toasts"), 2);
        // Only the 50 ms toast can expire while this polls. The count of two above is read before
        // the event loop runs again, so it cannot miss the short one.
        QTRY_COMPARE(count(overlay, "toasts"), 1);
        QCOMPARE(entry(overlay, "toasts", 0, "message").toString(), QStringLiteral("long"));
    }

    void logKeepsFiftyNewest()
    {
        QObject *overlay = openWindow();
        for (int i = 0; i < 51; ++i) {
            ToastManager::instance().show(QStringLiteral("w%1").arg(i), ToastManager::Warning,
                                          60000);
            // The index starts at 0, so after i == 8 nine entries are unread and the badge shows
            // the number; the tenth turns it into "9+".
            if (i == 8)
                QCOMPARE(overlay->property("badgeText").toString(), QStringLiteral("9"));
            if (i == 9)
                QCOMPARE(overlay->property("badgeText").toString(), QStringLiteral("9+"));
        }
        // With 51 warnings and room for 50, "w0" is dropped, "w1" becomes row 0 and the newest
        // entry sits last, at row 49.
        QCOMPARE(count(overlay, "log"), 50);
        QCOMPARE(entry(overlay, "log", 0, "logMessage").toString(), QStringLiteral("w1"));
        QCOMPARE(entry(overlay, "log", 49, "logType").toInt(), int(ToastManager::Warning));
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$")
                    .match(entry(overlay, "log", 49, "logTime").toString())
                    .hasMatch());
        // The unread counter does not follow the trimmed list: it counts all 51 arrivals.
        QCOMPARE(overlay->property("unreadCount").toInt(), 51);
        QCOMPARE(count(overlay, "toasts"), 5);
    }

    void openLogClearsBadge()
    {
        QObject *overlay = openWindow();
        ToastManager::instance().show("e", ToastManager::Error);
        QCOMPARE(overlay->property("unreadCount").toInt(), 1);
        auto *button = overlay->findChild<QQuickItem *>("logButton");
        auto *window = qobject_cast<QQuickWindow *>(windows.back().get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Mouse events take window coordinates, so the button's local centre is mapped to the
        // scene.
        const QPointF centre
            = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QVERIFY(overlay->property("logOpen").toBool());
        QCOMPARE(overlay->property("unreadCount").toInt(), 0);
        // While the panel is open a new warning is logged but does not count as unread.
        ToastManager::instance().show("w", ToastManager::Warning);
        QCOMPARE(overlay->property("unreadCount").toInt(), 0);
        QCOMPARE(count(overlay, "log"), 2);

        // A click elsewhere in the window closes the panel.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!overlay->property("logOpen").toBool());
        ToastManager::instance().show("w2", ToastManager::Warning);
        QCOMPARE(overlay->property("unreadCount").toInt(), 1);
        QMetaObject::invokeMethod(overlay, "clearLog");
        QCOMPARE(count(overlay, "log"), 0);
    }

    void everyWindowShowsEveryToast_data()
    {
        QTest::addColumn<bool>("ownEngines");
        QTest::newRow("windows of one engine") << false;
        QTest::newRow("a QML engine per window, as the application has") << true;
    }
    void everyWindowShowsEveryToast()
    {
        QFETCH(bool, ownEngines);
        QObject *first = openWindow(ownEngines);
        QObject *second = openWindow(ownEngines);
        QVERIFY(first && second);
        ToastManager::instance().show("both", ToastManager::Info, 60000);
        QCOMPARE(count(first, "toasts"), 1);
        QCOMPARE(count(second, "toasts"), 1);
        // Each overlay keeps its own list, so removing the toast by its uid in the first window
        // leaves the second window's copy in place.
        call(first, "removeToast", entry(first, "toasts", 0, "uid"));
        QCOMPARE(count(first, "toasts"), 0);
        QCOMPARE(count(second, "toasts"), 1);

        // A toast asked for from the second window's QML reaches the first window too.
        QQmlExpression ask(qmlContext(second), second,
                           QStringLiteral("ToastManager.show('from two', ToastManager.Error)"));
        // The expression runs in the second window's QML context, where its imports resolve the
        // name ToastManager. The first window goes from 0 toasts to 1 and the second from 1 to 2.
        ask.evaluate();
        QVERIFY2(!ask.hasError(), qPrintable(ask.error().toString()));
        QCOMPARE(count(first, "toasts"), 1);
        QCOMPARE(entry(first, "toasts", 0, "message").toString(), QStringLiteral("from two"));
        QCOMPARE(count(second, "toasts"), 2);
    }

    void closeButtonRemovesAtOnce()
    {
        QObject *overlay = openWindow();
        auto *window = qobject_cast<QQuickWindow *>(windows.back().get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ToastManager::instance().show("close me", ToastManager::Info, 60000);
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = findItem(qobject_cast<QQuickItem *>(overlay), "toastClose")));
        // Wait for the slide-in to end so the button is where it will be clicked.
        QTest::qWait(300);
        const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        // Read without polling: the entry must leave the model during the click, not after an
        // animation.
        QCOMPARE(count(overlay, "toasts"), 0);
    }
};

QTEST_MAIN(TestZkToastOverlay)
#include "tst_zktoastoverlay.moc"
