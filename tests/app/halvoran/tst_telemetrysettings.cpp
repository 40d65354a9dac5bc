/*
 * Checks that saved connection settings seed a newly bound TelemetryClient and that later changes
 * on the client are written back without a save call. Separate SettingsPresenter objects share one
 * vault, so a value that reaches the next presenter must have been stored, not just held in the
 * previous one.
 */
#include "livelinksettings.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "settingspresenter.h"
#include "telemetryclient.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTest>

class TestTelemetrySettings : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the QStandardPaths locations away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startsFromAndSavesTo();
};

void TestTelemetrySettings::startsFromAndSavesTo()
{
    QSettings().clear();
    auto vault = std::make_shared<ProtectedSettings>(std::make_shared<zktest::MemorySecretStore>());
    {
        SettingsPresenter settings(vault);
        settings.set_host(QStringLiteral("telemetry.example:9443"));
        settings.set_username(QStringLiteral("car7"));
        settings.set_password(QStringLiteral("pit-wall"));
        settings.set_useSSL(true);
    }

    SettingsPresenter settings(vault);
    TelemetryClient client;
    zelkor::bindToSettings(&client, &settings);
    QCOMPARE(client.host(), QStringLiteral("telemetry.example:9443"));
    QCOMPARE(client.username(), QStringLiteral("car7"));
    QCOMPARE(client.password(), QStringLiteral("pit-wall"));
    QCOMPARE(client.useSSL(), true);

    client.set_host(QStringLiteral("127.0.0.1:1"));
    client.set_password(QStringLiteral("n3w"));
    client.set_useSSL(false);
    // Compared with no wait: the write-back has to be done when the client's setter returns.
    QCOMPARE(settings.host(), QStringLiteral("127.0.0.1:1"));

    SettingsPresenter reloaded(vault);
    QCOMPARE(reloaded.host(), QStringLiteral("127.0.0.1:1"));
    // Untouched since the first block, so binding and the other writes must leave it intact.
    QCOMPARE(reloaded.username(), QStringLiteral("car7"));
    QCOMPARE(reloaded.password(), QStringLiteral("n3w"));
    QCOMPARE(reloaded.useSSL(), false);
}

QTEST_GUILESS_MAIN(TestTelemetrySettings)
#include "tst_telemetrysettings.moc"
