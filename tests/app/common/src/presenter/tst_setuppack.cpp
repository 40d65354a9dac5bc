/*
 * Exercises setup packs at two levels: the free functions that build, write, read and apply a
 * pack, and the presenter that adds path handling, document replacement and toasts. A client
 * document is reduced to its maths, user channel and table channel sections, sealed into a file
 * under a header text, read back, and laid over another document. The lower-level calls return
 * false or a null pointer and fill an error string, while the presenter returns that text
 * directly, with an empty string for success. All files go into one temporary directory that lives
 * as long as the test object, so tests pick distinct file names.
 */
#include "clientsetuppackpresenter.h"
#include "configpackage.h"
#include "configurationpresenter.h"
#include "logcapture.h"
#include "mathspresenter.h"
#include "messages_marivane.pb.h"
#include "presenterfixture.h"
#include "setuppack.h"
#include "toastmanager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::util::MessageDifferencer;

namespace {

// Fills the three sections a pack carries and several it does not (constants, windows, grid
// groups, alerts). The tag ends up in the names, so after an import "Boost P" must have come from
// the pack and "Boost T" from the target.
std::shared_ptr<api::HalvoranClientConfig> fullDocument(const std::string &tag)
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    api::MathExpression *e = doc->mutable_math()->add_groups()->add_expressions();
    e->set_name("Doubled " + tag);
    e->set_outputchannelid(0x01000501);
    e->set_expression("a * 2");
    auto *ch = doc->mutable_userchannels()->add_channels();
    ch->set_id(0x11000001u);
    ch->set_name("Boost " + tag);
    api::TableChannel *t = doc->mutable_tablechannels()->add_tablechannels();
    t->set_name("Lookup " + tag);
    t->set_outputchannelid(0x01000701);
    api::ConstantEntry *c = doc->mutable_setupconstants()->add_sections()->add_entries();
    c->set_channelid(5);
    c->set_value(1200);
    doc->add_windows()->set_layout("quad");
    doc->add_gridgroups()->set_name("Engine");
    // The call alone marks the alerts section as present, with no entries in it.
    doc->mutable_channelalerts();
    return doc;
}

} // namespace

// QTest runs the private slots in declaration order and feeds readErrors() one row at a time from
// readErrors_data().
class TestSetupPack : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void emptySectionsTravelAndClear();
    void readErrors_data();
    void readErrors();
    void oversizedFileRefusedBeforeReading();
    void secondReadReplacesFirst();
    void applyKeepsOtherSections();
    void unsupportedDocuments();
    void writeFailures();

    void presenterRoundTrip();
    void presenterImportList();
    void presenterErrors();
    void importedMathsMeetsCompileCaps();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Removed with its contents when the test object is destroyed, not between tests, so a file
    // written by one test is still there for the next.
    QTemporaryDir m_dir;
};

void TestSetupPack::roundTrip()
{
    const auto doc = fullDocument("A");
    api::MarivaneClientConfig pack;
    QString error;
    QVERIFY(buildSetupPack(*doc, &pack, &error));
    QVERIFY(writeSetupPack(path("a.zkmtc"), pack, &error));

    // The file is a sealed package with the header text and the pack behind it.
    const ConfigPackage::UnpackedWithHeader raw
        = ConfigPackage::unpackFromFileWithHeader(path("a.zkmtc"));
    QVERIFY(raw.ok);
    QCOMPARE(raw.header, QStringLiteral("zkmtc 1"));

    api::MarivaneClientConfig back;
    QVERIFY2(readSetupPack(path("a.zkmtc"), &back, &error), qPrintable(error));
    // The pack and the document are different message types, so the whole message is compared with
    // the pack and only the single sections with the document.
    QVERIFY(MessageDifferencer::Equals(back, pack));
    QVERIFY(MessageDifferencer::Equals(back.math(), doc->math()));
    QVERIFY(MessageDifferencer::Equals(back.userchannels(), doc->userchannels()));
    QVERIFY(MessageDifferencer::Equals(back.tablechannels(), doc->tablechannels()));

    // A pack built from a pack is a copy.
    api::MarivaneClientConfig again;
    // The builder takes either kind of client document, so a pack that was read can itself be the
    // source.
    QVERIFY(buildSetupPack(back, &again, &error));
    QVERIFY(MessageDifferencer::Equals(again, back));
}

void TestSetupPack::emptySectionsTravelAndClear()
{
    api::MarivaneClientConfig pack;
    QString error;
    // The source document has none of the sections set, yet the builder must mark all three as
    // present. Presence is what tells applySetupPack() to clear a section.
    QVERIFY(buildSetupPack(api::HalvoranClientConfig(), &pack, &error));
    QVERIFY(pack.has_math() && pack.has_userchannels() && pack.has_tablechannels());
    QVERIFY(writeSetupPack(path("empty.zkmtc"), pack, &error));
    api::MarivaneClientConfig back;
    QVERIFY(readSetupPack(path("empty.zkmtc"), &back, &error));
    // An empty submessage is still written to the wire as a field of length zero, so its presence
    // survives the file.
    QVERIFY(back.has_math() && back.has_userchannels() && back.has_tablechannels());

    const auto target = fullDocument("T");
    // The result comes back as a base message pointer. The cast gives null both when applying
    // failed and when the result has another type than the target, so the one check below covers
    // both.
    const auto applied = std::dynamic_pointer_cast<api::HalvoranClientConfig>(
        applySetupPack(*target, back, &error));
    QVERIFY(applied);
    QCOMPARE(applied->math().groups_size(), 0);
    QCOMPARE(applied->userchannels().channels_size(), 0);
    QCOMPARE(applied->tablechannels().tablechannels_size(), 0);
    // Constants are not part of a pack, so the section from fullDocument() has to survive while
    // the other three are emptied.
    QCOMPARE(applied->setupconstants().sections_size(), 1);
    // The given document is not changed.
    QCOMPARE(target->math().groups_size(), 1);
}

// The first five rows are intact packages with a wrong header or payload and get a specific
// message. The last three fail at the package level and get the general read error, whose %1
// becomes the file path in readErrors().
void TestSetupPack::readErrors_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("damage"); // 0 none, 1 change one byte, 2 missing file, 3 plain text
    QTest::addColumn<QString>("message");

    // These are the bytes of a maths section, not of a pack. That is enough, because the rows
    // using them must fail before the payload is parsed.
    const std::string valid = fullDocument("A")->math().SerializeAsString();
    QTest::newRow("other header") << "api.Math" << QByteArray::fromStdString(valid) << 0
                                  << "Not a setup pack file (.zkmtc)";
    // Starts with the accepted header, so a mere prefix comparison would let it through.
    QTest::newRow("header with more")
        << "zkmtc 12" << QByteArray() << 0 << "Not a setup pack file (.zkmtc)";
    QTest::newRow("header case") << "ZKMTC 1" << QByteArray() << 0
                                 << "Not a setup pack file (.zkmtc)";
    QTest::newRow("empty header") << "" << QByteArray() << 0 << "Not a setup pack file (.zkmtc)";
    // Each 0xff byte has the varint continuation bit set, so the first field tag runs off the end
    // of the data and parsing fails.
    QTest::newRow("corrupt payload")
        << "zkmtc 1" << QByteArray("\xff\xff\xff\xff", 4) << 0 << "Corrupt setup pack";
    // The expected text is the read error, not "Corrupt setup pack": the changed byte must be
    // noticed when the package is opened, before its content is looked at.
    QTest::newRow("tampered") << "zkmtc 1" << QByteArray::fromStdString(valid) << 1
                              << "Failed to read %1";
    QTest::newRow("missing") << "zkmtc 1" << QByteArray() << 2 << "Failed to read %1";
    QTest::newRow("not a package") << "zkmtc 1" << QByteArray() << 3 << "Failed to read %1";
}

// Writes an intact package, damages it on disk as the row asks, then expects the read to fail with
// the row's message.
void TestSetupPack::readErrors()
{
    QFETCH(QString, header);
    QFETCH(QByteArray, payload);
    QFETCH(int, damage);
    QFETCH(QString, message);

    // The row name makes the file name unique, so the "missing" row cannot find a file left by
    // another row.
    const QString file = path(QStringLiteral("bad-%1.zkmtc").arg(QTest::currentDataTag()));
    if (damage != 2)
        QVERIFY(ConfigPackage::packageToFileWithHeader(file, header, payload));
    if (damage == 1 || damage == 3) {
        // The file object goes out of scope at the end of this block, which flushes and closes it
        // before the pack is read.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // Flipping the lowest bit of the middle byte keeps the file length the same, so the length
        // cannot give the damage away.
        if (damage == 1)
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        else
            bytes = "zkmtc 1\nmath: {}\n";
        // Reading left the position at the end, so it goes back to the start. Truncating first
        // makes sure no old bytes remain behind a shorter replacement.
        QVERIFY(f.seek(0) && f.resize(0) && f.write(bytes) == bytes.size());
    }
    api::MarivaneClientConfig pack;
    QString error;
    QVERIFY(!readSetupPack(file, &pack, &error));
    // Messages without a %1 pass through arg() unchanged, so one comparison serves all rows.
    QCOMPARE(error, message.arg(file));
    // The error pointer is optional: a null one must not change the result.
    QVERIFY(!readSetupPack(file, &pack, nullptr));
}

void TestSetupPack::oversizedFileRefusedBeforeReading()
{
    const QString file = path(QStringLiteral("huge.zkmtc"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte above the limit is the smallest size that has to be refused.
        QVERIFY(f.resize(setupPackMaxFileSize + 1)); // sparse: no disk used
    }
    // Has to exist before the read, since it can only hold messages logged during its lifetime.
    zktest::LogCapture log;
    api::MarivaneClientConfig pack;
    QString error;
    QVERIFY(!readSetupPack(file, &pack, &error));
    QCOMPARE(error, QStringLiteral("Failed to read %1").arg(file));
    // The returned error is the same as for any unreadable file, and a file of zeros would fail
    // anyway. Only the log text proves that the size was the reason.
    QVERIFY(log.contains(QStringLiteral("too large")));
    QFile::remove(file);
}

void TestSetupPack::secondReadReplacesFirst()
{
    QString error;
    api::MarivaneClientConfig first;
    QVERIFY(buildSetupPack(*fullDocument("A"), &first, &error));
    QVERIFY(writeSetupPack(path("first.zkmtc"), first, &error));
    api::MarivaneClientConfig second;
    // Filled by hand instead of through buildSetupPack(), so the user and table channel sections
    // are truly absent from this file.
    second.mutable_math()->set_version(9);
    QVERIFY(writeSetupPack(path("second.zkmtc"), second, &error));

    api::MarivaneClientConfig pack;
    QVERIFY(readSetupPack(path("first.zkmtc"), &pack, &error));
    // Reads into a message that still holds the first pack. If the new data were merged in, the
    // old maths groups and user channels would remain beside version 9.
    QVERIFY(readSetupPack(path("second.zkmtc"), &pack, &error));
    QVERIFY(MessageDifferencer::Equals(pack, second));
    QVERIFY(!pack.has_userchannels());
}

void TestSetupPack::applyKeepsOtherSections()
{
    QString error;
    api::MarivaneClientConfig pack;
    QVERIFY(buildSetupPack(*fullDocument("P"), &pack, &error));

    const auto target = fullDocument("T");
    // Gives the target one alert, so that the comparison below is not between two empty sections.
    target->mutable_channelalerts()->add_alerts();
    const auto applied = std::dynamic_pointer_cast<api::HalvoranClientConfig>(
        applySetupPack(*target, pack, &error));
    QVERIFY(applied);
    // The suffix shows the origin: the target's own expression was called "Doubled T".
    QCOMPARE(applied->math().groups(0).expressions(0).name(), std::string("Doubled P"));
    QCOMPARE(applied->userchannels().channels(0).name(), std::string("Boost P"));
    QCOMPARE(applied->tablechannels().tablechannels(0).name(), std::string("Lookup P"));
    QVERIFY(MessageDifferencer::Equals(applied->setupconstants(), target->setupconstants()));
    QVERIFY(MessageDifferencer::Equals(applied->channelalerts(), target->channelalerts()));
    QCOMPARE(applied->windows_size(), 1);
    QCOMPARE(applied->windows(0).layout(), std::string("quad"));
    QCOMPARE(applied->gridgroups(0).name(), std::string("Engine"));

    // A pack document as the client document.
    api::MarivaneClientConfig sibling;
    // A version that differs from the pack's maths, so the full comparison below fails if the old
    // section is kept or merged.
    sibling.mutable_math()->set_version(3);
    const auto onSibling = std::dynamic_pointer_cast<api::MarivaneClientConfig>(
        applySetupPack(sibling, pack, &error));
    QVERIFY(onSibling);
    QVERIFY(MessageDifferencer::Equals(*onSibling, pack));
}

void TestSetupPack::unsupportedDocuments()
{
    api::MarivaneClientConfig pack;
    // A marker value: the failed build below must leave the output message as it was, still at
    // version 5.
    pack.mutable_math()->set_version(5);
    QString error;
    // A valid protobuf message, but not one of the two client document types that the functions
    // accept.
    const api::Math other;
    QVERIFY(!buildSetupPack(other, &pack, &error));
    QCOMPARE(error, QStringLiteral("Unsupported client configuration"));
    QCOMPARE(pack.math().version(), 5u);
    QVERIFY(!applySetupPack(other, pack, &error));
    QCOMPARE(error, QStringLiteral("Unsupported client configuration"));
    // The document is a supported one here, so the null output is the only thing left to complain
    // about.
    QVERIFY(!buildSetupPack(api::HalvoranClientConfig(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("Invalid pack"));
    // The null output must be reported whether or not an earlier test left a.zkmtc in the
    // directory, so this check cannot depend on the file.
    QVERIFY(!readSetupPack(path("a.zkmtc"), nullptr, &error));
    QCOMPARE(error, QStringLiteral("Invalid pack"));
}

void TestSetupPack::writeFailures()
{
    api::MarivaneClientConfig pack;
    pack.mutable_math()->set_version(1);
    QString error;
    // A device that takes no bytes, and a folder that does not exist.
    QVERIFY(!writeSetupPack(QStringLiteral("/dev/full"), pack, &error));
    QCOMPARE(error, QStringLiteral("Failed to write /dev/full"));
    // The parent folders are not created on the way; the write just fails.
    const QString missing = path(QStringLiteral("no/such/folder/x.zkmtc"));
    QVERIFY(!writeSetupPack(missing, pack, &error));
    QCOMPARE(error, QStringLiteral("Failed to write %1").arg(missing));

    // A failed write keeps the file that was there.
    const QString kept = path(QStringLiteral("kept.zkmtc"));
    QVERIFY(writeSetupPack(kept, pack, &error));
    // Uses the existing pack file as if it were a folder. Nothing can be created below a regular
    // file, so the write fails right next to data that must survive.
    const QString under = kept + QStringLiteral("/x.zkmtc");
    QVERIFY(!writeSetupPack(under, pack, &error));
    api::MarivaneClientConfig back;
    QVERIFY(readSetupPack(kept, &back, &error));
    QCOMPARE(back.math().version(), 1u);
}

void TestSetupPack::presenterRoundTrip()
{
    auto config = zktest::makePresenter();
    config->setBinaryClientConfiguration(fullDocument("A"));
    // Works on a raw pointer to config, which is declared first and so is destroyed after this
    // presenter.
    ClientSetupPackPresenter presenter(config.get());
    // The toast manager is a process-wide singleton, so the spy only counts what is emitted from
    // here on.
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    const QString file = path(QStringLiteral("round.zkmtc"));
    // The path is given as the text of a file URL here, as a QUrl on import below, and as plain
    // paths in other tests. All forms have to reach the same file.
    QCOMPARE(presenter.exportSetupPack(QUrl::fromLocalFile(file).toString()), QString());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toString(), QStringLiteral("Setup pack exported"));
    QCOMPARE(toasts.at(0).at(1).toInt(), int(ToastManager::Success));
    QCOMPARE(toasts.at(0).at(2).toInt(), 6000);

    // A copy, not a reference: the document it comes from is replaced below, and the copy is the
    // yardstick after the import. The static cast relies on the document type set above.
    const api::HalvoranClientConfig exported
        = static_cast<const api::HalvoranClientConfig &>(*config->clientConfiguration());
    auto changed = std::make_shared<api::HalvoranClientConfig>(exported);
    // Three kinds of change follow: emptied maths and a renamed channel, which the import must
    // revert, and a renamed constants section, which it must leave alone.
    changed->mutable_math()->Clear();
    changed->mutable_userchannels()->mutable_channels(0)->set_name("Renamed");
    changed->mutable_setupconstants()->mutable_sections(0)->set_name("Kept");
    config->setBinaryClientConfiguration(changed);
    // Made through a command so that there is an undo entry. The layout lies outside the pack, so
    // the edit itself should outlive the import while its undo entry should not.
    config->modify(ConfigurationCommand::Edit, QStringLiteral("windows[0].layout"),
                   QStringLiteral("single"), ConfigurationPresenter::Client);
    QCOMPARE(config->undoStack(QString()).size(), 1);

    QSignalSpy channels(config.get(), &ConfigurationPresenter::userChannelsChanged);
    QCOMPARE(presenter.importSetupPack(QUrl::fromLocalFile(file)), QString());
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(toasts.at(1).at(0).toString(), QStringLiteral("Setup pack imported"));
    QCOMPARE(channels.size(), 1);
    // Fetched again after the import, so it refers to the document now in use.
    const auto &now
        = static_cast<const api::HalvoranClientConfig &>(*config->clientConfiguration());
    QVERIFY(MessageDifferencer::Equals(now.math(), exported.math()));
    QVERIFY(MessageDifferencer::Equals(now.userchannels(), exported.userchannels()));
    QVERIFY(MessageDifferencer::Equals(now.tablechannels(), exported.tablechannels()));
    QCOMPARE(now.setupconstants().sections(0).name(), std::string("Kept"));
    QCOMPARE(now.windows(0).layout(), std::string("single"));
    // The import empties the undo stack, although "single" from the undone-able edit is still in
    // the document.
    QVERIFY(config->undoStack(QString()).isEmpty());
}

void TestSetupPack::presenterImportList()
{
    QString error;
    api::MarivaneClientConfig a;
    QVERIFY(buildSetupPack(*fullDocument("A"), &a, &error));
    QVERIFY(writeSetupPack(path("listA.zkmtc"), a, &error));
    api::MarivaneClientConfig b;
    QVERIFY(buildSetupPack(*fullDocument("B"), &b, &error));
    QVERIFY(writeSetupPack(path("listB.zkmtc"), b, &error));
    // An intact package with a foreign header, so the failure comes from the header check and not
    // from reading the file.
    QVERIFY(ConfigPackage::packageToFileWithHeader(path("other.pkg"), "api.Math", QByteArray()));

    auto config = zktest::makePresenter();
    config->setBinaryClientConfiguration(fullDocument("T"));
    ClientSetupPackPresenter presenter(config.get());
    // Asks for the current document on each call, because an import may replace it, and returns
    // the name as a copy that does not depend on that document.
    const auto name = [&config] {
        return static_cast<const api::HalvoranClientConfig &>(*config->clientConfiguration())
            .userchannels()
            .channels(0)
            .name();
    };
    QSignalSpy changed(config.get(), &ConfigurationPresenter::configChanged);
    // The first file is good and the second is not. The whole list must be refused: no change
    // signal, and the channel name still from the target.
    QCOMPARE(presenter.importSetupPack(QStringList { path("listA.zkmtc"), path("other.pkg") }),
             QStringLiteral("Not a setup pack file (.zkmtc)"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(name(), std::string("Boost T"));

    // Mixes a QUrl with a plain path. Both packs hold all three sections, so the later one wins,
    // and the whole list counts as a single configuration change.
    QCOMPARE(presenter.importSetupPack(
                 QVariantList { QUrl::fromLocalFile(path("listA.zkmtc")), path("listB.zkmtc") }),
             QString());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(name(), std::string("Boost B"));
}

void TestSetupPack::presenterErrors()
{
    // Stays active for the whole test: failures are handed back as text, and the count at the end
    // must still be zero.
    QSignalSpy toasts(&ToastManager::instance(), &ToastManager::toastRequested);
    ClientSetupPackPresenter none(nullptr);
    QCOMPARE(none.exportSetupPack(path("x.zkmtc")), QStringLiteral("No configuration loaded"));
    QCOMPARE(none.importSetupPack(path("x.zkmtc")), QStringLiteral("No configuration loaded"));

    auto config = zktest::makePresenter();
    ClientSetupPackPresenter presenter(config.get());
    // Here a configuration presenter exists but no document has been set, which gives the same
    // answer as having no presenter.
    QCOMPARE(presenter.exportSetupPack(path("x.zkmtc")), QStringLiteral("No configuration loaded"));

    config->setBinaryClientConfiguration(fullDocument("T"));
    QCOMPARE(presenter.exportSetupPack(QString()), QStringLiteral("Invalid path"));
    // A list does not hide an empty path inside it.
    QCOMPARE(presenter.importSetupPack(QStringList { QString() }), QStringLiteral("Invalid path"));
    const QString missing = path(QStringLiteral("none/x.zkmtc"));
    QCOMPARE(presenter.exportSetupPack(missing), QStringLiteral("Failed to write %1").arg(missing));
    QCOMPARE(presenter.importSetupPack(missing), QStringLiteral("Failed to read %1").arg(missing));

    // Another kind of document: refused after the path check on export, after reading on import.
    QString error;
    api::MarivaneClientConfig pack;
    QVERIFY(buildSetupPack(*fullDocument("A"), &pack, &error));
    QVERIFY(writeSetupPack(path("valid.zkmtc"), pack, &error));
    auto other = zktest::makePresenter();
    // A maths message stands where a client document is expected, so there is something loaded but
    // nothing a pack can be built from.
    other->setBinaryClientConfiguration(std::make_shared<api::Math>());
    ClientSetupPackPresenter onOther(other.get());
    QCOMPARE(onOther.exportSetupPack(QString()), QStringLiteral("Invalid path"));
    QCOMPARE(onOther.exportSetupPack(path("y.zkmtc")),
             QStringLiteral("Unsupported client configuration"));
    // A missing file is reported first, even though the document could not have taken the pack
    // anyway.
    QCOMPARE(onOther.importSetupPack(missing), QStringLiteral("Failed to read %1").arg(missing));
    QCOMPARE(onOther.importSetupPack(path("valid.zkmtc")),
             QStringLiteral("Unsupported client configuration"));
    // A refused export must not leave an empty or partial file behind.
    QVERIFY(!QFile::exists(path("y.zkmtc")));
    QCOMPARE(toasts.size(), 0);
}

void TestSetupPack::importedMathsMeetsCompileCaps()
{
    // A pack from elsewhere may carry any expression text; it reaches the compiler like an edit.
    api::MarivaneClientConfig pack;
    api::MathExpressionGroup *group = pack.mutable_math()->add_groups();
    api::MathExpression *huge = group->add_expressions();
    huge->set_name("Huge");
    huge->set_outputchannelid(0x01000801);
    std::string text = "1";
    // Starts at length 1 and grows by 2, so it stops at 71681, the first odd length above 70 *
    // 1024 = 71680. The expression is well formed and only its size is unusual.
    while (text.size() < 70 * 1024)
        text += "+1";
    huge->set_expression(text);
    api::MathExpression *deep = group->add_expressions();
    deep->set_name("Deep");
    deep->set_outputchannelid(0x01000802);
    // Short at 401 characters but nested 200 levels deep, so it tests a different cap than the
    // long sum above.
    deep->set_expression(std::string(200, '(') + "1" + std::string(200, ')'));
    QString error;
    // Writing does not judge expressions, and neither does the import below: both succeed, and the
    // refusal comes from the compiler.
    QVERIFY(writeSetupPack(path("caps.zkmtc"), pack, &error));

    auto config = zktest::makePresenter();
    config->setBinaryClientConfiguration(fullDocument("T"));
    ClientSetupPackPresenter presenter(config.get());
    MathsPresenter maths(nullptr);
    // Carries the maths from the configuration to the maths presenter. It is called by hand after
    // the import, and the messages are read only after that.
    const auto push = makeMathsPushFunction(config.get(), &maths);
    QCOMPARE(presenter.importSetupPack(path("caps.zkmtc")), QString());
    push();
    const QVariantMap messages = maths.mathCompileMessages();
    for (const ZelkorId::Raw id : { 0x01000801u, 0x01000802u }) {
        // Messages are keyed by the decimal text of the output channel id, so 0x01000801 is looked
        // up as "16779265". A missing entry gives an empty string, which the check below rejects
        // too.
        const QString message = messages.value(QString::number(id)).toString();
        QVERIFY2(!message.isEmpty() && message != QStringLiteral("Compile OK"),
                 qPrintable(message));
    }
    // The import replaced the target's own expression, and neither of the new ones compiled, so
    // nothing is left to evaluate.
    QVERIFY(!maths.evaluator().hasExpressions());
}

// Runs with a QCoreApplication only. The moc include after it is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestSetupPack)
#include "tst_setuppack.moc"
