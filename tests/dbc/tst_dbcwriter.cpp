/*
 * Checks the DBC writer by comparing its text with exact expected strings and by reading that text
 * back through the parser. Small tests pin down the model's defaults and lookups and the writer's
 * building blocks for numbers, message ids, multiplexer marks and signal lines. Larger ones write
 * whole documents, from an empty one to the shared sample that uses every section. The round-trip
 * tests then parse, write and parse again, and spell out which details change on the way.
 */
#include "dbcreader.h"
#include "dbctextgenerator.h"
#include "dbcwriter.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

// QCOMPARE prints both QStrings when they differ, so long texts are converted before comparing to
// make a mismatch readable.
QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Fixed text expected at the start of a written document, up to and including the blank line after
// BS_. The version is empty here; a test that needs one inserts it between the two quotes.
const char *const header = "VERSION \"\"\n"
                           "\n"
                           "NS_ :\n"
                           "    NS_DESC_\n    CM_\n    BA_DEF_\n    BA_\n    VAL_\n    CAT_DEF_\n"
                           "    CAT_\n    FILTER\n    BA_DEF_DEF_\n    EV_DATA_\n    ENVVAR_DATA_\n"
                           "    SGTYPE_\n    SGTYPE_VAL_\n    BA_DEF_SGTYPE_\n    BA_SGTYPE_\n"
                           "    SIG_TYPE_REF_\n    VAL_TABLE_\n    SIG_GROUP_\n    SIG_VALTYPE_\n"
                           "    SIGTYPE_VALTYPE_\n    BO_TX_BU_\n    BA_DEF_REL_\n    BA_REL_\n"
                           "    BA_DEF_DEF_REL_\n    BU_SG_REL_\n    BU_EV_REL_\n    BU_BO_REL_\n"
                           "    SG_MUL_VAL_\n"
                           "\n"
                           "BS_:\n"
                           "\n";

// Sets a length because the model's default is 0. All other fields keep their defaults, which
// later show up as 0|8@1+ (1,0) [0|0] in the written line.
DbcSignal makeSignal(std::string name)
{
    DbcSignal s;
    s.name = std::move(name);
    s.length = 8;
    return s;
}

// A document that uses every section.
DbcDatabase fullDocument()
{
    DbcDatabase db;
    db.version = "1.0";
    db.nodes = { "ECU", "LOG" };
    db.comment = "the bus";
    // One table with entries and one without: the second must be written as a bare name and is
    // lost on reading. It has to stay last, because the round-trip test removes it with
    // pop_back().
    db.valueTables = { { "OnOff", { { 0, "Off" }, { 1, "On" } } }, { "Empty", {} } };

    DbcMessage engine;
    engine.id = 100;
    engine.name = "Engine";
    engine.dlc = 255;
    engine.transmitter = "ECU";
    engine.comment = "engine data";
    DbcSignal mux = makeSignal("Mux");
    mux.multiplexing = DbcMultiplexing::Multiplexor;
    mux.length = 4;
    mux.receivers = { "LOG" };
    DbcSignal speed = makeSignal("Speed");
    speed.multiplexing = DbcMultiplexing::Multiplexed;
    speed.multiplexerValue = 0;
    speed.startBit = 15;
    speed.length = 16;
    speed.byteOrder = DbcByteOrder::BigEndian;
    speed.isSigned = true;
    speed.factor = 0.125;
    // Negative zero must be written as plain 0. It still compares equal to the 0 that is read
    // back, so the round trip needs no adjustment for it.
    speed.offset = -0.0;
    // The limits are those of a signed 16-bit raw value times the factor: -32768 * 0.125 = -4096
    // and 32767 * 0.125 = 4095.875.
    speed.minimum = -4096;
    speed.maximum = 4095.875;
    speed.unit = "rpm";
    speed.receivers = { "A", "B", "C" };
    speed.comment = "shaft speed";
    speed.valueDescriptions = { { -1, "invalid" } };
    speed.signalType = "NotWritten";
    engine.signals = { mux, speed };

    DbcMessage ext;
    // The id is held without the extended mark; the flag below makes the writer add 2147483648,
    // giving 2566844672. No transmitter is set, so the expected BO_ line ends in a space after the
    // length.
    ext.id = 0x18FEF100;
    ext.extended = true;
    ext.name = "Ext";
    ext.dlc = 0;
    DbcSignal temp = makeSignal("Temp");
    temp.length = 32;
    // A float signal of 32 bits gets its own SIG_VALTYPE_ line with type 1, while its SG_ line
    // still shows + as for an unsigned value.
    temp.isFloat = true;
    temp.comment = "oil";
    temp.valueDescriptions = { { 0, "cold" }, { 1, "warm" } };
    ext.signals = { temp };

    db.messages = { engine, ext };
    // The first group refers to the extended message by its plain id, and is written that way, as
    // 419361024 and not 2566844672. The second has no signals, which leaves nothing between the
    // colon and the semicolon.
    db.signalGroups = { { 0x18FEF100, "G", 2, { "Temp", "X" } }, { 100, "Bare", 1, {} } };
    return db;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. number_data() is not a test of its
// own but supplies the rows for number().
class TestDbcWriter : public QObject
{
    Q_OBJECT

private slots:
    void modelDefaults();
    void lookups();
    void number_data();
    void number();
    void numberAgainstPrintf();
    void messageIdAndMark();
    void signalLine();
    void emptyDocument();
    void fullDocument();
    void sectionsLeftOut();
    void roundTripOfGeneratedText();
    void roundTripDifferences();
};

void TestDbcWriter::modelDefaults()
{
    const DbcSignal s;
    QCOMPARE(s.factor, 1.0);
    QCOMPARE(s.byteOrder, DbcByteOrder::LittleEndian);
    QCOMPARE(s.multiplexing, DbcMultiplexing::None);
    QCOMPARE(s.length, 0u);
    QCOMPARE(s.startBit + s.multiplexerValue, 0u);
    QVERIFY(s.offset == 0 && s.minimum == 0 && s.maximum == 0 && !s.isSigned && !s.isFloat);
    QCOMPARE(unsigned(DbcMessage().dlc), 8u);
    QCOMPARE(DbcSignalGroup().repetitions, 1u);
    // The numeric values are pinned as well as the names. In a signal line the same digit follows
    // the @, as in 15|16@0 for a big-endian signal.
    QCOMPARE(static_cast<int>(DbcByteOrder::BigEndian), 0);
    QCOMPARE(static_cast<int>(DbcMultiplexing::Multiplexed), 2);
    QCOMPARE(DbcParseError().line, 0);
}

void TestDbcWriter::lookups()
{
    DbcDatabase db;
    DbcMessage standard;
    standard.id = 100;
    standard.name = "Std";
    standard.signals = { makeSignal("Speed"), makeSignal("Speed") };
    DbcMessage extended = standard;
    // The copy keeps id 100 and differs only in flag and name, so a lookup by id must return the
    // first match, whatever its extended flag.
    extended.extended = true;
    extended.name = "Ext";
    db.messages = { standard, extended };
    db.valueTables = { { "T", {} }, { "T", { { 1, "x" } } } };

    QCOMPARE(db.findMessage(100u), &db.messages[0]);
    QCOMPARE(db.findMessage(std::string_view("Ext")), &db.messages[1]);
    QVERIFY(!db.findMessage(101u));
    // Names match exactly: neither a different case nor a trailing space, as in "T " below, is
    // accepted.
    QVERIFY(!db.findMessage(std::string_view("ext")));
    QCOMPARE(db.findValueTable("T"), &db.valueTables[0]);
    QVERIFY(!db.findValueTable("T "));
    // Goes through a const reference so that the lookup is also checked on a read-only database.
    const DbcDatabase &constDb = db;
    QCOMPARE(constDb.findMessage(100u), &db.messages[0]);

    QCOMPARE(db.messages[0].findSignal("Speed"), &db.messages[0].signals[0]);
    QVERIFY(!db.messages[0].findSignal("speed"));
    QVERIFY(!DbcMessage().hasMultiplexor());
    QVERIFY(!db.messages[0].hasMultiplexor());
    // The mark is set on the second signal, so hasMultiplexor() has to look past the first one.
    db.messages[0].signals[1].multiplexing = DbcMultiplexing::Multiplexor;
    QVERIFY(db.messages[0].hasMultiplexor());
}

void TestDbcWriter::number_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // The sign of a zero is dropped, which plain %.12g would keep as -0.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction kept") << 16383.75 << "16383.75";
    QTest::newRow("large exponent") << 1.5e13 << "1.5e+13";
    QTest::newRow("small exponent") << 0.00001 << "1e-05";
    QTest::newRow("tiny") << 2.5e-10 << "2.5e-10";
    QTest::newRow("twelve digits") << 123456789.123456 << "123456789.123";
    QTest::newRow("hundred untouched") << 100.0 << "100";
    QTest::newRow("exponent without point") << 1e12 << "1e+12";
    QTest::newRow("1.5e+20") << 1.5e20 << "1.5e+20";
    QTest::newRow("negative") << -40.5 << "-40.5";
    // Twelve digits is the limit for fixed notation. One digit more, as in 1234567890123 below,
    // switches to an exponent and drops the last digit: 1.23456789012e+12.
    QTest::newRow("largest fixed") << 123456789012.0 << "123456789012";
    QTest::newRow("0.0001 stays fixed") << 0.0001 << "0.0001";
    QTest::newRow("rounding to twelve digits") << 0.30000000000000004 << "0.3";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
    QTest::newRow("twelve digits with fraction") << 99999999999.5 << "99999999999.5";
    QTest::newRow("integer of 13 digits") << 1234567890123.0 << "1.23456789012e+12";
    QTest::newRow("just below the fixed range") << 0.000099 << "9.9e-05";
}

void TestDbcWriter::number()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(q(formatDbcNumber(value)), text);
}

// Against the C library's %.12g (in the C locale) with the same trimming, over values of every
// magnitude and of few and many digits.
void TestDbcWriter::numberAgainstPrintf()
{
    // The constant seed makes the generator deliver the same sequence on each run, so a failure
    // can be repeated.
    std::mt19937_64 random(12);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        double value = unit(random) * std::pow(10.0, exponent(random));
        if (i % 2 == 0) {
            // Few significant digits, as DBC files hold them.
            const double scale = std::pow(10.0, digits(random));
            // Small values can round to zero here, and negative ones to negative zero: -1e-20
            // times a scale of 1e17 is -0.001, which rounds to -0. That case reaches the "-0"
            // check below.
            value = std::round(value * scale) / scale;
        }
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.12g", value);
        std::string expected = buffer;
        const std::size_t point = expected.find('.');
        if (point != std::string::npos) {
            // Trimming stops at the exponent, so the zero in 1.5e+20 is not taken for a trailing
            // zero of the fraction.
            std::size_t end = expected.find('e', point);
            if (end == std::string::npos)
                end = expected.size();
            std::size_t cut = end;
            while (cut > point + 1 && expected[cut - 1] == '0')
                --cut;
            if (cut == point + 1)
                --cut;
            expected.erase(cut, end - cut);
        }
        if (expected == "-0")
            expected = "0";
        const std::string got = formatDbcNumber(value);
        // QFAIL returns from the function, so the first mismatch ends the loop. Its message shows
        // the value with 17 significant digits, enough to identify the double exactly.
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                 .arg(value, 0, 'g', 17)
                                 .arg(q(got), q(expected))));
    }
}

void TestDbcWriter::messageIdAndMark()
{
    DbcMessage m;
    m.id = 2047;
    QCOMPARE(formatDbcMessageId(m), std::string("2047"));
    // An extended id has bit 31 added even when it would fit a standard one: 1024 + 2147483648 =
    // 2147484672.
    m.id = 1024;
    m.extended = true;
    QCOMPARE(formatDbcMessageId(m), std::string("2147484672"));
    m.id = 0x1FFFFFFF;
    QCOMPARE(formatDbcMessageId(m), std::string("2684354559"));
    // 3000 is above 2047, the largest 11-bit id, yet without the flag it is written unchanged. The
    // flag alone decides, not the size.
    m.id = 3000;
    m.extended = false;
    QCOMPARE(formatDbcMessageId(m), std::string("3000"));

    DbcSignal s;
    QCOMPARE(formatDbcMuxIndicator(s), std::string());
    s.multiplexing = DbcMultiplexing::Multiplexor;
    QCOMPARE(formatDbcMuxIndicator(s), std::string(" M"));
    s.multiplexing = DbcMultiplexing::Multiplexed;
    QCOMPARE(formatDbcMuxIndicator(s), std::string(" m0"));
    // The largest 32-bit unsigned value must not come out as a negative number.
    s.multiplexerValue = 4294967295u;
    QCOMPARE(formatDbcMuxIndicator(s), std::string(" m4294967295"));
}

void TestDbcWriter::signalLine()
{
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const DbcDatabase db = ::fullDocument();
    QCOMPARE(q(formatDbcSignalLine(db.messages[0].signals[0])),
             QStringLiteral(" SG_ Mux M : 0|4@1+ (1,0) [0|0] \"\" LOG"));
    QCOMPARE(q(formatDbcSignalLine(db.messages[0].signals[1])),
             QStringLiteral(" SG_ Speed m0 : 15|16@0- (0.125,0) [-4096|4095.875] \"rpm\" A,B,C"));
    QCOMPARE(q(formatDbcSignalLine(db.messages[1].signals[0])),
             QStringLiteral(" SG_ Temp : 0|32@1+ (1,0) [0|0] \"\" Vector__XXX"));
}

void TestDbcWriter::emptyDocument()
{
    // A document without nodes still gets a BU_ line, with Vector__XXX as the placeholder.
    QCOMPARE(q(formatDbc(DbcDatabase())), q(std::string(header) + "BU_: Vector__XXX\n"));
}

void TestDbcWriter::fullDocument()
{
    // Position 9 lies between the two quotes of VERSION "", so the insertion gives VERSION "1.0".
    std::string expected = std::string(header).replace(9, 0, "1.0");
    expected += "BU_: ECU LOG\n"
                "VAL_TABLE_ OnOff 0 \"Off\" 1 \"On\";\n"
                "VAL_TABLE_ Empty;\n"
                "\n"
                "BO_ 100 Engine: 255 ECU\n"
                " SG_ Mux M : 0|4@1+ (1,0) [0|0] \"\" LOG\n"
                " SG_ Speed m0 : 15|16@0- (0.125,0) [-4096|4095.875] \"rpm\" A,B,C\n"
                "\n"
                "BO_ 2566844672 Ext: 0 \n"
                " SG_ Temp : 0|32@1+ (1,0) [0|0] \"\" Vector__XXX\n"
                "\n"
                "CM_ \"the bus\";\n"
                "CM_ BO_ 100 \"engine data\";\n"
                "CM_ SG_ 100 Speed \"shaft speed\";\n"
                "CM_ SG_ 2566844672 Temp \"oil\";\n"
                "\n"
                "VAL_ 100 Speed -1 \"invalid\";\n"
                "VAL_ 2566844672 Temp 0 \"cold\" 1 \"warm\";\n"
                "SIG_GROUP_ 419361024 G 2 : Temp X;\n"
                "SIG_GROUP_ 100 Bare 1 :;\n"
                "\n"
                "SIG_VALTYPE_ 2566844672 Temp : 1;\n";
    const std::string written = formatDbc(::fullDocument());
    QCOMPARE(q(written), q(expected));
    // Lines must end in a bare line feed, with no carriage return.
    QVERIFY(written.find('\r') == std::string::npos);
}

void TestDbcWriter::sectionsLeftOut()
{
    DbcDatabase db;
    DbcMessage m;
    m.id = 1;
    m.name = "M";
    m.transmitter = "T";
    // With no comments, value descriptions, groups or float signals, those sections vanish
    // together with their blank lines. Only the blank line that closes the message remains.
    db.messages = { m };
    QCOMPARE(q(formatDbc(db)), q(std::string(header) + "BU_: Vector__XXX\nBO_ 1 M: 8 T\n\n"));

    // Comments on signals only still close their section; texts stay verbatim.
    DbcSignal s = makeSignal("S");
    s.comment = "say \"hi\"\nagain";
    db.messages[0].signals = { s };
    QCOMPARE(q(formatDbc(db)),
             q(std::string(header)
               + "BU_: Vector__XXX\nBO_ 1 M: 8 T\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\n\n"
                 "CM_ SG_ 1 S \"say \"hi\"\nagain\";\n\n"));
}

void TestDbcWriter::roundTripOfGeneratedText()
{
    const std::string text = generateDbcText(40, 12);
    DbcParseError error;
    const auto first = parseDbc(text, true, &error);
    QVERIFY2(first, error.message.c_str());
    QCOMPARE(first->messages.size(), std::size_t(40));
    QCOMPARE(first->messages[3].signals.size(), std::size_t(12));
    QVERIFY(first->messages[3].hasMultiplexor());
    QVERIFY(first->messages[1].extended);

    const std::string written = formatDbc(*first);
    const auto second = parseDbc(written, true, &error);
    QVERIFY2(second, error.message.c_str());
    // Compares the parsed models, not the generator's text with the written one, so differences in
    // layout do not matter. The next check requires a second writing to repeat the first exactly.
    QVERIFY(*second == *first);
    QCOMPARE(q(formatDbc(*second)), q(written));
}

void TestDbcWriter::roundTripDifferences()
{
    DbcDatabase db = ::fullDocument();
    const auto back = parseDbc(formatDbc(db), true, nullptr);
    QVERIFY(back);
    // What does not come back unchanged: the table without descriptions, the signal type and
    // empty receivers (written as Vector__XXX, read as a node of that name).
    db.valueTables.pop_back();
    // The changes are made to the original, so that the final comparison proves that everything
    // else came back equal.
    db.messages[0].signals[1].signalType.clear();
    db.messages[1].signals[0].receivers = { "Vector__XXX" };
    QVERIFY(*back == db);

    DbcDatabase other;
    DbcMessage plain;
    plain.id = 3000;
    plain.name = "P";
    DbcSignal s = makeSignal("S");
    s.comment = "two\nlines";
    plain.signals = { s };
    other.messages = { plain };
    const auto read = parseDbc(formatDbc(other), true, nullptr);
    QVERIFY(read);
    // The placeholder written for an empty node list is read as a real node, so an empty list does
    // not survive the round trip.
    QCOMPARE(read->nodes, std::vector<std::string> { "Vector__XXX" });
    QVERIFY(read->messages[0].extended); // a plain number of 2048 or more reads as extended
    QCOMPARE(read->messages[0].id, 3000u);
    QCOMPARE(read->messages[0].signals[0].comment, std::string()); // a line break drops it
}

// Runs the tests without a GUI application. The class with Q_OBJECT is defined in a source file,
// so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestDbcWriter)
#include "tst_dbcwriter.moc"
