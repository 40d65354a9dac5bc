#include "configurationcommand.h"
#include "toastmanager.h"

#include <QGuiApplication>
#include <QQmlComponent>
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

    std::unique_ptr<QObject> create(const QByteArray &body, QString *errors)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Zelkor 1.0\n" + body, QUrl("qrc:/snippet.qml"));
        std::unique_ptr<QObject> object(component.create());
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
        QVERIFY(!object);
        // The refusal is the registered reason; without one the engine says only this.
        QCOMPARE(errors.trimmed(),
                 reason.isEmpty() ? QStringLiteral("Element is not creatable.") : reason);
        // Named as a property type, it is known.
        if (type != "ConfigurationCommand") {
            errors.clear();
            QVERIFY2(create("QtObject { property " + type + " held: null }", &errors),
                     qPrintable(errors));
        }
    }

    void commandNumbersReachQml()
    {
        QString errors;
        std::unique_ptr<QObject> object
            = create("QtObject { property int edit: ConfigurationCommand.Edit }", &errors);
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("edit").toInt(), int(ConfigurationCommand::Edit));
    }

    // Every engine (every window has one) gets a relay of the process-wide manager: what QML asks
    // for reaches the manager, and what the manager broadcasts reaches QML.
    void toastManagerRelaysTheProcessInstance()
    {
        QString errors;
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
        QSignalSpy requested(&ToastManager::instance(), &ToastManager::toastRequested);
        QVERIFY(QMetaObject::invokeMethod(object.get(), "ask"));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toString(), QStringLiteral("from QML"));
        QCOMPARE(object->property("heard").toString(), QStringLiteral("from QML"));
        ToastManager::instance().show(QStringLiteral("from C++"));
        QCOMPARE(object->property("heard").toString(), QStringLiteral("from C++"));
    }
};

QTEST_MAIN(TestApplicationQmlTypes)
#include "tst_applicationqmltypes.moc"
