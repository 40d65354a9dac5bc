/*
 * Creates small QML objects from inline source, with a model set as a context property, then edits
 * the document through the presenter and reads the QML properties back. Each test gets a fresh
 * presenter and document from init. A test declares its model first, then the engine, then the
 * created object, so they are destroyed in the reverse order and no binding outlives the model it
 * reads.
 */
#include "configlistmodel.h"
#include "configmodel.h"
#include "configmodelfixture.h"
#include "configurationpresenter.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

// The models as QML sees them: delegates bind field roles by name, bindings on a property map
// follow edits made through the presenter.
class TestConfigModelsQml : public QObject
{
    Q_OBJECT

    std::unique_ptr<ConfigurationPresenter> p;

    // Returns null after logging the component's errors, so callers verify the result before using
    // it. The caller owns the object, and the engine must outlive it.
    std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errors();
        return object;
    }

private slots:
    void init()
    {
        p = zktest::makePresenter();
        p->setBinaryClientConfiguration(zktest::modelDocument());
    }
    void cleanup() { p.reset(); }

    void delegatesBindFieldRoles()
    {
        ConfigListModel list;
        list.setRoot(p->clientRoot());
        list.set_path("gridGroups[0].gridViews[0].components");
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("components", &list);
        auto object = create(engine, R"(
            import QtQml
            import QtQml.Models
            Instantiator {
                model: components
                delegate: QtObject {
                    property var ratio: splitRatio
                    property var channel: numericalConfig_channelId
                    property string where: path
                }
            }
        )");
        QVERIFY(object);
        QCOMPARE(object->property("count").toInt(), 3);
        // The Instantiator is only known here as a QObject, so objectAt is called by name. The
        // delegate still belongs to the Instantiator.
        auto delegateAt = [&](int i) {
            QObject *d = nullptr;
            QMetaObject::invokeMethod(object.get(), "objectAt", Q_RETURN_ARG(QObject *, d),
                                      Q_ARG(int, i));
            return d;
        };
        QCOMPARE(delegateAt(1)->property("ratio").toDouble(), 0.5);
        QCOMPARE(delegateAt(1)->property("channel").toUInt(), 101u);
        QCOMPARE(delegateAt(2)->property("where").toString(),
                 QStringLiteral("gridGroups[0].gridViews[0].components[2]"));

        // The path separates nested fields with a dot where the role name uses an underscore:
        // numericalConfig.channelId is read as numericalConfig_channelId. The new value is checked
        // with no event loop in between, so the update has to arrive synchronously.
        p->modify(ConfigurationCommand::Edit,
                  "gridGroups[0].gridViews[0].components[1].numericalConfig.channelId", 555,
                  ConfigurationPresenter::Client);
        QCOMPARE(delegateAt(1)->property("channel").toUInt(), 555u);

        // This removes an ancestor of the list's path rather than its elements, and the model must
        // still drop to zero rows.
        p->modify(ConfigurationCommand::Remove, "gridGroups[0]", QVariant(),
                  ConfigurationPresenter::Client);
        QCOMPARE(object->property("count").toInt(), 0);
    }

    void bindingsFollowThePropertyMap()
    {
        ConfigModel window;
        window.setRoot(p->clientRoot());
        window.set_path("windows[0]");
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("window0", &window);
        auto object = create(engine, R"(
            import QtQml
            QtObject {
                property string layout: window0.data.layout
                property real vsplit: window0.data.splits_vsplit
            }
        )");
        QVERIFY(object);
        QCOMPARE(object->property("layout").toString(), QStringLiteral("quad"));
        // The map's keys are flat, so the edit at splits.vsplit must reach the binding on
        // splits_vsplit.
        p->modify(ConfigurationCommand::Edit, "windows[0].splits.vsplit", 240.0,
                  ConfigurationPresenter::Client);
        QCOMPARE(object->property("vsplit").toDouble(), 240.0);
        p->modify(ConfigurationCommand::Edit, "windows[0].layout", "hsplit",
                  ConfigurationPresenter::Client);
        QCOMPARE(object->property("layout").toString(), QStringLiteral("hsplit"));
    }
};

QTEST_MAIN(TestConfigModelsQml)
#include "tst_configmodelsqml.moc"
