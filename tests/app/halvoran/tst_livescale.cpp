#include "applicationservices.h"
#include "configurationpresenter.h"
#include "constants.pb.h"
#include "datalogger.h"
#include "livedatathrottle.h"
#include "loopbacktelemetryservice.h"
#include "memorysecretstore.h"
#include "messages_halvoran.pb.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "settingspresenter.h"
#include "telemetryclient.h"
#include "testcatalogue.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Batch = QList<std::pair<ZelkorId, QVariant>>;
using zktest::LoopbackTelemetryService;

namespace {

// Every channel a catalogue channel, every other one low-passed.
constexpr int Channels = 10000;
// A short burst at 100 Hz: a smoke run of the whole wired path at this width, not a measurement.
constexpr int Frames = 30;
constexpr int FramePeriodMs = 10;

quint32 channel(int i)
{
    return quint32(0x01000000 | (i + 1));
}

double valueOf(int frame, int i)
{
    return double((frame * 31 + i) % 1000) / 4;
}

} // namespace

// 10,000 catalogue channels streamed from the loopback telemetry service through the services as
// start-up wires them (dispatcher, filter, maths presenter, mux, both value stores, value model,
// alerts, logger, throttle): every frame is taken in and its values reach the stores and the
// logger.
class TestLiveScale : public QObject
{
    Q_OBJECT

private:
    zktest::TestCatalogue m_catalogue;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Batch>();
        for (int i = 0; i < Channels; ++i) {
            QVERIFY(m_catalogue.addChannel(channel(i), QStringLiteral("Channel %1").arg(i), 0,
                                           false, i % 2 ? 5.0 : 0.0));
        }
        QVERIFY(m_catalogue.load());
        QVERIFY(m_catalogue.manager()->findChannel(channel(Channels - 1)));
    }

    void everyFrameOfTenThousandChannelsIsConsumed()
    {
        QSettings().clear();
        SettingsPresenter settings(
            std::make_shared<ProtectedSettings>(std::make_shared<zktest::MemorySecretStore>()));
        ConfigurationPresenter configuration(m_catalogue.manager(), QStringLiteral("api"),
                                             api::EnumReflectionAnchor_descriptor()->file());
        configuration.setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        LoopbackTelemetryService service;
        QVERIFY(service.listen());
        settings.set_host(service.hostAndPort());
        const CoreObjects core { &settings, m_catalogue.manager(), &configuration,
                                 m_dir.filePath(QStringLiteral("client.bin")), QString() };
        ApplicationServices services;
        services::createMathsServices(services, core);
        services::createLiveServices(services, core);

        // The frames, built before the stream starts so the burst keeps its pace.
        QList<QByteArray> frames;
        for (int f = 0; f < Frames; ++f) {
            QList<std::pair<quint32, double>> values;
            values.reserve(Channels);
            for (int i = 0; i < Channels; ++i)
                values.append({ channel(i), valueOf(f, i) });
            frames << LoopbackTelemetryService::compressedFrame(
                LoopbackTelemetryService::content(quint64(1000 + FramePeriodMs * f), values));
        }

        QSignalSpy received(services.telemetry.get(), &TelemetryClient::liveValuesReceived);
        QSignalSpy shown(services.shownValues.get(),
                         &RealtimeChannelData::realtimeChannelValuesChanged);
        QSignalSpy listed(services.throttle.get(), &LiveDataThrottle::outputValues);
        QSignalSpy connected(services.telemetry.get(), &TelemetryClient::connectedChanged);
        services.telemetry->loginAndConnect();
        QVERIFY(connected.wait(10000));
        QVERIFY(service.waitForClient());

        int sent = 0;
        QTimer pace;
        pace.setInterval(FramePeriodMs);
        connect(&pace, &QTimer::timeout, this, [&] {
            if (sent < Frames)
                service.sendBinary(frames.at(sent++));
            else
                pace.stop();
        });
        pace.start();
        QTRY_COMPARE_WITH_TIMEOUT(sent, Frames, 60000);
        // However slow the machine, every frame is read and goes through the whole chain.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), Frames, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), Frames, 60000);
        for (int f = 0; f < Frames; ++f) {
            QCOMPARE(received.at(f).at(0).toULongLong(), qulonglong(1000 + FramePeriodMs * f));
            QCOMPARE(received.at(f).at(1).value<Batch>().size(), Channels);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 5000);

        // The newest values arrived: unfiltered channels exactly, low-passed ones near them.
        const int last = Frames - 1;
        for (int i : { 0, 2, 4998, Channels - 2 })
            QCOMPARE(services.shownValues->getChannelValue(channel(i)).toDouble(),
                     valueOf(last, i));
        for (int i : { 1, 4999, Channels - 1 }) {
            const double v = services.shownValues->getChannelValue(channel(i)).toDouble();
            QVERIFY2(std::isfinite(v) && v >= 0 && v <= 250, qPrintable(QString::number(v)));
        }
        QCOMPARE(services.mathsValues->getChannelValue(channel(Channels - 2)).toDouble(),
                 valueOf(last, Channels - 2));
        // The logger holds one row per frame, every channel in it.
        DataLogger &logger = *services.logger;
        QCOMPARE(logger.length(), Frames);
        QCOMPARE(logger.latestValue(channel(Channels - 2)), valueOf(last, Channels - 2));
        QVERIFY(logger.hasLatestValue(channel(Channels - 1)));
        services.telemetry->disconnect();
    }
};

QTEST_MAIN(TestLiveScale)
#include "tst_livescale.moc"
