/*
 * Drives TableSurfacePlot through its properties, a table model and simulated mouse events, and
 * checks the snapshot, the signals and the overlay that result. Interaction tests open a
 * PlotWindow, ask cellPoint() where a cell is drawn and send presses, moves and releases there.
 * Model edits reach the snapshot after a reload timer, so those checks wait with QTRY_COMPARE,
 * while setting another model shows at once. The overlay tests need no plot: they build a
 * SurfaceOverlayState by hand and call the label, marker and paint functions directly.
 */
#include "configtablemodel.h"
#include "configurationpresenter.h"
#include "logcapture.h"
#include "messages_halvoran.pb.h"
#include "surfaceplotrenderer.h"
#include "tablesurfaceplot.h"
#include "tablesurfaceplotoverlay.h"

#include <QCursor>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <cmath>
#include <memory>
#include <private/qshader_p.h>

namespace {

// columns x rows, breakpoints 0, 10, 20 ... on both axes, cell (c, r) = c * 10 + r.
std::unique_ptr<QStandardItemModel> gridModel(int columns, int rows)
{
    // QStandardItemModel takes rows before columns, in its constructor as in index(), while the
    // snapshot is indexed column first: cell (2, 1) is written at index(1, 2), holds 21 and is
    // read back as zValues[2][1].
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal, c * 10);
    for (int r = 0; r < rows; ++r)
        model->setHeaderData(r, Qt::Vertical, r * 10);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            model->setData(model->index(r, c), c * 10 + r);
    return model;
}

// A plot looked at from straight above in a 400 x 400 window.
struct PlotWindow
{
    QQuickWindow window;
    // Has to stay below `window`, whose content item its initialiser uses: members are initialised
    // in order of declaration.
    TableSurfacePlot *plot = new TableSurfacePlot(window.contentItem());

    PlotWindow()
    {
        window.resize(400, 400);
        plot->setSize(QSizeF(400, 400));
        plot->setElevation(90);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Where the plot shows cell (c, r) now.
    QPoint cellPoint(int c, int r) const
    {
        // Reads the live view and snapshot, so the point holds for the present state: the tests
        // take it before they drag, as a preview changes the cell's height. The plot sits at the
        // window's origin, so item and window coordinates are the same.
        const SurfaceTableData t = plot->snapshot();
        const QMatrix4x4 mvp
            = surfaceMvp(plot->zoom(), plot->elevation() - 90, plot->rotation(), 1);
        const QVector3D p = projectToScreen(mvp, normalisedAxis(t.xValues, t.xValues[c]),
                                            normalisedAxis(t.yValues, t.yValues[r]),
                                            normalisedValue(t, t.zValues[c][r]), 400, 400);
        return QPoint(int(p.x()), int(p.y()));
    }
};

// Takes the mouse grab from its children on the next move while `steal` is set, as a flickable
// or a drag handler around a plot would.
class GrabThief : public QQuickItem
{
public:
    explicit GrabThief(QQuickItem *parent)
        : QQuickItem(parent)
    {
        // Without this flag Qt Quick does not call childMouseEventFilter() for events aimed at the
        // children.
        setFiltersChildMouseEvents(true);
    }
    bool steal = false;

protected:
    bool childMouseEventFilter(QQuickItem *, QEvent *event) override
    {
        if (!steal || event->type() != QEvent::MouseMove)
            return false;
        // Takes the exclusive grab from the child, which hears of it as an ungrab and not as a
        // release. Returning true then keeps the move itself from the child.
        grabMouse();
        return true;
    }
};

SurfaceOverlayState overlayState(int columns, int rows)
{
    SurfaceOverlayState s;
    for (int c = 0; c < columns; ++c) {
        s.table.xValues << float(c * 10);
        s.table.zValues << QList<float>(rows, float(c));
    }
    for (int r = 0; r < rows; ++r)
        s.table.yValues << float(r);
    s.table.zMin = 0;
    // A single column holds the constant 0, so zMax falls back to 1 to keep the value range from
    // being empty; five columns give 0 to 4.
    s.table.zMax = columns > 1 ? float(columns - 1) : 1.f;
    s.table.hasData = columns > 0 && rows > 0;
    s.activeX = s.activeY = std::nan("");
    return s;
}

int countKind(const QList<SurfaceOverlayLabel> &labels, SurfaceOverlayLabel::Kind kind)
{
    return int(std::count_if(labels.begin(), labels.end(),
                             [kind](const SurfaceOverlayLabel &l) { return l.kind == kind; }));
}

} // namespace

class TestTableSurfacePlot : public QObject
{
    Q_OBJECT

private slots:
    void propertyDefaultsAndClamping()
    {
        TableSurfacePlot plot;
        QCOMPARE(plot.elevation(), 60.0);
        QCOMPARE(plot.rotation(), 0.0);
        QCOMPARE(plot.zoom(), 1.0);
        QVERIFY(std::isnan(plot.activeX()));
        QSignalSpy elevation(&plot, &TableSurfacePlot::elevationChanged);
        plot.setElevation(120);
        QCOMPARE(plot.elevation(), 90.0);
        plot.setElevation(-5);
        QCOMPARE(plot.elevation(), 0.0);
        QCOMPARE(elevation.count(), 2);
        QSignalSpy zoom(&plot, &TableSurfacePlot::zoomChanged);
        plot.setZoom(0.1);
        QCOMPARE(plot.zoom(), 0.5);
        // The comparison runs on the clamped value: 0.1 becomes 0.5 again, equals the current zoom
        // and emits nothing.
        plot.setZoom(0.1);
        QCOMPARE(zoom.count(), 1);
        // Fuzzy: a NaN again, or a hair's breadth, changes nothing.
        QSignalSpy active(&plot, &TableSurfacePlot::activeXChanged);
        plot.setActiveX(std::nan(""));
        plot.setActiveX(2.5);
        plot.setActiveX(2.5 + 1e-14);
        QCOMPARE(active.count(), 1);
        QSignalSpy sel(&plot, &TableSurfacePlot::selX2Changed);
        plot.setSelX2(5);
        plot.setSelX2(5);
        QCOMPARE(sel.count(), 1);
        QCOMPARE(plot.sharedData()->selX2, 5);
    }

    void readsModelAndCoalescesReloads()
    {
        auto model = gridModel(3, 2);
        TableSurfacePlot plot;
        plot.setModel(model.get());
        SurfaceTableData t = plot.snapshot();
        QVERIFY(t.hasData);
        QCOMPARE(t.xValues, (QList<float> { 0, 10, 20 }));
        QCOMPARE(t.yValues, (QList<float> { 0, 10 }));
        QCOMPARE(t.zValues[2][1], 21.f);
        QCOMPARE(t.zMin, 0.f);
        QCOMPARE(t.zMax, 21.f);
        // A burst of edits is read once, one timer period after the last.
        model->setData(model->index(0, 0), 100);
        model->setData(model->index(1, 0), QStringLiteral("not a number"));
        // The edits have so far just started the reload timer, so the snapshot still holds the old
        // 0.
        QCOMPARE(plot.snapshot().zValues[0][0], 0.f);
        QTRY_COMPARE(plot.snapshot().zValues[0][0], 100.f);
        // Text that does not convert to a number is read as 0; the cell held 1 before. No further
        // wait is needed, since both edits arrive in the same reload.
        QCOMPARE(plot.snapshot().zValues[0][1], 0.f);
        // Header changes alone are not followed.
        model->setHeaderData(0, Qt::Horizontal, -50);
        QTest::qWait(3 * TableSurfacePlot::ReloadMs);
        QCOMPARE(plot.snapshot().xValues[0], 0.f);
        // No model clears at once.
        plot.setModel(nullptr);
        QVERIFY(!plot.snapshot().hasData);
    }

    void destroyedModelCountsAsNone()
    {
        auto model = gridModel(2, 2);
        TableSurfacePlot plot;
        QSignalSpy changed(&plot, &TableSurfacePlot::modelChanged);
        plot.setModel(model.get());
        // Destroys the model while the plot is still using it. The plot has to drop its pointer by
        // itself and at once: no event loop runs before the checks.
        model.reset();
        QCOMPARE(plot.model(), nullptr);
        QVERIFY(!plot.snapshot().hasData);
        plot.setModel(nullptr); // nothing left to disconnect from
        // The one signal is from the first setModel(): the destruction emits none, and setting
        // null on a plot that already has no model is no change.
        QCOMPARE(changed.count(), 1);
    }

    void emptyModelHasNoData()
    {
        QStandardItemModel empty(0, 4);
        TableSurfacePlot plot;
        plot.setModel(&empty);
        QVERIFY(!plot.snapshot().hasData);
    }

    void readsTheConfigurationTableModel()
    {
        ConfigurationPresenter presenter(nullptr, QStringLiteral("api"),
                                         api::HalvoranClientConfig::descriptor()->file());
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        api::Table *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
        table->set_columncount(2);
        table->set_rowcount(1);
        table->add_columnheaders(1000);
        table->add_columnheaders(2000);
        table->add_rowheaders(5);
        auto *row = table->add_rows();
        row->add_columns(1.5);
        row->add_columns(-2.5);
        presenter.setBinaryClientConfiguration(doc);
        ConfigTableModel model;
        model.set_root(presenter.clientRoot());
        model.set_path(QStringLiteral("tableChannels.tableChannels[0].table"));
        TableSurfacePlot plot;
        plot.setModel(&model);
        SurfaceTableData t = plot.snapshot();
        QCOMPARE(t.xValues, (QList<float> { 1000, 2000 }));
        QCOMPARE(t.yValues, (QList<float> { 5 }));
        // The message stores rows of columns and the snapshot turns that round, so the second
        // entry of row 0 is zValues[1][0].
        QCOMPARE(t.zValues[1][0], -2.5f);
        // The edit goes from the presenter through the table model to the plot, which reloads on
        // its timer, hence the QTRY_COMPARE.
        presenter.modify(ConfigurationCommand::Edit,
                         QStringLiteral("tableChannels.tableChannels[0].table.rows[0].columns[0]"),
                         7.0, ConfigurationPresenter::Client);
        QTRY_COMPARE(plot.snapshot().zValues[0][0], 7.f);
    }

    // The configuration model is read from its own copy of the table: the same snapshot as
    // through the generic model interface, also for short header lists and short rows.
    void configurationModelReadsAsTheGenericPath()
    {
        ConfigurationPresenter presenter(nullptr, QStringLiteral("api"),
                                         api::HalvoranClientConfig::descriptor()->file());
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        api::Table *table = doc->mutable_tablechannels()->add_tablechannels()->mutable_table();
        table->set_columncount(3);
        table->set_rowcount(3);
        table->add_columnheaders(5);
        table->add_rowheaders(-1);
        table->add_rowheaders(2);
        table->add_rowheaders(4);
        // Row 0 gets 0.25, 1.25 and 2.25, row 1 just 3.25 and 4.25, and row 2 is absent, although
        // the table declares 3 x 3. With one column header for three columns as well, both read
        // paths have to fill the same gaps in the same way.
        for (int r = 0; r < 2; ++r) {
            auto *row = table->add_rows();
            for (int c = 0; c < 3 - r; ++c)
                row->add_columns(r * 3 + c + 0.25);
        }
        presenter.setBinaryClientConfiguration(doc);
        ConfigTableModel model;
        model.set_root(presenter.clientRoot());
        model.set_path(QStringLiteral("tableChannels.tableChannels[0].table"));
        // The proxy passes the data on unchanged but is not a ConfigTableModel itself, so the plot
        // has to read it through the QAbstractItemModel interface.
        QIdentityProxyModel generic;
        generic.setSourceModel(&model);
        TableSurfacePlot fast;
        fast.setModel(&model);
        TableSurfacePlot slow;
        slow.setModel(&generic);
        const SurfaceTableData a = fast.snapshot();
        const SurfaceTableData b = slow.snapshot();
        // Without this check two empty snapshots would compare equal and the test would prove
        // nothing.
        QVERIFY(a.hasData && b.hasData);
        QCOMPARE(a.xValues, b.xValues);
        QCOMPARE(a.yValues, b.yValues);
        QCOMPARE(a.zValues, b.zValues);
        QCOMPARE(a.zMin, b.zMin);
        QCOMPARE(a.zMax, b.zMax);
    }

    void wheelZooms()
    {
        PlotWindow w;
        QSignalSpy zoom(w.plot, &TableSurfacePlot::zoomChanged);
        auto wheel = [&w] {
            // An angle delta of 120 is one notch of a common mouse wheel. sendEvent() delivers at
            // once, so the zoom can be compared right after the call.
            QWheelEvent event(QPointF(200, 200), QPointF(200, 200), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&w.window, &event);
        };
        wheel();
        QCOMPARE(w.plot->zoom(), 1.1);
        w.plot->setZoom(3);
        zoom.clear();
        wheel();
        QCOMPARE(w.plot->zoom(), 3.0);
        // A notch at the upper limit still emits zoomChanged once although the value stays 3,
        // unlike setZoom(), which is silent when nothing changes.
        QCOMPARE(zoom.count(), 1);
    }

    void leftDragTurnsAndWraps()
    {
        PlotWindow w;
        w.plot->setRotation(359);
        QSignalSpy clicked(w.plot, &TableSurfacePlot::cellClicked);
        QTest::mousePress(&w.window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(&w.window, QPoint(10, 5));
        QTest::mouseRelease(&w.window, Qt::LeftButton, {}, QPoint(10, 5));
        // Five pixels to the right add 1.75 degrees, 0.35 per pixel: 359 + 1.75 = 360.75, which
        // wraps to 0.75.
        QVERIFY(qAbs(w.plot->rotation() - 0.75) < 1e-9);
        QCOMPARE(clicked.count(), 0);
    }

    void clicksAndRanges()
    {
        auto model = gridModel(6, 5);
        PlotWindow w;
        w.plot->setModel(model.get());
        QSignalSpy clicked(w.plot, &TableSurfacePlot::cellClicked);
        QSignalSpy range(w.plot, &TableSurfacePlot::cellRangeClicked);
        // Shift before any plain click is a plain click that sets the anchor.
        QTest::mouseClick(&w.window, Qt::LeftButton, Qt::ShiftModifier, w.cellPoint(3, 1));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.last(), (QList<QVariant> { 3, 1 }));
        QTest::mouseClick(&w.window, Qt::LeftButton, Qt::ShiftModifier, w.cellPoint(1, 4));
        // The corners come sorted as first column, first row, last column, last row: anchor (3, 1)
        // and click (1, 4) give 1, 1, 3, 4.
        QCOMPARE(range.last(), (QList<QVariant> { 1, 1, 3, 4 }));
        QTest::mouseClick(&w.window, Qt::LeftButton, Qt::ShiftModifier, w.cellPoint(5, 0));
        // The anchor is still (3, 1), since a shift click that makes a range does not move it. Had
        // it moved to (1, 4), the range would be 1, 0, 5, 4.
        QCOMPARE(range.last(), (QList<QVariant> { 3, 0, 5, 1 }));
        // A press that moves 5 pixels is no click.
        const QPoint p = w.cellPoint(2, 2);
        QTest::mousePress(&w.window, Qt::LeftButton, {}, p);
        QTest::mouseMove(&w.window, p + QPoint(5, 0));
        QTest::mouseRelease(&w.window, Qt::LeftButton, {}, p + QPoint(5, 0));
        QCOMPARE(clicked.count(), 1);
    }

    void holdAndDragValue()
    {
        // Values 0 ... 60 over the table: each pixel upwards is +0.1.
        auto model = gridModel(3, 3);
        // Has to come before setModel(), which reads the model at once: the span of 0 to 60 is
        // what makes a pixel worth 0.1.
        model->setData(model->index(2, 2), 60);
        PlotWindow w;
        w.plot->setModel(model.get());
        QSignalSpy started(w.plot, &TableSurfacePlot::cellValueDragStarted);
        QSignalSpy dragged(w.plot, &TableSurfacePlot::cellValueDragged);
        QSignalSpy finished(w.plot, &TableSurfacePlot::cellValueDragFinished);
        const QPoint p = w.cellPoint(1, 0);
        QTest::mousePress(&w.window, Qt::LeftButton, {}, p);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 2000);
        QCOMPARE(started.last(), (QList<QVariant> { 1, 0 }));
        QVERIFY(w.plot->isValueDragging());
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&w.window, p - QPoint(0, i));
        QCOMPARE(dragged.count(), 3);
        QCOMPARE(dragged[0][0].toInt(), 1);
        QCOMPARE(dragged[0][1].toInt(), 0);
        // The third argument is a change, not the new value: the cell holds 10 and the first
        // signal carries 0.1, not 10.1.
        QVERIFY(qAbs(dragged[0][2].toDouble() - 0.1) < 1e-6);
        // The preview changes the snapshot, not the model, and survives model signals.
        QVERIFY(qAbs(w.plot->snapshot().zValues[1][0] - 10.3f) < 1e-4);
        // Edits another cell than the dragged one, row 2 of column 0. A plain reload would put the
        // dragged cell back to the model's 10, so the preview has to outlast the wait.
        model->setData(model->index(2, 0), 99);
        QTest::qWait(3 * TableSurfacePlot::ReloadMs);
        QVERIFY(qAbs(w.plot->snapshot().zValues[1][0] - 10.3f) < 1e-4);
        QTest::mouseRelease(&w.window, Qt::LeftButton, {}, p - QPoint(0, 3));
        QCOMPARE(finished.last(), (QList<QVariant> { 1, 0 }));
        // Release re-reads the model.
        QCOMPARE(w.plot->snapshot().zValues[1][0], 10.f);
        QCOMPARE(w.plot->snapshot().zValues[0][2], 99.f);
    }

    // However a value drag ends, it is finished: the host closes its undo group, the cursor is
    // the default one again and the surface follows the model once more.
    void everyDragEndFinishes_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("left release") << "release";
        QTest::newRow("second button") << "second button";
        QTest::newRow("grab taken by another item") << "lost grab";
        QTest::newRow("another window activated") << "deactivated";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("disabled") << "disabled";
    }

    void everyDragEndFinishes()
    {
        QFETCH(QString, end);
        auto model = gridModel(3, 3);
        model->setData(model->index(2, 2), 60);
        PlotWindow w;
        // Sits between the content item and the plot and fills the window from its origin, so the
        // plot's coordinates still equal window coordinates. The content item, as its parent,
        // deletes it.
        auto *thief = new GrabThief(w.window.contentItem());
        thief->setSize(QSizeF(400, 400));
        w.plot->setParentItem(thief);
        w.window.requestActivate();
        // The window has to be active first, or activating another one would not deactivate it.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.plot->setModel(model.get());
        QSignalSpy started(w.plot, &TableSurfacePlot::cellValueDragStarted);
        QSignalSpy finished(w.plot, &TableSurfacePlot::cellValueDragFinished);
        const QPoint p = w.cellPoint(1, 0);
        QTest::mousePress(&w.window, Qt::LeftButton, {}, p);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 2000);
        QCOMPARE(w.plot->cursor().shape(), Qt::SplitVCursor);
        for (int i = 1; i <= 3; ++i)
            QTest::mouseMove(&w.window, p - QPoint(0, i));

        // Declared outside the branches so that it lives until the test ends. Destroyed at the end
        // of its branch, it could hand activation back to the first window before the checks.
        QWindow other;
        if (end == "release") {
            QTest::mouseRelease(&w.window, Qt::LeftButton, {}, p - QPoint(0, 3));
        } else if (end == "second button") {
            // The left button stays down: the second press alone has to end the drag, and the left
            // release follows further down.
            QTest::mousePress(&w.window, Qt::RightButton, {}, p - QPoint(0, 3));
        } else if (end == "lost grab") {
            thief->steal = true;
            QTest::mouseMove(&w.window, p - QPoint(0, 4));
        } else if (end == "deactivated") {
            other.resize(100, 100);
            other.show();
            other.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (end == "hidden") {
            w.plot->setVisible(false);
        } else if (end == "disabled") {
            w.plot->setEnabled(false);
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.last(), (QList<QVariant> { 1, 0 }));
        QVERIFY(!w.plot->isValueDragging());
        QCOMPARE(w.plot->cursor().shape(), Qt::ArrowCursor);
        // The preview is gone and model changes reach the surface again.
        QCOMPARE(w.plot->snapshot().zValues[1][0], 10.f);
        model->setData(model->index(2, 0), 99);
        QTRY_COMPARE(w.plot->snapshot().zValues[0][2], 99.f);

        // Whatever still arrives of the gesture neither drags nor finishes a second time.
        if (end == "second button")
            QTest::mouseRelease(&w.window, Qt::RightButton, {}, p - QPoint(0, 3));
        // After a plain release the gesture is over; in the other cases the left button is still
        // down. A drag left alive would move the cell away from 10 here and finish a second time
        // on release.
        if (end != "release") {
            QTest::mouseMove(&w.window, p - QPoint(0, 20));
            QTest::mouseRelease(&w.window, Qt::LeftButton, {}, p - QPoint(0, 20));
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(w.plot->snapshot().zValues[1][0], 10.f);
    }

    void moveCancelsTheHold()
    {
        auto model = gridModel(3, 3);
        PlotWindow w;
        w.plot->setModel(model.get());
        QSignalSpy started(w.plot, &TableSurfacePlot::cellValueDragStarted);
        const QPoint p = w.cellPoint(1, 1);
        QTest::mousePress(&w.window, Qt::LeftButton, {}, p);
        // The move comes before the hold time is up and the wait outlasts that time by 100 ms, so
        // a timer left running would have started the drag.
        QTest::mouseMove(&w.window, p + QPoint(7, 0));
        QTest::qWait(TableSurfacePlot::HoldMs + 100);
        QTest::mouseRelease(&w.window, Qt::LeftButton, {}, p + QPoint(7, 0));
        QCOMPARE(started.count(), 0);
    }

    void shaderPacks()
    {
        // Every back end's variant is in the packs.
        for (const QString &stage : { QStringLiteral("vert"), QStringLiteral("frag") }) {
            const QShader shader
                = loadSurfaceShader(QStringLiteral(":/shaders/surfaceplot.%1.qsb").arg(stage));
            QVERIFY(shader.isValid());
            const QList<QShaderKey> keys = shader.availableShaders();
            // Language, version and flags have to match together, as the ES and desktop variants
            // of GLSL share one source type and are told apart by the flag.
            auto has = [&keys](QShader::Source source, int version, QShaderVersion::Flags flags) {
                return std::any_of(keys.begin(), keys.end(), [&](const QShaderKey &key) {
                    return key.source() == source && key.sourceVersion().version() == version
                        && key.sourceVersion().flags() == flags;
                });
            };
            QVERIFY(has(QShader::GlslShader, 100, QShaderVersion::GlslEs));
            QVERIFY(has(QShader::GlslShader, 120, {}));
            QVERIFY(has(QShader::GlslShader, 150, {}));
            QVERIFY(has(QShader::SpirvShader, 100, {}));
            QVERIFY(has(QShader::HlslShader, 50, {}));
            QVERIFY(has(QShader::MslShader, 12, {}));
        }
        // Created before the failing load so that its message is captured; the message has to name
        // the resource.
        zktest::LogCapture log;
        QVERIFY(!loadSurfaceShader(QStringLiteral(":/shaders/missing.qsb")).isValid());
        QVERIFY(log.contains(QStringLiteral("TableSurfacePlot: failed to load shader")));
        QVERIFY(log.contains(QStringLiteral(":/shaders/missing.qsb")));
    }

    void overlayLabels()
    {
        // Thinning: 13 columns label 0, 2 ... 12; 12 columns all.
        QCOMPARE(countKind(surfaceOverlayLabels(overlayState(13, 3), 300, 300),
                           SurfaceOverlayLabel::ColumnTick),
                 7);
        QCOMPARE(countKind(surfaceOverlayLabels(overlayState(12, 3), 300, 300),
                           SurfaceOverlayLabel::ColumnTick),
                 12);
        // One row: column ticks and the x caption only; 1 x 1: nothing.
        SurfaceOverlayState row = overlayState(5, 1);
        row.captionX = QStringLiteral("Speed");
        row.captionY = QStringLiteral("Load");
        const auto labels = surfaceOverlayLabels(row, 300, 300);
        QCOMPARE(countKind(labels, SurfaceOverlayLabel::ColumnTick), 5);
        QCOMPARE(countKind(labels, SurfaceOverlayLabel::RowTick), 0);
        QCOMPARE(countKind(labels, SurfaceOverlayLabel::CaptionX), 1);
        // captionY is set and still has to stay out: with a single row there is no extent along y
        // to label.
        QCOMPARE(countKind(labels, SurfaceOverlayLabel::CaptionY), 0);
        SurfaceOverlayState one = overlayState(1, 1);
        one.captionX = one.captionY = QStringLiteral("x");
        QVERIFY(surfaceOverlayLabels(one, 300, 300).isEmpty());
        // Four significant digits: fixed notation holds down to 0.0001 and smaller values switch
        // to an exponent, as with printf's %.4g.
        QCOMPARE(surfaceTickText(1234.567), QStringLiteral("1235"));
        QCOMPARE(surfaceTickText(0.0001234), QStringLiteral("0.0001234"));
        QCOMPARE(surfaceTickText(0.00001), QStringLiteral("1e-05"));
    }

    void overlayLabelEdgesFollowRotation_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("rowEdge");
        QTest::addColumn<double>("columnEdge");
        // -100 and 280 degrees turn the surface to the same position, yet the expected row edge
        // differs: the choice follows the rotation as given, without reducing it to one turn.
        QTest::newRow("-100") << -100.0 << 0.0 << 1.0;
        QTest::newRow("280") << 280.0 << 1.0 << 1.0;
        QTest::newRow("90") << 90.0 << 0.0 << 0.0;
    }
    void overlayLabelEdgesFollowRotation()
    {
        QFETCH(double, rotation);
        QFETCH(double, rowEdge);
        QFETCH(double, columnEdge);
        SurfaceOverlayState s = overlayState(3, 3);
        s.rotation = rotation;
        const QMatrix4x4 mvp = surfaceMvp(s.zoom, s.pitch, s.rotation, 1);
        const auto labels = surfaceOverlayLabels(s, 300, 300);
        // Column ticks run along the row edge and row ticks along the column edge, at height
        // -0.07, just below the surface's lowest level of 0.
        const QVector3D col0 = projectToScreen(mvp, 0, float(rowEdge), -0.07f, 300, 300);
        const QVector3D row0 = projectToScreen(mvp, float(columnEdge), 0, -0.07f, 300, 300);
        QCOMPARE(labels[0].anchor, QPointF(col0.x(), col0.y()));
        // Column ticks come first in the list: three columns fill indices 0 to 2, so index 3 is
        // the tick of row 0.
        QCOMPARE(labels[3].kind, SurfaceOverlayLabel::RowTick);
        QCOMPARE(labels[3].anchor, QPointF(row0.x(), row0.y()));
    }

    void overlayActiveMarker()
    {
        // Breakpoints 0, 10, 100: activeX 10 is fx 0.1, its height 20 % from column 0 to 1.
        SurfaceOverlayState s = overlayState(3, 2);
        s.table.xValues = { 0, 10, 100 };
        s.table.zValues = { { 0, 0 }, { 10, 10 }, { 20, 20 } };
        s.table.zMax = 20;
        s.activeX = 10;
        s.activeY = 0;
        QVector3D p;
        QVERIFY(surfaceActivePoint(s, &p));
        QVERIFY(qAbs(p.x() - 0.1f) < 1e-6f);
        // Three columns make two steps, so fx 0.1 is 0.1 * 2 = 0.2 of the way from column 0 to
        // column 1: value 2, and 2 / 20 = 0.1.
        QVERIFY(qAbs(p.z() - 0.1f) < 1e-6f);
        // Beyond the last breakpoint the marker stays at the edge, fx 1, instead of vanishing.
        s.activeX = 500;
        QVERIFY(surfaceActivePoint(s, &p));
        QCOMPARE(p.x(), 1.f);
        s.activeX = std::nan("");
        QVERIFY(!surfaceActivePoint(s, &p));
    }

    void overlayPaint()
    {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter has its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            paintSurfaceOverlay(painter, SurfaceOverlayState(), 300, 300);
        }
        for (int y = 0; y < 300; y += 7)
            for (int x = 0; x < 300; x += 7)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        // The selection ring: blue around the selected point, none around the others.
        SurfaceOverlayState s = overlayState(5, 3);
        s.pitch = 0;
        // The upper bounds are exclusive: columns 2 to 4 and row 0 are selected. That is why selX2
        // may equal the column count and why (2, 1) must not be blue.
        s.selX1 = 2;
        s.selX2 = 5;
        s.selY1 = 0;
        s.selY2 = 1;
        {
            QPainter painter(&image);
            paintSurfaceOverlay(painter, s, 300, 300);
        }
        const QMatrix4x4 mvp = surfaceMvp(1, 0, 0, 1);
        auto blueNear = [&](int c, int r) {
            // Five columns and three rows put cell (c, r) at c / 4 and r / 2, and overlayState()
            // gives the cell the value c. The matrix has to describe the same view as `s`, or the
            // wrong pixel is read.
            const QVector3D p = projectToScreen(mvp, c / 4.f, r / 2.f,
                                                normalisedValue(s.table, float(c)), 300, 300);
            const QRgb px = image.pixel(int(p.x()), int(p.y()));
            return qBlue(px) > 200 && qRed(px) < 150 && qAlpha(px) > 200;
        };
        QVERIFY(blueNear(2, 0));
        QVERIFY(blueNear(4, 0));
        QVERIFY(!blueNear(1, 0));
        QVERIFY(!blueNear(2, 1));
    }
};

// Windows, cursors and timers need the GUI application object, which this macro creates before it
// runs the tests.
QTEST_MAIN(TestTableSurfacePlot)
#include "tst_tablesurfaceplot.moc"
