/*
 * Adds four preference roles to the rows of the source model and passes the remaining roles
 * through unchanged. For an added role, data reads the channel id from the source row and asks the
 * catalogue, which it reaches through the presenter. Without a source model, or without a
 * catalogue for the added roles, the answer is an invalid value. Nothing is stored here, so views
 * see new values when the source model reports its row as changed.
 */
#include "channelpreferenceslistmodel.h"

#include "channelmanager.h"
#include "channelpreferencespresenter.h"
#include "channelpropertyroles.h"

ChannelPreferencesListModel::ChannelPreferencesListModel(ChannelPreferencesPresenter *presenter,
                                                         QObject *parent)
    : QIdentityProxyModel(parent)
    , m_presenter(presenter)
{
}

QVariant ChannelPreferencesListModel::data(const QModelIndex &index, int role) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return {};
    // The range test relies on the added roles being numbered without gaps, from
    // AvailableUnitsRole to ExportEnabledRole; a role added outside that span would go to the
    // source model.
    if (role < AvailableUnitsRole || role > ExportEnabledRole)
        return QIdentityProxyModel::data(index, role);
    const ChannelManager *manager = m_presenter ? m_presenter->channelManager() : nullptr;
    if (!manager)
        return {};
    const QModelIndex sourceIndex = mapToSource(index);
    const uint channelId = source->data(sourceIndex, ChannelPropertyRoles::ChannelIdRole).toUInt();
    switch (role) {
    case AvailableUnitsRole: {
        const UnitConversion &tables = manager->conversionTables();
        const int unitsId = source->data(sourceIndex, ChannelPropertyRoles::UnitsIdRole).toInt();
        QStringList list;
        for (const int target : tables.availableConversions(unitsId))
            list.append(tables.unitName(target));
        // Sorted by symbol, because the order of the conversion targets is not fixed.
        list.sort();
        return list;
    }
    case LowpassFilterHzRole:
        return manager->lowpassFilterHz(ZelkorId(channelId));
    case DecimalPlacesRole:
        return manager->decPlaces(channelId);
    case ExportEnabledRole:
        return manager->exportEnabled(channelId);
    }
    return {};
}

QHash<int, QByteArray> ChannelPreferencesListModel::roleNames() const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return {};
    QHash<int, QByteArray> roles = source->roleNames();
    roles.insert(AvailableUnitsRole, "availableUnits");
    roles.insert(LowpassFilterHzRole, "lowpassFilterHz");
    roles.insert(DecimalPlacesRole, "decimalPlaces");
    roles.insert(ExportEnabledRole, "exportEnabled");
    return roles;
}
