/*
 * Pins down the channel properties record: its defaults, its equality, its meta-object and its
 * JSON form, along with the maps and the snapshot that go with it. Two fields stand apart
 * throughout. The variable name takes no part in equality or JSON, and the colour is written to
 * JSON but not taken back from it. A fresh record and one read from an empty object also differ,
 * so the tests check both.
 */
#include "channelproperties.h"
#include "channelunitconversionstate.h"
#include "logchanneldatabasesnapshot.h"

#include <QJsonObject>
#include <QMetaMethod>
#include <QTest>
#include <limits>

class TestChannelProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        const ChannelProperties p;
        QCOMPARE(p.decPlaces(), 3);
        QVERIFY(p.interpolate());
        QVERIFY(!p.color().isValid());
        QCOMPARE(p.displayMin(), 0.0);
        QCOMPARE(p.displayMax(), 0.0);
        QCOMPARE(p.warningMin(), 0.0);
        QCOMPARE(p.warningMax(), 0.0);
        QCOMPARE(p.baseUnitsId(), 0);
        QCOMPARE(p.currentUnitsId(), 0);
        QVERIFY(p.name().isEmpty());
    }

    void equalityIgnoresVariableName()
    {
        ChannelProperties a;
        a.set_name(QStringLiteral("Engine Speed"));
        a.set_variableName(QStringLiteral("rpm"));
        ChannelProperties b = a;
        QCOMPARE(b.variableName(), QStringLiteral("rpm"));
        b.set_variableName(QStringLiteral("engineSpeed"));
        QVERIFY(a == b);
        // The variant comparison has to follow the record's own operator, otherwise a changed
        // variable name would count as a change wherever the record travels as a QVariant.
        QVERIFY(QVariant::fromValue(a) == QVariant::fromValue(b));

        b.set_currentUnitsId(4);
        QVERIFY(a != b);
        QVERIFY(QVariant::fromValue(a) != QVariant::fromValue(b));
    }

    // Even an exact copy is unequal once a range holds NaN, since NaN does not equal itself. Code
    // that compares records to detect a change would see one every time.
    void nanRangesNeverCompareEqual()
    {
        ChannelProperties a;
        a.set_displayMin(std::numeric_limits<double>::quiet_NaN());
        const ChannelProperties b = a;
        QVERIFY(!(a == b));
    }

    void metaObjectSlotsAndProperties()
    {
        const QMetaObject &mo = ChannelProperties::staticMetaObject;
        // Subtracting the offset counts only the properties declared by the class itself. A new
        // property must be added to the list below and to this number.
        QCOMPARE(mo.propertyCount() - mo.propertyOffset(), 15);
        const QStringList names { "name",         "abbreviation", "units",         "color",
                                  "quantity",     "category",     "decPlaces",     "displayMin",
                                  "displayMax",   "warningMin",   "warningMax",    "interpolate",
                                  "variableName", "baseUnitsId",  "currentUnitsId" };
        // Property i and method i are checked as a pair, so the setters must be declared first
        // among the methods and in the same order as the properties.
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(QString::fromLatin1(mo.property(mo.propertyOffset() + i).name()), names.at(i));
            const QMetaMethod slot = mo.method(mo.methodOffset() + i);
            QCOMPARE(QString::fromLatin1(slot.name()), QStringLiteral("set_") + names.at(i));
            QCOMPARE(slot.methodType(), QMetaMethod::Slot);
        }

        ChannelProperties p;
        const int decPlaces = mo.indexOfProperty("decPlaces");
        // The record is a gadget and not a QObject, so writing and invoking go through the gadget
        // calls, which take a plain pointer to the value.
        QVERIFY(mo.property(decPlaces).writeOnGadget(&p, 5));
        QCOMPARE(p.decPlaces(), 5);
        // indexOfSlot expects the normalised signature, in which a const reference parameter is
        // written as the bare type QString.
        const QMetaMethod setName = mo.method(mo.indexOfSlot("set_name(QString)"));
        QVERIFY(setName.invokeOnGadget(&p, Q_ARG(QString, QStringLiteral("Gear"))));
        QCOMPARE(p.name(), QStringLiteral("Gear"));
    }

    void jsonRoundTrip()
    {
        // Each field gets a value other than its default, so a field lost on the way shows up in
        // the final comparison.
        ChannelProperties p;
        p.set_name(QStringLiteral("Oil Temperature"));
        p.set_abbreviation(QStringLiteral("OilT"));
        p.set_units(QStringLiteral("°C"));
        p.set_color(QColor(0x12, 0xAB, 0xEF));
        p.set_quantity(QStringLiteral("Temperature"));
        p.set_category(QStringLiteral("Engine"));
        p.set_decPlaces(1);
        p.set_displayMin(-20);
        p.set_displayMax(150);
        p.set_warningMin(40);
        p.set_warningMax(130.5);
        p.set_interpolate(false);
        p.set_variableName(QStringLiteral("oilTemp"));
        p.set_baseUnitsId(2);
        p.set_currentUnitsId(3);

        const QJsonObject o = p.toJson();
        QCOMPARE(o.value("color").toString(), QStringLiteral("#12abef"));
        QVERIFY(!o.contains("variableName"));
        // Fifteen properties less the variable name.
        QCOMPARE(o.size(), 14);

        ChannelProperties q;
        // Red differs from both the default and the written colour, so finding it unchanged shows
        // that reading leaves the colour alone.
        q.set_color(Qt::red);
        q.readJson(o);
        // Colour is written but not read back; everything compared except colour matches.
        QCOMPARE(q.color(), QColor(Qt::red));
        q.set_color(p.color());
        // Equality holds although p has a variable name and q has none, which is why q's name is
        // checked separately.
        QVERIFY(q == p);
        QVERIFY(q.variableName().isEmpty());
    }

    void defaultRecordJson()
    {
        const QJsonObject o = ChannelProperties().toJson();
        // The defaults have to be written out: a missing decPlaces would be read back as 0 and not
        // as 3.
        QCOMPARE(o.value("decPlaces").toInt(), 3);
        QVERIFY(o.value("interpolate").toBool());
        QVERIFY(!o.contains("variableName"));
    }

    void readEmptyObject()
    {
        ChannelProperties p;
        p.set_name(QStringLiteral("x"));
        p.set_abbreviation(QStringLiteral("x"));
        p.set_units(QStringLiteral("x"));
        p.set_quantity(QStringLiteral("x"));
        p.set_category(QStringLiteral("x"));
        p.set_color(Qt::blue);
        p.set_variableName(QStringLiteral("v"));
        p.set_decPlaces(7);
        p.set_displayMin(1);
        p.set_displayMax(2);
        p.set_warningMin(3);
        p.set_warningMax(4);
        p.set_interpolate(false);
        p.set_baseUnitsId(5);
        p.set_currentUnitsId(6);

        // A missing key resets its field and does not keep the old value. Colour and variable name
        // are the exceptions.
        p.readJson(QJsonObject());
        QCOMPARE(p.color(), QColor(Qt::blue));
        QCOMPARE(p.variableName(), QStringLiteral("v"));
        QVERIFY(p.name().isEmpty() && p.abbreviation().isEmpty() && p.units().isEmpty());
        QVERIFY(p.quantity().isEmpty() && p.category().isEmpty());
        // Zero here, while a newly constructed record has 3. The fallback for a missing number is
        // not the default of the class.
        QCOMPARE(p.decPlaces(), 0);
        QCOMPARE(p.displayMin(), 0.0);
        QCOMPARE(p.displayMax(), 0.0);
        QCOMPARE(p.warningMin(), 0.0);
        QCOMPARE(p.warningMax(), 0.0);
        // Interpolation was switched off above, so a missing key switches it on again. It is the
        // one field here whose fallback is neither zero nor empty.
        QVERIFY(p.interpolate());
        QCOMPARE(p.baseUnitsId(), 0);
        QCOMPARE(p.currentUnitsId(), 0);
    }

    void readWrongTypes()
    {
        ChannelProperties p;
        // A value of the wrong type counts as missing and is not converted: "two" gives 0 decimal
        // places and "no" leaves interpolation on.
        p.readJson(QJsonObject { { "name", 5 },
                                 { "decPlaces", "two" },
                                 { "interpolate", "no" },
                                 { "displayMax", "high" } });
        QVERIFY(p.name().isEmpty());
        QCOMPARE(p.decPlaces(), 0);
        QVERIFY(p.interpolate());
        QCOMPARE(p.displayMax(), 0.0);
    }

    void mapsGiveDefaultsForMissingKeys()
    {
        const ChannelIdToUnitConversion conversions;
        // Looking up an unknown channel gives a default state whose offsets of 0 and multiplier of
        // 1 leave a value as it is, so a caller can apply the factors without checking first.
        const ChannelUnitConversionState s = conversions.value(1234);
        QCOMPARE(s.factors.offsetPreMultiply, 0.0);
        QCOMPARE(s.factors.offsetPostMultiply, 0.0);
        QCOMPARE(s.factors.multiplier, 1.0);
        QVERIFY(!s.hasConversion);

        const ChannelIdToProperties props;
        QVERIFY(props.value(ZelkorId(99)) == ChannelProperties());

        ChannelIdToProperties ordered;
        // The large identifier has its top bit set and is inserted first. It must still sort after
        // 2, which fails if identifiers are compared as signed 32-bit numbers or kept in insertion
        // order.
        ordered.insert(ZelkorId(0x90000000u), {});
        ordered.insert(ZelkorId(2), {});
        QCOMPARE(ordered.firstKey(), ZelkorId(2));
    }

    void typeNamesRegistered()
    {
        // Lookup by text finds only names registered with the meta-type system, so a missing
        // registration is reported here with the name concerned.
        for (const char *name : { "ChannelIdToProperties", "ChannelUnitConversionState",
                                  "ChannelIdToUnitConversion", "LogChannelDatabaseSnapshot" })
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
        QCOMPARE(QMetaType::fromName("ChannelIdToProperties"),
                 QMetaType::fromType<ChannelIdToProperties>());
        const LogChannelDatabaseSnapshot snapshot;
        QVERIFY(snapshot.channelProperties.isEmpty() && snapshot.sortedChannelIds.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelProperties)
#include "tst_channelproperties.moc"
