/*
 * Drives the CAN diagnostics QML view through its named items and checks what it shows against the
 * list and filter models behind it. Messages go into the list model, the filter model narrows
 * them, and the view receives both as initial properties. Every test gets a new set of models and
 * a new window, so no message, filter or pause state carries over. Checks on text or table rows
 * that may follow a model change late use the QTRY macros, which keep the event loop running while
 * they wait.
 */
#include "canmessagefiltermodel.h"
#include "canmessagelistmodel.h"
#include "graphicsdrivers.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

// The CAN diagnostics view under the offscreen platform, over real models.
class TestCanDiagnostics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rowsAndHeadings();
    void filters();
    void freezeAndClear();
    void changedBytesGlow();
    void render();

private:
    // Searches the whole object tree below the root by objectName. An unknown name gives null, and
    // most callers use the result unchecked, so renaming an item in the QML means renaming it
    // here.
    QQuickItem *child(const char *name) const
    {
        return m_view->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    QString countText() const { return child("countLabel")->property("text").toString(); }
    // Emits the button's clicked signal by name instead of sending a mouse event, so position and
    // visibility play no part.
    void click(const char *name) { QVERIFY(QMetaObject::invokeMethod(child(name), "clicked")); }

    // Members are destroyed in reverse order, so the view goes before the models it points to,
    // even if cleanup() did not run.
    std::unique_ptr<CanMessageListModel> m_list;
    std::unique_ptr<CanMessageFilterModel> m_filter;
    std::unique_ptr<QQuickView> m_view;
};

// The view renders through the graphics stack that the test's CTest entry chooses (OpenGL
// through Mesa under Xvfb, once per render loop), like every other view. Forcing the software
// renderer here would put it on the software threaded loop, whose window destruction now and then
// never returns (the render thread misses the wake-up to stop).
void TestCanDiagnostics::initTestCase()
{
    zktest::keepGraphicsDriversLoaded();
}

void TestCanDiagnostics::init()
{
    m_list = std::make_unique<CanMessageListModel>();
    m_filter = std::make_unique<CanMessageFilterModel>();
    m_filter->setSourceModel(m_list.get());
    m_view = std::make_unique<QQuickView>();
    // Initial properties are applied while the root object is created, so they must be set before
    // setSource(). The view gets plain pointers and does not own the models.
    m_view->setInitialProperties(
        { { QStringLiteral("canMessageListModel"), QVariant::fromValue<QObject *>(m_list.get()) },
          { QStringLiteral("canMessageFilterModel"),
            QVariant::fromValue<QObject *>(m_filter.get()) } });
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->resize(720, 420);
    m_view->setSource(QUrl(QStringLiteral("qrc:/modules/Zelkor/Shell/CanDiagnostics.qml")));
    QVERIFY2(m_view->status() == QQuickView::Ready,
             qPrintable(m_view->errors().value(0).toString()));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestCanDiagnostics::cleanup()
{
    // The view goes first because its bindings use both models, then the filter, which reads from
    // the list.
    m_view.reset();
    m_filter.reset();
    m_list.reset();
}

void TestCanDiagnostics::rowsAndHeadings()
{
    QStringList headings;
    for (QQuickItem *label : child("headings")->childItems()) {
        if (label->property("text").isValid()) // the Repeater sits among its labels
            headings << label->property("text").toString();
    }
    QCOMPARE(headings,
             QStringList({ "Device", "ID", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7" }));

    // can1 arrives before can0, yet the bus choice below expects can0 first, so its order does not
    // follow arrival.
    m_list->addMessage("can1", 0x100, { 0x12, 0xAB });
    m_list->addMessage("can0", 0x7FF, { 1, 2, 3, 4, 5, 6, 7, 8 });
    QTRY_COMPARE(child("table")->property("rows").toInt(), 2);
    QCOMPARE(countText(), QStringLiteral("2 / 2"));
    QVariant model = child("busChoice")->property("model");
    QCOMPARE(model.toStringList(), QStringList({ "All", "can0", "can1" }));
}

void TestCanDiagnostics::filters()
{
    // 26 is 0x1A and 38 is 0x26, so the filter text "26" keeps the first by its decimal form and
    // the second by its hex form. 255 (0xFF) matches neither, which leaves 2 of 3.
    m_list->addMessage("can0", 26, { 1 });
    m_list->addMessage("can0", 38, { 1 });
    m_list->addMessage("can1", 255, { 1 });
    QQuickItem *id = child("idFilter");
    id->setProperty("text", "26");
    QCOMPARE(m_filter->idFilter(), QStringLiteral("26"));
    QTRY_COMPARE(countText(), QStringLiteral("2 / 3"));
    QTRY_COMPARE(child("table")->property("rows").toInt(), 2);
    id->setProperty("text", "");

    QQuickItem *bus = child("busChoice");
    bus->setProperty("currentIndex", 2);
    // Setting currentIndex from code does not emit activated, which a combo box sends on a user's
    // choice, so the test emits it itself. Index 2 is can1, after "All" and can0.
    QVERIFY(QMetaObject::invokeMethod(bus, "activated", Q_ARG(int, 2)));
    QCOMPARE(m_filter->deviceFilter(), QStringLiteral("can1"));
    QTRY_COMPARE(countText(), QStringLiteral("1 / 3"));
    bus->setProperty("currentIndex", 0);
    QVERIFY(QMetaObject::invokeMethod(bus, "activated", Q_ARG(int, 0)));
    // "All" stands for an empty device filter, not for a device of that name.
    QCOMPARE(m_filter->deviceFilter(), QString());
    QTRY_COMPARE(countText(), QStringLiteral("3 / 3"));
}

void TestCanDiagnostics::freezeAndClear()
{
    m_list->addMessage("can0", 1, { 1 });
    QCOMPARE(child("freezeButton")->property("text").toString(), QStringLiteral("Freeze"));
    click("freezeButton");
    QVERIFY(m_list->paused());
    QCOMPARE(child("freezeButton")->property("text").toString(), QStringLiteral("Live"));
    // A message that arrives while frozen is not counted, so the label stays at 1 / 1. Clearing
    // still works in that state and does not resume the list.
    m_list->addMessage("can0", 2, { 1 });
    QCOMPARE(countText(), QStringLiteral("1 / 1"));
    click("clearButton");
    QCOMPARE(m_list->count(), 0);
    QTRY_COMPARE(countText(), QStringLiteral("0 / 0"));
    QCOMPARE(child("busChoice")->property("model").toStringList(), QStringList({ "All" }));
    click("freezeButton");
    QVERIFY(!m_list->paused());
}

void TestCanDiagnostics::changedBytesGlow()
{
    m_list->addMessage("can0", 0x10, { 0x00, 0x11 });
    m_list->addMessage("can0", 0x10, { 0x00, 0x22 });
    QQuickItem *table = child("table");
    QQuickItem *cell = nullptr;
    // Columns 0 and 1 are Device and ID, so data byte D0 is column 2 and D1 is column 3. Only D1
    // differs between the two messages (0x11, then 0x22).
    auto cellAt = [table](int column, int row) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(table, "itemAtCell", Q_RETURN_ARG(QQuickItem *, item),
                                  Q_ARG(QPoint, QPoint(column, row)));
        return item;
    };
    // The table creates its cells late and itemAtCell gives null until then, hence the retry.
    QTRY_VERIFY((cell = cellAt(3, 0)));
    QCOMPARE(cellAt(2, 0)->property("changed").toBool(), false);
    QCOMPARE(cellAt(2, 0)->property("glow").toDouble(), 0.0);
    QCOMPARE(cell->property("changed").toBool(), true);
    // The glow fades, so it is read at once without waiting; the next line then allows up to five
    // seconds for it to reach zero.
    QVERIFY(cell->property("glow").toDouble() > 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(cell->property("glow").toDouble() == 0.0, 5000);
}

void TestCanDiagnostics::render()
{
    m_list->addMessage("can0", 0x123, { 0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 3 });
    m_list->addMessage("can0", 0x7E8, { 0x02, 0x41, 0x0C });
    m_list->addMessage("can1", 0x100, { 0x12, 0xAB });
    // Repeats the device and ID of the first message with new bytes, so four messages make three
    // rows.
    m_list->addMessage("can0", 0x123, { 0xDE, 0xAD, 0x00, 0xEF, 0, 1, 2, 4 });
    QTRY_COMPARE(child("table")->property("rows").toInt(), 3);
    QTest::qWait(100);
    const QImage image = m_view->grabWindow();
    QVERIFY(!image.isNull());
    // The picture is saved only when this variable names a file; otherwise the test just checks
    // that the window could be grabbed.
    const QString path = qEnvironmentVariable("ZK_CANDIAGNOSTICS_PNG");
    if (!path.isEmpty())
        QVERIFY(image.save(path));
}

QTEST_MAIN(TestCanDiagnostics)
#include "tst_candiagnostics.moc"
