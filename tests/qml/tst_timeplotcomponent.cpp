#include "configmodel.h"
#include "configurationcommand.h"
#include "datalogger.h"
#include "dataloggerpresenter.h"
#include "gputimeplot.h"
#include "listmodelconcatenator.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QSignalSpy>

// TimePlotComponent on a logging page: a stand-in for the component loader binds it to one record
// of a real client document; the tests drive the plot and its quick-add popup with keys, clicks
// and drags and read back what reached the document.
class TestTimePlotComponent : public QObject
{
    Q_OBJECT

    static constexpr ZelkorId::Raw speed = 0x01000000u | 144;
    static constexpr ZelkorId::Raw gear = 0x01000000u | 145;
    static constexpr ZelkorId::Raw rpm = 0x01000000u | 146;
    // Channels "Spare 1" ... "Spare 8", for the limit of eight.
    static ZelkorId::Raw spare(int n) { return 0x01000000u | (200 + n); }

    static constexpr char componentPath[] = "loggingGroups[0].pages[0].components[0]";
    static constexpr char recordPath[] = "loggingGroups[0].pages[0].components[0].timePlot";

    std::unique_ptr<zktest::TestCatalogue> catalogue;
    std::unique_ptr<DataLogger> logger;
    std::unique_ptr<DataLoggerPresenter> loggerPresenter;
    std::unique_ptr<ViewFixture> ui;
    GpuTimePlot *plot = nullptr;

    // A document with one logging page whose first component is a time plot over `ids`.
    static std::shared_ptr<api::HalvoranClientConfig> document(const IdList &ids, double min,
                                                               double max, int autoscale)
    {
        auto doc = std::make_shared<api::HalvoranClientConfig>();
        api::ZaziComponent *component = doc->add_logginggroups()->add_pages()->add_components();
        component->set_type(api::TimePlot);
        api::ZaziComponentTimePlot *record = component->mutable_timeplot();
        auto *reflection = record->GetReflection();
        for (int i = 0; i < ids.size(); ++i)
            reflection->SetUInt32(record, record->GetDescriptor()->FindFieldByNumber(i + 1),
                                  ids[i]);
        record->set_yaxisminimum(min);
        record->set_yaxismaximum(max);
        record->set_autoscalechannelindex(autoscale);
        return doc;
    }

    api::ZaziComponentTimePlot stored() const
    {
        auto doc = std::static_pointer_cast<api::HalvoranClientConfig>(
            ui->presenter->clientConfiguration());
        return doc->logginggroups(0).pages(0).components(0).timeplot();
    }

    static IdList slotIds(const api::ZaziComponentTimePlot &r)
    {
        return { r.channelid1(), r.channelid2(), r.channelid3(), r.channelid4(),
                 r.channelid5(), r.channelid6(), r.channelid7(), r.channelid8() };
    }

    // The page as the component loader builds it: the record's fields, 0 (and -1 for the
    // autoscale slot) while the record is not valid.
    bool loadPage(const QByteArray &properties = {})
    {
        QByteArray bindings;
        for (int i = 1; i <= 8; ++i)
            bindings += QByteArray("channelId%1: record.valid ? record.data.channelId%1 : 0\n")
                            .replace("%1", QByteArray::number(i));
        const QByteArray body = "import Zelkor 1.0\nimport Zelkor.Shell\n"
                                "Rectangle {\ncolor: Style.colorBackground\n"
                                "ConfigModel { id: record; root: config.clientRoot; path: \""
            + QByteArray(recordPath) + "\" }\nTimePlotComponent {\nobjectName: \"plot\"\n"
            + "anchors.fill: parent\n" + bindings
            + "yAxisMinimum: record.valid ? record.data.yAxisMinimum : 0\n"
              "yAxisMaximum: record.valid ? record.data.yAxisMaximum : 0\n"
              "autoScaleChannelIndex: record.valid ? record.data.autoScaleChannelIndex : -1\n"
              "path: \""
            + QByteArray(componentPath) + "\" + \".timePlot\"\n" + properties
            + "\n}\n"
              "Item { objectName: \"dragSource\"; width: 10; height: 10\n"
              "property int draggedChannelID: 0\n"
              "Drag.keys: [\"ZelkorID\"]; Drag.hotSpot.x: 5; Drag.hotSpot.y: 5 }\n"
              "}\n";
        if (!ui->load(body, QSize(1000, 900)))
            return false;
        plot = ui->find<GpuTimePlot>(QStringLiteral("plot"));
        return plot != nullptr;
    }

    QObject *quickAddPopup() const
    {
        return plot->findChild<QObject *>(QStringLiteral("quickAddPopup"));
    }

    bool openSettings()
    {
        QQuickItem *button = ui->findInScene(QStringLiteral("settingsButton"));
        if (!button)
            return false;
        ui->click(button);
        return QTest::qWaitFor([this] { return quickAddPopup()->property("opened").toBool(); })
            && ui->settle();
    }

    bool closeSettings()
    {
        ui->key(Qt::Key_Escape);
        return QTest::qWaitFor([this] { return !quickAddPopup()->property("visible").toBool(); });
    }

    // Puts the keyboard focus into the quick-add filter and types `text`.
    void typeFilter(const QString &text)
    {
        QQuickItem *filter = ui->findInScene(QStringLiteral("filter"));
        QVERIFY(filter);
        ui->click(filter);
        QTRY_VERIFY(filter->findChild<QQuickItem *>(QStringLiteral("field"))->hasActiveFocus());
        ui->typeText(text);
    }

    QQuickItem *selectedList() const { return ui->findInScene(QStringLiteral("selected")); }

    QVariantList selection() const
    {
        return plot->findChild<QObject *>(QStringLiteral("quickAddSetup"))
            ->property("selected")
            .toList();
    }

    // Hovers the selected entry in `row`, then clicks its button `name`.
    void clickEntryButton(int row, const QString &name)
    {
        const QList<QQuickItem *> entries = ViewFixture::all(selectedList(), "entry");
        QVERIFY(row < entries.size());
        QTest::mouseMove(ui->view.get(), ui->centre(entries[row]));
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = ViewFixture::findIn(entries[row], name)) != nullptr);
        // The entry makes room for the buttons the pointer shows.
        QVERIFY(ui->settle());
        ui->click(button);
    }

    // Drags the stand-in channel onto the plot and drops it.
    void dropChannel(ZelkorId::Raw id)
    {
        QQuickItem *source = ui->find<QQuickItem>(QStringLiteral("dragSource"));
        QVERIFY(source);
        source->setProperty("draggedChannelID", id);
        QQmlExpression start(qmlContext(source), source,
                             QStringLiteral("Drag.active = true; x = 300; y = 300; Drag.drop();"
                                            " Drag.active = false; x = 0; y = 0"));
        start.evaluate();
        QVERIFY2(!start.hasError(), qPrintable(start.error().toString()));
    }

    // The item of a visible combo-box entry showing `text`.
    static QQuickItem *comboEntry(QQuickItem *item, const QString &text)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (QByteArray(item->metaObject()->className()).contains("ItemDelegate")) {
            const auto texts = item->findChildren<QQuickItem *>();
            for (QQuickItem *t : texts)
                if (t->property("text").toString() == text)
                    return item;
        }
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = comboEntry(child, text))
                return found;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<TimestampMs>("TimestampMs");
        catalogue = std::make_unique<zktest::TestCatalogue>();
        QVERIFY(catalogue->addChannel(zktest::TestChannel(speed, "Speed", "km/h")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(gear, "Gear")));
        QVERIFY(catalogue->addChannel(zktest::TestChannel(rpm, "Rpm")));
        for (int n = 1; n <= 8; ++n)
            QVERIFY(catalogue->addChannel(spare(n), QStringLiteral("Spare %1").arg(n)));
        QVERIFY(catalogue->load());
        logger = std::make_unique<DataLogger>(catalogue->manager());
        loggerPresenter = std::make_unique<DataLoggerPresenter>(logger.get(), catalogue->manager());
    }
    void init()
    {
        ui = std::make_unique<ViewFixture>();
        ui->publish(QStringLiteral("channelManager"), catalogue->manager());
        ui->publish(QStringLiteral("dataLoggerPresenter"), loggerPresenter.get());
        ui->presenter->setBinaryClientConfiguration(
            document({ speed, 0, gear, 0, 0, 0, 0, 0 }, -5, 200, 2));
    }
    void cleanup()
    {
        plot = nullptr;
        ui.reset();
    }

    void recordDrivesThePlot()
    {
        QVERIFY(loadPage());
        QCOMPARE(plot->plottedIds(), (IdList { speed, 0, gear, 0, 0, 0, 0, 0 }));
        QCOMPARE(plot->valueMin(), -5.0);
        QCOMPARE(plot->valueMax(), 200.0);
        QCOMPARE(plot->autoscaleIndex(), 2);
        QCOMPARE(plot->presenter(), loggerPresenter.get());
        QVERIFY(plot->property("quickAddMode").toBool());
        QCOMPARE(plot->backgroundColor(), ui->style("colorBackground").value<QColor>());
        QCOMPARE(plot->gridlineColor(), ui->style("colorLayer5").value<QColor>());
        // The traces take the library's plot colours, slot by slot.
        const QVariantList styleColours = ui->style("colorsOnPlot").toList();
        QCOMPARE(plot->plottedColors().size(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(plot->plottedColors()[i], styleColours[i].value<QColor>());

        // A record that goes away leaves an empty plot with autoscale off.
        ui->presenter->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        QTRY_COMPARE(plot->plottedIds(), IdList(8, 0));
        QCOMPARE(plot->autoscaleIndex(), -1);
        QCOMPARE(plot->valueMax(), 0.0);
    }

    // Each close of the settings popup writes the plot's values back; any change in the
    // quick-add panel compacts the slots first.
    void closingWritesTheRecord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<IdList>("expected");
        QTest::newRow("unchanged keeps the gaps")
            << "none" << IdList { speed, 0, gear, 0, 0, 0, 0, 0 };
        QTest::newRow("add by Enter compacts")
            << "add" << IdList { speed, gear, rpm, 0, 0, 0, 0, 0 };
        QTest::newRow("remove compacts") << "remove" << IdList { gear, 0, 0, 0, 0, 0, 0, 0 };
        QTest::newRow("move down compacts") << "down" << IdList { gear, speed, 0, 0, 0, 0, 0, 0 };
        QTest::newRow("move up compacts") << "up" << IdList { gear, speed, 0, 0, 0, 0, 0, 0 };
    }

    void closingWritesTheRecord()
    {
        QFETCH(QString, action);
        QFETCH(IdList, expected);
        QVERIFY(loadPage());
        QVERIFY(openSettings());
        QCOMPARE(selection(), (QVariantList { speed, gear }));
        if (action == "add") {
            typeFilter(QStringLiteral("rpm"));
            ui->key(Qt::Key_Return);
        } else if (action == "remove") {
            clickEntryButton(0, QStringLiteral("removeButton"));
        } else if (action == "down") {
            clickEntryButton(0, QStringLiteral("moveDownButton"));
        } else if (action == "up") {
            clickEntryButton(1, QStringLiteral("moveUpButton"));
        }
        if (action != "none")
            QCOMPARE(plot->plottedIds(), expected);
        // Nothing reaches the document before the popup closes.
        QCOMPARE(slotIds(stored()), (IdList { speed, 0, gear, 0, 0, 0, 0, 0 }));

        QSignalSpy edits(ui->presenter->clientRoot(), &ConfigRoot::dataChanged);
        QVERIFY(closeSettings());
        QCOMPARE(slotIds(stored()), expected);
        QCOMPARE(stored().yaxisminimum(), -5.0);
        QCOMPARE(stored().yaxismaximum(), 200.0);
        QCOMPARE(stored().autoscalechannelindex(), 2);
        // The changed fields, in slot order, each as an edit of its own.
        QStringList paths;
        for (const QList<QVariant> &edit : edits)
            paths << edit.first().toString();
        QStringList expectedPaths;
        const IdList before { speed, 0, gear, 0, 0, 0, 0, 0 };
        for (int i = 0; i < 8; ++i)
            if (before[i] != expected[i])
                expectedPaths << QString::fromLatin1(recordPath) + ".channelId"
                        + QString::number(i + 1);
        QCOMPARE(paths, expectedPaths);
        QCOMPARE(plot->plottedIds(), expected);
    }

    // The value range and the autoscale choice of the panel reach the record on close; a
    // minimum above the maximum is refused.
    void rangeAndAutoscaleChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("stored");
        QTest::newRow("Off") << "Off" << -1;
        QTest::newRow("Channel 1") << "Channel 1" << 0;
        QTest::newRow("Channel 8") << "Channel 8" << 7;
    }

    void rangeAndAutoscaleChoice()
    {
        QFETCH(QString, choice);
        QFETCH(int, stored);
        QVERIFY(loadPage());
        QVERIFY(openSettings());
        QQuickItem *autoscale = ui->findInScene(QStringLiteral("autoscale"));
        QVERIFY(autoscale);
        QCOMPARE(autoscale->property("currentText").toString(), QStringLiteral("Channel 3"));
        ui->click(autoscale);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = comboEntry(ui->view->contentItem(), choice)) != nullptr);
        QVERIFY(ui->settle());
        ui->click(entry);
        QTRY_COMPARE(plot->autoscaleIndex(), stored);

        QQuickItem *minimum = ui->findInScene(QStringLiteral("yAxisMin"));
        QQuickItem *maximum = ui->findInScene(QStringLiteral("yAxisMax"));
        QVERIFY(minimum && maximum);
        ui->click(minimum);
        ui->typeText(QStringLiteral("300"));
        ui->key(Qt::Key_Return);
        QCOMPARE(plot->valueMin(), -5.0);
        ui->click(maximum);
        ui->typeText(QStringLiteral("250"));
        ui->key(Qt::Key_Return);
        QCOMPARE(plot->valueMax(), 250.0);
        ui->click(minimum);
        ui->typeText(QStringLiteral("-10"));
        ui->key(Qt::Key_Return);
        QCOMPARE(plot->valueMin(), -10.0);

        QVERIFY(closeSettings());
        QCOMPARE(this->stored().autoscalechannelindex(), stored);
        QCOMPARE(this->stored().yaxisminimum(), -10.0);
        QCOMPARE(this->stored().yaxismaximum(), 250.0);
        // Reopening shows the stored choice again.
        QVERIFY(openSettings());
        QCOMPARE(ui->findInScene(QStringLiteral("autoscale"))->property("currentText").toString(),
                 choice);
    }

    // Up and Down in the filter move through the matching channels, Enter adds the current one;
    // at eight channels Enter and the add buttons do nothing.
    void quickAddKeysAndLimit()
    {
        ui->presenter->setBinaryClientConfiguration(document({}, 0, 100, -1));
        QVERIFY(loadPage());
        QVERIFY(openSettings());
        typeFilter(QStringLiteral("spare"));
        QQuickItem *available = ui->findInScene(QStringLiteral("available"));
        QVERIFY(available);
        QTRY_COMPARE(available->property("count").toInt(), 8);
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Down);
        ui->key(Qt::Key_Up);
        ui->key(Qt::Key_Return);
        QCOMPARE(selection(), (QVariantList { spare(2) }));
        QTRY_COMPARE(available->property("count").toInt(), 7);
        for (int n = 0; n < 6; ++n)
            ui->key(Qt::Key_Return);
        QCOMPARE(selection().size(), 7);
        // Rpm is not among the matches: the filter text decides what Enter adds.
        QVERIFY(!selection().contains(rpm));

        // The eighth by its button; then every add button is disabled.
        QTRY_COMPARE(available->property("count").toInt(), 1);
        QList<QQuickItem *> adds = ViewFixture::all(available, "addButton");
        QCOMPARE(adds.size(), 1);
        ui->click(adds.first());
        QCOMPARE(selection().size(), 8);
        QQuickItem *filter = ui->findInScene(QStringLiteral("filter"));
        ui->click(filter);
        QTest::keyClick(ui->view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ui->view.get(), Qt::Key_Backspace);
        const int unselected = catalogue->manager()->allChannels()->rowCount() - 8;
        // An empty filter lists every channel not chosen yet.
        QTRY_COMPARE(ViewFixture::all(available, "addButton").size(), unselected);
        adds = ViewFixture::all(available, "addButton");
        for (QQuickItem *add : adds)
            QVERIFY(!add->isEnabled());
        ui->key(Qt::Key_Return);
        ui->click(adds.first());
        QCOMPARE(selection().size(), 8);

        QVERIFY(closeSettings());
        IdList expected;
        for (const QVariant &id : selection())
            expected << id.toUInt();
        QCOMPARE(slotIds(stored()), expected);
        QCOMPARE(expected.first(), spare(2));
    }

    // With an empty filter the chosen channels are hidden, and the keys never land on them.
    void emptyFilterSkipsChosenChannels()
    {
        QVERIFY(loadPage());
        QVERIFY(openSettings());
        typeFilter(QString());
        QQuickItem *available = ui->findInScene(QStringLiteral("available"));
        QVERIFY(available);
        QCOMPARE(ViewFixture::all(available, "addButton").size(),
                 catalogue->manager()->allChannels()->rowCount() - 2);
        const auto current
            = [available] { return available->property("currentItem").value<QQuickItem *>(); };
        for (int step = 0; step < 12; ++step) {
            QTRY_VERIFY(current() && !current()->property("taken").toBool());
            ui->key(step < 6 ? Qt::Key_Down : Qt::Key_Up);
        }
        QTRY_VERIFY(current() && !current()->property("taken").toBool());
        ui->key(Qt::Key_Return);
        QCOMPARE(selection().size(), 3);
        QTRY_VERIFY(current() && !current()->property("taken").toBool());
        ui->key(Qt::Key_Return);
        QCOMPARE(selection().size(), 4);
        // Adding the current entry by its button moves the current entry on as well.
        ui->click(ViewFixture::findIn(current(), QStringLiteral("addButton")));
        QCOMPARE(selection().size(), 5);
        QTRY_VERIFY(current() && !current()->property("taken").toBool());
        ui->click(ui->findInScene(QStringLiteral("filter")));
        ui->key(Qt::Key_Return);
        QCOMPARE(selection().size(), 6);
    }

    // A dropped channel fills the first empty slot at once and reaches the record at the next
    // close; with every slot taken a drop changes nothing.
    void dropFillsFirstEmptySlot()
    {
        QVERIFY(loadPage());
        dropChannel(rpm);
        QCOMPARE(plot->plottedIds(), (IdList { speed, rpm, gear, 0, 0, 0, 0, 0 }));
        // A channel the plot took is in the document at once: it outlives a restart.
        QCOMPARE(slotIds(stored()), (IdList { speed, rpm, gear, 0, 0, 0, 0, 0 }));
        for (int n = 1; n <= 5; ++n)
            dropChannel(spare(n));
        const IdList full { speed, rpm, gear, spare(1), spare(2), spare(3), spare(4), spare(5) };
        QCOMPARE(plot->plottedIds(), full);
        dropChannel(spare(6));
        QCOMPARE(plot->plottedIds(), full);

        // The plot keeps its own slots from now on, whatever the record does meanwhile.
        ui->presenter->modify(ConfigurationCommand::Edit,
                              QString::fromLatin1(recordPath) + ".channelId2", spare(7),
                              ConfigurationPresenter::Client);
        QCOMPARE(plot->plottedIds(), full);

        QVERIFY(openSettings());
        QVERIFY(closeSettings());
        QCOMPARE(slotIds(stored()), full);
    }

    // The settings button opens the quick-add popup (a press outside closes it too); without
    // settings there is no button and nothing is ever written.
    void settingsButton()
    {
        QVERIFY(loadPage());
        QQuickItem *button = ui->findInScene(QStringLiteral("settingsButton"));
        QVERIFY(button);
        QCOMPARE(button->property("toolTipText").toString(), QStringLiteral("Edit Plot Settings"));
        QSignalSpy changed(plot, SIGNAL(settingsChanged()));
        QVERIFY(openSettings());
        QObject *popup = quickAddPopup();
        QCOMPARE(popup->property("width").toDouble(), 900.0);
        QCOMPARE(popup->property("height").toDouble(), 800.0);
        QVERIFY(popup->property("modal").toBool());
        QVERIFY(!plot->findChild<QObject *>(QStringLiteral("legacyPopup"))
                     ->property("visible")
                     .toBool());
        QTest::mouseClick(ui->view.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(changed.size(), 1);

        plot->setProperty("hasSettings", false);
        QVERIFY(!button->isVisible());
        QSignalSpy edits(ui->presenter->clientRoot(), &ConfigRoot::dataChanged);
        dropChannel(rpm);
        ui->click(button);
        QTest::qWait(100);
        QVERIFY(!popup->property("visible").toBool());
        QCOMPARE(edits.size(), 0);
    }
};

QTEST_MAIN(TestTimePlotComponent)
#include "tst_timeplotcomponent.moc"
