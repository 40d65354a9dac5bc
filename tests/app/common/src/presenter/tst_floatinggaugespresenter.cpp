/*
 * Checks the presenter's list of gauge records, kept as maps, along three routes: calls from
 * script, direct C++ calls, and JSON text going out and in. The tests rest on two signals that
 * mean different things: gaugesModified reports an edit, while gaugesChanged reports that the list
 * itself differs. Loading text therefore emits the second without the first. Ids come from a
 * counter that edits move forward and that loading sets anew from the ids it finds. Signal spies
 * are created after the setup calls, so that their counts cover just the step under test.
 */
#include "floatinggaugespresenter.h"

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

// The presenter as the views reach it: calls made from JavaScript in a real QML engine, so that
// arrays and objects arrive as they do from QML.
class TestFloatingGaugesPresenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<FloatingGaugesPresenter> presenter;

    // Runs one expression against the global p. A script error is logged and returned as an error
    // value rather than ending the test, so calls whose result is dropped show a mistake just as a
    // warning and through the checks that follow.
    QJSValue js(const QString &code)
    {
        const QJSValue result = engine->evaluate(code);
        if (result.isError())
            qWarning() << code << result.toString();
        return result;
    }
    // Takes a position in the list, not a gauge id: after the first addGauge(), id 1 is at index
    // 0. The map is a copy, so changing it leaves the presenter as it was.
    QVariantMap gauge(int index) const { return presenter->gauges().at(index).toMap(); }

private slots:
    // Runs before each test function and each data row, so every case begins with an empty list
    // and its first new gauge gets id 1.
    void init()
    {
        engine = std::make_unique<QQmlEngine>();
        presenter = std::make_unique<FloatingGaugesPresenter>();
        // newQObject() gives an object without a parent to the JavaScript side unless ownership
        // was set before. Without this line both the garbage collector and the unique_ptr could
        // delete the presenter.
        QJSEngine::setObjectOwnership(presenter.get(), QJSEngine::CppOwnership);
        engine->globalObject().setProperty("p", engine->newQObject(presenter.get()));
    }
    void cleanup()
    {
        // The engine goes first, while the object behind its global p still exists.
        engine.reset();
        presenter.reset();
    }

    // The first gauge sits at 100, 100 and the third at 120, 200. The return values 1, 2 and 3 are
    // the ids, and one added gauge emits both signals once.
    void newGaugesTakeDefaultsAndStepDiagonally()
    {
        QSignalSpy changed(presenter.get(), &FloatingGaugesPresenter::gaugesChanged);
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        QCOMPARE(js("p.addGauge()").toInt(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(modified.size(), 1);
        const QVariantMap first = gauge(0);
        QCOMPARE(first.value("x").toDouble(), 100.0);
        QCOMPARE(first.value("y").toDouble(), 100.0);
        QCOMPARE(first.value("gaugeType").toString(), "bar");
        QCOMPARE(first.value("barDirection").toString(), "ltr");
        QCOMPARE(first.value("gaugeWidth").toInt(), 260);
        QCOMPARE(first.value("gaugeHeight").toInt(), 44);
        QCOMPARE(first.value("gaugeOpacity").toDouble(), 0.9);
        QCOMPARE(first.value("maxValue").toDouble(), 100.0);
        QCOMPARE(first.value("startAngle").toDouble(), -135.0);
        QCOMPARE(first.value("endAngle").toDouble(), 135.0);
        QCOMPARE(first.value("forceNormalize").typeId(), QMetaType::Double);
        QCOMPARE(first.value("locked").toBool(), false);
        QCOMPARE(first.value("colorBands").toList(), FloatingGaugesPresenter::defaultColorBands());
        // Pins the whole set of default keys. A key added to or dropped from a new gauge fails
        // here even if no line above names it.
        QCOMPARE(first.size(), 23);
        QCOMPARE(js("p.addGauge()").toInt(), 2);
        QCOMPARE(js("p.addGauge()").toInt(), 3);
        QCOMPARE(gauge(2).value("x").toDouble(), 120.0);
        QCOMPARE(gauge(2).value("y").toDouble(), 200.0);
        // Reading from JavaScript gives the records as objects.
        QCOMPARE(js("p.gauges[2].colorBands[1].color").toString(), "#ffb300");
    }

    // The copy is moved by 50 both ways, from 120, 200 to 170, 250, gets its own id and is
    // unlocked although the original is locked.
    void cloneCopiesOffsetAndUnlocked()
    {
        const int id = presenter->addGauge();
        presenter->setGaugeProperties(id,
                                      { { "x", 120 },
                                        { "y", 200 },
                                        { "locked", true },
                                        { "label", "Oil" },
                                        { "custom", "kept" } });
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        const int copy = js(QStringLiteral("p.cloneGauge(%1)").arg(id)).toInt();
        QCOMPARE(copy, 2);
        QCOMPARE(modified.size(), 1);
        QVariantMap original = gauge(0);
        QVariantMap cloned = gauge(1);
        QCOMPARE(cloned.value("x").toDouble(), 170.0);
        QCOMPARE(cloned.value("y").toDouble(), 250.0);
        // The original was given x as an int, 120, so this shows that the offset position is
        // stored as a double.
        QCOMPARE(cloned.value("x").typeId(), QMetaType::Double);
        QCOMPARE(cloned.value("locked").toBool(), false);
        QCOMPARE(cloned.value("id").toInt(), 2);
        // These four keys are the permitted differences. With them taken out, comparing the whole
        // maps proves that the rest was copied, including the label and the unknown key "custom".
        for (const char *key : { "x", "y", "locked", "id" }) {
            original.remove(key);
            cloned.remove(key);
        }
        QCOMPARE(cloned, original);

        // Ids are never reused, also after a removal.
        presenter->removeGauge(copy);
        // Ids 1 and 2 were given out and 2 was removed. The next id is 3 even though just one
        // gauge is left.
        QCOMPARE(presenter->addGauge(), 3);
    }

    // An id that no gauge has makes cloneGauge() return -1 and turns the other edits into no-ops.
    // Neither signal may fire, since listeners would otherwise react to an edit that did not
    // happen.
    void editsOfUnknownIdsChangeNothing()
    {
        presenter->addGauge();
        QSignalSpy changed(presenter.get(), &FloatingGaugesPresenter::gaugesChanged);
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        QCOMPARE(js("p.cloneGauge(99)").toInt(), -1);
        js("p.removeGauge(99)");
        js("p.setGaugeProperty(99, 'label', 'x')");
        js("p.setGaugeProperties(99, { label: 'x' })");
        QCOMPARE(changed.size(), 0);
        QCOMPARE(modified.size(), 0);
        QCOMPARE(presenter->gauges().size(), 1);
    }

    // Every edit of an existing gauge emits gaugesModified, even if it stores what was there. The
    // counts run on through the test: modified reaches 1, 2, 3 and 4, while changed stays at 0 for
    // the first two edits and then reaches 1 and 2.
    void signalsOfEachEdit()
    {
        presenter->addGauge();
        QSignalSpy changed(presenter.get(), &FloatingGaugesPresenter::gaugesChanged);
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        // The stored value again: saved, but the list did not change.
        js("p.setGaugeProperty(1, 'gaugeType', 'bar')");
        QCOMPARE(modified.size(), 1);
        QCOMPARE(changed.size(), 0);
        // A number of another type but equal value is no change of the list either.
        js("p.setGaugeProperty(1, 'gaugeWidth', 260.0)");
        QCOMPARE(changed.size(), 0);
        // Three keys in one call count as one edit, so each signal rises by one and not by three.
        js("p.setGaugeProperties(1, { label: 'Speed', maxValue: 300, newKey: true })");
        QCOMPARE(modified.size(), 3);
        QCOMPARE(changed.size(), 1);
        // The signal carries the new list as its first argument. Reading the label from there
        // shows that the list was updated before the signal went out.
        QCOMPARE(changed.last().first().toList().first().toMap().value("label").toString(),
                 "Speed");
        QCOMPARE(gauge(0).value("newKey").toBool(), true);
        js("p.removeGauge(1)");
        QCOMPARE(modified.size(), 4);
        QCOMPARE(changed.size(), 2);
        QVERIFY(presenter->gauges().isEmpty());
    }

    // Arrays and objects from script can reach C++ wrapped as QJSValue. They have to be unwrapped
    // before they are stored, or the type checks here and the JSON text would no longer hold.
    void javascriptValuesAreStoredPlain()
    {
        presenter->addGauge();
        js("p.setGaugeProperty(1, 'colorBands', [{ color: '#112233', threshold: 5 }, "
           "{ color: '#445566', threshold: 7.5 }])");
        const QVariant bands = gauge(0).value("colorBands");
        QCOMPARE(bands.typeId(), QMetaType::QVariantList);
        QCOMPARE(bands.toList().size(), 2);
        QCOMPARE(bands.toList().at(1).typeId(), QMetaType::QVariantMap);
        QCOMPARE(bands.toList().at(1).toMap().value("threshold").toDouble(), 7.5);
        // An object inside a list inside an object: the conversion has to go down through every
        // level, not just the outermost one.
        js("p.setGaugeProperties(1, { nested: { list: [1, { deep: 'x' }] } })");
        const QVariant nested = gauge(0).value("nested");
        QCOMPARE(nested.typeId(), QMetaType::QVariantMap);
        const QVariantList list = nested.toMap().value("list").toList();
        QCOMPARE(list.at(1).typeId(), QMetaType::QVariantMap);
        // Whole numbers are written without a fraction, 5 and not 5.0, while 7.5 keeps its digits.
        QVERIFY(presenter->toJsonString().contains(
            "\"colorBands\":[{\"color\":\"#112233\",\"threshold\":5},{\"color\":\"#445566\","
            "\"threshold\":7.5}]"));
        QVERIFY(presenter->toJsonString().contains("\"nested\":{\"list\":[1,{\"deep\":\"x\"}]}"));
    }

    // The text is a stable form: what was written can be loaded by another presenter and written
    // again with the same characters.
    void jsonIsCompactSortedAndRoundTrips()
    {
        QCOMPARE(presenter->toJsonString(), "[]");
        presenter->addGauge();
        presenter->addGauge();
        presenter->setGaugeProperties(2, { { "label", "Öl \"temp\"" }, { "gaugeType", "radial" } });
        const QString json = presenter->toJsonString();
        QVERIFY(!json.contains(' ') || json.contains("\\\"temp"));
        QVERIFY(!json.contains('\n'));
        // Keys come in sorted order, so barDirection leads although id may seem the natural first
        // key. There are no blanks between the tokens.
        QVERIFY(json.startsWith("[{\"barDirection\":\"ltr\",\"channelId\":0,\"colorBands\":"));
        const QVariantList before = presenter->gauges();

        FloatingGaugesPresenter other;
        QSignalSpy modified(&other, &FloatingGaugesPresenter::gaugesModified);
        QSignalSpy changed(&other, &FloatingGaugesPresenter::gaugesChanged);
        // Loading replaces the list in one step, hence one gaugesChanged for two gauges and no
        // gaugesModified, which would mark freshly loaded data as edited.
        other.fromJsonString(json);
        QCOMPARE(modified.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(other.toJsonString(), json);
        QCOMPARE(other.gauges().size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QVariantMap a = before.at(i).toMap();
            const QVariantMap b = other.gauges().at(i).toMap();
            QCOMPARE(b.keys(), a.keys());
            // QVariant compares numbers by value, so an int that comes back from JSON as a wider
            // integer type still counts as equal. The key is passed along to name the field that
            // differs.
            for (const QString &key : a.keys())
                QVERIFY2(a.value(key) == b.value(key), qPrintable(key));
        }
        QCOMPARE(other.addGauge(), 3);
        // Loading the same text again changes nothing.
        FloatingGaugesPresenter third;
        third.fromJsonString(json);
        // Attached after the first load, so it sees just the repeated one.
        QSignalSpy thirdChanged(&third, &FloatingGaugesPresenter::gaugesChanged);
        third.fromJsonString(json);
        QCOMPARE(thirdChanged.size(), 0);
    }

    // Values chosen for the places where a JSON writer can go astray. The four UTF-8 bytes form
    // one character that needs two UTF-16 units, 1 << 40 does not fit in 32 bits, and NaN and
    // infinity have no JSON number and become null. The nested maps are listed out of key order to
    // test sorting, and the URL holds a blank that must be encoded.
    void jsonTextMatchesQtsWriter_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("quotes and escapes") << QVariant("a\"b\\c\n\t\r\b\f\x01/");
        QTest::newRow("non-ascii") << QVariant(QString::fromUtf8("Öl ✓ \xF0\x9F\x8F\x81"));
        QTest::newRow("integers") << QVariant(QVariantList { 0, -7, qlonglong(1) << 40, 3u });
        QTest::newRow("doubles") << QVariant(QVariantList { 0.1, -2.5e-7, 1e300, 100.0 });
        QTest::newRow("not finite") << QVariant(QVariantList { qQNaN(), qInf() });
        QTest::newRow("nested") << QVariant(
            QVariantMap { { "z", QVariantList { QVariantMap { { "b", true }, { "a", false } } } },
                          { "A", QVariant() } });
        QTest::newRow("other type") << QVariant(QUrl("http://x/y z"));
        QTest::newRow("string list") << QVariant(QStringList { "a", "b" });
    }
    // Qt's own compact writer serves as the reference for the same record, built key by key from
    // the stored map.
    void jsonTextMatchesQtsWriter()
    {
        QFETCH(QVariant, value);
        presenter->addGauge();
        presenter->setGaugeProperty(1, "value", value);
        const QString ours = presenter->toJsonString();
        QJsonArray array;
        QJsonObject object;
        const QVariantMap gauge = presenter->gauges().first().toMap();
        for (auto it = gauge.cbegin(); it != gauge.cend(); ++it)
            object.insert(it.key(), QJsonValue::fromVariant(it.value()));
        array.append(object);
        const QString qts = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
        // Compared first as parsed documents and then as text. A failure here means that the
        // content differs, while a failure on the next line alone means that just the spelling
        // does, such as key order, escapes or number format.
        QCOMPARE(QJsonDocument::fromJson(ours.toUtf8()), QJsonDocument::fromJson(qts.toUtf8()));
        QCOMPARE(ours, qts);
    }

    void textThatIsNoArrayKeepsTheGauges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("does not parse") << "[{\"id\": 1";
        QTest::newRow("empty") << "";
        QTest::newRow("object") << "{\"id\": 1}";
        QTest::newRow("number") << "5";
    }
    // Text that does not parse, or whose top level is not an array, is ignored as a whole: the
    // gauge stays, no signal fires and the counter goes on to 2.
    void textThatIsNoArrayKeepsTheGauges()
    {
        QFETCH(QString, text);
        presenter->addGauge();
        QSignalSpy changed(presenter.get(), &FloatingGaugesPresenter::gaugesChanged);
        presenter->fromJsonString(text);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(presenter->gauges().size(), 1);
        QCOMPARE(presenter->addGauge(), 2);
    }

    // Unlike removing gauges one by one, loading an empty array starts the ids again at 1. It is
    // valid input, not a failed load.
    void emptyArrayClearsAndResetsTheCounter()
    {
        presenter->addGauge();
        presenter->addGauge();
        presenter->fromJsonString("[]");
        QVERIFY(presenter->gauges().isEmpty());
        QCOMPARE(presenter->addGauge(), 1);
    }

    // Missing keys that a gauge needs for drawing are filled in on loading, but x and label stay
    // absent. Empty strings and a colorBands that is no list count as missing too.
    void loadingFillsInAndMovesTheCounter()
    {
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        presenter->fromJsonString("[{\"id\": 7}, 5, {\"id\": 3, \"gaugeType\": \"\", "
                                  "\"colorBands\": \"red\", \"barDirection\": \"\"}]");
        QCOMPARE(modified.size(), 0);
        // Two of the three entries remain, because the bare 5 is not an object and is dropped.
        QCOMPARE(presenter->gauges().size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QVariantMap g = gauge(i);
            QCOMPARE(g.value("gaugeType").toString(), "bar");
            QCOMPARE(g.value("barDirection").toString(), "ltr");
            QCOMPARE(g.value("colorBands").toList(), FloatingGaugesPresenter::defaultColorBands());
            QCOMPARE(g.value("secondaryChannelId").toInt(), 0);
            QCOMPARE(g.value("startAngle").toDouble(), -135.0);
            QCOMPARE(g.value("endAngle").toDouble(), 135.0);
            QCOMPARE(g.value("forceNormalize").toDouble(), 1.0);
            QCOMPARE(g.value("steeringInvert").toBool(), false);
            QVERIFY(!g.contains("x"));
            QVERIFY(!g.contains("label"));
        }
        QCOMPARE(gauge(0).value("id").toInt(), 7);
        // The next id follows the highest one loaded, not the last: 7 comes before 3 in the text
        // and the result is 8.
        QCOMPARE(presenter->addGauge(), 8);

        // Present values are kept, also unknown keys and an empty band list is refilled.
        presenter->fromJsonString("[{\"id\": 2, \"gaugeType\": \"force\", \"startAngle\": 10, "
                                  "\"colorBands\": [], \"extra\": [1, 2]},\n"
                                  "                {\"gaugeType\": \"value\", \"colorBands\": "
                                  "[{\"color\": \"#000000\", \"threshold\": 1}]}]");
        QCOMPARE(gauge(0).value("gaugeType").toString(), "force");
        QCOMPARE(gauge(0).value("startAngle").toDouble(), 10.0);
        QCOMPARE(gauge(0).value("colorBands").toList().size(), 3);
        QCOMPARE(gauge(0).value("extra").toList(), (QVariantList { 1, 2 }));
        QCOMPARE(gauge(1).value("colorBands").toList().size(), 1);
        // A record without id is reached as id 0.
        presenter->setGaugeProperty(0, "label", "no id");
        QCOMPARE(gauge(1).value("label").toString(), "no id");
        // The counter is set from the loaded text even if that moves it back. Id 8 was given out
        // above, but the highest id is now 2, so 3 follows.
        QCOMPARE(presenter->addGauge(), 3);
    }

    // Each id is loaded next to a gauge with id 4, so an expected 5 means that the tested id was
    // ignored. The text "12" is read as a number and gives 13. The value 4294967296 would wrap to
    // 0 if it were cut down to an int.
    void idsOutOfRangeDoNotMoveTheCounter_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("nextId");
        QTest::newRow("largest id") << "2147483645" << 2147483646;
        QTest::newRow("int max") << "2147483647" << 5;
        QTest::newRow("beyond int") << "4294967296" << 5;
        QTest::newRow("huge double") << "1e300" << 5;
        QTest::newRow("negative") << "-3" << 5;
        QTest::newRow("zero") << "0" << 5;
        QTest::newRow("text") << "\"12\"" << 13;
        QTest::newRow("not a number text") << "\"abc\"" << 5;
        QTest::newRow("null") << "null" << 5;
    }
    void idsOutOfRangeDoNotMoveTheCounter()
    {
        QFETCH(QString, id);
        QFETCH(int, nextId);
        presenter->fromJsonString(QStringLiteral("[{\"id\": 4}, {\"id\": %1}]").arg(id));
        // A record with an unusable id is still kept; it just has no say in the counter.
        QCOMPARE(presenter->gauges().size(), 2);
        QCOMPARE(presenter->addGauge(), nextId);
    }

    // 2147483646, one below the largest int, is the last id given out. After that addGauge() and
    // cloneGauge() both return -1 with a warning and leave the list alone, rather than letting the
    // counter overflow.
    void theCounterStopsAtTheLastId()
    {
        presenter->fromJsonString("[{\"id\": 2147483645}]");
        QCOMPARE(presenter->addGauge(), 2147483646);
        QSignalSpy modified(presenter.get(), &FloatingGaugesPresenter::gaugesModified);
        // Announced before the call and used up by one message, so the clone below needs its own.
        // The test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Floating gauges: no gauge ids left");
        QCOMPARE(presenter->addGauge(), -1);
        QTest::ignoreMessage(QtWarningMsg, "Floating gauges: no gauge ids left");
        QCOMPARE(presenter->cloneGauge(2147483646), -1);
        QCOMPARE(modified.size(), 0);
        QCOMPARE(presenter->gauges().size(), 2);
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFloatingGaugesPresenter)
#include "tst_floatinggaugespresenter.moc"
