/*
 * Tests the visibility rules of ZkQuickView and its handling of the Escape key. VisibilityHistory
 * is first checked alone, with pushed values, and then inside a real view, where showing,
 * minimising and restoring feed it. The view uses that history to maximise itself again when a
 * window that was minimised from maximised comes back as windowed. The Escape tests load small QML
 * items that take or ignore the key and count the unhandledEscape signals.
 */
#include "visibilityhistory.h"
#include "zkquickview.h"

#include <QFile>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QList<QWindow::Visibility>)

namespace {

using V = QWindow::Visibility;

// Returns an empty URL when the file cannot be written in full; the view then does not become
// Ready and the status check in escape() fails.
QUrl writeQml(const QTemporaryDir &dir, const QByteArray &text)
{
    QFile file(dir.filePath(QStringLiteral("view.qml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    return QUrl::fromLocalFile(file.fileName());
}

// The offscreen platform confirms each state change later, as a window system would: let those
// confirmations arrive before the next step.
void settle()
{
    QTest::qWait(30);
}

} // namespace

class TestZkQuickView : public QObject
{
    Q_OBJECT

private slots:
    void history()
    {
        VisibilityHistory history;
        QCOMPARE(history.size(), 0);
        // The history keeps the last two entries, the older at index 0. Pushing Hidden, Maximized,
        // Minimized therefore drops Hidden and leaves Maximized, Minimized.
        history.push(QWindow::Hidden);
        QCOMPARE(history.size(), 1);
        history.push(QWindow::Maximized);
        history.push(QWindow::Minimized);
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0), QWindow::Maximized);
        QCOMPARE(history.at(1), QWindow::Minimized);
    }

    void restoresMaximized_data()
    {
        QTest::addColumn<QList<V>>("pushed");
        QTest::addColumn<V>("next");
        QTest::addColumn<bool>("maximise");
        // True is expected when the two kept entries are Maximized then Minimized and the next
        // visibility is Windowed. A different predecessor, a different next state or a single
        // entry gives false.
        QTest::newRow("maximised, minimised, restored windowed")
            << QList<V> { V::Maximized, V::Minimized } << V::Windowed << true;
        QTest::newRow("shown maximised at once, minimised, restored")
            << QList<V> { V::Hidden, V::Maximized, V::Minimized } << V::Windowed << true;
        QTest::newRow("windowed, minimised, restored")
            << QList<V> { V::Windowed, V::Minimized } << V::Windowed << false;
        QTest::newRow("full screen, minimised, restored")
            << QList<V> { V::FullScreen, V::Minimized } << V::Windowed << false;
        QTest::newRow("maximised, restored by the title bar")
            << QList<V> { V::Windowed, V::Maximized } << V::Windowed << false;
        QTest::newRow("maximised, minimised, restored full screen")
            << QList<V> { V::Maximized, V::Minimized } << V::FullScreen << false;
        QTest::newRow("one entry only") << QList<V> { V::Minimized } << V::Windowed << false;
    }
    void restoresMaximized()
    {
        QFETCH(QList<V>, pushed);
        QFETCH(V, next);
        QFETCH(bool, maximise);
        VisibilityHistory history;
        for (V v : pushed)
            history.push(v);
        // The next visibility is passed in before it is pushed, so the two kept entries still
        // describe how the window got here.
        QCOMPARE(history.restoresMaximized(next), maximise);
    }

    void windowMaximisedAgainAfterMinimise()
    {
        ZkQuickView view;
        // A new view already has one entry, Hidden, before it is first shown.
        QCOMPARE(view.visibilityHistory().size(), 1);
        QCOMPARE(view.visibilityHistory().at(0), QWindow::Hidden);
        QCOMPARE(view.color(), QColor(Qt::black));
        view.showMaximized();
        settle();
        QTRY_COMPARE(view.visibility(), QWindow::Maximized);
        view.showMinimized();
        settle();
        QTRY_COMPARE(view.visibility(), QWindow::Minimized);
        // Asks for a normal window, yet the view must end up maximised. The history goes from
        // Maximized, Minimized through Minimized, Windowed to Windowed, Maximized, which the two
        // checks below confirm.
        view.showNormal();
        settle();
        QTRY_COMPARE(view.visibility(), QWindow::Maximized);
        QCOMPARE(view.visibilityHistory().at(0), QWindow::Windowed);
        QCOMPARE(view.visibilityHistory().at(1), QWindow::Maximized);

        // The title bar's restore button goes straight to windowed and stays there.
        view.showNormal();
        settle();
        QTRY_COMPARE(view.visibility(), QWindow::Windowed);
        QCOMPARE(view.visibility(), QWindow::Windowed);
    }

    void escape_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<bool>("accepted");
        const QByteArray accepting = "import QtQuick\nItem { width: 50; height: 50; focus: true;\n"
                                     "  Keys.onEscapePressed: (event) => event.accepted = true }\n";
        const QByteArray ignoring = "import QtQuick\nItem { width: 50; height: 50; focus: true }\n";
        // An Escape that no item takes is emitted once and the event ends up accepted. If an item
        // accepts it there is no signal, and other keys are left unaccepted.
        QTest::newRow("no QML") << QByteArray() << int(Qt::Key_Escape) << 0 << 1 << true;
        QTest::newRow("item ignores Escape") << ignoring << int(Qt::Key_Escape) << 0 << 1 << true;
        QTest::newRow("item ignores Shift+Escape")
            << ignoring << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << 1 << true;
        QTest::newRow("item accepts Escape") << accepting << int(Qt::Key_Escape) << 0 << 0 << true;
        QTest::newRow("other key not taken") << ignoring << int(Qt::Key_A) << 0 << 0 << false;
    }
    void escape()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, emitted);
        QFETCH(bool, accepted);
        // Declared before the view, so the directory with the QML file outlives the view that
        // loaded it.
        QTemporaryDir dir;
        ZkQuickView view;
        if (!qml.isEmpty()) {
            view.setSource(writeQml(dir, qml));
            QCOMPARE(view.status(), QQuickView::Ready);
        }
        view.show();
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // Key handlers in QML run for the item with active focus, so the key must not be sent
        // before the item has it. Without QML there is no root object to ask.
        if (!qml.isEmpty())
            QTRY_VERIFY(view.rootObject()->hasActiveFocus());
        QSignalSpy spy(&view, &ZkQuickView::unhandledEscape);

        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        // Sent directly to keep hold of the event object, whose accepted flag is checked below.
        QCoreApplication::sendEvent(&view, &event);
        QCOMPARE(spy.count(), emitted);
        QCOMPARE(event.isAccepted(), accepted);

        // The same through the window system's delivery.
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The spy still holds the count of the direct event, hence twice the number. keyClick also
        // sends a key release, which must not add a signal of its own.
        QCOMPARE(spy.count(), 2 * emitted);
    }
};

QTEST_MAIN(TestZkQuickView)
#include "tst_zkquickview.moc"
