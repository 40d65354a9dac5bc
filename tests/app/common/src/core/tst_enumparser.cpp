/*
 * Checks the reader and writer for enum texts, which come either as a JSON array or as number=name
 * pairs split by semicolons. The main table sends a text through detection and the matching
 * reader, and compares both the entries and whether a warning appeared. Further tests call the
 * detectors, the two readers, the blank handling and the writers directly. A reader called
 * directly skips bad pieces that make detection refuse the whole text, so the two routes can give
 * different results.
 */
#include "enumparser.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(QList<EnumEntry>)

namespace {

EnumEntry entry(int value, const QString &name, const QString &description = {},
                const QString &shortName = {})
{
    EnumEntry e;
    e.value = value;
    e.name = name;
    e.description = description;
    e.shortName = shortName;
    return e;
}

// Turns a list into one line of text, so a failed comparison prints both lists in full. Order and
// all four fields count.
QString describe(const QList<EnumEntry> &entries)
{
    QStringList parts;
    // The three strings go in through one arg call, which replaces them in a single pass. A
    // percent sign inside a name is therefore not taken for a placeholder.
    for (const EnumEntry &e : entries)
        parts
            << QStringLiteral("(%1,%2,%3,%4)").arg(e.value).arg(e.name, e.description, e.shortName);
    return parts.join(QLatin1Char(' '));
}

// Only the fixed start of the message. The quoted text that follows differs from row to row.
const char *detectWarning = "EnumParser: Unable to detect format for enum text:";

} // namespace

class TestEnumParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<EnumEntry>>("expected");
        QTest::addColumn<bool>("warns");

        QTest::newRow("empty") << QString() << QList<EnumEntry> {} << false;
        // Blanks alone are an unknown format and give a warning, whereas the empty text above is
        // accepted silently as an empty list.
        QTest::newRow("blanks only") << QStringLiteral("   ") << QList<EnumEntry> {} << true;
        QTest::newRow("compact") << QStringLiteral("0=Off;1=On")
                                 << QList<EnumEntry> { entry(0, "Off"), entry(1, "On") } << false;
        QTest::newRow("spaced, final semicolon")
            << QStringLiteral("0 = Off ; 1 = On ;")
            << QList<EnumEntry> { entry(0, "Off"), entry(1, "On") } << false;
        // A comma does not separate pairs. It turns into a blank, and since the split is at the
        // first equals sign, the rest becomes the name "Off 1=On".
        QTest::newRow("comma is a blank")
            << QStringLiteral("0=Off,1=On") << QList<EnumEntry> { entry(0, "Off 1=On") } << false;
        // The pieces "=x" and "abc=y" have no number, and they make the whole text fail, including
        // the good pairs 0 and 3.
        QTest::newRow("pair without digits fails detection")
            << QStringLiteral("0=Off;=x;abc=y;2=;3=Three") << QList<EnumEntry> {} << true;
        QTest::newRow("two pairs, final semicolon")
            << QStringLiteral("0=Off;3=Three;")
            << QList<EnumEntry> { entry(0, "Off"), entry(3, "Three") } << false;
        // A number with nothing after the equals sign passes detection, unlike the row above with
        // missing digits. Only that pair is dropped.
        QTest::newRow("empty name dropped")
            << QStringLiteral("0=Off;2=") << QList<EnumEntry> { entry(0, "Off") } << false;
        // The first separator is a backslash followed by the letter n as two characters, the
        // second is a real line break. Both must be accepted, as well as the tab and the carriage
        // return.
        QTest::newRow("multi-line list")
            << QStringLiteral("0=Idle;\\n1=Cranking;\n2=\tRunning\r\n")
            << QList<EnumEntry> { entry(0, "Idle"), entry(1, "Cranking"), entry(2, "Running") }
            << false;
        QTest::newRow("name keeps inner spacing")
            << QStringLiteral("1=Pit  Limiter") << QList<EnumEntry> { entry(1, "Pit  Limiter") }
            << false;
        QTest::newRow("no-break space before equals")
            << QStringLiteral("4\u00A0=Four") << QList<EnumEntry> { entry(4, "Four") } << false;
        QTest::newRow("json full element")
            << QStringLiteral(
                   R"([{"value":2,"name":"Wet","shortName":"W","description":"Rain tyres"}])")
            << QList<EnumEntry> { entry(2, "Wet", "Rain tyres", "W") } << false;
        // Refused one by one: a fraction, a negative number, a number given as text, a missing
        // name, an empty name, and two elements that are not objects. The list stays valid, so no
        // warning is due.
        QTest::newRow("json bad elements skipped")
            << QStringLiteral(R"( [{"value":1.5,"name":"a"},{"value":-3,"name":"b"},
                {"value":"4","name":"c"},{"value":5},{"value":6,"name":""},7,"x",
                {"value":8,"name":"Eight"}] )")
            << QList<EnumEntry> { entry(8, "Eight") } << false;
        QTest::newRow("json object is not an array")
            << QStringLiteral(R"({"value":1})") << QList<EnumEntry> {} << true;
        QTest::newRow("broken json array")
            << QStringLiteral("[0=Off") << QList<EnumEntry> {} << true;
        QTest::newRow("json wins over key-value")
            << QStringLiteral("[]") << QList<EnumEntry> {} << false;
        // 4294967295 is 2^32 - 1, which has the same 32 bits as -1 in an int. The writer turns it
        // back, see writers.
        QTest::newRow("large number keeps its 32 bits")
            << QStringLiteral("4294967295=All") << QList<EnumEntry> { entry(-1, "All") } << false;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QList<EnumEntry>, expected);
        QFETCH(bool, warns);
        // Expectations must be set before parse runs. A row marked as warning fails if the message
        // does not come, and the line after makes any other warning fail the row.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(detectWarning)));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QList<EnumEntry> actual = EnumParser::parse(text);
        QCOMPARE(describe(actual), describe(expected));
    }

    void warningQuotesTheOriginalText()
    {
        // The text is quoted as given, before the no-break space became a blank.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^EnumParser: Unable to detect format for enum "
                                              "text: \"no(\u00A0|\\\\u00[aA]0)enum\"$")));
        // The pattern accepts the no-break space either as the character itself or as its escape,
        // because quoted debug output may show it in either form.
        QVERIFY(EnumParser::parse(QStringLiteral("no\u00A0enum")).isEmpty());
    }

    void keyValueReaderSkipsBadPieces()
    {
        // Only two pieces survive: "5=a=b" is split at its first equals sign, and " 6 = Six "
        // loses its outer blanks. The others lack an equals sign, a plain unsigned number or a
        // name.
        const auto entries = EnumParser::parseKeyValueList(
            QStringLiteral("noequals;=first;x=word;-2=neg;3=;5=a=b;; 6 = Six "));
        QCOMPARE(describe(entries), describe({ entry(5, "a=b"), entry(6, "Six") }));
    }

    void jsonReaderRejectsNonArray()
    {
        // Reached only by calling the reader directly. Through parse the same kind of text already
        // fails detection and gives a different warning.
        QTest::ignoreMessage(QtWarningMsg, "EnumParser: JSON enum is not an array");
        QVERIFY(EnumParser::parseJson(QStringLiteral(R"({"value":1,"name":"x"})")).isEmpty());
    }

    void detection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("keyValue");
        QTest::newRow("array") << "  [1, 2] " << true << false;
        QTest::newRow("object") << "{}" << false << false;
        QTest::newRow("broken array") << "[" << false << false;
        QTest::newRow("pairs") << "0=A; 1=B;" << false << true;
        QTest::newRow("pairs over lines") << "0=A;\n 1=B" << false << true;
        // A pair somewhere in the text is not enough, the text has to begin with one.
        QTest::newRow("leading text") << "x 0=A" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void detection()
    {
        QFETCH(QString, text);
        QFETCH(bool, json);
        QFETCH(bool, keyValue);
        QCOMPARE(EnumParser::isJsonArray(text), json);
        QCOMPARE(EnumParser::isKeyValueList(text), keyValue);
    }

    void normaliseSpaces()
    {
        const QString in = QStringLiteral("a\u000Bb\u000Cc\u00A0d\u2003e\tf\ng\rh i");
        const QString out = EnumParser::normaliseSpaces(in);
        // Equal length shows that each character is replaced one for one and runs are not merged.
        // Tab, line feed and carriage return stay as they are.
        QCOMPARE(out.size(), in.size());
        QCOMPARE(out, QStringLiteral("a b c d e\tf\ng\rh i"));
    }

    void parseToMapKeepsLast()
    {
        // The later pair for 1 replaces the earlier one in the map, while the list from parse
        // keeps both, as the last line checks.
        const QMap<int, QString> map = EnumParser::parseToMap(QStringLiteral("1=A;1=B;0=Z"));
        QCOMPARE(map.size(), 2);
        QCOMPARE(map.value(1), QStringLiteral("B"));
        QCOMPARE(map.firstKey(), 0);
        QCOMPARE(EnumParser::parse(QStringLiteral("1=A;1=B")).size(), 2);
    }

    void writers()
    {
        const QList<EnumEntry> entries { entry(0, "Off"), entry(1, "On") };
        QCOMPARE(EnumParser::toKeyValueList(entries), QStringLiteral("0=Off;1=On"));
        // A negative value is written as its unsigned 32-bit form, because the key-value reader
        // refuses a minus sign. Written as -1 it would be lost on reading.
        QCOMPARE(EnumParser::toKeyValueList({ entry(-1, "All") }),
                 QStringLiteral("4294967295=All"));
        QCOMPARE(EnumParser::toKeyValueList({}), QString());
        // Empty description and short name are left out. QJsonObject sorts its keys, so name comes
        // before value.
        QCOMPARE(EnumParser::toJson({ entry(0, "Off") }),
                 QStringLiteral(R"([{"name":"Off","value":0}])"));

        const QList<EnumEntry> rich { entry(3, "Three", "the third", "3rd"), entry(4, "Four") };
        const QString json = EnumParser::toJson(rich);
        QVERIFY(!json.contains(QLatin1Char('\n')));
        QCOMPARE(describe(EnumParser::parse(json)), describe(rich));
        // The plain entries are used here, since the key-value form carries only number and name.
        // The rich ones would lose their other fields.
        QCOMPARE(describe(EnumParser::parse(EnumParser::toKeyValueList(entries))),
                 describe(entries));
    }
};

QTEST_GUILESS_MAIN(TestEnumParser)
#include "tst_enumparser.moc"
