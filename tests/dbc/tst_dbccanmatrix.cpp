/*
 * Cross-checks the DBC reader and writer against canmatrix by bringing both sides to the same JSON
 * shape and reporting the first place where they differ. One side comes from our parser through
 * toJson, the other from a Python script run as a child process. The tests cover reading the
 * original files, canmatrix reading our output, our reader on canconvert output, and a round trip
 * through our own code. Known differences are evened out by helpers beforehand, and where these
 * return a count it is compared with an exact number, so that a new deviation cannot slip through
 * as a known one.
 */
#include "dbcreader.h"
#include "dbcwriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

// Qt's `signals` keyword would swallow the DbcMessage field of that name.
#undef signals

using namespace zk::dbc;

// Our reader and writer beside canmatrix, an independent reader and writer from Debian, on the
// two real DBC files that its package ships. The packages are test dependencies: when they are
// missing the comparison fails, it does not skip.

namespace {

// Placeholder that stands for "no node" in a DBC file. toJson drops it from receiver lists and
// turns it into an empty transmitter, so both sides express "none" in the same way.
const QString noNode = QStringLiteral("Vector__XXX");

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Turns the path macros, which are plain C strings set at compile time, into QString.
QString realFile(const char *which)
{
    return QString::fromUtf8(which);
}

// As canmatrix_dump.py writes numbers: JSON has no infinity or NaN.
QJsonValue number(double v)
{
    // Finite values stay JSON numbers. The others become strings, which is what
    // applyKnownDifferences later looks for.
    if (std::isfinite(v))
        return v;
    return std::isnan(v) ? QStringLiteral("nan")
        : v > 0          ? QStringLiteral("inf")
                         : QStringLiteral("-inf");
}

QJsonArray nodeList(const std::vector<std::string> &names)
{
    QJsonArray out;
    for (const std::string &n : names) {
        if (q(n) != noNode)
            out.append(q(n));
    }
    return out;
}

// The same JSON as canmatrix_dump.py prints, built from our document.
QJsonObject toJson(const DbcDatabase &db)
{
    QJsonArray messages;
    for (const DbcMessage &m : db.messages) {
        QJsonArray signalList;
        for (const DbcSignal &s : m.signals) {
            QJsonArray values;
            for (const DbcValueDescription &v : s.valueDescriptions)
                values.append(QJsonArray { qint64(v.value), q(v.text) });
            signalList.append(QJsonObject {
                { "name", q(s.name) },
                { "multiplexing", int(s.multiplexing) },
                { "multiplexerValue", qint64(s.multiplexerValue) },
                { "startBit", qint64(s.startBit) },
                { "length", qint64(s.length) },
                { "byteOrder", int(s.byteOrder) },
                { "isSigned", s.isSigned },
                { "factor", number(s.factor) },
                { "offset", number(s.offset) },
                { "minimum", number(s.minimum) },
                { "maximum", number(s.maximum) },
                { "unit", q(s.unit) },
                { "receivers", nodeList(s.receivers) },
                { "comment", q(s.comment) },
                { "valueDescriptions", values },
                { "isFloat", s.isFloat },
            });
        }
        messages.append(QJsonObject {
            { "id", qint64(m.id) },
            { "extended", m.extended },
            { "name", q(m.name) },
            { "dlc", int(m.dlc) },
            { "transmitter", q(m.transmitter) == noNode ? QString() : q(m.transmitter) },
            { "comment", q(m.comment) },
            { "signals", signalList },
        });
    }
    return QJsonObject { { "messages", messages } };
}

// Where we differ from canmatrix on purpose. A minimum or maximum beyond the double range
// (j1939.dbc has [0|4.4...E+481]) does not convert, so we keep 0; canmatrix reads infinity.
// Returns how many exceptions were applied to `theirs`.
int applyKnownDifferences(const QJsonObject &ours, QJsonObject &theirs)
{
    int applied = 0;
    QJsonArray theirMessages = theirs.value("messages").toArray();
    const QJsonArray ourMessages = ours.value("messages").toArray();
    // Pairs entries by position and stops at the shorter list. A difference in length is left for
    // firstDifference to report.
    for (qsizetype m = 0; m < std::min(theirMessages.size(), ourMessages.size()); ++m) {
        QJsonObject theirMessage = theirMessages[m].toObject();
        QJsonArray theirSignals = theirMessage.value("signals").toArray();
        const QJsonArray ourSignals = ourMessages[m].toObject().value("signals").toArray();
        for (qsizetype i = 0; i < std::min(theirSignals.size(), ourSignals.size()); ++i) {
            QJsonObject theirSignal = theirSignals[i].toObject();
            const QJsonObject ourSignal = ourSignals[i].toObject();
            for (const char *key : { "minimum", "maximum" }) {
                // toString() gives an empty string for a JSON number, so ordinary limits fall
                // through and just the textual infinities are considered.
                const QString text = theirSignal.value(key).toString();
                // Both sides must show the expected pattern. An infinity opposite anything but 0
                // is left in place and surfaces as a real difference.
                if ((text == "inf" || text == "-inf") && ourSignal.value(key) == QJsonValue(0.0)) {
                    theirSignal[key] = 0.0;
                    ++applied;
                }
            }
            // toObject() and toArray() return copies, so each changed level has to be put back
            // into its parent: the signal here, then the signal list, the message and finally the
            // message list.
            theirSignals[i] = theirSignal;
        }
        theirMessage["signals"] = theirSignals;
        theirMessages[m] = theirMessage;
    }
    theirs["messages"] = theirMessages;
    return applied;
}

// A document as our writer and reader bring it back: numbers keep 12 significant digits
// (j1939.dbc has a maximum of 72057594037927935) and an empty node list is written as the
// placeholder node, which reads back as a node.
DbcDatabase asWritten(DbcDatabase db)
{
    if (db.nodes.empty())
        db.nodes = { "Vector__XXX" };
    for (DbcMessage &m : db.messages) {
        for (DbcSignal &s : m.signals) {
            // Each signal is formatted and parsed again, so the expected values carry exactly the
            // writer's rounding. 72057594037927935, for example, becomes 7.20575940379e16. Names,
            // bit positions and texts are not taken from the reparsed line, so a loss there still
            // shows in the comparison.
            const auto back = parseDbcSignalLine(formatDbcSignalLine(s));
            if (back) {
                s.factor = back->factor;
                s.offset = back->offset;
                s.minimum = back->minimum;
                s.maximum = back->maximum;
            }
        }
    }
    return db;
}

// canconvert numbers the signals that share a name within a message ("A" and "A" become "A0"
// and "A1"; j1939.dbc has eight such pairs); our model keeps duplicates. Puts the original names
// back into `converted` and returns how many.
int restoreDuplicateNames(DbcDatabase &converted, const DbcDatabase &original)
{
    int restored = 0;
    for (std::size_t m = 0; m < std::min(converted.messages.size(), original.messages.size());
         ++m) {
        auto &signalList = converted.messages[m].signals;
        const auto &originalSignals = original.messages[m].signals;
        for (std::size_t i = 0; i < std::min(signalList.size(), originalSignals.size()); ++i) {
            // Signals are matched by position, since the names are what changed. A name is put
            // back just when it occurs more than once in the original message; any other renaming
            // stays and fails the later comparison.
            const std::string &name = originalSignals[i].name;
            const auto sameName = [&](const DbcSignal &s) { return s.name == name; };
            const bool duplicate
                = std::count_if(originalSignals.begin(), originalSignals.end(), sameName) > 1;
            // Counts changed names and not pairs: "A", "A" turned into "A0", "A1" adds 2.
            if (duplicate && signalList[i].name != name) {
                signalList[i].name = name;
                ++restored;
            }
        }
    }
    return restored;
}

// A copy of a file without its attribute lines, which canmatrix uses to rename objects.
QString withoutAttributes(const QString &path, const QString &copy)
{
    QFile in(path);
    QFile out(copy);
    // An empty result tells the caller that one of the files could not be opened.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        // The prefix also matches BA_DEF_ and BA_DEF_DEF_, so attribute definitions and defaults
        // go together with the values that refer to them.
        if (!line.startsWith("BA_"))
            out.write(line);
    }
    return copy;
}

// The first place where two JSON values differ, as a path, or empty when they are equal.
QString firstDifference(const QJsonValue &a, const QJsonValue &b, const QString &path)
{
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        QStringList keys = x.keys();
        // Adds the keys found just in the second object. value() gives Undefined for an absent
        // key, so a key on one side alone counts as a difference.
        for (const QString &k : y.keys()) {
            if (!keys.contains(k))
                keys << k;
        }
        for (const QString &k : keys) {
            const QString d = firstDifference(x.value(k), y.value(k), path + '.' + k);
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        // Runs to the longer length with Undefined filling the shorter side, so an extra element
        // is reported as "(missing)" opposite its value.
        for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
            const QString d
                = firstDifference(i < x.size() ? x[i] : QJsonValue(QJsonValue::Undefined),
                                  i < y.size() ? y[i] : QJsonValue(QJsonValue::Undefined),
                                  path + '[' + QString::number(i) + ']');
            if (!d.isEmpty())
                return d;
        }
        return {};
    }
    // Reached for plain values and for mismatched kinds, such as an array against an object, which
    // compare as unequal.
    if (a == b)
        return {};
    const auto show = [](const QJsonValue &v) {
        return v.isUndefined()
            ? QStringLiteral("(missing)")
            : QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact));
    };
    return path + ": ours " + show(a) + ", canmatrix " + show(b);
}

} // namespace

class TestDbcCanmatrix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ourReaderAgainstCanmatrix_data();
    void ourReaderAgainstCanmatrix();
    void canmatrixReadsOurWriter_data();
    void canmatrixReadsOurWriter();
    void ourReaderOnCanconvertOutput_data();
    void ourReaderOnCanconvertOutput();
    void roundTripThroughOurWriter_data();
    void roundTripThroughOurWriter();

private:
    void addFiles();
    static DbcDatabase read(const QString &path);
    static QJsonObject canmatrixRead(const QString &path);
    // Holds the files written by the tests and is removed with the test object. Each kind of
    // output has its own suffix, so tests on the same input do not overwrite one another.
    QTemporaryDir dir_;
};

void TestDbcCanmatrix::initTestCase()
{
    QVERIFY2(QFile::exists(realFile(ZK_CANMATRIX_J1939))
                 && QFile::exists(realFile(ZK_CANMATRIX_DECODING)),
             "the Debian package python3-canmatrix is not installed");
    QVERIFY2(QFile::exists(realFile(ZK_CANCONVERT)),
             "the Debian package canmatrix-utils is not installed");
    QVERIFY(dir_.isValid());
}

// Shared rows for the tests that need no expected count; the other two _data functions add a
// second column of their own.
void TestDbcCanmatrix::addFiles()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("j1939") << realFile(ZK_CANMATRIX_J1939);
    QTest::newRow("frame decoding") << realFile(ZK_CANMATRIX_DECODING);
}

// On failure it warns with the parser's message and line and returns an empty database. Callers
// must therefore check that there are messages, as two empty documents would compare as equal.
DbcDatabase TestDbcCanmatrix::read(const QString &path)
{
    DbcParseError error;
    auto db = loadDbcFile(path.toStdString(), true, &error);
    if (!db) {
        qWarning("%s: %s at line %d", qPrintable(path), error.message.c_str(), error.line);
        return {};
    }
    return std::move(*db);
}

// Returns an empty object if the script does not start, times out, crashes, exits with an error or
// prints no JSON object; callers check isEmpty() before comparing.
QJsonObject TestDbcCanmatrix::canmatrixRead(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { realFile(ZK_CANMATRIX_DUMP), path });
    // Allows two minutes, as the default limit of waitForFinished is 30 seconds. The exit code is
    // looked at after the exit status because it means nothing after a crash.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0) {
        qWarning("canmatrix_dump.py failed: %s", python.readAllStandardError().constData());
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("canmatrix_dump.py printed no JSON: %s", qPrintable(error.errorString()));
    return doc.object();
}

void TestDbcCanmatrix::ourReaderAgainstCanmatrix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("outOfRange");
    // The number is how many signal limits canmatrix reads as infinity where our reader keeps 0:
    // 13 in this file, none in the other.
    QTest::newRow("j1939") << realFile(ZK_CANMATRIX_J1939) << 13;
    QTest::newRow("frame decoding") << realFile(ZK_CANMATRIX_DECODING) << 0;
}

void TestDbcCanmatrix::ourReaderAgainstCanmatrix()
{
    QFETCH(QString, path);
    QFETCH(int, outOfRange);
    const DbcDatabase ours = read(path);
    QVERIFY(!ours.messages.empty());
    QJsonObject theirs = canmatrixRead(path);
    QVERIFY(!theirs.isEmpty());
    const QJsonObject ourJson = toJson(ours);
    // Changes `theirs` in place, so it must run before the comparison below. A changed count fails
    // here even if the documents would then agree.
    QCOMPARE(applyKnownDifferences(ourJson, theirs), outOfRange);
    const QString difference = firstDifference(ourJson, theirs, QStringLiteral("db"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestDbcCanmatrix::canmatrixReadsOurWriter_data()
{
    addFiles();
}

void TestDbcCanmatrix::canmatrixReadsOurWriter()
{
    QFETCH(QString, path);
    const DbcDatabase ours = read(path);
    QVERIFY(!ours.messages.empty());
    const QString written = dir_.filePath(QFileInfo(path).fileName() + ".ours.dbc");
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string text = formatDbc(ours);
    QCOMPARE(file.write(text.data(), qint64(text.size())), qint64(text.size()));
    // Closed before canmatrixRead starts the script, so that the whole text has reached the file
    // that the other process opens.
    file.close();
    // Both readers on the same written text: numbers now have the writer's 12 digits.
    const auto oursAgain = parseDbc(text, true, nullptr);
    QVERIFY(oursAgain);
    // Shows first that our own reader gets back what was written, apart from the expected
    // rounding, so a difference found below concerns canmatrix's reading of the text.
    QVERIFY(*oursAgain == asWritten(ours));
    const QJsonObject theirs = canmatrixRead(written);
    QVERIFY(!theirs.isEmpty());
    // No call to applyKnownDifferences is needed: the out-of-range limits were already 0 in our
    // document when it was written, so both readers see 0.
    const QString difference = firstDifference(toJson(*oursAgain), theirs, QStringLiteral("db"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestDbcCanmatrix::ourReaderOnCanconvertOutput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("renamed");
    // Eight pairs of equal names, with both members of each pair renamed, give 16.
    QTest::newRow("j1939") << realFile(ZK_CANMATRIX_J1939) << 16;
    QTest::newRow("frame decoding") << realFile(ZK_CANMATRIX_DECODING) << 0;
}

void TestDbcCanmatrix::ourReaderOnCanconvertOutput()
{
    QFETCH(QString, path);
    const QString converted = dir_.filePath(QFileInfo(path).fileName() + ".canconvert.dbc");
    // Without attribute lines, as canmatrix_dump.py reads files: canconvert would otherwise
    // rename signals from their long-name attributes.
    const QString input
        = withoutAttributes(path, dir_.filePath(QFileInfo(path).fileName() + ".plain.dbc"));
    QVERIFY(!input.isEmpty());
    QProcess canconvert;
    canconvert.start(realFile(ZK_CANCONVERT), { input, converted });
    QVERIFY(canconvert.waitForFinished(120000));
    QCOMPARE(canconvert.exitStatus(), QProcess::NormalExit);
    QCOMPARE(canconvert.exitCode(), 0);

    // The original is read from the full file and not from the stripped copy, so the converted
    // file is measured against what our reader sees in the real one.
    const DbcDatabase original = read(path);
    DbcDatabase again = read(converted);
    QVERIFY(!original.messages.empty());
    QFETCH(int, renamed);
    // Has to run before the comparisons, which would otherwise stop at the first numbered name.
    QCOMPARE(restoreDuplicateNames(again, original), renamed);
    const QString difference
        = firstDifference(toJson(again), toJson(original), QStringLiteral("db"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(again.version, original.version);
    // The JSON comparison comes first because it names the place of a difference; this one then
    // compares the message structures directly.
    QVERIFY(again.messages == original.messages);
}

void TestDbcCanmatrix::roundTripThroughOurWriter_data()
{
    addFiles();
}

// Stays within our own code, with no file written and no other program involved, so a failure here
// points at our writer or reader. The expected side goes through asWritten because the writer
// rounds numbers and puts the placeholder into an empty node list.
void TestDbcCanmatrix::roundTripThroughOurWriter()
{
    QFETCH(QString, path);
    const DbcDatabase original = read(path);
    QVERIFY(!original.messages.empty());
    DbcParseError error;
    const auto back = parseDbc(formatDbc(original), true, &error);
    QVERIFY2(back, error.message.c_str());
    QVERIFY(*back == asWritten(original));
}

QTEST_GUILESS_MAIN(TestDbcCanmatrix)
#include "tst_dbccanmatrix.moc"
