#include "mathspresenter.h"

#include "configurationpresenter.h"
#include "constantsfile.h"
#include "messages_halvoran.pb.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <string>

MathsPresenter::MathsPresenter(ChannelManager *channelManager, QObject *parent)
    : QObject(parent)
    , m_evaluator(channelManager, this)
{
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

void MathsPresenter::inputValues(qulonglong monotonicTimestampMs,
                                 QList<std::pair<ZelkorId, QVariant>> values)
{
    m_incoming.clear();
    m_incoming.reserve(values.size());
    for (const auto &[id, value] : std::as_const(values))
        m_incoming.insert(id.raw(), value);

    m_evaluator.augmentValues(monotonicTimestampMs, values, false);
    emit outputValues(monotonicTimestampMs, values);

    QList<std::pair<ZelkorId, QVariant>> logged;
    for (const auto &pair : std::as_const(values)) {
        const auto it = m_incoming.constFind(pair.first.raw());
        if (it == m_incoming.constEnd() || *it != pair.second)
            logged.append(pair);
    }
    if (!logged.isEmpty())
        emit mathValuesLogged(monotonicTimestampMs, logged);
}

void MathsPresenter::publishConstants()
{
    // Wall-clock time: keepalive runs never advance an expression's time base, so the other
    // time base of live batches does not disturb the maths.
    const auto now = qulonglong(QDateTime::currentMSecsSinceEpoch());
    QList<std::pair<ZelkorId, QVariant>> values;
    m_evaluator.augmentValues(now, values, true);
    if (!values.isEmpty())
        emit outputValues(now, values);
}

void MathsPresenter::updatePublishTimer()
{
    if (m_evaluator.hasConstants() || m_evaluator.hasTableEntries()
        || m_evaluator.hasExpressions()) {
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
    if (m_push)
        m_push();
}

void MathConfigWorkerSync::schedulePushToWorker()
{
    m_debounceTimer.start();
}

namespace {

// What the previous push passed on, so that an unchanged section is not passed again.
struct PushedSections
{
    std::optional<std::string> math;
    std::optional<std::string> tables;
    std::optional<std::string> constantsBytes;
    std::optional<QHash<ZelkorId::Raw, double>> constants;
};

QByteArray bytesOf(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

} // namespace

std::function<void()> makeMathsPushFunction(ConfigurationPresenter *configuration,
                                            MathsPresenter *maths)
{
    auto pushed = std::make_shared<PushedSections>();
    return [configuration, maths, pushed] {
        if (!configuration || !maths)
            return;
        const auto document = std::dynamic_pointer_cast<api::HalvoranClientConfig>(
            configuration->clientConfiguration());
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
            pushed->constantsBytes = std::move(constantsBytes);
        }
        maths->announceOutputChannels();
    };
}
