/*
 * Runs live batches through the maths evaluator and decides when configuration reaches it. A batch
 * is copied, augmented in place and emitted whole, then compared with what came in so that just
 * the added or changed pairs go to the log signal. Each configuration setter also re-evaluates
 * whether the keepalive timer should run, and that timer emits evaluator output without an
 * incoming batch. The push function feeds those setters from the client document, remembering what
 * it last passed on, and MathConfigWorkerSync determines when the push runs.
 */
#include "mathspresenter.h"

#include "channelpropertiessink.h"
#include "configurationpresenter.h"
#include "constantsfile.h"
#include "messages_halvoran.pb.h"

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

MathsPresenter::MathsPresenter(ChannelPropertiesSink *channels, QObject *parent)
    : QObject(parent)
    , m_channels(channels)
    , m_evaluator(channels, this)
{
    // The timer is only configured here; updatePublishTimer starts it once there is something to
    // publish.
    m_publishTimer.setInterval(1000);
    m_publishTimer.setSingleShot(false);
    m_publishTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_publishTimer, &QTimer::timeout, this, &MathsPresenter::publishConstants);
    connect(&m_evaluator, &HalvoranMathsEvaluator::mathCompileMessagesChanged, this,
            &MathsPresenter::set_mathCompileMessages);
}

MathsPresenter::~MathsPresenter()
{
    m_publishTimer.stop();
}

void MathsPresenter::announceOutputChannels() const
{
    if (!m_channels)
        return;
    // An output identifier of 0 counts as known, so an entry with that value never causes an
    // announcement by itself.
    const auto known = [this](ZelkorId::Raw id) { return id == 0 || m_channels->hasChannel(id); };
    bool allKnown = true;
    for (const auto &entry : m_evaluator.expressions())
        allKnown = allKnown && known(entry->outputChannelId);
    for (const MathTableEntry &entry : m_evaluator.tables().entries())
        allKnown = allKnown && known(entry.outputChannelId);
    if (!allKnown)
        m_evaluator.announceOutputChannels();
}

void MathsPresenter::setMathConfig(QByteArray serializedMath)
{
    m_evaluator.setMathConfig(std::move(serializedMath));
    updatePublishTimer();
}

void MathsPresenter::setTableConfig(QByteArray serializedTables)
{
    m_evaluator.setTableConfig(std::move(serializedTables));
    updatePublishTimer();
}

void MathsPresenter::setConstants(QHash<ZelkorId::Raw, double> constants)
{
    m_evaluator.setConstants(std::move(constants));
    updatePublishTimer();
}

namespace {

// Variant equality with numbers compared by value; two doubles, the common case, directly.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Under this comparison NaN differs from itself, so a NaN that passes through unchanged still
    // counts as changed.
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return *static_cast<const double *>(a.constData())
            == *static_cast<const double *>(b.constData());
    return a == b;
}

} // namespace

void MathsPresenter::inputValues(qulonglong monotonicTimestampMs,
                                 QList<std::pair<ZelkorId, QVariant>> values)
{
    if (!m_evaluator.hasConstants() && !m_evaluator.hasTableEntries()
        && !m_evaluator.hasExpressions()) {
        // Nothing to add: the batch passes unchanged and nothing of it is logged.
        emit outputValues(monotonicTimestampMs, values);
        return;
    }

    // The batch is worked on in one of the presenter's own lists, so that `values` stays as it
    // came for the comparison below and the evaluator's changes do not detach it.
    const qsizetype incomingCount = values.size();
    const qsizetype outputs = qsizetype(m_evaluator.expressions().size())
        + qsizetype(m_evaluator.tables().entries().size());
    LiveValueList &out = m_buffers.take(incomingCount, outputs);
    LiveValueBuffers::copyRange(out, values, 0, incomingCount);
    ChannelSlots &table = ChannelSlots::shared();
    // The positions recorded here refer to `values`, not to `out`, whose pairs the evaluator may
    // change or extend. They stay valid because `values` is not modified.
    m_incoming.reset();
    for (qsizetype i = 0; i < incomingCount; ++i)
        m_incoming.insert(table, std::as_const(values)[i].first, i);

    // The last argument is false for a live batch and true for a keepalive run.
    m_evaluator.augmentValues(monotonicTimestampMs, out, false);
    emit outputValues(monotonicTimestampMs, out);

    QList<std::pair<ZelkorId, QVariant>> logged;
    const LiveValue *incoming = std::as_const(values).constData();
    // With A=1 and B=2 coming in, and A=1, B=3 and C=5 going out, A matches its incoming value and
    // is skipped, B differs and C has no incoming position, so B=3 and C=5 are logged.
    for (qsizetype i = 0, n = out.size(); i < n; ++i) {
        const LiveValue &pair = std::as_const(out)[i];
        const qsizetype at = m_incoming.find(table, i, pair.first);
        if (at < 0 || !sameValue(incoming[at].second, pair.second)) {
            // Space is reserved at the first pair to log, so a batch that the maths leaves
            // unchanged allocates nothing here.
            if (logged.isEmpty())
                logged.reserve(out.size());
            logged.append(pair);
        }
    }
    if (!logged.isEmpty())
        emit mathValuesLogged(monotonicTimestampMs, logged);
}

void MathsPresenter::IncomingIndex::reset()
{
    // Raising the generation makes all earlier entries stale without touching them. When the
    // 32-bit counter wraps to 0 it would match entries that were never filled, and later values
    // could match very old ones, so the array is wiped once and counting resumes at 1.
    if (++m_generation == 0) {
        std::fill(m_positions.begin(), m_positions.end(), Position());
        m_generation = 1;
    }
}

void MathsPresenter::IncomingIndex::insert(ChannelSlots &table, ZelkorId id, qsizetype position)
{
    const ChannelSlots::Slot slot = table.slotAt(position, id);
    ensureSlot(m_positions, slot);
    m_positions[slot] = { m_generation, position }; // a repeated identifier: the last pair wins
}

qsizetype MathsPresenter::IncomingIndex::find(ChannelSlots &table, qsizetype position,
                                              ZelkorId id) const
{
    const ChannelSlots::Slot slot = table.slotAt(position, id);
    // A slot past the end was never inserted, and an entry of another generation belongs to an
    // earlier batch; both mean the identifier is not in this one.
    if (slot >= m_positions.size() || m_positions[slot].generation != m_generation)
        return -1;
    return m_positions[slot].position;
}

void MathsPresenter::publishConstants()
{
    // Wall-clock time: keepalive runs never advance an expression's time base, so the other
    // time base of live batches does not disturb the maths.
    const auto now = qulonglong(QDateTime::currentMSecsSinceEpoch());
    QList<std::pair<ZelkorId, QVariant>> values;
    // The list starts empty, so whatever it holds afterwards comes from the evaluator. It goes out
    // through outputValues alone and is not logged.
    m_evaluator.augmentValues(now, values, true);
    if (!values.isEmpty())
        emit outputValues(now, values);
}

void MathsPresenter::updatePublishTimer()
{
    if (m_evaluator.hasConstants() || m_evaluator.hasTableEntries()
        || m_evaluator.hasExpressions()) {
        // Starting a running timer restarts its interval. The immediate publish makes a new
        // configuration show at once, and the next keepalive follows a full second later.
        m_publishTimer.start();
        publishConstants();
    } else {
        m_publishTimer.stop();
    }
}

MathConfigWorkerSync::MathConfigWorkerSync(std::function<void()> push, int debounceMs,
                                           QObject *parent)
    : QObject(parent)
    , m_push(std::move(push))
{
    m_debounceTimer.setSingleShot(true);
    m_debounceTimer.setInterval(debounceMs);
    connect(&m_debounceTimer, &QTimer::timeout, this, &MathConfigWorkerSync::pushToWorker);
}

void MathConfigWorkerSync::pushToWorker()
{
    m_debounceTimer.stop();
    // Calling an empty std::function would throw, so a missing push is skipped.
    if (m_push)
        m_push();
}

void MathConfigWorkerSync::schedulePushToWorker()
{
    // With a delay of 200 ms, calls at 0 and 150 ms lead to one push, at 350 ms.
    m_debounceTimer.start();
}

namespace {

// What the previous push passed on, so that an unchanged section is not passed again.
struct PushedSections
{
    // An optional without a value differs from any string, even an empty one. That is how the
    // first call passes on a section that serialises to nothing.
    std::optional<std::string> math;
    std::optional<std::string> tables;
    std::optional<std::string> constantsBytes;
    std::optional<QHash<ZelkorId::Raw, double>> constants;
};

QByteArray bytesOf(const std::string &s)
{
    // The size is given explicitly because serialised messages can contain zero bytes, which would
    // otherwise end the copy early.
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

std::function<void()> makeMathsPushFunction(ConfigurationPresenter *configuration,
                                            MathsPresenter *maths)
{
    // Copies of a std::function copy its captures, so the memory sits behind a shared pointer and
    // all copies compare against the same previous push. The two presenters are captured as plain
    // pointers and must outlive the function.
    auto pushed = std::make_shared<PushedSections>();
    return [configuration, maths, pushed] {
        if (!configuration || !maths)
            return;
        const auto document = std::dynamic_pointer_cast<api::HalvoranClientConfig>(
            configuration->clientConfiguration());
        // With no document, or one of another type, nothing is passed on and the remembered
        // sections stay, so the next usable document is still compared with the last one pushed.
        if (!document)
            return;

        // An unset section serialises as an empty message, which clears its channels.
        std::string math = document->math().SerializeAsString();
        if (pushed->math != math) {
            maths->setMathConfig(bytesOf(math));
            pushed->math = std::move(math);
        }
        std::string tables = document->tablechannels().SerializeAsString();
        if (pushed->tables != tables) {
            maths->setTableConfig(bytesOf(tables));
            pushed->tables = std::move(tables);
        }
        // Equal bytes give an equal map; other bytes may still give the same map (a renamed
        // section, an entry without a value), which is not passed on either.
        std::string constantsBytes = document->setupconstants().SerializeAsString();
        if (pushed->constantsBytes != constantsBytes) {
            QHash<ZelkorId::Raw, double> constants
                = setupConstantsToHash(setupConstantsFromProto(document->setupconstants()));
            if (pushed->constants != constants) {
                maths->setConstants(constants);
                pushed->constants = std::move(constants);
            }
            // The bytes are remembered even when the map turned out equal, so the same bytes are
            // not converted again next time.
            pushed->constantsBytes = std::move(constantsBytes);
        }
        // This comes after the setters, so the check covers the outputs of the configuration just
        // passed on.
        maths->announceOutputChannels();
    };
}
