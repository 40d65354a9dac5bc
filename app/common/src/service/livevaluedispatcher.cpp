/*
 * Sorts each batch of live values into events and other channels and emits the two kinds as
 * separate signals. The events are counted first, so a batch of one kind goes out as it came and
 * only a mixed one is split into two new lists. No state is kept between batches.
 */
#include "livevaluedispatcher.h"

LiveValueDispatcher::LiveValueDispatcher(QObject *parent)
    : QObject(parent)
{
}

void LiveValueDispatcher::updateLiveValues(qulonglong monotonicTimestampMs,
                                           QList<std::pair<ZelkorId, QVariant>> values)
{
    qsizetype eventCount = 0;
    for (const auto &pair : std::as_const(values))
        if (pair.first.event())
            ++eventCount;

    // Most batches hold no events (or only events): pass the shared list on without copying it.
    if (eventCount == values.size()) {
        // An empty batch lands here too, since 0 equals 0, and emits nothing.
        if (eventCount > 0)
            emit liveEventsRecieved(monotonicTimestampMs, values);
        return;
    }
    if (eventCount == 0) {
        emit liveDataValuesRecieved(monotonicTimestampMs, values);
        return;
    }

    QList<std::pair<ZelkorId, QVariant>> events;
    QList<std::pair<ZelkorId, QVariant>> others;
    events.reserve(eventCount);
    others.reserve(values.size() - eventCount);
    for (const auto &pair : std::as_const(values)) {
        if (pair.first.event())
            events.append(pair);
        else
            others.append(pair);
    }
    emit liveEventsRecieved(monotonicTimestampMs, events);
    emit liveDataValuesRecieved(monotonicTimestampMs, others);
}
