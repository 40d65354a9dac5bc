/*
 * Compiles short QML snippets at run time and checks what the engine makes of them: which types it
 * creates or refuses, what numbers an enum shows, and what App and ToastManager give back.
 * create() does the compiling, except in the App test, which builds its own components because it
 * needs two engines. The tests read the snippets' properties back from C++ once the object exists.
 * The test functions share one engine, so what one sets on its root context stays for the next.
 */
#include "configurationcommand.h"
#include "toastmanager.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Every type of the module "Zelkor" 1.0 the application registers: creatable ones are made from a
// QML snippet, the others are refused with their reason and can still be named as property types.
class TestApplicationQmlTypes : public QObject
{
    Q_OBJECT

public:
    enum Kind { Creatable, Uncreatable };
    Q_ENUM(Kind)

private:
    QQmlEngine m_engine;

    // Returns null when the snippet doesn't compile or its object can't be created, and then
    // appends the messages to errors, one per line. The string isn't cleared first, so a caller
    // using it twice must clear it. The caller owns the object.
    std::unique_ptr<QObject> create(const QByteArray &body, QString *errors)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Zelkor 1.0\n" + body, QUrl("qrc:/snippet.qml"));
        std::unique_ptr<QObject> object(component.create());
        // Read after create(), so the list covers both compile errors and a refused creation.
        // description() has neither URL nor line number, which lets types() compare the text with
        // a registered reason as it is.
        for (const QQmlError &error : component.errors())
            *errors += error.description() + QLatin1Char('\n');
        return object;
    }

private slots:
    void types_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");
        const QString notCreatable = QStringLiteral("Can not create this class");
        // One row per registration; each issue that registers a type adds its row here.
        const struct
        {
            const char *type;
            Kind kind;
            // Empty for creatable types, where types() doesn't look at it, and for a type refused
            // with the engine's own message.
            QString reason;
        } rows[] = {
            { "ZizuDararUruvav", Creatable, {} },
            { "RealtimeChannelValueModel", Creatable, {} },
            { "ConfigTableAxisModel", Creatable, {} },
            { "ConfigurationCommand", Uncreatable, QString() },
            { "DataLoggerPresenter", Uncreatable, notCreatable },
            { "ChannelAlertPresenter", Uncreatable, notCreatable },
            { "SessionBookmarkPresenter", Uncreatable, notCreatable },
            { "PlotDataSource", Uncreatable, notCreatable },
            { "VoiceClient", Uncreatable, notCreatable },
            { "TextClient", Uncreatable, notCreatable },
            { "ChannelPreferencesPresenter", Uncreatable, notCreatable },
            { "HelpPresenter", Uncreatable, notCreatable },
            { "GpuTimePlot", Creatable, {} },
            { "PlotConfig", Creatable, {} },
            { "PlotAxisConfig", Creatable, {} },
            { "PlotSeriesConfig", Creatable, {} },
            { "PlotXYView", Creatable, {} },
            { "StaticPlotPresenter", Creatable, {} },
            { "FloatingGaugesPresenter", Creatable, {} },
            { "GpxFileParser", Creatable, {} },
            { "ExprHighlighter", Creatable, {} },
            { "ChannelProperty", Creatable, {} },
            { "ConfigChannelListModel", Creatable, {} },
            { "ConfigEnumListModel", Creatable, {} },
            { "ConfigListModel", Creatable, {} },
            { "ConfigMapModel", Creatable, {} },
            { "ConfigFieldListModel", Creatable, {} },
            { "ConfigModel", Creatable, {} },
            { "ConfigTableModel", Creatable, {} },
            { "ConfigVariantListModel", Creatable, {} },
            { "ConfigurationPresenter", Uncreatable, notCreatable },
            { "WorkspacePresenter", Uncreatable, notCreatable },
        };
        for (const auto &row : rows)
            QTest::newRow(row.type) << QByteArray(row.type) << row.kind << row.reason;
    }

    void types()
    {
        QFETCH(QByteArray, type);
        QFETCH(Kind, kind);
        QFETCH(QString, reason);
        QString errors;
        std::unique_ptr<QObject> object = create(type + " {}", &errors);
        if (kind == Creatable) {
            QVERIFY2(object, qPrintable(errors));
            return;
        }
        // The whole text is compared below, so a second message beside the refusal fails the test
        // too. trimmed() takes off the newline create() adds.
        QVERIFY(!object);
        // The refusal is the registered reason; without one the engine says only this.
        QCOMPARE(errors.trimmed(),
                 reason.isEmpty() ? QStringLiteral("Element is not creatable.") : reason);
        // Named as a property type, it is known.
        if (type != "ConfigurationCommand") {
            // errors still holds the refusal from above and would otherwise be mixed into this
            // check's failure text.
            errors.clear();
            // For VoiceClient the snippet is "QtObject { property VoiceClient held: null }": an
            // unknown type name would stop it compiling, while null avoids the need for an
            // instance.
            QVERIFY2(create("QtObject { property " + type + " held: null }", &errors),
                     qPrintable(errors));
        }
    }

    // Every command of the presenter, by its name and with its number.
    void commandNumbersReachQml()
    {
        // The names come from the meta-object, so an added enumerator is checked without touching
        // this test.
        const QMetaEnum commands = QMetaEnum::fromType<ConfigurationCommand::Cmd>();
        for (int i = 0; i < commands.keyCount(); ++i) {
            const QByteArray key = commands.key(i);
            QString errors;
            std::unique_ptr<QObject> object = create(
                "QtObject { property int number: ConfigurationCommand." + key + " }", &errors);
            QVERIFY2(object, qPrintable(QString::fromLatin1(key) + ": " + errors));
            QCOMPARE(object->property("number").toInt(), commands.value(i));
        }
    }

    // The views read what their window set as context properties through App, each window (each
    // engine) its own; an object of another type than a typed name expects reads as null.
    void appReadsItsWindowsContext()
    {
        QObject catalogue;
        QObject notAPresenter;
        QQmlEngine second;
        m_engine.rootContext()->setContextProperty(QStringLiteral("windowIndex"), 0);
        m_engine.rootContext()->setContextProperty(QStringLiteral("channelManager"), &catalogue);
        second.rootContext()->setContextProperty(QStringLiteral("windowIndex"), 3);
        second.rootContext()->setContextProperty(QStringLiteral("config"), &notAPresenter);
        const QByteArray body = "import QtQuick\nimport Zelkor 1.0\n"
                                "QtObject { property int index: App.windowIndex\n"
                                "property QtObject catalogue: App.channelManager\n"
                                "property QtObject config: App.config }";
        // A component belongs to one engine, so the same text is compiled once for each.
        QQmlComponent first(&m_engine), other(&second);
        first.setData(body, QUrl("qrc:/first.qml"));
        other.setData(body, QUrl("qrc:/other.qml"));
        std::unique_ptr<QObject> a(first.create()), b(other.create());
        QVERIFY2(a && b, qPrintable(first.errorString() + other.errorString()));
        QCOMPARE(a->property("index").toInt(), 0);
        QCOMPARE(b->property("index").toInt(), 3);
        QCOMPARE(a->property("catalogue").value<QObject *>(), &catalogue);
        // Null for two different reasons: channelManager was not set on this engine, and config
        // was set to an object of the wrong type.
        QCOMPARE(b->property("catalogue").value<QObject *>(), nullptr);
        QCOMPARE(b->property("config").value<QObject *>(), nullptr);
        // The catalogue is a local and m_engine lives on, so its context must let go of the
        // pointer before the function returns.
        m_engine.rootContext()->setContextProperty(QStringLiteral("channelManager"), nullptr);
    }

    // Every engine (every window has one) gets a relay of the process-wide manager: what QML asks
    // for reaches the manager, and what the manager broadcasts reaches QML.
    void toastManagerRelaysTheProcessInstance()
    {
        QString errors;
        // QtObject has no default property, so the Connections object has to sit in a property of
        // its own. Its handler takes just the first argument of the signal.
        std::unique_ptr<QObject> object
            = create("QtObject { property QtObject toasts: ToastManager\n"
                     "property int error: ToastManager.Error\n"
                     "property string heard\n"
                     "property Connections c: Connections { target: ToastManager\n"
                     "  function onToastRequested(message) { heard = message } }\n"
                     "function ask() { ToastManager.show('from QML', ToastManager.Error) } }",
                     &errors);
        QVERIFY2(object, qPrintable(errors));
        QVERIFY(qobject_cast<ToastManager *>(object->property("toasts").value<QObject *>()));
        QCOMPARE(object->property("error").toInt(), int(ToastManager::Error));
        // Spies on the process-wide instance and not on the object QML holds, so a request that
        // stayed inside the engine's relay would not count.
        QSignalSpy requested(&ToastManager::instance(), &ToastManager::toastRequested);
        QVERIFY(QMetaObject::invokeMethod(object.get(), "ask"));
        // Exactly one: the broadcast coming back to QML must not be sent to the manager again.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toString(), QStringLiteral("from QML"));
        // No event loop runs between the call and this check, so the way to the manager and back
        // is synchronous.
        QCOMPARE(object->property("heard").toString(), QStringLiteral("from QML"));
        ToastManager::instance().show(QStringLiteral("from C++"));
        QCOMPARE(object->property("heard").toString(), QStringLiteral("from C++"));
    }
};

QTEST_MAIN(TestApplicationQmlTypes)
#include "tst_applicationqmltypes.moc"
