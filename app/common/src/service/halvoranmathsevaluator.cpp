/*
 * Evaluates the configured maths expressions on each batch of channel values and adds their
 * results to it. A new configuration is compiled, sorted so that producers run before their
 * readers, and flattened into a plan that a run walks from front to back. A run publishes the
 * constants, then the tables, then the expressions, and the tables again where they depend on
 * expressions; all of them meet in the channel slots of m_values. The plan points into the entries
 * and their states, so it must be rebuilt whenever those change.
 */
#include "halvoranmathsevaluator.h"

#include "channelproperties.h"
#include "channelpropertiessink.h"
#include "compiledmathexpr.h"
#include "mathslog.h"
#include "realtimechanneldata.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

constexpr double kMsPerSecond = 1000.0;
// A longer gap between two runs is a new session, not a time step.
constexpr double kMaxContinuousStepS = 30.0;
// Shorter steps make a derivative mostly noise; event-mode runs use it as their fixed step.
constexpr double kMinStepS = 0.01;
// Stands for "no timestamp yet" and for an input without a value. NaN compares unequal even to
// itself, so the code tests for it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// How many entries ahead a run asks for what the next ones read: a few runs of a program are
// about one trip to memory.
constexpr std::size_t kPrefetchAhead = 4;

bool isEventMode(const api::MathExpression &config)
{
    return config.evaluationmode() == api::EventEvaluation;
}

} // namespace

// The NaN makes the first sample set the base of the derivative instead of computing one over a
// step from time zero.
MathInputBinding::MathInputBinding()
    : previousTimestampMs(kNaN)
{
}

MathExprEntry::MathExprEntry(const api::MathExpression &expression)
    : lastTimestampMs(kNaN)
    , eventMode(isEventMode(expression))
    , outputChannelId(expression.outputchannelid())
    , config(expression)
{
}

// The body runs before the members are destroyed, so the state is freed while the compiled program
// it belongs to still exists.
MathExprEntry::~MathExprEntry()
{
    releaseState();
}

void MathExprEntry::releaseState()
{
    zk::expr::CompiledMathExpr::freeState(state);
    // discardEntries and orderByDependency release states ahead of the destructor; the null keeps
    // a state from being freed twice.
    state = nullptr;
}

HalvoranMathsEvaluator::HalvoranMathsEvaluator(ChannelPropertiesSink *channelSink, QObject *parent)
    : QObject(parent)
    , m_channelSink(channelSink)
    , m_tables(channelSink)
{
    // The lambda shares ownership of the timer, which therefore lives as long as the clock does.
    // It counts milliseconds from construction.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
}

HalvoranMathsEvaluator::~HalvoranMathsEvaluator()
{
    discardEntries();
}

// An empty clock is ignored, since augmentValues calls m_clock without a check.
void HalvoranMathsEvaluator::setClock(Clock clock)
{
    if (clock)
        m_clock = std::move(clock);
}

void HalvoranMathsEvaluator::announceOutputChannels() const
{
    publishOutputChannelProperties();
    m_tables.publishOutputChannelProperties();
}

void HalvoranMathsEvaluator::setMathConfig(QByteArray serializedMath)
{
    // Parsed into a local first, so that bytes that do not parse leave the old configuration and
    // its compiled entries in use.
    api::Math parsed;
    if (!parsed.ParseFromArray(serializedMath.constData(), int(serializedMath.size()))) {
        qCWarning(lcMaths).nospace() << "[HalvoranMaths] failed to parse math config ("
                                     << serializedMath.size() << " bytes)";
        return;
    }
    m_mathConfig = std::move(parsed);
    // This has to come first: it fills m_expressions and m_messages, which the three calls after
    // it read.
    compileAll();
    updateTablePasses();
    publishOutputChannelProperties();
    compileMessages();

    int expressionCount = 0;
    for (const api::MathExpressionGroup &group : m_mathConfig.groups())
        expressionCount += group.expressions_size();
    qCInfo(lcMaths) << "[HalvoranMaths] setMathConfig:" << m_mathConfig.groups_size() << "group(s),"
                    << expressionCount << "expression(s) in config," << m_expressions.size()
                    << "compiled OK";
}

void HalvoranMathsEvaluator::setTableConfig(QByteArray serializedTables)
{
    m_tables.setTableConfig(serializedTables);
    updateTablePasses();
}

// The answer depends on the expressions and on the tables, so it is worked out again when either
// configuration changes.
void HalvoranMathsEvaluator::updateTablePasses()
{
    // The tables run again after the expressions only where that can change what they give: an
    // axis read from a maths or table output, or an output that an expression writes too.
    QSet<ZelkorId::Raw> expressionOutputs;
    for (const auto &entry : m_expressions)
        expressionOutputs.insert(entry->outputChannelId);
    QSet<ZelkorId::Raw> tableOutputs;
    for (const MathTableEntry &entry : m_tables.entries()) {
        if (entry.valid)
            tableOutputs.insert(entry.outputChannelId);
    }
    // Id 0 stands for an axis without a channel and never counts as produced.
    const auto producedHere = [&](ZelkorId::Raw id) {
        return id != 0 && (expressionOutputs.contains(id) || tableOutputs.contains(id));
    };
    // A table whose row axis reads channel 7 needs the second pass if an expression writes channel
    // 7, but not if that channel only arrives with the batch. One such table is enough to run them
    // all again.
    m_tablesAfterExpressions = false;
    for (const MathTableEntry &entry : m_tables.entries()) {
        if (entry.valid
            && (producedHere(entry.rowChannelId) || producedHere(entry.columnChannelId)
                || expressionOutputs.contains(entry.outputChannelId)))
            m_tablesAfterExpressions = true;
    }
}

// Replaces the whole set, which is first published in the next run.
void HalvoranMathsEvaluator::setConstants(QHash<ZelkorId::Raw, double> constants)
{
    m_constants = std::move(constants);
}

void HalvoranMathsEvaluator::discardEntries()
{
    // States go before their programs; entries already moved out are null here.
    for (auto &entry : m_expressions) {
        if (entry)
            entry->releaseState();
    }
    m_expressions.clear();
    // The plan holds raw pointers to entries, programs and states, so it has to go together with
    // them.
    m_plan.clear();
    m_plannedInputs.clear();
}

// An expression without an output channel is left out. A failed one is dropped too, but its
// message stays in m_messages so that the error can be reported; it is stored before the entry is
// moved away. Messages are keyed by output channel, so of two expressions with the same output the
// later one's message remains.
void HalvoranMathsEvaluator::compileAll()
{
    discardEntries();
    m_messages.clear();
    for (const api::MathExpressionGroup &group : m_mathConfig.groups()) {
        for (const api::MathExpression &expression : group.expressions()) {
            if (expression.outputchannelid() == 0)
                continue;
            auto entry = std::make_unique<MathExprEntry>(expression);
            compileEntry(*entry);
            m_messages.insert(entry->outputChannelId, entry->message);
            if (entry->compiledOk)
                m_expressions.push_back(std::move(entry));
        }
    }
    // Sorting comes before planning, because the plan copies the order and points at the entries
    // that survive it.
    orderByDependency();
    buildPlan();
}

// Copies what a run needs out of the entries into two flat arrays. Each entry is a heap object of
// its own, so the raw pointers taken here hold until discardEntries, wherever m_expressions moves
// its owners.
void HalvoranMathsEvaluator::buildPlan()
{
    m_plan.clear();
    m_plannedInputs.clear();
    std::size_t variables = 0;
    m_plan.reserve(m_expressions.size());
    for (const auto &entry : m_expressions) {
        PlannedExpression planned;
        planned.entry = entry.get();
        planned.compiled = entry->compiled.get();
        planned.state = entry->state;
        planned.outputSlot = entry->outputSlot;
        // An index and not a pointer, because m_plannedInputs may move while it is still growing.
        // The inputs of one entry lie side by side from here on.
        planned.firstInput = quint32(m_plannedInputs.size());
        // Inputs without a variable or a channel take no part in a run.
        for (const MathInputBinding &binding : entry->inputs) {
            if (binding.valueIndex < 0 || !binding.slot)
                continue;
            m_plannedInputs.push_back(
                { binding.slot, binding.valueIndex, binding.derivativeIndex });
            planned.generatesDerivative = planned.generatesDerivative
                || (binding.derivativeIndex >= 0 && binding.generateDerivative);
        }
        // runLive evaluates a plain entry in its own loop; event mode, a reset channel or a
        // generated derivative sends it through evaluateExpression.
        planned.plain = !entry->eventMode && !entry->resetSlot && !planned.generatesDerivative;
        planned.inputCount = quint32(m_plannedInputs.size()) - planned.firstInput;
        planned.valueCount = quint32(entry->variableNames.size());
        // Finds out whether fillVariables may skip clearing. One input with value index 0 and
        // derivative index 1 among two variables covers each once, so it may. Two inputs of one
        // name write the same index twice: without the clearing path, a missing second input would
        // put NaN over the value of the first. A variable that no planned input writes also needs
        // the clearing, or it would show a value left by another expression.
        std::vector<bool> written(entry->variableNames.size(), false);
        std::size_t writtenCount = 0;
        bool once = true;
        for (quint32 k = planned.firstInput; k < m_plannedInputs.size(); ++k) {
            for (const int index :
                 { m_plannedInputs[k].valueIndex, m_plannedInputs[k].derivativeIndex }) {
                if (index < 0)
                    continue;
                once = once && !written[std::size_t(index)];
                written[std::size_t(index)] = true;
                ++writtenCount;
            }
        }
        planned.inputsWriteEveryVariable = once && writtenCount == written.size();
        variables = std::max(variables, entry->variableNames.size());
        m_plan.push_back(planned);
    }
    // One buffer serves the expressions in turn and is sized for the largest: with 2, 6 and 4
    // variables it holds 6 values.
    m_variables.assign(variables, kNaN);
}

// On failure it returns early without setting compiledOk and leaves the reason in the message;
// compileAll then drops the entry.
void HalvoranMathsEvaluator::compileEntry(MathExprEntry &entry)
{
    std::vector<std::string> names;
    std::vector<std::string> trimmedNames; // per binding, empty when the name is blank
    entry.inputs.reserve(size_t(entry.config.inputs_size()));
    for (const api::MathVariable &input : entry.config.inputs()) {
        MathInputBinding binding;
        binding.channelId = input.channelid();
        binding.name = QString::fromStdString(input.name());
        binding.generateDerivative = input.generatederivative();
        // The slot pointer is used in all later runs, so a slot must keep its address while more
        // of them are added to m_values.
        if (binding.channelId != 0)
            binding.slot = m_values.slot(binding.channelId);
        entry.inputs.push_back(binding);
        const std::string trimmed = binding.name.trimmed().toStdString();
        // One element per binding, blank or not, so that an index fits both this list and
        // entry.inputs in the loop at the end.
        trimmedNames.push_back(trimmed);
        if (!trimmed.empty())
            names.push_back(trimmed);
    }
    entry.outputSlot = m_values.slot(entry.outputChannelId);
    // An id of 0 sets no slot. In event mode an entry without an event slot is never evaluated.
    if (const ZelkorId::Raw id = entry.config.evaluationeventid())
        entry.eventSlot = m_values.slot(id);
    if (const ZelkorId::Raw id = entry.config.totaltimereseteventid())
        entry.resetSlot = m_values.slot(id);
    entry.variableNames = zk::expr::CompiledMathExpr::withDerivativeNames(names);

    entry.compiled = std::make_unique<zk::expr::CompiledMathExpr>();
    std::string error;
    if (!entry.compiled->compile(entry.config.expression(), entry.variableNames, error)) {
        entry.message = QString::fromStdString(error);
        qCWarning(lcMaths) << "[HalvoranMaths] compile failed for"
                           << QString::fromStdString(entry.config.name()) << ":" << entry.message;
        return;
    }
    entry.state = entry.compiled->createState();
    if (!entry.state) {
        entry.message = QStringLiteral("failed to create expression state");
        return;
    }
    const auto indexOf = [&entry](const std::string &name) {
        for (size_t i = 0; i < entry.variableNames.size(); ++i) {
            if (entry.variableNames[i] == name)
                return int(i);
        }
        return -1;
    };
    // An input named rpm gets the index of rpm and that of drpm. Two inputs of the same name end
    // up with the same indices, because indexOf returns the first match.
    for (size_t b = 0; b < entry.inputs.size(); ++b) {
        if (trimmedNames[b].empty())
            continue;
        entry.inputs[b].valueIndex = indexOf(trimmedNames[b]);
        entry.inputs[b].derivativeIndex = indexOf("d" + trimmedNames[b]);
    }
    entry.compiledOk = true;
    entry.message = QStringLiteral("Compile OK");
}

// A topological sort that keeps taking an expression whose producers have all been placed. If C
// reads the output of B and B that of A, the configured order C, B, A becomes A, B, C. Expressions
// that wait for no other keep their configured order among themselves.
void HalvoranMathsEvaluator::orderByDependency()
{
    const size_t n = m_expressions.size();
    if (n < 2)
        return;

    QHash<ZelkorId::Raw, size_t> producers;
    producers.reserve(qsizetype(n));
    // Of two expressions with the same output channel, the later one counts as the producer.
    for (size_t p = 0; p < n; ++p)
        producers.insert(m_expressions[p]->outputChannelId, p);

    std::vector<std::vector<size_t>> dependents(n);
    std::vector<size_t> inDegree(n, 0);
    std::vector<size_t> seen(n, n); // seen[p] == m: producer p already counted for entry m
    // An expression that is the producer of its own input waits for itself, so its count never
    // reaches 0 and it is treated as a cycle below.
    for (size_t m = 0; m < n; ++m) {
        for (const MathInputBinding &binding : m_expressions[m]->inputs) {
            const auto it = producers.constFind(binding.channelId);
            if (it == producers.constEnd() || seen[it.value()] == m)
                continue;
            seen[it.value()] = m;
            dependents[it.value()].push_back(m);
            ++inDegree[m];
        }
    }

    std::deque<size_t> queue;
    for (size_t p = 0; p < n; ++p) {
        if (inDegree[p] == 0)
            queue.push_back(p);
    }
    std::vector<size_t> order;
    order.reserve(n);
    while (!queue.empty()) {
        const size_t p = queue.front();
        queue.pop_front();
        order.push_back(p);
        // Placing a producer takes one off the count of each reader; the last producer to be
        // placed releases the reader into the queue.
        for (size_t m : dependents[p]) {
            if (--inDegree[m] == 0)
                queue.push_back(m);
        }
    }

    // What is left lies on a cycle or depends on one. If A and B read each other and C reads B,
    // all three get the message and are dropped, although C is not on the cycle itself.
    if (order.size() < n) {
        std::vector<bool> ordered(n, false);
        for (size_t p : order)
            ordered[p] = true;
        for (size_t p = 0; p < n; ++p) {
            if (ordered[p])
                continue;
            MathExprEntry &entry = *m_expressions[p];
            entry.message = QStringLiteral("Circular dependency involving %1")
                                .arg(QString::fromStdString(entry.config.name()));
            entry.compiledOk = false;
            entry.releaseState();
            m_messages.insert(entry.outputChannelId, entry.message);
            qCWarning(lcMaths) << "[HalvoranMaths]" << entry.message;
        }
    }

    std::vector<std::unique_ptr<MathExprEntry>> sorted;
    sorted.reserve(order.size());
    for (size_t p : order)
        sorted.push_back(std::move(m_expressions[p]));
    discardEntries(); // the entries of a cycle; their states are already released
    m_expressions = std::move(sorted);
}

void HalvoranMathsEvaluator::compileMessages()
{
    // A QVariantMap is keyed by strings, so the output channel ids go out as decimal text. Failed
    // expressions are included.
    QVariantMap map;
    for (auto it = m_messages.cbegin(); it != m_messages.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    emit mathCompileMessagesChanged(map);
}

// Only expressions that compiled and are not caught in a cycle are announced, each under its
// configured name. Without a sink there is nothing to do.
void HalvoranMathsEvaluator::publishOutputChannelProperties() const
{
    if (!m_channelSink)
        return;
    ChannelIdToProperties properties;
    for (const auto &entry : m_expressions) {
        ChannelProperties p;
        p.set_name(QString::fromStdString(entry->config.name()));
        properties.insert(ZelkorId(entry->outputChannelId), p);
    }
    if (!properties.isEmpty())
        m_channelSink->addChannelProperties(properties);
}

void HalvoranMathsEvaluator::augmentValues(qulonglong monotonicTimestampMs,
                                           QList<std::pair<ZelkorId, QVariant>> &values)
{
    augmentValues(monotonicTimestampMs, values, false);
}

void HalvoranMathsEvaluator::augmentValues(qulonglong monotonicTimestampMs,
                                           QList<std::pair<ZelkorId, QVariant>> &values,
                                           bool keepalive)
{
    if (m_expressions.empty() && m_constants.isEmpty() && !m_tables.hasEntries())
        return;

    // Two time bases are in use: the batch timestamp drives the steps and total times of the
    // expressions, while the reading of m_clock goes to m_values together with the stale
    // threshold.
    const double t = double(monotonicTimestampMs);
    m_values.beginRun(values, m_clock(), keepalive, RealtimeChannelData::staleThresholdMs(),
                      m_constants.size() + qsizetype(m_expressions.size())
                          + qsizetype(m_tables.entries().size()));
    // Constants go first so that tables and expressions can read them in the same run.
    applyConstants();
    m_tables.evaluate(m_values);

    if (!keepalive)
        runLive(t);
    else
        runKeepalive(t);

    // By now the expression outputs of this run are in their slots, so the axes are read from
    // them.
    if (m_tablesAfterExpressions)
        m_tables.evaluate(m_values);

    storeLastValues();
}

// Repeats results without moving time on: an entry is evaluated only while it has no output yet,
// and with `advance` false. The plan is in dependency order, so the mark set on one output is
// there when a later expression looks at its inputs: if A is marked fresh and B reads only A, B is
// republished too.
void HalvoranMathsEvaluator::runKeepalive(double t)
{
    for (const PlannedExpression &planned : m_plan) {
        MathExprEntry &entry = *planned.entry;
        bool anyFresh = false;
        bool allPresent = true;
        bool liveInputs = false;
        const PlannedInput *inputs = m_plannedInputs.data() + planned.firstInput;
        // A missing input blocks only a first evaluation, not the repeat of an earlier result. An
        // expression over constants alone, or without planned inputs, has no live input; it passes
        // the freshness test below and its output is marked constant in turn.
        for (quint32 k = 0; k < planned.inputCount; ++k) {
            const MathChannelSlot &slot = *inputs[k].slot;
            allPresent = allPresent && m_values.value(slot);
            if (m_values.isConstant(slot))
                continue;
            liveInputs = true;
            anyFresh = anyFresh || m_values.isFresh(slot);
        }
        // Republishing a value whose live inputs stopped arriving would show it as live.
        if (liveInputs && !anyFresh)
            continue;
        if (!entry.hasOutput && allPresent && evaluateExpression(planned, t, false))
            entry.hasOutput = true;
        if (entry.hasOutput) {
            setOutputValue(*planned.outputSlot, entry.lastOutput);
            if (liveInputs)
                m_values.markFresh(*planned.outputSlot);
            else
                m_values.markConstant(*planned.outputSlot);
        }
    }
}

void HalvoranMathsEvaluator::runLive(double t)
{
    const PlannedExpression *plan = m_plan.data();
    const PlannedInput *allInputs = m_plannedInputs.data();
    double *V = m_variables.data();
    const std::size_t count = m_plan.size();
    // The prefetch distances come out as 8, 6, 4 and 2 entries ahead. A prefetch is only a hint,
    // but reading the plan entry that supplies its address is a real access, hence the bounds test
    // before each.
    for (std::size_t i = 0; i < count; ++i) {
        const PlannedExpression &planned = plan[i];
        // The plan is read in order; what it points to lies anywhere on the heap and is asked
        // for some entries ahead, so that it has arrived when that entry runs. A program's
        // objects lead from one to the next: each level is asked for once the one before it
        // should be there.
        if (i + 2 * kPrefetchAhead < count)
            __builtin_prefetch(plan[i + 2 * kPrefetchAhead].compiled);
        if (i + kPrefetchAhead + kPrefetchAhead / 2 < count) {
            const PlannedExpression &ahead = plan[i + kPrefetchAhead + kPrefetchAhead / 2];
            ahead.compiled->prefetch(ahead.state, 0);
        }
        if (i + kPrefetchAhead < count) {
            const PlannedExpression &ahead = plan[i + kPrefetchAhead];
            ahead.compiled->prefetch(ahead.state, 1);
            __builtin_prefetch(ahead.entry, 1);
            __builtin_prefetch(ahead.outputSlot, 1);
            if (ahead.inputCount > 0)
                __builtin_prefetch(allInputs[ahead.firstInput].slot);
            if (ahead.inputCount > 1)
                __builtin_prefetch(allInputs[ahead.firstInput + 1].slot);
        }
        if (i + kPrefetchAhead / 2 < count) {
            const PlannedExpression &ahead = plan[i + kPrefetchAhead / 2];
            ahead.compiled->prefetch(ahead.state, 2);
        }
        MathExprEntry &entry = *planned.entry;
        bool ran = false;
        // Steps, gap handling and the treatment of a result that is not finite have to stay the
        // same here as in evaluateExpression, or an entry would behave differently once it gains a
        // reset channel.
        if (planned.plain) {
            // evaluateExpression without the event trigger, the reset and the derivatives.
            double dt = 0.0;
            if (!std::isnan(entry.lastTimestampMs)) {
                // With the last run at 1000 ms and t at 1020 ms, dt is 0.02 s and is added to
                // totalTime. At 32000 ms it would be 31 s, over the limit: the entry starts again
                // with dt 0, and totalTime stays where it was, without the gap.
                dt = (t - entry.lastTimestampMs) / kMsPerSecond;
                if (dt < 0.0 || dt > kMaxContinuousStepS) {
                    resetEntry(entry);
                    dt = 0.0;
                } else {
                    entry.totalTime += dt;
                }
            }
            fillVariables(planned, V);
            const double r = planned.compiled->evaluate(planned.state, V, planned.valueCount, dt,
                                                        entry.totalTime, entry.lastOutput);
            if (std::isfinite(r)) {
                entry.lastOutput = r;
                entry.lastTimestampMs = t;
                ran = true;
            } else {
                // lastOutput is left alone, so an entry that has had a result goes on publishing
                // that one. The next run starts from a fresh state with dt 0.
                resetEntry(entry);
            }
        } else {
            ran = evaluateExpression(planned, t, true);
        }
        if (ran)
            entry.hasOutput = true;
        // The last good result is published even when the entry did not run this time, for example
        // in event mode without an event.
        if (entry.hasOutput)
            m_values.publish(*planned.outputSlot, entry.lastOutput);
    }
}

void HalvoranMathsEvaluator::applyConstants()
{
    for (auto it = m_constants.cbegin(); it != m_constants.cend(); ++it) {
        MathChannelSlot &slot = *m_values.slot(it.key());
        m_values.publish(slot, it.value());
        // runKeepalive does not count a constant as a live input, and this mark is how it tells
        // them apart.
        if (m_values.keepalive())
            m_values.markConstant(slot);
    }
}

void HalvoranMathsEvaluator::setOutputValue(MathChannelSlot &slot, double value)
{
    m_values.publish(slot, value);
}

void HalvoranMathsEvaluator::storeLastValues()
{
    m_values.endRun();
}

// Restarts the program's state and the time bases, but keeps totalTime, lastOutput and the last
// derivative of each input.
void HalvoranMathsEvaluator::resetEntry(MathExprEntry &entry)
{
    entry.compiled->resetState(entry.state);
    entry.lastTimestampMs = kNaN;
    for (MathInputBinding &binding : entry.inputs)
        binding.previousTimestampMs = kNaN;
}

// Returns true only for a new finite result, which is then in lastOutput. With `advance` false,
// timestamps and derivative bases are not moved forward and no step is added to totalTime, but a
// reset request still clears it.
bool HalvoranMathsEvaluator::evaluateExpression(const PlannedExpression &planned, double t,
                                                bool advance)
{
    MathExprEntry &entry = *planned.entry;
    const bool eventMode = entry.eventMode;
    // Only the presence of a value makes the event, not the value itself, so a 0 triggers as well.
    // The reset channel below is read the same way.
    if (eventMode && (!entry.eventSlot || !m_values.value(*entry.eventSlot)))
        return false;

    const bool resetRequested = entry.resetSlot && m_values.value(*entry.resetSlot);

    // Event mode takes 0.01 s per event whatever time has really passed, so the gap test below
    // never applies to it.
    double dt = eventMode
        ? kMinStepS
        : (std::isnan(entry.lastTimestampMs) ? 0.0 : (t - entry.lastTimestampMs) / kMsPerSecond);
    // A step back in time or a long gap starts a new time base instead of one huge step.
    if (advance && !std::isnan(entry.lastTimestampMs) && (dt < 0.0 || dt > kMaxContinuousStepS)) {
        resetEntry(entry);
        dt = eventMode ? kMinStepS : 0.0;
    }

    // A reset request wins over the step. The NaN test leaves out the first run and one that has
    // just gone through resetEntry, so a gap is never added to the total.
    if (resetRequested)
        entry.totalTime = 0.0;
    else if (advance && !std::isnan(entry.lastTimestampMs))
        entry.totalTime += dt;

    double *V = m_variables.data();
    if (planned.generatesDerivative)
        fillVariablesWithDerivatives(entry, V, t, advance);
    else
        fillVariables(planned, V);

    const double r = planned.compiled->evaluate(planned.state, V, planned.valueCount, dt,
                                                entry.totalTime, entry.lastOutput);
    if (!std::isfinite(r)) {
        resetEntry(entry);
        return false;
    }
    entry.lastOutput = r;
    if (advance)
        entry.lastTimestampMs = t;
    return true;
}

void HalvoranMathsEvaluator::fillVariables(const PlannedExpression &planned,
                                           double *variables) const
{
    // No input generates its derivative: each one's derivative variable is 0, present or not.
    const PlannedInput *inputs = m_plannedInputs.data() + planned.firstInput;
    if (planned.inputsWriteEveryVariable) {
        // Each variable is an input's value or derivative, written once: nothing is left over
        // from an earlier run, so nothing needs clearing first.
        for (quint32 k = 0; k < planned.inputCount; ++k) {
            const PlannedInput &input = inputs[k];
            const double *found = m_values.value(*input.slot);
            variables[input.valueIndex] = found ? *found : kNaN;
            if (input.derivativeIndex >= 0)
                variables[input.derivativeIndex] = 0.0;
        }
        return;
    }
    // A missing input writes no value here, so with two inputs of one name the value of the one
    // that is present survives. A variable that no input feeds stays NaN.
    std::fill_n(variables, planned.valueCount, kNaN);
    for (quint32 k = 0; k < planned.inputCount; ++k) {
        const PlannedInput &input = inputs[k];
        if (const double *found = m_values.value(*input.slot))
            variables[input.valueIndex] = *found;
        if (input.derivativeIndex >= 0)
            variables[input.derivativeIndex] = 0.0;
    }
}

// Also moves the derivative bases inside the entry forward when `advance` is true, although the
// method itself is const.
void HalvoranMathsEvaluator::fillVariablesWithDerivatives(MathExprEntry &entry, double *V, double t,
                                                          bool advance) const
{
    std::fill_n(V, entry.variableNames.size(), kNaN);
    for (MathInputBinding &binding : entry.inputs) {
        if (binding.valueIndex < 0 || !binding.slot)
            continue;
        const double *found = m_values.value(*binding.slot);
        if (!found) {
            // A derivative that should be generated stays NaN while its input is missing; one that
            // is not generated is 0, as in fillVariables.
            if (binding.derivativeIndex >= 0 && !binding.generateDerivative)
                V[binding.derivativeIndex] = 0.0;
            continue;
        }
        const double v = *found;
        V[binding.valueIndex] = v;
        if (binding.derivativeIndex < 0)
            continue;
        if (!binding.generateDerivative) {
            V[binding.derivativeIndex] = 0.0;
            continue;
        }
        if (advance) {
            // The first sample after a start or reset only sets the base; the derivative keeps the
            // value it had.
            if (std::isnan(binding.previousTimestampMs)) {
                binding.previousValue = v;
                binding.previousTimestampMs = t;
            } else {
                // A step under 0.01 s leaves both base and derivative alone, so that short steps
                // add up. With 100 at 1000 ms, the value 101 at 1005 ms changes nothing, and 103
                // at 1020 ms gives 3 / 0.02 = 150 per second.
                const double h = (t - binding.previousTimestampMs) / kMsPerSecond;
                if (h >= kMinStepS && h <= kMaxContinuousStepS) {
                    binding.derivative = (v - binding.previousValue) / h;
                    binding.previousValue = v;
                    binding.previousTimestampMs = t;
                } else if (h < 0.0 || h > kMaxContinuousStepS) {
                    // Time went back or the gap was too long: the base moves and the derivative
                    // stays as it was. This also covers an input that was missing for a while as
                    // the entry itself kept running, where resetEntry did not clear the base.
                    binding.previousValue = v;
                    binding.previousTimestampMs = t;
                }
            }
        }
        V[binding.derivativeIndex] = binding.derivative;
    }
}
