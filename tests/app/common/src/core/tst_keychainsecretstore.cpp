/*
 * Tests the secret store against a real Secret Service, both alone and beneath the settings
 * presenter and the saved credentials model. The first full scenario puts secrets into the plain
 * settings, builds the presenter and the model, and checks that the secrets are in the vault and
 * nowhere else. The second makes reads fail and checks that nothing already stored is overwritten.
 * The tests share one store under a random service name, and cleanup empties it after each of
 * them.
 */
#include "keychainsecretstore.h"
#include "logcapture.h"
#include "protectedsettings.h"
#include "savedcredentialsmodel.h"
#include "settingspresenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The real vault for everything but reads, which fail the way a locked vault's do.
class UnreadableStore : public SecretStore
{
public:
    explicit UnreadableStore(std::shared_ptr<SecretStore> inner)
        : m_inner(std::move(inner))
    {
    }
    // Only the error text is set. The status keeps the default of ReadResult, and the test depends
    // on that being taken as a failed read and not as a missing entry.
    ReadResult read(const QString &) override
    {
        ReadResult result;
        result.error = QStringLiteral("the vault is locked");
        return result;
    }
    bool write(const QString &key, const QString &value, QString *error) override
    {
        // Counted before the call is passed on, so an attempt counts even if the inner store
        // refuses it.
        ++writes;
        return m_inner->write(key, value, error);
    }
    bool remove(const QString &key, QString *error) override
    {
        ++writes;
        return m_inner->remove(key, error);
    }
    int writes = 0;

private:
    std::shared_ptr<SecretStore> m_inner;
};

QByteArray settingsFileBytes()
{
    QSettings settings;
    // Pending changes must reach the disk first, otherwise the bytes read below could be older
    // than the settings in memory.
    settings.sync();
    QFile file(settings.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs against the desktop's Secret Service (the test script starts a private one).
class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

    QString service;
    // Shared, because ProtectedSettings and UnreadableStore hold on to it while the fixture still
    // needs it for cleanup.
    std::shared_ptr<KeychainSecretStore> store;

    QString secret(const char *what) const
    {
        // The tail is the last 12 characters of the random service name, so a value found in a
        // file or a log can only come from this run.
        return QStringLiteral("%1-%2").arg(QLatin1String(what), service.right(12));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A new name for each run keeps the test away from real entries and from anything an
        // aborted run left behind.
        service = QStringLiteral("halvoran-test-") + QUuid::createUuid().toString(QUuid::Id128);
        store = std::make_shared<KeychainSecretStore>(service, 5000);
        const SecretStore::ReadResult probe = store->read(QStringLiteral("probe"));
        // A failed read means that no service answers. Skipping here, in initTestCase, skips all
        // the tests, while an empty but working vault must report NotFound.
        if (probe.status == SecretStore::Status::Failed)
            QSKIP(qPrintable(QStringLiteral("No Secret Service reachable (%1); run the tests "
                                            "through scripts/test.sh")
                                 .arg(probe.error)));
        QCOMPARE(probe.status, SecretStore::Status::NotFound);
    }

    // Runs after each test, also after a failed one, so the next starts with empty settings and
    // none of the entries used here. Errors are ignored, as many of these keys were not written.
    void cleanup()
    {
        QSettings().clear();
        for (const QString &key : ProtectedSettings::protectedKeys())
            store->remove(key);
        store->remove(QStringLiteral("entry"));
    }

    void writeReadRemove()
    {
        const QString key = QStringLiteral("entry");
        QCOMPARE(store->read(key).status, SecretStore::Status::NotFound);
        QString error;
        // The accented letter shows that text outside ASCII survives the trip through the service.
        QVERIFY2(store->write(key, QStringLiteral("first \u00e9"), &error), qPrintable(error));
        SecretStore::ReadResult result = store->read(key);
        QCOMPARE(result.status, SecretStore::Status::Found);
        QCOMPARE(result.value, QStringLiteral("first \u00e9"));
        QVERIFY(store->write(key, QStringLiteral("second")));
        QCOMPARE(store->read(key).value, QStringLiteral("second"));
        // Another store of the same service sees the same entry; another service does not.
        QCOMPARE(KeychainSecretStore(service).read(key).value, QStringLiteral("second"));
        QCOMPARE(KeychainSecretStore(service + "-other").read(key).status,
                 SecretStore::Status::NotFound);
        QVERIFY(store->remove(key, &error));
        QCOMPARE(store->read(key).status, SecretStore::Status::NotFound);
        // Removing an entry that is already gone counts as success, so callers need not check for
        // it first.
        QVERIFY(store->remove(key, &error));
    }

    void clearSecretsOfEarlierVersionMoveIntoTheVault()
    {
        // Created before any secret is handled, so that messages from the move itself are captured
        // too.
        zktest::LogCapture log;
        const QString password = secret("tele");
        const QString list
            = QStringLiteral("[{\"name\":\"car\",\"password\":\"%1\"}]").arg(secret("saved"));
        {
            // These values must be in the plain settings before the presenter and the model are
            // built, since the move is expected to have happened by the time those two exist.
            QSettings settings;
            settings.setValue("settings/password", password);
            settings.setValue("credentials/saved", list);
            settings.setValue("settings/host", "telemetry.local");
        }
        auto vault = std::make_shared<ProtectedSettings>(store);
        SettingsPresenter presenter(vault);
        SavedCredentialsModel model(vault);

        QCOMPARE(presenter.password(), password);
        QCOMPARE(presenter.host(), QStringLiteral("telemetry.local"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.passwordAt(0), secret("saved"));

        // A separate store asks the service itself, so the check does not depend on anything the
        // vault object may hold in memory.
        KeychainSecretStore fresh(service);
        QCOMPARE(fresh.read("settings/password").value, password);
        QCOMPARE(fresh.read("credentials/saved").value, list);
        // The secrets must be moved and not copied: the plain entries have to be gone.
        QVERIFY(!QSettings().contains("settings/password"));
        QVERIFY(!QSettings().contains("credentials/saved"));

        presenter.set_voicePassword(secret("voice"));
        presenter.set_textPassword(secret("text"));
        model.add("second car", secret("second"));
        presenter.set_liveDrawerWidth(222);
        QCOMPARE(fresh.read("settings/voicePassword").value, secret("voice"));
        QVERIFY(fresh.read("credentials/saved").value.contains(secret("second")));

        const QByteArray file = settingsFileBytes();
        // The host has to be found first. settingsFileBytes gives an empty array if the file
        // cannot be opened, and the absence checks below would then pass without proving anything.
        QVERIFY(file.contains("telemetry.local"));
        const QString exported = presenter.exportSettingsToString();
        for (const char *what : { "tele", "saved", "voice", "text", "second" }) {
            const QString value = secret(what);
            QVERIFY2(!file.contains(value.toUtf8()), what);
            QVERIFY2(!log.contains(value), what);
            QVERIFY2(!exported.contains(value), what);
        }

        // A second start reads everything back from the vault.
        SettingsPresenter again(
            std::make_shared<ProtectedSettings>(std::make_shared<KeychainSecretStore>(service)));
        QCOMPARE(again.password(), password);
        QCOMPARE(again.textPassword(), secret("text"));
    }

    void failedReadDoesNotWipeSavedCredentials()
    {
        const QString list
            = QStringLiteral("[{\"name\":\"car\",\"password\":\"%1\"}]").arg(secret("kept"));
        // Written through the working store, so there is something to lose when the failing one is
        // put in front of it.
        QVERIFY(store->write("credentials/saved", list));
        QVERIFY(store->write("settings/password", secret("kept-tele")));

        auto unreadable = std::make_shared<UnreadableStore>(store);
        auto vault = std::make_shared<ProtectedSettings>(unreadable);
        // Each call covers one message, hence the repetition: three for the presenter's passwords,
        // and one further down for the model's list.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        SettingsPresenter presenter(vault);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read"));
        SavedCredentialsModel model(vault);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(presenter.password(), QString());

        // The model looks empty after the failed read. Saving now would replace the stored list
        // with the new entry alone, so the save must be refused with a warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not saving credentials/saved"));
        model.add("new car", "new");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not saving settings/password"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Not saving settings/voicePassword"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not saving settings/textPassword"));
        // Changing an ordinary setting also tries to save the three passwords, which are empty
        // only because their reads failed. The warnings expected above show each being held back.
        presenter.set_windowCount(2);
        // Neither a write nor a removal may reach the vault, as both are counted.
        QCOMPARE(unreadable->writes, 0);

        KeychainSecretStore fresh(service);
        QCOMPARE(fresh.read("credentials/saved").value, list);
        QCOMPARE(fresh.read("settings/password").value, secret("kept-tele"));
    }
};

// Written by hand because the environment has to be prepared before the application object and the
// first QSettings exist.
int main(int argc, char **argv)
{
    QTemporaryDir config;
    // Sends the settings files to a temporary directory, so the user's own configuration is not
    // touched. The directory object is declared first and is therefore deleted last, after the
    // tests.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    // The default QSettings constructor finds its file through these two names, so they must be
    // set before the tests start.
    QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_keychainsecretstore-")
                                         + QUuid::createUuid().toString(QUuid::Id128));
    TestKeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychainsecretstore.moc"
