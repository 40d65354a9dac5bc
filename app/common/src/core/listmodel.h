#pragma once

#include "listmodelsignals.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// One JSON member per own property of object (inherited properties left out).
inline QJsonObject objectToJson(const QObject *object, const QMetaObject &meta)
{
    QJsonObject json;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        json.insert(QString::fromLatin1(property.name()),
                    QJsonValue::fromVariant(property.read(object)));
    }
    return json;
}

// Writes every own property that json names through the property system; a value it does not
// convert to the property's type leaves the property as it was.
inline void objectFromJson(QObject *object, const QMetaObject &meta, const QJsonObject &json)
{
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const auto member = json.constFind(QString::fromLatin1(property.name()));
        if (member != json.constEnd())
            property.write(object, member->toVariant());
    }
}

// Sole owner of a QObject row that may also have a QObject parent: whichever of the two goes
// first deletes it, and the other finds it gone.
template<typename T> class OwnedRow
{
public:
    explicit OwnedRow(T *row)
        : m_row(row)
    {
    }
    OwnedRow(OwnedRow &&other) noexcept
        : m_row(other.m_row)
    {
        other.m_row = nullptr;
    }
    OwnedRow &operator=(OwnedRow &&other) noexcept
    {
        if (this != &other) {
            delete m_row.data();
            m_row = other.m_row;
            other.m_row = nullptr;
        }
        return *this;
    }
    OwnedRow(const OwnedRow &) = delete;
    OwnedRow &operator=(const OwnedRow &) = delete;
    ~OwnedRow() { delete m_row.data(); }

    T *get() const { return m_row.data(); }

private:
    QPointer<T> m_row;
};

// A list model over rows it owns, every own property of T a role (Qt::UserRole + the property's
// index). N = 0: T is a QObject that the model reads and writes through its properties. N = 1: T is
// a gadget the model only reads; a write is announced through changeRequested and left to whoever
// owns the rows.
template<typename T, int N> class ListModel : public ListModelSignals
{
    static_assert(N == 0 || N == 1, "N = 0 for QObject rows, N = 1 for gadget rows");
    static_assert(N == 1 || std::is_base_of_v<QObject, T>, "rows of N = 0 are QObjects");

public:
    static constexpr int FirstRole = Qt::UserRole;

    explicit ListModel(QObject *parent = nullptr)
        : ListModelSignals(parent)
    {
    }

    int rowCount(const QModelIndex & = QModelIndex()) const override { return int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || role < FirstRole)
            return {};
        const int property = role - FirstRole;
        const QMetaObject &meta = T::staticMetaObject;
        if (property >= meta.propertyCount() - meta.propertyOffset())
            return {};
        const QMetaProperty p = meta.property(meta.propertyOffset() + property);
        if constexpr (N == 0)
            return p.read(m_rows[index.row()].get());
        else
            return p.readOnGadget(m_rows[index.row()].get());
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role < FirstRole)
            return false;
        const QMetaObject &meta = T::staticMetaObject;
        const int property = role - FirstRole;
        if (property >= meta.propertyCount() - meta.propertyOffset())
            return false;
        const QMetaProperty p = meta.property(meta.propertyOffset() + property);
        if constexpr (N == 0) {
            if (index.row() >= rowCount() || !p.write(m_rows[index.row()].get(), value))
                return false;
            Q_EMIT dataChanged(index, index, {});
            return true;
        } else {
            Q_EMIT changeRequested(index.row(), QString::fromLatin1(p.name()), value);
            return false;
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The invalid index (the list's root) is no row to edit.
        const Qt::ItemFlags base = ListModelSignals::flags(index);
        return index.isValid() ? base | Qt::ItemIsEditable : base;
    }

    QHash<int, QByteArray> roleNames() const override { return roleTable(); }

    QVariant getRowRoleData(int rowIndex, QString roleName) override
    {
        const int role = roleTable().key(roleName.toUtf8(), -1);
        if (role < 0)
            return {};
        return data(index(rowIndex, 0), role);
    }

    bool setRowRoleData(int rowIndex, QVariant value, QString roleName) override
    {
        const int role = roleTable().key(roleName.toUtf8(), -1);
        if (role < 0)
            return false;
        return setData(index(rowIndex, 0), value, role);
    }

    // Row i, or null outside the list.
    T *at(int i) const { return i >= 0 && i < rowCount() ? m_rows[std::size_t(i)].get() : nullptr; }

    // Exactly n rows: those from n on are deleted, default rows (QObject rows made children of
    // owner) are appended.
    void resizeRows(int n, QObject *owner)
    {
        beginResetModel();
        resizeWithoutReset(n, owner);
        endResetModel();
    }

    // As many rows as array has elements, each then given the properties its element names.
    void loadRowsFromJson(const QJsonArray &array, QObject *owner)
    {
        static_assert(N == 0, "JSON rows are QObject rows");
        beginResetModel();
        resizeWithoutReset(int(array.size()), owner);
        for (int j = 0; j < int(array.size()); ++j)
            objectFromJson(m_rows[std::size_t(j)].get(), T::staticMetaObject,
                           array.at(j).toObject());
        endResetModel();
    }

    QJsonArray rowsToJson() const
    {
        static_assert(N == 0, "JSON rows are QObject rows");
        QJsonArray array;
        for (const auto &row : m_rows)
            array.append(objectToJson(row.get(), T::staticMetaObject));
        return array;
    }

    // Value-record rows are filled and changed by their owner.
    void appendRow(const T &row)
    {
        static_assert(N == 1, "QObject rows are made by resizeRows");
        beginInsertRows(QModelIndex(), rowCount(), rowCount());
        m_rows.push_back(std::make_unique<T>(row));
        endInsertRows();
    }

    bool replaceRow(int i, const T &row)
    {
        static_assert(N == 1, "QObject rows are edited through their properties");
        if (i < 0 || i >= rowCount())
            return false;
        *m_rows[std::size_t(i)] = row;
        const QModelIndex changed = index(i, 0);
        Q_EMIT dataChanged(changed, changed, {});
        return true;
    }

    bool removeRow(int i)
    {
        if (i < 0 || i >= rowCount())
            return false;
        beginRemoveRows(QModelIndex(), i, i);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
        return true;
    }

    // Role numbers and names, built once per row type and shared by every model of it.
    static const QHash<int, QByteArray> &roleTable()
    {
        static const QHash<int, QByteArray> table = [] {
            QHash<int, QByteArray> roles;
            const QMetaObject &meta = T::staticMetaObject;
            for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
                roles.insert(FirstRole + i - meta.propertyOffset(), meta.property(i).name());
            return roles;
        }();
        return table;
    }

private:
    void resizeWithoutReset(int n, QObject *owner)
    {
        if (n < 0)
            n = 0;
        if (std::size_t(n) < m_rows.size())
            m_rows.erase(m_rows.begin() + n, m_rows.end());
        while (m_rows.size() < std::size_t(n)) {
            if constexpr (N == 0)
                m_rows.emplace_back(new T(owner));
            else
                m_rows.push_back(std::make_unique<T>());
        }
    }

    using Row = std::conditional_t<N == 0, OwnedRow<T>, std::unique_ptr<T>>;
    std::vector<Row> m_rows;
};
