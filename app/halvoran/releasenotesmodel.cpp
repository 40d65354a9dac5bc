/*
 * Offers a list of release notes to Qt views, one row for each entry and one role for each field.
 * The list changes only as a whole, through setEntries, whose model reset makes views read
 * everything again.
 */
#include "releasenotesmodel.h"

ReleaseNotesModel::ReleaseNotesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ReleaseNotesModel::~ReleaseNotesModel() = default;

int ReleaseNotesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is an entry, and entries have no rows below them.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ReleaseNotesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const ReleaseNoteEntry &entry = m_entries.at(index.row());
    switch (role) {
    case VersionRole:
        return entry.version;
    case ChannelRole:
        return entry.channel;
    case PublishedAtRole:
        return entry.publishedAt;
    case ReleaseNotesRole:
        return entry.releaseNotes;
    case KnownIssuesRole:
        return entry.knownIssues;
    default:
        return QVariant();
    }
}

// QML delegates read the fields by these names, so renaming one breaks the delegates that use it.
QHash<int, QByteArray> ReleaseNotesModel::roleNames() const
{
    return {
        { VersionRole, "version" },         { ChannelRole, "channel" },
        { PublishedAtRole, "publishedAt" }, { ReleaseNotesRole, "releaseNotes" },
        { KnownIssuesRole, "knownIssues" },
    };
}

void ReleaseNotesModel::setEntries(QList<ReleaseNoteEntry> entries)
{
    // The swap must lie between the two reset calls, or views could use indexes into a list that
    // is gone.
    beginResetModel();
    m_entries.swap(entries);
    endResetModel();
}
