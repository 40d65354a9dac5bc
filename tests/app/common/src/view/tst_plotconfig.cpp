/*
 * Checks that a plot configuration of axes, series lists and a flag survives the trip to JSON text
 * and back, copes with partial or unsuitable text, and reports changes through updated(). Several
 * tests use save() as a snapshot: equal text before and after means that no saved value moved. The
 * series lists are also exercised as Qt item models, where roles stand for the properties of the
 * row objects, both from C++ and from QML delegates. Rows belong to the owner passed to
 * resizeRows(), so their lifetime is tested too. Each test builds its own objects and depends on
 * no other.
 */
#include "plotconfig.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Text that does not parse gives an empty object here, so a broken save() shows up as failed
// comparisons in the caller.
QJsonObject saved(const PlotConfig &config)
{
    return QJsonDocument::fromJson(config.save().toUtf8()).object();
}

// The reverse of saved(): turns a hand-built object into text for load(). A local variable named
// text, as in roundTrip(), hides this function.
QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

} // namespace

class TestPlotConfig : public QObject
{
    Q_OBJECT

private slots:
    void newConfigurationSaves()
    {
        PlotConfig config;
        const QJsonObject json = saved(config);
        // keys() returns the names sorted, so this list is alphabetical whatever order save()
        // writes. A new saved member has to be added here.
        QCOMPARE(json.keys(),
                 (QStringList { "scaleAllYSeriesOffFirstChannel", "xAxis", "xSeries", "yAxis",
                                "ySeries", "zAxis", "zSeries" }));
        // A new configuration has one x row, eight y rows and no z rows. The x and y counts are
        // fixed, as wrongRowCounts() shows, while the z list takes any length.
        QCOMPARE(json["xSeries"].toArray().size(), 1);
        QCOMPARE(json["xSeries"].toArray()[0].toObject()["tag"].toString(), "xSeries");
        QCOMPARE(json["ySeries"].toArray().size(), 8);
        for (const QJsonValue row : json["ySeries"].toArray())
            QCOMPARE(row.toObject()["tag"].toString(), "ySeries");
        QVERIFY(json["zSeries"].toArray().isEmpty());
        const QJsonObject axis = json["yAxis"].toObject();
        // partialText() relies on these defaults of 10 and 5 to show that unsuitable members leave
        // an axis alone.
        QCOMPARE(axis["majorDivisions"].toInt(), 10);
        QCOMPARE(axis["minorDivisions"].toInt(), 5);
        QCOMPARE(axis["isVisible"].toBool(), true);
        QCOMPARE(axis["additionalScaleVisible"].toBool(), true);
        const QJsonObject row = json["ySeries"].toArray()[3].toObject();
        // One member for each property of a row, the same 19 that roles() expects as model roles.
        QCOMPARE(row.keys().size(), 19);
        QCOMPARE(row["decPlaces"].toInt(), 3);
        QCOMPARE(row["displayMax"].toDouble(), 100.0);
        QCOMPARE(row["referenceLineMax"].toDouble(), 100.0);
        QVERIFY(row["displayColor"].isString());
        QVERIFY(row["referenceLineMinVisible"].isBool());
        // Indented with four spaces, and the title is not part of the layout.
        config.set_title("Brakes");
        QVERIFY(config.save().contains("\n    \"scaleAllYSeriesOffFirstChannel\": false"));
        QVERIFY(!config.save().contains("Brakes"));
    }

    // Changes a sample of axis, row, list length and flag values away from their defaults, so that
    // a member lost on the way back would show up as a default.
    void roundTrip()
    {
        PlotConfig config;
        config.xAxis()->set_majorDivisions(4);
        config.zAxis()->set_isVisible(false);
        config.getXSeriesConfig(0)->set_seriesId(0x01000090);
        config.getXSeriesConfig(0)->set_additionalScaleName("Distance");
        config.getYSeriesConfig(7)->set_displayColor("#ff8000");
        config.getYSeriesConfig(7)->set_displayMin(-2.5);
        config.zSeries()->resizeRows(3, &config);
        config.set_scaleAllYSeriesOffFirstChannel(true);
        const QString text = config.save();

        PlotConfig copy;
        QVERIFY(copy.load(text));
        // Equal text covers all saved members at once. The direct checks below add what this
        // cannot show: a member that save() leaves out would be missing from both texts and still
        // compare equal.
        QCOMPARE(copy.save(), text);
        QCOMPARE(copy.zSeries()->rowCount(), 3);
        QCOMPARE(copy.getYSeriesConfig(7)->displayMin(), -2.5);
        QCOMPARE(copy.scaleAllYSeriesOffFirstChannel(), true);
    }

    // Lists of the wrong length are not this plot's; the rest of the text still applies.
    void wrongRowCounts_data()
    {
        QTest::addColumn<int>("xRows");
        QTest::addColumn<int>("yRows");
        QTest::addColumn<bool>("xApplied");
        QTest::addColumn<bool>("yApplied");
        // The lengths that fit are 1 for x and 8 for y. Each case gets one list wrong and the
        // other right, which shows that the lists are judged separately and that one bad list does
        // not block the other.
        QTest::newRow("7 y rows") << 1 << 7 << true << false;
        QTest::newRow("9 y rows") << 1 << 9 << true << false;
        QTest::newRow("2 x rows") << 2 << 8 << false << true;
        QTest::newRow("0 x rows") << 0 << 8 << false << true;
    }

    void wrongRowCounts()
    {
        QFETCH(int, xRows);
        QFETCH(int, yRows);
        QFETCH(bool, xApplied);
        QFETCH(bool, yApplied);
        // The id 77 serves as a marker: a row that carries it after the load was written from the
        // text, and a row without it was left alone.
        const auto rows = [](int n) {
            QJsonArray array;
            for (int i = 0; i < n; ++i)
                array.append(QJsonObject { { "seriesId", 77 } });
            return array;
        };
        PlotConfig config;
        const QJsonObject json {
            { "xSeries", rows(xRows) },
            { "ySeries", rows(yRows) },
            { "zSeries", rows(2) },
            { "yAxis", QJsonObject { { "majorDivisions", 3 } } },
            { "scaleAllYSeriesOffFirstChannel", true },
        };
        // load() still returns true: a list of the wrong length is skipped, not treated as an
        // error.
        QVERIFY(config.load(text(json)));
        // Comparing the two booleans checks both directions: the marker must be there when the
        // list applies and must be absent when it does not.
        QCOMPARE(config.getXSeriesConfig(0)->seriesId() == 77, xApplied);
        QCOMPARE(config.xSeries()->rowCount(), 1);
        QCOMPARE(config.ySeries()->rowCount(), 8);
        // All eight rows are checked because a list of 7 or 9 must not be applied in part, not
        // even to the rows that have a counterpart in the text.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(config.getYSeriesConfig(i)->seriesId() == 77, yApplied);
        QCOMPARE(config.yAxis()->majorDivisions(), 3u);
        QCOMPARE(config.zSeries()->rowCount(), 2);
        QCOMPARE(config.scaleAllYSeriesOffFirstChannel(), true);
    }

    // Named members change, the rest of a row keeps its values (its tag included); a missing
    // "zSeries" empties the z list; members of the wrong type count as absent.
    void partialText()
    {
        PlotConfig config;
        // The two z rows, the red x row and the true flag are set first so that being emptied,
        // kept or reset can be told apart from the defaults.
        config.zSeries()->resizeRows(2, &config);
        config.getXSeriesConfig(0)->set_displayColor("red");
        config.set_scaleAllYSeriesOffFirstChannel(true);
        // The "ySeries" array has the required eight elements, so the list as a whole is accepted
        // and each element is then judged by itself. In "yAxis" the unusable "minorDivisions" does
        // not stop the "isVisible" beside it from being applied.
        const QJsonObject json {
            { "xSeries", QJsonArray { QJsonObject { { "seriesId", 145 } } } },
            { "xAxis", QJsonArray { 1, 2 } },
            { "yAxis", QJsonObject { { "minorDivisions", "many" }, { "isVisible", false } } },
            { "ySeries", QJsonArray { 1, 2, 3, 4, 5, 6, 7, QJsonObject { { "decPlaces", 1 } } } },
            { "scaleAllYSeriesOffFirstChannel", "yes" },
        };
        QVERIFY(config.load(text(json)));
        PlotSeriesConfig *x = config.getXSeriesConfig(0);
        QCOMPARE(x->seriesId(), 145u);
        QCOMPARE(x->tag(), "xSeries");
        QCOMPARE(x->displayColor(), "red");
        QCOMPARE(config.xAxis()->majorDivisions(), 10u);
        QCOMPARE(config.yAxis()->minorDivisions(), 5u);
        QCOMPARE(config.yAxis()->isVisible(), false);
        // Elements that are not objects leave their rows as they were.
        QCOMPARE(config.getYSeriesConfig(0)->tag(), "ySeries");
        QCOMPARE(config.getYSeriesConfig(7)->decPlaces(), 1u);
        QCOMPARE(config.zSeries()->rowCount(), 0);
        // The flag behaves differently from the axis and row members: with "yes" counting as
        // absent, it falls back to false and does not keep its earlier true.
        QCOMPARE(config.scaleAllYSeriesOffFirstChannel(), false);
    }

    // load() accepts nothing but a JSON object at the top level, so the well-formed "[]" is
    // refused just like text that does not parse. The truncated case lacks one closing brace.
    void refusedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("array") << QStringLiteral("[]");
        QTest::newRow("not JSON") << QStringLiteral("xAxis: 3");
        QTest::newRow("truncated") << QStringLiteral("{\"xAxis\": {\"majorDivisions\": 3}");
        QTest::newRow("number") << QStringLiteral("12");
    }

    void refusedText()
    {
        QFETCH(QString, text);
        PlotConfig config;
        // A load that went ahead without a "zSeries" member would empty this list, so the row
        // makes an unwanted change visible in the saved text.
        config.zSeries()->resizeRows(1, &config);
        const QString before = config.save();
        QSignalSpy updated(&config, &PlotConfig::updated);
        QSignalSpy reset(config.zSeries(), &QAbstractItemModel::modelReset);
        QVERIFY(!config.load(text));
        QCOMPARE(config.save(), before);
        // A refused load must also be silent: no update for the plots and no reset for views on
        // the z list.
        QCOMPARE(updated.count(), 0);
        QCOMPARE(reset.count(), 0);
    }

    // Which changes reach the plots through updated().
    void updatedSignal_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("emits");
        QTest::newRow("axis major divisions") << "major" << true;
        QTest::newRow("axis minor divisions") << "minor" << true;
        QTest::newRow("axis visibility") << "visible" << true;
        QTest::newRow("axis second scale") << "axisScale" << false;
        QTest::newRow("flag") << "flag" << true;
        QTest::newRow("title") << "title" << false;
        QTest::newRow("row through the model") << "modelRow" << true;
        // Writing to the row object bypasses the model, and the configuration hears nothing of it.
        // Code that does so has to call notifyPlotsOfChange() itself, which is the "on request"
        // case.
        QTest::newRow("row object directly") << "directRow" << false;
        QTest::newRow("model reset") << "reset" << false;
        QTest::newRow("on request") << "notify" << true;
        QTest::newRow("replacement axis") << "newAxis" << true;
        // An axis that set_yAxis() has swapped out stays connected, so a change to it still emits
        // updated().
        QTest::newRow("replaced axis") << "oldAxis" << true;
    }

    void updatedSignal()
    {
        QFETCH(QString, change);
        QFETCH(bool, emits);
        PlotConfig config;
        PlotAxisConfig replacement;
        // Kept for the "oldAxis" case, which writes to this axis after it has been replaced;
        // set_yAxis() must therefore not delete it.
        PlotAxisConfig *original = config.yAxis();
        if (change == "newAxis" || change == "oldAxis")
            config.set_yAxis(&replacement);
        // The spy starts after the axis swap, so a signal from the swap itself cannot be mistaken
        // for one from the change under test.
        QSignalSpy updated(&config, &PlotConfig::updated);
        if (change == "major")
            config.xAxis()->set_majorDivisions(3);
        else if (change == "minor")
            config.yAxis()->set_minorDivisions(2);
        else if (change == "visible")
            config.zAxis()->set_isVisible(false);
        else if (change == "axisScale")
            config.xAxis()->set_additionalScaleVisible(false);
        else if (change == "flag")
            config.set_scaleAllYSeriesOffFirstChannel(true);
        else if (change == "title")
            config.set_title("t");
        else if (change == "modelRow")
            QVERIFY(config.ySeries()->setRowRoleData(2, 4, "decPlaces"));
        else if (change == "directRow")
            config.getYSeriesConfig(2)->set_decPlaces(4);
        else if (change == "reset")
            config.ySeries()->resizeRows(8, &config);
        else if (change == "notify")
            config.notifyPlotsOfChange();
        else if (change == "newAxis")
            replacement.set_majorDivisions(2);
        else if (change == "oldAxis")
            original->set_majorDivisions(2);
        // Asks just whether the signal came, not how often; loadEmitsUpdated() is the test that
        // counts.
        QCOMPARE(updated.count() > 0, emits);
    }

    void loadEmitsUpdated()
    {
        PlotConfig config;
        QSignalSpy updated(&config, &PlotConfig::updated);
        QSignalSpy flag(&config, &PlotConfig::scaleAllYSeriesOffFirstChannelChanged);
        // The flag is false already, so its own signal stays silent. The single updated() comes
        // from the load itself, which emits even when no value changed.
        QVERIFY(config.load(R"({"scaleAllYSeriesOffFirstChannel": false})"));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(flag.count(), 0);
        QVERIFY(config.load(R"({"xAxis": {"majorDivisions": 2}})"));
        QCOMPARE(updated.count(), 3); // the axis forwards its own, then the load's
    }

    void seriesAccess()
    {
        PlotConfig config;
        // An index outside the list gives null and not a failure: x accepts 0 alone, y accepts 0
        // to 7.
        QCOMPARE(config.getXSeriesConfig(-1), nullptr);
        QCOMPARE(config.getXSeriesConfig(1), nullptr);
        QVERIFY(config.getYSeriesConfig(7));
        QCOMPARE(config.getYSeriesConfig(8), nullptr);
        QCOMPARE(config.getYSeriesConfig(0)->parent(), &config);
        // Null lists and axes set from outside give nothing, and load skips them.
        config.set_ySeries(nullptr);
        config.set_xAxis(nullptr);
        QCOMPARE(config.getYSeriesConfig(0), nullptr);
        // Both directions run with the null members in place: save() has to write text without
        // them, and load() has to accept that text.
        QVERIFY(config.load(config.save()));
        // Either form of a missing list will do, no member at all or an empty array.
        QVERIFY(!saved(config).contains("ySeries") || saved(config)["ySeries"].toArray().isEmpty());
    }

    // Role numbers follow the row type's own properties; role names are the property names.
    void roles_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("name");
        // Role numbers start at 256, the value of Qt::UserRole, and 19 properties take them up to
        // 256 + 18 = 274.
        QTest::newRow("first") << 256 << QByteArray("seriesId");
        QTest::newRow("decimals") << 260 << QByteArray("decPlaces");
        QTest::newRow("tag") << 261 << QByteArray("tag");
        QTest::newRow("last") << 274 << QByteArray("additionalScaleUnits");
    }

    void roles()
    {
        QFETCH(int, role);
        QFETCH(QByteArray, name);
        PlotConfig config;
        const QHash<int, QByteArray> names = config.ySeries()->roleNames();
        QCOMPARE(names.size(), 19);
        QCOMPARE(names.value(role), name);
        // Gives row 1 a tag unlike that of its neighbours, so that reading the wrong row would
        // fail in the tag case.
        config.getYSeriesConfig(1)->set_tag("t1");
        const QVariant expected = config.getYSeriesConfig(1)->property(name);
        // Reading by role number and reading by role name must both agree with the property of the
        // row object.
        QCOMPARE(config.ySeries()->data(config.ySeries()->index(1), role), expected);
        QCOMPARE(config.ySeries()->getRowRoleData(1, QString::fromLatin1(name)), expected);
        QVERIFY(config.ySeries()->flags(config.ySeries()->index(1)).testFlag(Qt::ItemIsEditable));
    }

    void refusedRolesAndRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::newRow("role 255") << 0 << 255;
        QTest::newRow("display role") << 0 << int(Qt::DisplayRole);
        // 256 + 19 = 275 is the first number after the last role, 274. Likewise row 8 is the first
        // after the last row, 7.
        QTest::newRow("past the roles") << 0 << 256 + 19;
        QTest::newRow("row past the end") << 8 << 256;
        QTest::newRow("negative row") << -1 << 256;
    }

    void refusedRolesAndRows()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        PlotConfig config;
        PlotSeriesConfigs *list = config.ySeries();
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        const QModelIndex index = list->index(row, 0);
        QVERIFY(!list->data(index, role).isValid());
        QVERIFY(!list->setData(index, 1, role));
        // A refused role has no entry in roleNames(), which leaves the name empty, so an unknown
        // name stands in for it below. In the two bad-row cases role 256 gives "seriesId", a valid
        // name, and the row alone is the reason for refusal.
        const QString name = QString::fromLatin1(list->roleNames().value(role));
        QVERIFY(!list->getRowRoleData(row, name.isEmpty() ? "nosuchrole" : name).isValid());
        QVERIFY(!list->setRowRoleData(row, 1, name.isEmpty() ? "nosuchrole" : name));
        QCOMPARE(changed.count(), 0);
    }

    // A write through the model changes the row and says so; a value the property does not take
    // changes nothing.
    void writesThroughTheModel_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("decimals") << "decPlaces" << QVariant(5) << true;
        QTest::newRow("decimals from text") << "decPlaces" << QVariant("seven") << false;
        QTest::newRow("colour") << "displayColor" << QVariant("#00ff00") << true;
        QTest::newRow("range") << "displayMin" << QVariant(-3.5) << true;
        QTest::newRow("unknown role") << "nothing" << QVariant(1) << false;
    }

    void writesThroughTheModel()
    {
        QFETCH(QString, role);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        PlotConfig config;
        PlotSeriesConfigs *list = config.ySeries();
        // Watches the model for as long as the test runs and reports any breach of Qt's item model
        // rules as a test failure.
        QAbstractItemModelTester tester(list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(list, &QAbstractItemModel::dataChanged);
        QSignalSpy requested(list, &ListModelSignals::changeRequested);
        const QString before = config.save();
        QCOMPARE(list->setRowRoleData(0, value, role), accepted);
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        // A write made through setRowRoleData() takes effect at once and is not announced as a
        // request.
        QCOMPARE(requested.count(), 0);
        if (accepted) {
            // Compared with the property and not with the value passed in, since the property has
            // a type of its own: decPlaces is unsigned, while the test passes a signed 5.
            QCOMPARE(list->getRowRoleData(0, role),
                     QVariant(config.getYSeriesConfig(0)->property(role.toLatin1().constData())));
            // The third argument of dataChanged() is the list of changed roles. Qt takes an empty
            // list to mean that all roles may have changed, so views reread the whole row.
            QVERIFY(changed.first().at(2).value<QList<int>>().isEmpty());
        } else {
            QCOMPARE(config.save(), before);
        }
    }

    void modelTesterOverResizes()
    {
        PlotConfig config;
        QAbstractItemModelTester tester(config.zSeries(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        config.zSeries()->resizeRows(4, &config);
        // A QPointer turns null when its object is deleted, which proves that shrinking the list
        // deletes the dropped rows and does not merely forget them.
        QPointer<PlotSeriesConfig> dropped = config.zSeries()->at(3);
        config.zSeries()->resizeRows(2, &config);
        QVERIFY(dropped.isNull());
        // Loading has to grow the list from two rows to three while the tester watches; the empty
        // objects add rows without naming any values.
        QVERIFY(config.load(R"({"zSeries": [{"seriesId": 1}, {}, {}]})"));
        QCOMPARE(config.zSeries()->rowCount(), 3);
        QCOMPARE(config.zSeries()->at(0)->seriesId(), 1u);
        QVERIFY(config.zSeries()->removeRow(0));
        QCOMPARE(config.zSeries()->rowCount(), 2);
    }

    // Rows deleted with their owner before the list leave the list without dangling rows.
    void ownerGoesFirst()
    {
        PlotSeriesConfigs list;
        auto owner = std::make_unique<QObject>();
        // The rows become children of owner, so resetting owner deletes them while the list still
        // exists.
        list.resizeRows(2, owner.get());
        owner.reset();
        QCOMPARE(list.at(0), nullptr);
        QVERIFY(!list.data(list.index(0), 256).isValid());
        // Emptying the list afterwards must cope with rows that are already gone and not delete
        // them again.
        list.resizeRows(0, nullptr);
    }

    // QML delegates read and write rows by role name, and call the slots by name.
    void qmlDelegates()
    {
        QQmlEngine engine;
        PlotConfig config;
        config.getYSeriesConfig(2)->set_nameOverride("Brake");
        // Must be set before create(), because the Repeater looks up plotConfig while the
        // component is being built.
        engine.rootContext()->setContextProperty("plotConfig", &config);
        QQmlComponent component(&engine);
        // The Repeater makes one delegate for each y row. On completion each delegate records its
        // nameOverride, and the one at index 4 writes decPlaces through its model object, so reads
        // and writes by role both happen before create() returns.
        component.setData(R"(
import QtQuick
Item {
    property var names: []
    Repeater {
        id: rows
        model: plotConfig.ySeries
        delegate: Item {
            required property int index
            required property string nameOverride
            required property var model
            Component.onCompleted: {
                names.push(nameOverride)
                if (index === 4)
                    model.decPlaces = 6
            }
        }
    }
    function readBySlot() { return plotConfig.ySeries.getRowRoleData(2, "nameOverride") }
    function writeBySlot() { return plotConfig.ySeries.setRowRoleData(5, 1.5, "displayMin") }
}
)",
                          QUrl("qrc:/tst/Rows.qml"));
        // Declared after the engine and the configuration, so it is destroyed before them and the
        // delegates do not outlive the model they use.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        const QStringList names = root->property("names").toStringList();
        QCOMPARE(names.size(), 8);
        // Names are added as delegates complete, so finding "Brake" at position 2 also relies on
        // them completing in row order.
        QCOMPARE(names.at(2), "Brake");
        QCOMPARE(config.getYSeriesConfig(4)->decPlaces(), 6u);
        QVariant read;
        // Functions written in QML without type annotations return a QVariant, so the return
        // argument has to be declared as one.
        QMetaObject::invokeMethod(root.get(), "readBySlot", Q_RETURN_ARG(QVariant, read));
        QCOMPARE(read.toString(), "Brake");
        QVariant wrote;
        QMetaObject::invokeMethod(root.get(), "writeBySlot", Q_RETURN_ARG(QVariant, wrote));
        QVERIFY(wrote.toBool());
        QCOMPARE(config.getYSeriesConfig(5)->displayMin(), 1.5);
    }
};

// QTEST_MAIN creates the application object that the QML engine in qmlDelegates() needs.
QTEST_MAIN(TestPlotConfig)
#include "tst_plotconfig.moc"
