/*
 * Keeps a list of colours, with newly used ones at the front, as a Qt list model and mirrors it to
 * QSettings. One shared instance loads the saved list when constructed; later changes to the list
 * announce themselves to attached views and are then stored at once. The settings location follows
 * from the application's organisation and name, which must be set before the first call of
 * instance.
 */
#include "colorhistorymodel.h"

#include <QJSEngine>
#include <QSettings>

namespace {

const char *const group = "ColorPicker";
const char *const key = "history";

} // namespace

ColorHistoryModel::ColorHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    load();
}

ColorHistoryModel *ColorHistoryModel::instance()
{
    static ColorHistoryModel *model = new ColorHistoryModel;
    return model;
}

QObject *ColorHistoryModel::create(QQmlEngine *, QJSEngine *)
{
    ColorHistoryModel *model = instance();
    // The model has no parent, so without explicit ownership the QML engine could delete it while
    // the static pointer is still in use.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void ColorHistoryModel::setHistorySize(int size)
{
    // The list is not trimmed here: each later new colour drops at most one entry.
    if (size == m_historySize)
        return;
    m_historySize = size;
    emit historySizeChanged();
}

void ColorHistoryModel::append(const QColor &color)
{
    if (!color.isValid())
        return;
    // The comparison below includes alpha, so opaque red and half-transparent red are two separate
    // entries.
    const QColor rgb = color.toRgb();
    for (int row = 0; row < m_colors.size(); ++row) {
        if (m_colors.at(row).rgba() != rgb.rgba())
            continue;
        // The colour is already in front: moving a row onto itself is not a valid model move, and
        // nothing new needs saving.
        if (row == 0)
            return;
        beginMoveRows({}, row, row, {}, 0);
        m_colors.move(row, 0);
        endMoveRows();
        store();
        return;
    }
    // Makes room before inserting: with a limit of 3 and three colours, the last one goes first
    // and the list stays at 3. The test for an empty list protects removeLast, so even a limit of
    // 0 leaves the newest colour in the list.
    if (!m_colors.isEmpty() && m_colors.size() >= m_historySize) {
        const int last = int(m_colors.size()) - 1;
        beginRemoveRows({}, last, last);
        m_colors.removeLast();
        endRemoveRows();
    }
    beginInsertRows({}, 0, 0);
    m_colors.prepend(rgb);
    endInsertRows();
    store();
}

void ColorHistoryModel::clear()
{
    beginResetModel();
    m_colors.clear();
    endResetModel();
    store();
}

bool ColorHistoryModel::removeRows(int row, int count, const QModelIndex &parent)
{
    const int size = int(m_colors.size());
    // The whole range has to exist; a request reaching past the end removes nothing instead of a
    // part.
    if (parent.isValid() || count < 1 || row < 0 || row >= size || row + count > size)
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_colors.remove(row, count);
    endRemoveRows();
    store();
    return true;
}

int ColorHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colors.size());
}

QVariant ColorHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_colors.size() || role != ColorRole)
        return {};
    return m_colors.at(index.row());
}

bool ColorHistoryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() < 0
        || index.row() >= m_colors.size())
        return false;
    const QColor color = value.value<QColor>();
    if (color == m_colors.at(index.row()))
        return false;
    m_colors[index.row()] = color;
    // Without a role list the signal covers all roles, so views reading ColorRole refresh after a
    // write made under EditRole.
    emit dataChanged(index, index);
    store();
    return true;
}

Qt::ItemFlags ColorHistoryModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> ColorHistoryModel::roleNames() const
{
    return { { ColorRole, "colorRole" } };
}

void ColorHistoryModel::load()
{
    beginResetModel();
    QSettings settings;
    settings.beginGroup(QLatin1String(group));
    // A missing entry reads as an empty list, so a first run starts without colours.
    const QStringList names = settings.value(QLatin1String(key)).toStringList();
    settings.endGroup();
    m_colors.clear();
    // Stored order, no size limit; texts that are no colour are skipped.
    for (const QString &name : names) {
        const QColor color = QColor::fromString(name).toRgb();
        if (color.isValid())
            m_colors.append(color);
    }
    endResetModel();
}

void ColorHistoryModel::store() const
{
    QStringList names;
    names.reserve(m_colors.size());
    // HexArgb keeps the alpha that the default format drops: red with alpha 128 is saved as
    // "#80ff0000".
    for (const QColor &color : m_colors)
        names.append(color.name(QColor::HexArgb));
    QSettings settings;
    settings.beginGroup(QLatin1String(group));
    settings.setValue(QLatin1String(key), names);
    settings.endGroup();
    // Writes the settings out now instead of leaving it to a later event loop pass.
    settings.sync();
}
