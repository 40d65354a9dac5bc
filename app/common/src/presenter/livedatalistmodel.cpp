#include "livedatalistmodel.h"

#include "channelmanager.h"
#include "livevalues.h"

#include <QTimer>
#include <algorithm>

namespace {
constexpr int scanIntervalMs = 250;
} // namespace

LiveDataListModel::LiveDataListModel(ChannelManager *channelManager, QObject *parent)
    : QAbstractListModel(parent)
    , m_statusTimer(new QTimer(this))
    , m_channelManager(channelManager)
{
    // Also registers the batch type under "QVector<QPair<ZelkorId,QVariant>>".
    registerLiveValueTypes();
    m_clock.start();
    m_statusTimer->setInterval(scanIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, &LiveDataListModel::scanChannelStatus);
    if (channelManager) {
        connect(channelManager, &ChannelManagerCommon::channelPropertiesChanged, this, [this] {
            allRowsChanged({ NameRole, UnitsRole });
        });
        connect(channelManager, &ChannelManagerCommon::channelUnitsChanged, this,
                [this](ZelkorId id) {
                    const auto row = m_rowOf.constFind(id);
                    if (row == m_rowOf.constEnd())
                        return;
                    const QModelIndex at = index(*row);
                    Q_EMIT dataChanged(at, at, { ValueRole, UnitsRole });
                });
    }
}

int LiveDataListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: items have no children.
    if (parent.isValid())
        return 0;
    return int(m_values.size());
}

QHash<int, QByteArray> LiveDataListModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { ValueRole, "value" },
        { UnitsRole, "units" },
        { ChannelIdRole, "channelID" },
        { AccessLevelRole, "accessLevel" },
        { StatusRole, "status" },
    };
}

QVariant LiveDataListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_channelIds.size())
        return {};
    const ZelkorId id = m_channelIds.at(row);
    const ChannelManager *manager = m_channelManager.data();
    switch (role) {
    case NameRole:
        return manager ? manager->name(id.raw()) : QString();
    case ValueRole: {
        const QVariant value = m_values.value(id);
        return manager ? manager->displayValue(id.raw(), value, true) : value.toString();
    }
    case UnitsRole:
        return manager ? manager->units(id.raw()) : QString();
    case ChannelIdRole:
        return QVariant::fromValue<uint>(id.raw());
    case AccessLevelRole:
        return manager ? int(manager->accessLevel(id.raw())) : 0;
    case StatusRole:
        return int(statusAt(id, currentTimeMs()));
    default:
        return {};
    }
}

qint64 LiveDataListModel::currentTimeMs() const
{
    return m_agingPaused ? m_pausedAtMs : m_clock.elapsed();
}

RealtimeChannelData::ChannelStatus LiveDataListModel::statusAt(ZelkorId id, qint64 nowMs) const
{
    if (m_channelManager && m_channelManager->neverStale(id))
        return RealtimeChannelData::Active;
    const auto it = m_lastUpdateMs.constFind(id);
    if (it == m_lastUpdateMs.constEnd())
        return RealtimeChannelData::TimedOut;
    return RealtimeChannelData::statusForAge(nowMs - it.value());
}

void LiveDataListModel::updateValues(qulonglong, QList<std::pair<ZelkorId, QVariant>> values)
{
    const qint64 nowMs = currentTimeMs();
    const qsizetype before = m_values.size();
    for (const auto &[id, value] : std::as_const(values)) {
        m_values.insert(id, value);
        m_lastUpdateMs.insert(id, nowMs);
        m_statuses.insert(id, statusAt(id, nowMs));
    }
    if (!m_statusTimer->isActive() && !m_lastUpdateMs.isEmpty())
        m_statusTimer->start();
    if (m_values.size() != before) {
        beginResetModel();
        rebuildRows();
        endResetModel();
    } else {
        allRowsChanged({ ValueRole, StatusRole });
    }
}

void LiveDataListModel::rebuildRows()
{
    m_channelIds = m_values.keys();
    std::sort(m_channelIds.begin(), m_channelIds.end(), [](ZelkorId a, ZelkorId b) {
        if (a.baseId() != b.baseId())
            return a.baseId() < b.baseId();
        return a.raw() < b.raw();
    });
    m_rowOf.clear();
    m_rowOf.reserve(m_channelIds.size());
    for (int row = 0; row < m_channelIds.size(); ++row)
        m_rowOf.insert(m_channelIds.at(row), row);
}

void LiveDataListModel::allRowsChanged(const QList<int> &roles)
{
    if (m_channelIds.isEmpty())
        return;
    Q_EMIT dataChanged(index(0), index(int(m_channelIds.size()) - 1), roles);
}

void LiveDataListModel::scanChannelStatus()
{
    if (m_agingPaused)
        return;
    if (m_channelIds.isEmpty()) {
        m_statusTimer->stop();
        return;
    }
    const qint64 nowMs = currentTimeMs();
    for (int row = 0; row < m_channelIds.size(); ++row) {
        const ZelkorId id = m_channelIds.at(row);
        const RealtimeChannelData::ChannelStatus status = statusAt(id, nowMs);
        auto it = m_statuses.find(id);
        if (it == m_statuses.end()) {
            m_statuses.insert(id, status);
        } else if (it.value() != status) {
            it.value() = status;
            const QModelIndex at = index(row);
            Q_EMIT dataChanged(at, at, { StatusRole });
        }
    }
}

void LiveDataListModel::setStatusAgingPaused(bool paused)
{
    if (paused == m_agingPaused)
        return;
    if (paused) {
        m_pausedAtMs = m_clock.elapsed();
        m_agingPaused = true;
        return;
    }
    const qint64 nowMs = m_clock.elapsed();
    m_agingPaused = false;
    const qint64 span = nowMs - m_pausedAtMs;
    if (span <= 0)
        return;
    for (auto it = m_lastUpdateMs.begin(); it != m_lastUpdateMs.end(); ++it)
        it.value() += span;
    allRowsChanged({ StatusRole });
}

void LiveDataListModel::clear()
{
    beginResetModel();
    m_statusTimer->stop();
    m_values.clear();
    m_lastUpdateMs.clear();
    m_statuses.clear();
    m_channelIds.clear();
    m_rowOf.clear();
    endResetModel();
}
