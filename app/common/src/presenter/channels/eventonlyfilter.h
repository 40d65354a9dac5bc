/*
 * Declares the proxy that reduces a channel list to its selectable events.
 */
#pragma once

#include <QSortFilterProxyModel>

class EventOnlyFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit EventOnlyFilter(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
