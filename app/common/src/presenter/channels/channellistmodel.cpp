/*
 * Presents a list of channel records to Qt views by mapping each role to a record field. The
 * records belong to someone else and are read through a pointer, so a change must be announced
 * here: setChannels resets the model after rows were added, removed or replaced, and
 * notifyRowChanged reports a record edited in place. With a null list the model is empty.
 */
#include "channellistmodel.h"

#include "channelpropertyroles.h"
#include "zelkorid.h"

using namespace ChannelPropertyRoles;

ChannelListModel::ChannelListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// The reset makes views drop their indexes and read again, even when the same pointer is passed
// for a list whose contents changed.
void ChannelListModel::setChannels(const QList<ChannelRecord> *channels)
{
    beginResetModel();
    m_channels = channels;
    endResetModel();
}

// index() gives an invalid index for a row outside the list, and then no signal is sent.
void ChannelListModel::notifyRowChanged(int row)
{
    const QModelIndex i = index(row, 0);
    if (i.isValid())
        Q_EMIT dataChanged(i, i, {});
}

int ChannelListModel::rowCount(const QModelIndex &) const
{
    return m_channels ? int(m_channels->size()) : 0;
}

QVariant ChannelListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_channels || index.row() < 0 || index.row() >= m_channels->size())
        return {};
    const ChannelRecord &r = m_channels->at(index.row());
    switch (role) {
    case ChannelIdRole:
        return uint(r.id);
    case BaseIdRole:
        // The low 16 bits are the base id and bits 16 to 23 the instance: 0x00021234 gives base
        // 0x1234 and instance 2.
        return uint(r.id & 0xFFFFu);
    case InstanceIdRole:
        return uint((r.id >> 16) & 0xFFu);
    case TypeNameRole:
        return r.typeName;
    case TypeIdRole:
        return int(r.typeId);
    case NameRole:
        return r.name;
    case AbbreviationRole:
        return r.abbreviation;
    case BaseUnitsRole:
        return r.baseUnits;
    case BaseUnitsIdRole:
        return uint(r.baseUnitsId);
    case UnitsRole:
        return r.units;
    case UnitsIdRole:
        return uint(r.unitsId);
    case QuantityRole:
        return r.quantity;
    case VersionRole:
        return 0;
    case IsEventRole:
        return r.isEvent;
    case IsStringRole:
        return r.isString;
    case CategoryRole:
        return r.category;
    case ColorRole:
        return r.color;
    case DecPlacesRole:
        return int(r.decPlaces);
    case DisplayMinRole:
        return r.displayMin;
    case DisplayMaxRole:
        return r.displayMax;
    case WarningMinRole:
        return r.warningMin;
    case WarningMaxRole:
        return r.warningMax;
    case InterpolateRole:
        return r.interpolate;
    case VariableNameRole:
        return r.variableName;
    case AccessLevelRole:
        return int(r.accessLevel);
    case IsUserRole:
        return bool(r.id & ZelkorId::UserBit);
    // These two roles are known but have no value here, so they share the invalid result of
    // unknown roles.
    case IsPersistentRole:
    case EnumerationTextRole:
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelListModel::roleNames() const
{
    return ChannelPropertyRoles::roleNames();
}
