#include "liveeventlistmodel.h"

#include "channellookup.h"

#include <QDateTime>

namespace {
// Events of channels reserved for OEM and above never reach this list.
constexpr int firstHiddenAccessLevel = 2;
} // namespace

LiveEventListModel::LiveEventListModel(ChannelLookup *channels, QObject *parent)
    : QAbstractListModel(parent)
    , m_channels(channels)
{
    m_rows.reserve(maxRows);
    if (m_channels) {
        connect(m_channels, &ChannelManagerCommon::channelPropertiesChanged, this, [this] {
            if (m_rows.isEmpty())
                return;
            emit dataChanged(index(0), index(int(m_rows.size()) - 1),
                             { ChannelIdRole, NameRole, TimeStampRole });
        });
    }
}

int LiveEventListModel::rowCount(const QModelIndex &parent) const
{
    return int(m_rows.size());
}

QVariant LiveEventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return m_channels ? m_channels->name(row.id.raw()) : QString();
    case ChannelIdRole:
        return uint(row.id.raw());
    case TimeStampRole:
        return qlonglong(row.timeMs);
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveEventListModel::roleNames() const
{
    return { { NameRole, "name" }, { ChannelIdRole, "channelID" }, { TimeStampRole, "timeStamp" } };
}

void LiveEventListModel::updateEvents(qulonglong monotonicTimestampMs,
                                      QList<std::pair<ZelkorId, QVariant>> events)
{
    if (events.isEmpty())
        return;

    // Newest first: walk the batch backwards and keep at most the ten last visible events.
    QList<Row> incoming;
    incoming.reserve(maxRows);
    for (qsizetype i = events.size() - 1; i >= 0 && incoming.size() < maxRows; --i) {
        const ZelkorId id = events.at(i).first;
        const int level = m_channels ? int(m_channels->accessLevel(id.raw())) : 0;
        if (level < firstHiddenAccessLevel)
            incoming.append(Row { id, 0 });
    }
    if (incoming.isEmpty())
        return;

    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    for (Row &row : incoming)
        row.timeMs = nowMs;

    const qsizetype n = incoming.size();
    qsizetype c = m_rows.size();

    // Fill the list up to ten rows by insertion, with the oldest of the new rows.
    if (c < maxRows) {
        const qsizetype inserted = qMin<qsizetype>(n, maxRows - c);
        beginInsertRows(QModelIndex(), 0, int(inserted) - 1);
        QList<Row> merged = incoming.mid(n - inserted);
        merged += m_rows;
        m_rows = std::move(merged);
        endInsertRows();
        incoming.resize(n - inserted);
        c = m_rows.size();
    }

    // The rest push the oldest rows out at the bottom of the full list.
    if (!incoming.isEmpty()) {
        QList<Row> merged = incoming;
        merged += m_rows.first(c - incoming.size());
        m_rows = std::move(merged);
        emit dataChanged(index(0), index(maxRows - 1));
    }
}

void LiveEventListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
