#pragma once

#include "livevalues.h"
#include "mathchannelvalues.h"
#include "mathtableset.h"
#include "messages.pb.h"
#include "zelkorid.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ChannelPropertiesSink;
struct mathexpr_state;

namespace zk::expr {
class CompiledMathExpr;
}

// How one configured input of a maths channel reaches the program's variable list.
struct MathInputBinding
{
    ZelkorId::Raw channelId = 0;
    QString name; // as configured, not trimmed
    bool generateDerivative = false;
    double previousValue = 0.0;
    double derivative = 0.0;
    double previousTimestampMs = 0.0; // NaN until a first sample; set by the constructor
    int valueIndex = -1;
    int derivativeIndex = -1;
    MathChannelSlot *slot = nullptr; // the input channel's values; null for channel 0

    MathInputBinding();
};

// One runnable maths channel. Owns its program and the program's evaluation state; the state is
// released before the program.
struct alignas(64) MathExprEntry
{
    // What every run reads and writes comes first, in the entry's first cache line; the rest is
    // read when the entry is made and through the evaluator's run plan.
    double totalTime = 0.0;
    double lastOutput = 0.0;
    double lastTimestampMs = 0.0; // NaN until a first advancing run; set by the constructor
    bool hasOutput = false;
    bool eventMode = false; // the configuration's evaluation mode is the event one
    bool compiledOk = false;
    MathChannelSlot *eventSlot = nullptr; // evaluation trigger, null when none
    MathChannelSlot *resetSlot = nullptr; // running-time reset, null when none
    std::unique_ptr<zk::expr::CompiledMathExpr> compiled;
    mathexpr_state *state = nullptr;
    std::vector<MathInputBinding> inputs;
    MathChannelSlot *outputSlot = nullptr;
    ZelkorId::Raw outputChannelId = 0;
    std::vector<std::string> variableNames;
    QString message;
    api::MathExpression config;

    explicit MathExprEntry(const api::MathExpression &expression);
    ~MathExprEntry();
    MathExprEntry(const MathExprEntry &) = delete;
    MathExprEntry &operator=(const MathExprEntry &) = delete;

    void releaseState();
};

// Turns the maths configuration into runnable maths channels (ordered so that a channel reading
// another runs after it) and computes them, the table channels and the setup constants on every
// batch of live values.
//
// Keepalive runs (once a second, no telemetry) republish computed values only while they are
// still fed: see MathChannelValues. Freshness is judged on the clock seam (monotonic ms by
// default) against RealtimeChannelData::staleThresholdMs().
class HalvoranMathsEvaluator : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    explicit HalvoranMathsEvaluator(ChannelPropertiesSink *channelSink, QObject *parent = nullptr);
    ~HalvoranMathsEvaluator() override;

    // What the presenter's keepalive timer asks: is there anything to publish?
    bool hasConstants() const { return !m_constants.isEmpty(); }
    bool hasExpressions() const { return !m_expressions.empty(); }
    bool hasTableEntries() const { return m_tables.hasEntries(); }

    // Announces the maths and table outputs to the catalogue again, without a rebuild (the
    // catalogue forgets added channels when it reloads).
    void announceOutputChannels() const;

    const std::vector<std::unique_ptr<MathExprEntry>> &expressions() const { return m_expressions; }
    const QMap<ZelkorId::Raw, QString> &messages() const { return m_messages; }
    const MathTableSet &tables() const { return m_tables; }
    // A copy of the last value of every channel seen, for diagnostics and tests.
    QHash<ZelkorId::Raw, double> lastValues() const { return m_values.lastValues(); }

    void setClock(Clock clock);

public slots:
    void setMathConfig(QByteArray serializedMath);
    void setTableConfig(QByteArray serializedTables);
    void setConstants(QHash<ZelkorId::Raw, double> constants);
    void augmentValues(qulonglong monotonicTimestampMs,
                       QList<std::pair<ZelkorId, QVariant>> &values, bool keepalive);
    void augmentValues(qulonglong monotonicTimestampMs,
                       QList<std::pair<ZelkorId, QVariant>> &values);

signals:
    void mathCompileMessagesChanged(QVariantMap compileMessages);

private:
    void discardEntries();
    void updateTablePasses();
    void compileAll();
    void compileEntry(MathExprEntry &entry);
    void orderByDependency();
    void compileMessages();
    void publishOutputChannelProperties() const;

    // What a run needs of one entry, in run order and in one array, with the inputs that reach
    // a variable in another: a run walks both front to back and finds every entry, slot and
    // program from them, instead of following each entry's own vectors across the heap.
    struct PlannedInput
    {
        MathChannelSlot *slot = nullptr;
        int valueIndex = -1;
        // Its variable is 0 on every run; entries with an input whose derivative is computed
        // fill their variables from the entry's own bindings instead.
        int derivativeIndex = -1;
    };
    struct PlannedExpression
    {
        MathExprEntry *entry = nullptr;
        const zk::expr::CompiledMathExpr *compiled = nullptr;
        mathexpr_state *state = nullptr;
        MathChannelSlot *outputSlot = nullptr;
        quint32 firstInput = 0;
        quint32 inputCount = 0;
        quint32 valueCount = 0;
        bool generatesDerivative = false; // some input's derivative is computed
        bool plain = false; // no event trigger, no reset, no derivative computed
        bool inputsWriteEveryVariable = false; // each variable by exactly one input
    };
    void buildPlan();
    void runLive(double timestampMs);
    void runKeepalive(double timestampMs);

    bool evaluateExpression(const PlannedExpression &planned, double timestampMs, bool advance);
    inline void fillVariables(const PlannedExpression &planned, double *variables) const;
    void fillVariablesWithDerivatives(MathExprEntry &entry, double *variables, double timestampMs,
                                      bool advance) const;
    static void resetEntry(MathExprEntry &entry);
    void applyConstants();
    void setOutputValue(MathChannelSlot &slot, double value);
    void storeLastValues();

    ChannelPropertiesSink *m_channelSink = nullptr;
    api::Math m_mathConfig;
    QHash<ZelkorId::Raw, double> m_constants;
    std::vector<std::unique_ptr<MathExprEntry>> m_expressions;
    QMap<ZelkorId::Raw, QString> m_messages;
    MathTableSet m_tables;
    bool m_tablesAfterExpressions = false; // see updateTablePasses
    // The last values, this run's values and when each channel last arrived live.
    MathChannelValues m_values;
    std::vector<PlannedExpression> m_plan;
    std::vector<PlannedInput> m_plannedInputs;
    std::vector<double> m_variables; // the running program's variables, shared by all entries
    Clock m_clock;
};
