/*
 * Checks that bindToSettings() ties the text client and the voice client to the settings in both
 * directions. Each test saves values through one SettingsPresenter, binds a client to a second,
 * changes the client and reads the result through a third. The presenters have only the vault and
 * the process's QSettings in common, so values pass between them through those alone. init()
 * empties both before each test, and main() gives QSettings a place of its own.
 */
#include "livelinksettings.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "settingspresenter.h"
#include "textclient.h"
#include "voiceclient.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

class TestLiveLinkSettings : public QObject
{
    Q_OBJECT

private:
    // Both are renewed by init(). Every presenter in a test gets the same vault, so what one saves
    // there the next can read.
    std::shared_ptr<zktest::MemorySecretStore> store;
    std::shared_ptr<ProtectedSettings> vault;

private Q_SLOTS:
    void init()
    {
        // Acts on the organisation and application names set in main(), so it clears this
        // program's settings only.
        QSettings().clear();
        store = std::make_shared<zktest::MemorySecretStore>();
        vault = std::make_shared<ProtectedSettings>(store);
    }

    void textClientStartsFromAndSavesTo()
    {
        {
            // Lives in its own block so that it is gone before the next presenter is made, which
            // then has only saved values to start from.
            SettingsPresenter settings(vault);
            settings.set_textHost(QStringLiteral("chat.example:8443"));
            settings.set_textDisplayName(QStringLiteral("Race Eng"));
            settings.set_textUsername(QStringLiteral("car7"));
            settings.set_textPassword(QStringLiteral("s3cret"));
            settings.set_textUseSSL(true);
        }

        SettingsPresenter settings(vault);
        TextClient client;
        // From here the client holds the stored values. It is declared after the settings and so
        // is destroyed before them.
        zelkor::bindToSettings(&client, &settings);
        QCOMPARE(client.textHost(), QStringLiteral("chat.example:8443"));
        QCOMPARE(client.textDisplayName(), QStringLiteral("Race Eng"));
        QCOMPARE(client.textUsername(), QStringLiteral("car7"));
        QCOMPARE(client.textPassword(), QStringLiteral("s3cret"));
        QCOMPARE(client.textUseSSL(), true);

        client.set_textDisplayName(QStringLiteral("Strategist"));
        client.set_textPassword(QStringLiteral("n3w"));
        client.set_textUseSSL(false);
        // Compared without running the event loop, so the client's change must reach the settings
        // within the setter call.
        QCOMPARE(settings.textDisplayName(), QStringLiteral("Strategist"));
        QCOMPARE(settings.textPassword(), QStringLiteral("n3w"));
        QCOMPARE(settings.textUseSSL(), false);

        // Saved: a later run starts from the changed values.
        SettingsPresenter reloaded(vault);
        // The second presenter is still alive here, so saving cannot be left to its destructor.
        QCOMPARE(reloaded.textDisplayName(), QStringLiteral("Strategist"));
        QCOMPARE(reloaded.textPassword(), QStringLiteral("n3w"));
        QCOMPARE(reloaded.textUseSSL(), false);
    }

    void voiceClientStartsFromAndSavesTo()
    {
        {
            SettingsPresenter settings(vault);
            settings.set_voiceHost(QStringLiteral("voice.example"));
            settings.set_voiceUsername(QStringLiteral("car7"));
            settings.set_voicePassword(QStringLiteral("s3cret"));
            settings.set_voiceUseSSL(true);
            settings.set_pushToTalkMode(false);
            settings.set_voicePriority(4);
        }

        SettingsPresenter settings(vault);
        VoiceClient client;
        zelkor::bindToSettings(&client, &settings);
        QCOMPARE(client.voiceHost(), QStringLiteral("voice.example"));
        QCOMPARE(client.voiceUsername(), QStringLiteral("car7"));
        QCOMPARE(client.voicePassword(), QStringLiteral("s3cret"));
        QCOMPARE(client.voiceUseSSL(), true);
        QCOMPARE(client.pushToTalkMode(), false);
        QCOMPARE(client.voicePriority(), 4);

        client.set_voiceHost(QStringLiteral("voice.example:9000"));
        // The mode goes from false to true and the priority from 4 to 9, so a value left over from
        // the first presenter would show.
        client.set_pushToTalkMode(true);
        client.set_voicePriority(9);
        client.set_voicePassword(QStringLiteral("n3w"));
        QCOMPARE(settings.voiceHost(), QStringLiteral("voice.example:9000"));
        QCOMPARE(settings.pushToTalkMode(), true);
        QCOMPARE(settings.voicePriority(), 9);
        QCOMPARE(settings.voicePassword(), QStringLiteral("n3w"));

        SettingsPresenter reloaded(vault);
        QCOMPARE(reloaded.voiceHost(), QStringLiteral("voice.example:9000"));
        QCOMPARE(reloaded.voicePriority(), 9);
        QCOMPARE(reloaded.voicePassword(), QStringLiteral("n3w"));
    }
};

// Written by hand because the settings location must be fixed before the tests run.
int main(int argc, char **argv)
{
    QTemporaryDir config;
    // On Unix, QSettings keeps user files under this folder. It is set before the first QSettings
    // is made, so the tests write to the temporary folder, which is deleted when main() ends.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    // A random id of 32 hex digits gives each run its own settings, also on platforms that ignore
    // the variable above.
    QCoreApplication::setApplicationName(QStringLiteral("tst_livelinksettings-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestLiveLinkSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_livelinksettings.moc"
