/*
 * Declares the proxy that shows only the channels marked as persistent.
 */
#pragma once

#include <QSortFilterProxyModel>

class PersistentFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit PersistentFilter(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
