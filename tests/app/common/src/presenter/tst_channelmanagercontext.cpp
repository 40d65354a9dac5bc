/*
 * Checks which objects channelManagerFromContext can resolve to a ChannelManager: it must find the
 * one set as "channelManager" on the QML context, and return null for a null pointer, an object
 * outside QML, an unset property or one of another type.
 */
#include "channelmanager.h"
#include "channelmanagercontext.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTest>
#include <memory>

class TestChannelManagerContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Must run before a ChannelManager is built, so that QStandardPaths already points at test
    // locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void managerFromContext()
    {
        QObject outside;
        QVERIFY(!channelManagerFromContext(&outside));
        QVERIFY(!channelManagerFromContext(nullptr));

        ChannelManager manager(QStringLiteral("display_"), QStringLiteral("en_GB"));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        QVERIFY(!channelManagerFromContext(object.get()));
        engine.rootContext()->setContextProperty(QStringLiteral("channelManager"), &manager);
        QCOMPARE(channelManagerFromContext(object.get()), &manager);
        // The context does not own its properties; both objects are declared before the engine and
        // so outlive it.
        engine.rootContext()->setContextProperty(QStringLiteral("channelManager"), &outside);
        QVERIFY(!channelManagerFromContext(object.get()));
    }
};

QTEST_MAIN(TestChannelManagerContext)
#include "tst_channelmanagercontext.moc"
