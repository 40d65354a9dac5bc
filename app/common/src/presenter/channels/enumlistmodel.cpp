/*
 * Turns three maps keyed by enumeration id into a list model with one row per enumeration.
 * setEnums() replaces the whole content inside a model reset, and data() then answers from the
 * stored rows.
 */
#include "enumlistmodel.h"

#include <QVariantMap>

EnumListModel::EnumListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void EnumListModel::setEnums(const QMap<uint32_t, ValueNames> &values,
                             const QMap<uint32_t, QString> &names,
                             const QMap<uint32_t, ValueNames> &shortNames)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(values.size());
    // The value map alone decides which rows exist, in ascending id order; an id found only in the
    // name maps gets no row.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        Row row;
        row.enumId = it.key();
        const auto name = names.constFind(it.key());
        // An enumeration without a name shows its number, so id 7 reads "7".
        row.enumName = name != names.cend() ? *name : QString::number(it.key());
        row.valueNames = it.value();
        const auto shorts = shortNames.constFind(it.key());
        if (shorts != shortNames.cend())
            row.shortNames = *shorts;
        m_rows.append(row);
    }
    endResetModel();
}

int EnumListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EnumListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case EnumNameRole:
        return row.enumName;
    case EnumIdRole:
        return uint(row.enumId);
    case ValuesRole: {
        QVariantList list;
        list.reserve(row.valueNames.size());
        for (auto it = row.valueNames.cbegin(); it != row.valueNames.cend(); ++it) {
            // A value without a short name gets an empty text, so the three keys are present in
            // each entry.
            list.append(QVariantMap {
                { QStringLiteral("value"), it.key() },
                { QStringLiteral("name"), it.value() },
                { QStringLiteral("shortName"),
                  row.shortNames ? row.shortNames->value(it.key(), QStringLiteral(""))
                                 : QStringLiteral("") },
            });
        }
        return list;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> EnumListModel::roleNames() const
{
    // This replaces the base class's names, so "display" has to be listed again.
    return {
        { EnumIdRole, "enumId" },
        { EnumNameRole, "enumName" },
        { ValuesRole, "values" },
        { Qt::DisplayRole, "display" },
    };
}
