/*
 * Checks the maths stage of the live data path, from single calls up to a chain of filter, maths,
 * mux, store and logger. A batch enters through inputValues and leaves through outputValues with
 * maths, table and constant results merged in; results that the incoming batch did not already
 * hold are also sent out for logging. Configuration arrives either through the setters, which
 * publish at once, or through the push function, which takes it from the configuration presenter's
 * document. A timer repeats the constants while something is configured, and MathConfigWorkerSync
 * gathers quick edits into one push.
 */
#include "configurationpresenter.h"
#include "datalogger.h"
#include "livecatalogue.h"
#include "livedatafilter.h"
#include "livedatamux.h"
#include "livevalues.h"
#include "mathspresenter.h"
#include "presenterfixture.h"
#include "realtimechanneldata.h"
#include "testcatalogue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using zktest::Batch;
using zktest::batch;

namespace {

constexpr ZelkorId::Raw speed = 0x01000100;
constexpr ZelkorId::Raw other = 0x01000101;
constexpr ZelkorId::Raw mathOut = 0x01000501;
constexpr ZelkorId::Raw timeOut = 0x01000502;
constexpr ZelkorId::Raw constantId = 0x01000601;
constexpr ZelkorId::Raw tableOut = 0x01000701;

// The expression has one input, "a", bound to the speed channel, so "a * 2" gives 4 when speed is
// 2.
api::MathExpression expression(const std::string &name, ZelkorId::Raw output,
                               const std::string &text)
{
    api::MathExpression e;
    e.set_name(name);
    e.set_outputchannelid(output);
    e.set_expression(text);
    api::MathVariable *v = e.add_inputs();
    v->set_name("a");
    v->set_channelid(speed);
    return e;
}

// The size is passed along because serialised data may contain zero bytes, which would otherwise
// end the array early.
QByteArray bytesOf(const google::protobuf::Message &m)
{
    const std::string s = m.SerializeAsString();
    return QByteArray(s.data(), qsizetype(s.size()));
}

api::Math mathSection(const std::string &text)
{
    api::Math math;
    *math.add_groups()->add_expressions() = expression("Doubled", mathOut, text);
    return math;
}

// One column with row headers 0 and 100 and the same numbers as cells, looked up by speed: a speed
// of 50 lies between the rows and gives 50.
api::TableChannels tableSection()
{
    api::TableChannels all;
    api::TableChannel *c = all.add_tablechannels();
    c->set_name("Lookup");
    c->set_outputchannelid(tableOut);
    api::Table *t = c->mutable_table();
    t->add_columnheaders(0);
    t->add_rowheaders(0);
    t->add_rowheaders(100);
    t->add_rows()->add_columns(0);
    t->add_rows()->add_columns(100);
    t->set_rowchannelid(speed);
    return all;
}

// Later calls add to the first section rather than opening another. The document owns the section
// and the entry.
void addConstant(api::HalvoranClientConfig *doc, ZelkorId::Raw id, double value)
{
    api::ConstantSection *s = doc->mutable_setupconstants()->sections_size() > 0
        ? doc->mutable_setupconstants()->mutable_sections(0)
        : doc->mutable_setupconstants()->add_sections();
    api::ConstantEntry *e = s->add_entries();
    e->set_channelid(id);
    e->set_value(value);
}

// An invalid result means that the channel is absent, which the tests use to show that a cleared
// constant is gone.
QVariant valueOf(const Batch &values, ZelkorId::Raw id)
{
    for (const auto &pair : values) {
        if (pair.first.raw() == id)
            return pair.second;
    }
    return {};
}

// Keeps the order and any repeats, so comparing two results compares both.
QList<ZelkorId::Raw> idsOf(const Batch &values)
{
    QList<ZelkorId::Raw> ids;
    for (const auto &pair : values)
        ids.append(pair.first.raw());
    return ids;
}

} // namespace

class TestMathsPresenter : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the types are registered before any spy has to read a batch.
    void initTestCase() { registerLiveValueTypes(); }

    void loggedValues_data();
    void loggedValues();
    void keepaliveAndTimer();
    void compileMessagesNotifyOnChange();
    void debounce_data();
    void debounce();
    void pushPassesChangedSectionsOnly();
    void pushAnnouncesOutputsAfterCatalogueReload();
    void chainFromFilterToMuxAndStore();
};

// An empty list of logged identifiers means that no logging signal may come at all, not one with
// an empty batch.
void TestMathsPresenter::loggedValues_data()
{
    QTest::addColumn<bool>("withMaths");
    QTest::addColumn<bool>("withConstant");
    QTest::addColumn<Batch>("first");
    QTest::addColumn<QList<ZelkorId::Raw>>("firstLogged");
    QTest::addColumn<Batch>("second");
    QTest::addColumn<QList<ZelkorId::Raw>>("secondLogged");

    QTest::newRow("live only") << false << false
                               << batch({ { speed, 2.0 }, { other, QStringLiteral("x") } })
                               << QList<ZelkorId::Raw>() << batch({ { speed, 3.0 } })
                               << QList<ZelkorId::Raw>();
    // The integer 7 and the float 7.0f equal the constant 7.0 by number though not by type, so the
    // constant adds nothing to log.
    QTest::newRow("constant equal by number")
        << false << true << batch({ { speed, 2.0 }, { constantId, 7 } }) << QList<ZelkorId::Raw>()
        << batch({ { constantId, 7.0f } }) << QList<ZelkorId::Raw>();
    // In the first batch the constant's channel ends on 7.0, equal to the configured value. In the
    // second it ends on 3.0, so the constant replaces it and is logged.
    QTest::newRow("repeated incoming identifier: the last pair counts")
        << false << true << batch({ { constantId, 3.0 }, { speed, 1.0 }, { constantId, 7.0 } })
        << QList<ZelkorId::Raw>() << batch({ { constantId, 7.0 }, { constantId, 3.0 } })
        << QList<ZelkorId::Raw> { constantId };
    // The value 6.5 differs from 7.0, and the second batch lacks the channel; both count as
    // something added.
    QTest::newRow("constant differs")
        << false << true << batch({ { constantId, 6.5 } }) << QList<ZelkorId::Raw> { constantId }
        << batch({ { speed, 1.0 } }) << QList<ZelkorId::Raw> { constantId };
    // The comparison is with the incoming batch and not with the previous result, so 4.0 is logged
    // twice.
    QTest::newRow("repeated maths value logged again")
        << true << false << batch({ { speed, 2.0 } }) << QList<ZelkorId::Raw> { mathOut }
        << batch({ { speed, 2.0 } }) << QList<ZelkorId::Raw> { mathOut };
    // The incoming 99.0 gives way to 2 * 2 = 4 and is logged; an incoming 4.0 already matches, so
    // the second batch logs nothing.
    QTest::newRow("live value under a maths output is replaced")
        << true << false << batch({ { speed, 2.0 }, { mathOut, 99.0 } })
        << QList<ZelkorId::Raw> { mathOut } << batch({ { speed, 2.0 }, { mathOut, 4.0 } })
        << QList<ZelkorId::Raw>();
}

void TestMathsPresenter::loggedValues()
{
    QFETCH(bool, withMaths);
    QFETCH(bool, withConstant);
    QFETCH(Batch, first);
    QFETCH(QList<ZelkorId::Raw>, firstLogged);
    QFETCH(Batch, second);
    QFETCH(QList<ZelkorId::Raw>, secondLogged);

    // The presenter works without a catalogue, and most tests here need none.
    MathsPresenter presenter(nullptr);
    if (withMaths)
        presenter.setMathConfig(bytesOf(mathSection("a * 2")));
    if (withConstant)
        presenter.setConstants({ { constantId, 7.0 } });
    // The spies come after the setters because a setter publishes at once, and that batch would be
    // counted as well.
    QSignalSpy out(&presenter, &MathsPresenter::outputValues);
    QSignalSpy logged(&presenter, &MathsPresenter::mathValuesLogged);

    presenter.inputValues(1000, first);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).at(0).toULongLong(), 1000ull);
    const Batch firstOut = out.at(0).at(1).value<Batch>();
    // With nothing configured the batch must pass through unchanged.
    if (!withMaths && !withConstant)
        QCOMPARE(firstOut, first);
    if (withMaths)
        QCOMPARE(valueOf(firstOut, mathOut).toDouble(), 4.0);
    if (withConstant)
        QCOMPARE(valueOf(firstOut, constantId).toDouble(), 7.0);

    presenter.inputValues(1100, second);
    QCOMPARE(out.size(), 2);
    QList<QList<ZelkorId::Raw>> loggedIds;
    for (const auto &args : logged) {
        QVERIFY(!args.at(1).value<Batch>().isEmpty());
        loggedIds << idsOf(args.at(1).value<Batch>());
    }
    // Batches without a log entry leave no gap in this list, matching the absence of a signal.
    QList<QList<ZelkorId::Raw>> expected;
    if (!firstLogged.isEmpty())
        expected << firstLogged;
    if (!secondLogged.isEmpty())
        expected << secondLogged;
    QCOMPARE(loggedIds, expected);
    // The logged values are those of the output batch, with its time stamp.
    if (!secondLogged.isEmpty())
        QCOMPARE(logged.last().at(0).toULongLong(), 1100ull);
}

// The timer follows one condition: it runs while at least one of maths, table or constants is
// configured. The sequence removes them one at a time and checks it after each removal.
void TestMathsPresenter::keepaliveAndTimer()
{
    MathsPresenter presenter(nullptr);
    QVERIFY(!presenter.publishTimerActive());
    QSignalSpy out(&presenter, &MathsPresenter::outputValues);
    QSignalSpy logged(&presenter, &MathsPresenter::mathValuesLogged);

    // Nothing configured: a keepalive run publishes nothing.
    QVERIFY(QMetaObject::invokeMethod(&presenter, "publishConstants"));
    QCOMPARE(out.size(), 0);

    // Each setter with something configured publishes at once and runs the timer.
    presenter.setConstants({ { constantId, 3.5 } });
    QVERIFY(presenter.publishTimerActive());
    QCOMPARE(out.size(), 1);
    // Taken before the call, so the batch's own time cannot be earlier if it comes from the wall
    // clock.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(QMetaObject::invokeMethod(&presenter, "publishConstants"));
    QCOMPARE(out.size(), 2);
    // Keepalive batches carry wall-clock time and the constants, and are never logged.
    QVERIFY(out.at(1).at(0).toULongLong() >= qulonglong(before));
    QCOMPARE(out.at(1).at(1).value<Batch>(), batch({ { constantId, 3.5 } }));
    QCOMPARE(logged.size(), 0);

    presenter.setTableConfig(bytesOf(tableSection()));
    presenter.setConstants({});
    QVERIFY(presenter.publishTimerActive()); // the table still has an entry
    presenter.setMathConfig(bytesOf(mathSection("a")));
    presenter.setTableConfig(QByteArray());
    QVERIFY(presenter.publishTimerActive());
    // The last of the three goes here, so the timer stops.
    presenter.setMathConfig(QByteArray());
    QVERIFY(!presenter.publishTimerActive());
    QCOMPARE(logged.size(), 0);
}

void TestMathsPresenter::compileMessagesNotifyOnChange()
{
    MathsPresenter presenter(nullptr);
    QSignalSpy changed(&presenter, &MathsPresenter::mathCompileMessagesChanged);
    presenter.setMathConfig(bytesOf(mathSection("a * 2")));
    QCOMPARE(changed.size(), 1);
    // The messages are keyed by the output channel's identifier written as a decimal number.
    const QString key = QString::number(mathOut);
    QCOMPARE(presenter.mathCompileMessages().value(key).toString(), QStringLiteral("Compile OK"));
    QCOMPARE(presenter.property("mathCompileMessages").toMap(), presenter.mathCompileMessages());

    // The expression changes but its message does not, and the presenter signals a changed map
    // only.
    presenter.setMathConfig(bytesOf(mathSection("a * 3"))); // same messages
    QCOMPARE(changed.size(), 1);
    // The open bracket makes the expression invalid, so its message is no longer "Compile OK".
    presenter.setMathConfig(bytesOf(mathSection("a * (")));
    QCOMPARE(changed.size(), 2);
    QVERIFY(presenter.mathCompileMessages().value(key).toString() != QStringLiteral("Compile OK"));
    // Empty bytes stand for no maths, which clears the messages and so counts as a change.
    presenter.setMathConfig(QByteArray());
    QCOMPARE(changed.size(), 3);
    QVERIFY(presenter.mathCompileMessages().isEmpty());
}

void TestMathsPresenter::debounce_data()
{
    QTest::addColumn<int>("schedules");
    QTest::addColumn<bool>("pushInBetween");
    QTest::addColumn<int>("pushes");
    QTest::newRow("series gives one push") << 10 << false << 1;
    // The total stays at one: the immediate push runs and the waiting one must not follow it.
    QTest::newRow("immediate push cancels the pending one") << 10 << true << 1;
    QTest::newRow("no schedule") << 0 << false << 0;
}

void TestMathsPresenter::debounce()
{
    QFETCH(int, schedules);
    QFETCH(bool, pushInBetween);
    QFETCH(int, pushes);

    constexpr int debounceMs = 200;
    int count = 0;
    qint64 lastPushMs = -1;
    QElapsedTimer clock;
    clock.start();
    // The callback refers to the locals above, so the object is declared after them and destroyed
    // before them.
    MathConfigWorkerSync sync(
        [&] {
            ++count;
            lastPushMs = clock.elapsed();
        },
        debounceMs);

    qint64 lastScheduleMs = -1;
    // The calls are about 20 ms apart, well inside the 200 ms delay, so each one has to start the
    // wait again.
    for (int i = 0; i < schedules; ++i) {
        sync.schedulePushToWorker();
        lastScheduleMs = clock.elapsed();
        QTest::qWait(20);
    }
    if (pushInBetween) {
        QVERIFY(sync.pushPending());
        sync.pushToWorker();
        QCOMPARE(count, 1);
        QVERIFY(!sync.pushPending());
    }
    // Twice the delay gives a pending push time to run, and shows that a cancelled one does not.
    QTest::qWait(debounceMs * 2);
    QCOMPARE(count, pushes);
    QVERIFY(!sync.pushPending());
    // At least 180 ms must lie between the last call and the push. A delay counted from the first
    // call would run out at about 200 ms, when the series is nearly over, and fail.
    if (schedules > 0 && !pushInBetween)
        QVERIFY2(lastPushMs - lastScheduleMs >= debounceMs * 9 / 10, // coarse timer: 5 %
                 qPrintable(QStringLiteral("%1 %2").arg(lastPushMs).arg(lastScheduleMs)));
}

void TestMathsPresenter::pushPassesChangedSectionsOnly()
{
    auto configuration = zktest::makePresenter();
    MathsPresenter maths(nullptr);
    // The function works on both presenters by pointer, so they must outlive it.
    const auto push = makeMathsPushFunction(configuration.get(), &maths);
    // This signal of the evaluator serves as a count of rebuilds: it comes with each one, even if
    // the messages stay the same, unlike the presenter's signal of the same name.
    QSignalSpy rebuilt(&maths.evaluator(), &HalvoranMathsEvaluator::mathCompileMessagesChanged);

    push(); // no document: nothing happens
    QCOMPARE(rebuilt.size(), 0);
    QVERIFY(!maths.publishTimerActive());

    auto doc = std::make_shared<api::HalvoranClientConfig>();
    *doc->mutable_math() = mathSection("a * 2");
    *doc->mutable_math()->mutable_groups(0)->add_expressions()
        = expression("Time", timeOut, "totalTime");
    *doc->mutable_tablechannels() = tableSection();
    addConstant(doc.get(), constantId, 4.0);
    doc->add_windows()->set_layout("quad");
    configuration->setBinaryClientConfiguration(doc);

    push();
    QCOMPARE(rebuilt.size(), 1);
    QVERIFY(maths.evaluator().hasExpressions());
    QVERIFY(maths.evaluator().hasTableEntries());
    QVERIFY(maths.evaluator().hasConstants());

    // Running state survives a push that does not touch the maths: the running time of the
    // expressions keeps counting.
    QSignalSpy out(&maths, &MathsPresenter::outputValues);
    const auto runningTime = [&] { return valueOf(out.last().at(1).value<Batch>(), timeOut); };
    maths.inputValues(1000, batch({ { speed, 50.0 } }));
    QCOMPARE(valueOf(out.last().at(1).value<Batch>(), tableOut).toDouble(), 50.0);
    // One second after the first batch, so the total time is above zero and can serve as the
    // measure for the checks that follow.
    maths.inputValues(2000, batch({ { speed, 50.0 } }));
    const double oneStep = runningTime().toDouble();
    QVERIFY(oneStep > 0);

    // The same document is edited in place and set again. Only the layout and the constants
    // differ, so the push has to pass on the new constant and leave the expressions alone.
    doc->mutable_windows(0)->set_layout("single");
    addConstant(doc.get(), other, 2.0);
    configuration->setBinaryClientConfiguration(doc);
    push();
    QCOMPARE(rebuilt.size(), 1);
    maths.inputValues(3000, batch({ { speed, 50.0 } }));
    QCOMPARE(valueOf(out.last().at(1).value<Batch>(), other).toDouble(), 2.0);
    // A rebuild would have started the time again; a larger value shows that the count went on.
    QVERIFY(runningTime().toDouble() > oneStep);

    // A changed maths section rebuilds and restarts; cleared sections clear.
    *doc->mutable_math()->mutable_groups(0)->mutable_expressions(0)
        = expression("Doubled", mathOut, "a * 3");
    doc->clear_tablechannels();
    doc->clear_setupconstants();
    configuration->setBinaryClientConfiguration(doc);
    push();
    QCOMPARE(rebuilt.size(), 2);
    QVERIFY(!maths.evaluator().hasTableEntries());
    QVERIFY(!maths.evaluator().hasConstants());
    // The first batch after the rebuild gives 2 * 3 = 6, and the total time is below its earlier
    // value because it started over.
    maths.inputValues(4000, batch({ { speed, 2.0 } }));
    const Batch last = out.last().at(1).value<Batch>();
    QCOMPARE(valueOf(last, mathOut).toDouble(), 6.0);
    QVERIFY(!valueOf(last, constantId).isValid());
    QVERIFY(runningTime().toDouble() < oneStep);

    // The table and constants are gone already, so without maths nothing is left and the timer
    // stops.
    doc->clear_math();
    configuration->setBinaryClientConfiguration(doc);
    push();
    QVERIFY(!maths.evaluator().hasExpressions());
    QVERIFY(!maths.publishTimerActive());
}

void TestMathsPresenter::pushAnnouncesOutputsAfterCatalogueReload()
{
    zktest::TestCatalogue catalogue;
    catalogue.addChannel(speed, QStringLiteral("Speed"));
    QVERIFY(catalogue.load());
    auto configuration = zktest::makePresenter();
    MathsPresenter maths(catalogue.manager());
    const auto push = makeMathsPushFunction(configuration.get(), &maths);
    auto doc = std::make_shared<api::HalvoranClientConfig>();
    *doc->mutable_math() = mathSection("a * 2");
    *doc->mutable_tablechannels() = tableSection();
    configuration->setBinaryClientConfiguration(doc);

    push();
    // A push also gives the output channels their names in the catalogue, taken from the
    // expression and the table.
    QCOMPARE(catalogue.manager()->name(mathOut), QStringLiteral("Doubled"));
    QCOMPARE(catalogue.manager()->name(tableOut), QStringLiteral("Lookup"));
    QVERIFY(catalogue.load()); // the reload forgets the added channels
    QVERIFY(catalogue.manager()->name(mathOut).startsWith(QStringLiteral("Unknown - ")));

    QSignalSpy rebuilt(&maths.evaluator(), &HalvoranMathsEvaluator::mathCompileMessagesChanged);
    // The names must therefore be announced on each push, not just when a section has changed.
    push(); // unchanged document: no rebuild, but the names come back
    QCOMPARE(rebuilt.size(), 0);
    QCOMPARE(catalogue.manager()->name(mathOut), QStringLiteral("Doubled"));
    QCOMPARE(catalogue.manager()->name(tableOut), QStringLiteral("Lookup"));
}

void TestMathsPresenter::chainFromFilterToMuxAndStore()
{
    zktest::LiveCatalogue catalogue({ zktest::TestChannel(speed, QStringLiteral("Speed")) });
    LiveDataFilter filter(catalogue.get());
    MathsPresenter maths(catalogue.get());
    LiveDataMux mux;
    RealtimeChannelData store(catalogue.get());
    DataLogger logger(catalogue.get());
    // All objects live in one thread, so these connections call straight through and the results
    // can be read as soon as inputValues returns.
    connect(&maths, &MathsPresenter::mathValuesLogged, &logger, &DataLogger::logValues);
    connect(&filter, &LiveDataFilter::outputValues, &maths, &MathsPresenter::inputValues);
    connect(&maths, &MathsPresenter::outputValues, &mux, &LiveDataMux::inputValuesPrimary);
    connect(&maths, &MathsPresenter::outputValues, &store,
            &RealtimeChannelData::realtimeChannelValuesUpdate);
    QSignalSpy muxed(&mux, &LiveDataMux::outputValues);
    QSignalSpy logged(&maths, &MathsPresenter::mathValuesLogged);

    maths.setMathConfig(bytesOf(mathSection("a * 2")));
    maths.setConstants({ { constantId, 9.0 } });
    // The setters have already published, so later counts are taken relative to this number.
    const int keepalives = int(muxed.size());
    QVERIFY(keepalives >= 1);

    filter.inputValues(5000, batch({ { speed, 21.0 } }));
    // One batch in gives one batch out, and it holds the live, maths and constant values together.
    QCOMPARE(muxed.size(), keepalives + 1);
    const Batch through = muxed.last().at(1).value<Batch>();
    QCOMPARE(muxed.last().at(0).toULongLong(), 5000ull);
    QCOMPARE(valueOf(through, speed).toDouble(), 21.0);
    QCOMPARE(valueOf(through, mathOut).toDouble(), 42.0);
    QCOMPARE(valueOf(through, constantId).toDouble(), 9.0);
    QCOMPARE(store.getChannelValue(mathOut).toDouble(), 42.0);
    QCOMPARE(store.getChannelValue(constantId).toDouble(), 9.0);
    QCOMPARE(logged.size(), 1);
    QList<ZelkorId::Raw> ids = idsOf(logged.at(0).at(1).value<Batch>());
    // The order inside the logged batch is not checked here, so the identifiers are sorted to
    // match the ascending list.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<ZelkorId::Raw> { mathOut, constantId }));

    // The logger records what the maths added, never a keepalive batch, and not the live values
    // (the telemetry client logs those itself).
    QCOMPARE(logger.length(), 1);
    QCOMPARE(logger.latestValue(mathOut), 42.0);
    QCOMPARE(logger.latestValue(constantId), 9.0);
    // Speed was never logged, and the logger answers 0.0 for it although the live value was 21.
    QCOMPARE(logger.latestValue(speed), 0.0);
    QVERIFY(QMetaObject::invokeMethod(&maths, "publishConstants"));
    QCOMPARE(logger.length(), 1);
    filter.inputValues(5100, batch({ { speed, 22.0 } }));
    // The second live batch adds one record with 22 * 2 = 44, which shows that logging still works
    // after the keepalive.
    QCOMPARE(logger.length(), 2);
    QCOMPARE(logger.latestValue(mathOut), 44.0);
}

QTEST_GUILESS_MAIN(TestMathsPresenter)
#include "tst_mathspresenter.moc"
