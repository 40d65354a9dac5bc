// The rule libraries of the maths and constants editors, through the QML engine that runs them.
#include "quickconfigfixture.h"

#include <QQmlEngine>
#include <QtQuickTest>

class MathsEditorRulesSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new zktest::QuickConfigFixture(engine);
        fixture->install(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(mathseditorrules, MathsEditorRulesSetup)

#include "quicktest_mathseditorrules.moc"
