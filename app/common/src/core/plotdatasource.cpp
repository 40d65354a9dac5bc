/*
 * Supplies the defaults a concrete data source inherits: no colour override, and a search over its
 * availability flags.
 */
#include "plotdatasource.h"

PlotDataSource::PlotDataSource(QObject *parent)
    : QObject(parent)
{
}

PlotDataSource::ColorOverride PlotDataSource::dataIndexColorOverride(DataIndex) const
{
    return std::nullopt;
}

PlotDataSource::DataIndex PlotDataSource::firstAvailableDataIndex() const
{
    const DataIndexFlags flags = availableDataIndexes();
    // Ascending order makes the lowest flag win: with 1 and 5 set, the result is INDEX_REFERENCE.
    for (int index = 0; index < INDEX_COUNT; ++index) {
        if (flags[index])
            return static_cast<DataIndex>(index);
    }
    return INDEX_UNKNOWN;
}
