#pragma once

#include "channelslots.h"
#include "zelkorid.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <utility>
#include <vector>

// Merges the batches that arrive between two ticks into one, newest value per channel, so that
// the live data list updates at outputRateHz whatever the telemetry rate.
class LiveDataThrottle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int outputRateHz READ outputRateHz WRITE set_outputRateHz NOTIFY outputRateHzChanged)

public:
    explicit LiveDataThrottle(QObject *parent = nullptr);

    int outputRateHz() const { return m_outputRateHz; }
    int intervalMs() const { return m_timer->interval(); }

public slots:
    // A rate below 1 Hz has no interval: it is refused and the current rate kept.
    bool set_outputRateHz(int outputRateHz);
    void inputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> data);

signals:
    void outputRateHzChanged(int outputRateHz);
    void outputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> data);

private slots:
    void outputTick();

private:
    void applyRate(int outputRateHz);

    int m_outputRateHz = 25;
    QTimer *m_timer = nullptr;
    QList<std::pair<qulonglong, QList<std::pair<ZelkorId, QVariant>>>> m_queue;

    // Channels already in the result of the current tick, by shared slot: an entry counts when
    // it holds the tick's number, so the array is never cleared and keeps its storage.
    std::vector<quint32> m_seen;
    quint32 m_tick = 0;
};
