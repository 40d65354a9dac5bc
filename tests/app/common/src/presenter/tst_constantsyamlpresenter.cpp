/*
 * Checks the presenter that exports, imports and replaces the setup constants of the loaded client
 * configuration as YAML, along with the helpers that turn URLs and variants into local paths. Each
 * test gets a new ConfigurationPresenter with a small document and builds the presenter under test
 * on top of it. The three operations return an empty string on success and the error text
 * otherwise. A success shows one toast, while a failure shows none and leaves document and files
 * as they were. An import or a replacement also empties the undo stack.
 */
#include "configurationpresenter.h"
#include "constantsfile.h"
#include "constantsyamlpresenter.h"
#include "livecatalogue.h"
#include "messages_marivane.pb.h"
#include "presenterfixture.h"
#include "toastmanager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::util::MessageDifferencer;

namespace {

// The YAML texts below use the decimal forms: mass is 16777221 and ratio is 16777222.
constexpr ZelkorId::Raw mass = 0x01000005;
constexpr ZelkorId::Raw ratio = 0x01000006;

// Holds one constant, 1200 for mass in section "Car". The window layout and the math version are
// there so tests can check that parts outside the constants stay untouched.
std::shared_ptr<api::HalvoranClientConfig> clientDocument()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::ConstantSection *s = doc->mutable_setupconstants()->add_sections();
    s->set_name("Car");
    api::ConstantEntry *e = s->add_entries();
    e->set_channelid(mass);
    e->set_value(1200);
    doc->add_windows()->set_layout("single");
    doc->mutable_math()->set_version(4);
    return doc;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestConstantsYamlPresenter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void localFilePath_data();
    void localFilePath();
    void localFilePaths_data();
    void localFilePaths();
    void noConfiguration_data();
    void noConfiguration();
    void exportFile();
    void exportFailure();
    void importMerges();
    void ownExportImportsIntoTheSameSections();
    void importFailureAppliesNothing();
    void replace();

private:
    // Writes a file under the given name and returns its path. A second call with the same name
    // overwrites the first file, as happens for each row of noConfiguration().
    QString writeText(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            qFatal("fixture not written");
        return path;
    }
    // Returns a reference to the presenter's present document, not a copy. A test that compares
    // before and after has to copy it first. The cast relies on init() having loaded a
    // HalvoranClientConfig.
    const api::HalvoranClientConfig &current() const
    {
        return static_cast<const api::HalvoranClientConfig &>(*m_config->clientConfiguration());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ConfigurationPresenter> m_config;
    // Knows mass but not ratio, so only entries for mass can get a name and units from the
    // catalogue.
    zktest::LiveCatalogue m_catalogue { zktest::TestChannel(mass, QStringLiteral("Mass"),
                                                            QStringLiteral("kg")) };
};

// Runs before each test and each data row, so they all start with the same document and a new
// presenter.
void TestConstantsYamlPresenter::init()
{
    m_config = zktest::makePresenter();
    m_config->setBinaryClientConfiguration(clientDocument());
}

void TestConstantsYamlPresenter::localFilePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::newRow("file url") << "file:///tmp/a b.yaml"
                              << "/tmp/a b.yaml";
    // URL schemes don't depend on case, so this must not be taken for a plain path.
    QTest::newRow("upper-case scheme") << "FILE:///tmp/c.yaml"
                                       << "/tmp/c.yaml";
    // Percent escapes are decoded, so %20 becomes a blank in the path.
    QTest::newRow("escaped") << "file:///tmp/a%20b.yaml"
                             << "/tmp/a b.yaml";
    QTest::newRow("plain path") << "/tmp/d.yaml"
                                << "/tmp/d.yaml";
    // Only local files are accepted. Another scheme gives an empty path, which the operations
    // report as "Invalid path".
    QTest::newRow("other scheme refused") << "http://host/e.yaml"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestConstantsYamlPresenter::localFilePath()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    // The leading :: is needed because the test method of the same name would otherwise hide the
    // free function.
    QCOMPARE(::localFilePath(text), path);
}

// The value may be a single text or URL, or a list of texts, of URLs or of both. Empty items are
// dropped, so the result can be shorter than the input or empty.
void TestConstantsYamlPresenter::localFilePaths_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("one text") << QVariant(QStringLiteral("file:///tmp/a.yaml"))
                              << QStringList { "/tmp/a.yaml" };
    QTest::newRow("texts, empty dropped")
        << QVariant(QStringList { "", "file:///tmp/a.yaml", "/tmp/b.yaml" })
        << QStringList { "/tmp/a.yaml", "/tmp/b.yaml" };
    QTest::newRow("urls") << QVariant::fromValue(QList<QUrl> {
        QUrl(QStringLiteral("file:///tmp/a.yaml")), QUrl(QStringLiteral("file:///tmp/b.yaml")) })
                          << QStringList { "/tmp/a.yaml", "/tmp/b.yaml" };
    // Each item is converted by its own type, so URLs and texts can stand in one list and keep
    // their order.
    QTest::newRow("mixed list") << QVariant(QVariantList {
        QUrl(QStringLiteral("file:///tmp/a.yaml")), QStringLiteral("FILE:///tmp/b.yaml"),
        QString() }) << QStringList { "/tmp/a.yaml", "/tmp/b.yaml" };
    QTest::newRow("one url") << QVariant(QUrl(QStringLiteral("file:///tmp/a.yaml")))
                             << QStringList { "/tmp/a.yaml" };
    QTest::newRow("only empty texts") << QVariant(QStringList { "", "" }) << QStringList();
    QTest::newRow("nothing") << QVariant() << QStringList();
}

void TestConstantsYamlPresenter::localFilePaths()
{
    QFETCH(QVariant, value);
    QFETCH(QStringList, paths);
    QCOMPARE(::localFilePaths(value), paths);
}

void TestConstantsYamlPresenter::noConfiguration_data()
{
    QTest::addColumn<int>("kind"); // 0: no presenter, 1: no document, 2: other kind, 3: bad path
    QTest::addColumn<QString>("message");
    QTest::newRow("no presenter") << 0 << "No configuration loaded";
    QTest::newRow("no document") << 1 << "No configuration loaded";
    QTest::newRow("other kind") << 2 << "No configuration loaded";
    QTest::newRow("no path") << 3 << "Invalid path";
}

// Runs all three operations in each state that must be refused and expects the same message from
// each.
void TestConstantsYamlPresenter::noConfiguration()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    auto config = zktest::makePresenter();
    // Kind 1 gets no document at all, kind 2 gets one of another message type. Both must count as
    // no configuration.
    if (kind == 2)
        config->setBinaryClientConfiguration(std::make_shared<api::MarivaneClientConfig>());
    if (kind == 3)
        config->setBinaryClientConfiguration(clientDocument());
    ConstantsYamlPresenter presenter(kind == 0 ? nullptr : config.get(), m_catalogue.get());
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    // The file is valid YAML, so an error can't come from its content.
    const QString file = writeText(QStringLiteral("valid.yaml"), QStringLiteral("constants: {}\n"));
    const QString path = kind == 3 ? QString() : file;
    // Import takes a list, so its case of "no path" is a list holding only empty texts.
    const QVariant list = kind == 3 ? QVariant(QStringList { "", "" }) : QVariant(path);
    QCOMPARE(presenter.exportSetupConstantsYaml(path), message);
    QCOMPARE(presenter.importSetupConstantsYaml(list), message);
    QCOMPARE(presenter.replaceSetupConstantsYaml(path), message);
    QCOMPARE(toasts.size(), 0);
    // The export was given this path as well. The old content shows that it stopped before
    // writing.
    QCOMPARE(readAll(file), QStringLiteral("constants: {}\n"));
}

void TestConstantsYamlPresenter::exportFile()
{
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    const QString path = m_dir.filePath(QStringLiteral("export.yaml"));
    QCOMPARE(presenter.exportSetupConstantsYaml(QStringLiteral("FILE://") + path), QString());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Constants exported"));
    QCOMPARE(toasts.at(0).at(1).toInt(), int(ToastManager::Success));
    QCOMPARE(toasts.at(0).at(2).toInt(), 6000);
    ConstantsFile back;
    QString error;
    QVERIFY(readConstantsYaml(path, &back, &error));
    QCOMPARE(back.sections.size(), 1);
    // The document stores only channel and value for this entry, so name and units must come from
    // the catalogue.
    QCOMPARE(back.sections[0].entries[0].name, QStringLiteral("Mass"));
    QCOMPARE(back.sections[0].entries[0].units, QStringLiteral("kg"));
    QCOMPARE(back.sections[0].entries[0].value, 1200.0);

    // No constants at all: a valid file with no sections.
    auto bare = clientDocument();
    // Without the constants field the export still succeeds. It writes to the same path as before,
    // so the longer old content has to be replaced completely.
    bare->clear_setupconstants();
    m_config->setBinaryClientConfiguration(bare);
    QCOMPARE(presenter.exportSetupConstantsYaml(path), QString());
    QCOMPARE(readAll(path), QStringLiteral("kind: setup-constants\nsections:\n  []\nversion: 1"));
}

void TestConstantsYamlPresenter::exportFailure()
{
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    const QString file
        = writeText(QStringLiteral("regular.yaml"), QStringLiteral("version: 1\nsections: []\n"));
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    // A regular file can't act as a directory, so writing below it fails whatever rights the user
    // has.
    const QString under = file + QStringLiteral("/export.yaml");
    const QString message = presenter.exportSetupConstantsYaml(under);
    QVERIFY2(message.contains(under), qPrintable(message));
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(readAll(file), QStringLiteral("version: 1\nsections: []\n"));
}

// Imports two files at once and checks the merged constants, the counts in the toast and what
// happens to the undo stack.
void TestConstantsYamlPresenter::importMerges()
{
    // Puts one edit on the undo stack, so the end of the test can show that the import clears it.
    m_config->modify(ConfigurationCommand::Edit, QStringLiteral("windows[0].layout"),
                     QStringLiteral("quad"), ConfigurationPresenter::Client);
    QCOMPARE(m_config->undoStack(QString()).size(), 1);

    // For "Car" this updates mass from 1200 to 1300 and adds ratio. "Track" is new and adds
    // channel 7.
    const QString first = writeText(QStringLiteral("first.yaml"), QStringLiteral(R"(sections:
  - name: Car
    entries:
      - {channelId: 16777221, value: 1300}
      - {channelId: 16777222, value: 3.5}
  - name: Track
    entries:
      - {channelId: 7, value: 1}
)"));
    // The flat form is read as a section "Imported", which adds channels 8 and ratio. Ratio counts
    // as added again because entries are matched within their own section. Together the files give
    // two new sections, four added and one updated.
    const QString second = writeText(QStringLiteral("second.yaml"),
                                     QStringLiteral("constants: {'8': 2, '16777222': 4}\n"));
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    QSignalSpy changed(m_config.get(), &ConfigurationPresenter::configChanged);
    // The empty first item is skipped and does not make the import fail.
    QCOMPARE(presenter.importSetupConstantsYaml(QVariantList {
                 QString(), QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) }),
             QString());
    // Both files are merged before the result is applied, so listeners see one change and not one
    // for each file.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(),
             QStringLiteral("Merged constants (2 new sections, 4 added, 1 updated)"));

    const api::SetupConstants &c = current().setupconstants();
    QCOMPARE(c.sections_size(), 3);
    QCOMPARE(c.sections(0).name(), std::string("Car"));
    QCOMPARE(c.sections(0).entries_size(), 2);
    QCOMPARE(c.sections(0).entries(0).value(), 1300.0);
    QCOMPARE(c.sections(1).name(), std::string("Track"));
    // New sections are appended in the order of the files, after those already in the document.
    QCOMPARE(c.sections(2).name(), std::string("Imported"));
    // Everything else stays, and the edit before the import can no longer be undone.
    QCOMPARE(current().windows(0).layout(), std::string("quad"));
    QCOMPARE(current().math().version(), 4u);
    QVERIFY(m_config->undoStack(QString()).isEmpty());
}

void TestConstantsYamlPresenter::ownExportImportsIntoTheSameSections()
{
    // Section names and texts that a YAML reader would take for a bool or a number.
    auto doc = clientDocument();
    // Each text serves as section name and as value text, so both ways through the YAML file are
    // covered.
    for (const char *name : { "Off", "N", "1.50", "007" }) {
        api::ConstantSection *s = doc->mutable_setupconstants()->add_sections();
        s->set_name(name);
        api::ConstantEntry *e = s->add_entries();
        e->set_channelid(ratio);
        e->set_valuestr(name);
    }
    m_config->setBinaryClientConfiguration(doc);
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    const QString path = m_dir.filePath(QStringLiteral("own.yaml"));
    QCOMPARE(presenter.exportSetupConstantsYaml(path), QString());
    // The spy is created after the export, so its first toast belongs to the import.
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    QCOMPARE(presenter.importSetupConstantsYaml(path), QString());
    // The five updates are the mass entry in "Car" and the ratio entry in each of the four added
    // sections. A name read back as a bool or a number would count as a new section.
    QCOMPARE(toasts.at(0).at(0).toString(),
             QStringLiteral("Merged constants (0 new sections, 0 added, 5 updated)"));
    // The exported file also holds "Mass" and "kg" from the catalogue, yet the constants in the
    // document come out the same.
    QVERIFY(MessageDifferencer::Equals(current().setupconstants(), doc->setupconstants()));

    // Replacing with one's own export gives the same constants, texts and all.
    QCOMPARE(presenter.replaceSetupConstantsYaml(path), QString());
    QVERIFY(MessageDifferencer::Equals(current().setupconstants(), doc->setupconstants()));
}

// A list of files is imported as a whole or not at all. The good file comes first both times, so
// applying files one by one would already have changed mass to 1 when the second one fails.
void TestConstantsYamlPresenter::importFailureAppliesNothing()
{
    const QString good
        = writeText(QStringLiteral("good.yaml"), QStringLiteral("constants: {'16777221': 1}\n"));
    const QString wrongKind = writeText(QStringLiteral("kind.yaml"),
                                        QStringLiteral("kind: channels\nconstants: {'5': 1}\n"));
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    // This has to be a copy, since current() returns a reference that would follow a change.
    const api::HalvoranClientConfig before = current();
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    QSignalSpy changed(m_config.get(), &ConfigurationPresenter::configChanged);

    QCOMPARE(presenter.importSetupConstantsYaml(QStringList { good, wrongKind }),
             QStringLiteral("Unexpected kind 'channels' (expected setup-constants)"));
    QCOMPARE(presenter.importSetupConstantsYaml(
                 QStringList { good, m_dir.filePath(QStringLiteral("missing.yaml")) }),
             QStringLiteral("File not found"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(toasts.size(), 0);
    QVERIFY(MessageDifferencer::Equals(current(), before));
}

// A replacement drops the old constants, where an import would merge them. A file that can't be
// read must leave the old ones in place.
void TestConstantsYamlPresenter::replace()
{
    ConstantsYamlPresenter presenter(m_config.get(), m_catalogue.get());
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    const api::HalvoranClientConfig before = current();
    const QString broken
        = writeText(QStringLiteral("broken.yaml"), QStringLiteral("constants: {'x': 1}\n"));
    QCOMPARE(presenter.replaceSetupConstantsYaml(broken),
             QStringLiteral("Invalid constants key 'x'"));
    QVERIFY(MessageDifferencer::Equals(current(), before));
    QCOMPARE(toasts.size(), 0);

    // Makes an edit outside the constants. The replacement has to keep the edit itself but remove
    // it from the undo stack.
    m_config->modify(ConfigurationCommand::Edit, QStringLiteral("windows[0].layout"),
                     QStringLiteral("quad"), ConfigurationPresenter::Client);
    const QString flat = writeText(QStringLiteral("flat.yaml"),
                                   QStringLiteral("constants: {'9': 2, '10': {valueStr: soft}}\n"));
    // The path is passed as the text of a file URL, so the operation has to convert it first.
    QCOMPARE(presenter.replaceSetupConstantsYaml(QUrl::fromLocalFile(flat).toString()), QString());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Constants replaced"));
    const api::SetupConstants &c = current().setupconstants();
    // The "Car" section is gone, and only what the file holds remains.
    QCOMPARE(c.sections_size(), 1);
    QCOMPARE(c.sections(0).name(), std::string("Imported"));
    QCOMPARE(c.sections(0).entries_size(), 2);
    // Flat keys are taken in the order of their texts, so '10' comes before '9' although the file
    // lists 9 first.
    QCOMPARE(c.sections(0).entries(0).channelid(), 10u);
    QCOMPARE(c.sections(0).entries(0).valuestr(), std::string("soft"));
    QCOMPARE(current().windows(0).layout(), std::string("quad"));
    QVERIFY(m_config->undoStack(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TestConstantsYamlPresenter)
#include "tst_constantsyamlpresenter.moc"
