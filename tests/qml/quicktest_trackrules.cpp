// The projection, fit and drawing rules of the track view.
#include <QQmlEngine>
#include <QtQuickTest>

class TrackRulesSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *) { }
};

QUICK_TEST_MAIN_WITH_SETUP(trackrules, TrackRulesSetup)

#include "quicktest_trackrules.moc"
