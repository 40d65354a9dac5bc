/*
 * Declares the proxy that leaves only channels an output may write to.
 */
#pragma once

#include <QSortFilterProxyModel>

class WritableChannelFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit WritableChannelFilter(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
