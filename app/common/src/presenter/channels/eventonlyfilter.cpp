#include "eventonlyfilter.h"

#include "channelpropertyroles.h"

EventOnlyFilter::EventOnlyFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    invalidateRowsFilter();
}

// The "no channel" row (id 0) heads every event list; events above the Dealer level stay hidden.
bool EventOnlyFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (source->data(index, ChannelPropertyRoles::ChannelIdRole).toUInt() == 0)
        return true;
    return source->data(index, ChannelPropertyRoles::IsEventRole).toBool()
        && source->data(index, ChannelPropertyRoles::AccessLevelRole).toInt() < 2;
}
