/*
 * Shows one header list of the inherited table as a single row, with the axis choosing between
 * column and row headers. Loading and change tracking stay with ConfigTableModel; the overrides
 * here replace only the shape and the values that views read. An axis other than the two known
 * ones gives a model without columns.
 */
#include "configtableaxismodel.h"

ConfigTableAxisModel::ConfigTableAxisModel(QObject *parent)
    : ConfigTableModel(parent)
{
}

ConfigTableAxisModel::~ConfigTableAxisModel() = default;

bool ConfigTableAxisModel::set_axis(int axis)
{
    if (m_axis == axis)
        return false;
    m_axis = axis;
    emit axisChanged(m_axis);
    return true;
}

const google::protobuf::RepeatedField<double> *ConfigTableAxisModel::headers() const
{
    switch (m_axis) {
    case AxisX:
        return &shownTable().columnheaders();
    case AxisY:
        return &shownTable().rowheaders();
    default:
        return nullptr;
    }
}

int ConfigTableAxisModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int ConfigTableAxisModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The width is the table's declared count, not the length of the header list, so data() still
    // has to check the list's size.
    switch (m_axis) {
    case AxisX:
        return int(shownTable().columncount());
    case AxisY:
        return int(shownTable().rowcount());
    default:
        return 0;
    }
}

QVariant ConfigTableAxisModel::data(const QModelIndex &index, int role) const
{
    // The header answers every role but those whose values views take as something else
    // entirely (an icon, a font, an alignment, colours, a check state, a size).
    switch (role) {
    case Qt::DecorationRole:
    case Qt::FontRole:
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::CheckStateRole:
    case Qt::SizeHintRole:
        return QVariant();
    default:
        break;
    }
    const auto *list = headers();
    if (!list || !index.isValid() || index.model() != this || index.row() != 0
        || index.column() >= list->size())
        return QVariant();
    return list->Get(index.column());
}

QVariant ConfigTableAxisModel::headerData(int section, Qt::Orientation, int) const
{
    // Numbered from one: section 0 is labelled 1.
    return section + 1;
}

QVariant ConfigTableAxisModel::headerValue(int index) const
{
    const auto *list = headers();
    // An unknown axis or an index out of range gives 0, where data() gives an empty variant, so
    // callers get a number in either case.
    if (!list || index < 0 || index >= list->size())
        return 0;
    return list->Get(index);
}
