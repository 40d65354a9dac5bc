/*
 * Filters source rows by reading a level number from column 0 of each and asking the presenter
 * whether it is granted.
 */
#include "accesslevelfilter.h"

#include "accesspresenter.h"

AccessLevelFilter::AccessLevelFilter(AccessPresenter *accessPresenter, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_accessPresenter(accessPresenter)
{
    setFilterRole(AccessLevelRole);
    if (accessPresenter)
        connect(accessPresenter, &AccessPresenter::levelChanged, this, [this] { invalidate(); });
}

bool AccessLevelFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    // The QPointer turns null when the presenter is destroyed; from then on no row passes.
    if (!source || !m_accessPresenter)
        return false;
    const int level
        = source->data(source->index(sourceRow, 0, sourceParent), AccessLevelRole).toInt();
    return m_accessPresenter->hasAccess(AccessLevel::Level(level));
}
