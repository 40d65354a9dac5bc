/*
 * Publishes processor and memory use as properties, sampled by a repeating timer. The constructor
 * takes a first sample as the baseline; each update computes the use since the previous sample and
 * then keeps its own as the next baseline. The counters come from a shared Linux source unless
 * another one is passed in.
 */
#include "processpresenter.h"

#include "platform/processaccounting.h"

#include <QTimer>
#include <cmath>

namespace {

// Fully built before the presenter that refers to it, so at exit it outlives the static one made
// by instance().
zelkor::platform::ProcessAccounting &platformAccounting()
{
    static zelkor::platform::LinuxProcessAccounting accounting;
    return accounting;
}

// Halves round up: 1,572,864 bytes are 1.5 MiB and give 2.
double wholeMiB(quint64 bytes)
{
    return std::round(double(bytes) / 1048576.0);
}

} // namespace

ProcessPresenter::ProcessPresenter(QObject *parent)
    : ProcessPresenter(platformAccounting(), parent)
{
}

ProcessPresenter::ProcessPresenter(zelkor::platform::ProcessAccounting &accounting, QObject *parent)
    : QObject(parent)
    , m_accounting(accounting)
    , m_timer(new QTimer(this))
{
    m_previousWallClock = m_accounting.wallClock();
    const zelkor::platform::ProcessTimes times = m_accounting.processTimes();
    m_previousBusy = times.kernel + times.user;

    connect(m_timer, &QTimer::timeout, this, &ProcessPresenter::update);
    m_timer->setInterval(IntervalMs);
    m_timer->setSingleShot(false);
    m_timer->start();
}

ProcessPresenter::~ProcessPresenter() = default;

ProcessPresenter &ProcessPresenter::instance()
{
    static ProcessPresenter presenter;
    return presenter;
}

void ProcessPresenter::update()
{
    const quint64 now = m_accounting.wallClock();
    const zelkor::platform::ProcessTimes times = m_accounting.processTimes();
    const quint64 busyNow = times.kernel + times.user;
    // Both differences share one unit, so their ratio is the load: 1,234,567 busy over 10,000,000
    // elapsed gives 123.4567 after the factor 1000, rounded to 123 and shown as 12.3 percent.
    const double busy = double(busyNow - m_previousBusy);
    const double elapsed = double(now - m_previousWallClock);
    m_previousWallClock = now;
    m_previousBusy = busyNow;
    // Two samples in the same clock tick have no interval to speak of: report no use.
    set_cpuUsage(elapsed > 0 ? std::round(busy / elapsed * 1000.0) / 10.0 : 0.0);

    // Without a reading both values drop to 0 instead of keeping the last ones.
    const std::optional<zelkor::platform::ProcessMemory> memory = m_accounting.memory();
    set_physicalMemUsageMB(memory ? wholeMiB(memory->workingSetBytes) : 0.0);
    set_reservedMemUsageMB(memory ? wholeMiB(memory->committedBytes) : 0.0);
}
