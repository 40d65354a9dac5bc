// The shared pieces of the component library (the configuration list, file and channel-picker
// components) against a real configuration presenter and a real channel catalogue.
#include "quickconfigfixture.h"
#include "testcatalogue.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class SharedPiecesSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_catalogue = std::make_unique<zktest::TestCatalogue>();
        m_catalogue->addChannel(16777360, QStringLiteral("Drive Speed"));
        m_catalogue->addChannel(16777328, QStringLiteral("Gear"));
        m_catalogue->load();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new zktest::QuickConfigFixture(engine);
        fixture->install(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("channelManager"),
                                                  m_catalogue->manager());
    }

    void cleanupTestCase() { m_catalogue.reset(); }

private:
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(sharedpieces, SharedPiecesSetup)

#include "quicktest_sharedpieces.moc"
