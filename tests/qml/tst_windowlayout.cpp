/*
 * Mounts a client document, loads a piece of the shell's QML over it and checks both ways: what
 * the view shows for the document, and what the document holds after a click, a drag or a call
 * into the view. Each test starts with a new fixture, fills its document through mount() and only
 * then loads the QML. Indices in the document line up with the panels on screen, so panel 1 reads
 * and writes the entry panels(1). Where the view or the document may follow an event a moment
 * later, the checks poll with QTRY.
 */
#include "mainviewfixture.h"

#include <QQmlContext>
#include <QSignalSpy>

// The window layout, content panels, grid and logging views over a real client document: what
// they show for each document, and the edits they make.
class TestWindowLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<ViewFixture> ui;

    // Asked for again rather than kept, so that a check reads the document the fixture has now.
    api::HalvoranClientConfig *doc() { return zktest::clientDocument(*ui); }

    // A document with one window of the given layout, nothing else.
    void mount(const std::function<void(api::HalvoranClientConfig &)> &fill)
    {
        // The window is added before fill runs, so a callback can use mutable_windows(0) straight
        // away. Fields it leaves alone keep their protobuf defaults, empty text and zero, which
        // several tests rely on as nothing stored.
        auto document = std::make_shared<api::HalvoranClientConfig>();
        document->add_windows();
        fill(*document);
        ui->presenter->setBinaryClientConfiguration(document);
    }
    QQuickItem *loadQml(const QByteArray &type, QSize size = QSize(800, 600))
    {
        return ui->load("import Zelkor.Shell\n" + type
                            + " { objectName: \"view\"; anchors.fill: parent }",
                        size);
    }
    QStringList shownPanelTypes()
    {
        QStringList types;
        // Asks for panel0 to panel3 by name and skips those not in the scene, so the length of the
        // list tells how many panels a layout has, and its order which type sits in which place.
        for (int i = 0; i < 4; ++i) {
            QQuickItem *panel = ui->findInScene(QStringLiteral("panel%1").arg(i));
            if (panel)
                types << panel->property("shownType").toString();
        }
        return types;
    }
    static void addGridGroup(api::HalvoranClientConfig &d, const char *name, int rows, int columns,
                             int grids = 1)
    {
        auto *group = d.add_gridgroups();
        group->set_name(name);
        // Every grid is filled with rows times columns components, one for each cell: 3 by 2 gives
        // six in each of the group's grids.
        for (int g = 0; g < grids; ++g) {
            auto *grid = group->add_gridviews();
            grid->set_name(QStringLiteral("Grid %1").arg(g + 1).toStdString());
            grid->set_rows(rows);
            grid->set_columns(columns);
            for (int i = 0; i < rows * columns; ++i)
                grid->add_components()->set_type(api::ZaziComponentType(3)); // Button
        }
    }

private slots:
    void initTestCase() { zktest::registerMainViewTypes(); }
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        // Both names have to exist before any QML loads. The index picks the document's first
        // window, and the null logger presenter keeps bindings that name it from failing on an
        // unknown name.
        ui->view->rootContext()->setContextProperty(QStringLiteral("windowIndex"), 0);
        ui->publish(QStringLiteral("dataLoggerPresenter"), nullptr);
    }
    void cleanup() { ui.reset(); }

    void layoutsPlaceTheirPanels_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("types");
        // Nothing is stored for the panels in these rows, so the types are the defaults by
        // position: grid, plots, track, gauges, cut to the number of panels the layout has. A
        // layout that is empty or unknown counts as a single panel.
        QTest::newRow("missing text is single") << QString() << QStringList { "grid" };
        QTest::newRow("unknown text is single") << "diagonal" << QStringList { "grid" };
        QTest::newRow("vsplit") << "vsplit" << QStringList { "grid", "plots" };
        QTest::newRow("hsplit") << "hsplit" << QStringList { "grid", "plots" };
        QTest::newRow("triple") << "triple" << QStringList { "grid", "plots", "track" };
        QTest::newRow("quad without panels")
            << "quad" << QStringList { "grid", "plots", "track", "gauges" };
    }
    void layoutsPlaceTheirPanels()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, types);
        mount([&](api::HalvoranClientConfig &d) {
            d.mutable_windows(0)->set_layout(layout.toStdString());
        });
        QVERIFY(loadQml("WindowLayout"));
        QTRY_COMPARE(shownPanelTypes(), types);
        if (layout == "quad")
            QVERIFY(ui->render(QStringLiteral("WindowLayout-quad")));
    }

    void panelGeometryFollowsTheLayout()
    {
        mount([](api::HalvoranClientConfig &d) {
            d.mutable_windows(0)->set_layout("triple");
            d.mutable_windows(0)->mutable_splits()->set_tripletop(150);
        });
        QVERIFY(loadQml("WindowLayout"));
        QQuickItem *p0 = nullptr, *p1 = nullptr, *p2 = nullptr;
        QTRY_VERIFY((p0 = ui->findInScene("panel0")) && (p1 = ui->findInScene("panel1"))
                    && (p2 = ui->findInScene("panel2")));
        // Left half (nothing stored), right column split at the stored 150 pixels.
        QTRY_VERIFY(qAbs(p0->width() - 400) <= 4);
        // A panel's own x and y are relative to whatever holds it, so the two are compared by
        // their positions in the scene.
        QCOMPARE(p1->mapToScene(QPointF()).x(), p2->mapToScene(QPointF()).x());
        QTRY_VERIFY(qAbs(p1->height() - 150) <= 1);
        QVERIFY(p2->mapToScene(QPointF()).y() > p1->mapToScene(QPointF()).y());
    }

    void dragOfASplitWritesItAndWindowResizingDoesNot()
    {
        mount([](api::HalvoranClientConfig &d) { d.mutable_windows(0)->set_layout("hsplit"); });
        // The layout has a fixed size inside a taller view instead of filling it, so that its
        // height can be raised later by hand without an anchor holding it.
        QVERIFY(ui->load("import Zelkor.Shell\nItem { WindowLayout { objectName: \"layout\"; "
                         "width: 800; height: 600 } }",
                         QSize(800, 800)));
        QQuickItem *p0 = nullptr;
        QTRY_VERIFY((p0 = ui->findInScene("panel0")));
        QTRY_VERIFY(qAbs(p0->height() - 300) <= 3);
        // The handle lies just below the first pane.
        const QPoint from(400, int(p0->mapToScene(QPointF(0, p0->height())).y()) + 2);
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
        // Moved in steps of 10 pixels, as a single jump may not be taken for a drag. The total of
        // 100 upwards brings the split from about 300 to about 200.
        for (int dy = 10; dy <= 100; dy += 10)
            QTest::mouseMove(ui->view.get(), from + QPoint(0, -dy));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + QPoint(0, -100));
        QTRY_VERIFY(doc()->windows(0).has_splits());
        const double stored = doc()->windows(0).splits().hsplit();
        QVERIFY2(qAbs(stored - 200) <= 4, qPrintable(QString::number(stored)));
        QCOMPARE(doc()->windows(0).splits().vsplit(), 0.0);

        // The window's content growing, as a window resize does.
        ui->find<QQuickItem>("layout")->setHeight(760);
        // Makes sure the panels have taken up the new height, since the stored value is only worth
        // checking after that. If the split stays at 200, panel 1 has about 560 of the 760.
        QTRY_VERIFY(ui->findInScene("panel1")->height() > 450);
        // Leaves time for an unwanted write to arrive, as there is no change to wait for.
        QTest::qWait(50);
        QCOMPARE(doc()->windows(0).splits().hsplit(), stored);
    }

    void panelTypeComboWritesTheType()
    {
        mount([](api::HalvoranClientConfig &d) { d.mutable_windows(0)->set_layout("vsplit"); });
        QVERIFY(loadQml("WindowLayout"));
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = ui->findInScene("panel1")));
        // Looks the combo up afresh on each call, because it does not exist at first; null means
        // that it has not been made yet.
        const auto typeBox = [panel]() -> QQuickItem * {
            QQuickItem *box = nullptr;
            for (QObject *o : panel->findChildren<QObject *>("panelTypeBox"))
                box = qobject_cast<QQuickItem *>(o);
            return box;
        };
        // No combo until the pointer first comes to the bottom-left corner, which shows it.
        QVERIFY(!typeBox());
        QTest::mouseMove(ui->view.get(), zktest::sceneCentre(panel));
        QVERIFY(!typeBox());
        const QPointF corner = panel->mapToScene(QPointF(20, panel->height() - 10));
        QTest::mouseMove(ui->view.get(), corner.toPoint());
        QTRY_VERIFY(typeBox() && typeBox()->isVisible());
        QQuickItem *box = typeBox();
        QCOMPARE(box->property("currentIndex").toInt(), 1);
        // Raises the signal of a user's pick without opening the list. In the order grid, plots,
        // track, index 1 is the default shown before and index 2 is track.
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 2)));
        // The document had no panel entries. Writing panel 1 needs a second one, so an entry is
        // added for panel 0 as well, with an empty type that stores no choice for it.
        QCOMPARE(doc()->windows(0).panels_size(), 2);
        QCOMPARE(doc()->windows(0).panels(1).type(), "track");
        QCOMPARE(doc()->windows(0).panels(0).type(), "");
        QTRY_COMPARE(panel->property("shownType").toString(), "track");
    }

    void gridViewTabsAndCells()
    {
        mount([](api::HalvoranClientConfig &d) {
            addGridGroup(d, "Engine", 3, 2, 2);
            addGridGroup(d, "Chassis", 1, 1);
            auto *panel = d.mutable_windows(0)->add_panels();
            panel->set_gridgroupindex(0);
            panel->set_gridviewindex(7); // beyond the list: the last grid
        });
        QVERIFY(loadQml("WindowLayout"));
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "gridGroupTab").size(), 2);
        QCOMPARE(ViewFixture::all(ui->view->rootObject(), "gridGroupTab").at(0)->width(), 100.0);
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "gridTab").size(), 2);
        QCOMPARE(ui->findInScene("gridBar")->property("currentIndex").toInt(), 1);
        // 3 x 2 cells in two columns; a Button component leaves its cell empty.
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "gridCell").size(), 6);
        QCOMPARE(ui->findInScene("gridLayout")->property("columns").toInt(), 2);
        QQuickItem *cell = ViewFixture::all(ui->view->rootObject(), "gridCell").first();
        QQuickItem *content = ViewFixture::findIn(cell, "componentContent");
        // A cell may have no content item at all or one with an empty source; both count as empty.
        QVERIFY(!content || content->property("source").toUrl().isEmpty());

        // Choosing another group also sets the grid index back to 0, so the 7 stored before does
        // not carry over. Chassis has one grid of 1 by 1, hence the single cell afterwards.
        ui->click(ViewFixture::all(ui->view->rootObject(), "gridGroupTab").at(1));
        QTRY_COMPARE(doc()->windows(0).panels(0).gridgroupindex(), 1);
        QCOMPARE(doc()->windows(0).panels(0).gridviewindex(), 0);
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "gridCell").size(), 1);
        QVERIFY(ui->render(QStringLiteral("DataGridView")));
    }

    void componentLoaderTypeTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("source");
        // Types 0 and 7 have a view; for 1 and 8 the source is empty, and the loader must still
        // report the type.
        QTest::newRow("numerical gauge")
            << 0 << "qrc:/modules/Zelkor/Shell/components/NumericalGauge.qml";
        QTest::newRow("time plot")
            << 7 << "qrc:/modules/Zelkor/Shell/components/TimePlotComponent.qml";
        QTest::newRow("button") << 1 << "";
        QTest::newRow("xy plot") << 8 << "";
    }
    void componentLoaderTypeTable()
    {
        QFETCH(int, type);
        QFETCH(QString, source);
        mount([&](api::HalvoranClientConfig &d) {
            auto *group = d.add_logginggroups();
            auto *c = group->add_pages()->add_components();
            c->set_type(api::ZaziComponentType(type));
        });
        QVERIFY(ui->load("import Zelkor.Shell\nItem { ComponentLoader { objectName: "
                         "\"view\"; anchors.fill: parent; path: "
                         "\"loggingGroups[0].pages[0].components[0]\" } }",
                         QSize(300, 200)));
        QQuickItem *loader = ui->find<QQuickItem>("view");
        QCOMPARE(loader->property("componentType").toInt(), type);
        QCOMPARE(ui->find<QQuickItem>("componentContent")->property("viewSource").toString(),
                 source);
    }

    void componentLoaderBindsTheTimePlot()
    {
        mount([](api::HalvoranClientConfig &d) {
            auto *c = d.add_logginggroups()->add_pages()->add_components();
            c->set_type(api::ZaziComponentType(7));
            // Slots 1 and 8 get different ids, so that a mixed-up binding would show; the slots
            // between them are left at their defaults.
            c->mutable_timeplot()->set_channelid1(11);
            c->mutable_timeplot()->set_channelid8(18);
            c->mutable_timeplot()->set_yaxisminimum(-5);
            c->mutable_timeplot()->set_yaxismaximum(50);
            c->mutable_timeplot()->set_autoscalechannelindex(2);
        });
        QVERIFY(ui->load("import Zelkor.Shell\nItem { ComponentLoader { objectName: "
                         "\"view\"; anchors.fill: parent; path: "
                         "\"loggingGroups[0].pages[0].components[0]\" } }",
                         QSize(300, 200)));
        QQuickItem *content = ui->find<QQuickItem>("componentContent");
        QObject *plot = nullptr;
        QTRY_VERIFY((plot = content->property("item").value<QObject *>()));
        QCOMPARE(plot->property("channelId1").toInt(), 11);
        QCOMPARE(plot->property("channelId8").toInt(), 18);
        QCOMPARE(plot->property("yAxisMinimum").toDouble(), -5.0);
        QCOMPARE(plot->property("yAxisMaximum").toDouble(), 50.0);
        QCOMPARE(plot->property("autoScaleChannelIndex").toInt(), 2);
        // The plot gets its component's path with .timePlot added, so that it can address its own
        // settings in the document.
        QCOMPARE(plot->property("path").toString(),
                 "loggingGroups[0].pages[0].components[0].timePlot");
        // An edit through the presenter must reach the plot already on screen, which shows that
        // the id is bound and not copied once at load.
        ui->presenter->modify(ConfigurationCommand::Edit,
                              "loggingGroups[0].pages[0].components[0].timePlot.channelId1", 12,
                              ConfigurationPresenter::Client);
        QTRY_COMPARE(plot->property("channelId1").toInt(), 12);
    }

    void componentLoaderButtonLabel()
    {
        mount([](api::HalvoranClientConfig &d) {
            auto *c = d.add_logginggroups()->add_pages()->add_components();
            c->set_type(api::ZaziComponentType(1));
            c->mutable_buttonconfig()->set_label("Pit");
        });
        QVERIFY(ui->load("import Zelkor.Shell\nItem { ComponentLoader { objectName: "
                         "\"good\"; path: \"loggingGroups[0].pages[0].components[0]\" }\n"
                         "ComponentLoader { objectName: \"bad\"; path: \"loggingGroups[4]\" } }",
                         QSize(300, 200)));
        // The second loader points at group 4 of a document with one group; clicking it must still
        // emit the signal, with Unknown as the label.
        for (const auto &[name, label] : { std::pair { "good", "Pit" }, { "bad", "Unknown" } }) {
            QObject *loader = ui->find<QObject>(QString::fromLatin1(name));
            // buttonClicked is declared in QML and has no C++ member to point at, so the spy needs
            // the string form.
            QSignalSpy clicked(loader, SIGNAL(buttonClicked(QString)));
            QVERIFY(QMetaObject::invokeMethod(loader, "clickButton"));
            QCOMPARE(clicked.count(), 1);
            QCOMPARE(clicked.first().first().toString(), QString::fromLatin1(label));
        }
    }

    void loggingGroupPagesAndSplits()
    {
        mount([](api::HalvoranClientConfig &d) {
            d.mutable_windows(0)->set_layout("vsplit");
            // Entry 0 stays empty; it is there so that the next one is entry 1, the place of the
            // plots panel in a vsplit.
            auto *panel0 = d.mutable_windows(0)->add_panels();
            (void)panel0;
            auto *panel1 = d.mutable_windows(0)->add_panels();
            panel1->set_loggingpageindex(5);
            for (int g = 0; g < 3; ++g) {
                auto *group = d.add_logginggroups();
                group->set_name(QStringLiteral("Group %1").arg(g).toStdString());
                for (int p = 0; p < 3; ++p) {
                    auto *page = group->add_pages();
                    page->set_name(QStringLiteral("Page %1").arg(p).toStdString());
                    for (int c = 0; c < 2; ++c) {
                        auto *component = page->add_components();
                        component->set_type(api::ZaziComponentType(5)); // no view
                        // A quarter and three quarters: the second plot should be about three
                        // times as high as the first, and the check below asks for more than
                        // twice, which leaves room for the handle between them.
                        component->set_splitratio(c == 0 ? 0.25 : 0.75);
                    }
                }
            }
        });
        QVERIFY(loadQml("WindowLayout", QSize(1000, 700)));
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "loggingGroupTab").size(), 3);
        QCOMPARE(ViewFixture::all(ui->view->rootObject(), "loggingGroupTab").first()->width(),
                 170.0);
        QTRY_COMPARE(ViewFixture::all(ui->view->rootObject(), "pageTab").size(), 3);
        // Page index 5 of three pages loads the last.
        QCOMPARE(ui->findInScene("pageBar")->property("currentIndex").toInt(), 2);
        QCOMPARE(ViewFixture::all(ui->view->rootObject(), "pageTab").first()->width(), 160.0);
        QList<QQuickItem *> cells;
        QTRY_COMPARE((cells = ViewFixture::all(ui->view->rootObject(), "pageCell")).size(), 2);
        QTRY_VERIFY(cells.at(1)->height() > 2 * cells.at(0)->height());

        // The clicks write to the panel's own entry: in entry 1 the page goes from 5 to 0 and the
        // group from 0 to 2, while entry 0 keeps group 0.
        ui->click(ViewFixture::all(ui->view->rootObject(), "pageTab").at(0));
        QTRY_COMPARE(doc()->windows(0).panels(1).loggingpageindex(), 0);
        ui->click(ViewFixture::all(ui->view->rootObject(), "loggingGroupTab").at(2));
        QTRY_COMPARE(doc()->windows(0).panels(1).logginggroupindex(), 2);
        QCOMPARE(doc()->windows(0).panels(0).logginggroupindex(), 0);

        // Dragging the split between the plots stores both shares of the page height.
        cells = ViewFixture::all(ui->view->rootObject(), "pageCell");
        // The cells were looked up again just above, because changing page and group may have
        // replaced them, and the earlier pointers would then dangle.
        const QPoint from
            = cells.at(0)
                  ->mapToScene(QPointF(cells.at(0)->width() / 2, cells.at(0)->height() + 2))
                  .toPoint();
        QTest::mousePress(ui->view.get(), Qt::LeftButton, {}, from);
        for (int dy = 10; dy <= 80; dy += 10)
            QTest::mouseMove(ui->view.get(), from + QPoint(0, dy));
        QTest::mouseRelease(ui->view.get(), Qt::LeftButton, {}, from + QPoint(0, 80));
        const auto &page = doc()->logginggroups(2).pages(0);
        // Moving the split down by 80 of at most 700 pixels adds about 0.11 or more to the first
        // share of 0.25, so 0.3 is passed with room to spare. The two shares may add up to less
        // than 1, as the handle belongs to neither, but never to more.
        QTRY_VERIFY(page.components(0).splitratio() > 0.3);
        QVERIFY(page.components(0).splitratio() + page.components(1).splitratio() <= 1.0);
        QVERIFY(ui->render(QStringLiteral("LoggingGroupView")));
    }

    void documentWithoutLoggingGroupsHidesTheGroupTabs()
    {
        mount([](api::HalvoranClientConfig &d) { d.mutable_windows(0)->set_layout("vsplit"); });
        QVERIFY(loadQml("WindowLayout"));
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = ui->findInScene("panel1")));
        QTRY_VERIFY(ViewFixture::findIn(panel, "loggingGroupLoader"));
        QVERIFY(!ViewFixture::findIn(panel, "loggingGroupBar")
                || !ViewFixture::findIn(panel, "loggingGroupBar")->isVisible());
        QVERIFY(ViewFixture::findIn(panel, "pageSplit"));
    }
    void gridEditorCommandSequences()
    {
        mount([](api::HalvoranClientConfig &) {});
        QVERIFY(ui->load("import Zelkor.Shell\nItem { DataGridSetup { objectName: \"setup\"; "
                         "anchors.fill: parent } }",
                         QSize(900, 600)));
        QObject *setup = ui->find<QObject>("setup");
        QVERIFY(setup);
        // Called twice so that the new group can be told from the first: groupIndex 1 shows that
        // the editor selects what it has just added.
        QVERIFY(QMetaObject::invokeMethod(setup, "addGroup"));
        QVERIFY(QMetaObject::invokeMethod(setup, "addGroup"));
        QCOMPARE(doc()->gridgroups_size(), 2);
        QCOMPARE(setup->property("groupIndex").toInt(), 1);
        const auto &group = doc()->gridgroups(1);
        QCOMPARE(group.name(), "New Group");
        QCOMPARE(group.gridviews_size(), 1);
        QCOMPARE(group.gridviews(0).name(), "New Grid");
        QCOMPARE(group.gridviews(0).rows(), 2u);
        QCOMPARE(group.gridviews(0).columns(), 2u);
        QCOMPARE(group.gridviews(0).components_size(), 4);

        QVERIFY(QMetaObject::invokeMethod(setup, "addGrid"));
        QCOMPARE(doc()->gridgroups(1).gridviews_size(), 2);
        QCOMPARE(setup->property("gridIndex").toInt(), 1);
        // 3 rows of 2 columns hold six components; back to 2 rows drops the last two.
        QVERIFY(QMetaObject::invokeMethod(setup, "setLayout", Q_ARG(QVariant, "rows"),
                                          Q_ARG(QVariant, 3)));
        QCOMPARE(doc()->gridgroups(1).gridviews(1).rows(), 3u);
        QCOMPARE(doc()->gridgroups(1).gridviews(1).components_size(), 6);
        // The box starts with one row at index 0, so 3 rows show as index 2.
        QTRY_COMPARE(ui->findInScene("rowsBox")->property("currentIndex").toInt(), 2);
        // Untyped parameters of a QML function are QVariant to the meta-object system, so the
        // arguments must be passed as that or the call would not be found.
        QVERIFY(QMetaObject::invokeMethod(setup, "setLayout", Q_ARG(QVariant, "rows"),
                                          Q_ARG(QVariant, 2)));
        QCOMPARE(doc()->gridgroups(1).gridviews(1).components_size(), 4);
        QVERIFY(ui->render(QStringLiteral("DataGridSetup")));

        // The selected grid is the second, so one is left in the group; deleting the group then
        // moves the selection to the one that remains, index 0.
        QVERIFY(QMetaObject::invokeMethod(setup, "deleteGrid"));
        QCOMPARE(doc()->gridgroups(1).gridviews_size(), 1);
        QVERIFY(QMetaObject::invokeMethod(setup, "deleteGroup"));
        QCOMPARE(doc()->gridgroups_size(), 1);
        QCOMPARE(setup->property("groupIndex").toInt(), 0);
    }

    // Before a group exists the name fields are empty, not the text of a missing value.
    void setupNamesAreEmptyWithoutAGroup_data()
    {
        QTest::addColumn<QString>("setupType");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("grid set-up")
            << "DataGridSetup" << QStringList { "groupNameInput", "gridNameInput" };
        QTest::newRow("logging set-up")
            << "LiveDataSetup" << QStringList { "groupNameInput", "pageNameInput" };
    }
    void setupNamesAreEmptyWithoutAGroup()
    {
        QFETCH(QString, setupType);
        QFETCH(QStringList, fields);
        mount([](api::HalvoranClientConfig &) {});
        QVERIFY(ui->load("import Zelkor.Shell\nItem { " + setupType.toUtf8()
                             + " { objectName: \"setup\"; anchors.fill: parent } }",
                         QSize(900, 600)));
        for (const QString &name : fields) {
            QQuickItem *input = ui->findInScene(name);
            QVERIFY2(input, qPrintable(name));
            // A missing value turned into text in QML would read "undefined", which the comparison
            // with an empty string rules out.
            QCOMPARE(input->property("text").toString(), QString());
        }
        QVERIFY(ui->render(setupType + QStringLiteral("-empty")));
    }

    void loggingEditorCommandSequencesAndLimits()
    {
        mount([](api::HalvoranClientConfig &) {});
        QVERIFY(ui->load("import Zelkor.Shell\nItem { LiveDataSetup { objectName: \"setup\"; "
                         "anchors.fill: parent } }",
                         QSize(900, 600)));
        QObject *setup = ui->find<QObject>("setup");
        QVERIFY(setup);
        QQuickItem *addGroup = ui->findInScene("addGroupButton");
        // Seven groups are the limit. The button is checked before each addition, so it must stay
        // enabled until the seventh is in.
        for (int i = 0; i < 7; ++i) {
            QVERIFY(addGroup->isEnabled());
            QVERIFY(QMetaObject::invokeMethod(setup, "addGroup"));
        }
        QCOMPARE(doc()->logginggroups_size(), 7);
        QTRY_VERIFY(!addGroup->isEnabled());
        QVERIFY(!ui->findInScene("importGroupButton")->isEnabled());
        // The function is called directly, past the disabled button: it has to refuse by itself
        // and leave seven groups.
        QVERIFY(QMetaObject::invokeMethod(setup, "addGroup"));
        QCOMPARE(doc()->logginggroups_size(), 7);
        const auto &page = doc()->logginggroups(6).pages(0);
        QCOMPARE(doc()->logginggroups(6).name(), "New Group");
        QCOMPARE(page.name(), "New Page");
        QCOMPARE(page.components_size(), 3);
        for (const auto &c : page.components()) {
            QCOMPARE(int(c.type()), 7);
            QCOMPARE(c.splitratio(), 0.333);
        }
        QCOMPARE(setup->property("groupIndex").toInt(), 6);

        QQuickItem *addPage = ui->findInScene("addPageButton");
        // Counts from 1 because the new group already has one page; seven more make eight, the
        // limit, and a ninth is refused below.
        for (int i = 1; i < 8; ++i)
            QVERIFY(QMetaObject::invokeMethod(setup, "addPage"));
        QCOMPARE(doc()->logginggroups(6).pages_size(), 8);
        QTRY_VERIFY(!addPage->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(setup, "addPage"));
        QCOMPARE(doc()->logginggroups(6).pages_size(), 8);
        QCOMPARE(setup->property("pageIndex").toInt(), 7);

        // Plot count: n time plots, their shares untouched.
        QVERIFY(QMetaObject::invokeMethod(setup, "setPlotCount", Q_ARG(QVariant, 4)));
        const auto &last = doc()->logginggroups(6).pages(7);
        // Growing from 3 to 4 appends a plot with no stored share, 0.0, and leaves the first at
        // 0.333.
        QCOMPARE(last.components_size(), 4);
        QCOMPARE(int(last.components(3).type()), 7);
        QCOMPARE(last.components(0).splitratio(), 0.333);
        QCOMPARE(last.components(3).splitratio(), 0.0);
        // Here the index equals the count, unlike the rows box of the grid editor, where 3 rows
        // are index 2.
        QTRY_COMPARE(ui->findInScene("plotCountBox")->property("currentIndex").toInt(), 4);
        QVERIFY(QMetaObject::invokeMethod(setup, "setPlotCount", Q_ARG(QVariant, 1)));
        QCOMPARE(doc()->logginggroups(6).pages(7).components_size(), 1);
        QVERIFY(ui->render(QStringLiteral("LiveDataSetup")));
    }
    void gaugesPanelKeepsItsSetInTheDocument()
    {
        mount([](api::HalvoranClientConfig &d) {
            d.mutable_windows(0)->set_layout("vsplit");
            // Holds the place of panel 0, so that the gauges entry is number 1.
            d.mutable_windows(0)->add_panels();
            auto *panel = d.mutable_windows(0)->add_panels();
            panel->set_type("gauges");
            panel->set_gaugesjson(R"([{"id":3,"x":10,"y":20}])");
        });
        // Null is enough for this test, but the names must be defined before the gauges panel is
        // loaded.
        ui->publish(QStringLiteral("channelManager"), nullptr);
        ui->publish(QStringLiteral("realtimeChannelData"), nullptr);
        QVERIFY(loadQml("WindowLayout"));
        QQuickItem *area = nullptr;
        QTRY_VERIFY((area = ui->findInScene("gaugeArea")));
        QObject *gauges = area->property("gaugesPresenter").value<QObject *>();
        QVERIFY(gauges);
        QTRY_COMPARE(gauges->property("gauges").toList().size(), 1);
        int id = 0;
        QVERIFY(QMetaObject::invokeMethod(gauges, "addGauge", Q_RETURN_ARG(int, id)));
        // The new id has to lie above the stored 3, so that it cannot be taken for the gauge
        // already there.
        QVERIFY(id > 3);
        // The gauges are written back as compact JSON, without a space after the colon; the text
        // searched for depends on that.
        QTRY_VERIFY(QString::fromStdString(doc()->windows(0).panels(1).gaugesjson())
                        .contains(QStringLiteral("\"id\":%1").arg(id)));
        // An edit of the entry from elsewhere (undo, a workspace) reloads the gauges.
        QVERIFY(QMetaObject::invokeMethod(ui->findInScene("panel1"), "writeField",
                                          Q_ARG(QVariant, "gaugesJson"), Q_ARG(QVariant, "[]")));
        QCOMPARE(doc()->windows(0).panels(1).gaugesjson(), "[]");
        QTRY_COMPARE(gauges->property("gauges").toList().size(), 0);
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
