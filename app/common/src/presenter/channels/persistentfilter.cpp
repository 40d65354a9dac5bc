/*
 * Keeps only rows whose IsPersistentRole is true in column 0. A missing value counts as false, and
 * without a source nothing is accepted.
 */
#include "persistentfilter.h"

#include "channelpropertyroles.h"

PersistentFilter::PersistentFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    invalidateRowsFilter();
}

bool PersistentFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return source->data(index, ChannelPropertyRoles::IsPersistentRole).toBool();
}
