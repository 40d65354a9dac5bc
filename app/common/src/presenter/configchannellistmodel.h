#pragma once

#include "configlistmodel.h"

#include <QList>
#include <QMap>
#include <QtQml/qqmlregistration.h>

// A list of channel definitions in a configuration document (user channels or events) under the
// role numbers and names of the catalogue's channel lists, so that views written for the catalogue
// show document channels unchanged. Answers from the document fields and from the bits of `id`;
// looks nothing up in the catalogue.
class ConfigChannelListModel : public ConfigListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ConfigChannelListModel(QObject *parent = nullptr);
    ~ConfigChannelListModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // The base model's data changes with the role numbers translated into the catalogue's. The
    // inherited item-model signal still carries the base numbers.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>());

public slots:
    void interceptBaseDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &roles = QList<int>());

private:
    void buildRoleMaps() const;

    mutable QHash<int, QByteArray> m_baseRoleNames;
    mutable QMap<int, int> m_roleToBaseRole;
    mutable QMap<int, int> m_baseRoleToRole;
};
