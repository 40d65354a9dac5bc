// The tables page of the application under Xvfb: the table editor beside the GPU surface plot,
// over a real configuration presenter, channel catalogue and live value store.
#include "configlistmodel.h"
#include "configmodel.h"
#include "configtableaxismodel.h"
#include "configtablemodel.h"
#include "livebatch.h"
#include "pixelfixture.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "tablesurfaceplot.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <google/protobuf/util/json_util.h>
#include <memory>

namespace {

const ZelkorId::Raw speed = 16777360;
const ZelkorId::Raw power = 16777425;

// 6 columns of speed x 5 rows of power; a smooth hill of values.
std::shared_ptr<api::HalvoranClientConfig> document(ZelkorId::Raw columnChannel,
                                                    ZelkorId::Raw rowChannel)
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    doc->add_windows()->set_layout("single");
    auto *channel = doc->mutable_tablechannels()->add_tablechannels();
    channel->set_name("Fuel Trim");
    channel->set_outputchannelid(power);
    api::Table *table = channel->mutable_table();
    table->set_columncount(6);
    table->set_rowcount(5);
    table->set_columnchannelid(columnChannel);
    table->set_rowchannelid(rowChannel);
    for (int c = 0; c < 6; ++c)
        table->add_columnheaders(c * 40);
    for (int r = 0; r < 5; ++r)
        table->add_rowheaders(r * 25);
    for (int r = 0; r < 5; ++r) {
        auto *row = table->add_rows();
        for (int c = 0; c < 6; ++c)
            row->add_columns(10 + c * 3 + r * r * 2);
    }
    return doc;
}

api::HalvoranClientConfig *clientDocument(ViewFixture &ui)
{
    return static_cast<api::HalvoranClientConfig *>(ui.presenter->clientRoot()->message());
}

// Where the plot shows cell (c, r) now, in the window.
QPoint surfaceCellPoint(const TableSurfacePlot &plot, int c, int r)
{
    const SurfaceTableData t = plot.snapshot();
    const QMatrix4x4 mvp = surfaceMvp(plot.zoom(), plot.elevation() - 90, plot.rotation(),
                                      float(plot.width() / plot.height()));
    const QVector3D p = projectToScreen(
        mvp, normalisedAxis(t.xValues, t.xValues[c]), normalisedAxis(t.yValues, t.yValues[r]),
        normalisedValue(t, t.zValues[c][r]), float(plot.width()), float(plot.height()));
    return plot.mapToScene(QPointF(p.x(), p.y())).toPoint();
}

} // namespace

class TestTablesEditorView : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<RealtimeChannelData> live;
    std::unique_ptr<ViewFixture> ui;

    QQuickItem *show(ZelkorId::Raw columnChannel, ZelkorId::Raw rowChannel)
    {
        ui->presenter->setBinaryClientConfiguration(document(columnChannel, rowChannel));
        QQuickItem *page
            = ui->loadView(QStringLiteral("HalvoranTablesConfig"), {}, QSize(1100, 560));
        if (!page)
            return nullptr;
        page->property("list").value<QObject *>()->setProperty("selectedIndex", 0);
        return page;
    }

private slots:
    void initTestCase()
    {
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(speed, "Drive Speed", "km/h", 0)));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(power, "Engine Power", "kW", 1)));
        QVERIFY(catalogue->load());
        live = std::make_unique<RealtimeChannelData>(catalogue->manager());
    }
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("realtimeChannelData"), live.get());
    }
    void cleanup() { ui.reset(); }
    void cleanupTestCase()
    {
        live.reset();
        catalogue.reset();
    }

    // The application's page edits the client document's table channels.
    void applicationPage()
    {
        QQuickItem *page = show(speed, power);
        QVERIFY(page);
        QCOMPARE(page->property("type").toInt(), 3);
        QCOMPARE(page->property("root").value<QObject *>(), ui->presenter->clientRoot());
        QCOMPARE(page->property("path").toString(), QStringLiteral("tableChannels.tableChannels"));
    }

    void editorBesideTheSurface()
    {
        QQuickItem *page = show(speed, power);
        QVERIFY(page);
        live->realtimeChannelValuesUpdate(1, zktest::batch({ { speed, 110 }, { power, 60 } }));
        auto *edit = ui->find<QQuickItem>(QStringLiteral("tableEdit"));
        QVERIFY(edit);
        QMetaObject::invokeMethod(edit, "selectRect", Q_ARG(QVariant, 1), Q_ARG(QVariant, 2),
                                  Q_ARG(QVariant, 2), Q_ARG(QVariant, 3));
        auto *plot = ui->find<TableSurfacePlot>(QStringLiteral("surfacePlot"));
        QVERIFY(plot);
        QTRY_VERIFY(plot->snapshot().hasData);
        QCOMPARE(plot->selX1(), 2);
        QCOMPARE(plot->selX2(), 4);
        QCOMPARE(plot->activeX(), 110.0);
        QVERIFY(ui->find<QQuickItem>(QStringLiteral("crosshair"))->isVisible());
        QTest::qWait(300);
        QVERIFY(ui->render(QStringLiteral("tables-editor")));
        // The surface is drawn: the plot's middle is not the surround colour.
        const QImage image = ui->view->grabWindow();
        const QPointF middle = plot->mapToScene(QPointF(plot->width() / 2, plot->height() / 2));
        QVERIFY(!zktest::sameRgb(image.pixel(middle.toPoint()), QColor(8, 8, 8), 4));
    }

    void axesNotConfigured()
    {
        QVERIFY(show(0, 0));
        QTRY_VERIFY(ui->find<QQuickItem>(QStringLiteral("axesNotConfigured"))->isVisible());
        // The plot still shows the table's values.
        QTRY_VERIFY(ui->find<TableSurfacePlot>(QStringLiteral("surfacePlot"))->snapshot().hasData);
        QTest::qWait(200);
        QVERIFY(ui->render(QStringLiteral("tables-no-axes")));
    }

    void axesPopup()
    {
        QVERIFY(show(speed, power));
        auto *edit = ui->find<QQuickItem>(QStringLiteral("tableEdit"));
        QObject *popup = edit->property("axesPopup").value<QObject *>();
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(ui->findInScene(QStringLiteral("xAxisSetup")));
        QTest::qWait(200);
        QVERIFY(ui->render(QStringLiteral("tables-axes")));
    }

    // Escape closes the tables popup in the middle of a value drag: the drag still ends as one
    // undo step, and the next edit is a step of its own.
    void escapeDuringAValueDragClosesItsUndoStep()
    {
        ui->presenter->setBinaryClientConfiguration(document(speed, power));
        QVERIFY(ui->load("import Zelkor.Shell\n"
                         "Rectangle {\ncolor: Style.colorBackground\n"
                         "ZkPopup {\nobjectName: \"tablesPopup\"\nwidth: 1000\nheight: 520\n"
                         "closePolicy: Popup.CloseOnEscape\n"
                         "deferredContentItem: Component {\n"
                         "HalvoranTablesConfig { objectName: \"tables\" }\n}\n}\n}\n",
                         QSize(1100, 600)));
        QObject *popup = ui->find<QObject>(QStringLiteral("tablesPopup"));
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QQuickItem *tables = nullptr;
        QTRY_VERIFY((tables = ui->findInScene(QStringLiteral("tables"))));
        tables->property("list").value<QObject *>()->setProperty("selectedIndex", 0);
        QPointer<TableSurfacePlot> plot;
        QTRY_VERIFY(plot = qobject_cast<TableSurfacePlot *>(
                        ui->findInScene(QStringLiteral("surfacePlot"))));
        QTRY_VERIFY(plot->snapshot().hasData);
        plot->setElevation(90);
        // The popup's layout settles over the first frames (on a loaded machine after the data
        // is in): the cell's place is read once two frames have been drawn since. The frames are
        // counted on this thread and asked for again at every poll, so a swap the render thread
        // signals while nothing waits yet is neither lost nor the last one asked for. The count
        // is shared with the slot, which a swap queued before the disconnection may still reach.
        const auto drawn = std::make_shared<int>(0);
        const QMetaObject::Connection counting = connect(
            ui->view.get(), &QQuickWindow::frameSwapped, this, [drawn] { ++*drawn; },
            Qt::QueuedConnection);
        const auto stopCounting = qScopeGuard([counting] { disconnect(counting); });
        QTRY_VERIFY_WITH_TIMEOUT((plot->update(), *drawn >= 2), 20000);

        const auto cell = [this] {
            return clientDocument(*ui)->tablechannels().tablechannels(0).table().rows(1).columns(2);
        };
        const double before = cell();
        const QPoint p = surfaceCellPoint(*plot, 2, 1);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, p);
        QTRY_VERIFY_WITH_TIMEOUT(plot->isValueDragging(), 2000);
        for (int dy = 1; dy <= 20; ++dy)
            QTest::mouseMove(ui->view.get(), p - QPoint(0, dy));
        QTRY_VERIFY(cell() > before + 1);
        QTest::qWait(300);
        QVERIFY(ui->render(QStringLiteral("tables-value-drag")));

        // The first Escape clears the selection the drag made, the second closes the popup.
        QTest::keyClick(ui->view.get(), Qt::Key_Escape);
        QVERIFY(popup->property("visible").toBool());
        QTest::keyClick(ui->view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, p - QPoint(0, 20));
        QVERIFY(!plot || !plot->isValueDragging());

        // An edit after the drag, then two undo steps: the edit, then the whole drag.
        const QString name = QStringLiteral("tableChannels.tableChannels[0].name");
        ui->presenter->modify(nullptr, ConfigurationCommand::Edit, name, QStringLiteral("Renamed"),
                              ConfigurationPresenter::Client);
        QCOMPARE(clientDocument(*ui)->tablechannels().tablechannels(0).name(),
                 std::string("Renamed"));
        ui->presenter->undo(QString());
        QCOMPARE(clientDocument(*ui)->tablechannels().tablechannels(0).name(),
                 std::string("Fuel Trim"));
        QVERIFY(cell() > before + 1);
        ui->presenter->undo(QString());
        QCOMPARE(cell(), before);
    }
};

QTEST_MAIN(TestTablesEditorView)
#include "tst_tableseditorview.moc"
