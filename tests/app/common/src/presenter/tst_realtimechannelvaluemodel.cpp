/*
 * Checks two models that hand live channel values to QML views: one follows a single channel of a
 * store, the other gathers whole batches into a property map with one key per channel. Batches go
 * either into the store, which the first model listens to, or straight into updateChannelValues of
 * the second. The results are read back through getters, properties by name, recorded signals and
 * a QML binding. For each slot, init builds a new catalogue and a store on top of it, and cleanup
 * destroys the store first because it was built from a pointer to the catalogue.
 */
#include "livecatalogue.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "realtimechannelvaluesmodel.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using zktest::batch;

namespace {

constexpr ZelkorId::Raw Temp = 0x01000001; // degC, 2 places
constexpr ZelkorId::Raw Gear = 0x01000002; // no units
constexpr ZelkorId::Raw Always = 0x01000003; // never stale

// The conversion row takes degC to degF with a factor of 1.8 and an offset of 32.
// unitsFollowTheCatalogue relies on it: 100 * 1.8 + 32 = 212.
const char *unitsSql = R"(
INSERT INTO units VALUES (1, 'degC'), (2, 'degF');
INSERT INTO conversions VALUES (1, 2, 0, 1.8, 32, 0);
)";

// Every change signal of a value model, in emission order, as "name=value" texts.
class ModelLog : public QObject
{
public:
    // The log is the context object of each connection, so they end with it. Tests create it after
    // setting the model up, so that the signals of the set-up are not recorded.
    explicit ModelLog(RealtimeChannelValueModel *m)
    {
        // An invalid value turns into an empty text, so a lost value is logged as "value=".
        connect(m, &RealtimeChannelValueModel::valueChanged, this,
                [this](const QVariant &v) { log << "value=" + v.toString(); });
        connect(m, &RealtimeChannelValueModel::displayValueChanged, this,
                [this](const QString &v) { log << "displayValue=" + v; });
        connect(m, &RealtimeChannelValueModel::unitsChanged, this,
                [this](const QString &v) { log << "units=" + v; });
        // Flags are logged as 0 or 1, which is the form the expected lists use.
        connect(m, &RealtimeChannelValueModel::validChanged, this,
                [this](bool v) { log << QStringLiteral("valid=%1").arg(v); });
        connect(m, &RealtimeChannelValueModel::staleChanged, this,
                [this](bool v) { log << QStringLiteral("stale=%1").arg(v); });
        connect(m, &RealtimeChannelValueModel::timedOutChanged, this,
                [this](bool v) { log << QStringLiteral("timedOut=%1").arg(v); });
    }
    // Hands over the log and empties it in one step, so each check sees only the signals since the
    // previous one.
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

} // namespace

class TestRealtimeChannelValueModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<zktest::LiveCatalogue> catalogue;
    // Declared after the catalogue, so that it is also destroyed before it if the members go
    // without cleanup.
    std::unique_ptr<RealtimeChannelData> store;

private Q_SLOTS:
    void init()
    {
        // Gear is given an id and a name only, which leaves its units empty. Temp has units and
        // two decimal places, so it serves the tests on text and conversion.
        catalogue.reset(new zktest::LiveCatalogue(
            { { Temp, QStringLiteral("Temp"), QStringLiteral("degC"), 2, 0, 1 },
              { Gear, QStringLiteral("Gear") },
              { Always, QStringLiteral("Always"), QString(), 0, 0, 0, true } },
            QLatin1String(unitsSql)));
        store = std::make_unique<RealtimeChannelData>(catalogue->get());
    }
    void cleanup()
    {
        store.reset();
        catalogue.reset();
    }

    // Without a store the model is not timed out, although it has no value. Compare
    // firstValueOfAChannel, where a known store without a value does set that flag.
    void startsEmpty()
    {
        RealtimeChannelValueModel model;
        QCOMPARE(model.realTimeDataSource(), nullptr);
        QCOMPARE(model.channelId(), 0u);
        QVERIFY(!model.value().isValid());
        QVERIFY(model.displayValue().isEmpty());
        QVERIFY(model.units().isEmpty());
        QVERIFY(!model.valid());
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
    }

    // Views set and read the properties by name, and bind to the change signals.
    void metaObject()
    {
        const QMetaObject &mo = RealtimeChannelValueModel::staticMetaObject;
        QStringList properties, signalNames;
        // Starting at the offset leaves out what QObject itself declares, such as objectName.
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
            properties << QLatin1String(mo.property(i).name());
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            // The method list also holds slots and invokable methods, so it is filtered down to
            // signals.
            if (mo.method(i).methodType() == QMetaMethod::Signal)
                signalNames << QLatin1String(mo.method(i).name());
        }
        // Both lists are compared in order of declaration, so moving a property or signal in the
        // class fails here just as renaming one does.
        QCOMPARE(properties,
                 (QStringList { "realTimeDataSource", "channelId", "value", "displayValue", "units",
                                "valid", "stale", "timedOut" }));
        QCOMPARE(signalNames,
                 (QStringList { "realTimeDataSourceChanged", "channelIdChanged", "valueChanged",
                                "displayValueChanged", "unitsChanged", "validChanged",
                                "staleChanged", "timedOutChanged" }));

        // The value is in the store before the model knows of it, so the text read below must come
        // from setting the properties and not from a later batch.
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 2.0 } }));
        RealtimeChannelValueModel model;
        // setProperty returns false for a name the class does not declare or a value it cannot
        // convert, so the check covers the property's name and its type.
        QVERIFY(model.setProperty("realTimeDataSource", QVariant::fromValue(store.get())));
        QVERIFY(model.setProperty("channelId", QVariant(uint(Temp))));
        QCOMPARE(model.property("displayValue"), QVariant(QStringLiteral("2.00")));
        QCOMPARE(model.property("valid"), QVariant(true));
    }

    void storeWithChannelZero()
    {
        // Id 0 means that no channel is chosen. Even a value stored under 0 must not make the
        // model valid, though its units are still those the catalogue gives for 0.
        store->realtimeChannelValuesUpdate(1, batch({ { 0, 3.0 } }));
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        QVERIFY(!model.valid());
        QVERIFY(!model.value().isValid());
        QVERIFY(model.displayValue().isEmpty());
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
        QCOMPARE(model.units(), catalogue->get()->units(0));
    }

    // Store first or channel first: every property is refreshed at once.
    void storeAndChannelInEitherOrder_data()
    {
        QTest::addColumn<bool>("storeFirst");
        QTest::newRow("store first") << true;
        QTest::newRow("channel first") << false;
    }
    void storeAndChannelInEitherOrder()
    {
        QFETCH(bool, storeFirst);
        // The batch arrives before the model is set up, so whichever setter comes second has to
        // fetch the value itself.
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 12.3456 } }));
        RealtimeChannelValueModel model;
        if (storeFirst) {
            model.set_realTimeDataSource(store.get());
            model.set_channelId(Temp);
        } else {
            model.set_channelId(Temp);
            model.set_realTimeDataSource(store.get());
        }
        QCOMPARE(model.value(), QVariant(12.3456));
        // Two places round 12.3456 to 12.35, while value keeps the full number.
        QCOMPARE(model.displayValue(), QStringLiteral("12.35"));
        QCOMPARE(model.units(), QStringLiteral("degC"));
        QVERIFY(model.valid());
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
    }

    void firstValueOfAChannel()
    {
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        model.set_channelId(Gear);
        QVERIFY(!model.valid());
        // A channel that has had no value counts as timed out but not as stale; the tests here
        // never expect both flags at once.
        QVERIFY(model.timedOut());
        QVERIFY(!model.stale());

        ModelLog log(&model);
        store->realtimeChannelValuesUpdate(7, batch({ { Gear, 3 } }));
        // The store signals the status first, then the values.
        QCOMPARE(log.take(),
                 (QStringList { "timedOut=0", "value=3", "displayValue=3", "valid=1" }));

        // Batches without the channel, and the same value again, change nothing.
        store->realtimeChannelValuesUpdate(8, batch({ { Temp, 1.0 } }));
        // The batch number is new but the value is the same, and a view must not be woken for
        // that.
        store->realtimeChannelValuesUpdate(9, batch({ { Gear, 3 } }));
        QCOMPARE(log.take(), QStringList());

        // Only value and text change now. The channel is already valid and not timed out, so those
        // signals stay silent.
        store->realtimeChannelValuesUpdate(10, batch({ { Gear, 4 } }));
        QCOMPARE(log.take(), (QStringList { "value=4", "displayValue=4" }));
    }

    void neverStaleChannelWithoutValue()
    {
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        model.set_channelId(Always);
        QVERIFY(!model.valid());
        // Gear without a value is timed out, but this channel is not: a channel that never goes
        // stale is free of both flags, although it is still not valid.
        QVERIFY(!model.timedOut());
        QVERIFY(!model.stale());
    }

    void changingTheChannel()
    {
        // Both channels get a value first, so the switch from one to the other leaves valid and
        // the two flags as they are and signals only real differences.
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 20.0 }, { Gear, 2 } }));
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        model.set_channelId(Temp);
        ModelLog log(&model);
        QSignalSpy idChanged(&model, &RealtimeChannelValueModel::channelIdChanged);
        // Setting the same id again returns false and signals nothing.
        QVERIFY(!model.set_channelId(Temp));
        QCOMPARE(idChanged.size(), 0);
        QCOMPARE(log.take(), QStringList());

        QVERIFY(model.set_channelId(Gear));
        QCOMPARE(idChanged.size(), 1);
        // Units go from degC to empty, because Gear has none.
        QCOMPARE(log.take(), (QStringList { "value=2", "displayValue=2", "units=" }));

        // This channel has no value. valid falls before the value is emptied, so a view that
        // checks valid first never shows the empty value as a real one. Units were already empty
        // and are not signalled.
        QVERIFY(model.set_channelId(Silent()));
        QCOMPARE(log.take(), (QStringList { "valid=0", "value=", "displayValue=", "timedOut=1" }));
    }

    void nullStoreResets()
    {
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 20.0 } }));
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        model.set_channelId(Temp);
        QVERIFY(model.valid());
        // Taking the store away blanks everything, the units included, and leaves timedOut false,
        // as in a model that never had a store.
        model.set_realTimeDataSource(nullptr);
        QVERIFY(!model.valid());
        QVERIFY(!model.value().isValid());
        QVERIFY(model.displayValue().isEmpty());
        QVERIFY(model.units().isEmpty());
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
    }

    void followsOnlyTheLatestStore()
    {
        // A local store, declared before the model, so it outlives the model that points to it.
        RealtimeChannelData other(catalogue->get());
        other.realtimeChannelValuesUpdate(1, batch({ { Temp, 5.0 } }));
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 20.0 } }));
        RealtimeChannelValueModel model;
        model.set_channelId(Temp);
        model.set_realTimeDataSource(&other);
        model.set_realTimeDataSource(store.get());
        QCOMPARE(model.value(), QVariant(20.0));
        // The former store has to be disconnected by now: if the model still listened to it, the
        // value would become 6.
        other.realtimeChannelValuesUpdate(2, batch({ { Temp, 6.0 } }));
        QCOMPARE(model.value(), QVariant(20.0));
        store->realtimeChannelValuesUpdate(2, batch({ { Temp, 21.0 } }));
        QCOMPARE(model.value(), QVariant(21.0));
    }

    void storeDestroyedFirst()
    {
        auto model = std::make_unique<RealtimeChannelValueModel>();
        model->set_realTimeDataSource(store.get());
        model->set_channelId(Temp);
        // Here the store goes while the model still refers to it. The model must notice and report
        // null, not keep a dangling pointer.
        store.reset();
        QCOMPARE(model->realTimeDataSource(), nullptr);
        // Changing the channel makes the model fetch again, which now has to work without a store.
        // The later reset in cleanup does nothing on the empty pointer.
        model->set_channelId(Gear);
        QVERIFY(!model->valid());
        QVERIFY(model->units().isEmpty());
    }

    void unitsFollowTheCatalogue()
    {
        store->realtimeChannelValuesUpdate(1, batch({ { Temp, 100.0 } }));
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(store.get());
        model.set_channelId(Temp);
        QCOMPARE(model.units(), QStringLiteral("degC"));
        ModelLog log(&model);

        // Another channel's units change: nothing is re-read.
        Q_EMIT catalogue->get()->channelUnitsChanged(ZelkorId(Gear));
        QCOMPARE(log.take(), QStringList());

        // The override is set by base id, yet the model follows it through its full channel id.
        catalogue->get()->setUnitsOverride(ZelkorId(Temp).baseId(), QStringLiteral("degF"));
        QCOMPARE(catalogue->get()->units(Temp), QStringLiteral("degF"));
        QCOMPARE(log.take(), QStringList { "units=degF" }); // the text waits for the next batch
        // The raw value is the same as before, but the text must still be worked out again in the
        // new units: 100 * 1.8 + 32 = 212.
        store->realtimeChannelValuesUpdate(2, batch({ { Temp, 100.0 } }));
        QCOMPARE(model.displayValue(), QStringLiteral("212.00"));

        // Given the store again, the catalogue connection is not duplicated.
        model.set_realTimeDataSource(nullptr);
        model.set_realTimeDataSource(store.get());
        QSignalSpy units(&model, &RealtimeChannelValueModel::unitsChanged);
        catalogue->get()->setUnitsOverride(ZelkorId(Temp).baseId(), QStringLiteral("degC"));
        QCOMPARE(units.size(), 1);
    }

    void ageingFlags()
    {
        // The thresholds are static and shared by all stores, so they are set before this store is
        // built and replaced with longer ones at the end, before later slots build theirs.
        RealtimeChannelData::setChannelStatusThresholds(300, 900);
        RealtimeChannelData ageing(catalogue->get());
        RealtimeChannelValueModel model;
        model.set_realTimeDataSource(&ageing);
        model.set_channelId(Temp);
        ageing.realtimeChannelValuesUpdate(1, batch({ { Temp, 1.0 } }));
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
        // The QTRY macro keeps the event loop running while it waits, so timers can fire. The
        // distance between 300 and 900 leaves time to see stale before timedOut takes over.
        QTRY_VERIFY_WITH_TIMEOUT(model.stale(), 5000);
        QVERIFY(!model.timedOut());
        QTRY_VERIFY_WITH_TIMEOUT(model.timedOut(), 5000);
        // The two flags exclude each other: on timing out, stale is cleared again.
        QVERIFY(!model.stale());
        QVERIFY(model.valid()); // the last value stays readable
        // The value is unchanged, yet its arrival alone makes the channel fresh again.
        ageing.realtimeChannelValuesUpdate(2, batch({ { Temp, 1.0 } }));
        QVERIFY(!model.stale());
        QVERIFY(!model.timedOut());
        RealtimeChannelData::setChannelStatusThresholds(1500, 5000);
    }

    void valuesModel()
    {
        RealtimeChannelValuesModel model(store.get());
        QCOMPARE(model.channelValues()->keys(), QStringList());
        QSignalSpy changed(&model, &RealtimeChannelValuesModel::channelValuesChanged);
        // An id above the range of a signed 32-bit int. Its key must be written unsigned, as
        // id2164260865, and not as a negative number.
        constexpr ZelkorId::Raw high = 0x81000001u;
        // QQmlPropertyMap raises this signal for writes made from QML, not for those made in C++,
        // so the count stays 0 to the end of the test.
        QSignalSpy perKey(model.channelValues(), &QQmlPropertyMap::valueChanged);
        // Temp occurs twice in this batch. The later value, 1.5, wins, and the whole batch raises
        // one signal.
        model.updateChannelValues(
            1, batch({ { Temp, 0.5 }, { high, QStringLiteral("x") }, { Temp, 1.5 } }));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<QQmlPropertyMap *>(), model.channelValues());
        QQmlPropertyMap *map = model.channelValues();
        // A key is "id" followed by the channel id in decimal: 0x01000001 is 16777217.
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(1.5));
        QCOMPARE(map->value(QStringLiteral("id2164260865")), QVariant(QStringLiteral("x")));

        model.updateChannelValues(2, batch({ { Temp, 2.5 }, { Temp, 3.5 } }));
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(3.5));
        // A channel that is missing from a batch keeps its last value.
        QCOMPARE(map->value(QStringLiteral("id2164260865")), QVariant(QStringLiteral("x")));
        QCOMPARE(map->count(), 2);

        model.updateChannelValues(3, batch({ { Gear, 1 }, { Temp, 4.5 }, { Gear, 2 } }));
        QCOMPARE(map->value(QStringLiteral("id16777218")), QVariant(2));
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(4.5));
        QCOMPARE(map->count(), 3);

        // An empty batch still raises the signal, so four calls give four signals, but it leaves
        // the three keys alone.
        model.updateChannelValues(4, {});
        QCOMPARE(changed.size(), 4);
        QCOMPARE(map->count(), 3);
        QCOMPARE(perKey.size(), 0);
    }

    // Bindings hear of a batch through channelValuesChanged alone: a write to a key the map
    // already holds must not also raise that key's own change signal, or they run twice.
    void knownKeysRaiseNoPerKeyNotification()
    {
        RealtimeChannelValuesModel model(store.get());
        QQmlPropertyMap *map = model.channelValues();
        // This batch creates the key. Only then does the map have a property, and a change signal,
        // for Temp that can be watched.
        model.updateChannelValues(1, batch({ { Temp, 0.5 } }));
        // QQmlPropertyMap adds its keys to its meta-object as properties at run time, so they are
        // found by name; -1 would mean that the key is missing.
        const int index = map->metaObject()->indexOfProperty("id16777217");
        QVERIFY(index >= 0);
        const QMetaMethod notify = map->metaObject()->property(index).notifySignal();
        QVERIFY(notify.isValid());
        // The signal is made at run time and has no C++ member to point to, so the spy takes the
        // QMetaMethod.
        QSignalSpy perKey(map, notify);
        QSignalSpy changed(&model, &RealtimeChannelValuesModel::channelValuesChanged);

        model.updateChannelValues(2, batch({ { Temp, 1.5 } }));
        model.updateChannelValues(3, batch({ { Gear, 1 }, { Temp, 2.5 }, { Gear, 2 } }));

        QCOMPARE(perKey.size(), 0);
        // One signal for each of the two batches, although the second one writes Gear twice and
        // adds it as a new key.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(2.5));
        QCOMPARE(map->value(QStringLiteral("id16777218")), QVariant(2));
    }

    // Nothing reads the map while batches arrive: the first reader must still find exactly what
    // the writes would have left there, the later value of a channel repeated in a batch and
    // across batches, and from then on each batch at once.
    void firstReaderSeesEveryEarlierBatch()
    {
        RealtimeChannelValuesModel model(store.get());
        constexpr ZelkorId::Raw high = 0x81000001u;
        model.updateChannelValues(1, batch({ { Temp, 0.5 }, { high, QStringLiteral("x") } }));
        model.updateChannelValues(2, batch({ { Gear, 1 }, { Temp, 2.5 }, { Gear, 2 } }));
        model.updateChannelValues(3, {});

        // The first request for the map comes only after three batches, one of them empty, and
        // must still find Temp, Gear and the high id.
        QQmlPropertyMap *map = model.channelValues();
        QCOMPARE(map->count(), 3);
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(2.5));
        QCOMPARE(map->value(QStringLiteral("id16777218")), QVariant(2));
        QCOMPARE(map->value(QStringLiteral("id2164260865")), QVariant(QStringLiteral("x")));

        // Once handed out, the same map pointer shows each new batch at once. Always is new here
        // and makes the fourth key.
        model.updateChannelValues(4, batch({ { Temp, 3.5 }, { Always, 7 } }));
        QCOMPARE(map->value(QStringLiteral("id16777217")), QVariant(3.5));
        QCOMPARE(map->value(QStringLiteral("id16777219")), QVariant(7));
        QCOMPARE(map->count(), 4);
    }

    // A channel's later value, of the same type or another, is what the map holds, whether the
    // map was handed out before the batches or only after them.
    void mapHoldsTheLaterValue_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<bool>("readBefore");

        const QVariant text(QStringLiteral("pit"));
        // Each pair of values gets two rows, one with the map requested before the batches and one
        // after, so twelve rows in all.
        for (const bool before : { false, true }) {
            const char *when = before ? "read before" : "read after";
            QTest::addRow("%s: double then double", when)
                << QVariant(1.5) << QVariant(2.5) << before;
            QTest::addRow("%s: double then text", when) << QVariant(1.5) << text << before;
            QTest::addRow("%s: text then double", when) << text << QVariant(2.5) << before;
            QTest::addRow("%s: double then int", when) << QVariant(2.0) << QVariant(2) << before;
            QTest::addRow("%s: int then double", when) << QVariant(2) << QVariant(2.0) << before;
            // An invalid value is written like any other: the key has to stay in the map and hold
            // an invalid QVariant, which is why the body checks contains as well.
            QTest::addRow("%s: double then invalid", when) << QVariant(2.0) << QVariant() << before;
        }
    }
    void mapHoldsTheLaterValue()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(bool, readBefore);
        RealtimeChannelValuesModel model(store.get());
        // Asking for the map is what matters here, as the model may treat batches differently once
        // someone holds it.
        if (readBefore)
            QVERIFY(model.channelValues());
        model.updateChannelValues(1, batch({ { Temp, first } }));
        // Gear is first seen in this later batch.
        model.updateChannelValues(2, batch({ { Gear, 3.0 }, { Temp, second } }));

        QQmlPropertyMap *map = model.channelValues();
        QCOMPARE(map->count(), 2);
        QVERIFY(map->contains(QStringLiteral("id16777217")));
        const QVariant held = map->value(QStringLiteral("id16777217"));
        // A map already handed out keeps a key's number type when a number of another type is
        // written over it (the property map's own rule); QML reads the same number either way.
        const bool numbers = first.canConvert<double>() && second.canConvert<double>()
            && first.typeId() != QMetaType::QString && second.typeId() != QMetaType::QString;
        // canConvert asks about types and not contents, so a QString passes it, and numbers
        // excludes text by type id. An invalid value fails canConvert, so "double then invalid"
        // still has its type checked.
        if (!readBefore || !numbers)
            QCOMPARE(held.metaType(), second.metaType());
        // This holds for int and double too, since QVariant compares numbers by value: 2 equals
        // 2.0.
        QCOMPARE(held, second);
        QCOMPARE(map->value(QStringLiteral("id16777218")), QVariant(3.0));
    }

    // The road a view takes: a binding on the context property, set up after values arrived.
    void bindingFollowsTheBatches()
    {
        // Declared before the engine, so the model outlives the engine and the binding that reads
        // it.
        RealtimeChannelValuesModel model(store.get());
        model.updateChannelValues(1, batch({ { Temp, 0.5 } }));
        QQmlEngine engine;
        // The name has to be in the context before create runs, or the binding would not find the
        // model when it is first evaluated.
        engine.rootContext()->setContextProperty(QStringLiteral("realtimeChannelValuesModel"),
                                                 &model);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property var temp: "
                          "realtimeChannelValuesModel.channelValues.id16777217 }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        // Creation returns null when the QML text does not compile, and the message then shows
        // why.
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("temp"), QVariant(0.5));
        model.updateChannelValues(2, batch({ { Temp, 1.5 } }));
        // No event loop runs in between: the binding is evaluated again while channelValuesChanged
        // is being delivered.
        QCOMPARE(object->property("temp"), QVariant(1.5));
    }

private:
    // An id that init leaves out of the catalogue and no test gives a value, so a model set to it
    // finds nothing.
    static ZelkorId::Raw Silent() { return 0x01000009; }
};

// The application object has to exist before the slots run, because the ageing test needs its
// event loop and the binding test a QML engine. qExec returns the number of failures, so the exit
// code is 0 only when all pass.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestRealtimeChannelValueModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realtimechannelvaluemodel.moc"
