/*
 * Serves a list of tab entries to a view through named roles. The content changes by replacing the
 * whole list or by updating the right icon of one tab, and views learn of either through a model
 * reset.
 */
#include "zktabbarmodel.h"

ZkTabBarModel::ZkTabBarModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ZkTabBarModel::~ZkTabBarModel() = default;

int ZkTabBarModel::rowCount(const QModelIndex &) const
{
    return int(m_tabs.size());
}

QVariant ZkTabBarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tabs.size())
        return {};
    const TabEntry &tab = m_tabs[index.row()];
    switch (role) {
    // Lets a view that asks for the standard display role show the label without knowing this
    // model's own roles.
    case Qt::DisplayRole:
    case NameRole:
        return tab.name;
    case LeftIconImageFileRole:
        return tab.leftIconImageFile;
    case RightIconImageFileRole:
        return tab.rightIconImageFile;
    case LeftIconMaxSizeRole:
        return tab.leftIconMaxSize;
    case RightIconMaxSizeRole:
        return tab.rightIconMaxSize;
    case LeftIconCodePointRole:
        return tab.leftIconCodePoint;
    case RightIconCodePointRole:
        return tab.rightIconCodePoint;
    case RightFontIconColorRole:
        return tab.rightFontIconColor;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZkTabBarModel::roleNames() const
{
    // These strings are the names under which delegates read the values, so renaming one breaks
    // the delegates that use it. The base class's default names are not included.
    static const QHash<int, QByteArray> names {
        { LeftIconImageFileRole, "leftIconImageFile" },
        { RightIconImageFileRole, "rightIconImageFile" },
        { NameRole, "name" },
        { LeftIconMaxSizeRole, "leftIconMaxSize" },
        { RightIconMaxSizeRole, "rightIconMaxSize" },
        { LeftIconCodePointRole, "leftIconCodePoint" },
        { RightIconCodePointRole, "rightIconCodePoint" },
        { RightFontIconColorRole, "rightFontIconColor" },
    };
    return names;
}

void ZkTabBarModel::setTabs(const QList<TabEntry> &tabs)
{
    beginResetModel();
    // The list may only change between the begin and end calls, as views drop their old indexes
    // and re-read the rows around them.
    m_tabs = tabs;
    endResetModel();
}

void ZkTabBarModel::updateRightIcon(int index, const QString &iconFilename, double iconMaxSize)
{
    // An index outside the list is ignored without a reset, so views are not rebuilt for nothing.
    if (index < 0 || index >= m_tabs.size())
        return;
    beginResetModel();
    m_tabs[index].rightIconImageFile = iconFilename;
    m_tabs[index].rightIconMaxSize = iconMaxSize;
    endResetModel();
}

void ZkTabBarModel::updateRightFontIcon(int index, const QString &iconCodePoint,
                                        const QString &iconColor, double iconMaxSize)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    beginResetModel();
    m_tabs[index].rightIconCodePoint = iconCodePoint;
    m_tabs[index].rightFontIconColor = iconColor;
    // Image and glyph share this one size, so the latest update of either kind sets it for both.
    m_tabs[index].rightIconMaxSize = iconMaxSize;
    endResetModel();
}
