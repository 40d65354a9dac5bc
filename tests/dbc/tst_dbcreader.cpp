/*
 * Checks how DBC text becomes a database, from the smallest piece up: message lines, ids, signal
 * lines and value lists, then whole texts, and finally files on disk. Signals are mostly compared
 * by writing them out again with formatDbcSignalLine, and whole databases by flattening them into
 * one string with describe(). Texts are read in a lenient mode, which passes over lines it does
 * not know, and a strict one, which reports them with their line number. The locale test changes
 * process-wide state and has to put it back before its first comparison.
 */
#include "dbcreader.h"
#include "dbcwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cmath>
#include <cstdlib>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

namespace {

// The tables hold QString columns, while the reader takes and returns std::string.
std::string str(const QString &s)
{
    return s.toStdString();
}

// The parts of a document that attach-lines change, one compact line each, so that a table row
// can state what a text must give.
std::string describe(const DbcDatabase &db)
{
    std::string out;
    // Puts a bar between parts but none in front of the first, as in "version=1.2|node=A".
    const auto add = [&](const std::string &s) {
        if (!out.empty())
            out += '|';
        out += s;
    };
    // Empty parts are left out, so a text that sets no version and one that sets an empty version
    // look alike here.
    if (!db.version.empty())
        add("version=" + db.version);
    for (const std::string &n : db.nodes)
        add("node=" + n);
    if (!db.comment.empty())
        add("comment=" + db.comment);
    // The order is that of this function, not of the text: version, nodes, comment, tables,
    // messages, groups. A BU_ line at the end of a text therefore still shows up in front of its
    // messages.
    for (const DbcValueTable &t : db.valueTables) {
        std::string s = "table " + t.name + ":";
        for (const DbcValueDescription &v : t.values)
            s += " " + std::to_string(v.value) + "=" + v.text;
        add(s);
    }
    for (const DbcMessage &m : db.messages) {
        // An extended id is marked by an x directly after the number: "BO 419361278x E".
        std::string s = "BO " + std::to_string(m.id) + (m.extended ? "x " : " ") + m.name;
        if (!m.comment.empty())
            s += " comment=" + m.comment;
        add(s);
        for (const DbcSignal &sig : m.signals) {
            std::string t = "SG " + sig.name;
            if (!sig.comment.empty())
                t += " comment=" + sig.comment;
            for (const DbcValueDescription &v : sig.valueDescriptions)
                t += " " + std::to_string(v.value) + "=" + v.text;
            if (sig.isFloat)
                t += " float";
            if (!sig.signalType.empty())
                t += " type=" + sig.signalType;
            add(t);
        }
    }
    // Groups carry the message id without an extended mark, because they are kept apart from the
    // messages and need no matching one.
    for (const DbcSignalGroup &g : db.signalGroups) {
        std::string s = "group " + std::to_string(g.messageId) + " " + g.name + " x"
            + std::to_string(g.repetitions) + ":";
        for (const std::string &n : g.signalNames)
            s += " " + n;
        add(s);
    }
    return out;
}

const char *const sampleMessage = "BO_ 100 M: 8 E\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n";

} // namespace

// Each _data slot supplies the rows for the slot of the same name. The remaining slots run once
// and cover what a table cannot express, such as NaN, files and the locale.
class TestDbcReader : public QObject
{
    Q_OBJECT

private slots:
    void messageLine_data();
    void messageLine();
    void messageId_data();
    void messageId();
    void signalLine_data();
    void signalLine();
    void signalLineFields();
    void valueList_data();
    void valueList();
    void lineHelpers();
    void document_data();
    void document();
    void errors_data();
    void errors();
    void failedReadLeavesNoDocument();
    void numbersIgnoreLocale();
    void loadFile();
    void loadFileErrors();
};

// In rows with ok set to false the later columns are fillers, since the test returns before it
// fetches them.
void TestDbcReader::messageLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("id");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("dlc");
    QTest::addColumn<QString>("transmitter");

    QTest::newRow("standard") << "BO_ 100 Engine: 8 ECU" << true << 100u << false << "Engine" << 8u
                              << "ECU";
    // 2147484672 is 2^31 + 1024: the top bit marks an extended id and is removed, leaving 1024.
    QTest::newRow("extended mark removed")
        << "BO_ 2147484672 Ext: 4 ECU" << true << 1024u << true << "Ext" << 4u << "ECU";
    // 2047 is the largest 11-bit number. From 2048 on an id counts as extended even without the
    // mark in its top bit.
    QTest::newRow("2047 is standard")
        << "BO_ 2047 A: 8" << true << 2047u << false << "A" << 8u << "";
    QTest::newRow("2048 is extended")
        << "BO_ 2048 A: 8" << true << 2048u << true << "A" << 8u << "";
    // -1 is taken as 32 set bits. The top bit says extended and the low 29 bits stay, which gives
    // 0x1FFFFFFF, the same as 4294967295 in the next row.
    QTest::newRow("minus one is the largest extended id")
        << "BO_ -1 A: 8" << true << 0x1FFFFFFFu << true << "A" << 8u << "";
    QTest::newRow("largest 32-bit id")
        << "BO_ 4294967295 A: 8" << true << 0x1FFFFFFFu << true << "A" << 8u << "";
    QTest::newRow("plus sign") << "BO_ +7 A: +3 T" << true << 7u << false << "A" << 3u << "T";
    // A name with a blank is written so by the export and must come back whole.
    QTest::newRow("name runs to the colon")
        << "BO_ 1 A extra: 2 T more" << true << 1u << false << "A extra" << 2u << "T";
    // Tabs separate fields as blanks do, and the colon needs no blank before it.
    QTest::newRow("colon glued to name, tabs")
        << "BO_\t5\tA:\t0\tT" << true << 5u << false << "A" << 0u << "T";
    // 255 is the largest length accepted; the rows below show 256 failing instead of wrapping to
    // 0.
    QTest::newRow("dlc 255") << "BO_ 1 A: 255 T" << true << 1u << false << "A" << 255u << "T";
    // A missing name is no error as long as the colon is there, also when the colon follows the id
    // directly.
    QTest::newRow("no name reads empty") << "BO_ 1 : 8" << true << 1u << false << "" << 8u << "";
    QTest::newRow("no name, colon glued to the id")
        << "BO_ 3: 8 Vector__XXX" << true << 3u << false << "" << 8u << "Vector__XXX";

    QTest::newRow("dlc 256 does not fit")
        << "BO_ 1 A: 256 T" << false << 0u << false << "" << 0u << "";
    QTest::newRow("dlc 300 does not fit")
        << "BO_ 1 A: 300 T" << false << 0u << false << "" << 0u << "";
    QTest::newRow("negative dlc") << "BO_ 1 A: -1 T" << false << 0u << false << "" << 0u << "";
    QTest::newRow("id above 32 bits")
        << "BO_ 4294967296 A: 8" << false << 0u << false << "" << 0u << "";
    // 2^64 would wrap to 0 if the digits were summed without an overflow check; the line has to
    // fail instead.
    QTest::newRow("id above 64 bits")
        << "BO_ 18446744073709551616 A: 8" << false << 0u << false << "" << 0u << "";
    QTest::newRow("nothing after colon") << "BO_ 1 A:" << false << 0u << false << "" << 0u << "";
    QTest::newRow("no colon") << "BO_ 1 A 8" << false << 0u << false << "" << 0u << "";
    QTest::newRow("dlc not a number") << "BO_ 1 A: x" << false << 0u << false << "" << 0u << "";
    // A sign without a digit is not a number.
    QTest::newRow("id not a number") << "BO_ - A: 8" << false << 0u << false << "" << 0u << "";
}

void TestDbcReader::messageLine()
{
    QFETCH(QString, line);
    QFETCH(bool, ok);
    DbcMessage m;
    // The return value is compared before the fields, because a failed parse promises nothing
    // about m.
    QCOMPARE(parseDbcMessageLine(str(line), m), ok);
    if (!ok)
        return;
    QFETCH(uint, id);
    QFETCH(bool, extended);
    QFETCH(QString, name);
    QFETCH(uint, dlc);
    QFETCH(QString, transmitter);
    QCOMPARE(m.id, id);
    QCOMPARE(m.extended, extended);
    QCOMPARE(m.name, str(name));
    // Widened so that both sides of the comparison have the same type.
    QCOMPARE(unsigned(m.dlc), dlc);
    QCOMPARE(m.transmitter, str(transmitter));
}

void TestDbcReader::messageId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("id");

    QTest::newRow("standard") << "100" << true << 100u;
    // Reading stops at the first character that is not a digit, so the id can be taken from the
    // front of a longer piece of text.
    QTest::newRow("leading blanks, trailing rest") << "  123abc" << true << 123u;
    // 2566844926 is 0x98FEF1FE; without its top three bits it is 0x18FEF1FE.
    QTest::newRow("extended keeps low 29 bits") << "2566844926" << true << 0x18FEF1FEu;
    // The id alone comes back here, without a word on whether it is extended.
    QTest::newRow("2048 without mark") << "2048" << true << 2048u;
    QTest::newRow("minus zero") << "-0" << true << 0u;
    QTest::newRow("minus one") << "-1" << true << 0x1FFFFFFFu;
    QTest::newRow("above 32 bits") << "4294967296" << false << 0u;
    // A name in place of the id gives no value. This is how a VAL_ line for an environment
    // variable can be told from one for a signal.
    QTest::newRow("no digit") << "Env_Var" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("sign only") << "+" << false << 0u;
}

void TestDbcReader::messageId()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const auto id = parseDbcMessageId(str(text));
    QCOMPARE(id.has_value(), ok);
    if (ok) {
        // This id hides the optional of the same name outside the block, so the text is parsed a
        // second time for the comparison.
        QFETCH(uint, id);
        QCOMPARE(*parseDbcMessageId(str(text)), id);
    }
}

// What the reader makes of a line, shown through the writer's line (tested on its own).
void TestDbcReader::signalLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("written"); // empty: the line fails

    // Written lines begin with a blank, as signals stand indented under their message.
    const QString plain = QStringLiteral(" SG_ S : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX");
    QTest::newRow("plain") << "SG_ S : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX" << plain;
    QTest::newRow("multiplexor") << "SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" ECU"
                                 << " SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" ECU";
    QTest::newRow("multiplexed 2") << "SG_ A m2 : 8|8@1+ (1,0) [0|0] \"\" ECU"
                                   << " SG_ A m2 : 8|8@1+ (1,0) [0|0] \"\" ECU";
    // The value 3 survives, but the trailing M does not, so the line is not written back as it was
    // read.
    QTest::newRow("extended multiplexing mark keeps its value")
        << "SG_ A m3M : 8|8@1+ (1,0) [0|0] \"\" ECU"
        << " SG_ A m3 : 8|8@1+ (1,0) [0|0] \"\" ECU";
    // An m without digits is no multiplexing mark: the name becomes "A m". The written line looks
    // the same either way.
    QTest::newRow("lone m is part of the name") << "SG_ A m : 8|8@1+ (1,0) [0|0] \"\" ECU"
                                                << " SG_ A m : 8|8@1+ (1,0) [0|0] \"\" ECU";
    // After the at sign, 0 means big-endian and 1 little-endian; then - means signed and +
    // unsigned.
    QTest::newRow("big-endian signed") << "SG_ B : 7|12@0- (0.5,-40) [-40|100] \"degC\" A,B"
                                       << " SG_ B : 7|12@0- (0.5,-40) [-40|100] \"degC\" A,B";
    QTest::newRow("space after comma") << "SG_ S : 0|8@1+ (2, 3) [0|0] \"\" X"
                                       << " SG_ S : 0|8@1+ (2,3) [0|0] \"\" X";
    // 0x1p-2 is 1 * 2^-2, which is 0.25, and -0X10 is -16. The writer puts both out in decimal.
    QTest::newRow("plus and hexadecimal factor") << "SG_ S : 0|8@1+ (+0x1p-2,-0X10) [0|0] \"\" X"
                                                 << " SG_ S : 0|8@1+ (0.25,-16) [0|0] \"\" X";
    QTest::newRow("exponent and infinity") << "SG_ S : 0|8@1+ (1E-3,INF) [0|0] \"\" X"
                                           << " SG_ S : 0|8@1+ (0.001,inf) [0|0] \"\" X";
    // Receivers are looked for behind the quoted unit, so without one the X is lost. An empty
    // receiver list is written as Vector__XXX.
    QTest::newRow("no quoted unit: empty unit, no receivers")
        << "SG_ S : 0|8@1+ (1,0) [0|10] X"
        << " SG_ S : 0|8@1+ (1,0) [0|10] \"\" Vector__XXX";
    QTest::newRow("no bracket part") << "SG_ S : 0|8@1+ (1,0) \"V\" X"
                                     << " SG_ S : 0|8@1+ (1,0) [0|0] \"V\" X";
    // The range is optional: without a bracket, or without a bar in it, both limits are 0 and the
    // line still counts.
    QTest::newRow("bracket without bar") << "SG_ S : 0|8@1+ (1,0) [5] \"\" X"
                                         << " SG_ S : 0|8@1+ (1,0) [0|0] \"\" X";
    // Limits are read loosely: "100abc" gives 100, and a limit that is no number gives 0 while the
    // other is kept. Factor and offset below are strict, since a wrong one would falsify every
    // value of the signal.
    QTest::newRow("maximum with trailing letters") << "SG_ S : 0|8@1+ (1,0) [1|100abc] \"\" X"
                                                   << " SG_ S : 0|8@1+ (1,0) [1|100] \"\" X";
    QTest::newRow("minimum not a number") << "SG_ S : 0|8@1+ (1,0) [x|5] \"\" X"
                                          << " SG_ S : 0|8@1+ (1,0) [0|5] \"\" X";
    // Whitespace is removed even inside a name, so "B C" becomes "BC", and the empty entries
    // between the last commas disappear.
    QTest::newRow("receivers lose whitespace") << "SG_ S : 0|8@1+ (1,0) [0|0] \"\" A , B C,,"
                                               << " SG_ S : 0|8@1+ (1,0) [0|0] \"\" A,BC";
    QTest::newRow("unit untrimmed") << "SG_ S : 0|8@1+ (1,0) [0|0] \" m/s \" X"
                                    << " SG_ S : 0|8@1+ (1,0) [0|0] \" m/s \" X";
    // The reader checks just that the numbers fit into 32 bits. A length beyond 64 is refused
    // later by the codec, when the signal is used.
    QTest::newRow("largest start bit and length")
        << "SG_ S : 4294967295|4294967295@1+ (1,0) [0|0] \"\" X"
        << " SG_ S : 4294967295|4294967295@1+ (1,0) [0|0] \"\" X";
    // Two format characters are needed and further ones are passed over; a single one makes the
    // line fail, as a row below shows.
    QTest::newRow("further format characters ignored") << "SG_ S : 0|8@0+x (1,0) [0|0] \"\" X"
                                                       << " SG_ S : 0|8@0+ (1,0) [0|0] \"\" X";

    // From here on the expected text is empty: the line must be refused.
    QTest::newRow("space before comma") << "SG_ S : 0|8@1+ (1 ,0) [0|0] \"\" X"
                                        << "";
    QTest::newRow("factor with trailing letter") << "SG_ S : 0|8@1+ (1x,0) [0|0] \"\" X"
                                                 << "";
    QTest::newRow("factor not a number") << "SG_ S : 0|8@1+ (,0) [0|0] \"\" X"
                                         << "";
    QTest::newRow("no comma in scaling") << "SG_ S : 0|8@1+ (1) [0|0] \"\" X"
                                         << "";
    // 1e999 does not fit a double and is an error, although a spelled-out INF is accepted above.
    QTest::newRow("factor out of range") << "SG_ S : 0|8@1+ (1e999,0) [0|0] \"\" X"
                                         << "";
    QTest::newRow("length zero") << "SG_ S : 0|0@1+ (1,0) [0|0] \"\" X"
                                 << "";
    // Unlike a message, a signal must have a name.
    QTest::newRow("empty name") << "SG_ : 0|8@1+ (1,0) [0|0] \"\" X"
                                << "";
    QTest::newRow("no colon") << "SG_ S 0|8@1+ (1,0) [0|0] \"\" X"
                              << "";
    QTest::newRow("no opening parenthesis") << "SG_ S : 0|8@1+ 1,0) [0|0] \"\" X"
                                            << "";
    QTest::newRow("no closing parenthesis") << "SG_ S : 0|8@1+ (1,0 [0|0] \"\" X"
                                            << "";
    QTest::newRow("format of one character") << "SG_ S : 0|8@1 (1,0) [0|0] \"\" X"
                                             << "";
    // The bar has to stand between start bit and length. The one in [0|0] comes after the at sign
    // and must not be taken for it.
    QTest::newRow("bar after the at sign") << "SG_ S : 0 8@1+ (1,0) [0|0] \"\" X"
                                           << "";
    QTest::newRow("start bit above 32 bits") << "SG_ S : 4294967296|8@1+ (1,0) [0|0] \"\" X"
                                             << "";
    QTest::newRow("length above 32 bits") << "SG_ S : 0|4294967296@1+ (1,0) [0|0] \"\" X"
                                          << "";
    QTest::newRow("multiplexer value above 32 bits")
        << "SG_ S m4294967296 : 0|8@1+ (1,0) [0|0] \"\" X"
        << "";
    // Here m is followed by something other than a number, and the whole line fails; a lone m just
    // becomes part of the name.
    QTest::newRow("multiplexer value not a number") << "SG_ S mux : 0|8@1+ (1,0) [0|0] \"\" X"
                                                    << "";
}

void TestDbcReader::signalLine()
{
    QFETCH(QString, line);
    QFETCH(QString, written);
    const auto signal = parseDbcSignalLine(str(line));
    // An empty expected text stands for failure, so this line checks both outcomes and the one
    // below runs for successes.
    QCOMPARE(signal.has_value(), !written.isEmpty());
    if (signal)
        QCOMPARE(QString::fromStdString(formatDbcSignalLine(*signal)), written);
}

void TestDbcReader::signalLineFields()
{
    // What the written line cannot show.
    auto s = parseDbcSignalLine("SG_ A B m7 : 3|4@0- (1,0) [0|0] \"\" Vector__XXX");
    // Comes before the first use of s, since dereferencing an empty optional is undefined.
    QVERIFY(s);
    QCOMPARE(s->name, std::string("A B"));
    QCOMPARE(s->multiplexing, DbcMultiplexing::Multiplexed);
    QCOMPARE(s->multiplexerValue, 7u);
    QCOMPARE(s->byteOrder, DbcByteOrder::BigEndian);
    QVERIFY(s->isSigned);
    // An empty list would be written in the same way, so it takes the field itself to show that a
    // receiver named in the text is stored.
    QCOMPARE(s->receivers, std::vector<std::string> { "Vector__XXX" });

    s = parseDbcSignalLine("SG_ N : 0|8@1+ (nan,-0.0) [-inf|1.5] \"\" X");
    QVERIFY(s);
    // NaN is unequal to itself and -0.0 equals 0.0, so neither can be checked by a plain
    // comparison.
    QVERIFY(std::isnan(s->factor));
    QVERIFY(std::signbit(s->offset));
    QVERIFY(std::isinf(s->minimum) && s->minimum < 0);
    QCOMPARE(s->maximum, 1.5);
    // Float type and comment come from other lines of the text, so a signal line alone must leave
    // them unset.
    QVERIFY(!s->isFloat);
    QCOMPARE(s->comment, std::string());
}

void TestDbcReader::valueList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("pairs");

    QTest::newRow("two pairs") << "0 \"Off\" 1 \"On\"" << true << "0=Off 1=On";
    QTest::newRow("empty") << "" << true << "";
    // Quotes end a number and a number may follow a quote directly, so no blank is needed between
    // the parts.
    QTest::newRow("glued quotes, negative, plus")
        << "-1\"Neg\"+2 \"Pos\"  " << true << "-1=Neg 2=Pos";
    QTest::newRow("text with blanks and semicolon") << "3 \" a; b \"" << true << "3= a; b ";
    QTest::newRow("unterminated text runs to the end") << "4 \"open" << true << "4=open";
    QTest::newRow("64-bit limits") << "-9223372036854775808 \"min\" 9223372036854775807 \"max\""
                                   << true << "-9223372036854775808=min 9223372036854775807=max";
    // Pairs read before the fault stay in the list although the call reports failure. The
    // whole-text tests rely on this: a bad pair does not discard the good ones before it.
    QTest::newRow("second value not a number") << "0 \"A\" x \"B\"" << false << "0=A";
    // 2^63 is one past the largest signed 64-bit value.
    QTest::newRow("value beyond 64 bits") << "9223372036854775808 \"A\"" << false << "";
    QTest::newRow("value with trailing letters") << "1a \"A\"" << false << "";
    QTest::newRow("no text") << "0 \"A\" 1" << false << "0=A";
    QTest::newRow("quote without value") << "\"A\"" << false << "";
}

void TestDbcReader::valueList()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, pairs);
    // The list starts with an entry of its own to prove that pairs are appended and existing ones
    // kept. That lets several VAL_ lines add to the same signal.
    std::vector<DbcValueDescription> values { { 9, "kept" } };
    QCOMPARE(parseDbcValueList(str(text), values), ok);
    QCOMPARE(values.front().text, std::string("kept"));
    QStringList got;
    // Starts at 1 to leave out the entry put in beforehand.
    for (std::size_t i = 1; i < values.size(); ++i)
        got << QString::number(values[i].value) + "=" + QString::fromStdString(values[i].text);
    QCOMPARE(got.join(' '), pairs);
}

void TestDbcReader::lineHelpers()
{
    QVERIFY(isDbcMessageLine("BO_ 1 A: 8"));
    // The number may follow the keyword without a blank, and its sign is enough to begin it.
    QVERIFY(isDbcMessageLine("BO_-1 A: 8"));
    QVERIFY(!isDbcMessageLine("BO_ A: 8"));
    QVERIFY(!isDbcMessageLine("BO_"));
    // BO_TX_BU_ begins with the same letters but is a keyword of its own, so the prefix alone does
    // not decide.
    QVERIFY(!isDbcMessageLine("BO_TX_BU_ 1 : A;"));
    // This test asks for little more than the prefix, a bar and an at sign. Whether the line can
    // really be read is left to parseDbcSignalLine, whose failure is then an error in both modes.
    QVERIFY(isDbcSignalLine("SG_|@"));
    QVERIFY(!isDbcSignalLine("SG_ S : 0 8 1"));
    QVERIFY(!isDbcSignalLine("SG"));
    QVERIFY(isSkippedDbcKeyword("BA_DEF_ \"x\" INT 0 1;"));
    // Begins like a signal line, so the longer keyword has to be told apart from SG_.
    QVERIFY(isSkippedDbcKeyword("SG_MUL_VAL_ 1 A B 1-1;"));
    QVERIFY(isSkippedDbcKeyword("BS_: 500"));
    // A blank before the colon makes it an unknown line: lenient mode passes over it, and strict
    // mode reports it.
    QVERIFY(!isSkippedDbcKeyword("BS_ :"));
    QVERIFY(!isSkippedDbcKeyword("SG_ S : 0|8@1+"));
    // Value tables are read, not skipped.
    QVERIFY(!isSkippedDbcKeyword("VAL_TABLE_ T 0 \"a\";"));
}

// Whole texts in lenient mode, and what each line kind leaves in the document.
void TestDbcReader::document_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString m = QString::fromLatin1(sampleMessage);
    QTest::newRow("version, nodes") << "VERSION \"1.2\"\nBU_: A B\nBU_ : C\n"
                                    << "version=1.2|node=A|node=B|node=C";
    // Without quotes the rest of the line is the version, blanks included.
    QTest::newRow("later version wins, unquoted kept") << "VERSION \"a\"\nVERSION b c\n"
                                                       << "version=b c";
    QTest::newRow("database comment") << m + "CM_ \"about\";\n"
                                      << "comment=about|BO 100 M|SG S";
    QTest::newRow("message comment, second wins")
        << m + "CM_ BO_ 100 \"one\";\nCM_ BO_ 100 \"two\";\n"
        << "BO 100 M comment=two|SG S";
    QTest::newRow("signal comment") << m + "CM_ SG_ 100 S \"sig\";\n"
                                    << "BO 100 M|SG S comment=sig";
    // The backslash stays in the stored comment: escapes are not resolved.
    QTest::newRow("comment keeps inner quote and escape") << m + "CM_ SG_ 100 S \"a \\\" b\";\n"
                                                          << "BO 100 M|SG S comment=a \\\" b";
    // The quote on the first comment line stays open, so the comment is dropped and the lines up
    // to the closing quote are passed over. BU_ after it is read again.
    QTest::newRow("multi-line comment stores nothing and skips its tail")
        << m + "CM_ SG_ 100 S \"first\nsecond\";\nBU_: N\n"
        << "node=N|BO 100 M|SG S";
    QTest::newRow("node comment and unknown targets ignored")
        << m + "CM_ BU_ E \"n\";\nCM_ BO_ 101 \"x\";\nCM_ SG_ 100 T \"x\";\nCM_ XX 1 \"x\";\n"
        << "BO 100 M|SG S";
    QTest::newRow("bare CM_ ignored") << m + "CM_\n"
                                      << "BO 100 M|SG S";
    QTest::newRow("value descriptions append across lines")
        << m + "VAL_ 100 S 0 \"a\" 1 \"b\";\nVAL_ 100 S 2 \"c\";\n"
        << "BO 100 M|SG S 0=a 1=b 2=c";
    QTest::newRow("value description stops at bad value") << m + "VAL_ 100 S 0 \"a\" x \"b\";\n"
                                                          << "BO 100 M|SG S 0=a";
    QTest::newRow("value description for environment variable ignored")
        << m + "VAL_ EnvVar 0 \"a\";\n"
        << "BO 100 M|SG S";
    // The second blank leaves the signal name empty, and no signal goes by that name.
    QTest::newRow("value description with double blank matches nothing")
        << m + "VAL_ 100  S 0 \"a\";\n"
        << "BO 100 M|SG S";
    QTest::newRow("value table") << "VAL_TABLE_ T 0 \"a\" 1 \"b\";\n"
                                 << "table T: 0=a 1=b";
    // The BU_ line is there to give the text some content; otherwise the read would fail with
    // nothing found.
    QTest::newRow("value table without pairs adds nothing") << "BU_: A\nVAL_TABLE_ T;\n"
                                                            << "node=A";
    QTest::newRow("value table with bad pair keeps the read ones") << "VAL_TABLE_ T 0 \"a\" b;\n"
                                                                   << "table T: 0=a";
    // Types 1 and 2 both set the float flag. U gets 2 and then 0, which takes the flag away again.
    QTest::newRow("value type with and without colon, type 0 clears") << m
            + " SG_ U : 8|8@1+ (1,0) [0|0] \"\" X\nSIG_VALTYPE_ 100 S : 1;\n"
              "SIG_VALTYPE_ 100 U 2;\nSIG_VALTYPE_ 100 U : 0;\n"
                                                                      << "BO 100 M|SG S float|SG U";
    QTest::newRow("type reference with colon") << m + "SIG_TYPE_REF_ 100 S : Temp;\n"
                                               << "BO 100 M|SG S type=Temp";
    QTest::newRow("type reference without colon") << m + "SIG_TYPE_REF_ 100 S Temp;\n"
                                                  << "BO 100 M|SG S type=Temp";
    // 2147483905 is 2^31 + 257, so the stored id is 257. Neither group has a message in the text,
    // and both are kept.
    QTest::newRow("signal group without its message")
        << "BU_: A\nSIG_GROUP_ 2147483905 G 3 : X Y;\nSIG_GROUP_ 7 H 1 :;\n"
        << "node=A|group 257 G x3: X Y|group 7 H x1:";
    // The three lines lack the repetition count, give it as a letter, and lack the colon.
    QTest::newRow("bad signal group ignored")
        << "BU_: A\nSIG_GROUP_ 1 G : X;\nSIG_GROUP_ 1 G x : X;\nSIG_GROUP_ 1 G 1 X;\n"
        << "node=A";
    // The first message with id 5 has no signal S, so these lines must go on searching through the
    // later ones.
    QTest::newRow("same id twice: value type and type reference reach the second")
        << "BO_ 5 A: 8 E\nBO_ 5 B: 8 E\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n"
           "SIG_VALTYPE_ 5 S : 1;\nSIG_TYPE_REF_ 5 S : T;\n"
        << "BO 5 A|BO 5 B|SG S float type=T";
    // Comments and value descriptions stop at the first message with the id, which has no S here,
    // and are lost.
    QTest::newRow("same id twice: comment and value description do not")
        << "BO_ 5 A: 8 E\nBO_ 5 B: 8 E\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n"
           "CM_ SG_ 5 S \"c\";\nVAL_ 5 S 1 \"v\";\n"
        << "BO 5 A|BO 5 B|SG S";
    // 2566844926 with the mark and 419361278 without it are the same id once reduced to 29 bits,
    // so either form finds the message.
    QTest::newRow("extended id on attach lines")
        << "BO_ 2566844926 E: 8 X\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n"
           "CM_ SG_ 2566844926 S \"c\";\nVAL_ 419361278 S 1 \"v\";\n"
        << "BO 419361278x E|SG S comment=c 1=v";
    // "BO_ X" has no number, so it does not count as a message line and M stays the current
    // message; T is added to it.
    QTest::newRow("lenient: bad BO_ ignored, signals go to the message before")
        << m + "BO_ X: 8 E\n SG_ T : 8|8@1+ (1,0) [0|0] \"\" X\n"
        << "BO 100 M|SG S|SG T";
    QTest::newRow("skipped keywords, indented lines and comments")
        << "VERSION \"\"\n\nNS_ :\n    CM_\n    BA_\n\nBS_:\nBS_ :\n// BU_: no\nBU_: A\n"
           "  BU_: indented\nBO_TX_BU_ 1 : A;\nSG_MUL_VAL_ 1 S M 0-0;\nEV_ x: 0;\nxyz\n"
        << "node=A";
    // The BA_ line holds three quotes, an odd number, so a text is left open. The indented line
    // has none and is swallowed; the single quote in the next line closes the text.
    QTest::newRow("attribute with open quote skips to the next odd line")
        << "BU_: A\nBA_ \"x\" BO_ 1 \"multi\n BU_: B\nline\" 3;\nBU_: C\n"
        << "node=A|node=C";
    QTest::newRow("quoted text open at the end") << "BU_: A\nCM_ \"never closed\n"
                                                 << "node=A";
    // If the quote in the comment line counted, the text would seem to end there and not at b".
    QTest::newRow("empty and comment lines inside quoted text are not counted")
        << "BU_: A\nCM_ \"a\n\n// \"\nb\";\nBU_: B\n"
        << "node=A|node=B";
    QTest::newRow("CR LF line ends")
        << "VERSION \"v\"\r\nBU_: A\r\nBO_ 1 M: 8 E\r\n SG_ S : 0|8@1+ (1,0) [0|0] \"u\" X\r\n"
           "CM_ SG_ 1 S \"c\";\r\nVAL_ 1 S 0 \"z\";\r\n"
        << "version=v|node=A|BO 1 M|SG S comment=c 0=z";
}

void TestDbcReader::document()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Recognizable contents: a successful read must leave the error object alone.
    DbcParseError error { "untouched", 42 };
    // The overload without a mode argument reads leniently.
    const auto db = parseDbc(str(text), &error);
    QVERIFY2(db, error.message.c_str());
    QCOMPARE(QString::fromStdString(describe(*db)), expected);
    QCOMPARE(error, (DbcParseError { "untouched", 42 }));
}

void TestDbcReader::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("message"); // empty: the read succeeds
    QTest::addColumn<int>("line");

    const QString m = QString::fromLatin1(sampleMessage);
    // Each case runs in both modes with the mode in its row name. Where the modes differ, the
    // lenient message is empty, which stands for success, and the line column is then ignored.
    // When nothing is found, the line reported is the last one of the text: 4 for four lines of
    // comments and blanks, 0 for an empty text.
    for (const bool strict : { false, true }) {
        const char *mode = strict ? "strict: " : "lenient: ";
        // Returns a pointer because auto would turn the reference from newRow into a copy; the
        // rows must be written into the entry itself.
        const auto row = [&](const char *name) {
            return &QTest::newRow((QByteArray(mode) + name).constData());
        };
        *row("empty text") << "" << strict << "no DBC content found" << 0;
        *row("comment and empty lines only") << "// one\n\n  \n// four\n"
                                             << strict << "no DBC content found" << 4;
        *row("empty version only") << "VERSION \"\"" << strict << "no DBC content found" << 1;
        *row("comments and groups do not count") << "CM_ \"x\";\nSIG_GROUP_ 1 G 1 : A;\n"
                                                 << strict << "no DBC content found" << 2;
        *row("malformed message line") << "BU_: A\n\nBO_ 1 M 8\n"
                                       << strict << "failed to parse message line" << 3;
        *row("dlc too large") << "BO_ 1 M: 300 E\n"
                              << strict << "failed to parse message line" << 1;
        *row("signal before any message") << "BU_: A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                          << strict << "signal defined before any message" << 2;
        *row("malformed signal line") << m + " SG_ T : 0|0@1+ (1,0) [0|0] \"\" X\n"
                                      << strict << "failed to parse signal line" << 3;
        *row("start bit too large") << m + " SG_ T : 4294967296|1@1+ (1,0) [0|0] \"\" X\n"
                                    << strict << "failed to parse signal line" << 3;
        *row("CR LF keeps line numbers") << "BU_: A\r\n\r\nBO_ 1 M\r\n"
                                         << strict << "failed to parse message line" << 3;
        *row("the first error ends the read") << "BO_ 1 :\nBO_ 2 :\n"
                                              << strict << "failed to parse message line" << 1;
        *row("unrecognized BO_") << m + "BO_ X: 8 E\n"
                                 << strict << (strict ? "unrecognized BO_ line" : "") << 3;
        *row("unrecognized SG_") << m + "SG_ S : 0 8\n"
                                 << strict << (strict ? "unrecognized SG_ line" : "") << 3;
        *row("bit timing with blank before colon")
            << m + "BS_ :\n"
            << strict << (strict ? "unrecognized DBC line" : "") << 3;
        *row("unknown keyword") << m + "\nFOO bar\n"
                                << strict << (strict ? "unrecognized DBC line" : "") << 4;
        *row("malformed attach lines never fail") << m
                + "CM_ SG_ x\nVAL_ x;\nVAL_TABLE_ ;\nSIG_VALTYPE_ ;\nSIG_GROUP_ ;\n"
                  "SIG_TYPE_REF_ ;\n" << strict << ""
                                                  << 0;
    }
}

void TestDbcReader::errors()
{
    QFETCH(QString, text);
    QFETCH(bool, strict);
    QFETCH(QString, message);
    QFETCH(int, line);
    // -5 cannot be a line number, so any write to it on success would show.
    DbcParseError error { "untouched", -5 };
    const auto db = parseDbc(str(text), strict, &error);
    if (message.isEmpty()) {
        QVERIFY2(db, error.message.c_str());
        // Success in strict mode, too, must not touch the error object.
        QCOMPARE(error.line, -5);
        return;
    }
    QVERIFY(!db);
    QCOMPARE(QString::fromStdString(error.message), message);
    QCOMPARE(error.line, line);
    // A null destination is allowed.
    QVERIFY(!parseDbc(str(text), strict, nullptr));
}

void TestDbcReader::failedReadLeavesNoDocument()
{
    // Content before the error does not come back.
    DbcParseError error;
    // "BO_ 2 broken" begins with a number and so counts as a message line, but it has no colon. It
    // fails even in lenient mode, after a good message has been read.
    QVERIFY(!parseDbc(std::string(sampleMessage) + "BO_ 2 broken\n", &error));
    QCOMPARE(error.line, 3);
    // The default mode is lenient.
    QVERIFY(parseDbc(std::string(sampleMessage) + "garbage\n"));
    // The same text that just passed is refused once strict is given.
    QVERIFY(!parseDbc(std::string(sampleMessage) + "garbage\n", true, nullptr));
}

// The C library's number functions follow the process locale. With a decimal comma, a reader or
// writer built on them would cut 0.25 down to 0, so both are run under such a locale.
void TestDbcReader::numbersIgnoreLocale()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The locale is compiled into the temporary folder, so the test does not depend on which ones
    // are installed.
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    { QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                      QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8")) });
    // The exit code is not looked at; a normal end and an existing result are enough, and
    // setlocale has the last word below.
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit
        || !QFileInfo::exists(dir.filePath(QStringLiteral("de_DE.UTF-8"))))
        QSKIP("cannot build a decimal-comma locale here");
    // LOCPATH tells glibc where to look for locales. It is needed just for the next call and is
    // then removed, so that it does not affect later lookups.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    qunsetenv("LOCPATH");
    // A failed setlocale changes nothing, so there is no locale to restore before skipping.
    if (!set)
        QSKIP("decimal-comma locale not accepted");
    const double plain = std::strtod("2.5", nullptr);
    const auto signal = parseDbcSignalLine("SG_ S : 0|8@1+ (0.25,-1.5) [-2.75|1e3] \"\" X");
    // Reading and writing both have to happen before the locale is reset below. The fallback to an
    // empty string delays a failed parse until the checks.
    const std::string written = signal ? formatDbcSignalLine(*signal) : std::string();
    // Comes before the first QCOMPARE: a failing check returns at once and would leave the comma
    // locale in force for the tests that follow.
    std::setlocale(LC_ALL, "C");
    QCOMPARE(plain, 2.0); // the fixture works: the C library now stops at the point
    QVERIFY(signal);
    QCOMPARE(signal->factor, 0.25);
    QCOMPARE(signal->minimum, -2.75);
    // 1e3 is read as 1000 and written without an exponent, and the points have not become commas.
    QCOMPARE(written, std::string(" SG_ S : 0|8@1+ (0.25,-1.5) [-2.75|1000] \"\" X"));
}

void TestDbcReader::loadFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("crlf.dbc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // FOO is the fifth line: lenient reading passes over it, while strict reading below reports it
    // with that number.
    file.write("VERSION \"v\"\r\nBO_ 1 M: 8 E\r\n SG_ S : 0|8@1+ (1,0) [0|0] \"u\" X\r\n"
               "CM_ SG_ 1 S \"c\";\r\nFOO\r\n");
    // The contents must be on disk before the path is opened again.
    file.close();

    DbcParseError error { "untouched", 9 };
    const auto db = loadDbcFile(str(path), &error);
    QVERIFY2(db, error.message.c_str());
    QCOMPARE(QString::fromStdString(describe(*db)),
             QStringLiteral("version=v|BO 1 M|SG S comment=c"));
    // The unit does not appear in describe(), so it is checked on its own.
    QCOMPARE(db->messages[0].signals[0].unit, std::string("u"));
    QCOMPARE(error.line, 9);

    // The same file fails in strict mode, and this time the error object is overwritten in full.
    QVERIFY(!loadDbcFile(str(path), true, &error));
    QCOMPARE(error, (DbcParseError { "unrecognized DBC line", 5 }));
}

void TestDbcReader::loadFileErrors()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    DbcParseError error;
    const std::string missing = str(dir.filePath(QStringLiteral("missing.dbc")));
    QVERIFY(!loadDbcFile(missing, &error));
    QCOMPARE(error, (DbcParseError { "failed to open file: " + missing, 0 }));

    const std::string folder = str(dir.path());
    // A folder can exist and still not be read as a file; it gives the same message as a missing
    // one.
    QVERIFY(!loadDbcFile(folder, &error));
    QCOMPARE(error, (DbcParseError { "failed to open file: " + folder, 0 }));

    // Just over the cap: refused before it is read (the file is sparse, so this costs nothing).
    const QString big = dir.filePath(QStringLiteral("big.dbc"));
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A readable message at the start makes sure the refusal comes from the size and not from
    // missing content.
    QVERIFY(file.write(sampleMessage));
    // One byte past the limit, the smallest size that has to be refused.
    QVERIFY(file.resize(qint64(maxDbcFileSize) + 1));
    file.close();
    // Cleared so that nothing left from the failures above can stand in for the new error.
    error = {};
    QVERIFY(!loadDbcFile(str(big), &error));
    QCOMPARE(error, (DbcParseError { "file too large: " + str(big), 0 }));

    const QString empty = dir.filePath(QStringLiteral("empty.dbc"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement, leaving it with no bytes.
    QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
    QVERIFY(!loadDbcFile(str(empty), &error));
    // An empty file opens without trouble and then fails like an empty text, without the path in
    // the message.
    QCOMPARE(error, (DbcParseError { "no DBC content found", 0 }));
}

// No window system is needed to run these tests. The include below brings in the meta-object code
// for the class defined in this source file.
QTEST_GUILESS_MAIN(TestDbcReader)
#include "tst_dbcreader.moc"
