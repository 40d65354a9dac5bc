#pragma once

#include <QConcatenateTablesProxyModel>

// Several channel models shown one after the other, publishing the first source's role names.
class ListModelConcatenator : public QConcatenateTablesProxyModel
{
    Q_OBJECT

public:
    explicit ListModelConcatenator(QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
};
