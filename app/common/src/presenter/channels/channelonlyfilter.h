/*
 * Declares the proxy that leaves out rows its source marks as events.
 */
#pragma once

#include <QSortFilterProxyModel>

class ChannelOnlyFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ChannelOnlyFilter(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};
