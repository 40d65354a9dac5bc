#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

class AccessPresenter;

// Passes only the rows whose access level (the live data list's "accessLevel" role) the user's
// access level grants; re-filters whenever that level changes.
class AccessLevelFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    static constexpr int AccessLevelRole = 260;

    explicit AccessLevelFilter(AccessPresenter *accessPresenter, QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QPointer<AccessPresenter> m_accessPresenter;
};
