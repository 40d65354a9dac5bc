#pragma once

#include <QByteArray>
#include <QHash>

// Item-model roles of the channel lists, shared by every model that lists channels.
namespace ChannelPropertyRoles {

enum Role : int {
    ChannelIdRole = 256,
    BaseIdRole,
    InstanceIdRole,
    TypeNameRole,
    TypeIdRole,
    NameRole,
    AbbreviationRole,
    BaseUnitsRole,
    BaseUnitsIdRole,
    UnitsRole,
    UnitsIdRole,
    QuantityRole,
    VersionRole,
    IsEventRole,
    IsStringRole,
    IsPersistentRole,
    CategoryRole,
    ColorRole,
    DecPlacesRole,
    DisplayMinRole,
    DisplayMaxRole,
    WarningMinRole,
    WarningMaxRole,
    InterpolateRole,
    VariableNameRole,
    EnumerationTextRole,
    AccessLevelRole,
    IsUserRole,
    FirstRole = ChannelIdRole,
    LastRole = IsUserRole,
};

// The 28 role names, "channelId" (256) to "isUser" (283); built once, implicitly shared.
const QHash<int, QByteArray> &roleNames();

} // namespace ChannelPropertyRoles
