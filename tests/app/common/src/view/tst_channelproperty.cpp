/*
 * Checks that a ChannelProperty placed on a QML property writes a channel's name, units or decimal
 * places into it and rewrites the value when the channel, the kind or the catalogue changes. QML
 * objects are built from text, with the catalogue handed over as the context property
 * channelManager before create() runs. The tests run in one process with one shared catalogue
 * pointer, so the order in which engines and objects are created matters.
 */
#include "catalogueharness.h"
#include "channelproperty.h"
#include "messages.pb.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace zktest;

namespace {

constexpr uint32_t Speed = VersionBit | 144;
constexpr uint32_t Gear = VersionBit | 112;

// Each ChannelProperty is a value source on one target. text, places and unitsText follow
// root.channel, while caption has the fixed channel %2, so it stays the same when the test
// switches channel. The test fills %1 with Speed and %2 with Gear, as arg() replaces the lowest
// marker first.
const char *labels = R"(
import QtQml
import Zelkor 1.0
QtObject {
    id: root
    property int channel: %1
    property int kind: ChannelProperty.Name
    property string text
    property int places: -1
    property string caption
    property string unitsText
    ChannelProperty on text { channelId: root.channel; property: root.kind }
    ChannelProperty on places { channelId: root.channel; property: ChannelProperty.DecPlaces }
    ChannelProperty on caption { channelId: %2; property: ChannelProperty.NameWithUnits }
    ChannelProperty on unitsText { channelId: root.channel; property: ChannelProperty.Units }
}
)";

} // namespace

class TestChannelProperty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qmlRegisterType<ChannelProperty>("Zelkor", 1, 0, "ChannelProperty"); }

    void followsChannelAndCatalogue()
    {
        CatalogueHarness c(
            unitTablesSql()
            + QStringLiteral(
                  "INSERT INTO channels_src (qualified_id, name, units, units_id, "
                  "dec_places) VALUES (%1, 'Speed', 'km/h', 3, 1), (%2, 'Gear', '', 0, 0);")
                  .arg(Speed)
                  .arg(Gear));
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("channelManager"), c.manager.get());
        QQmlComponent component(&engine);
        component.setData(QString::fromLatin1(labels).arg(Speed).arg(Gear).toUtf8(), QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(root->property("text").toString(), QStringLiteral("Speed"));
        QCOMPARE(root->property("places").toInt(), 1);
        QCOMPARE(root->property("unitsText").toString(), QStringLiteral("km/h"));
        QCOMPARE(root->property("caption").toString(), QStringLiteral("Gear ()"));

        root->setProperty("kind", int(ChannelProperty::NameWithUnits));
        QCOMPARE(root->property("text").toString(), QStringLiteral("Speed (km/h)"));
        root->setProperty("channel", int(VersionBit | 9999));
        // The kind is still NameWithUnits, so an id the catalogue lacks gives a placeholder name
        // followed by empty units, and its decimal places fall to 0.
        QCOMPARE(root->property("text").toString(), QStringLiteral("Unknown - 9999 0 ()"));
        QCOMPARE(root->property("places").toInt(), 0);
        root->setProperty("channel", int(Speed));

        // A units change of this channel rewrites; one of another channel does not.
        c->setUnitsOverride(144, QStringLiteral("mph"));
        // The override is addressed by the bare number 144, without VersionBit. It changes the
        // decimal places as well, from 1 to 2.
        QCOMPARE(root->property("text").toString(), QStringLiteral("Speed (mph)"));
        QCOMPARE(root->property("places").toInt(), 2);
        // Plants a text that the catalogue would not give. It survives for as long as the value
        // source does not write, so it tells a skipped rewrite from one that wrote the same units
        // again.
        root->setProperty("unitsText", QStringLiteral("scribbled"));
        Q_EMIT c->channelUnitsChanged(ZelkorId(Gear));
        QCOMPARE(root->property("unitsText").toString(), QStringLiteral("scribbled"));
        Q_EMIT c->channelUnitsChanged(ZelkorId(Speed));
        QCOMPARE(root->property("unitsText").toString(), QStringLiteral("mph"));

        // Every catalogue-wide change rewrites all.
        root->setProperty("caption", QStringLiteral("scribbled"));
        c->setUserChannelsFromProtobuf(std::make_shared<api::Channels>());
        QCOMPARE(root->property("caption").toString(), QStringLiteral("Gear ()"));
    }

    void setterEmitsOnlyOnChange()
    {
        ChannelProperty p;
        QSignalSpy spy(&p, &ChannelProperty::propertyChanged);
        // Name is already the default kind, so setting it reports no change and emits nothing; the
        // one signal counted below comes from Units.
        QVERIFY(!p.set_property(ChannelProperty::Name));
        QVERIFY(p.set_property(ChannelProperty::Units));
        QCOMPARE(spy.count(), 1);
        // Not bound yet: changing the channel writes nothing anywhere.
        QVERIFY(p.set_channelId(5));
    }

    void noCatalogueInContext()
    {
        QQmlEngine engine;
        // With a shared catalogue still set, the property would have one to read from and the
        // warning would not come, so the case can't be tested then.
        if (ChannelProperty::sharedChannelManager())
            QSKIP("an earlier test bound the shared catalogue");
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Zelkor 1.0
            QtObject {
                property string text: "untouched"
                ChannelProperty on text { channelId: 5 }
            })",
                          QUrl());
        // Has to be registered before create(), which prints the warning. The test also fails if
        // the message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "ChannelManager instance not found in QML context");
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);
        QCOMPARE(root->property("text").toString(), QStringLiteral("untouched"));
    }

    void sharedAcrossEngines()
    {
        CatalogueHarness c(
            QStringLiteral("INSERT INTO channels_src (qualified_id, name) VALUES (%1, 'Speed');")
                .arg(Speed));
        QQmlEngine first, second;
        first.rootContext()->setContextProperty(QStringLiteral("channelManager"), c.manager.get());
        const QByteArray qml = QStringLiteral(R"(
            import QtQml
            import Zelkor 1.0
            QtObject {
                property string text
                ChannelProperty on text { channelId: %1 }
            })")
                                   .arg(Speed)
                                   .toUtf8();
        QQmlComponent a(&first), b(&second);
        a.setData(qml, QUrl());
        b.setData(qml, QUrl());
        // Must come first: it takes the catalogue from the first engine's context, and the second
        // object then finds it as the shared one.
        std::unique_ptr<QObject> one(a.create());
        // The second engine has no channelManager property of its own.
        std::unique_ptr<QObject> two(b.create());
        QVERIFY2(one && two, qPrintable(a.errorString() + b.errorString()));
        QCOMPARE(one->property("text").toString(), QStringLiteral("Speed"));
        QCOMPARE(two->property("text").toString(), QStringLiteral("Speed"));
        QCOMPARE(ChannelProperty::sharedChannelManager(), c.manager.get());
    }
};

QTEST_MAIN(TestChannelProperty)
#include "tst_channelproperty.moc"
