#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariant>

// The non-template half of ListModel<T, N>: what moc must see (signals and the slots QML calls to
// read and write a row by role name).
class ListModelSignals : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

Q_SIGNALS:
    // A view asked to change a row that the model does not edit itself (value-record rows).
    void changeRequested(int pos, QString property, QVariant value);

public Q_SLOTS:
    virtual bool setRowRoleData(int rowIndex, QVariant value, QString roleName) = 0;
    virtual QVariant getRowRoleData(int rowIndex, QString roleName) = 0;
};
