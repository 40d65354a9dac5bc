/*
 * Takes in batches of channel values and hands them on through two signals, one for events and one
 * for the rest, both with the batch's own timestamp.
 */
#pragma once

#include "zelkorid.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <utility>

// Splits the events out of each telemetry batch for the live event list.
class LiveValueDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LiveValueDispatcher(QObject *parent = nullptr);

public slots:
    void updateLiveValues(qulonglong monotonicTimestampMs,
                          QList<std::pair<ZelkorId, QVariant>> values);

signals:
    void liveDataValuesRecieved(qulonglong monotonicTimestampMs,
                                QList<std::pair<ZelkorId, QVariant>> values);
    void liveEventsRecieved(qulonglong monotonicTimestampMs,
                            QList<std::pair<ZelkorId, QVariant>> values);
};
