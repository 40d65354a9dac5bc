// The table editor's rules and views: the .js rules with data-driven rows, and the axis editor,
// the table editor and the tables page against a real configuration presenter, a real channel
// catalogue and a real live value store.
#include "channelproperty.h"
#include "floatinggaugespresenter.h"
#include "gputimeplot.h"
#include "highlighterwrapper.h"
#include "livebatch.h"
#include "plotconfig.h"
#include "quickconfigfixture.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "tablesurfaceplot.h"
#include "testcatalogue.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Feeds the live value store from QML.
class LiveFeed : public QObject
{
    Q_OBJECT

public:
    // The store is borrowed, not owned, so it must outlive this object.
    explicit LiveFeed(RealtimeChannelData *store, QObject *parent = nullptr)
        : QObject(parent)
        , m_store(store)
    {
    }
    // QML numbers arrive as double, hence the cast to the raw id type; whole ids of this size,
    // such as 16777360, are exact in a double.
    Q_INVOKABLE void push(double id, double value)
    {
        // The counter is raised before use, so the first push carries time 1001 and each later
        // push a strictly later time, even when two follow each other at once.
        m_store->realtimeChannelValuesUpdate(++m_time,
                                             zktest::batch({ { ZelkorId::Raw(id), value } }));
    }

private:
    RealtimeChannelData *m_store;
    qulonglong m_time = 1000;
};

// Qt Quick Test calls these slots by name: applicationAvailable() once the application object
// exists, qmlEngineAvailable() when an engine is ready, and cleanupTestCase() after the tests. The
// catalogue and the live store therefore exist before QML asks for them.
class TableEditSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_catalogue = std::make_unique<zktest::TestCatalogue>();
        m_catalogue->addChannel(zktest::TestChannel(16777360, QStringLiteral("Drive Speed"),
                                                    QStringLiteral("km/h"), 1));
        m_catalogue->addChannel(
            zktest::TestChannel(16777425, QStringLiteral("Engine Power"), QStringLiteral("kW"), 2));
        m_catalogue->addChannel(zktest::TestChannel(16777328, QStringLiteral("Gear")));
        m_catalogue->load();
        // The store is built on the manager of the catalogue, so the catalogue is filled and
        // loaded first.
        m_live = std::make_unique<RealtimeChannelData>(m_catalogue->manager());
        // The configuration fixture fills "Zelkor" by hand, so the view types join it here.
        qmlRegisterType<RealtimeChannelValueModel>("Zelkor", 1, 0, "RealtimeChannelValueModel");
        qmlRegisterType<GpuTimePlot>("Zelkor", 1, 0, "GpuTimePlot");
        qmlRegisterType<ChannelProperty>("Zelkor", 1, 0, "ChannelProperty");
        qmlRegisterType<FloatingGaugesPresenter>("Zelkor", 1, 0, "FloatingGaugesPresenter");
        qmlRegisterType<PlotConfig>("Zelkor", 1, 0, "PlotConfig");
        qmlRegisterType<PlotAxisConfig>("Zelkor", 1, 0, "PlotAxisConfig");
        qmlRegisterType<PlotSeriesConfig>("Zelkor", 1, 0, "PlotSeriesConfig");
        qmlRegisterType<HighlighterWrapper>("Zelkor", 1, 0, "ExprHighlighter");
        qmlRegisterType<TableSurfacePlot>("Zelkor", 1, 0, "TableSurfacePlot");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new zktest::QuickConfigFixture(engine);
        fixture->install(engine);
        QQmlContext *context = engine->rootContext();
        // Root context properties are visible by bare name in the test documents, and have to be
        // set before those documents are created.
        context->setContextProperty(QStringLiteral("channelManager"), m_catalogue->manager());
        context->setContextProperty(QStringLiteral("realtimeChannelData"), m_live.get());
        // The engine is the parent of the feed and deletes it.
        context->setContextProperty(QStringLiteral("liveFeed"), new LiveFeed(m_live.get(), engine));
    }

    void cleanupTestCase()
    {
        // The store goes first because it was built on the catalogue's manager.
        m_live.reset();
        m_catalogue.reset();
    }

private:
    // Declared before m_live: members are destroyed in reverse order, so the store also goes first
    // without cleanupTestCase().
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
    std::unique_ptr<RealtimeChannelData> m_live;
};

QUICK_TEST_MAIN_WITH_SETUP(tableedit, TableEditSetup)

#include "quicktest_tableedit.moc"
