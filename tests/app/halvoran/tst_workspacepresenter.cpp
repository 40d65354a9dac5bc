/*
 * Tests saving the mounted client configuration to a file and loading it back through
 * WorkspacePresenter. A test mounts a protobuf document in ConfigurationPresenter, calls
 * saveToFile or loadFromFile, and then looks at the mounted document, the file on disk and the
 * toasts. A successful load parses the file, emits aboutToApply and then mounts the result; a
 * failed one stops before the signal. Presenters are rebuilt for each test, while the temporary
 * directory and the ToastManager instance are shared by all of them, so file names differ from
 * test to test.
 */
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"
#include "settingspresenter.h"
#include "toastmanager.h"
#include "workspacepresenter.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <google/protobuf/util/message_differencer.h>

class TestWorkspacePresenter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The workspace presenter is given raw pointers to the other two, so they are created before
    // it and released after it.
    std::unique_ptr<SettingsPresenter> m_settings;
    std::unique_ptr<ConfigurationPresenter> m_config;
    std::unique_ptr<WorkspacePresenter> m_workspace;

    QUrl fileUrl(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

    // Null when nothing is mounted or when the mounted message has another type, because the
    // dynamic cast then fails.
    std::shared_ptr<api::HalvoranClientConfig> mounted() const
    {
        return std::dynamic_pointer_cast<api::HalvoranClientConfig>(
            m_config->clientConfiguration());
    }

    // Two windows, a count the tests can tell apart from an empty document (0) and from one that a
    // slot has added to (3).
    std::shared_ptr<api::HalvoranClientConfig> sampleDocument()
    {
        auto document = std::make_shared<api::HalvoranClientConfig>();
        document->add_windows()->set_layout("quad");
        document->add_windows()->set_layout("vsplit");
        return document;
    }

    // The QFile closes when it goes out of scope, so the bytes are written out before the caller
    // goes on to load the file.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZelkorTest"));
        QCoreApplication::setApplicationName(QStringLiteral("Workspace"));
    }

    void init()
    {
        // Cleared before the presenters are built, so that none of them starts from values an
        // earlier test stored.
        QSettings().clear();
        m_settings = std::make_unique<SettingsPresenter>();
        m_config = std::make_unique<ConfigurationPresenter>(
            nullptr, QStringLiteral("api"), api::HalvoranClientConfig::descriptor()->file());
        m_workspace
            = std::make_unique<WorkspacePresenter>(m_config.get(), m_settings.get(), nullptr);
    }

    void cleanup()
    {
        m_workspace.reset();
        m_config.reset();
        m_settings.reset();
    }

    void saveThenLoadGivesTheDocumentBack()
    {
        auto saved = sampleDocument();
        m_config->setBinaryClientConfiguration(saved);
        // The toast manager is a process-wide instance, so the spy is created right before the
        // action to count that action's toasts alone.
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        m_workspace->saveToFile(fileUrl(QStringLiteral("a.hvcf")));
        // A save says so, and where.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).toString(),
                 QStringLiteral("Configuration saved to ")
                     + fileUrl(QStringLiteral("a.hvcf")).toLocalFile());
        QCOMPARE(toasts.first().at(1).toInt(), int(ToastManager::Success));
        // Copied by value, because the next step replaces the mounted document and the comparison
        // needs the old content.
        const api::HalvoranClientConfig copy = *mounted();

        // An empty document is mounted in between; without it the final comparison would also hold
        // if loading did nothing.
        m_config->setBinaryClientConfiguration(std::make_shared<api::HalvoranClientConfig>());
        QSignalSpy aboutToApply(m_workspace.get(), &WorkspacePresenter::aboutToApply);
        m_workspace->loadFromFile(fileUrl(QStringLiteral("a.hvcf")));
        QCOMPARE(aboutToApply.size(), 1);
        QVERIFY(mounted());
        QVERIFY(google::protobuf::util::MessageDifferencer::Equals(*mounted(), copy));
    }

    void aboutToApplyMayChangeTheDocumentBeforeItIsMounted()
    {
        m_config->setBinaryClientConfiguration(sampleDocument());
        m_workspace->saveToFile(fileUrl(QStringLiteral("b.hvcf")));
        // The slot runs directly inside the emit, on the same document that is mounted afterwards:
        // two windows from the file plus the one added here make 3. The connection ends when
        // cleanup() destroys the presenter.
        connect(m_workspace.get(), &WorkspacePresenter::aboutToApply, this,
                [](std::shared_ptr<google::protobuf::Message> config) {
                    static_cast<api::HalvoranClientConfig *>(config.get())
                        ->add_windows()
                        ->set_layout("single");
                });
        m_workspace->loadFromFile(fileUrl(QStringLiteral("b.hvcf")));
        QCOMPARE(mounted()->windows_size(), 3);
    }

    void badFilesLeaveTheWorkingSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes mean that no file is created, so this row tests a path that does not exist.
        // A file of zero bytes is a different case, covered by emptyFileIsAnEmptyWorkingSet.
        QTest::newRow("missing") << QStringLiteral("missing.hvcf") << QByteArray();
        QTest::newRow("not protobuf")
            << QStringLiteral("bad.hvcf") << QByteArray("\xff\xff\xff\xff\xff garbage");
    }

    void badFilesLeaveTheWorkingSet()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            writeFile(name, bytes);
        auto before = sampleDocument();
        m_config->setBinaryClientConfiguration(before);
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        QSignalSpy aboutToApply(m_workspace.get(), &WorkspacePresenter::aboutToApply);
        m_workspace->loadFromFile(fileUrl(name));
        // The signal must not fire for a file that failed to load, since its listeners would act
        // on a document that is never mounted.
        QCOMPARE(aboutToApply.size(), 0);
        QCOMPARE(mounted()->windows_size(), 2);
        QCOMPARE(toasts.size(), 1);
        // With the reason after it.
        const QString text = toasts.first().at(0).toString();
        QVERIFY2(text.startsWith(QStringLiteral("Failed to load configuration. "))
                     && text.size() > QStringLiteral("Failed to load configuration. ").size(),
                 qPrintable(text));
        QCOMPARE(toasts.first().at(1).toInt(), int(ToastManager::Error));
    }

    void emptyFileIsAnEmptyWorkingSet()
    {
        // Zero bytes are a valid protobuf encoding of a message with no fields set, so this load
        // succeeds and replaces the two sample windows with none.
        writeFile(QStringLiteral("empty.hvcf"), QByteArray());
        m_config->setBinaryClientConfiguration(sampleDocument());
        m_workspace->loadFromFile(fileUrl(QStringLiteral("empty.hvcf")));
        QCOMPARE(mounted()->windows_size(), 0);
    }

    void failedSaveIsShownAndKeepsTheOldFile()
    {
        writeFile(QStringLiteral("old.hvcf"), QByteArray("old"));
        m_config->setBinaryClientConfiguration(sampleDocument());
        QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
        m_workspace->saveToFile(
            QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("no/such/folder/x.hvcf"))));
        QCOMPARE(toasts.size(), 1);
        // The system's reason: the folder is not there.
        QCOMPARE(toasts.first().at(0).toString(),
                 QStringLiteral("Failed to save configuration. No such file or directory"));
        QFile old(m_dir.filePath(QStringLiteral("old.hvcf")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    void nothingMountedDoesNothing()
    {
        m_config->setBinaryClientConfiguration(nullptr);
        // Whether a null document can be mounted is up to the configuration presenter; if it still
        // holds one, the case cannot be set up and the test is skipped.
        if (m_config->clientConfiguration())
            QSKIP("the presenter always holds a client document");
        m_workspace->saveToFile(fileUrl(QStringLiteral("none.hvcf")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.hvcf"))));
        // The file does not exist and nothing is mounted; the call just has to return.
        m_workspace->loadFromFile(fileUrl(QStringLiteral("none.hvcf")));
    }
};

QTEST_GUILESS_MAIN(TestWorkspacePresenter)
#include "tst_workspacepresenter.moc"
