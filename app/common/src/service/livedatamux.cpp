/*
 * Gates two batch streams into one output: m_primaryInput is read for each batch as it arrives,
 * and a batch from the unselected input is dropped, not kept for later.
 */
#include "livedatamux.h"

LiveDataMux::LiveDataMux(QObject *parent)
    : QObject(parent)
{
    m_primaryInput = true;
}

void LiveDataMux::inputValuesPrimary(qulonglong monotonicTimestampMs,
                                     QList<std::pair<ZelkorId, QVariant>> data)
{
    if (m_primaryInput)
        emit outputValues(monotonicTimestampMs, data);
}

void LiveDataMux::inputValuesSecondary(qulonglong monotonicTimestampMs,
                                       QList<std::pair<ZelkorId, QVariant>> data)
{
    if (!m_primaryInput)
        emit outputValues(monotonicTimestampMs, data);
}
