/*
 * Imports and exports DBC text through the presenter's modify call and checks the resulting
 * messages, signals, log lines and files. A document type assembled at run time puts receive
 * groups, transmit groups and enumerations side by side as lists, and helpers copy elements out
 * into the compiled types for checking. The catalogue and the DBC input are prepared once, while
 * the presenter and an empty document are renewed before each test. Since export needs groups to
 * work on, its tests first import the same input.
 */
#include "catalogueharness.h"
#include "configurationpresenter.h"
#include "logcapture.h"
#include "messages_halvoran.pb.h"
#include "presenterfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

using Cmd = ConfigurationCommand::Cmd;
using google::protobuf::Message;

// DBCExport and DBCImport through `modify`, on a test-only document type with repeated receive
// and transmit groups and enumerations, and on a user-enumeration document.

namespace {

constexpr auto Function = ConfigurationPresenter::Function;
// Combined with a plain channel number to form the qualified id, so channel 100 is stored and
// expected as V | 100.
constexpr uint32_t V = zktest::VersionBit;

// zktest.DbcHolder { repeated api.CanRxMessageGroup rxMessages = 1;
//                    repeated api.CanTxMessageGroup txGroups = 2;
//                    repeated api.UserEnum enums = 3; api.CanRxMessageGroup single = 4; }
const google::protobuf::Descriptor *holderType()
{
    // Layering the pool over the generated one lets the new type refer to the compiled messages.
    // It is static because descriptors live only as long as their pool.
    static google::protobuf::DescriptorPool pool(
        google::protobuf::DescriptorPool::generated_pool());
    // Built once on first use. A failed build gives null, which initTestCase checks before any
    // message is created.
    static const google::protobuf::Descriptor *type = [] {
        google::protobuf::FileDescriptorProto file;
        file.set_name("zktest_dbcholder.proto");
        file.set_package("zktest");
        file.set_syntax("proto3");
        // A type is only found through a declared dependency, so this file has to make all the
        // message types used below visible.
        file.add_dependency(api::CanRxMessageGroup::descriptor()->file()->name());
        google::protobuf::DescriptorProto *m = file.add_message_type();
        m->set_name("DbcHolder");
        auto add = [m](const char *name, int number, const char *type, bool repeated) {
            google::protobuf::FieldDescriptorProto *f = m->add_field();
            f->set_name(name);
            f->set_json_name(name);
            f->set_number(number);
            f->set_type(google::protobuf::FieldDescriptorProto::TYPE_MESSAGE);
            f->set_type_name(type);
            f->set_label(repeated ? google::protobuf::FieldDescriptorProto::LABEL_REPEATED
                                  : google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        };
        add("rxMessages", 1, ".api.CanRxMessageGroup", true);
        add("txGroups", 2, ".api.CanTxMessageGroup", true);
        add("enums", 3, ".api.UserEnum", true);
        add("single", 4, ".api.CanRxMessageGroup", false);
        const google::protobuf::FileDescriptor *built = pool.BuildFile(file);
        return built ? built->FindMessageTypeByName("DbcHolder") : nullptr;
    }();
    return type;
}

// Each call returns a new empty document. The factory is static because the messages it creates
// rely on it for as long as they exist.
std::shared_ptr<Message> newHolder()
{
    static google::protobuf::DynamicMessageFactory factory;
    // Makes embedded groups instances of their compiled classes; without it they would be dynamic
    // objects that cannot be cast to those classes.
    factory.SetDelegateToGeneratedFactory(true);
    return std::shared_ptr<Message>(factory.GetPrototype(holderType())->New());
}

// The two signals cover different cases: Speed carries a tag that ties it to a catalogue channel,
// while Gear has no tag but a value table, which the enumeration import turns into one enum.
const char *dbcText = R"(VERSION ""

BU_: ECU Vector__XXX

BO_ 256 Engine: 8 ECU
 SG_ Speed : 0|16@1+ (1,0) [0|0] "rpm" Vector__XXX
 SG_ Gear : 16|8@1+ (1,0) [0|0] "" Vector__XXX

CM_ SG_ 256 Speed "zelkor_id=77";
VAL_ 256 Gear 0 "N" 1 "First" ;
)";

// Supplies the counterpart of the tag in the DBC text: the upgrade row leads from 77 to 100, and
// the channel row describes that channel under its qualified id.
QString catalogueSql()
{
    return QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, variable_name) VALUES
    (%1, 'Engine Speed', 'rpm', 'engineSpeed');
INSERT INTO legacy_id_upgrade VALUES (77, 100, 0);
)")
        .arg(V | 100);
}

// The name must belong to a repeated field of the message; an unknown name gives a null field.
int count(const Message &m, const char *field)
{
    return m.GetReflection()->FieldSize(m, m.GetDescriptor()->FindFieldByName(field));
}

// Returns a copy, so later commands do not affect it. T must be the list's own message type, since
// CopyFrom does not convert between types, and the index must be in range.
template<typename T> T element(const Message &m, const char *field, int i)
{
    T out;
    out.CopyFrom(
        m.GetReflection()->GetRepeatedMessage(m, m.GetDescriptor()->FindFieldByName(field), i));
    return out;
}

} // namespace

class TestConfigurationDbc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void importGroups();
    void exportGroups();
    void exportFailures();
    void importEnumsIntoUserEnums();
    void importEnumsIntoOtherParent();
    void importFailures_data();
    void importFailures();

private:
    // Declared before the presenter, which gets a raw pointer to its manager, so that it is
    // destroyed after it.
    std::unique_ptr<zktest::CatalogueHarness> m_catalogue;
    std::unique_ptr<ConfigurationPresenter> m_presenter;
    std::shared_ptr<Message> m_doc;
    QTemporaryDir m_dir;
    QString m_dbc;
};

// Runs once for the whole class. The file object closes on return, which writes the text out
// before a test reads it.
void TestConfigurationDbc::initTestCase()
{
    QVERIFY(holderType());
    m_catalogue = std::make_unique<zktest::CatalogueHarness>(catalogueSql());
    m_dbc = m_dir.filePath("engine.dbc");
    QFile f(m_dbc);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dbcText);
}

// Runs before each test and each data row, so the lists start empty and the first import lands at
// index 0.
void TestConfigurationDbc::init()
{
    m_presenter = std::make_unique<ConfigurationPresenter>(
        m_catalogue->manager.get(), QStringLiteral("api"),
        api::HalvoranClientConfig::descriptor()->file());
    m_doc = newHolder();
    m_presenter->setBinaryConfiguration(m_doc);
}

// Imports the same text as receive and as transmit group. The first call passes a file URL and the
// later ones a plain path; both forms are accepted, and the log names the local path.
void TestConfigurationDbc::importGroups()
{
    zktest::SignalRecorder rec(m_presenter.get());
    zktest::LogCapture log;
    m_presenter->modify(Cmd::DBCImport, "rxMessages", QUrl::fromLocalFile(m_dbc).toString(),
                        Function);
    QCOMPARE(
        rec.take(),
        QStringList({ "beginInsert rxMessages 0 0", "endInsert rxMessages", "configChanged" }));
    QVERIFY(log.contains("Successfully imported DBC file as new Rx message group: " + m_dbc));
    const Message &doc = *m_presenter->root()->message();
    QCOMPARE(count(doc, "rxMessages"), 1);
    const auto rx = element<api::CanRxMessageGroup>(doc, "rxMessages", 0);
    // The group takes its name from the file, engine.dbc without its extension.
    QCOMPARE(rx.name(), std::string("engine"));
    QCOMPARE(rx.configs_size(), 1);
    QCOMPARE(rx.configs(0).signalconfigs(0).channelid(), V | 100); // tied by its legacy tag
    // Without a tag, Gear keeps the signal name from the text.
    QCOMPARE(rx.configs(0).signalconfigs(1).dbcsignalname(), std::string("Gear"));

    m_presenter->modify(Cmd::DBCImport, "txGroups", m_dbc, Function);
    QCOMPARE(rec.take(),
             QStringList({ "beginInsert txGroups 0 0", "endInsert txGroups", "configChanged" }));
    const auto tx = element<api::CanTxMessageGroup>(doc, "txGroups", 0);
    // The DBC text says nothing about triggers, so this is what the import fills in; the length of
    // 8 comes from the message line.
    QCOMPARE(tx.configs(0).triggertype(), api::Periodic50Hz);
    QCOMPARE(tx.configs(0).length(), 8);
    QVERIFY(log.contains("Successfully imported DBC file as new Tx message group: " + m_dbc));

    // A second import appends after the first.
    m_presenter->modify(Cmd::DBCImport, "rxMessages", m_dbc, Function);
    QCOMPARE(rec.take().value(0), QStringLiteral("beginInsert rxMessages 1 1"));
    QCOMPARE(count(doc, "rxMessages"), 2);
}

void TestConfigurationDbc::exportGroups()
{
    m_presenter->modify(Cmd::DBCImport, "rxMessages", m_dbc, Function);
    m_presenter->modify(Cmd::DBCImport, "txGroups", m_dbc, Function);
    zktest::SignalRecorder rec(m_presenter.get());
    zktest::LogCapture log;
    const QString rxFile = m_dir.filePath("rx-out.dbc");
    m_presenter->modify(Cmd::DBCExport, "rxMessages[0]", rxFile, Function);
    // Exporting leaves the document as it was, but the command still ends with configChanged.
    QCOMPARE(rec.take(), QStringList({ "configChanged" }));
    QVERIFY(log.contains("Successfully exported CAN Rx data set to DBC format: " + rxFile));
    QFile f(rxFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The channel's catalogue variable name replaces the imported name Speed, while start bit and
    // length stay the same. The legacy tag is written again, so the result can be tied to the
    // channel once more.
    QVERIFY2(text.contains(" SG_ engineSpeed : 0|16@1+"), text.constData());
    QVERIFY(text.contains("zelkor_id=77"));

    const QUrl txFile = QUrl::fromLocalFile(m_dir.filePath("tx-out.dbc"));
    m_presenter->modify(Cmd::DBCExport, "txGroups[0]", txFile.toString(), Function);
    // Export logs the target as it was given, here the URL, while the file itself lands at the
    // local path.
    QVERIFY(
        log.contains("Successfully exported CAN Tx data set to DBC format: " + txFile.toString()));
    QVERIFY(QFile::exists(txFile.toLocalFile()));
}

// One enum and one receive group are imported first, so enums[0] exists and fails by type, while
// rxMessages[5] fails by index.
void TestConfigurationDbc::exportFailures()
{
    m_presenter->modify(Cmd::DBCImport, "enums", m_dbc, Function);
    m_presenter->modify(Cmd::DBCImport, "rxMessages", m_dbc, Function);
    zktest::SignalRecorder rec(m_presenter.get());
    zktest::LogCapture log;
    m_presenter->modify(Cmd::DBCExport, "enums[0]", m_dir.filePath("x.dbc"), Function);
    QVERIFY(log.contains("Unsupported message type for DBC export: UserEnum"));
    QCOMPARE(rec.take(), QStringList({ "configChanged" }));
    m_presenter->modify(Cmd::DBCExport, "rxMessages[5]", m_dir.filePath("x.dbc"), Function);
    QVERIFY(log.contains("Invalid path rxMessages[5]"));
    // A target under a regular file cannot be written.
    m_presenter->modify(Cmd::DBCExport, "rxMessages[0]", m_dbc + "/inner.dbc", Function);
    QVERIFY(
        log.contains("Failed to export CAN Rx data set to DBC format: " + m_dbc + "/inner.dbc"));
    // One line for the bad path and one for the unwritable target; the earlier take already
    // removed the first failure's.
    QCOMPARE(rec.take(), QStringList({ "configChanged", "configChanged" }));
    QVERIFY(!QFile::exists(m_dir.filePath("x.dbc")));

    // Without a catalogue nothing is exported, and nothing breaks.
    auto bare = zktest::makePresenter();
    auto doc = newHolder();
    // A deep copy, so that the two presenters do not share one document.
    doc->CopyFrom(*m_presenter->root()->message());
    bare->setBinaryConfiguration(doc);
    bare->modify(Cmd::DBCExport, "rxMessages[0]", m_dir.filePath("bare.dbc"), Function);
    QVERIFY(log.contains("Failed to export CAN Rx data set to DBC format:"));
    QVERIFY(!QFile::exists(m_dir.filePath("bare.dbc")));
}

void TestConfigurationDbc::importEnumsIntoUserEnums()
{
    auto enums = std::make_shared<api::UserEnums>();
    // The ids are out of order on purpose: numbering continues after the largest, 7 + 1 = 8, and
    // not after the last, which would give 4.
    enums->add_enums()->set_id(7);
    enums->add_enums()->set_id(3);
    m_presenter->setBinaryConfiguration(enums);
    zktest::SignalRecorder rec(m_presenter.get());
    zktest::LogCapture log;
    m_presenter->modify(Cmd::DBCImport, "enums", QUrl::fromLocalFile(m_dbc).toString(), Function);
    QCOMPARE(rec.take(),
             QStringList({ "beginInsert enums 2 2", "endInsert enums", "configChanged" }));
    const auto *doc = static_cast<const api::UserEnums *>(m_presenter->root()->message());
    QCOMPARE(doc->enums_size(), 3);
    QCOMPARE(doc->enums(2).name(), std::string("Gear"));
    QCOMPARE(doc->enums(2).id(), 8u);
    // One value each for N and First.
    QCOMPARE(doc->enums(2).values_size(), 2);
    QVERIFY(log.contains("Successfully imported 1 enums from DBC file: " + m_dbc
                         + " (starting from ID 8 )"));
}

// Importing the same file twice adds a second entry; equal enums are not merged.
void TestConfigurationDbc::importEnumsIntoOtherParent()
{
    m_presenter->modify(Cmd::DBCImport, "enums", m_dbc, Function);
    m_presenter->modify(Cmd::DBCImport, "enums", m_dbc, Function);
    const Message &doc = *m_presenter->root()->message();
    QCOMPARE(count(doc, "enums"), 2);
    // Only a user-enumeration document numbers after its largest id.
    QCOMPARE(element<api::UserEnum>(doc, "enums", 1).id(), 1u);
}

// The file column is joined to the temporary directory by the test, and an empty entry stays
// empty. Where the path varies from run to run, the message stops before it, because the log is
// only searched for the text.
void TestConfigurationDbc::importFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "rxMessages"
                                << ""
                                << "Invalid filename for DBC import: ";
    QTest::newRow("missing file") << "rxMessages"
                                  << "missing.dbc"
                                  << "Failed to import DBC file as RX:";
    QTest::newRow("missing tx file") << "txGroups"
                                     << "missing.dbc"
                                     << "Failed to import DBC file as TX:";
    QTest::newRow("no enums") << "enums"
                              << "noenums.dbc"
                              << "No enums found in DBC file:";
    QTest::newRow("not repeated") << "single"
                                  << "engine.dbc"
                                  << "Field single is not a repeated field";
    // The last segment is cut off before the lookup, so the message names only the base path,
    // whose element 3 does not exist.
    QTest::newRow("bad parent") << "single.configs[3].signalConfigs"
                                << "engine.dbc"
                                << "Invalid base path for DBC import: single.configs[3]";
}

void TestConfigurationDbc::importFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFile noEnums(m_dir.filePath("noenums.dbc"));
    QVERIFY(noEnums.open(QIODevice::WriteOnly));
    // A readable message with one signal but no value table, so the import finds nothing to turn
    // into an enum. Closing the file puts the text on disk before the import opens it.
    noEnums.write("BO_ 1 M: 8 X\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n");
    noEnums.close();

    const std::string before = m_presenter->root()->message()->SerializeAsString();
    zktest::SignalRecorder rec(m_presenter.get());
    zktest::LogCapture log;
    // Joining an empty name would give the directory itself, so it is passed on as an empty
    // string.
    m_presenter->modify(Cmd::DBCImport, path, file.isEmpty() ? QString() : m_dir.filePath(file),
                        Function);
    QVERIFY2(log.contains(message), qPrintable(log.text()));
    // A failed import still closes with configChanged but must not announce rows, since the
    // document stays the same byte for byte.
    QCOMPARE(rec.take(), QStringList({ "configChanged" }));
    QCOMPARE(m_presenter->root()->message()->SerializeAsString(), before);
}

QTEST_MAIN(TestConfigurationDbc)
#include "tst_configurationdbc.moc"
