// The pieces the configuration presenter is built from, on their own: the section test that lets
// the command tail skip unchanged sections, the undo history by tag, and the clipboard commands
// over a clipboard of the test's own.
#include "configclipboard.h"
#include "configcommands.h"
#include "configroot.h"
#include "configurationpresenter.h"
#include "presenterfixture.h"
#include "undohistory.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using Cmd = ConfigurationCommand::Cmd;

namespace {

constexpr auto Client = ConfigurationPresenter::Client;

// Makes a document with one grid group, one window and two user channels. Two documents made with
// different names differ only in the name of the first channel, so a difference between them lies
// within userChannels.
std::shared_ptr<api::HalvoranClientConfig> document(const char *channelName)
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    doc->add_gridgroups()->set_name("Engine");
    doc->add_windows()->set_layout("quad");
    auto *ch = doc->mutable_userchannels()->add_channels();
    ch->set_id(0x11000001u);
    ch->set_name(channelName);
    doc->mutable_userchannels()->add_channels()->set_name("Second");
    return doc;
}

// Holds its data in memory, so the commands can be tested without the desktop's clipboard. It owns
// what setMimeData() is given, and a pointer from mimeData() is good only until the next set or
// clear. Before the first set and after clear(), mimeData() is null.
class MemoryClipboard final : public ConfigClipboard
{
public:
    const QMimeData *mimeData() const override { return m_data.get(); }
    void setMimeData(QMimeData *data) override { m_data.reset(data); }
    void setText(const QString &text) override
    {
        m_data = std::make_unique<QMimeData>();
        m_data->setText(text);
    }
    void clear() override { m_data.reset(); }

private:
    std::unique_ptr<QMimeData> m_data;
};

// Makes an ordinary edit entry. The tests tell entries apart by path and value alone.
UndoEntry edit(const QString &path, int value)
{
    return { path, value, ConfigurationCommand::Edit, 3, false };
}

} // namespace

// The class keeps no state: each test builds its own presenter, history or clipboard, so the tests
// do not depend on their order.
class TestConfigCommandTail : public QObject
{
    Q_OBJECT

private slots:
    // A command touches a section if its path is the section or leads into it with a dot or an
    // index. Names are compared as whole pieces, so userChannelsExtra does not count as
    // userChannels.
    void mayTouch_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("touches");
        QTest::newRow("edit inside")
            << int(Cmd::Edit) << "userChannels.channels[0].name" << QVariant("x") << true;
        QTest::newRow("the section itself")
            << int(Cmd::FileLoad) << "userChannels" << QVariant() << true;
        QTest::newRow("indexed first piece")
            << int(Cmd::Remove) << "userChannels[0]" << QVariant() << true;
        // A path without any pieces means the whole document, which includes the section.
        QTest::newRow("whole document") << int(Cmd::FileLoad) << QString() << QVariant() << true;
        QTest::newRow("elsewhere")
            << int(Cmd::Edit) << "windows[0].layout" << QVariant("x") << false;
        QTest::newRow("longer name")
            << int(Cmd::Edit) << "userChannelsExtra.a" << QVariant() << false;
        // For an overwrite the value is a second path, the target, so the command touches the
        // section if either path does.
        QTest::newRow("overwrite into section")
            << int(Cmd::RecursizeOverwrite) << "gridGroups[0]" << QVariant("userChannels") << true;
        QTest::newRow("overwrite into document")
            << int(Cmd::RecursizeOverwrite) << "gridGroups[0]" << QVariant("") << true;
        QTest::newRow("overwrite elsewhere") << int(Cmd::RecursizeOverwrite) << "gridGroups[0]"
                                             << QVariant("gridGroups[1]") << false;
        // The value of an Edit is plain data, even when it happens to spell the name of a section.
        QTest::newRow("edit value is no path")
            << int(Cmd::Edit) << "windows[0].layout" << QVariant("userChannels") << false;
    }
    void mayTouch()
    {
        QFETCH(int, cmd);
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        QFETCH(bool, touches);
        QCOMPARE(ConfigCommands::mayTouch(Cmd(cmd), path, value, "userChannels"), touches);
    }

    // The tail compares only sections a command may have touched, unless a mount replaced the
    // document the comparison looks at since it last ran.
    void userChannelsSignalFollowsTheirChanges()
    {
        auto p = zktest::makePresenter();
        QSignalSpy channels(p.get(), &ConfigurationPresenter::userChannelsChanged);
        p->setBinaryClientConfiguration(document("Boost"));
        QCOMPARE(channels.count(), 1);
        // The window lies outside userChannels, so the comparison is skipped and the count stays
        // at 1.
        p->modify(Cmd::Edit, "windows[0].layout", "single", Client);
        QCOMPARE(channels.count(), 1);
        p->modify(Cmd::Edit, "userChannels.channels[0].name", "Boost 2", Client);
        QCOMPARE(channels.count(), 2);
        p->modify(Cmd::Remove, "userChannels.channels[1]", QVariant(), Client);
        QCOMPARE(channels.count(), 3);
        // Undoes the Remove, the last command recorded. The channel returns, and the signal shows
        // that undo runs the same tail as modify.
        p->undo(QString());
        QCOMPARE(channels.count(), 4);

        // A Function document mounted without comparison is found first by the next command's
        // comparison, whatever that command touched.
        p->updateBinaryConfiguration(document("Function boost"));
        // This edit touches only a window of the Client document, yet the signal must come,
        // because the mount before it left a comparison outstanding.
        p->modify(Cmd::Edit, "windows[0].layout", "triple", Client);
        QCOMPARE(channels.count(), 5);
        // While a Function document is mounted, its channels are found in place of the Client's.
        // The messages are compared by their text form, as protobuf messages have no equality
        // operator.
        QCOMPARE(p->findMessage("userChannels")->DebugString(),
                 document("Function boost")->userchannels().DebugString());
        // Closing empties the Function root: the Client's channels are found again.
        p->close();
        p->modify(Cmd::Edit, "windows[0].layout", "quad", Client);
        QCOMPARE(channels.count(), 6);
        // The outstanding comparison was settled by the previous command, so an edit elsewhere is
        // skipped again and the count stays at 6.
        p->modify(Cmd::Edit, "windows[0].layout", "single", Client);
        QCOMPARE(channels.count(), 6);
    }

    // The copies configChanged hands out are the receivers' own: they outlive the presenter,
    // take edits and can be mounted elsewhere.
    void handedOutCopiesBelongToTheReceiver()
    {
        std::shared_ptr<google::protobuf::Message> kept;
        {
            auto p = zktest::makePresenter();
            // The connection is direct, within one thread, so the message is stored before
            // modify() returns. Each signal replaces the one kept before, which leaves the copy
            // made after the edit.
            connect(p.get(), &ConfigurationPresenter::configChanged, this,
                    [&kept](std::shared_ptr<google::protobuf::Message> m) { kept = m; });
            p->setBinaryClientConfiguration(document("Boost"));
            p->modify(Cmd::Edit, "userChannels.channels[0].name", "Boost 2", Client);
        }
        QVERIFY(kept);
        auto *doc = static_cast<api::HalvoranClientConfig *>(kept.get());
        QCOMPARE(doc->userchannels().channels(0).name(), "Boost 2");
        // The presenter is gone by now. A string of 4096 characters is too long for std::string's
        // inline buffer, so this write has to allocate memory within the kept message.
        doc->mutable_userchannels()->mutable_channels(0)->set_name(std::string(4096, 'x'));
        auto other = zktest::makePresenter();
        other->setBinaryConfiguration(kept);
        other->modify(Cmd::Edit, "windows[0].layout", "single");
        QCOMPARE(other->read("userChannels.channels[0].name").toString().size(), 4096);
        QCOMPARE(other->read("windows[0].layout"), QVariant("single"));
        // Drops the test's own reference; the second presenter must still be able to read its
        // document.
        kept.reset();
        QCOMPARE(other->read("windows[0].layout"), QVariant("single"));
    }

    void undoHistoryByTag()
    {
        UndoHistory history;
        history.record("A", edit("a", 1));
        history.record("A", edit("a", 2));
        history.record("B", edit("b", 1));
        QList<UndoEntry> applied;
        auto apply = [&applied](const UndoEntry &e) { applied << e; };
        // Supplies the value to store on the opposite stack, in place of reading the document
        // before the entry is applied. Multiplying by ten makes it recognisable: undoing B's 1
        // leaves 10 on the redo stack.
        auto current = [](const UndoEntry &e) { return QVariant(e.value.toInt() * 10); };
        // Outside a group a step moves a single entry, and only under its own tag, so both entries
        // of A stay.
        history.step("B", UndoHistory::Undo, current, apply);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.at(0).path, QStringLiteral("b"));
        QCOMPARE(history.undoStack("A").size(), 2);
        QCOMPARE(history.redoStack("B").size(), 1);
        QCOMPARE(history.redoStack("B").at(0).value, QVariant(10));
        // A new edit voids its own tag's redo stack only.
        history.step("A", UndoHistory::Undo, current, apply);
        history.record("B", edit("b", 5));
        QCOMPARE(history.redoStack("B").size(), 0);
        QCOMPARE(history.redoStack("A").size(), 1);

        // A group goes back whole, markers and all, and comes forward in the same brackets.
        history.clear();
        applied.clear();
        // The same call opens and closes a group, so the undo stack now holds marker, g1, g2,
        // marker.
        history.addGroupMarker("G");
        history.record("G", edit("g1", 1));
        history.record("G", edit("g2", 2));
        history.addGroupMarker("G");
        history.step("G", UndoHistory::Undo, current, apply);
        QCOMPARE(applied.size(), 2);
        QCOMPARE(applied.at(0).path, QStringLiteral("g2"));
        QCOMPARE(history.undoStack("G").size(), 0);
        // Undoing takes g2 first and then g1, so the redo stack holds marker, g2, g1, marker. Redo
        // works from its end and so applies g1 before g2. The markers are moved across but never
        // passed to apply, hence two applied entries against four stored.
        const QList<UndoEntry> redo = history.redoStack("G");
        QCOMPARE(redo.size(), 4);
        QVERIFY(redo.first().groupMarker && redo.last().groupMarker);
        history.step("G", UndoHistory::Redo, current, apply);
        QCOMPARE(applied.size(), 4);
        QCOMPARE(applied.at(2).path, QStringLiteral("g1"));
        QCOMPARE(history.undoStack("G").size(), 4);
    }

    // An apply may record (a receiver of the command's signals editing elsewhere): the replay
    // looks the stacks up again and carries on with its own entries.
    void undoHistoryReentrantApply()
    {
        UndoHistory history;
        history.addGroupMarker("T");
        history.record("T", edit("x", 1));
        history.record("T", edit("y", 2));
        history.addGroupMarker("T");
        QStringList applied;
        history.step(
            "T", UndoHistory::Undo, [](const UndoEntry &) { return QVariant(0); },
            [&](const UndoEntry &e) {
                applied << e.path;
                // Recording under a new tag from within the replay adds a stack and makes it grow.
                // A reference to T's stack held across apply could dangle if that moves the
                // storage.
                for (int i = 0; i < 64; ++i)
                    history.record("U", edit("during", i));
            });
        QCOMPARE(applied, (QStringList { "y", "x" }));
        QCOMPARE(history.undoStack("T").size(), 0);
        QCOMPARE(history.redoStack("T").size(), 4);
        // The callback ran for y and for x with 64 records each, which makes 128; all of them must
        // be kept under U.
        QCOMPARE(history.undoStack("U").size(), 128);
    }

    void clipboardCommandsUseTheGivenClipboard()
    {
        ConfigRoot root(Client, "api", api::HalvoranClientConfig::descriptor()->file());
        root.setMessage(document("Boost"));
        MemoryClipboard clipboard;
        ConfigCommands::copy(root, "userChannels.channels[0]", QVariant(), clipboard);
        QVERIFY(clipboard.mimeData());
        QSignalSpy inserted(&root, &ConfigRoot::beginInsertRows);
        // Index -1 puts the pasted channel at the front: the copy of Boost becomes row 0, the
        // original moves to 1 and Second to 2.
        ConfigCommands::paste(root, "userChannels.channels[-1]", clipboard);
        const auto &doc = *static_cast<api::HalvoranClientConfig *>(root.message());
        QCOMPARE(doc.userchannels().channels_size(), 3);
        QCOMPARE(doc.userchannels().channels(0).name(), "Boost");
        QCOMPARE(doc.userchannels().channels(1).name(), "Boost");
        QCOMPARE(inserted.count(), 1);
        // The first two channels now have the same name, so the names cannot show which is the new
        // one. The row in the signal does.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);

        ConfigCommands::putJson(root, clipboard);
        QVERIFY(clipboard.mimeData()->text().contains("\"layout\": \"quad\""));
        // This root is never given a message. With nothing to write, putJson() must clear the
        // clipboard, so the text left by the previous call has to be gone.
        ConfigRoot empty(Client, "api", api::HalvoranClientConfig::descriptor()->file());
        ConfigCommands::putJson(empty, clipboard);
        QVERIFY(!clipboard.mimeData());
    }
};

QTEST_MAIN(TestConfigCommandTail)
#include "tst_configcommandtail.moc"
