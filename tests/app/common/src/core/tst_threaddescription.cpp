#include "platform/threaddescription.h"

#include <QFile>
#include <QThread>
#include <QtTest>
#include <unistd.h>

// The name the kernel shows for a thread, read the way system tools read it.
static QByteArray kernelName(pid_t tid)
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return comm.readAll().chopped(1);
}

class TestThreadDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << "Worker" << QByteArray("Worker");
        QTest::newRow("exactly 15 bytes") << "123456789012345" << QByteArray("123456789012345");
        QTest::newRow("cut at 15 bytes")
            << "Data Stream RX Thread" << QByteArray("Data Stream RX ");
        // "é" is two bytes in UTF-8 and would straddle byte 15.
        QTest::newRow("no half character")
            << QString::fromUtf8("12345678901234é") << QByteArray("12345678901234");
    }

    void names()
    {
        QFETCH(QString, description);
        QFETCH(QByteArray, expected);
        // On a thread of its own, so the test runner's main thread keeps its name.
        bool accepted = false;
        QByteArray seen;
        QThread *thread = QThread::create([&] {
            accepted = zelkor::setCurrentThreadDescription(description);
            seen = kernelName(::gettid());
        });
        thread->start();
        QVERIFY(thread->wait(5000));
        delete thread;
        QVERIFY(accepted);
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(TestThreadDescription)
#include "tst_threaddescription.moc"
