// When a connection would send credentials unencrypted to another machine.
#include <QQmlEngine>
#include <QtQuickTest>

class ClearTextRulesSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *) { }
};

QUICK_TEST_MAIN_WITH_SETUP(cleartextrules, ClearTextRulesSetup)

#include "quicktest_cleartextrules.moc"
