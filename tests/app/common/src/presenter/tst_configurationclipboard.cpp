/*
 * Drives the presenter's copy, paste, file save and file load commands through modify() and checks
 * the outcome from outside: the clipboard formats, the files on disk, the recorded signals, the
 * log lines and the document itself. Before each test or data row, init() empties the clipboard
 * and gives a new presenter a document of four channels, one window and one grid group. Files live
 * in one temporary directory that all tests share, so a name written by one test is still there
 * for the next. Expected log lines are registered before the command that prints them. The helpers
 * rebuild or decode the same data independently, so results are compared with known values.
 */
#include "configpackage.h"
#include "configurationpresenter.h"
#include "presenterfixture.h"

#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <google/protobuf/util/message_differencer.h>

using google::protobuf::util::MessageDifferencer;
using Cmd = ConfigurationCommand::Cmd;

namespace {

// Passed as the last argument, this selects the Client root. Calls that leave it out act on the
// Function root, which setBinaryConfiguration() fills.
constexpr auto Client = ConfigurationPresenter::Client;
// The middle part has to agree with the application name set in initTestCase(), less its space,
// and the last part with the message type being copied.
const QString channelMime = QStringLiteral("application/HalvoranTest/ChannelProperties");
// Built from the constant above, so it has to stay below it: globals of one source file are
// initialised from top to bottom.
const QString channelListMime = channelMime + QStringLiteral("[]");

api::ChannelProperties channel(quint32 id, const char *name)
{
    api::ChannelProperties c;
    c.set_id(id);
    c.set_name(name);
    c.set_units("kPa");
    return c;
}

// Builds the same content for the same argument, so a test can call it again later to get a
// reference copy. document(4) holds ids 0x11000000 to 0x11000003 named ch0 to ch3. The single
// window and grid group give the tests targets of other message types.
std::shared_ptr<api::HalvoranClientConfig> document(int channels)
{
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    for (int i = 0; i < channels; ++i)
        *doc->mutable_userchannels()->add_channels()
            = channel(0x11000000u + i, qPrintable(QStringLiteral("ch%1").arg(i)));
    doc->add_windows()->set_layout("quad");
    doc->add_gridgroups()->set_name("Engine");
    return doc;
}

// The cast is unchecked and holds because each test installs a HalvoranClientConfig as Client
// root. The pointer is borrowed, so fetch it again after setting another document.
api::HalvoranClientConfig *clientDoc(ConfigurationPresenter *p)
{
    return static_cast<api::HalvoranClientConfig *>(p->clientConfiguration().get());
}

QStringList names(const api::HalvoranClientConfig *doc)
{
    QStringList out;
    for (const auto &c : doc->userchannels().channels())
        out << QString::fromStdString(c.name());
    return out;
}

// Decodes the list format: the package is opened first, then a qint32 count is read, followed by
// that many byte arrays, each one a serialised message. An empty block gives an empty list,
// because the loop then has nothing to count to.
QList<QByteArray> listBlock(const QMimeData *mime)
{
    const QByteArray block = ConfigPackage::unpackFromString(mime->data(channelListMime));
    QDataStream stream(block);
    // The stream version decides how values are laid out, so it has to match the side that writes
    // the clipboard.
    stream.setVersion(QDataStream::Qt_6_0);
    qint32 count = -1;
    stream >> count;
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i) {
        QByteArray b;
        stream >> b;
        out << b;
    }
    return out;
}

// The conversion goes by length and not by a terminator, so zero bytes inside the binary data
// survive.
QByteArray serialised(const google::protobuf::Message &m)
{
    return QByteArray::fromStdString(m.SerializeAsString());
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot ending in
// _data supplies rows for the slot of the same name, and init() runs again before each row.
class TestConfigurationClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copySingleElement();
    void copyListSkipsUnresolvedAndMixedPaths();
    void copyWithoutPaths();
    void pastePositions_data();
    void pastePositions();
    void pasteSingleFormatOnly();
    void pasteDefaultMessageFindsNothing();
    void pasteIntoOtherTypeFindsNoFormat();
    void pasteTamperedClipboard();
    void copyPasteAcrossRoots();

    void fileSaveLoadRoundTrip();
    void fileLoadIntoOtherListType();
    void fileLoadWholeDocumentInPlace();
    void fileLoadIntoElementAndSubMessage();
    void fileLoadRefusesBadFiles();
    void fileSaveFailureIsReported();
    void fileLoadOfForeignTypeIsRefused_data();
    void fileLoadOfForeignTypeIsRefused();
    void failedFileLoadEmitsNothing_data();
    void failedFileLoadEmitsNothing();

    void jsonOnClipboard();

private:
    // Replaced in init(), so no document or signal state passes from one test to the next.
    std::unique_ptr<ConfigurationPresenter> m_presenter;
    // Lives as long as the test object and is then removed with its contents. Tests that share a
    // file name must therefore write the file before relying on it.
    QTemporaryDir m_dir;
};

void TestConfigurationClipboard::initTestCase()
{
    // A failure here keeps Qt Test from running the test functions, which nearly all need either
    // this directory or the name set below.
    QVERIFY(m_dir.isValid());
    // The space checks that the MIME type is built from the name without spaces.
    QCoreApplication::setApplicationName(QStringLiteral("Halvoran Test"));
}

void TestConfigurationClipboard::init()
{
    // The clipboard belongs to the application and not to the presenter, so a new presenter alone
    // would leave the previous test's data there.
    QGuiApplication::clipboard()->clear();
    m_presenter = zktest::makePresenter();
    m_presenter->setBinaryClientConfiguration(document(4));
}

void TestConfigurationClipboard::copySingleElement()
{
    // Attached after init() has set the document, so only signals caused by the command are
    // recorded.
    zktest::SignalRecorder rec(m_presenter.get());
    m_presenter->modify(Cmd::Copy, "userChannels.channels[2]", QVariantMap(), Client);
    QCOMPARE(rec.take(), QStringList()); // Copy is not applied: no configChanged

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QVERIFY(mime->hasFormat(channelMime));
    QVERIFY(mime->hasFormat(channelListMime));
    const QByteArray expected
        = serialised(clientDoc(m_presenter.get())->userchannels().channels(2));
    QCOMPARE(ConfigPackage::unpackFromString(mime->data(channelMime)), expected);
    // One copied element is still offered as a list, with a count of 1, next to the single format.
    QCOMPARE(listBlock(mime), QList<QByteArray> { expected });
}

// The first path that resolves fixes the type for the whole copy. Of the four paths here,
// channels[9] does not exist and windows[0] has another type, so channels 3 and 0 remain, in the
// order given and not in document order.
void TestConfigurationClipboard::copyListSkipsUnresolvedAndMixedPaths()
{
    // An expectation has to be registered before the message appears, and the test fails if it
    // never does. These lines therefore assert the log output as well as keeping it quiet.
    QTest::ignoreMessage(QtInfoMsg, "Invalid path userChannels.channels[9]");
    QTest::ignoreMessage(QtInfoMsg,
                         "Copy: skipping path of mixed type windows[0] HalvoranWindowState "
                         "expected ChannelProperties");
    // With a list of paths as the value, the path argument plays no part, which the text "ignored"
    // shows.
    m_presenter->modify(Cmd::Copy, "ignored",
                        QStringList { "userChannels.channels[3]", "userChannels.channels[9]",
                                      "windows[0]", "userChannels.channels[0]" },
                        Client);
    const auto *doc = clientDoc(m_presenter.get());
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(listBlock(mime),
             (QList<QByteArray> { serialised(doc->userchannels().channels(3)),
                                  serialised(doc->userchannels().channels(0)) }));
    // The single format can carry one message only, and that is the first of the list.
    QCOMPARE(ConfigPackage::unpackFromString(mime->data(channelMime)),
             serialised(doc->userchannels().channels(3)));

    // A QVariantList of path texts (what QML passes for a JavaScript array) works the same.
    m_presenter->modify(Cmd::Copy, QString(),
                        QVariantList { QString("userChannels.channels[1]"), QString() }, Client);
    // The empty second entry adds nothing to the list.
    QCOMPARE(listBlock(QGuiApplication::clipboard()->mimeData()),
             QList<QByteArray> { serialised(doc->userchannels().channels(1)) });
}

void TestConfigurationClipboard::copyWithoutPaths()
{
    // Marker text: if the command cleared or replaced the clipboard despite having no paths, the
    // comparison below would fail.
    QGuiApplication::clipboard()->setText("kept");
    QTest::ignoreMessage(QtInfoMsg, "Copy: no paths");
    m_presenter->modify(Cmd::Copy, QString(), QVariant(), Client);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Each row pastes ch3 and ch0, in that order, into ch0 to ch3. The two numbers in the signal are
// the first and last new index, both inclusive.
void TestConfigurationClipboard::pastePositions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("order");
    // Four channels are present, so two appended ones take indexes 4 and 5.
    QTest::newRow("list appends") << "userChannels.channels"
                                  << "beginInsert userChannels.channels 4 5"
                                  << QStringList { "ch0", "ch1", "ch2", "ch3", "ch3", "ch0" };
    // An index means "insert after this element": after 1 come the new indexes 2 and 3, and the
    // old ch2 and ch3 move up.
    QTest::newRow("after element 1") << "userChannels.channels[1]"
                                     << "beginInsert userChannels.channels 2 3"
                                     << QStringList { "ch0", "ch1", "ch3", "ch0", "ch2", "ch3" };
    // By the same rule, after -1 is index 0, the one way to paste in front of the first element.
    QTest::newRow("-1 puts them first") << "userChannels.channels[-1]"
                                        << "beginInsert userChannels.channels 0 1"
                                        << QStringList { "ch3", "ch0", "ch0", "ch1", "ch2", "ch3" };
    // An index past the end is not an error for a paste. It is limited to the end, so 40 gives the
    // same result as the bare list path.
    QTest::newRow("beyond the end") << "userChannels.channels[40]"
                                    << "beginInsert userChannels.channels 4 5"
                                    << QStringList { "ch0", "ch1", "ch2", "ch3", "ch3", "ch0" };
}

void TestConfigurationClipboard::pastePositions()
{
    QFETCH(QString, path);
    QFETCH(QString, signal);
    QFETCH(QStringList, order);
    m_presenter->modify(Cmd::Copy, QString(),
                        QStringList { "userChannels.channels[3]", "userChannels.channels[0]" },
                        Client);
    zktest::SignalRecorder rec(m_presenter.get());
    m_presenter->modify(Cmd::Paste, path, QVariant(), Client);
    const QStringList log = rec.take();
    // Guards the indexing below. Further signals after the first three are allowed and not
    // checked.
    QVERIFY(log.size() >= 3);
    QCOMPARE(log[0], signal);
    QCOMPARE(log[1], QStringLiteral("endInsert userChannels.channels"));
    QCOMPARE(log[2], QStringLiteral("configChanged"));
    QCOMPARE(names(clientDoc(m_presenter.get())), order);
}

// Without the list format, paste falls back to the single one.
void TestConfigurationClipboard::pasteSingleFormatOnly()
{
    auto *mime = new QMimeData;
    mime->setData(channelMime, ConfigPackage::packageToString(serialised(channel(7, "single"))));
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    m_presenter->modify(Cmd::Paste, "userChannels.channels[0]", QVariant(), Client);
    QCOMPARE(names(clientDoc(m_presenter.get())),
             (QStringList { "ch0", "single", "ch1", "ch2", "ch3" }));
    // Pasted after element 0, the channel lands at index 1 and keeps its own id 7 instead of
    // getting a new one.
    QCOMPARE(clientDoc(m_presenter.get())->userchannels().channels(1).id(), 7u);
}

void TestConfigurationClipboard::pasteDefaultMessageFindsNothing()
{
    // An all-default message serialises to no bytes: skipped in the list, unopenable as single.
    clientDoc(m_presenter.get())->mutable_userchannels()->add_channels();
    // Index 4 is the blank channel just added behind the four from init().
    m_presenter->modify(Cmd::Copy, "userChannels.channels[4]", QVariant(), Client);
    QTest::ignoreMessage(QtInfoMsg, "DecodeMime data empty");
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Failed to unpack string"));
    m_presenter->modify(Cmd::Paste, "userChannels.channels", QVariant(), Client);
    // Five is the original four plus the blank one added by hand; the paste itself added nothing.
    QCOMPARE(clientDoc(m_presenter.get())->userchannels().channels_size(), 5);
}

// The MIME type contains the message type, so paste looks for a window format and does not find
// the channel data at all. No type comparison of the contents is needed.
void TestConfigurationClipboard::pasteIntoOtherTypeFindsNoFormat()
{
    m_presenter->modify(Cmd::Copy, "userChannels.channels[0]", QVariant(), Client);
    QTest::ignoreMessage(QtInfoMsg, "Mime data empty");
    m_presenter->modify(Cmd::Paste, "windows", QVariant(), Client);
    QCOMPARE(clientDoc(m_presenter.get())->windows_size(), 1);

    // A clipboard holding only text has no format either.
    QGuiApplication::clipboard()->setText("plain text");
    QTest::ignoreMessage(QtInfoMsg, "Mime data empty");
    m_presenter->modify(Cmd::Paste, "userChannels.channels", QVariant(), Client);
    QCOMPARE(clientDoc(m_presenter.get())->userchannels().channels_size(), 4);
}

// Both formats are damaged, so the fallback from list to single is exercised as well: neither may
// deliver a message.
void TestConfigurationClipboard::pasteTamperedClipboard()
{
    auto *mime = new QMimeData;
    QByteArray list = ConfigPackage::packageToString("anything");
    // XOR with 1 is sure to change the byte while leaving the length alone. The packed text has to
    // be longer than 30 bytes for this index to be valid.
    list[30] = char(list[30] ^ 1);
    QByteArray single = ConfigPackage::packageToString(serialised(channel(1, "x")));
    single[30] = char(single[30] ^ 1);
    mime->setData(channelListMime, list);
    mime->setData(channelMime, single);
    QGuiApplication::clipboard()->setMimeData(mime);
    // One registration covers one message, so the line stands twice: once for the list package and
    // once for the single one.
    QTest::ignoreMessage(QtInfoMsg, "Attemping to open a tampered with string");
    QTest::ignoreMessage(QtInfoMsg, "Attemping to open a tampered with string");
    QTest::ignoreMessage(QtInfoMsg, "DecodeMime data empty");
    m_presenter->modify(Cmd::Paste, "userChannels.channels", QVariant(), Client);
    QCOMPARE(clientDoc(m_presenter.get())->userchannels().channels_size(), 4);
}

void TestConfigurationClipboard::copyPasteAcrossRoots()
{
    // Copied from the Client root, pasted into a Function document of the same schema.
    m_presenter->modify(Cmd::Copy, "userChannels.channels[2]", QVariant(), Client);
    // Kept in a local pointer so the checks below can look at the very object that the paste
    // changes.
    auto function = std::make_shared<api::HalvoranClientConfig>();
    m_presenter->setBinaryConfiguration(function);
    // No root argument, so this goes to the Function document although the copy came from the
    // Client one.
    m_presenter->modify(Cmd::Paste, "userChannels.channels");
    QCOMPARE(function->userchannels().channels_size(), 1);
    QCOMPARE(function->userchannels().channels(0).name(), std::string("ch2"));
}

void TestConfigurationClipboard::fileSaveLoadRoundTrip()
{
    const QString file = m_dir.filePath("channel.bin");
    const QUrl url = QUrl::fromLocalFile(file);
    m_presenter->modify(Cmd::FileSave, "userChannels.channels[1]", url, Client);
    // Reading the file back directly checks the save apart from the load. The header starts with
    // the full name of the message type, which a load can compare with its target.
    const ConfigPackage::UnpackedWithHeader saved = ConfigPackage::unpackFromFileWithHeader(file);
    QVERIFY(saved.ok);
    QCOMPARE(saved.header, QStringLiteral("api.ChannelProperties 1"));

    auto empty = std::make_shared<api::HalvoranClientConfig>();
    empty->mutable_userchannels();
    m_presenter->setBinaryClientConfiguration(empty);
    zktest::SignalRecorder rec(m_presenter.get());
    // The URL is passed as text here and as a QUrl in the save above; both forms have to be
    // accepted. Loading into a list appends, so the empty list reports index 0 for both first and
    // last.
    m_presenter->modify(Cmd::FileLoad, "userChannels.channels", url.toString(), Client);
    QCOMPARE(rec.take().mid(0, 3),
             (QStringList { "beginInsert userChannels.channels 0 0",
                            "endInsert userChannels.channels", "configChanged" }));
    const auto *doc = clientDoc(m_presenter.get());
    QCOMPARE(doc->userchannels().channels_size(), 1);
    // document(4) builds the same channels again, so its element 1 serves as the reference for
    // what was saved.
    QVERIFY(MessageDifferencer::Equals(doc->userchannels().channels(0),
                                       document(4)->userchannels().channels(1)));

    // A plain path names the same file as its file URL, as it does for the DBC import.
    const QString plain = m_dir.filePath("plain.bin");
    m_presenter->modify(Cmd::FileSave, "userChannels.channels[0]", plain, Client);
    QVERIFY(ConfigPackage::unpackFromFileWithHeader(plain).ok);
    m_presenter->modify(Cmd::FileLoad, "userChannels.channels", plain, Client);
    // One channel from the first load plus one from this load.
    QCOMPARE(clientDoc(m_presenter.get())->userchannels().channels_size(), 2);
}

// The file's type is checked against the element type of the list, so the window count stays at
// one.
void TestConfigurationClipboard::fileLoadIntoOtherListType()
{
    const QUrl url = QUrl::fromLocalFile(m_dir.filePath("channel-for-windows.bin"));
    m_presenter->modify(Cmd::FileSave, "userChannels.channels[0]", url, Client);
    QTest::ignoreMessage(QtInfoMsg, "Incorrect message type");
    m_presenter->modify(Cmd::FileLoad, "windows", url, Client);
    QCOMPARE(clientDoc(m_presenter.get())->windows_size(), 1);
}

void TestConfigurationClipboard::fileLoadWholeDocumentInPlace()
{
    const QUrl url = QUrl::fromLocalFile(m_dir.filePath("whole.hvcf"));
    // An empty path stands for the whole document.
    m_presenter->modify(Cmd::FileSave, QString(), url, Client);

    auto other = document(1);
    m_presenter->setBinaryClientConfiguration(other);
    // Remembered to show that the load fills the existing object instead of swapping it, so
    // pointers to the document held elsewhere stay valid.
    const google::protobuf::Message *before = m_presenter->clientConfiguration().get();
    zktest::SignalRecorder rec(m_presenter.get());
    m_presenter->modify(Cmd::FileLoad, QString(), url, Client);
    // value(0) yields an empty string when nothing was recorded, so a missing signal fails the
    // comparison instead of reading past the end.
    QCOMPARE(rec.take().value(0), QStringLiteral("messageChanged"));
    QCOMPARE(m_presenter->clientConfiguration().get(), before);
    // The document held one channel before. Four names show that the content was replaced; merging
    // would have appended to the list and given five.
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch0", "ch1", "ch2", "ch3" }));
}

void TestConfigurationClipboard::fileLoadIntoElementAndSubMessage()
{
    const QUrl channelFile = QUrl::fromLocalFile(m_dir.filePath("one-channel.bin"));
    m_presenter->modify(Cmd::FileSave, "userChannels.channels[3]", channelFile, Client);

    zktest::SignalRecorder rec(m_presenter.get());
    // Loading onto an existing index overwrites that element, unlike paste, which inserts after
    // it: ch0 becomes ch3 and the count stays four.
    m_presenter->modify(Cmd::FileLoad, "userChannels.channels[0]", channelFile, Client);
    QCOMPARE(rec.take().value(0), QStringLiteral("dataChanged userChannels.channels[0]"));
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch3", "ch1", "ch2", "ch3" }));

    // With four channels, 4 is the first invalid index. A file load rejects it, whereas a paste
    // limits it to the end.
    QTest::ignoreMessage(QtInfoMsg, "Index out of bounds 4");
    m_presenter->modify(Cmd::FileLoad, "userChannels.channels[4]", channelFile, Client);
    QTest::ignoreMessage(QtInfoMsg, "Illegal file load on non-repeated message field : math[0]");
    m_presenter->modify(Cmd::FileLoad, "math[0]", channelFile, Client);

    // Loading a file of another type into an existing element notes it and goes on.
    const QUrl windowFile = QUrl::fromLocalFile(m_dir.filePath("window.bin"));
    m_presenter->modify(Cmd::FileSave, "windows[0]", windowFile, Client);
    QTest::ignoreMessage(QtInfoMsg, "Incorrect message type");
    m_presenter->modify(Cmd::FileLoad, "gridGroups[0]", windowFile, Client);

    // A singular sub-message is replaced without a type check.
    const QUrl channelsFile = QUrl::fromLocalFile(m_dir.filePath("channels.bin"));
    m_presenter->modify(Cmd::FileSave, "userChannels", channelsFile, Client);
    // This document has no userChannels yet, so the load also has to create the sub-message.
    auto fresh = std::make_shared<api::HalvoranClientConfig>();
    m_presenter->setBinaryClientConfiguration(fresh);
    m_presenter->modify(Cmd::FileLoad, "userChannels", channelsFile, Client);
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch3", "ch1", "ch2", "ch3" }));
}

void TestConfigurationClipboard::fileLoadRefusesBadFiles()
{
    const QString file = m_dir.filePath("damaged.bin");
    m_presenter->modify(Cmd::FileSave, "userChannels", QUrl::fromLocalFile(file), Client);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Flips one bit in the middle of the file, leaving its length unchanged.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x40);
    // readAll() left the position at the end; without going back, the write would append and leave
    // the original bytes intact.
    f.seek(0);
    f.write(bytes);
    f.close();

    QTest::ignoreMessage(QtInfoMsg, "Attemping to open a tampered with file");
    QTest::ignoreMessage(QtInfoMsg, "Failed to load file");
    m_presenter->modify(Cmd::FileLoad, "userChannels", QUrl::fromLocalFile(file), Client);
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch0", "ch1", "ch2", "ch3" }));

    // A missing file gives only the general message, as there is no content to be found damaged.
    QTest::ignoreMessage(QtInfoMsg, "Failed to load file");
    m_presenter->modify(Cmd::FileLoad, "userChannels",
                        QUrl::fromLocalFile(m_dir.filePath("missing.bin")), Client);

    // A sealed file whose data does not parse leaves the target as it was.
    const QString garbage = m_dir.filePath("garbage.bin");
    // The package is intact and its header fits the target, so the load gets as far as the parser.
    // Four 0xff bytes are no valid protobuf: each has its continuation bit set, so the first tag
    // never ends.
    QVERIFY(ConfigPackage::packageToFileWithHeader(garbage, "api.Channels 1",
                                                   QByteArray("\xff\xff\xff\xff", 4)));
    QTest::ignoreMessage(QtInfoMsg, "Failed to parse load file contents");
    m_presenter->modify(Cmd::FileLoad, "userChannels", QUrl::fromLocalFile(garbage), Client);
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch0", "ch1", "ch2", "ch3" }));
    // The same file aimed at the whole document stops earlier, at the type comparison, since its
    // header names api.Channels.
    QTest::ignoreMessage(QtInfoMsg, "Incorrect message type");
    m_presenter->modify(Cmd::FileLoad, QString(), QUrl::fromLocalFile(garbage), Client);
    QCOMPARE(names(clientDoc(m_presenter.get())), (QStringList { "ch0", "ch1", "ch2", "ch3" }));
}

void TestConfigurationClipboard::fileSaveFailureIsReported()
{
    const QString regular = m_dir.filePath("regular");
    QFile f(regular);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A regular file stands where a directory would be needed, so the file cannot be created,
    // whatever the user's permissions.
    const QString under = regular + "/part.datagrid";
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to save file " + under));
    m_presenter->modify(Cmd::FileSave, "gridGroups[0]", QUrl::fromLocalFile(under), Client);

    // On Linux, /dev/full can be opened but refuses each write for lack of space. This reaches the
    // write failure and not the open failure above, hence the two messages.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to write package"));
    QTest::ignoreMessage(QtWarningMsg, "Failed to save file /dev/full");
    m_presenter->modify(Cmd::FileSave, "gridGroups[0]", QUrl::fromLocalFile("/dev/full"), Client);
    // The device must still be a device, not replaced by an ordinary file.
    QVERIFY(!QFileInfo("/dev/full").isFile());

    // Another scheme names no local file.
    QTest::ignoreMessage(QtWarningMsg, "Failed to save file ");
    // No local name results from such a URL, so the expected message ends after the blank.
    m_presenter->modify(Cmd::FileSave, "gridGroups[0]",
                        QStringLiteral("http://host/plain.datagrid"), Client);
    QVERIFY(!QFile::exists(m_dir.filePath("plain.datagrid")));

    // Here the source is at fault: the path is resolved before anything is written, so no empty
    // file is left behind.
    QTest::ignoreMessage(QtInfoMsg, "Invalid path gridGroups[5]");
    m_presenter->modify(Cmd::FileSave, "gridGroups[5]",
                        QUrl::fromLocalFile(m_dir.filePath("x.bin")), Client);
    QVERIFY(!QFile::exists(m_dir.filePath("x.bin")));
}

void TestConfigurationClipboard::jsonOnClipboard()
{
    QGuiApplication::clipboard()->setText("old");
    m_presenter->putConfigOnClipboardAsJson(); // the Function root holds nothing: just emptied
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // Fills the Function root, which is the one exported. The Client document from init() was
    // present during the call above and still left the text empty.
    m_presenter->setBinaryConfiguration(document(1));
    m_presenter->putConfigOnClipboardAsJson();
    const QString json = QGuiApplication::clipboard()->text();
    QVERIFY2(json.contains(QStringLiteral("\"userChannels\"")), qPrintable(json));
    QVERIFY(json.contains(QStringLiteral("\"name\": \"ch0\"")));
    QVERIFY(json.contains(QStringLiteral("\"loggingGroups\": []"))); // empty lists are printed
    QVERIFY(json.contains(QStringLiteral("\"filterStrength_UNUSED\": 0"))); // names as written
    QVERIFY(json.contains(QLatin1Char('\n'))); // indented
}

// Creates the GUI application object that the clipboard needs. The moc include below belongs in
// this source file because the Q_OBJECT class is defined here and not in a header.
QTEST_MAIN(TestConfigurationClipboard)
#include "tst_configurationclipboard.moc"

// A file saved from one message type and loaded into another is refused after the log line:
// parsed as the target's type its bytes would silently overwrite fields with unrelated data.
void TestConfigurationClipboard::fileLoadOfForeignTypeIsRefused_data()
{
    // Each row loads the same window file into a different kind of target, as each kind is
    // addressed by its own form of path.
    QTest::addColumn<QString>("target");
    QTest::newRow("element") << "gridGroups[0]";
    QTest::newRow("whole document") << QString();
    QTest::newRow("singular sub-message") << "userChannels";
    QTest::newRow("list") << "gridGroups";
}

void TestConfigurationClipboard::fileLoadOfForeignTypeIsRefused()
{
    QFETCH(QString, target);
    const QUrl windowFile = QUrl::fromLocalFile(m_dir.filePath("foreign-window.bin"));
    m_presenter->modify(Cmd::FileSave, "windows[0]", windowFile, Client);
    // Comparing the serialised bytes catches a change in any field, not just in the ones the tests
    // know by name.
    const std::string before = clientDoc(m_presenter.get())->SerializeAsString();

    zktest::SignalRecorder rec(m_presenter.get());
    QTest::ignoreMessage(QtInfoMsg, "Incorrect message type");
    m_presenter->modify(Cmd::FileLoad, target, windowFile, Client);
    QCOMPARE(rec.take(), QStringList());
    QCOMPARE(clientDoc(m_presenter.get())->SerializeAsString(), before);
}

// Whatever makes a load fail, it counts as not applied: no signal, no iteration, no hook.
void TestConfigurationClipboard::failedFileLoadEmitsNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("log");
    // No test may create missing.bin in the shared directory, or this row would lose its meaning.
    QTest::newRow("missing file") << "userChannels"
                                  << "missing.bin"
                                  << "Failed to load file";
    QTest::newRow("unparsable data") << "userChannels"
                                     << "garbage.bin"
                                     << "Failed to parse load file contents";
    // Its header names the element's own type, so the type check passes and parsing is what fails.
    QTest::newRow("unparsable data into element") << "userChannels.channels[1]"
                                                  << "garbage-channel.bin"
                                                  << "Failed to parse load file contents";
    // In this row and the next the file is good and only the target path is wrong.
    QTest::newRow("index out of bounds") << "userChannels.channels[9]"
                                         << "channel.bin"
                                         << "Index out of bounds 9";
    QTest::newRow("invalid path") << "nowhere.channels"
                                  << "channel.bin"
                                  << "Invalid path nowhere.channels";
}

void TestConfigurationClipboard::failedFileLoadEmitsNothing()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    QFETCH(QString, log);
    // All input files are written again for each row, so the outcome does not depend on which
    // tests ran before.
    QVERIFY(ConfigPackage::packageToFileWithHeader(m_dir.filePath("garbage.bin"), "api.Channels 1",
                                                   QByteArray("\xff\xff\xff\xff", 4)));
    QVERIFY(ConfigPackage::packageToFileWithHeader(m_dir.filePath("garbage-channel.bin"),
                                                   "api.ChannelProperties 1",
                                                   QByteArray("\xff\xff\xff\xff", 4)));
    // Has to come before the document is exchanged below and before the recorder is attached.
    m_presenter->modify(Cmd::FileSave, "userChannels.channels[0]",
                        QUrl::fromLocalFile(m_dir.filePath("channel.bin")), Client);

    auto doc = std::make_shared<api::HalvoranClientConfig>();
    *doc->mutable_userchannels() = document(4)->userchannels();
    m_presenter->setBinaryClientConfiguration(doc);
    const std::string before = clientDoc(m_presenter.get())->SerializeAsString();
    // Attached last, so that setting the document does not show up as a signal of the failed load.
    zktest::SignalRecorder rec(m_presenter.get());
    QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
    m_presenter->modify(Cmd::FileLoad, target, QUrl::fromLocalFile(m_dir.filePath(file)), Client);
    QCOMPARE(rec.take(), QStringList());
    QCOMPARE(clientDoc(m_presenter.get())->SerializeAsString(), before);
}
