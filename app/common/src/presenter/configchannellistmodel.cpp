/*
 * Translates between the role numbers of the base list model and the shared channel roles.
 * roleNames() fills two maps, which data() uses to forward a role to a document field and
 * interceptBaseDataChanged() uses in reverse for change signals. Roles without a field of their
 * own are computed from the bits of the channel id. The maps are empty until roleNames() has run,
 * so it must come before data() for the channel roles to be answered.
 */
#include "configchannellistmodel.h"

#include "channelpropertyroles.h"

#include <algorithm>

using namespace ChannelPropertyRoles;

ConfigChannelListModel::ConfigChannelListModel(QObject *parent)
    : ConfigListModel(parent)
{
    connect(this, &QAbstractItemModel::dataChanged, this,
            &ConfigChannelListModel::interceptBaseDataChanged);
    // A new list brings new base numbers.
    connect(this, &ConfigListModel::validChanged, this, [this](bool valid) {
        // Called for its side effect of rebuilding the role maps; the returned names are not
        // needed here.
        if (valid)
            roleNames();
    });
}

ConfigChannelListModel::~ConfigChannelListModel() = default;

QHash<int, QByteArray> ConfigChannelListModel::roleNames() const
{
    // The maps are mutable because this const method refreshes them on each call, keeping them in
    // step with the base model's current numbers.
    m_baseRoleNames = ConfigListModel::roleNames();
    buildRoleMaps();
    return ChannelPropertyRoles::roleNames();
}

// Pairs each channel role with the base role that publishes the named field, then inverts the
// result. A base number of 0 marks a field the base model does not publish. Both maps are cleared
// first so that numbers from an earlier list cannot linger.
void ConfigChannelListModel::buildRoleMaps() const
{
    static const struct
    {
        int role;
        const char *field;
    } fields[] = {
        { ChannelIdRole, "id" },
        { NameRole, "name" },
        { AbbreviationRole, "abbreviation" },
        { UnitsRole, "units" },
        { QuantityRole, "quantity" },
        { CategoryRole, "category" },
        { ColorRole, "color" },
        { DisplayMinRole, "displayMin" },
        { DisplayMaxRole, "displayMax" },
        { WarningMinRole, "warningMin" },
        { WarningMaxRole, "warningMax" },
        { InterpolateRole, "interpolate" },
        { DecPlacesRole, "decPlaces" },
        { EnumerationTextRole, "enumerationText" },
        { VariableNameRole, "variableName" },
        { TypeIdRole, "type" },
    };
    // The base table's numbers in ascending order, so "first role with the name" is well defined.
    const QList<int> baseRoles = [this] {
        QList<int> roles = m_baseRoleNames.keys();
        std::sort(roles.begin(), roles.end());
        return roles;
    }();
    auto baseRoleOf = [&](const char *name) {
        for (int role : baseRoles) {
            if (m_baseRoleNames.value(role) == name)
                return role;
        }
        return 0;
    };
    m_roleToBaseRole.clear();
    for (const auto &entry : fields)
        m_roleToBaseRole.insert(entry.role, baseRoleOf(entry.field));
    m_baseRoleToRole.clear();
    for (auto it = m_roleToBaseRole.cbegin(); it != m_roleToBaseRole.cend(); ++it)
        m_baseRoleToRole.insert(it.value(), it.key());
}

QVariant ConfigChannelListModel::data(const QModelIndex &index, int role) const
{
    const auto mapped = m_roleToBaseRole.constFind(role);
    // Roles backed by a document field end here; only derived or unsupported ones reach the switch
    // below.
    if (mapped != m_roleToBaseRole.cend())
        return ConfigListModel::data(index, mapped.value());

    // Yields 0 when the id field is unknown, which makes the numeric parts 0 and the flags false.
    // The cast keeps the low 32 bits, so an id delivered as a negative number still has the right
    // bits.
    auto id = [&]() -> quint32 {
        const int idRole = m_roleToBaseRole.value(ChannelIdRole, 0);
        if (idRole == 0)
            return 0;
        return quint32(ConfigListModel::data(index, idRole).toLongLong());
    };
    // Worked example: id 0x21030005 gives base id 5, instance 3 and version 1, and bit 29 marks it
    // as an event, while bits 28 (user) and 30 (string) are clear.
    switch (role) {
    case BaseIdRole:
        return uint(id() & 0xFFFFu);
    case InstanceIdRole:
        return uint((id() >> 16) & 0xFFu);
    case VersionRole:
        return uint((id() >> 24) & 1u);
    case IsEventRole:
        return bool(id() & (1u << 29));
    case IsStringRole:
        return bool(id() & (1u << 30));
    case IsUserRole:
        return bool(id() & (1u << 28));
    case TypeNameRole:
        return QString();
    case IsPersistentRole:
        return false;
    default:
        return QVariant();
    }
}

void ConfigChannelListModel::interceptBaseDataChanged(const QModelIndex &topLeft,
                                                      const QModelIndex &bottomRight,
                                                      const QList<int> &roles)
{
    QList<int> translated;
    translated.reserve(roles.size());
    // A number without a translation passes through unchanged, and an empty list stays empty,
    // which in Qt means that all roles may have changed.
    for (int role : roles)
        translated.append(m_baseRoleToRole.value(role, role));
    // This emits the signal declared in this class, not the inherited one the constructor connects
    // to, so the slot does not trigger itself.
    emit dataChanged(topLeft, bottomRight, translated);
}
