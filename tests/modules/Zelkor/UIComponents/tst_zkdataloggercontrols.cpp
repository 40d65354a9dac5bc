/*
 * Drives the logger's control panel and navigator with mouse events in a QML scene and checks what
 * they do to the presenter and the logger. The catalogue is filled once and shared, while the
 * scene, logger and presenter are built anew before each test and torn down after it. A test calls
 * load first, which hands the presenter to QML, and then finds items by their object names. Log
 * times become mouse positions through navigatorPoint, which relies on the log spanning 0 to 30 s.
 */
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "testcatalogue.h"
#include "uifixture.h"

#include <QDir>
#include <QTest>

using namespace zktest;

namespace {

constexpr ZelkorId::Raw Speed = 0x01000000u | 144;

} // namespace

// The logger's control panel and navigator of the component library over a real logger and
// presenter holding 30 s of data.
class TestZkDataLoggerControls : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last: the logger and the presenter are built with its
    // manager.
    TestCatalogue m_catalogue;
    std::unique_ptr<DataLogger> m_logger;
    std::unique_ptr<DataLoggerPresenter> m_presenter;
    std::unique_ptr<UiFixture> ui;

    // The context property has to be set before the QML is loaded, because the presenter bindings
    // are evaluated while the items are created.
    QQuickItem *load()
    {
        ui->view->rootContext()->setContextProperty(QStringLiteral("loggerPresenter"),
                                                    m_presenter.get());
        // The navigator has a fixed width of 600, which the window width check in
        // navigatorMovesTheWindowWithinTheLog counts on.
        return ui->load(R"(
Rectangle {
    color: Style.colorBackground
    Column {
        anchors.fill: parent
        anchors.margins: Style.dimensionIndent
        spacing: Style.dimensionSpacing
        ZkDataLoggerControlPanel { objectName: "controls"; width: parent.width; presenter: loggerPresenter }
        ZkDataLoggerNavigator { objectName: "navigator"; width: 600; presenter: loggerPresenter }
    }
})",
                        QSize(640, 120));
    }
    QString windowText() const
    {
        return ui->findInScene(QStringLiteral("windowText"))->property("text").toString();
    }
    // The navigator's x of a log time, in scene coordinates, on its middle line.
    QPoint navigatorPoint(double timeMs) const
    {
        QQuickItem *bar = ui->findInScene(QStringLiteral("navigator"));
        // 30000 ms is the whole log, so 15000 ms lands at x 300 of the 600 wide bar.
        const QPointF p
            = bar->mapToScene(QPointF(timeMs / 30000 * bar->width(), bar->height() / 2));
        return p.toPoint();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        QVERIFY(m_catalogue.addChannel(TestChannel(Speed, QStringLiteral("Speed"), "km/h", 1)));
        QVERIFY(m_catalogue.load());
        QDir().mkpath(QStringLiteral("/tmp/shots/shell-views"));
    }
    void init()
    {
        // The logger comes before the presenter, which takes a plain pointer to it.
        ui = std::make_unique<UiFixture>();
        m_logger = std::make_unique<DataLogger>(m_catalogue.manager());
        m_presenter = std::make_unique<DataLoggerPresenter>(m_logger.get(), m_catalogue.manager());
        // Logs 31 samples, one per second with both ends included; the value is a hundredth of the
        // time, so 150 at 15 s.
        for (qulonglong t = 0; t <= 30000; t += 1000)
            m_logger->logValues(t, { { ZelkorId(Speed), double(t) / 100 } });
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // Torn down from user to used: the scene binds to the presenter, and the presenter points
        // to the logger.
        ui.reset();
        m_presenter.reset();
        m_logger.reset();
    }

    // One session in which each step starts from the state the previous one left.
    void controlPanelPausesZoomsPansAndClears()
    {
        QVERIFY(load());
        QQuickItem *pause = ui->findInScene(QStringLiteral("pauseButton"));
        QVERIFY(pause);
        // While the recording runs the window slides by itself: nothing moves it by hand.
        for (const char *name :
             { "panLeftButton", "zoomInButton", "zoomOutButton", "panRightButton", "clearButton" })
            QVERIFY2(!ui->findInScene(QString::fromLatin1(name))->isEnabled(), name);
        ui->click(pause);
        QVERIFY(m_presenter->paused());
        QCOMPARE(pause->property("toolTipText").toString(), QStringLiteral("Resume Logging"));
        // Ten seconds in the middle leave 10 s free on both sides, so the zoom and pan steps below
        // stay clear of the log's ends.
        m_presenter->setWindow(10000, 20000);
        QTRY_COMPARE(windowText(), QStringLiteral("Window 10 s of 30 s"));

        // One step takes the window from 10 s to 8.0 s; a start beyond 10000 shows that the left
        // edge moves in too.
        ui->click(ui->findInScene(QStringLiteral("zoomInButton")));
        QVERIFY(m_presenter->windowTotalTimeMs() < 10000);
        QVERIFY(m_presenter->windowStartTimeMs() > 10000);
        QCOMPARE(windowText(), QStringLiteral("Window 8.0 s of 30 s"));
        const double start = m_presenter->windowStartTimeMs();
        ui->click(ui->findInScene(QStringLiteral("panRightButton")));
        QVERIFY(m_presenter->windowStartTimeMs() > start);
        // Panning left must undo panning right, so both steps have the same length.
        ui->click(ui->findInScene(QStringLiteral("panLeftButton")));
        QCOMPARE(m_presenter->windowStartTimeMs(), start);
        ui->click(ui->findInScene(QStringLiteral("zoomOutButton")));
        QVERIFY(m_presenter->windowTotalTimeMs() > 6000);
        QVERIFY(ui->grab(QStringLiteral("/tmp/shots/shell-views/logger-controls.png")));

        // Clearing asks first; No keeps the log.
        ui->click(ui->findInScene(QStringLiteral("clearButton")));
        QTRY_VERIFY(ui->findInScene(QStringLiteral("confirmNo")));
        ui->click(ui->findInScene(QStringLiteral("confirmNo")));
        // The dialog must be gone before the clear button is clicked again, or it could still take
        // the click.
        QTRY_VERIFY(!ui->findInScene(QStringLiteral("confirmNo")));
        QCOMPARE(m_presenter->loggedTotalTimeMs(), 30000.0);
        QVERIFY(m_logger->hasValueAtTime(Speed, 15000));
        ui->click(ui->findInScene(QStringLiteral("clearButton")));
        QTRY_VERIFY(ui->findInScene(QStringLiteral("confirmYes")));
        ui->click(ui->findInScene(QStringLiteral("confirmYes")));
        QTRY_VERIFY(!m_logger->hasValueAtTime(Speed, 15000));

        ui->click(pause);
        QVERIFY(!m_presenter->paused());
    }

    void navigatorMovesTheWindowWithinTheLog_data()
    {
        QTest::addColumn<double>("pressAt");
        QTest::addColumn<double>("expectedStart");
        // The 5 s window is centred on the press: 15000 - 2500 = 12500. A press at 500 would give
        // -2000, which is held at 0, and one at 29800 would give 27300, held at 30000 - 5000 =
        // 25000.
        QTest::newRow("middle centres the window") << 15000.0 << 12500.0;
        QTest::newRow("near the start stops at the start") << 500.0 << 0.0;
        QTest::newRow("near the end stops at the end") << 29800.0 << 25000.0;
    }
    void navigatorMovesTheWindowWithinTheLog()
    {
        QFETCH(double, pressAt);
        QFETCH(double, expectedStart);
        QVERIFY(load());
        m_presenter->set_paused(true);
        m_presenter->setWindow(0, 5000);
        QTest::mouseClick(ui->view.get(), Qt::LeftButton, {}, navigatorPoint(pressAt));
        QVERIFY(m_presenter->paused());
        QCOMPARE(m_presenter->windowTotalTimeMs(), 5000.0);
        // One pixel of the bar is 30000 / 600 = 50 ms, so 100 ms allows for rounding the press to
        // whole pixels.
        QVERIFY2(qAbs(m_presenter->windowStartTimeMs() - expectedStart) < 100,
                 qPrintable(QString::number(m_presenter->windowStartTimeMs())));
        QQuickItem *window = ui->findInScene(QStringLiteral("navigatorWindow"));
        // A window of 5 s in a log of 30 s takes a sixth of the bar, 100 pixels.
        QVERIFY(qAbs(window->width() - 600.0 / 6) < 1);
    }

    void navigatorDragPausesARunningRecording()
    {
        QVERIFY(load());
        QVERIFY(!m_presenter->paused());
        // The press alone has to pause, before the mouse moves.
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, navigatorPoint(8000));
        QVERIFY(m_presenter->paused());
        for (double t = 9000; t <= 20000; t += 1000)
            QTest::mouseMove(ui->view.get(), navigatorPoint(t));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, navigatorPoint(20000));
        const double length = m_presenter->windowTotalTimeMs();
        QVERIFY(length > 0);
        // The window's length is not set here, so its centre is worked out from start and length;
        // it must end up under the pointer at 20 s.
        QVERIFY(qAbs(m_presenter->windowStartTimeMs() + length / 2 - 20000) < 100);
        QVERIFY(ui->grab(QStringLiteral("/tmp/shots/shell-views/logger-navigator.png")));
    }

    void navigatorWithoutDataDoesNothing()
    {
        // The presenter goes first, since it points to the logger that is replaced next.
        m_presenter.reset();
        m_logger = std::make_unique<DataLogger>(m_catalogue.manager());
        m_presenter = std::make_unique<DataLoggerPresenter>(m_logger.get(), m_catalogue.manager());
        QVERIFY(load());
        // With an empty log there is no time to map the click to, so it must neither pause nor
        // show a window.
        QTest::mouseClick(ui->view.get(), Qt::LeftButton, {}, navigatorPoint(100));
        QVERIFY(!m_presenter->paused());
        QVERIFY(!ui->findInScene(QStringLiteral("navigatorWindow")));
    }
};

QTEST_MAIN(TestZkDataLoggerControls)
#include "tst_zkdataloggercontrols.moc"
