/*
 * Hides event rows of the source model, testing IsEventRole in column 0. A row without that role
 * converts to false and stays visible.
 */
#include "channelonlyfilter.h"

#include "channelpropertyroles.h"

ChannelOnlyFilter::ChannelOnlyFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    invalidateRowsFilter();
}

bool ChannelOnlyFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return !source->data(index, ChannelPropertyRoles::IsEventRole).toBool();
}
