/*
 * Serves a list of output-channel conflicts to views as a flat list model. The caller replaces the
 * whole list through setConflicts, and data then answers each role from the stored row, building
 * the writer texts on request instead of keeping them. The names in roleNames are what QML
 * delegates use to reach those same roles.
 */
#include "outputchannelconflictlistmodel.h"

#include <QStringList>
#include <utility>

OutputChannelConflictListModel::OutputChannelConflictListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

OutputChannelConflictListModel::~OutputChannelConflictListModel() = default;

void OutputChannelConflictListModel::setConflicts(QList<OutputChannelConflict> conflicts)
{
    beginResetModel();
    // The rows may change only between the begin and end calls. The old list leaves with the
    // by-value parameter, after views were told of the reset.
    m_conflicts.swap(conflicts);
    endResetModel();
}

int OutputChannelConflictListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children. Without the 0 for a valid parent, a tree-aware view would find
    // the same rows again under each row.
    return parent.isValid() ? 0 : int(m_conflicts.size());
}

QString OutputChannelConflictListModel::summary(const OutputChannelConflict &conflict)
{
    QStringList lines;
    lines.reserve(conflict.writers.size());
    for (const OutputChannelWriter &writer : conflict.writers)
        lines.append(QStringLiteral("\u2022 ") + writer.location);
    return lines.join(QLatin1Char('\n'));
}

QVariant OutputChannelConflictListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0
        || index.row() >= m_conflicts.size())
        return QVariant();
    const OutputChannelConflict &conflict = m_conflicts.at(index.row());
    switch (role) {
    case ChannelIdRole:
        return QVariant::fromValue<quint32>(conflict.channelId);
    case ChannelNameRole:
        return conflict.channelName;
    case WriterCountRole:
        return QVariant::fromValue<qint64>(conflict.writers.size());
    case WritersRole: {
        QStringList locations;
        locations.reserve(conflict.writers.size());
        for (const OutputChannelWriter &writer : conflict.writers)
            locations.append(writer.location);
        return locations;
    }
    case SummaryRole:
        return summary(conflict);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> OutputChannelConflictListModel::roleNames() const
{
    return {
        { ChannelIdRole, "channelId" },     { ChannelNameRole, "channelName" },
        { WriterCountRole, "writerCount" }, { WritersRole, "writers" },
        { SummaryRole, "summary" },
    };
}
