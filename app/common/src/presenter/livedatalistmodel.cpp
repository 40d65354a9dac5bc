/*
 * Keeps the latest value, arrival time and status of the channels it has received in arrays
 * indexed by shared slot, and presents them as sorted rows. updateValues stores a batch, then
 * either rebuilds the rows or announces new values; a timer later compares the stored statuses
 * with the channels' current age and announces the differences. data() works the status out
 * afresh, so the stored one serves to detect changes and to mark absent slots. Pausing freezes the
 * time that storing, scanning and reading all use.
 */
#include "livedatalistmodel.h"

#include "channellookup.h"
#include "livevalues.h"

#include <QTimer>
#include <algorithm>

namespace {
// A status that changes through age alone is announced up to about this much later, when the next
// scan finds it.
constexpr int scanIntervalMs = 250;
} // namespace

LiveDataListModel::LiveDataListModel(ChannelLookup *channels, QObject *parent)
    : QAbstractListModel(parent)
    , m_statusTimer(new QTimer(this))
    , m_channels(channels)
{
    // Also registers the batch type under "QVector<QPair<ZelkorId,QVariant>>".
    registerLiveValueTypes();
    m_clock.start();
    m_statusTimer->setInterval(scanIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, &LiveDataListModel::scanChannelStatus);
    if (channels) {
        connect(channels, &ChannelManagerCommon::channelPropertiesChanged, this, [this] {
            allRowsChanged({ NameRole, UnitsRole });
        });
        connect(channels, &ChannelManagerCommon::channelUnitsChanged, this, [this](ZelkorId id) {
            const ChannelSlots::Slot slot = ChannelSlots::shared().find(id);
            // The slot table is shared, so a channel this list does not hold may have a slot past
            // the end of m_rowOf, or one whose entry is -1. Neither has a row to announce.
            if (slot >= m_rowOf.size() || m_rowOf[slot] < 0)
                return;
            const QModelIndex at = index(m_rowOf[slot]);
            // The value text also comes from the catalogue, so it is announced along with the
            // units.
            Q_EMIT dataChanged(at, at, { ValueRole, UnitsRole });
        });
    }
}

int LiveDataListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: items have no children.
    if (parent.isValid())
        return 0;
    return int(m_count);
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
    const ChannelSlots::Slot slot = m_rowSlots[std::size_t(row)];
    const ChannelLookup *manager = m_channels.data();
    switch (role) {
    case NameRole:
        return manager ? manager->name(id.raw()) : QString();
    case ValueRole: {
        const QVariant value = m_values.at(slot);
        return manager ? manager->displayValue(id.raw(), value, true) : value.toString();
    }
    case UnitsRole:
        return manager ? manager->units(id.raw()) : QString();
    case ChannelIdRole:
        return QVariant::fromValue<uint>(id.raw());
    case AccessLevelRole:
        return manager ? int(manager->accessLevel(id.raw())) : 0;
    case StatusRole:
        return int(statusAt(id, slot, currentTimeMs()));
    default:
        return {};
    }
}

qint64 LiveDataListModel::currentTimeMs() const
{
    // While paused this returns the moment of pausing, so ages stand still for data() and values
    // stored meanwhile are stamped with that moment.
    return m_agingPaused ? m_pausedAtMs : m_clock.elapsed();
}

RealtimeChannelData::ChannelStatus LiveDataListModel::statusAt(ZelkorId id, ChannelSlots::Slot slot,
                                                               qint64 nowMs) const
{
    // This test comes before the one for absence, so a never-stale channel is Active whatever its
    // age.
    if (m_channels && m_channels->neverStale(id))
        return RealtimeChannelData::Active;
    if (slot >= m_statuses.size() || m_statuses[slot] == absent)
        return RealtimeChannelData::TimedOut;
    // The age is the distance between two readings of the same clock: stored at 4200 and asked at
    // 5000, a value is 800 ms old.
    return RealtimeChannelData::statusForAge(nowMs - m_lastUpdateMs[slot]);
}

void LiveDataListModel::updateValues(qulonglong, QList<std::pair<ZelkorId, QVariant>> values)
{
    const qint64 nowMs = currentTimeMs();
    const qsizetype before = m_count;
    // A value just stored has age 0, which with any sensible thresholds is Active for every
    // channel, never-stale or not: the catalogue is asked only when it could matter.
    const auto fresh = RealtimeChannelData::statusForAge(0);
    ChannelSlots &table = ChannelSlots::shared();
    for (qsizetype i = 0, n = values.size(); i < n; ++i) {
        const auto &[id, value] = std::as_const(values)[i];
        const ChannelSlots::Slot slot = table.slotAt(i, id);
        // The three arrays must reach this slot before they are indexed below. New entries start
        // as not held: absent, and without a row.
        ensureSlot(m_statuses, slot, absent);
        ensureSlot(m_lastUpdateMs, slot, qint64(0));
        ensureSlot(m_rowOf, slot, -1);
        // This must run before the status is stored below. A new channel that occurs twice in one
        // batch is then counted once, because its first pair has already replaced absent.
        if (m_statuses[slot] == absent)
            ++m_count;
        m_values.set(slot, value);
        m_lastUpdateMs[slot] = nowMs;
        const auto status
            = (fresh == RealtimeChannelData::Active || (m_channels && m_channels->neverStale(id)))
            ? RealtimeChannelData::Active
            : fresh;
        m_statuses[slot] = quint8(status);
    }
    if (!m_statusTimer->isActive() && m_count > 0)
        m_statusTimer->start();
    // A new channel can sort into any position, so the whole model is reset. With known channels
    // only, the rows keep their places and one dataChanged covers them, which lets views keep
    // their selection and scroll position.
    if (m_count != before) {
        beginResetModel();
        rebuildRows();
        endResetModel();
    } else {
        allRowsChanged({ ValueRole, StatusRole });
    }
}

void LiveDataListModel::rebuildRows()
{
    const ChannelSlots &table = ChannelSlots::shared();
    m_rowSlots.clear();
    m_rowSlots.reserve(std::size_t(m_count));
    for (ChannelSlots::Slot slot = 0; slot < ChannelSlots::Slot(m_statuses.size()); ++slot)
        if (m_statuses[slot] != absent)
            m_rowSlots.push_back(slot);
    // Slot numbers say nothing about display order, so the slots are sorted by the identifiers
    // behind them. Raw identifiers break ties between channels with the same base.
    std::sort(m_rowSlots.begin(), m_rowSlots.end(),
              [&table](ChannelSlots::Slot a, ChannelSlots::Slot b) {
                  const ZelkorId ia = table.idAt(a);
                  const ZelkorId ib = table.idAt(b);
                  if (ia.baseId() != ib.baseId())
                      return ia.baseId() < ib.baseId();
                  return ia.raw() < ib.raw();
              });
    m_channelIds.clear();
    m_channelIds.reserve(qsizetype(m_rowSlots.size()));
    for (int row = 0; row < int(m_rowSlots.size()); ++row) {
        m_channelIds.append(table.idAt(m_rowSlots[std::size_t(row)]));
        // Keeps the reverse lookup in step with the sorted rows; a units change uses it to find
        // its row.
        m_rowOf[m_rowSlots[std::size_t(row)]] = row;
    }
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
        const ChannelSlots::Slot slot = m_rowSlots[std::size_t(row)];
        const auto status = statusAt(m_channelIds.at(row), slot, nowMs);
        // The stored status is what was last recorded for the row, so a row is announced once per
        // transition and not on each scan.
        if (m_statuses[slot] != quint8(status)) {
            m_statuses[slot] = quint8(status);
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
        // The moment is recorded before the flag is set, because currentTimeMs returns it as soon
        // as the flag is true.
        m_pausedAtMs = m_clock.elapsed();
        m_agingPaused = true;
        return;
    }
    const qint64 nowMs = m_clock.elapsed();
    m_agingPaused = false;
    const qint64 span = nowMs - m_pausedAtMs;
    if (span <= 0)
        return;
    // Moving the stamps by the length of the pause keeps the ages as they were. Stored at 1000,
    // paused at 1400 and resumed at 9400, the span is 8000 and the stamp becomes 9000, so the age
    // is still 400. A value stored during the pause moves from 1400 to 9400 and resumes with age
    // 0.
    for (const ChannelSlots::Slot slot : m_rowSlots)
        m_lastUpdateMs[slot] += span;
    allRowsChanged({ StatusRole });
}

void LiveDataListModel::clear()
{
    // All per-slot arrays and row lists are emptied together inside one reset, since they index
    // each other. The pause state is kept, and the timer starts again with the next batch that
    // brings a channel.
    beginResetModel();
    m_statusTimer->stop();
    m_values.clear();
    m_lastUpdateMs.clear();
    m_statuses.clear();
    m_rowOf.clear();
    m_count = 0;
    m_channelIds.clear();
    m_rowSlots.clear();
    endResetModel();
}
