/*
 * Checks the presenter's CPU and memory figures, mostly against a fake accounting source whose
 * counters the cases set by hand. Such a case builds the presenter on the fake, changes the
 * counters, then forces a sample with tick() or waits for the presenter's own timer. CPU usage is
 * the difference between two samples, so the counters found at construction are the first
 * baseline. The last case reads the real process counters through the shared instance and compares
 * them with the CPU clock.
 */
#include "fakeprocessaccounting.h"
#include "processpresenter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

namespace {

void tick(ProcessPresenter &presenter)
{
    // The method is looked up by name at run time, so a renamed or non-invokable update() fails
    // here and not at compile time. In the same thread the call is direct: the new values are in
    // place on return.
    QVERIFY(QMetaObject::invokeMethod(&presenter, "update"));
}

double processCpuSeconds()
{
    // This clock adds up the CPU time of all threads of the process, so it can run faster than
    // wall time.
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

constexpr quint64 Second = 10'000'000; // in 100-ns units
constexpr quint64 MiB = 1048576;

} // namespace

class TestProcessPresenter : public QObject
{
    Q_OBJECT

private slots:
    void cpu_data()
    {
        QTest::addColumn<quint64>("elapsed");
        QTest::addColumn<quint64>("busy");
        QTest::addColumn<double>("usage");
        QTest::newRow("idle") << Second << quint64(0) << 0.0;
        QTest::newRow("one processor busy") << Second << Second << 100.0;
        QTest::newRow("two processors busy") << Second << 2 * Second << 200.0;
        // 1,000,000 of 16,000,000 units is exactly 6.25 percent, which must read 6.3. The next row
        // is one unit short, 6.249 and more nines, and must read 6.2.
        QTest::newRow("half a tenth rounds away from zero")
            << quint64(16'000'000) << quint64(1'000'000) << 6.3;
        QTest::newRow("just below half a tenth") << quint64(16'000'000) << quint64(999'999) << 6.2;
        QTest::newRow("0.05 percent") << Second << quint64(5'000) << 0.1;
        // No elapsed time would mean dividing by zero; usage must read 0 even though busy time was
        // added.
        QTest::newRow("no time passed") << quint64(0) << Second << 0.0;
    }
    void cpu()
    {
        QFETCH(quint64, elapsed);
        QFETCH(quint64, busy);
        QFETCH(double, usage);
        zktest::FakeProcessAccounting accounting;
        // Starts away from zero: counted as busy time, these 1200 units would turn the 6.2 of the
        // "just below" row into 6.3.
        accounting.times = { 500, 700 };
        ProcessPresenter presenter(accounting);
        QCOMPARE(presenter.cpuUsage(), 0.0);
        // The busy time is split over both counters, and the subtraction keeps odd amounts whole:
        // 999,999 becomes 499,999 and 500,000.
        accounting.advance(elapsed, busy / 2);
        accounting.times.kernel += busy - busy / 2;
        tick(presenter);
        QCOMPARE(presenter.cpuUsage(), usage);
    }

    void memory_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<double>("mib");
        QTest::newRow("1.5 MiB reads 2") << quint64(1572864) << 2.0;
        QTest::newRow("1.4 MiB reads 1") << quint64(1.4 * MiB) << 1.0;
        QTest::newRow("0.4 MiB reads 0") << quint64(0.4 * MiB) << 0.0;
        QTest::newRow("8 GiB") << 8192 * MiB << 8192.0;
    }
    void memory()
    {
        QFETCH(quint64, bytes);
        QFETCH(double, mib);
        zktest::FakeProcessAccounting accounting;
        ProcessPresenter presenter(accounting);
        // The second counter is whole MiB above the first, so both round the same way and differ
        // by exactly 3.
        accounting.counters = { bytes, bytes + 3 * MiB };
        tick(presenter);
        QCOMPARE(presenter.physicalMemUsageMB(), mib);
        QCOMPARE(presenter.reservedMemUsageMB(), mib + 3);
    }

    void signalsOnlyOnChange()
    {
        zktest::FakeProcessAccounting accounting;
        ProcessPresenter presenter(accounting);
        QSignalSpy cpu(&presenter, &ProcessPresenter::cpuUsageChanged);
        QSignalSpy physical(&presenter, &ProcessPresenter::physicalMemUsageMBChanged);
        QSignalSpy reserved(&presenter, &ProcessPresenter::reservedMemUsageMBChanged);
        accounting.counters = { 10 * MiB, 20 * MiB };
        accounting.advance(Second, Second / 2);
        tick(presenter);
        QCOMPARE(cpu.count(), 1);
        QCOMPARE(physical.count(), 1);
        QCOMPARE(reserved.count(), 1);

        // The same rounded values again: nothing to announce.
        accounting.counters = { 10 * MiB + 1000, 20 * MiB - 1000 };
        // Half a second busy in one second is 50 percent again, because usage counts from the
        // previous tick and not from the start.
        accounting.advance(Second, Second / 2);
        tick(presenter);
        QCOMPARE(cpu.count(), 1);
        QCOMPARE(physical.count(), 1);
        QCOMPARE(reserved.count(), 1);

        // When memory cannot be read, both figures fall to 0 instead of keeping the last reading,
        // and that counts as a change.
        accounting.memoryFails = true;
        accounting.advance(Second, Second / 2);
        tick(presenter);
        QCOMPARE(presenter.physicalMemUsageMB(), 0.0);
        QCOMPARE(presenter.reservedMemUsageMB(), 0.0);
        QCOMPARE(physical.count(), 2);
        QCOMPARE(reserved.count(), 2);
    }

    void timerSamples()
    {
        zktest::FakeProcessAccounting accounting;
        ProcessPresenter presenter(accounting);
        accounting.counters = { 5 * MiB, 5 * MiB };
        QSignalSpy physical(&presenter, &ProcessPresenter::physicalMemUsageMBChanged);
        QTest::qWait(500);
        QCOMPARE(presenter.physicalMemUsageMB(), 0.0); // nothing before the first second
        QTRY_COMPARE_WITH_TIMEOUT(physical.count(), 1, 3000);
        QCOMPARE(presenter.physicalMemUsageMB(), 5.0);
    }

    // The real counters: a second of busy loop reads one processor, measured independently.
    void realCounters()
    {
        ProcessPresenter &presenter = ProcessPresenter::instance();
        QCOMPARE(&presenter, &ProcessPresenter::instance());
        tick(presenter); // start the interval here
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // volatile keeps the compiler from removing the loop.
        volatile quint64 spin = 0;
        while (wall.elapsed() < 1000)
            spin = spin + 1;
        // The expected value is the CPU share really received, so a loaded machine does not fail
        // the case: 0.6 s of CPU in 1 s of wall time expects 60.
        const double expected
            = (processCpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9) * 100;
        tick(presenter);
        QVERIFY2(
            qAbs(presenter.cpuUsage() - expected) < 10,
            qPrintable(QStringLiteral("%1 against %2").arg(presenter.cpuUsage()).arg(expected)));
        if (expected > 90)
            QVERIFY(presenter.cpuUsage() >= 80 && presenter.cpuUsage() <= 120);
        QVERIFY(presenter.physicalMemUsageMB() >= 1);
        QVERIFY(presenter.reservedMemUsageMB() >= presenter.physicalMemUsageMB() / 4);
    }
};

QTEST_GUILESS_MAIN(TestProcessPresenter)
#include "tst_processpresenter.moc"
