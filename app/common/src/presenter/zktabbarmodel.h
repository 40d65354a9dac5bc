#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

// One tab of the model-driven tab strip: a label with an optional icon on each side, either an
// image below the asset resource folder or a glyph of the icon font.
struct TabEntry
{
    QString leftIconImageFile;
    QString leftIconCodePoint;
    QString rightIconImageFile;
    QString rightIconCodePoint;
    QString rightFontIconColor; // empty: the tab's normal text colour
    QString name;
    double leftIconMaxSize = 0;
    double rightIconMaxSize = 0;
};

// The tabs of a tab strip. Every change resets the model, because the strip rebuilds its
// delegates anyway when an icon changes kind.
class ZkTabBarModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        LeftIconImageFileRole = Qt::UserRole,
        RightIconImageFileRole,
        NameRole,
        LeftIconMaxSizeRole,
        RightIconMaxSizeRole,
        LeftIconCodePointRole,
        RightIconCodePointRole,
        RightFontIconColorRole,
    };
    Q_ENUM(Role)

    explicit ZkTabBarModel(QObject *parent = nullptr);
    ~ZkTabBarModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setTabs(const QList<TabEntry> &tabs);
    const QList<TabEntry> &tabs() const { return m_tabs; }

public slots:
    // Neither touches the other kind of right icon: a view switching kinds clears the other one.
    void updateRightIcon(int index, const QString &iconFilename, double iconMaxSize);
    void updateRightFontIcon(int index, const QString &iconCodePoint, const QString &iconColor,
                             double iconMaxSize);

private:
    QList<TabEntry> m_tabs;
};
