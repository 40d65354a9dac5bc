/*
 * Forwards the first source's role names, or none without sources; later sources must use the same
 * role numbers.
 */
#include "listmodelconcatenator.h"

ListModelConcatenator::ListModelConcatenator(QObject *parent)
    : QConcatenateTablesProxyModel(parent)
{
}

QHash<int, QByteArray> ListModelConcatenator::roleNames() const
{
    const QList<QAbstractItemModel *> sources = sourceModels();
    if (sources.isEmpty())
        return {};
    return sources.first()->roleNames();
}
