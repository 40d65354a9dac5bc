#pragma once

#include "property.h"

#include <QObject>

class QTimer;

namespace zelkor::platform {
class ProcessAccounting;
}

// The application's own processor and memory use, sampled once a second: processor use in
// percent of one processor (two busy processors read about 200) with one decimal, memory in
// whole MiB. One process-wide instance; the first values appear a second after it is made.
class ProcessPresenter : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(double, cpuUsage)
    ZK_READONLY_PROPERTY(double, physicalMemUsageMB)
    ZK_READONLY_PROPERTY(double, reservedMemUsageMB)

public:
    static constexpr int IntervalMs = 1000;

    explicit ProcessPresenter(QObject *parent = nullptr);
    // Samples through `accounting` (not owned) instead of the platform's counters.
    explicit ProcessPresenter(zelkor::platform::ProcessAccounting &accounting,
                              QObject *parent = nullptr);
    ~ProcessPresenter() override;

    // The process-wide instance, made on first use.
    static ProcessPresenter &instance();

private slots:
    void update();

private:
    zelkor::platform::ProcessAccounting &m_accounting;
    QTimer *m_timer = nullptr;
    // The previous sample, in 100-ns units.
    quint64 m_previousWallClock = 0;
    quint64 m_previousBusy = 0;
};
