/*
 * Builds the shared table from role number to role name once and hands out a reference to it. A
 * name's position in the array decides its number, counted from FirstRole: "isEvent" at position
 * 13 becomes role 269.
 */
#include "channelpropertyroles.h"

namespace ChannelPropertyRoles {

namespace {

QHash<int, QByteArray> buildRoleNames()
{
    static const char *const names[] = {
        "channelId",    "baseId",          "instanceId",
        "typeName",     "typeId",          "name",
        "abbreviation", "baseUnits",       "baseUnitsId",
        "units",        "unitsId",         "quantity",
        "version",      "isEvent",         "isString",
        "isPersistent", "category",        "color",
        "decPlaces",    "displayMin",      "displayMax",
        "warningMin",   "warningMax",      "interpolate",
        "variableName", "enumerationText", "accessLevel",
        "isUser",
    };
    // Checks the count only; the names must also stand in the order of the enum, or roles are
    // published under wrong names.
    static_assert(std::size(names) == LastRole - FirstRole + 1);
    QHash<int, QByteArray> roles;
    for (int i = 0; i < int(std::size(names)); ++i)
        roles.insert(FirstRole + i, QByteArray(names[i]));
    return roles;
}

const QHash<int, QByteArray> s_roleNames = buildRoleNames();

} // namespace

const QHash<int, QByteArray> &roleNames()
{
    return s_roleNames;
}

} // namespace ChannelPropertyRoles
