/*
 * Tests a presenter that holds configuration messages under four roots, Function, Volatile, Device
 * and Client, and the two free functions that save and load such messages. The presenter tests
 * make their own presenter, mount a small document on one or more roots, then check the signals,
 * the object identity and the results of path lookups. A recorder collects signal names in order,
 * and taking them empties it, so each check sees only what came since the last one. Expected log
 * lines are announced before the call that prints them, because Qt Test fails a test whose
 * announced message never arrives.
 */
#include "configurationpresenter.h"
#include "presenterfixture.h"
#include "testschema.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

namespace {

// Gives a new object on each call, so two calls yield documents that are equal in content but
// distinct in address. The tests use that to tell "same content" from "same object". Counts and
// names here are repeated in the checks below: one group with two views, one window, one user
// channel.
std::shared_ptr<api::HalvoranClientConfig> clientDocument()
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    auto *group = doc->add_gridgroups();
    group->set_name("Engine");
    group->add_gridviews()->set_name("Temps");
    group->add_gridviews()->set_name("Pressures");
    doc->add_windows()->set_layout("quad");
    auto *ch = doc->mutable_userchannels()->add_channels();
    ch->set_id(0x11000001u);
    ch->set_name("Boost");
    return doc;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself
// but fills the table for the slot it is named after.
class TestConfigurationPresenter : public QObject
{
    Q_OBJECT

private slots:
    void constructionCreatesFourRoots()
    {
        auto p = zktest::makePresenter();
        QCOMPARE(p->root()->type(), int(ConfigurationPresenter::Function));
        QCOMPARE(p->volatileRoot()->type(), int(ConfigurationPresenter::Volatile));
        QCOMPARE(p->deviceRoot()->type(), int(ConfigurationPresenter::Device));
        QCOMPARE(p->clientRoot()->type(), int(ConfigurationPresenter::Client));
        QCOMPARE(p->clientRoot()->parent(), p.get());
        QVERIFY(!p->active());
        QVERIFY(!p->clientConfiguration());
        // fromName finds a type only if its name is registered at run time, and gives an invalid
        // type otherwise. The comparison thus proves that both names are registered once a
        // presenter exists.
        QCOMPARE(QMetaType::fromName("ConfigurationCommand::Cmd"),
                 QMetaType::fromType<ConfigurationCommand::Cmd>());
        QCOMPARE(QMetaType::fromName("ConfigurationCommand"),
                 QMetaType::fromType<ConfigurationCommand>());
    }

    void mountClientDocument()
    {
        auto p = zktest::makePresenter();
        zktest::SignalRecorder rec(p.get());
        QSignalSpy channels(p.get(), &ConfigurationPresenter::userChannelsChanged);
        auto doc = clientDocument();
        p->setBinaryClientConfiguration(doc);

        // The order matters to listeners: the root announces its new message first, then the user
        // channels, and the general change signal comes last.
        QCOMPARE(rec.take(),
                 (QStringList { "messageChanged", "userChannelsChanged", "configChanged" }));
        QVERIFY(p->clientConfiguration());
        QVERIFY(p->clientConfiguration().get() != doc.get()); // the caller keeps its own object
        // Three separate objects are involved: the caller's document, the presenter's own, and the
        // one sent with the signal. A receiver can therefore change what it got without touching
        // the mounted document.
        QVERIFY(rec.lastConfig.get() != doc.get());
        QVERIFY(rec.lastConfig.get() != p->clientConfiguration().get());
        QVERIFY(MessageDifferencer::Equals(*rec.lastConfig, *doc));
        const auto sent = channels.at(0).at(0).value<std::shared_ptr<api::Channels>>();
        QCOMPARE(sent->channels(0).name(), "Boost");

        // The same content again: the last-seen user channels are equal, no second signal.
        p->setBinaryClientConfiguration(clientDocument());
        QCOMPARE(channels.count(), 1);
        // The presenter keeps handing out its own object, updated in place.
        auto changed = clientDocument();
        // Only the name differs, the id stays the same, so a change inside an existing channel is
        // enough to signal again.
        changed->mutable_userchannels()->mutable_channels(0)->set_name("Boost 2");
        p->setBinaryClientConfiguration(changed);
        QCOMPARE(channels.count(), 2);
        // The second signal carries the same pointer as the first, so the object received earlier
        // now reads "Boost 2". A receiver that needs the old channels for comparison has to copy
        // them.
        QCOMPARE(channels.at(1).at(0).value<std::shared_ptr<api::Channels>>(), sent);
        QCOMPARE(sent->channels(0).name(), "Boost 2");

        // Null does not unmount: the document mounted before stays in place.
        p->setBinaryClientConfiguration(nullptr);
        QVERIFY(p->clientConfiguration());
    }

    // A NaN never equals itself; equal encodings still count as unchanged, so a user channel
    // holding one does not make every later command report new user channels.
    void userChannelsWithNaNSignalOnce()
    {
        auto p = zktest::makePresenter();
        QSignalSpy channels(p.get(), &ConfigurationPresenter::userChannelsChanged);
        auto doc = clientDocument();
        // std::nanf("") yields a quiet NaN, which a field by field comparison would report as
        // different from itself.
        doc->mutable_userchannels()->mutable_channels(0)->set_warningmin(std::nanf(""));
        p->setBinaryClientConfiguration(doc);
        QCOMPARE(channels.count(), 1);
        // Neither command touches the user channels, so the count must stay at 1; the rename
        // further down is a real change and takes it to 2.
        p->modify(ConfigurationCommand::Edit, "windows[0].layout", "single",
                  ConfigurationPresenter::Client);
        p->modify(ConfigurationCommand::Append, "gridGroups", QVariant(),
                  ConfigurationPresenter::Client);
        QCOMPARE(channels.count(), 1);
        p->modify(ConfigurationCommand::Edit, "userChannels.channels[0].name", "Boost 3",
                  ConfigurationPresenter::Client);
        QCOMPARE(channels.count(), 2);
    }

    void mountFunctionDocument()
    {
        auto p = zktest::makePresenter();
        zktest::SignalRecorder rec(p.get());
        auto doc = clientDocument();
        // Adds field number 99 to the unknown fields of the nested window. Mounting has to strip
        // it there too, and not just at the top level of the document.
        doc->mutable_windows(0)
            ->GetReflection()
            ->MutableUnknownFields(doc->mutable_windows(0))
            ->AddVarint(99, 1);
        // The duration varies from run to run, hence the pattern. The other two lines are printed
        // because these paths do not resolve in this document.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Set configuration took \\d+ ms$"));
        QTest::ignoreMessage(QtInfoMsg, "Invalid path userEnums");
        QTest::ignoreMessage(QtInfoMsg, "Invalid path enumAssociations");
        p->setBinaryConfiguration(doc);
        // justBefore and justAfter enclose the root's change, and the other two signals follow
        // only after that pair is complete.
        QCOMPARE(rec.take(),
                 (QStringList { "justBefore", "messageChanged", "justAfter", "userChannelsChanged",
                                "configChanged" }));
        // Unlike the Client root, this one makes no copy. The caller's object is the mounted one,
        // so the unknown field disappears from the caller's document as well.
        QCOMPARE(p->configuration().get(), doc.get()); // the Function root shares the object
        QVERIFY(doc->windows(0).GetReflection()->GetUnknownFields(doc->windows(0)).empty());

        // An update swaps the message with the same enclosing pair, but sends neither
        // userChannelsChanged nor configChanged.
        p->updateBinaryConfiguration(clientDocument());
        QCOMPARE(rec.take(), (QStringList { "justBefore", "messageChanged", "justAfter" }));

        // Null returns without a signal, not even justBefore.
        p->setBinaryConfiguration(nullptr);
        QVERIFY(rec.take().isEmpty());
    }

    void mountVolatileAndDevice()
    {
        auto p = zktest::makePresenter();
        zktest::SignalRecorder rec(p.get());
        auto doc = clientDocument();
        // The document has a user channel, yet this root sends no userChannelsChanged, and there
        // is no justBefore or justAfter either. The mounted object is the caller's own, while the
        // signal carries a different one.
        p->setBinaryVolatileConfiguration(doc);
        QCOMPARE(rec.take(), (QStringList { "messageChanged", "configChanged" }));
        QCOMPARE(p->volatileConfiguration().get(), doc.get());
        QVERIFY(rec.lastConfig.get() != doc.get());
        p->setBinaryDeviceConfiguration(clientDocument());
        QCOMPARE(rec.take(), (QStringList { "messageChanged", "configChanged" }));
        p->setBinaryDeviceConfiguration(nullptr);
        QVERIFY(rec.take().isEmpty());
    }

    // The message column holds the log line a row must produce. An empty string means that none is
    // announced, not that silence is checked.
    void readPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("element name")
            << "gridGroups[0].gridViews[1].name" << QVariant("Pressures") << "";
        // Before the last piece, -1 means the last element: index 0 of the single group, then
        // index 1 of its two views, which is "Pressures".
        QTest::newRow("inner negative index")
            << "gridGroups[-1].gridViews[-1].name" << QVariant("Pressures") << "";
        // As the final piece, -1 gives an invalid value instead of the last element, so a caller
        // cannot fetch a whole message that way.
        QTest::newRow("last piece negative") << "gridGroups[0].gridViews[-1]" << QVariant() << "";
        QTest::newRow("unknown field")
            << "gridGroups[0].bogus" << QVariant() << "Invalid field bogus";
        // There is one group, so index 4 leads nowhere. A parent that fails to resolve is reported
        // with the full path, while a bad last piece is reported by itself, as in the rows around
        // this one.
        QTest::newRow("bad parent")
            << "gridGroups[4].name" << QVariant() << "Invalid path gridGroups[4].name";
        QTest::newRow("index on singular field")
            << "windows[0].layout[0]" << QVariant() << "Invalid field layout[0]";
        // Enums are read as their number and not as their name; the value set in the test has
        // number 5.
        QTest::newRow("enum number")
            << "channelAlerts.alerts[0].conditions[0].comparison" << QVariant(5) << "";
    }
    void readPaths()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, expected);
        QFETCH(QString, message);
        auto p = zktest::makePresenter();
        auto doc = clientDocument();
        // Only the enum row reads this alert; the shared document has none, so it is added here
        // for all rows.
        doc->mutable_channelalerts()->add_alerts()->add_conditions()->set_comparison(
            api::GreaterThanOrEqualTo);
        p->setBinaryClientConfiguration(doc);
        if (!message.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(message));
        QCOMPARE(p->read(path, ConfigurationPresenter::Client), expected);
    }

    void readWholeMessagesAndLists()
    {
        auto p = zktest::makePresenter();
        p->setBinaryClientConfiguration(clientDocument());
        // A repeated message field comes back as a list of hashes keyed by field name, and a
        // single element as one such hash.
        const QVariantList groups = p->read("gridGroups", ConfigurationPresenter::Client).toList();
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0).toHash().value("name").toString(), QStringLiteral("Engine"));
        const QVariantHash window = p->read("windows[0]", ConfigurationPresenter::Client).toHash();
        QCOMPARE(window.value("layout").toString(), QStringLiteral("quad"));
    }

    void readWithoutDocument()
    {
        auto p = zktest::makePresenter();
        QTest::ignoreMessage(QtInfoMsg, "No config");
        QVERIFY(!p->read("windows").isValid());
        // From here on, a warning of any text fails the test, so the two calls with a bare number
        // as type must return their empty results without one.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!p->read("windows", ConfigurationPresenter::ConfigType(7)).isValid());
        QCOMPARE(p->size("windows", ConfigurationPresenter::ConfigType(7)), 0);
    }

    void sizes()
    {
        auto p = zktest::makePresenter();
        p->setBinaryClientConfiguration(clientDocument());
        const auto client = ConfigurationPresenter::Client;
        QCOMPARE(p->size("gridGroups[0].gridViews", client), 2);
        // An empty list and a failed lookup both give 0. Only the log line tells them apart, and
        // it is missing here because the field is valid.
        QCOMPARE(p->size("loggingGroups", client), 0);
        QTest::ignoreMessage(QtInfoMsg, "Invalid field or field not repeated layout");
        QCOMPARE(p->size("windows[0].layout", client), 0);
        // With an index, the path names one element and no longer a list, even though the field
        // itself is repeated.
        QTest::ignoreMessage(QtInfoMsg, "Invalid field or field not repeated gridViews[0]");
        QCOMPARE(p->size("gridGroups[0].gridViews[0]", client), 0);
        QTest::ignoreMessage(QtInfoMsg, "Invalid path gridGroups[3].gridViews");
        QCOMPARE(p->size("gridGroups[3].gridViews", client), 0);
        // Without a type argument the call does not look at the Client root, which does have
        // groups, but at a root with no document.
        QTest::ignoreMessage(QtInfoMsg, "No config");
        QCOMPARE(p->size("gridGroups"), 0);
    }

    void partialSerialisation()
    {
        auto p = zktest::makePresenter();
        // Without a document the result is an empty string, the same as for a path that does not
        // lead to a message.
        QCOMPARE(p->getPartialConfigSerializedString("gridGroups[0]"), std::string());
        p->updateBinaryConfiguration(clientDocument());
        api::GridViewGroup group;
        QVERIFY(group.ParseFromString(p->getPartialConfigSerializedString("gridGroups[0]")));
        QCOMPARE(group.gridviews_size(), 2);
        // Only messages can be serialised alone. The name exists but is a plain string field, so
        // the path counts as invalid.
        QTest::ignoreMessage(QtInfoMsg, "Invalid path gridGroups[0].name");
        QCOMPARE(p->getPartialConfigSerializedString("gridGroups[0].name"), std::string());
    }

    void closeKeepsClientDocument()
    {
        auto p = zktest::makePresenter();
        p->setBinaryClientConfiguration(clientDocument());
        p->updateBinaryConfiguration(clientDocument());
        p->set_currentFilename("setup.hvcf");
        p->modify(ConfigurationCommand::Edit, "windows[0].layout", "single",
                  ConfigurationPresenter::Client);
        // The edit was made without a context item, so it is filed under the empty tag.
        QCOMPARE(p->undoStack(QString()).size(), 1);

        QSignalSpy active(p.get(), &ConfigurationPresenter::activeChanged);
        QSignalSpy name(p.get(), &ConfigurationPresenter::currentFilenameChanged);
        // These spies sit on the roots themselves, since the presenter's own signal would not show
        // which root was cleared.
        QSignalSpy functionRoot(p->root(), &ConfigRoot::messageChanged);
        QSignalSpy volatileRoot(p->volatileRoot(), &ConfigRoot::messageChanged);
        QSignalSpy clientRoot(p->clientRoot(), &ConfigRoot::messageChanged);
        p->close();
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QCOMPARE(name.count(), 1);
        QCOMPARE(functionRoot.count(), 1);
        QCOMPARE(volatileRoot.count(), 1); // cleared even though it held nothing
        QCOMPARE(clientRoot.count(), 0);
        QVERIFY(p->clientConfiguration());
        QVERIFY(!p->configuration());
        // The history goes even though the Client document it refers to stays mounted.
        QVERIFY(p->undoStack(QString()).isEmpty());
        // close() has already emptied the name, so setting an empty one again reports no change.
        QVERIFY(!p->set_currentFilename(QString()));
    }

    void findMessagePrefersFunctionRoot()
    {
        auto p = zktest::makePresenter();
        auto client = clientDocument();
        p->setBinaryClientConfiguration(client);
        auto function = clientDocument();
        function->mutable_gridgroups(0)->set_name("Function");
        p->updateBinaryConfiguration(function);
        // Both roots have a gridGroups[0], "Engine" in one and "Function" in the other, so the
        // name shows which root answered.
        auto *group = dynamic_cast<api::GridViewGroup *>(p->findMessage("gridGroups[0]"));
        QVERIFY(group);
        QCOMPARE(group->name(), "Function");
        QTest::ignoreMessage(QtInfoMsg, "Invalid path nowhere");
        QVERIFY(!p->findMessage("nowhere"));
    }

    void iterationCounts()
    {
        // Declared outside the inner block so that it outlives the presenter and the sample
        // message made from it.
        zktest::TestSchema schema;
        {
            auto p = zktest::makePresenter();
            // Starts as true, so finding it false proves that the call writes the flag and does
            // not merely leave it alone.
            bool has = true;
            QCOMPARE(p->configurationIterationCount(&has), 0u);
            QVERIFY(!has);
            // A mounted document alone is not enough: this type has no iteration count, so the
            // result is still 0 with the flag false.
            p->updateBinaryConfiguration(clientDocument());
            QCOMPARE(p->configurationIterationCount(&has), 0u);
            QVERIFY(!has);

            auto sample = schema.make();
            p->updateBinaryConfiguration(sample);
            QTest::ignoreMessage(QtInfoMsg, "Invalid path userChannels");
            QTest::ignoreMessage(QtInfoMsg, "Invalid path userEnums");
            QTest::ignoreMessage(QtInfoMsg, "Invalid path enumAssociations");
            // One edit takes the count from 0 to 1. The command also looks for user channels and
            // enums, which the sample lacks, hence the three messages.
            p->modify(ConfigurationCommand::Edit, "s", "x");
            QCOMPARE(p->configurationIterationCount(&has), 1u);
            QVERIFY(has);
        }
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("client.bin");
        auto doc = clientDocument();
        QVERIFY(saveMessageToFile(path, doc));
        auto loaded = std::make_shared<api::HalvoranClientConfig>();
        QVERIFY(loadMessageFromFile(path, loaded));
        QVERIFY(MessageDifferencer::Equals(*doc, *loaded));

        // An empty file is the empty document.
        QFile empty(dir.filePath("empty.bin"));
        // Opening for writing creates the file, and closing it at once leaves it with zero bytes.
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // The target still holds the document loaded above, so a size of 0 shows that loading
        // replaces content and does not merge into it.
        QVERIFY(loadMessageFromFile(empty.fileName(), loaded));
        QCOMPARE(loaded->ByteSizeLong(), size_t(0));
    }

    void damagedFileGivesEmptyDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("client.bin");
        QVERIFY(saveMessageToFile(path, clientDocument()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // The same QFile is opened again below, and open() fails on a file that is already open.
        file.close();
        bytes.chop(3); // cut inside the last field
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        auto target = clientDocument(); // holds content before the load
        QTest::ignoreMessage(QtInfoMsg, qPrintable("Failed to parse " + path));
        // After a parse failure the target is empty, neither the old content nor the part that
        // could be read. Callers must check the result, as an empty document can also come from a
        // good load.
        QVERIFY(!loadMessageFromFile(path, target));
        QCOMPARE(target->ByteSizeLong(), size_t(0));

        // A missing file says nothing and leaves the target alone.
        auto untouched = clientDocument();
        QVERIFY(!loadMessageFromFile(dir.filePath("missing.bin"), untouched));
        QCOMPARE(untouched->gridgroups_size(), 1);
        QVERIFY(!loadMessageFromFile(path, nullptr));
    }

    void failedWritesKeepOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("client.bin");
        QVERIFY(saveMessageToFile(path, clientDocument()));
        // The QFile is local to the lambda, so it is closed before the save attempts start.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        // A folder path under a regular file cannot be created.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Failed to open file for writing "));
        QVERIFY(!saveMessageToFile(path + "/nested.bin", clientDocument()));

        // The device is full: failure reported, nothing claimed.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Failed to write file /dev/full"));
        // On Linux this device can be opened, but writing to it fails for lack of space, which
        // reaches the error path after a successful open.
        QVERIFY(!saveMessageToFile("/dev/full", clientDocument()));
        // The save must not have replaced the device with a regular file or removed it.
        QVERIFY(QFileInfo("/dev/full").exists() && !QFileInfo("/dev/full").isFile());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!saveMessageToFile(path, nullptr));
    }
};

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestConfigurationPresenter)
#include "tst_configurationpresenter.moc"
