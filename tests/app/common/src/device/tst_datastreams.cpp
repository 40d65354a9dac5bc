#include "datastreams.h"
#include "fakedevice.h"
#include "logcapture.h"
#include "loopbacklisteners.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Collects the receiver's signals on the test thread: the receiver emits on its own thread, so
// every connection to this object is queued.
class Relay : public QObject
{
    Q_OBJECT
public:
    struct Batch
    {
        qulonglong timestamp;
        LiveValueList values;
    };
    struct CanMessage
    {
        QString device;
        int address;
        QList<uint> data;
    };
    QList<Batch> batches;
    QList<CanMessage> canMessages;
    QList<QPair<QString, QString>> notifications;
    QList<QByteArray> serial;

    int total() const
    {
        return int(batches.size() + canMessages.size() + notifications.size() + serial.size());
    }

public Q_SLOTS:
    void onLiveValues(qulonglong timestamp, const LiveValueList &values)
    {
        // An element-wise copy, so that the receiver gets its list back and refills it: what the
        // slot sees is what a later batch must not have changed.
        LiveValueList copy;
        for (const LiveValue &value : values)
            copy.append(value);
        batches.append({ timestamp, copy });
    }
    void onCanMessage(const QString &device, int address, const QList<uint> &data)
    {
        canMessages.append({ device, address, data });
    }
    void onNotification(const QString &type, const QString &message)
    {
        notifications.append({ type, message });
    }
    void onSerial(const QByteArray &data) { serial.append(data); }
};

// A receiver on a thread of its own, as the device connection runs it.
struct Receiver
{
    explicit Receiver(const QString &target, std::chrono::milliseconds silence = 3000ms,
                      std::chrono::milliseconds connectWait = 500ms)
        : streams(new DataStreams(target))
    {
        streams->setTimeouts(silence, connectWait);
        streams->moveToThread(&thread);
        QObject::connect(streams, &DataStreams::liveValuesReceived, &relay, &Relay::onLiveValues,
                         Qt::QueuedConnection);
        QObject::connect(streams, &DataStreams::canMessageReceived, &relay, &Relay::onCanMessage,
                         Qt::QueuedConnection);
        QObject::connect(streams, &DataStreams::notificationReceived, &relay,
                         &Relay::onNotification, Qt::QueuedConnection);
        QObject::connect(streams, &DataStreams::serialRxReceived, &relay, &Relay::onSerial,
                         Qt::QueuedConnection);
        thread.start();
    }
    ~Receiver()
    {
        streams->shutdown();
        thread.quit();
        thread.wait();
        delete streams;
    }
    void run() { QMetaObject::invokeMethod(streams, &DataStreams::run, Qt::QueuedConnection); }
    // Runs the loop and waits until the device has all of its streams open.
    bool runUntilOpen(zktest::FakeDevice &device)
    {
        run();
        return device.liveValues.waitForOpenCalls(1, 3s)
            && device.canMessages.waitForOpenCalls(1, 3s)
            && device.notifications.waitForOpenCalls(1, 3s);
    }
    // Whether the loop is over: run has returned on the receiver's thread.
    bool waitForEnd(int timeoutMs)
    {
        // A queued call that can only run once `run` has returned.
        auto idle = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(
            streams, [idle] { *idle = true; }, Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return idle->load(); }, timeoutMs);
    }

    QThread thread;
    DataStreams *streams;
    Relay relay;
};

api::SignalValues
signalValues(quint64 timestamp,
             std::initializer_list<std::tuple<uint, double, const char *>> entries)
{
    api::SignalValues message;
    message.set_timestamp(timestamp);
    for (const auto &[id, value, text] : entries) {
        auto *entry = message.add_livevalue();
        entry->set_channelid(id);
        entry->set_value(value);
        entry->set_valuestr(text);
    }
    return message;
}

api::CANRxMsg *addCan(api::CANRxMsgGroup &group, const char *device, uint id, QByteArray data)
{
    auto *entry = group.add_msgs();
    entry->mutable_msg()->set_device(device);
    entry->mutable_msg()->set_id(id);
    entry->mutable_msg()->set_data(data.constData(), size_t(data.size()));
    return entry;
}

} // namespace

class TestDataStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerLiveValueTypes(); }

    // Every stream's messages reach the relay in order, converted. The events that only say a
    // call has started pass on what their empty messages hold: an empty live-value batch
    // (counted) and an empty serial chunk; no CAN message and no notification.
    void forwardsEachStream()
    {
        zktest::FakeSerialDevice device;
        QVERIFY(device.start());
        Receiver receiver(device.target());
        QVERIFY(receiver.runUntilOpen(device));
        QVERIFY(device.serial.waitForOpenCalls(1, 3s));
        Relay &relay = receiver.relay;
        QTRY_COMPARE(relay.total(), 2);
        QTest::qWait(100);
        QCOMPARE(relay.total(), 2);
        QCOMPARE(relay.batches.size(), 1);
        QCOMPARE(relay.batches[0].timestamp, 0u);
        QVERIFY(relay.batches[0].values.isEmpty());
        QCOMPARE(relay.serial, QList<QByteArray> { QByteArray() });
        QCOMPARE(receiver.streams->liveValueMessageCount.load(), 1);

        const uint stringId = 0x40000007u;
        device.liveValues.send(signalValues(1234,
                                            { { 0x01000001u, 2.5, "ignored" },
                                              { stringId, 9.0, "Soft" },
                                              { 0x01000002u, -1.0, "" } }));
        device.liveValues.send(signalValues(1235, {}));
        api::CANRxMsgGroup group;
        addCan(group, "can0", 0x123, QByteArray("\x01\xff\x80", 3));
        addCan(group, "can1", 0x7ff, QByteArray());
        addCan(group, "can0", 0x18fef100, QByteArray("\x00", 1));
        device.canMessages.send(group);
        api::Notification notification;
        notification.set_type(api::NotificationWarning);
        notification.set_message("Oil pressure low");
        device.notifications.send(notification);
        api::Rs232Payload payload;
        for (uint character : { 0x141u, 0x42u, 0x0u, 0xffu })
            payload.add_data(character);
        device.serial.send(payload);

        QTRY_COMPARE(relay.total(), 2 + 2 + 3 + 1 + 1);
        QCOMPARE(relay.batches[1].timestamp, 1234u);
        const LiveValueList expected = { { ZelkorId(0x01000001u), QVariant(2.5) },
                                         { ZelkorId(stringId), QVariant(QStringLiteral("Soft")) },
                                         { ZelkorId(0x01000002u), QVariant(-1.0) } };
        QCOMPARE(relay.batches[1].values, expected);
        QCOMPARE(relay.batches[1].values[0].second.typeId(), QMetaType::Double);
        QCOMPARE(relay.batches[1].values[1].second.typeId(), QMetaType::QString);
        QCOMPARE(relay.batches[2].timestamp, 1235u);
        QVERIFY(relay.batches[2].values.isEmpty());
        QCOMPARE(receiver.streams->liveValueMessageCount.load(), 3);

        QCOMPARE(relay.canMessages.size(), 3);
        QCOMPARE(relay.canMessages[0].device, QStringLiteral("can0"));
        QCOMPARE(relay.canMessages[0].address, 0x123);
        QCOMPARE(relay.canMessages[0].data, QList<uint>({ 1, 255, 128 }));
        QCOMPARE(relay.canMessages[1].device, QStringLiteral("can1"));
        QCOMPARE(relay.canMessages[1].address, 0x7ff);
        QVERIFY(relay.canMessages[1].data.isEmpty());
        QCOMPARE(relay.canMessages[2].address, 0x18fef100);
        QCOMPARE(relay.canMessages[2].data, QList<uint> { 0 });

        QCOMPARE(relay.notifications,
                 (QList<QPair<QString, QString>> { { "3", "Oil pressure low" } }));
        QCOMPARE(relay.serial, (QList<QByteArray> { QByteArray(), QByteArray("AB\0\xff", 4) }));
        QVERIFY(receiver.streams->running);
    }

    // The receiver refills its batch lists in place once a slot has let go of them: batches
    // still queued stay as they were, and a value that changes between text and number carries
    // the new kind.
    void batchesHeldByTheReceiverStayIntact()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        Receiver receiver(device.target());
        QVERIFY(receiver.runUntilOpen(device));
        // The empty batch of the call's start comes first.
        QTRY_COMPARE(receiver.relay.batches.size(), 1);
        receiver.relay.batches.clear();
        const uint text = ZelkorId::StringBit;
        for (int i = 0; i < 12; ++i) {
            if (i % 2 == 0)
                device.liveValues.send(
                    signalValues(i, { { 1u, double(i), "" }, { 2u | text, 0, "a" } }));
            else
                device.liveValues.send(signalValues(
                    i, { { 1u | text, 0, "b" }, { 2u, double(i), "" }, { 3u, 3, "" } }));
        }
        QTRY_COMPARE(receiver.relay.batches.size(), 12);
        for (int i = 0; i < 12; ++i) {
            const LiveValueList &values = receiver.relay.batches[i].values;
            QCOMPARE(receiver.relay.batches[i].timestamp, qulonglong(i));
            if (i % 2 == 0) {
                QCOMPARE(values,
                         (LiveValueList { { ZelkorId(1u), QVariant(double(i)) },
                                          { ZelkorId(2u | text), QVariant(QString("a")) } }));
            } else {
                QCOMPARE(values,
                         (LiveValueList { { ZelkorId(1u | text), QVariant(QString("b")) },
                                          { ZelkorId(2u), QVariant(double(i)) },
                                          { ZelkorId(3u), QVariant(3.0) } }));
            }
            QCOMPARE(values[0].second.typeId(), i % 2 ? QMetaType::QString : QMetaType::Double);
        }
    }

    // A device without a serial console: one line, and the other streams go on.
    void serialUnimplemented()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        zktest::LogCapture log;
        Receiver receiver(device.target());
        QVERIFY(receiver.runUntilOpen(device));
        QTRY_VERIFY(log.contains("Rs232RxStream not supported by device, serial console disabled"));
        device.liveValues.send(signalValues(7, { { 1u, 1.0, "" } }));
        QTRY_COMPARE(receiver.relay.batches.size(), 2);
        QCOMPARE(receiver.relay.batches[1].timestamp, 7u);
        QVERIFY(receiver.streams->running);
        QVERIFY(!receiver.streams->restartNeeded);
        QCOMPARE(log.lines().filter("Rs232RxStream").size(), 1);
        // The call started before the device turned it down: only the start's empty chunk.
        QCOMPARE(receiver.relay.serial, QList<QByteArray> { QByteArray() });
    }

    // Silence ends the loop for a restart; a stop ends it without one.
    void endings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("restartNeeded");
        QTest::addColumn<QString>("line");
        QTest::newRow("silence") << "silence" << true << "Data Stream Timeout";
        QTest::newRow("stream ended by device")
            << "device" << true << "Data stream shutdown before waiting for next event";
        QTest::newRow("stop") << "stop" << false << "Data Stream Exit End";
    }

    void endings()
    {
        QFETCH(QString, ending);
        QFETCH(bool, restartNeeded);
        QFETCH(QString, line);
        zktest::FakeDevice device;
        QVERIFY(device.start());
        zktest::LogCapture log;
        Receiver receiver(device.target(), 400ms);
        // Keep the streams busy past the silence period unless silence is the case.
        QVERIFY(receiver.runUntilOpen(device));
        QElapsedTimer timer;
        timer.start();
        if (ending == "device")
            device.liveValues.endCalls();
        else if (ending == "stop")
            receiver.streams->shutdown();
        QVERIFY(receiver.waitForEnd(5000));
        QVERIFY(!receiver.streams->running);
        QCOMPARE(receiver.streams->restartNeeded.load(), restartNeeded);
        QVERIFY2(log.contains(line), qPrintable(log.text()));
        QVERIFY(log.contains("Data Stream Exit End"));
        if (ending == "stop") {
            QVERIFY(timer.elapsed() < 1000);
            QVERIFY(!log.contains("Data Stream Timeout"));
        }
        // Every call was cancelled on the way out.
        QTRY_COMPARE(device.liveValues.callsOpen() + device.canMessages.callsOpen()
                         + device.notifications.callsOpen(),
                     0);
    }

    // The silence period as shipped.
    void realSilencePeriod()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        Receiver receiver(device.target());
        QVERIFY(receiver.runUntilOpen(device));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(receiver.waitForEnd(6000));
        QVERIFY(timer.elapsed() >= 2800);
        QVERIFY(receiver.streams->restartNeeded);
    }

    // A stop while `run` still waits for an unreachable device to connect starts no stream and
    // asks for no restart.
    void stopWhileConnecting()
    {
        zktest::LogCapture log;
        Receiver receiver(QStringLiteral("127.0.0.1:%1").arg(zktest::closedLoopbackPort()));
        receiver.run();
        QTRY_VERIFY(receiver.streams->running);
        receiver.streams->shutdown();
        QVERIFY(receiver.waitForEnd(2000));
        QVERIFY(!receiver.streams->restartNeeded);
        QVERIFY(!log.contains("Data Stream Timeout"));
        QVERIFY(log.contains("Data Stream Exit End"));
    }

    // An unreachable device fails the streams at once: the owner is asked to start again.
    void unreachableDevice()
    {
        zktest::LogCapture log;
        Receiver receiver(QStringLiteral("127.0.0.1:%1").arg(zktest::closedLoopbackPort()), 3000ms,
                          100ms);
        receiver.run();
        QVERIFY(receiver.waitForEnd(3000));
        QVERIFY(receiver.streams->restartNeeded);
        QVERIFY2(log.contains("Data stream shutdown before waiting for next event"),
                 qPrintable(log.text()));
        QCOMPARE(receiver.relay.total(), 0);
    }

    // After a stop the same receiver runs again with fresh calls.
    void secondRun()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        Receiver receiver(device.target());
        QVERIFY(receiver.runUntilOpen(device));
        device.liveValues.send(signalValues(1, { { 1u, 1.0, "" } }));
        // Each run's first batch is the empty one of the call's start.
        QTRY_COMPARE(receiver.relay.batches.size(), 2);
        receiver.streams->shutdown();
        QVERIFY(receiver.waitForEnd(2000));
        QTRY_COMPARE(device.liveValues.callsOpen(), 0);

        QVERIFY(receiver.runUntilOpen(device));
        QCOMPARE(device.liveValues.callsOpened(), 2);
        device.liveValues.send(signalValues(2, { { 2u, 2.0, "" } }));
        QTRY_COMPARE(receiver.relay.batches.size(), 4);
        QCOMPARE(receiver.relay.batches[2].timestamp, 0u);
        QVERIFY(receiver.relay.batches[2].values.isEmpty());
        QCOMPARE(receiver.relay.batches[3].timestamp, 2u);
        QCOMPARE(receiver.streams->liveValueMessageCount.load(), 4);
        QVERIFY(!receiver.streams->restartNeeded);
    }

    // The receiver's thread carries the name as far as the kernel keeps it.
    void threadName()
    {
        zktest::FakeDevice device;
        QVERIFY(device.start());
        Receiver receiver(device.target());
        pid_t tid = 0;
        QMetaObject::invokeMethod(
            receiver.streams, [&tid] { tid = ::gettid(); }, Qt::BlockingQueuedConnection);
        QVERIFY(receiver.runUntilOpen(device));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(comm.readAll(), QByteArray("Data Stream RX \n"));
    }
};

QTEST_GUILESS_MAIN(TestDataStreams)
#include "tst_datastreams.moc"
