#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

// The enumerations of the catalogue (fixed or user), one row each, with their value texts.
class EnumListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum EnumRole {
        EnumIdRole = Qt::UserRole + 1,
        ValuesRole,
        EnumNameRole,
    };
    Q_ENUM(EnumRole)

    using ValueNames = QMap<int, QString>;

    explicit EnumListModel(QObject *parent = nullptr);

    // All three maps are keyed by the ZelkorEnum raw value of the enumeration.
    void setEnums(const QMap<uint32_t, ValueNames> &values, const QMap<uint32_t, QString> &names,
                  const QMap<uint32_t, ValueNames> &shortNames);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        uint32_t enumId = 0;
        QString enumName;
        ValueNames valueNames;
        std::optional<ValueNames> shortNames;
    };
    QList<Row> m_rows;
};
