/*
 * Filters rows by two independent texts, and a row must satisfy each one that is not empty. The
 * setters and the source model's row signals both lead to countChanged, which keeps the count
 * property current for its listeners.
 */
#include "canmessagefiltermodel.h"

#include "canmessagelistmodel.h"

CanMessageFilterModel::CanMessageFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void CanMessageFilterModel::setSourceModel(QAbstractItemModel *model)
{
    // Without this, a replaced model would go on triggering countChanged. On the first call the
    // handles are empty and disconnecting them does nothing.
    disconnect(m_inserted);
    disconnect(m_removed);
    disconnect(m_reset);
    QSortFilterProxyModel::setSourceModel(model);
    if (!model)
        return;
    // After the base proxy's own connections, so the proxy has taken the change in already.
    m_inserted = connect(model, &QAbstractItemModel::rowsInserted, this,
                         &CanMessageFilterModel::countChanged);
    m_removed = connect(model, &QAbstractItemModel::rowsRemoved, this,
                        &CanMessageFilterModel::countChanged);
    m_reset = connect(model, &QAbstractItemModel::modelReset, this,
                      &CanMessageFilterModel::countChanged);
}

bool CanMessageFilterModel::setDeviceFilter(const QString &filter)
{
    if (m_deviceFilter == filter)
        return false;
    m_deviceFilter = filter;
    // Runs before the signals, so that a listener reading count gets the newly filtered number.
    invalidateFilter();
    Q_EMIT deviceFilterChanged();
    Q_EMIT countChanged();
    return true;
}

bool CanMessageFilterModel::setIdFilter(const QString &filter)
{
    if (m_idFilter == filter)
        return false;
    m_idFilter = filter;
    invalidateFilter();
    Q_EMIT idFilterChanged();
    Q_EMIT countChanged();
    return true;
}

bool CanMessageFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return true;
    if (!m_deviceFilter.isEmpty()) {
        const QString device
            = source->data(source->index(sourceRow, 0, sourceParent), CanMessageListModel::value)
                  .toString();
        if (device != m_deviceFilter)
            return false;
    }
    if (!m_idFilter.isEmpty()) {
        const int address
            = source->data(source->index(sourceRow, 1, sourceParent), CanMessageListModel::value)
                  .toInt();
        // Address 255 is tested as FF and as 255, so typing f or 25 finds it. Each text is
        // searched on its own, and a match in either is enough.
        const QString hex = QString::number(address, 16).toUpper();
        const QString dec = QString::number(address);
        if (!hex.contains(m_idFilter, Qt::CaseInsensitive) && !dec.contains(m_idFilter))
            return false;
    }
    return true;
}
