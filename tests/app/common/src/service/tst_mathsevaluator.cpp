/*
 * Drives HalvoranMathsEvaluator with serialized protobuf configurations and hand-made batches, and
 * checks what augmentValues() writes back into the batch. A test sets constants, expressions and
 * tables, passes batches with rising or deliberately odd timestamps, then compares identifiers,
 * their order and their values. Also covered are compile messages, run order and cycles, time
 * steps, derivatives, event triggers, and the keepalive mode that republishes values while their
 * inputs are fresh. Evaluators are local to each test; the status thresholds and the clock value
 * m_now are shared.
 */
#include "halvoranmathsevaluator.h"
#include "livebatch.h"
#include "logcapture.h"
#include "realtimechanneldata.h"
#include "testcatalogue.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>

using zktest::Batch;
using zktest::batch;
using zktest::idsOf;

namespace {

// Flags ORed onto a channel number: 0x104 | eventBit is another identifier than 0x104, and lookups
// in the batch or in lastValues() need the flagged form.
constexpr ZelkorId::Raw eventBit = 1u << 29;
constexpr ZelkorId::Raw stringBit = 1u << 30;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input of an expression: the variable's name in the text, the channel that feeds it, and
// whether a derivative is wanted. The default lets tests without derivatives write just { "x",
// 0x100 }.
struct In
{
    const char *name;
    ZelkorId::Raw id;
    bool derivative = false;
};

// Builds the protobuf message for an expression that runs with the batches. Inputs are added in
// the order given, which is also the order of MathExprEntry::inputs that the blank-name test
// relies on.
api::MathExpression expression(const std::string &name, ZelkorId::Raw output,
                               const std::string &text, std::initializer_list<In> inputs = {})
{
    api::MathExpression e;
    e.set_name(name);
    e.set_outputchannelid(output);
    e.set_expression(text);
    for (const In &in : inputs) {
        api::MathVariable *v = e.add_inputs();
        v->set_name(in.name);
        v->set_channelid(in.id);
        v->set_generatederivative(in.derivative);
    }
    return e;
}

// Same message, switched to run on an event instead of on each batch. Callers pass 0 for a trigger
// or reset they don't want; with trigger 0 the expression yields no output.
api::MathExpression eventExpression(const std::string &name, ZelkorId::Raw output,
                                    const std::string &text, ZelkorId::Raw trigger,
                                    ZelkorId::Raw reset, std::initializer_list<In> inputs = {})
{
    api::MathExpression e = expression(name, output, text, inputs);
    e.set_evaluationmode(api::EventEvaluation);
    e.set_evaluationeventid(trigger);
    e.set_totaltimereseteventid(reset);
    return e;
}

// Puts the expressions into a single group, which is why the log lines checked below say "1
// group(s)".
QByteArray mathBytes(const QList<api::MathExpression> &expressions)
{
    api::Math math;
    api::MathExpressionGroup *group = math.add_groups();
    for (const auto &e : expressions)
        *group->add_expressions() = e;
    const std::string s = math.SerializeAsString();
    // The length is passed along because serialized protobuf may contain zero bytes, at which a
    // plain C string would end.
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Serializes one table that returns its row input between 0 and 100, so an expected table value
// can be read straight from the input: 20 gives 20. A rowAxis of 0 serves the tests that need the
// table to exist but not its value.
QByteArray tableBytes(ZelkorId::Raw output, ZelkorId::Raw rowAxis)
{
    // Output = row input (headers 0 and 100, cells 0 and 100).
    api::TableChannels all;
    api::TableChannel *c = all.add_tablechannels();
    c->set_name("table");
    c->set_outputchannelid(output);
    api::Table *t = c->mutable_table();
    t->add_columnheaders(0);
    t->add_rowheaders(0);
    t->add_rowheaders(100);
    t->add_rows()->add_columns(0);
    t->add_rows()->add_columns(100);
    t->set_rowchannelid(rowAxis);
    const std::string s = all.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The first value of the identifier in the batch, or an invalid variant.
QVariant valueOf(const Batch &values, ZelkorId::Raw id)
{
    for (const auto &pair : values) {
        if (pair.first.raw() == id)
            return pair.second;
    }
    // An invalid variant also converts to 0.0, so a test for "nothing published" must ask
    // isValid() rather than compare the number.
    return {};
}

// Names in the order of expressions(), the order in which they run. Expressions that failed to
// compile or sit in a cycle are absent from it.
QStringList runOrder(const HalvoranMathsEvaluator &evaluator)
{
    QStringList names;
    for (const auto &entry : evaluator.expressions())
        names << QString::fromStdString(entry->config.name());
    return names;
}

} // namespace

class TestMathsEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void configurationAndMessages();
    void badBytesChangeNothing();
    void ordering_data();
    void ordering();
    void blankInputNamesGetNoVariable();
    void outputsAnnouncedByName();

    void noMathsLeavesBatchUntouched();
    void batchShapeConstantsAndOutputs();
    void repeatedIdentifierKeepsLastPair();
    void timeSteps_data();
    void timeSteps();
    void derivatives_data();
    void derivatives();
    void eventMode();
    void nonFiniteResults();
    void recompileResetsState();
    void tablesAroundMaths();

    void keepaliveContentFollowsFreshness();
    void keepaliveRunsUnproducedExpression();

private:
    // Time in ms that the keepalive tests hand to the evaluator through setClock(), apart from the
    // batch timestamps. Qt Test runs the slots on one object, so the value outlives a test and
    // each user sets it before its first batch.
    qint64 m_now = 0;
};

void TestMathsEvaluator::initTestCase()
{
    registerLiveValueTypes();
    // The thresholds are static, so they hold for all evaluators here. The keepalive tests depend
    // on the 1000: a live input aged 999 ms is fresh, one aged 1000 ms is stale.
    RealtimeChannelData::setChannelStatusThresholds(1000, 3000);
}

void TestMathsEvaluator::cleanupTestCase()
{
    RealtimeChannelData::setChannelStatusThresholds(1500, 5000);
}

void TestMathsEvaluator::configurationAndMessages()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    QSignalSpy spy(&evaluator, &HalvoranMathsEvaluator::mathCompileMessagesChanged);
    zktest::LogCapture log;

    // Zero bytes are a valid protobuf message with no fields, so this parses as an empty
    // configuration and emits an empty map; it is not the failure case of badBytesChangeNothing().
    evaluator.setMathConfig(QByteArray());
    QCOMPARE(spy.size(), 1);
    QVERIFY(spy.at(0).at(0).toMap().isEmpty());
    QVERIFY(!evaluator.hasExpressions());
    QVERIFY(log.contains(QStringLiteral(
        "[HalvoranMaths] setMathConfig: 0 group(s), 0 expression(s) in config, 0 compiled OK")));

    // Drops the lines of the first call, so that the checks below can match just what the second
    // one logs.
    log.clear();
    evaluator.setMathConfig(mathBytes({
        expression("Good", 0x501, "a + 1", { { "a", 0x100 } }),
        expression("Bad", 0x502, "a + q", { { "a", 0x100 } }),
        expression("Ignored", 0, "nonsense((("),
        expression("Dup first", 0x503, "((("),
        expression("Dup second", 0x503, "2"),
    }));
    QCOMPARE(spy.size(), 2);
    const QVariantMap messages = spy.at(1).at(0).toMap();
    // The keys are output identifiers in decimal: 0x501 is 1281. Five expressions give three keys,
    // as the one with output 0 has no entry and the two for 0x503 share one.
    QCOMPARE(messages.keys(), (QStringList { "1281", "1282", "1283" }));
    QCOMPARE(messages.value("1281").toString(), QStringLiteral("Compile OK"));
    QVERIFY(messages.value("1282").toString().contains(QStringLiteral("'q'")));
    // The later expression with the same output owns the message.
    QCOMPARE(messages.value("1283").toString(), QStringLiteral("Compile OK"));
    // The failed "Dup first" doesn't block the later expression for the same output. "Good" and
    // "Dup second" are the 2 compiled of the log line, while its 5 also counts the one with output
    // 0.
    QCOMPARE(runOrder(evaluator), (QStringList { "Good", "Dup second" }));
    QVERIFY(log.contains(QStringLiteral("[HalvoranMaths] compile failed for \"Bad\" :")));
    QVERIFY(log.contains(QStringLiteral(
        "[HalvoranMaths] setMathConfig: 1 group(s), 5 expression(s) in config, 2 compiled OK")));

    // The same bytes again still emit, also though the map is unchanged.
    evaluator.setMathConfig(mathBytes({ expression("Good", 0x501, "1") }));
    evaluator.setMathConfig(mathBytes({ expression("Good", 0x501, "1") }));
    QCOMPARE(spy.size(), 4);
    QCOMPARE(spy.at(3).at(0).toMap(), spy.at(2).at(0).toMap());

    // "Holds any" answers.
    QVERIFY(evaluator.hasExpressions());
    QVERIFY(!evaluator.hasConstants());
    QVERIFY(!evaluator.hasTableEntries());
    evaluator.setConstants({ { 0x900, 1.0 } });
    evaluator.setTableConfig(tableBytes(0x600, 0));
    QVERIFY(evaluator.hasConstants());
    QVERIFY(evaluator.hasTableEntries());
}

void TestMathsEvaluator::badBytesChangeNothing()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    // This text yields 1, 2, 3 on successive runs, so its value shows whether the expression's
    // state was kept or rebuilt.
    evaluator.setMathConfig(
        mathBytes({ expression("Count", 0x501, "calc.Integrate(1, 1, 0, 1)") }));
    Batch b;
    evaluator.augmentValues(1000, b);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 1.0);

    QSignalSpy spy(&evaluator, &HalvoranMathsEvaluator::mathCompileMessagesChanged);
    zktest::LogCapture log;
    // A failed parse must stop before anything is replaced: no signal, the same expressions, and a
    // count that goes on from 1 to 2.
    evaluator.setMathConfig(QByteArray("\xff\xff\xff\xff\x0f", 5));
    QCOMPARE(spy.size(), 0);
    QVERIFY(log.contains(QStringLiteral("[HalvoranMaths] failed to parse math config (5 bytes)")));
    QCOMPARE(runOrder(evaluator), QStringList { "Count" });
    // The state survived: the count goes on.
    b.clear();
    evaluator.augmentValues(1100, b);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 2.0);
}

void TestMathsEvaluator::ordering_data()
{
    // Each expression: name:output:inputs (comma-separated channel ids).
    QTest::addColumn<QString>("config");
    QTest::addColumn<QStringList>("order");
    // Names expected in the circular dependency log lines, in the order of the configuration; such
    // expressions are missing from the run order.
    QTest::addColumn<QStringList>("circular");

    // A reads 2, which B makes, and C reads 1, which A makes, so the configured order A, B, C
    // becomes B, A, C.
    QTest::newRow("runs after what it reads")
        << "A:1:2;B:2:;C:3:1" << QStringList { "B", "A", "C" } << QStringList {};
    // With one expression its read of its own output is accepted; the next row shows that a
    // second, unrelated expression turns the same read into a cycle.
    QTest::newRow("single self reader is not ordered")
        << "A:1:1" << QStringList { "A" } << QStringList {};
    QTest::newRow("self reader among several is circular")
        << "A:1:1;B:2:" << QStringList { "B" } << QStringList { "A" };
    // A and C read each other. B is outside the loop but reads A's output, so it can't be ordered
    // either and is reported with them.
    QTest::newRow("cycle and its dependant")
        << "A:1:3;B:2:1;C:3:1" << QStringList {} << QStringList { "A", "B", "C" };
    QTest::newRow("cycle beside independent entries")
        << "A:1:2;B:2:1;C:3:;D:4:3" << QStringList { "C", "D" } << QStringList { "A", "B" };
    // B and C both write 1, and A, which reads it, has to wait for C, the later of the two.
    QTest::newRow("duplicate outputs: dependants follow the later")
        << "A:2:1;B:1:;C:1:" << QStringList { "B", "C", "A" } << QStringList {};
    // No expression makes channel 9, so A has nothing to wait for and the configured order stands.
    QTest::newRow("reading a live channel is no dependency")
        << "A:1:9;B:2:" << QStringList { "A", "B" } << QStringList {};
    // If both reads of 2 were counted but B's run settled just one, A would wait for good and be
    // reported as circular.
    QTest::newRow("one input read twice counts once")
        << "A:1:2,2;B:2:" << QStringList { "B", "A" } << QStringList {};
}

void TestMathsEvaluator::ordering()
{
    QFETCH(QString, config);
    QFETCH(QStringList, order);
    QFETCH(QStringList, circular);

    QList<api::MathExpression> expressions;
    for (const QString &item : config.split(';')) {
        const QStringList parts = item.split(':');
        // The text is a plain "1" that names no variable, so the order can come from the declared
        // inputs alone.
        api::MathExpression e = expression(parts[0].toStdString(), parts[1].toUInt(), "1");
        int n = 0;
        // An entry such as "B:2:" has an empty third part. Unless it is skipped it would convert
        // to 0 and give B an input on channel 0.
        for (const QString &id : parts[2].split(',', Qt::SkipEmptyParts)) {
            api::MathVariable *v = e.add_inputs();
            // Numbering the variables keeps their names distinct even when one channel is read
            // twice.
            v->set_name("v" + std::to_string(n++));
            v->set_channelid(id.toUInt());
        }
        expressions << e;
    }

    HalvoranMathsEvaluator evaluator(nullptr);
    zktest::LogCapture log;
    evaluator.setMathConfig(mathBytes(expressions));
    QCOMPARE(runOrder(evaluator), order);

    QStringList reported;
    for (const QString &line : log.lines()) {
        // The searched text is 30 characters long, hence the offset below. Qt's debug output puts
        // strings in quotes, which are removed to get the bare name.
        const int at = line.indexOf(QStringLiteral("Circular dependency involving "));
        if (at >= 0)
            reported << line.mid(at + 30).remove('"').trimmed();
    }
    QCOMPARE(reported, circular);
    for (const QString &name : circular) {
        const QString text = QStringLiteral("Circular dependency involving %1").arg(name);
        // Unlike the log line, the stored message has the name without quotes. It is searched for
        // by value, so the test doesn't depend on the keys.
        QVERIFY2(std::find(evaluator.messages().cbegin(), evaluator.messages().cend(), text)
                     != evaluator.messages().cend(),
                 qPrintable(text));
    }
}

void TestMathsEvaluator::blankInputNamesGetNoVariable()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setMathConfig(
        mathBytes({ expression("x only", 0x501, "x", { { "  ", 0x100 }, { " x ", 0x101 } }) }));
    QCOMPARE(evaluator.expressions().size(), size_t(1));
    const MathExprEntry &entry = *evaluator.expressions()[0];
    // Names are trimmed before they become variables: two spaces leave nothing, while " x " gives
    // x and dx. The slot for dx exists although no derivative was asked for.
    QCOMPARE(entry.variableNames, (std::vector<std::string> { "x", "dx" }));
    QCOMPARE(entry.inputs.size(), size_t(2));
    // The blank input keeps its place in inputs, and -1 marks that it has no variable. Code that
    // uses the index has to check for it.
    QCOMPARE(entry.inputs[0].valueIndex, -1);
    QCOMPARE(entry.inputs[0].derivativeIndex, -1);
    // The entry keeps the name as configured; just the variable is trimmed.
    QCOMPARE(entry.inputs[1].name, QStringLiteral(" x "));
    QCOMPARE(entry.inputs[1].valueIndex, 0);
    QCOMPARE(entry.inputs[1].derivativeIndex, 1);

    Batch b = batch({ { 0x101, 4.0 } });
    evaluator.augmentValues(1000, b);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 4.0);
}

void TestMathsEvaluator::outputsAnnouncedByName()
{
    zktest::TestCatalogue catalogue;
    catalogue.addChannel(0x501, QStringLiteral("Catalogue name"));
    QVERIFY(catalogue.load());
    ChannelManager *manager = catalogue.manager();

    HalvoranMathsEvaluator evaluator(manager);
    // Three cases of naming: 0x501 is in the catalogue already and keeps that name, 0x502 is new
    // and takes the expression's name, and 0x503 doesn't compile and so isn't announced.
    evaluator.setMathConfig(mathBytes({
        expression("Known", 0x501, "1"),
        expression("Brake bias", 0x502, "2"),
        expression("Broken", 0x503, "((("),
    }));
    evaluator.setTableConfig(tableBytes(0x601, 0));
    QCOMPARE(manager->name(0x501), QStringLiteral("Catalogue name"));
    QCOMPARE(manager->name(0x502), QStringLiteral("Brake bias"));
    QCOMPARE(manager->name(0x601), QStringLiteral("table"));
    QVERIFY(manager->name(0x503).startsWith(QStringLiteral("Unknown")));

    // A reload drops added channels; announcing again restores them without a rebuild.
    Batch b;
    // Two runs give the expressions an output before the reload. hasOutput being still set at the
    // end then proves that announcing again didn't rebuild them.
    evaluator.augmentValues(1000, b);
    evaluator.augmentValues(1100, b);
    QVERIFY(catalogue.load());
    QVERIFY(manager->name(0x502).startsWith(QStringLiteral("Unknown")));
    evaluator.announceOutputChannels();
    QCOMPARE(manager->name(0x502), QStringLiteral("Brake bias"));
    QCOMPARE(manager->name(0x601), QStringLiteral("table"));
    QVERIFY(evaluator.expressions()[0]->hasOutput);
}

void TestMathsEvaluator::noMathsLeavesBatchUntouched()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    // Holds a plain number, an event, a text and a NaN. With no expressions, constants or tables,
    // the event stays in too, whereas an evaluator with maths removes it.
    const Batch in = batch({ { 0x100, 1.0 },
                             { 0x101 | eventBit, 2.0 },
                             { 0x102 | stringBit, QStringLiteral("text") },
                             { 0x103, kNaN } });
    Batch b = in;
    evaluator.augmentValues(1000, b);
    QCOMPARE(idsOf(b), idsOf(in));
    QCOMPARE(b[1].second, in[1].second);
    QCOMPARE(b[2].second, in[2].second);
    // Nothing is remembered either, so values that pass in this state can't feed an expression
    // configured later.
    QVERIFY(evaluator.lastValues().isEmpty());
}

void TestMathsEvaluator::batchShapeConstantsAndOutputs()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    // 0x100 is also live in the batch below, so the constant has to win over it; 0x700 isn't, so
    // it has to be added.
    evaluator.setConstants({ { 0x100, 7.0 }, { 0x700, 1.5 } });
    evaluator.setMathConfig(mathBytes({
        // Its output is a live channel of the batch: it replaces the live value.
        expression("Replace", 0x102, "x + 1", { { "x", 0x106 } }),
        expression("Uses constant", 0x801, "c * 2", { { "c", 0x100 } }),
    }));
    Batch b = batch({ { 0x100, 1.0 },
                      { 0x101 | stringBit, QStringLiteral("txt") },
                      { 0x103, kNaN },
                      { 0x104 | eventBit, 1.0 },
                      { 0x102, 2.0 },
                      { 0x105, QStringLiteral("not a number") },
                      { 0x106, 2.0 } });
    evaluator.augmentValues(1000, b);

    // Live channels keep their places, and an output that is already there is replaced in place,
    // as 0x102 is. The event 0x104 is gone. What the batch lacked follows at the end, constants
    // before outputs.
    QCOMPARE(idsOf(b),
             (QList<ZelkorId::Raw> { 0x100, 0x101 | stringBit, 0x103, 0x102, 0x105, 0x106, 0x700,
                                     0x801 }));
    QCOMPARE(b[0].second.toDouble(), 7.0);
    QCOMPARE(b[1].second.toString(), QStringLiteral("txt"));
    QVERIFY(std::isnan(b[2].second.toDouble()));
    QCOMPARE(b[3].second.toDouble(), 3.0);
    QCOMPARE(b[4].second.toString(), QStringLiteral("not a number"));
    QCOMPARE(b[6].second.toDouble(), 1.5);
    // 14 is 7 · 2: the expression saw the constant, not the live 1.
    QCOMPARE(b[7].second.toDouble(), 14.0);

    const auto &last = evaluator.lastValues();
    QVERIFY(!last.contains(0x104 | eventBit));
    QVERIFY(!last.contains(0x101 | stringBit));
    // NaN and text stay in the batch for whoever reads it next, but are not kept as last values,
    // where they could reach an expression.
    QVERIFY(!last.contains(0x103));
    QVERIFY(!last.contains(0x105));
    QCOMPARE(last.value(0x100), 7.0);
    QCOMPARE(last.value(0x102), 3.0);
    QCOMPARE(last.value(0x801), 14.0);

    // Constants are replaced as a whole; a removed one no longer reaches the batch.
    evaluator.setConstants({ { 0x701, 2.5 } });
    b = batch({ { 0x106, 10.0 } });
    evaluator.augmentValues(1100, b);
    // This time 0x102 isn't live, so it is appended as an output after the constant 0x701, in run
    // order ahead of 0x801.
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x106, 0x701, 0x102, 0x801 }));
    QCOMPARE(b[2].second.toDouble(), 11.0);
    // The last value of the removed constant still feeds its reader.
    QCOMPARE(b[3].second.toDouble(), 14.0);
}

void TestMathsEvaluator::repeatedIdentifierKeepsLastPair()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setConstants({ { 0x100, 7.0 } });
    evaluator.setMathConfig(mathBytes({ expression("reads", 0x801, "c", { { "c", 0x100 } }) }));
    // The constant takes the first pair; the later live pair stays and is the last value kept.
    Batch b = batch({ { 0x100, 1.0 }, { 0x101, 5.0 }, { 0x100, 2.0 }, { 0x100, kNaN } });
    evaluator.augmentValues(1000, b);
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x100, 0x101, 0x100, 0x100, 0x801 }));
    QCOMPARE(b[0].second.toDouble(), 7.0);
    QCOMPARE(b[2].second.toDouble(), 2.0);
    // The expression reads the constant 7, though the value remembered for the same channel ends
    // up as the live 2. The trailing NaN replaces neither.
    QCOMPARE(b[4].second.toDouble(), 7.0);
    QCOMPARE(evaluator.lastValues().value(0x100), 2.0);
    QCOMPARE(evaluator.lastValues().value(0x801), 7.0);

    // Without repeats the constant is the last value.
    b = batch({ { 0x100, 3.0 } });
    evaluator.augmentValues(1100, b);
    QCOMPARE(evaluator.lastValues().value(0x100), 7.0);
}

void TestMathsEvaluator::timeSteps_data()
{
    QTest::addColumn<QList<qulonglong>>("times");
    QTest::addColumn<double>("timeDelta");
    QTest::addColumn<double>("totalTime");

    QTest::newRow("first run") << QList<qulonglong> { 1000 } << 0.0 << 0.0;
    // Times are batch timestamps in ms, while timeDelta and totalTime are in seconds: 1100 - 1000
    // gives 0.1.
    QTest::newRow("100 ms later") << QList<qulonglong> { 1000, 1100 } << 0.1 << 0.1;
    // 32100 - 1100 is 31000 ms, above the limit of 30000, so the step counts as 0 and totalTime
    // stays at 0.1. The row below, with a step of exactly 30000, pins the limit as inclusive.
    QTest::newRow("gap over 30 s restarts the time base")
        << QList<qulonglong> { 1000, 1100, 32100 } << 0.0 << 0.1;
    QTest::newRow("exactly 30 s is still a step")
        << QList<qulonglong> { 1000, 31000 } << 30.0 << 30.0;
    QTest::newRow("step back restarts the time base")
        << QList<qulonglong> { 1000, 1100, 900 } << 0.0 << 0.1;
    // The batch after the gap steps from 32100, not from 1100: 200 ms give 0.2, and the total goes
    // on from 0.1 to 0.3.
    QTest::newRow("after a restart time runs on")
        << QList<qulonglong> { 1000, 1100, 32100, 32300 } << 0.2 << 0.3;
}

void TestMathsEvaluator::timeSteps()
{
    QFETCH(QList<qulonglong>, times);
    QFETCH(double, timeDelta);
    QFETCH(double, totalTime);

    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setMathConfig(mathBytes({
        expression("dt", 0x501, "timeDelta"),
        expression("t", 0x502, "totalTime"),
    }));
    Batch b;
    for (qulonglong t : times) {
        b = batch({ { 0x100, 1.0 } });
        evaluator.augmentValues(t, b);
    }
    // QCOMPARE allows doubles a small relative error, so 0.1 + 0.2 matches 0.3. An expected 0.0
    // has no such margin and must be met exactly.
    QCOMPARE(valueOf(b, 0x501).toDouble(), timeDelta);
    QCOMPARE(valueOf(b, 0x502).toDouble(), totalTime);
}

void TestMathsEvaluator::derivatives_data()
{
    QTest::addColumn<bool>("generate");
    QTest::addColumn<QList<QPointF>>("samples"); // (time ms, value)
    QTest::addColumn<double>("derivative");

    QTest::newRow("first sample gives 0") << true << QList<QPointF> { { 0, 10 } } << 0.0;
    // (12 - 10) / 0.2 s = 10 per second.
    QTest::newRow("10 to 12 in 200 ms")
        << true << QList<QPointF> { { 0, 10 }, { 200, 12 } } << 10.0;
    // Over so short a step the jump would give (50 - 12) / 0.005 = 7600, so the last derivative is
    // repeated instead.
    QTest::newRow("5 ms later repeats the last")
        << true << QList<QPointF> { { 0, 10 }, { 200, 12 }, { 205, 50 } } << 10.0;
    // The sample at 205 ms must not become the baseline: (14 - 12) / 0.2 from the one at 200 ms
    // gives 10, whereas measuring from the 50 would give about -185.
    QTest::newRow("baseline stays through a short step")
        << true << QList<QPointF> { { 0, 10 }, { 200, 12 }, { 205, 50 }, { 400, 14 } } << 10.0;
    QTest::newRow("gap keeps the last derivative")
        << true << QList<QPointF> { { 0, 10 }, { 200, 12 }, { 40200, 100 } } << 10.0;
    // The gap leaves the derivative alone but does move the baseline, so the next one is (101 -
    // 100) / 0.2 = 5.
    QTest::newRow("after a gap from the new baseline")
        << true << QList<QPointF> { { 0, 10 }, { 200, 12 }, { 40200, 100 }, { 40400, 101 } } << 5.0;
    QTest::newRow("derivative not asked for is 0")
        << false << QList<QPointF> { { 0, 10 }, { 200, 12 } } << 0.0;
}

void TestMathsEvaluator::derivatives()
{
    QFETCH(bool, generate);
    QFETCH(QList<QPointF>, samples);
    QFETCH(double, derivative);

    HalvoranMathsEvaluator evaluator(nullptr);
    // The text reads dx, the variable made from the input's name x. It exists in both cases;
    // without the request it stays 0, so the expression still compiles.
    evaluator.setMathConfig(
        mathBytes({ expression("d", 0x501, "dx", { { "x", 0x100, generate } }) }));
    Batch b;
    for (const QPointF &s : samples) {
        b = batch({ { 0x100, s.y() } });
        evaluator.augmentValues(qulonglong(s.x()), b);
    }
    QCOMPARE(valueOf(b, 0x501).toDouble(), derivative);
}

void TestMathsEvaluator::eventMode()
{
    constexpr ZelkorId::Raw trigger = 0x300 | eventBit;
    constexpr ZelkorId::Raw reset = 0x301 | eventBit;
    HalvoranMathsEvaluator evaluator(nullptr);
    // "twice" reads its trigger's own value, "time" adds up fixed steps and can be reset, and "no
    // trigger" must never show up in a batch.
    evaluator.setMathConfig(mathBytes({
        eventExpression("twice", 0x601, "e * 2", trigger, 0, { { "e", trigger } }),
        eventExpression("time", 0x602, "totalTime", trigger, reset),
        eventExpression("no trigger", 0x603, "1", 0, 0),
    }));

    Batch b = batch({ { trigger, 3.0 }, { 0x100, 1.0 } });
    evaluator.augmentValues(1000, b);
    // The event value is gone from the batch but the run it triggered saw it.
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x100, 0x601, 0x602 }));
    QCOMPARE(valueOf(b, 0x601).toDouble(), 6.0);
    QCOMPARE(valueOf(b, 0x602).toDouble(), 0.0);
    // Event values live for one batch. Were they remembered, an old event could look like a new
    // trigger.
    QVERIFY(!evaluator.lastValues().contains(trigger));

    // Without the trigger nothing runs; the previous outputs are repeated.
    b = batch({ { 0x100, 2.0 } });
    evaluator.augmentValues(2000, b);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 6.0);
    QCOMPARE(valueOf(b, 0x602).toDouble(), 0.0);

    // Event-mode runs step by a fixed 10 ms, whatever the batch times.
    b = batch({ { trigger, 4.0 } });
    // 4 s lie between the two triggered batches, yet totalTime grows from 0 to 0.01: the first run
    // counts no step, the second one 10 ms.
    evaluator.augmentValues(5000, b);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 8.0);
    QCOMPARE(valueOf(b, 0x602).toDouble(), 0.01);

    // Trigger and reset arrive together. The run would otherwise bring totalTime to 0.02, so 0
    // shows that the reset takes effect in the same batch. Both event values are removed, which
    // leaves just the outputs.
    b = batch({ { trigger, 4.0 }, { reset, 1.0 } });
    evaluator.augmentValues(6000, b);
    QCOMPARE(valueOf(b, 0x602).toDouble(), 0.0);
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x601, 0x602 }));
}

void TestMathsEvaluator::nonFiniteResults()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setMathConfig(mathBytes({
        expression("root", 0x501, "math.Sqrt(x)", { { "x", 0x100 } }),
        // Counts runs; a failed run (negative x) restarts the count.
        expression("count", 0x502, "x < 0 ? math.Sqrt(x) : calc.Integrate(1, 1, 0, 1)",
                   { { "x", 0x100 } }),
        expression("missing input with derivative", 0x503, "x + dx", { { "x", 0x999, true } }),
    }));
    // Sends one live value of x at the given time and returns the batch with the results added.
    const auto run = [&](qulonglong t, double x) {
        Batch b = batch({ { 0x100, x } });
        evaluator.augmentValues(t, b);
        return b;
    };

    // The root of -1 is NaN and channel 0x999 never arrives. As none of the three has an earlier
    // result to fall back on, they publish nothing, not a NaN or a 0.
    Batch b = run(1000, -1);
    QVERIFY(!valueOf(b, 0x501).isValid());
    QVERIFY(!valueOf(b, 0x502).isValid());
    QVERIFY(!valueOf(b, 0x503).isValid());

    b = run(1100, 4);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 2.0);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 1.0);
    b = run(1200, 9);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 2.0);

    // A failed run repeats the previous outputs: 3, the root of 9, and the count 2. Their being in
    // the batch therefore doesn't mean that this run succeeded.
    b = run(1300, -1);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 3.0);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 2.0);
    // NaN stands for "no time base", so the run after a failure starts with a step of 0 instead of
    // one that spans the failure.
    QVERIFY(std::isnan(evaluator.expressions()[0]->lastTimestampMs));

    // The failure has dropped the count's state: it begins at 1 again instead of going on to 3.
    b = run(1400, 1);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 1.0);
}

void TestMathsEvaluator::recompileResetsState()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    const QByteArray config = mathBytes({
        expression("count", 0x501, "calc.Integrate(1, 1, 0, 1)"),
        expression("t", 0x502, "totalTime"),
    });
    evaluator.setMathConfig(config);
    Batch b;
    for (qulonglong t : { 1000, 1100, 1200 }) {
        b = batch({ { 0x100, 1.0 } });
        evaluator.augmentValues(t, b);
    }
    QCOMPARE(valueOf(b, 0x501).toDouble(), 3.0);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 0.2);

    // Identical bytes still compile anew: the count starts at 1 and totalTime at 0, although the
    // batch is just 100 ms after the last one.
    evaluator.setMathConfig(config);
    b = batch({ { 0x100, 1.0 } });
    evaluator.augmentValues(1300, b);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 1.0);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 0.0);
    // The last values survive a rebuild.
    QCOMPARE(evaluator.lastValues().value(0x100), 1.0);
}

void TestMathsEvaluator::tablesAroundMaths()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    // The table reads a maths output; a second expression reads the table's first-pass value.
    evaluator.setMathConfig(mathBytes({
        expression("scaled", 0x501, "x * 10", { { "x", 0x100 } }),
        expression("table plus one", 0x502, "t + 1", { { "t", 0x601 } }),
    }));
    // The table reads 0x501, an output, while "table plus one" reads the table. The run order
    // covers expressions only, so this loop is resolved by evaluating tables in two passes around
    // the maths.
    evaluator.setTableConfig(tableBytes(0x601, 0x501));

    Batch b = batch({ { 0x100, 2.0 } });
    evaluator.augmentValues(1000, b);
    QCOMPARE(valueOf(b, 0x501).toDouble(), 20.0);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 20.0); // second pass
    QVERIFY(!valueOf(b, 0x502).isValid()); // no table value yet in the first pass

    b = batch({ { 0x100, 3.0 } });
    // "scaled" becomes 30 and the second pass gives the table 30, but t was taken before that and
    // is still 20. An expression that reads a table fed by maths lags one batch behind: 21, not
    // 31.
    evaluator.augmentValues(1100, b);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 30.0);
    QCOMPARE(valueOf(b, 0x502).toDouble(), 21.0); // first pass: last batch's table value
}

void TestMathsEvaluator::keepaliveContentFollowsFreshness()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setClock([this] { return m_now; });
    evaluator.setConstants({ { 0x900, 5.0 } });
    // Covers the ways an input can be fed: live, constant, both, through another output of either
    // kind, not at all, and by a channel that never arrives.
    evaluator.setMathConfig(mathBytes({
        expression("live", 0x801, "x * 2", { { "x", 0x100 } }),
        expression("from constant", 0x802, "k + 1", { { "k", 0x900 } }),
        expression("from live output", 0x803, "a + 1", { { "a", 0x801 } }),
        expression("no inputs", 0x804, "42"),
        expression("never produced", 0x805, "y", { { "y", 0x777 } }),
        expression("live and constant", 0x806, "x + k", { { "x", 0x100 }, { "k", 0x900 } }),
        expression("from constant output", 0x807, "c * 2", { { "c", 0x802 } }),
    }));
    evaluator.setTableConfig(tableBytes(0x601, 0x100));

    // The live value gets its age from this clock, not from the batch's timestamp of 1000. The
    // later keepalives are measured against 10000.
    m_now = 10000;
    Batch b = batch({ { 0x100, 3.0 } });
    evaluator.augmentValues(1000, b);
    QCOMPARE(valueOf(b, 0x803).toDouble(), 7.0);

    // A keepalive starts from an empty batch, so what comes back is what the evaluator chose to
    // republish. Its timestamp is far from the live ones on purpose: taken as a time base, it
    // would spoil the next step.
    const auto keepalive = [&](qint64 now) {
        m_now = now;
        Batch k;
        evaluator.augmentValues(1735000000000ull, k, true);
        return k;
    };

    // 999 ms after the live value, one short of the stale threshold. Everything that has a value
    // is republished; 0x805, whose input never came, isn't.
    b = keepalive(10999);
    // In dependency order: the reader of "live" runs last.
    QCOMPARE(idsOf(b),
             (QList<ZelkorId::Raw> { 0x900, 0x601, 0x801, 0x802, 0x804, 0x806, 0x803, 0x807 }));
    QCOMPARE(valueOf(b, 0x806).toDouble(), 8.0);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 3.0);
    QCOMPARE(valueOf(b, 0x801).toDouble(), 6.0);
    QCOMPARE(valueOf(b, 0x804).toDouble(), 42.0);

    // The live input is now as old as the stale threshold: what it feeds is no longer
    // republished, also where a constant is its other input; constants and what is computed from
    // them alone, and inputless expressions, still are.
    b = keepalive(11000);
    // Staleness passes along the chain: 0x803 goes because 0x801, its input, rests on the live
    // channel, and the table goes too. 0x807 stays, since 0x802 rests on a constant, which doesn't
    // age.
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x900, 0x802, 0x804, 0x807 }));
    b = keepalive(60000);
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x900, 0x802, 0x804, 0x807 }));

    // Keepalive runs never advance the time base of an expression.
    QCOMPARE(evaluator.expressions()[0]->lastTimestampMs, 1000.0);

    // Live data brings everything back.
    b = batch({ { 0x100, 4.0 } });
    m_now = 12000;
    evaluator.augmentValues(1100, b);
    // 500 ms after the new live value the outputs are fresh again and computed from it: 4 · 2 = 8.
    b = keepalive(12500);
    QCOMPARE(valueOf(b, 0x801).toDouble(), 8.0);
    QCOMPARE(valueOf(b, 0x601).toDouble(), 4.0);
}

void TestMathsEvaluator::keepaliveRunsUnproducedExpression()
{
    HalvoranMathsEvaluator evaluator(nullptr);
    evaluator.setClock([this] { return m_now; });
    evaluator.setConstants({ { 0x900, 5.0 } });

    m_now = 1000;
    // The constant set above is enough for the evaluator to remember this live value, though no
    // expression exists yet.
    Batch b = batch({ { 0x100, 3.0 } });
    evaluator.augmentValues(1000, b);

    // Configured after the live value arrived: it has never produced a value.
    evaluator.setMathConfig(mathBytes({
        expression("live", 0x801, "x * 2 + timeDelta", { { "x", 0x100 } }),
        expression("missing", 0x802, "1", { { "m", 0x555 } }),
    }));

    m_now = 1500;
    b.clear();
    evaluator.augmentValues(1735000000000ull, b, true);
    // 0x802 is a plain "1" but declares an input that never arrived, so it doesn't run. Having no
    // result is decided by the inputs, not by the text.
    QCOMPARE(idsOf(b), (QList<ZelkorId::Raw> { 0x900, 0x801 }));
    // 3 · 2 + 0: timeDelta is 0 in a keepalive.
    QCOMPARE(valueOf(b, 0x801).toDouble(), 6.0);
    QVERIFY(evaluator.expressions()[0]->hasOutput);
    // The keepalive produced an output without setting a time base. Had it stored its own
    // timestamp, the next live run at 1100 would appear to step far back.
    QVERIFY(std::isnan(evaluator.expressions()[0]->lastTimestampMs));

    // The next live run starts its time base afresh.
    b = batch({ { 0x100, 3.0 } });
    evaluator.augmentValues(1100, b);
    QCOMPARE(valueOf(b, 0x801).toDouble(), 6.0);

    // Once stale, an expression without output does not run in a keepalive.
    evaluator.setMathConfig(mathBytes({ expression("live", 0x801, "x * 2", { { "x", 0x100 } }) }));
    m_now = 9000;
    b.clear();
    evaluator.augmentValues(1735000000000ull, b, true);
    QCOMPARE(idsOf(b), QList<ZelkorId::Raw> { 0x900 });
    QVERIFY(!evaluator.expressions()[0]->hasOutput);
}

QTEST_GUILESS_MAIN(TestMathsEvaluator)
#include "tst_mathsevaluator.moc"
