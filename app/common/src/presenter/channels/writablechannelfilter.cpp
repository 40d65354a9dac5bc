/*
 * Hides read-only channels by comparing TypeIdRole in column 0 with 2. A row that gives no type
 * converts to 0 and therefore stays in the list.
 */
#include "writablechannelfilter.h"

#include "channelpropertyroles.h"

WritableChannelFilter::WritableChannelFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    invalidateRowsFilter();
}

// Channel type 2 is read-only: no output may write it.
bool WritableChannelFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    return source->data(index, ChannelPropertyRoles::TypeIdRole).toInt() != 2;
}
