/*
 * Sends telemetry frames from a loopback service to a real client and checks what comes out at
 * each stage behind it. The client's liveValuesReceived fans out to the dispatcher, which feeds
 * the event list, and to the filter, which feeds the mux and, behind it, both throttle and store.
 * The catalogue is loaded once and shared, while init() builds and connects a new chain for each
 * test and returns with the client logged in. cleanup() takes the chain down again before the next
 * test.
 */
#include "livedatafilter.h"
#include "livedatamux.h"
#include "livedatathrottle.h"
#include "liveeventlistmodel.h"
#include "livevaluedispatcher.h"
#include "loopbacktelemetryservice.h"
#include "realtimechanneldata.h"
#include "telemetryclient.h"
#include "testcatalogue.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Batch = QList<std::pair<ZelkorId, QVariant>>;
using zktest::LoopbackTelemetryService;

namespace {
constexpr quint32 speed = 0x01000001; // no low-pass
constexpr quint32 damper = 0x01000002; // strong low-pass
// The two events carry 0x21 in the top byte of their ids, the two values 0x01.
constexpr quint32 pitLimiter = 0x21000003; // an event
constexpr quint32 oemEvent = 0x21000004; // an event the user may not see
} // namespace

// Telemetry frames from the loopback service through the chain as the application wires it (the
// maths presenter, which only appends values, left out): events to the event list, values through
// filter and mux to the throttle and the value store.
class TestLiveDataRouting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void framesReachEveryStage();
    void muxSwitchesToCursorValues();

private:
    // Declared first so that it is destroyed last: filter, store and event list are built on its
    // manager.
    std::unique_ptr<zktest::TestCatalogue> m_catalogue;
    std::unique_ptr<LoopbackTelemetryService> m_service;
    std::unique_ptr<TelemetryClient> m_client;
    std::unique_ptr<LiveValueDispatcher> m_dispatcher;
    std::unique_ptr<LiveDataFilter> m_filter;
    std::unique_ptr<LiveDataMux> m_mux;
    std::unique_ptr<LiveDataThrottle> m_throttle;
    std::unique_ptr<RealtimeChannelData> m_store;
    std::unique_ptr<LiveEventListModel> m_events;
};

void TestLiveDataRouting::initTestCase()
{
    // The signal spies store arguments as QVariant, which works only for types the meta-type
    // system knows; the test reads the pairs back with value<Batch>().
    qRegisterMetaType<Batch>();
    m_catalogue = std::make_unique<zktest::TestCatalogue>();
    QVERIFY(m_catalogue->addChannel(speed, QStringLiteral("Speed")));
    // The tiny last argument is what makes this channel hang back: after a step from 100 to 0 the
    // test still expects more than 99.
    QVERIFY(m_catalogue->addChannel(damper, QStringLiteral("Damper"), 0, false, 0.0001));
    QVERIFY(m_catalogue->addChannel(pitLimiter, QStringLiteral("Pit limiter")));
    // The third argument sets this event apart from the pit limiter, and the event list is
    // expected to leave it out.
    QVERIFY(m_catalogue->addChannel(oemEvent, QStringLiteral("Calibration"), 2));
    QVERIFY(m_catalogue->load());
}

void TestLiveDataRouting::init()
{
    ChannelManager *catalogue = m_catalogue->manager();
    m_service = std::make_unique<LoopbackTelemetryService>();
    // Listening comes first because the client's host is taken from hostAndPort() below.
    QVERIFY(m_service->listen());
    m_client = std::make_unique<TelemetryClient>();
    m_dispatcher = std::make_unique<LiveValueDispatcher>();
    m_filter = std::make_unique<LiveDataFilter>(catalogue);
    m_mux = std::make_unique<LiveDataMux>();
    m_throttle = std::make_unique<LiveDataThrottle>();
    m_store = std::make_unique<RealtimeChannelData>(catalogue);
    m_events = std::make_unique<LiveEventListModel>(catalogue);

    connect(m_client.get(), &TelemetryClient::liveValuesReceived, m_dispatcher.get(),
            &LiveValueDispatcher::updateLiveValues);
    // Slots run in the order they were connected, so for each frame the dispatcher gets its turn
    // before the filter chain.
    connect(m_client.get(), &TelemetryClient::liveValuesReceived, m_filter.get(),
            &LiveDataFilter::inputValues);
    connect(m_dispatcher.get(), &LiveValueDispatcher::liveEventsRecieved, m_events.get(),
            &LiveEventListModel::updateEvents);
    connect(m_filter.get(), &LiveDataFilter::outputValues, m_mux.get(),
            &LiveDataMux::inputValuesPrimary);
    // Connected ahead of the store, so once the store reports a frame the throttle has been given
    // it too.
    connect(m_mux.get(), &LiveDataMux::outputValues, m_throttle.get(),
            &LiveDataThrottle::inputValues);
    connect(m_mux.get(), &LiveDataMux::outputValues, m_store.get(),
            &RealtimeChannelData::realtimeChannelValuesUpdate);

    m_client->set_host(m_service->hostAndPort());
    m_client->set_username(QStringLiteral("car7"));
    m_client->set_password(QStringLiteral("pw"));
    QSignalSpy connected(m_client.get(), &TelemetryClient::connectedChanged);
    m_client->loginAndConnect();
    QVERIFY(connected.wait(5000));
    // The client's signal covers only its own end. Waiting for the service's end as well lets a
    // test call sendBinary() straight away.
    QVERIFY(m_service->waitForClient());
}

void TestLiveDataRouting::cleanup()
{
    // Taken down against the flow of data: no stage outlives the one that feeds it, and the client
    // goes while the service still exists.
    m_events.reset();
    m_store.reset();
    m_throttle.reset();
    m_mux.reset();
    m_filter.reset();
    m_dispatcher.reset();
    m_client.reset();
    m_service.reset();
}

void TestLiveDataRouting::framesReachEveryStage()
{
    // Checks the model's consistency on every change while it is in scope, and reports a breach as
    // a test failure.
    QAbstractItemModelTester tester(m_events.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy listed(m_throttle.get(), &LiveDataThrottle::outputValues);
    QSignalSpy stored(m_store.get(), &RealtimeChannelData::realtimeChannelValuesChanged);
    // A slow tick, restarted now, so that both frames are queued before the throttle first
    // emits however loaded the machine is.
    m_throttle->set_outputRateHz(1);

    m_service->sendBinary(
        LoopbackTelemetryService::compressedFrame(LoopbackTelemetryService::content(
            1000,
            { { speed, 100.0 }, { damper, 100.0 }, { pitLimiter, 1.0 }, { oemEvent, 1.0 } })));
    // The first frame has to be through before the second is sent, so each is counted by itself.
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 1, 5000);
    QTest::qWait(20);
    m_service->sendBinary(LoopbackTelemetryService::plainFrame(
        LoopbackTelemetryService::content(1040, { { speed, 0.0 }, { damper, 0.0 } })));
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 2, 5000);

    // The store holds the filtered values: speed follows, the damper's cut-off holds it back.
    QCOMPARE(m_store->getChannelValue(speed), QVariant(0.0));
    // The damper gets 100 at time 1000 and 0 at time 1040. Unfiltered it would now read 0; above
    // 99 shows the low-pass at work, and below 100 shows that the second sample did count.
    const double damped = m_store->getChannelValue(damper).toDouble();
    QVERIFY2(damped > 99.0 && damped < 100.0, qPrintable(QString::number(damped)));
    // Entry 1 is the second frame, whose timestamp comes through filter and mux unchanged.
    QCOMPARE(stored.at(1).at(0).toULongLong(), 1040ull);
    QCOMPARE(m_store->channelStatus(speed), RealtimeChannelData::Active);

    // Events pass the filter untouched and reach the event list, the OEM one excepted.
    QCOMPARE(m_events->rowCount(), 1);
    QCOMPARE(m_events->index(0).data(LiveEventListModel::NameRole).toString(),
             QStringLiteral("Pit limiter"));

    // The throttle merges both frames into one update, newest values first.
    QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 3000);
    QCOMPARE(listed.size(), 1);
    const auto merged = listed.last().at(1).value<Batch>();
    QCOMPARE(listed.last().at(0).toULongLong(), 1040ull);
    // The batch may name a channel twice, newest first, so only the first entry for an id is kept:
    // speed's 0.0 from the second frame wins over the 100.0 behind it.
    QHash<quint32, double> latest;
    for (const auto &pair : merged)
        if (!latest.contains(pair.first.raw()))
            latest.insert(pair.first.raw(), pair.second.toDouble());
    QCOMPARE(latest.value(speed), 0.0);
    // The pit limiter was only in the first frame, so finding it shows that the second was merged
    // in and did not replace the first.
    QVERIFY(latest.contains(pitLimiter));
}

void TestLiveDataRouting::muxSwitchesToCursorValues()
{
    QSignalSpy stored(m_store.get(), &RealtimeChannelData::realtimeChannelValuesChanged);
    m_mux->set_primaryInput(false); // the logger stopped recording: cursor values pass

    m_service->sendBinary(LoopbackTelemetryService::plainFrame(
        LoopbackTelemetryService::content(5, { { speed, 42.0 } })));
    QSignalSpy received(m_client.get(), &TelemetryClient::liveValuesReceived);
    // Proves that the frame reached the client, so the untouched store below means the mux held
    // the values back, not that nothing had come yet.
    QVERIFY(received.wait(5000));
    QCOMPARE(stored.size(), 0);
    QVERIFY(!m_store->getChannelValue(speed).isValid());

    // With the primary input off, this input passes. The count is checked without waiting, so mux
    // and store must both act within this call.
    m_mux->inputValuesSecondary(77, { { ZelkorId(speed), QVariant(7.0) } });
    QCOMPARE(stored.size(), 1);
    QCOMPARE(m_store->getChannelValue(speed), QVariant(7.0));
}

QTEST_GUILESS_MAIN(TestLiveDataRouting)
#include "tst_livedatarouting.moc"
