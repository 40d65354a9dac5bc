/*
 * Qt Test suite for exchanging CAN message groups with DBC files in both directions. Small
 * builders make protobuf receive and transmit groups; the tests export them to a temporary
 * directory, read the result as text or through the DBC reader, and import it again to compare
 * with what went in. Other tests feed a fixed DBC text to the importers and check the signals,
 * channel ties, enums and log lines that come out. Two catalogues are set against each other: the
 * one over the channel database, which ties signals to channels by tag, and a plain one that ties
 * none. The start bit is the least significant bit in a group but the most significant bit in a
 * file for big-endian signals, so many expected numbers differ between the two sides.
 */
#include "catalogueharness.h"
#include "channelmanagercommon.h"
#include "dbcexport.h"
#include "dbcimport.h"
#include "dbcreader.h"
#include "logcapture.h"
#include "messages.pb.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

// ORed into the channel numbers used here, so V | 100 is the qualified id of the channel that a
// legacy row would call 100.
constexpr uint32_t V = zktest::VersionBit;

// Any catalogue that is not the one over the channel database: it knows names and units but must
// never tie a signal to a channel by tag.
class PlainCatalogue : public ChannelManagerCommon
{
public:
    QString name(ZelkorId::Raw) const override { return {}; }
    // Knows the one id V | 100, under the same variable name as the database row in
    // catalogueSql(). With equal names on both sides, a difference in the results comes from the
    // kind of catalogue and not from its data.
    QString variableName(ZelkorId::Raw id) const override
    {
        return id == (V | 100) ? QStringLiteral("engineSpeed") : QString();
    }
    QString displayValue(ZelkorId::Raw, const QVariant &, bool) const override { return {}; }
    QString units(ZelkorId::Raw id) const override
    {
        return id == (V | 100) ? QStringLiteral("rpm") : QString();
    }
    int decPlaces(ZelkorId::Raw) const override { return 0; }
    double value(ZelkorId::Raw, double v) const override { return v; }
    double rawValue(ZelkorId::Raw, double v) const override { return v; }
    AccessLevel::Level accessLevel(ZelkorId::Raw) const override { return {}; }
    QByteArray getPreferencesDatabaseAsBytes() const override { return {}; }
    bool setPreferencesDatabaseFromBytes(const QByteArray &) override { return false; }
    bool exportEnabled(ZelkorId::Raw) const override { return false; }
};

// Rows for the harness database. The legacy rows give channel 101 two older ids, 77 and 76: import
// must accept 77 for it, while export has to pick one of the two. Channel 100 has no legacy row,
// so its tag carries the full qualified id.
QString catalogueSql()
{
    return QStringLiteral(R"(
INSERT INTO channels_src (qualified_id, name, units, variable_name) VALUES
    (%1, 'Engine Speed', 'rpm', 'engineSpeed'),
    (%2, 'Coolant', 'degC', 'coolant'),
    (%3, 'Oil', 'bar', 'oilPressure');
INSERT INTO legacy_id_upgrade VALUES (77, 101, 0), (76, 101, 0);
)")
        .arg(V | 100)
        .arg(V | 101)
        .arg(V | 102);
}

// The start is the least significant bit for both byte orders, as the group stores it. Channel 0
// means that the signal is tied to no channel, and an empty name leaves naming to the exporter.
// Sign, data type, offset and multiplexing stay at their defaults for the caller to set.
api::SignalConfig signalConfig(int start, int length, bool bigEndian, uint32_t channel = 0,
                               const char *name = "")
{
    api::SignalConfig s;
    s.set_bitstart(start);
    s.set_length(length);
    s.set_endianness(bigEndian ? api::BigEndian : api::LittleEndian);
    s.set_factor(1.0);
    s.set_channelid(channel);
    s.set_dbcsignalname(name);
    return s;
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to a comparison.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A failed parse prints the reader's message and gives an empty database. Callers therefore check
// the number of messages before they index into them, or use at().
DbcDatabase load(const QString &path)
{
    DbcParseError error;
    const auto db = loadDbcFile(path.toStdString(), &error);
    if (!db)
        qWarning("cannot read %s: %s", qPrintable(path), error.message.c_str());
    // value_or() turns the missing result into a database without messages, so the test fails on
    // its own comparison after the warning above.
    return db.value_or(DbcDatabase {});
}

// A short write counts as failure. The QFile destructor closes the file on return, so the content
// is on disk before the caller hands the path to an exporter or importer.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// The extended flag is left unset, so ids passed here have to stay below 2048; a larger one would
// come back from the reader as extended and no longer match its entry.
api::CanTxConfig txEntry(int canId, const std::string &name, int length,
                         std::initializer_list<api::SignalConfig> signalConfigs)
{
    api::CanTxConfig c;
    c.set_canid(canId);
    c.set_name(name);
    c.set_length(length);
    // Import gives each transmit entry this trigger type, since a DBC file holds none for it. Any
    // other value here would make the round-trip comparison fail.
    c.set_triggertype(api::Periodic50Hz);
    for (const api::SignalConfig &s : signalConfigs)
        *c.add_signalconfigs() = s;
    return c;
}

// Takes its argument by value, so it can wrap a signalConfig() call inside an initializer list and
// leave the original untouched.
api::SignalConfig floatSignal(api::SignalConfig s)
{
    s.set_datatype(api::Float32Data);
    return s;
}

// One serialized transmit group of the given entries.
QByteArray txGroup(std::initializer_list<api::CanTxConfig> configs)
{
    api::CanTxMessageGroup g;
    // Has to match the stem of bus.dbc, the file that roundTripKeepsEverySignal() writes: an
    // import without an explicit name takes the group name from the file name.
    g.set_name("bus");
    for (const api::CanTxConfig &c : configs)
        *g.add_configs() = c;
    return QByteArray::fromStdString(g.SerializeAsString());
}

// The receive group that holds what the transmit group's entries hold in a receive entry.
api::CanRxMessageGroup asReceive(const api::CanTxMessageGroup &tx)
{
    api::CanRxMessageGroup rx;
    rx.set_name(tx.name());
    for (const api::CanTxConfig &c : tx.configs()) {
        // Length, extended flag and trigger type are not carried over. A transmit row given to a
        // receive test can therefore use length 0 without any effect on the comparison.
        api::CanRxConfig *r = rx.add_configs();
        r->set_canid(c.canid());
        r->set_name(c.name());
        r->set_hasmultiplexor(c.hasmultiplexor());
        *r->mutable_signalconfigs() = c.signalconfigs();
    }
    return rx;
}

// Shared by the import tests, which address messages and signals by position, so a new line in the
// middle shifts their indexes. The id 2147484160 is 2147483648 + 512: the top bit marks an
// extended frame and 512 is the CAN id. TooLong and PastIntRange cannot be imported; TooFar and
// Outside reach past their message's data but can. Gear appears in two messages with different
// value descriptions, and the four comments cover an unknown tag, a legacy tag, letters in place
// of a number and a number past 32 bits.
const char *importFile = R"(VERSION ""

BU_: ECU Vector__XXX

BO_ 256 Engine: 8 ECU
 SG_ Motorola16 : 7|16@0+ (1,0) [0|0] "" Vector__XXX
 SG_ Intel16 : 7|16@1- (0.5,10) [0|0] "kPa" Vector__XXX
 SG_ engineSpeed : 32|8@1+ (1,0) [0|0] "x" Vector__XXX
 SG_ Tagged : 40|8@1+ (1,0) [0|0] "y" Vector__XXX
 SG_ BadTag : 48|8@1+ (1,0) [0|0] "z" Vector__XXX
 SG_ Huge : 56|8@1+ (1,0) [0|0] "" Vector__XXX

BO_ 2147484160 Extended: 64 ECU
 SG_ Mux M : 0|8@1+ (1,0) [0|0] "" Vector__XXX
 SG_ Gear m3 : 8|8@1+ (1,0) [0|0] "" Vector__XXX
 SG_ Wide : 64|64@1- (1,0) [0|0] "" Vector__XXX
 SG_ TooFar : 504|16@1+ (1,0) [0|0] "" Vector__XXX

BO_ 300 Other: 8 ECU
 SG_ Gear : 0|8@1+ (1,0) [0|0] "" Vector__XXX
 SG_ Mode : 8|8@1+ (1,0) [0|0] "" Vector__XXX
 SG_ Outside : 63|16@0+ (1,0) [0|0] "" Vector__XXX
 SG_ TooLong : 0|65@1+ (1,0) [0|0] "" Vector__XXX
 SG_ PastIntRange : 2147483648|8@1+ (1,0) [0|0] "" Vector__XXX

CM_ SG_ 256 Tagged "other words ZELKOR_ID = 77 more";
CM_ SG_ 256 BadTag "zelkor_id=coolant";
CM_ SG_ 256 Huge "zelkor_id=4294967296";
CM_ SG_ 256 engineSpeed "zelkor_id=99";
SIG_VALTYPE_ 2147484160 Wide : 2;
VAL_ 300 Mode 0 "Normal" 1 "Sport" ;
VAL_ 2147484160 Gear 1 "First" 2 "Second" ;
VAL_ 300 Gear 0 "Neutral" 4294967295 "AllOnes" 4294967297 "Wraps" -2147483649 "Low" ;
)";

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with the suffix _data
// supplies the rows for the slot of the same name without it, which then runs once per row. Each
// test makes its own temporary directory, catalogue and log capture where it needs them, so none
// depends on files left by another.
class TestDbcExchange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots. Test mode moves the standard writable locations
    // away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startBits_data();
    void startBits();
    void writable_data();
    void writable();
    void importable_data();
    void importable();
    void exportMapping();
    void exportRefusesUnwritableSignals_data();
    void exportRefusesUnwritableSignals();
    void exportTags();
    void exportTarget_data();
    void exportTarget();
    void failedWriteKeepsOldFile();
    void tagFromComment_data();
    void tagFromComment();
    void importMapping();
    void importTags();
    void importWithoutCatalogue();
    void importEnums();
    void importFailures();
    void roundTrip();
    void roundTripKeepsEverySignal_data();
    void roundTripKeepsEverySignal();
};

// Big-endian bits count upwards within a byte and then go on in the byte before it. For lsb 17 and
// length 12, bits 17 to 23 hold seven bits and the other five fill bits 8 to 12, so the msb is 12.
void TestDbcExchange::startBits_data()
{
    QTest::addColumn<int>("lsb");
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("msb");
    QTest::newRow("8/16") << 8 << 16 << 7u;
    QTest::newRow("17/12") << 17 << 12 << 12u;
    QTest::newRow("0/8") << 0 << 8 << 7u;
    // Without at least one bit there is nothing to walk over, so the start bit comes back
    // unchanged. The conversion itself does not reject such a length; signalConfigWritable() does.
    QTest::newRow("negative length passes") << 9 << -1 << 9u;
    QTest::newRow("length 1") << 5 << 1 << 5u;
}

// Checks the conversion to the file's start bit and, for real lengths, the way back with the same
// numbers.
void TestDbcExchange::startBits()
{
    QFETCH(int, lsb);
    QFETCH(int, length);
    QFETCH(uint, msb);
    const api::SignalConfig s = signalConfig(lsb, length, true);
    QCOMPARE(dbcStartBitFromSignalConfig(s), msb);
    // A little-endian signal starts at its lsb in the file too, so its number must pass through
    // unchanged whatever the length.
    QCOMPARE(dbcStartBitFromSignalConfig(signalConfig(lsb, length, false)), uint(lsb));
    // DbcSignal has an unsigned length, where -1 would turn into a huge number, so the way back is
    // checked for one bit or more.
    if (length >= 1) {
        DbcSignal d;
        d.startBit = msb;
        d.length = uint(length);
        d.byteOrder = DbcByteOrder::BigEndian;
        QCOMPARE(signalConfigStartBit(d), lsb);
    }
}

// Lengths of 1 to 64 bits can be written from any start that is not negative. Big-endian signals
// have the further condition that their msb must not fall before byte 0.
void TestDbcExchange::writable_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("writable");
    QTest::newRow("intel 64") << 0 << 64 << false << true;
    // Frames do not limit what a file can hold: a signal past its data length is written.
    QTest::newRow("intel far out") << 600 << 64 << false << true;
    QTest::newRow("motorola 16 from lsb 8") << 8 << 16 << true << true;
    QTest::newRow("motorola far out") << 600 << 16 << true << true;
    // Bits 0 to 7 of byte 0 hold eight of the nine bits, and there is no earlier byte for the
    // ninth.
    QTest::newRow("motorola before byte 0") << 0 << 9 << true << false;
    // Byte 1 and byte 0 together hold sixteen bits, so the seventeenth has no place. The same
    // start with 16 bits is accepted above.
    QTest::newRow("motorola before byte 0 from byte 1") << 8 << 17 << true << false;
    QTest::newRow("length 0") << 0 << 0 << false << false;
    QTest::newRow("negative length") << 0 << -3 << false << false;
    QTest::newRow("length 65") << 0 << 65 << false << false;
    QTest::newRow("negative start") << -1 << 8 << false << false;
}

void TestDbcExchange::writable()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, bigEndian);
    QFETCH(bool, writable);
    QCOMPARE(signalConfigWritable(signalConfig(start, length, bigEndian)), writable);
}

// The limits come from the group, whose bit start is a signed int, and not from any frame size.
// What has to fit is the lsb after conversion, which for big-endian signals differs from the start
// bit in the file.
void TestDbcExchange::importable_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("importable");
    QTest::newRow("intel 64") << 0u << 64u << false << true;
    QTest::newRow("past any frame") << 600u << 8u << false << true;
    QTest::newRow("largest int start") << 2147483647u << 1u << false << true;
    QTest::newRow("start past int") << 2147483648u << 1u << false << false;
    // The start 2147483640 is bit 0 of its byte, so one bit lies there and the other fifteen go
    // into the following bytes, whose bit numbers begin at 2147483648 and no longer fit an int.
    QTest::newRow("motorola lsb past int") << 2147483640u << 16u << true << false;
    // The start 2147483647 is bit 7 of the same byte, so all eight bits fit in it and the lsb is
    // 2147483640.
    QTest::newRow("motorola lsb within int") << 2147483647u << 8u << true << true;
    QTest::newRow("length 65") << 0u << 65u << false << false;
}

void TestDbcExchange::importable()
{
    QFETCH(uint, start);
    QFETCH(uint, length);
    QFETCH(bool, bigEndian);
    QFETCH(bool, importable);
    DbcSignal s;
    s.startBit = start;
    s.length = length;
    s.byteOrder = bigEndian ? DbcByteOrder::BigEndian : DbcByteOrder::LittleEndian;
    QCOMPARE(signalImportable(s), importable);
    // The conversion is called just for importable signals, since for the others its result would
    // not fit the int it returns.
    if (importable)
        QVERIFY(signalConfigStartBit(s) >= 0);
}

// Exports one receive group and checks the text line by line, then reads it back through the DBC
// reader, and at last does the same for a transmit group written over the same path. Receive
// entries have no length of their own and are declared with 8 bytes.
void TestDbcExchange::exportMapping()
{
    zktest::CatalogueHarness harness(catalogueSql());
    QTemporaryDir dir;
    const QString path = dir.filePath("rx.dbc");

    api::CanRxMessageGroup group;
    group.set_name("ignored");
    group.set_note("A \"quoted\" note");
    // Set here and cleared further down, to compare the two files as a whole.
    group.set_disabled(true);
    api::CanRxConfig *ecu = group.add_configs();
    ecu->set_canid(256);
    ecu->set_name("ECU1");
    *ecu->add_signalconfigs() = signalConfig(0, 8, false);
    *ecu->add_signalconfigs() = signalConfig(8, 16, true, 0, "Motorola");
    api::SignalConfig mux = signalConfig(40, 4, false, 0, "Mux");
    mux.set_multiplexor(true);
    // A signal that is both the multiplexor and multiplexed itself is written as a plain M, so the
    // multiplexor flag wins.
    mux.set_multiplexed(true);
    *ecu->add_signalconfigs() = mux;
    api::SignalConfig muxed = signalConfig(44, 4, false, 0, "Muxed");
    muxed.set_multiplexed(true);
    muxed.set_multiplexing(3);
    // A double quote would end the string in the DBC line, so the exporter turns it into a single
    // quote, in units and in the group's note alike.
    muxed.set_dbcunits("m\"s");
    muxed.set_issigned(true);
    muxed.set_factor(0.25);
    muxed.set_offset(-5);
    *ecu->add_signalconfigs() = muxed;
    api::SignalConfig fl = signalConfig(64, 64, false, 0, "Float");
    fl.set_datatype(api::Float64Data);
    *ecu->add_signalconfigs() = fl;
    *ecu->add_signalconfigs() = signalConfig(500, 12, false, 0, "Late");
    // Past the 8 bytes the message line declares, and past any CAN frame: written all the same.
    *ecu->add_signalconfigs() = signalConfig(600, 8, false, 0, "PastTheFrame");
    api::CanRxConfig *blank = group.add_configs();
    blank->set_canid(2048);
    blank->set_name("  B  ");
    group.add_configs()->set_canid(3);

    zktest::LogCapture log;
    QVERIFY(
        exportCanRxGroupToDbc(group, QUrl::fromLocalFile(path).toString(), harness.manager.get()));
    QVERIFY(!log.contains("Cannot export"));

    const QString text = readAll(path);
    // The node list has the sender names trimmed and in another order than the entries, in which
    // ECU1 comes first. Vector__XXX closes the list.
    QVERIFY2(text.contains("BU_: B ECU1 Vector__XXX\n"), qPrintable(text));
    QVERIFY(text.contains("BO_ 256 ECU1: 8 ECU1\n"));
    // Names pass unchecked: blanks stay in the message line, an empty name stays empty.
    QVERIFY(text.contains("BO_ 2048   B  : 8   B  \n"));
    // An entry without a name has no sender to give, so the message line falls back to
    // Vector__XXX.
    QVERIFY(text.contains("BO_ 3 : 8 Vector__XXX\n"));
    // An unnamed signal that is tied to no channel is called after the message id and its start
    // bit, here 256 and 0.
    QVERIFY(text.contains(" SG_ SIG_256_0 : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\n"));
    // The group has lsb 8 and 16 bits; the file has the msb, which is bit 7 of byte 0.
    QVERIFY(text.contains(" SG_ Motorola : 7|16@0+"));
    QVERIFY(text.contains(" SG_ Mux M : 40|4@1+"));
    QVERIFY(text.contains(" SG_ Muxed m3 : 44|4@1- (0.25,-5) [0|0] \"m's\""));
    QVERIFY(text.contains("A 'quoted' note"));
    QVERIFY(text.contains(" SG_ PastTheFrame : 600|8@1+"));

    // Disabled or not, the file is the same.
    group.set_disabled(false);
    const QString second = dir.filePath("enabled.dbc");
    QVERIFY(exportCanRxGroupToDbc(group, second, harness.manager.get()));
    QCOMPARE(readAll(second), text);

    // Our own reader takes back the message without a name and every signal.
    const DbcDatabase db = load(path);
    QCOMPARE(db.messages.size(), std::size_t(3));
    const DbcMessage &m = db.messages[0];
    QCOMPARE(m.signals.size(), std::size_t(7));
    // The float marker stands in a separate line of the file that refers to the signal by name, so
    // this also shows that the reader found the right signal again.
    QVERIFY(m.signals[4].isFloat);
    QCOMPARE(m.signals[5].name, std::string("Late"));
    QCOMPARE(m.signals[6].name, std::string("PastTheFrame"));
    // The blanks written around the name do not survive the reader, which splits the message line
    // at them.
    QCOMPARE(db.messages[1].name, std::string("B"));
    QCOMPARE(db.messages[2].name, std::string());
    QCOMPARE(db.comment, std::string("A 'quoted' note"));
    QVERIFY(db.messages[1].extended); // 2048 and up reads back as extended
    // None of these signals has a channel, so no tag may have been written even though the
    // catalogue over the database was used.
    for (const DbcSignal &s : m.signals)
        QVERIFY(s.comment.empty());

    // Transmit entries: the extended flag and the length become the frame.
    api::CanTxMessageGroup tx;
    api::CanTxConfig *t = tx.add_configs();
    t->set_canid(0x1234);
    t->set_extendedid(true);
    // Larger than one byte can hold: the length comes back below as 44, which is 300 - 256.
    t->set_length(300);
    t->set_name("Tx");
    *t->add_signalconfigs() = signalConfig(0, 8, false, 0, "InFrame");
    api::CanTxConfig *shortFrame = tx.add_configs();
    shortFrame->set_canid(5);
    // One byte is bits 0 to 7, while the signal added below covers bits 4 to 11. The exporter must
    // keep it and must not cut it to the frame.
    shortFrame->set_length(1);
    shortFrame->set_name("Short");
    *shortFrame->add_signalconfigs() = signalConfig(4, 8, false, 0, "PastOneByte");
    // The schema's default length: the signals go into the file all the same.
    api::CanTxConfig *noLength = tx.add_configs();
    noLength->set_canid(6);
    noLength->set_name("NoLength");
    *noLength->add_signalconfigs() = signalConfig(0, 8, false, 0, "First");
    *noLength->add_signalconfigs() = signalConfig(8, 8, true, 0, "Second");
    QVERIFY(exportCanTxGroupToDbc(tx, path, harness.manager.get()));
    const DbcDatabase txDb = load(path);
    QCOMPARE(txDb.messages.size(), std::size_t(3));
    QVERIFY(txDb.messages[0].extended);
    // The extended flag travels in the top bit of the id in the file. The reader takes it off
    // again, so the id compares equal to the plain number.
    QCOMPARE(txDb.messages[0].id, 0x1234u);
    QCOMPARE(int(txDb.messages[0].dlc), 44);
    QCOMPARE(txDb.messages[0].signals.size(), std::size_t(1));
    QCOMPARE(txDb.messages[1].signals.size(), std::size_t(1));
    QCOMPARE(txDb.messages[1].signals[0].name, std::string("PastOneByte"));
    // Length 0 is written as it stands and not replaced by 8, the length that receive entries get.
    QCOMPARE(int(txDb.messages[2].dlc), 0);
    QCOMPARE(txDb.messages[2].signals.size(), std::size_t(2));
}

// The rejected rows of writable_data(), taken through a whole export.
void TestDbcExchange::exportRefusesUnwritableSignals_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("length 0") << 0 << 0 << false;
    QTest::newRow("negative length") << 0 << -5 << false;
    QTest::newRow("length 65") << 0 << 65 << false;
    QTest::newRow("negative start") << -8 << 8 << false;
    QTest::newRow("motorola before byte 0") << 0 << 9 << true;
}

// A file without the signal would be reported as the group and lose it on import; the export
// fails instead and the file already there stays.
void TestDbcExchange::exportRefusesUnwritableSignals()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, bigEndian);
    PlainCatalogue plain;
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.dbc");
    // The target exists beforehand, so the test can tell an export that refuses from one that
    // empties or replaces the file first.
    QVERIFY(writeText(path, "old content"));
    api::CanRxMessageGroup rx;
    api::CanRxConfig *r = rx.add_configs();
    r->set_canid(1);
    r->set_name("Ecu");
    *r->add_signalconfigs() = signalConfig(0, 8, false, 0, "Good");
    *r->add_signalconfigs() = signalConfig(start, length, bigEndian, 0, "Bad");
    zktest::LogCapture log;
    QVERIFY(!exportCanRxGroupToDbc(rx, path, &plain));
    QVERIFY(log.contains("Cannot export a signal that no DBC file can hold: \"Bad\" in \"Ecu\""));
    QCOMPARE(readAll(path), QStringLiteral("old content"));

    api::CanTxMessageGroup tx;
    api::CanTxConfig *t = tx.add_configs();
    t->set_canid(1);
    t->set_length(8);
    *t->add_signalconfigs() = signalConfig(start, length, bigEndian, 0, "Bad");
    // The transmit path has to refuse as well, and the old content must still be there after both
    // attempts.
    QVERIFY(!exportCanTxGroupToDbc(tx, path, &plain));
    QCOMPARE(readAll(path), QStringLiteral("old content"));
}

// Covers three kinds of channel: one without a legacy id, one with two, and one that the database
// does not know. The group is then exported again with a catalogue that must not tag.
void TestDbcExchange::exportTags()
{
    zktest::CatalogueHarness harness(catalogueSql());
    PlainCatalogue plain;
    QTemporaryDir dir;
    const QString path = dir.filePath("tags.dbc");
    api::CanRxMessageGroup group;
    api::CanRxConfig *c = group.add_configs();
    c->set_canid(16);
    c->set_name("Tags");
    *c->add_signalconfigs() = signalConfig(0, 8, false, V | 100, "ignored");
    c->mutable_signalconfigs(0)->set_dbcunits("ignored");
    *c->add_signalconfigs() = signalConfig(8, 8, false, V | 101);
    *c->add_signalconfigs() = signalConfig(16, 8, false, V | 555, "Unknown");

    QVERIFY(exportCanRxGroupToDbc(group, path, harness.manager.get()));
    DbcDatabase db = load(path);
    // A reference into db. It must not be used after db is loaded again further down, because that
    // replaces the messages it points into.
    const auto &s = db.messages.at(0).signals;
    QCOMPARE(s.size(), std::size_t(3));
    QCOMPARE(s[0].name, std::string("engineSpeed"));
    QCOMPARE(s[0].unit, std::string("rpm"));
    // No legacy row leads to this channel, so the tag holds the full qualified id.
    QCOMPARE(s[0].comment, "zelkor_id=" + std::to_string(V | 100));
    QCOMPARE(s[1].name, std::string("coolant"));
    QCOMPARE(s[1].comment, std::string("zelkor_id=76")); // the smaller legacy id
    QCOMPARE(s[2].name, std::string("Unknown"));
    // An id that the database does not know is still written as a tag, and the signal keeps its
    // own name because there is no channel name to replace it.
    QCOMPARE(s[2].comment, "zelkor_id=" + std::to_string(V | 555));

    // Another catalogue names signals but tags none.
    QVERIFY(exportCanRxGroupToDbc(group, path, &plain));
    db = load(path);
    // The name comes from PlainCatalogue::variableName(), so naming works with any catalogue while
    // tagging depends on its kind.
    QCOMPARE(db.messages.at(0).signals[0].name, std::string("engineSpeed"));
    for (const DbcSignal &sig : db.messages.at(0).signals)
        QVERIFY(sig.comment.empty());
}

// Targets may be local file URLs or plain paths. Here %1 stands for the temporary directory, which
// does not exist until the test itself runs.
void TestDbcExchange::exportTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("written");
    QTest::newRow("file url") << "file://%1/out.dbc" << true;
    QTest::newRow("plain path") << "%1/out.dbc" << true;
    QTest::newRow("other scheme") << "http://example.invalid/out.dbc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDbcExchange::exportTarget()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    QTemporaryDir dir;
    // QString::arg() warns when there is no place marker to fill, so the targets without one are
    // left as they are.
    if (target.contains("%1"))
        target = target.arg(dir.path());
    PlainCatalogue plain;
    api::CanTxMessageGroup group;
    // One entry with nothing but an id is enough for an export that succeeds, so a failure in this
    // test comes from the target.
    group.add_configs()->set_canid(1);
    zktest::LogCapture log;
    QCOMPARE(exportCanTxGroupToDbc(group, target, &plain), written);
    // Also catches a refused target that would still leave a file in the directory.
    QCOMPARE(QFile::exists(dir.filePath("out.dbc")), written);
    if (!written)
        QVERIFY(log.contains("Failed to open file for writing:"));
}

void TestDbcExchange::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.dbc");
    QVERIFY(writeText(path, "old content"));
    PlainCatalogue plain;
    api::CanTxMessageGroup group;
    group.add_configs()->set_canid(1);
    // A target under a regular file cannot be created.
    zktest::LogCapture log;
    // The parent in this path is the regular file old.dbc, so opening the target must fail without
    // touching that file.
    QVERIFY(!exportCanTxGroupToDbc(group, dir.filePath("old.dbc/inner.dbc"), &plain));
    QVERIFY(log.contains("Failed to open file for writing:"));
    QCOMPARE(readAll(path), QStringLiteral("old content"));
    // A directory where the file should be: nothing is replaced either.
    QVERIFY(QDir(dir.path()).mkdir("taken.dbc"));
    QVERIFY(!exportCanTxGroupToDbc(group, dir.filePath("taken.dbc"), &plain));
    // The failed export must not have removed the directory to make room for its file.
    QVERIFY(QFileInfo(dir.filePath("taken.dbc")).isDir());
}

// Tag 0 stands for no usable tag. The key is found in any case, anywhere in the comment and with
// blanks around the equals sign. The number has to fit 32 bits: 4294967295 is the last one
// accepted, and 4294967296 gives 0 instead of wrapping around.
void TestDbcExchange::tagFromComment_data()
{
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<uint>("tag");
    QTest::newRow("plain") << QByteArray("zelkor_id=42") << 42u;
    QTest::newRow("capitals and blanks") << QByteArray("words ZELKOR_ID = 7 more") << 7u;
    QTest::newRow("letters") << QByteArray("zelkor_id=abc") << 0u;
    QTest::newRow("too large") << QByteArray("zelkor_id=4294967296") << 0u;
    QTest::newRow("largest") << QByteArray("zelkor_id=4294967295") << 4294967295u;
    QTest::newRow("empty") << QByteArray() << 0u;
}

void TestDbcExchange::tagFromComment()
{
    QFETCH(QByteArray, comment);
    QFETCH(uint, tag);
    zktest::LogCapture log;
    QCOMPARE(zelkorIdFromComment(comment), tag);
    // The message is expected for an empty comment; a comment with an unusable tag gives 0 as
    // well, but its log line is not checked here.
    if (comment.isEmpty())
        QVERIFY(log.contains("No comment found for signal, cannot parse zelkor_id"));
}

// Imports the shared text as a transmit group and checks the fields of each message, then imports
// it as a receive group and compares the parts that differ. No catalogue is given, so each signal
// keeps its name and unit from the file.
void TestDbcExchange::importMapping()
{
    QTemporaryDir dir;
    // Two dots in the name show where the group name ends: at the first one, so the group is
    // called engine and not engine.rev2.
    const QString path = dir.filePath("engine.rev2.dbc");
    QVERIFY(writeText(path, importFile));
    zktest::LogCapture log;
    const auto tx = importDbcTxGroup(QUrl::fromLocalFile(path).toString(), nullptr, {});
    QVERIFY(tx);
    QCOMPARE(QString::fromStdString(tx->name()), QStringLiteral("engine"));
    QCOMPARE(tx->configs_size(), 3);
    QVERIFY(log.contains("Added TX config: \"Engine\" Length: 8"));
    const QString skipped
        = "Skipping signal with a length outside 1 to 64 or a start bit out of range: ";
    QVERIFY(log.contains(skipped + "\"TooLong\""));
    QVERIFY(log.contains(skipped + "\"PastIntRange\""));
    // Two signals are skipped and no more, so those that merely reach past their message's data
    // must not be counted here.
    QCOMPARE(int(log.lines().filter("Skipping signal").size()), 2);

    const api::CanTxConfig &engine = tx->configs(0);
    QCOMPARE(engine.canid(), 256);
    QCOMPARE(engine.length(), 8);
    QVERIFY(!engine.extendedid());
    QCOMPARE(engine.triggertype(), api::Periodic50Hz);
    QVERIFY(!engine.hasmultiplexor());
    const api::SignalConfig &moto = engine.signalconfigs(0);
    // The file has 7|16@0, the msb. Eight bits lie in byte 0 and eight in byte 1, so the lsb kept
    // in the group is bit 8.
    QCOMPARE(moto.bitstart(), 8);
    QCOMPARE(moto.endianness(), api::BigEndian);
    const api::SignalConfig &intel = engine.signalconfigs(1);
    // Little-endian start bits are the same on both sides, so 7 stays 7 even though the signal
    // does not begin at a byte boundary.
    QCOMPARE(intel.bitstart(), 7);
    QCOMPARE(intel.endianness(), api::LittleEndian);
    QVERIFY(intel.issigned());
    QCOMPARE(intel.factor(), 0.5);
    QCOMPARE(intel.offset(), 10.0);
    QCOMPARE(intel.dbcsignalname(), std::string("Intel16"));
    QCOMPARE(intel.dbcunits(), std::string("kPa"));
    QCOMPARE(intel.channelid(), 0u);

    const api::CanTxConfig &ext = tx->configs(1);
    // The file has 2147484160. Without the top bit 512 is left, which would fit a standard frame,
    // so the extended flag has to come from that bit and not from the size of the id.
    QCOMPARE(ext.canid(), 512);
    QVERIFY(ext.extendedid());
    QCOMPARE(ext.length(), 64);
    // The flag of the entry is derived from its signals: Mux carries an M in this message, while
    // Engine has no such signal and keeps the flag unset.
    QVERIFY(ext.hasmultiplexor());
    // Signals past the data length stay: 504 + 16 bits reach past the 64 bytes.
    QCOMPARE(ext.signalconfigs_size(), 4);
    QCOMPARE(ext.signalconfigs(3).dbcsignalname(), std::string("TooFar"));
    QCOMPARE(ext.signalconfigs(3).bitstart(), 504);
    const api::CanTxConfig &other = tx->configs(2);
    QCOMPARE(other.signalconfigs_size(), 3);
    QCOMPARE(other.signalconfigs(2).dbcsignalname(), std::string("Outside"));
    QCOMPARE(other.signalconfigs(2).bitstart(), 64); // lsb of 16 bits from msb 63
    QVERIFY(ext.signalconfigs(0).multiplexor());
    QVERIFY(ext.signalconfigs(1).multiplexed());
    QCOMPARE(ext.signalconfigs(1).multiplexing(), 3);
    const api::SignalConfig &wide = ext.signalconfigs(2);
    // The file declares 64 signed bits with the marker for a 64-bit float. The import gives a
    // Float32Data signal of 32 bits with the sign flag cleared, so three fields differ from the
    // signal line.
    QCOMPARE(wide.length(), 32);
    QVERIFY(!wide.issigned());
    QCOMPARE(wide.datatype(), api::Float32Data);

    // An explicit name takes the place of the one derived from the file name, and a plain path is
    // accepted as well as the URL used above.
    const auto rx = importDbcRxGroup(path, nullptr, QStringLiteral("Bus"));
    QVERIFY(rx);
    QCOMPARE(rx->name(), std::string("Bus"));
    QCOMPARE(rx->configs_size(), 3);
    QCOMPARE(rx->configs(1).canid(), 512);
    QVERIFY(rx->configs(1).hasmultiplexor());
    QCOMPARE(rx->configs(1).canidmask(), 0u);
    // The whole signal is compared in serialized form, so the receive and transmit imports must
    // agree on each of its fields.
    QCOMPARE(rx->configs(1).signalconfigs(2).SerializeAsString(),
             ext.signalconfigs(2).SerializeAsString());
}

// Follows the channel resolution step by step: the tag comes first, then a channel whose variable
// name equals the signal name, and without either the signal stays untied and keeps its own texts.
void TestDbcExchange::importTags()
{
    zktest::CatalogueHarness harness(catalogueSql());
    QTemporaryDir dir;
    const QString path = dir.filePath("tags.dbc");
    QVERIFY(writeText(path, importFile));
    zktest::LogCapture log;
    const auto rx = importDbcRxGroup(path, harness.manager.get(), {});
    QVERIFY(rx);
    const auto &s = rx->configs(0).signalconfigs();
    // Name fall-back after a tag the catalogue does not know.
    QCOMPARE(s[2].channelid(), V | 100);
    // Name and unit of a tied signal come from its channel, so the copies from the file are left
    // empty. The export relies on this when it writes the channel's name again.
    QVERIFY(s[2].dbcsignalname().empty());
    QVERIFY(s[2].dbcunits().empty());
    QVERIFY(
        log.contains("Failed to resolve channel ID for signal \"engineSpeed\" from DBC tag 99"));
    // The legacy tag.
    QCOMPARE(s[3].channelid(), V | 101);
    QVERIFY(log.contains(
        QStringLiteral("Resolved channel ID for signal \"Tagged\" from DBC tag 77 to %1")
            .arg(V | 101)));
    // Letters and a tag past 32 bits: no tag, no channel of that name.
    QCOMPARE(s[4].channelid(), 0u);
    QCOMPARE(s[4].dbcsignalname(), std::string("BadTag"));
    QCOMPARE(s[4].dbcunits(), std::string("z"));
    QCOMPARE(s[5].channelid(), 0u);
    QVERIFY(log.contains("No zelkor_id tag found in comment for signal \"Huge\""));
    QVERIFY(log.contains("No zelkor_id tag found in comment via regex: \"zelkor_id=coolant\""));

    // Another catalogue ties nothing, not even by name.
    PlainCatalogue plain;
    const auto other = importDbcRxGroup(path, &plain, {});
    // This catalogue does know the name engineSpeed for V | 100, yet the signal must stay untied
    // and keep the name from the file.
    QCOMPARE(other->configs(0).signalconfigs(2).channelid(), 0u);
    QCOMPARE(other->configs(0).signalconfigs(2).dbcsignalname(), std::string("engineSpeed"));
}

// An import without any catalogue must still succeed. Signals then lose nothing but their ties:
// the channel stays 0 and the name from the file is kept.
void TestDbcExchange::importWithoutCatalogue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("null.dbc");
    QVERIFY(writeText(path, importFile));
    zktest::LogCapture log;
    const auto rx = importDbcRxGroup(path, nullptr, {});
    QVERIFY(rx);
    int signalCount = 0;
    for (const auto &c : rx->configs()) {
        for (const auto &s : c.signalconfigs()) {
            QCOMPARE(s.channelid(), 0u);
            QVERIFY(!s.dbcsignalname().empty());
            ++signalCount;
        }
    }
    // One log line per imported signal. The shared text gives 6 + 4 + 3 = 13 of them; the two
    // skipped signals must not add a line of their own.
    QCOMPARE(int(log.lines().filter("Resolver").size()), signalCount);
}

// Enums are gathered from the value descriptions, one for each signal name and not one for each
// message, and are numbered upwards from the id passed in.
void TestDbcExchange::importEnums()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("enums.dbc");
    QVERIFY(writeText(path, importFile));
    zktest::LogCapture log;
    // The first enum gets this id and the next one id 6. The order follows the signals in the
    // messages and not the VAL_ lines, in which Mode comes first.
    const api::UserEnums enums = importDbcUserEnums(path, 5);
    // File order of first appearance: Gear (message 2147484160) before Mode (message 300).
    QCOMPARE(enums.enums_size(), 2);
    const api::UserEnum &gear = enums.enums(0);
    QCOMPARE(gear.name(), std::string("Gear"));
    QCOMPARE(gear.id(), 5u);
    // The later Gear's values replace the earlier ones; out-of-range values are left out.
    QCOMPARE(gear.values_size(), 2);
    QCOMPARE(gear.values(0).value(), 0);
    QCOMPARE(gear.values(0).name(), std::string("Neutral"));
    // The file has 4294967295. All 32 bits are set, which as a signed 32-bit value is -1, so it is
    // kept, while 4294967297 needs more than 32 bits and is dropped.
    QCOMPARE(gear.values(1).value(), -1);
    QCOMPARE(gear.values(1).name(), std::string("AllOnes"));
    QVERIFY(gear.values(1).shortname().empty());
    QVERIFY(log.contains("Skipping value description outside 32 bits: \"Gear\" 4294967297"));
    QVERIFY(log.contains("Skipping value description outside 32 bits: \"Gear\" -2147483649"));
    const api::UserEnum &mode = enums.enums(1);
    QCOMPARE(mode.name(), std::string("Mode"));
    QCOMPARE(mode.id(), 6u);
    QCOMPARE(mode.values_size(), 2);
    QVERIFY(log.contains("Extracted enum: \"Mode\" with 2 values (ID: 6 )"));
}

// Covers three ways to get no group: a file that cannot be opened, one that parses but has no
// messages, and one with a syntax error. The log tells them apart, and the enum import answers the
// first two with an empty set instead of an error.
void TestDbcExchange::importFailures()
{
    QTemporaryDir dir;
    zktest::LogCapture log;
    const QString missing = dir.filePath("missing.dbc");
    QVERIFY(!importDbcRxGroup(missing, nullptr, {}));
    QVERIFY(log.contains("Cannot parse DBC file: \"" + missing + "\" line: 0"));
    QVERIFY(log.contains("Failed to parse DBC file: \"" + missing + "\""));
    QCOMPARE(importDbcUserEnums(missing, 1).enums_size(), 0);

    const QString empty = dir.filePath("empty.dbc");
    QVERIFY(writeText(empty, "VERSION \"\"\n\nBU_: A\n"));
    // Without this, the message logged for the missing file would still be there and the check
    // below for its absence would fail.
    log.clear();
    QVERIFY(!importDbcTxGroup(empty, nullptr, {}));
    QVERIFY(log.contains("Failed to parse DBC file:"));
    // The text is valid DBC, so the parser has nothing to report; the import fails because there
    // is no message to build a group from.
    QVERIFY(!log.contains("Cannot parse DBC file:"));
    QCOMPARE(importDbcUserEnums(empty, 1).enums_size(), 0);

    const QString broken = dir.filePath("broken.dbc");
    // The letter x stands where the start bit should be a number.
    QVERIFY(writeText(broken, "BO_ 1 M: 8 X\n SG_ S : x|8@1+ (1,0) [0|0] \"\" X\n"));
    log.clear();
    QVERIFY(!importDbcRxGroup(broken, nullptr, {}));
    QVERIFY(log.contains("Cannot parse DBC file:"));
}

// Exported, imported back with the same catalogue, and read by canmatrix.
void TestDbcExchange::roundTrip()
{
    zktest::CatalogueHarness harness(catalogueSql());
    QTemporaryDir dir;
    const QString path = dir.filePath("round.dbc");

    api::CanTxMessageGroup group;
    // The same as the stem of round.dbc, from which the import takes the group name. The note is
    // not compared afterwards, since the loop below looks at the entries alone.
    group.set_name("round");
    group.set_note("note");
    api::CanTxConfig *c = group.add_configs();
    c->set_canid(0x18FEF100);
    c->set_extendedid(true);
    c->set_length(8);
    c->set_name("Engine");
    c->set_triggertype(api::Periodic50Hz);
    *c->add_signalconfigs() = signalConfig(0, 16, false, V | 100);
    *c->add_signalconfigs() = signalConfig(24, 12, true, V | 101);
    api::SignalConfig plain = signalConfig(40, 8, false, 0, "Plain");
    plain.set_dbcunits("bar");
    plain.set_issigned(true);
    plain.set_factor(0.5);
    plain.set_offset(-3);
    *c->add_signalconfigs() = plain;
    api::CanTxConfig *d = group.add_configs();
    d->set_canid(0x101);
    d->set_length(4);
    d->set_name("Small");
    d->set_triggertype(api::Periodic50Hz);
    api::SignalConfig mux = signalConfig(0, 4, false, 0, "Mux");
    mux.set_multiplexor(true);
    *d->add_signalconfigs() = mux;
    api::SignalConfig muxed = signalConfig(8, 8, true, 0, "Muxed");
    muxed.set_multiplexed(true);
    muxed.set_multiplexing(2);
    *d->add_signalconfigs() = muxed;
    // Has to be set by hand to match the import, which derives it from the multiplexor signal.
    d->set_hasmultiplexor(true);

    QVERIFY(exportCanTxGroupToDbc(group, path, harness.manager.get()));
    const auto back = importDbcTxGroup(path, harness.manager.get(), {});
    QVERIFY(back);
    QCOMPARE(back->name(), std::string("round"));
    QCOMPARE(back->configs_size(), 2);
    // Entries must come back in the order in which they were added. The two signals tied to
    // channels have no name or unit of their own, and the import leaves both empty again, so they
    // compare equal as well.
    for (int i = 0; i < 2; ++i) {
        api::CanTxConfig expected = group.configs(i);
        if (i == 0)
            expected.set_canid(0x18FEF100);
        // The text form covers each field that is set and shows in the failure message which one
        // differs.
        QCOMPARE(back->configs(i).DebugString(), expected.DebugString());
    }

    QProcess python;
    // A second reader, independent of the one in this program, so that an error made alike in
    // export and import does not go unnoticed. The script's path comes from the build, and the
    // test needs python3 with canmatrix on the machine.
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral(ZK_CANMATRIX_DUMP), path });
    // The limit is in milliseconds, two minutes in all. If it runs out or the interpreter cannot
    // be started, the test fails here.
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonArray messages
        = QJsonDocument::fromJson(python.readAllStandardOutput()).object()["messages"].toArray();
    QCOMPARE(messages.size(), 2);
    const QJsonObject engine = messages[0].toObject();
    // The id without the flag bit that the file carries for extended frames.
    QCOMPARE(engine["id"].toInteger(), 0x18FEF100);
    QVERIFY(engine["extended"].toBool());
    const QJsonArray sigs = engine["signals"].toArray();
    QCOMPARE(sigs.size(), 3);
    // The group holds just the channel id for this signal, so the name must have been looked up in
    // the catalogue during export.
    QCOMPARE(sigs[0].toObject()["name"].toString(), QStringLiteral("engineSpeed"));
    QCOMPARE(sigs[0].toObject()["comment"].toString(), QStringLiteral("zelkor_id=%1").arg(V | 100));
    QCOMPARE(sigs[1].toObject()["name"].toString(), QStringLiteral("coolant"));
    // In this output 0 stands for big-endian.
    QCOMPARE(sigs[1].toObject()["byteOrder"].toInt(), 0);
    // Bits 24 to 31 hold eight of the twelve, and the other four are bits 16 to 19 of the byte
    // before.
    QCOMPARE(sigs[1].toObject()["startBit"].toInt(), 19); // msb of 12 bits ending at bit 24
    QCOMPARE(sigs[2].toObject()["factor"].toDouble(), 0.5);
    QCOMPARE(sigs[2].toObject()["unit"].toString(), QStringLiteral("bar"));
    const QJsonArray small = messages[1].toObject()["signals"].toArray();
    // The dump marks the multiplexor with 1 and a signal that depends on it with 2; the value that
    // selects the signal comes separately.
    QCOMPARE(small[0].toObject()["multiplexing"].toInt(), 1);
    QCOMPARE(small[1].toObject()["multiplexing"].toInt(), 2);
    QCOMPARE(small[1].toObject()["multiplexerValue"].toInt(), 2);
}

// Groups travel through the table in serialized form, because QByteArray is a type that Qt Test
// columns accept without registration. Receive rows are built as transmit groups too and converted
// with asReceive() in the test.
void TestDbcExchange::roundTripKeepsEverySignal_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QByteArray>("group");
    // What comes back; the group itself when empty.
    QTest::addColumn<QByteArray>("expected");

    // An empty array can serve as the mark for an unchanged result, because txGroup() sets a name
    // and so gives at least those bytes.
    const QByteArray same;
    QTest::newRow("signals past the data length")
        << false
        << txGroup({ txEntry(0x10, "Short", 1,
                             { signalConfig(4, 8, false, 0, "PastOneByte"),
                               signalConfig(600, 16, true, 0, "FarOut") }) })
        << same;
    QTest::newRow("transmit length 0")
        << false
        << txGroup(
               { txEntry(0x11, "NoLength", 0,
                         { signalConfig(0, 8, false, 0, "A"), signalConfig(8, 8, true, 0, "B") }) })
        << same;
    // The second signal covers bits 100 to 111, past the 64 bits that a receive message declares
    // in the file.
    QTest::newRow("receive signal past 8 bytes")
        << true
        << txGroup({ txEntry(0x12, "Rx", 0,
                             { signalConfig(0, 8, false, 0, "Early"),
                               signalConfig(100, 12, false, 0, "Late") }) })
        << same;
    QTest::newRow("unnamed message")
        << false << txGroup({ txEntry(0x13, "", 8, { signalConfig(0, 8, false, 0, "S") }) })
        << same;
    QTest::newRow("unnamed receive message")
        << true << txGroup({ txEntry(0x13, "", 0, { signalConfig(0, 8, false, 0, "S") }) }) << same;
    QTest::newRow("message name with a blank")
        << false
        << txGroup({ txEntry(0x14, "Front ECU", 8, { signalConfig(0, 8, false, 0, "S") }) })
        << same;
    // Unnamed signals are named after their message and start bit; the second one of a name
    // gets a suffix, so each keeps its own float marker.
    QTest::newRow("two unnamed signals at one start bit")
        << false
        << txGroup(
               { txEntry(256, "Two", 8,
                         { signalConfig(0, 16, false), floatSignal(signalConfig(0, 32, false)) }) })
        << txGroup({ txEntry(256, "Two", 8,
                             { signalConfig(0, 16, false, 0, "SIG_256_0"),
                               floatSignal(signalConfig(0, 32, false, 0, "SIG_256_0_2")) }) });
    // Names are given out in order. The second Gear becomes Gear_2, which then collides with the
    // signal that had this name from the start, so that one becomes Gear_2_2. The float marker in
    // the file finds its signal by name, so two equal names would leave it unclear which of them
    // is the float.
    QTest::newRow("two signals of one name")
        << false
        << txGroup({ txEntry(257, "Gears", 8,
                             { floatSignal(signalConfig(0, 32, false, 0, "Gear")),
                               signalConfig(32, 8, false, 0, "Gear"),
                               signalConfig(40, 8, false, 0, "Gear_2") }) })
        << txGroup({ txEntry(257, "Gears", 8,
                             { floatSignal(signalConfig(0, 32, false, 0, "Gear")),
                               signalConfig(32, 8, false, 0, "Gear_2"),
                               signalConfig(40, 8, false, 0, "Gear_2_2") }) });
}

// Exported and imported back: every signal the group holds returns, in place.
void TestDbcExchange::roundTripKeepsEverySignal()
{
    QFETCH(bool, receive);
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, expected);
    api::CanTxMessageGroup tx;
    QVERIFY(tx.ParseFromString(group.toStdString()));
    api::CanTxMessageGroup want;
    // For rows that change names, the expected group differs from the one exported; for the others
    // the input is compared with itself.
    QVERIFY(want.ParseFromString((expected.isEmpty() ? group : expected).toStdString()));
    PlainCatalogue plain;
    QTemporaryDir dir;
    // The stem has to stay bus, the name that txGroup() gives to its groups.
    const QString path = dir.filePath("bus.dbc");
    zktest::LogCapture log;
    if (receive) {
        QVERIFY(exportCanRxGroupToDbc(asReceive(tx), path, &plain));
        const auto back = importDbcRxGroup(path, &plain, {});
        // On failure the written file is shown, since the temporary directory is gone once the
        // test has ended.
        QVERIFY2(back, qPrintable(readAll(path)));
        QCOMPARE(QString::fromStdString(back->DebugString()),
                 QString::fromStdString(asReceive(want).DebugString()));
    } else {
        QVERIFY(exportCanTxGroupToDbc(tx, path, &plain));
        const auto back = importDbcTxGroup(path, &plain, {});
        QVERIFY2(back, qPrintable(readAll(path)));
        QCOMPARE(QString::fromStdString(back->DebugString()),
                 QString::fromStdString(want.DebugString()));
    }
    // A signal that was exported but rejected on import would leave this line in the log.
    QVERIFY(!log.contains("Skipping signal"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDbcExchange)
#include "tst_dbcexchange.moc"
