#pragma once

#include <QMetaObject>
#include <QSortFilterProxyModel>
#include <QString>

// Narrows CAN traffic rows to one device (exact, case-sensitive) and to addresses whose
// hexadecimal (any case) or decimal text contains the typed identifier. Reads its source only
// through the `value` role of columns 0 and 1.
class CanMessageFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(
        QString deviceFilter READ deviceFilter WRITE setDeviceFilter NOTIFY deviceFilterChanged)
    Q_PROPERTY(QString idFilter READ idFilter WRITE setIdFilter NOTIFY idFilterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit CanMessageFilterModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;

    QString deviceFilter() const { return m_deviceFilter; }
    // Both return whether the text changed.
    bool setDeviceFilter(const QString &filter);
    QString idFilter() const { return m_idFilter; }
    bool setIdFilter(const QString &filter);
    int count() const { return rowCount(); }

Q_SIGNALS:
    void deviceFilterChanged();
    void idFilterChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_deviceFilter;
    QString m_idFilter;
    QMetaObject::Connection m_inserted;
    QMetaObject::Connection m_removed;
    QMetaObject::Connection m_reset;
};
