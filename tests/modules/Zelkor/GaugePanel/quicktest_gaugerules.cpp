// The layout and value rules of the floating gauges, and their presenter created from QML.

#include <QQmlEngine>
#include <QtQuickTest>

class GaugeRulesSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/modules"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(gaugerules, GaugeRulesSetup)

#include "quicktest_gaugerules.moc"
