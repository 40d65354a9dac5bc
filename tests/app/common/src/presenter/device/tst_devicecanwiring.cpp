/*
 * Follows received CAN frames from a fake device, through a stream object living on a worker
 * thread, into a list model on the test's thread. The queued connection hands each frame over, so
 * rows appear only while the test's event loop runs.
 */
#include "datastreams.h"
#include "fakedevice.h"

#include <QThread>
#include <QtTest>

#if __has_include("canmessagelistmodel.h")
#include "canmessagelistmodel.h"
#define ZK_HAVE_CAN_MESSAGE_LIST 1
#endif

using namespace std::chrono_literals;

// The device's received CAN frames feed the CAN message list straight from the data-stream thread:
// the signal carries exactly the arguments of the list's slot.
class TestDeviceCanWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesReachTheList()
    {
#ifndef ZK_HAVE_CAN_MESSAGE_LIST
        QSKIP("CanMessageListModel is not part of this build");
#else
        zktest::FakeDevice device;
        QVERIFY(device.start());
        CanMessageListModel model;
        QThread thread;
        // Created without a parent, since Qt refuses to move an object with a parent to another
        // thread; the test therefore deletes it itself.
        auto *streams = new DataStreams(device.target());
        streams->moveToThread(&thread);
        QVERIFY(QObject::connect(streams, &DataStreams::canMessageReceived, &model,
                                 &CanMessageListModel::addMessage, Qt::QueuedConnection));
        thread.start();
        // Queued, so run() executes on the worker thread and not on the caller's.
        QMetaObject::invokeMethod(streams, &DataStreams::run, Qt::QueuedConnection);
        QVERIFY(device.canMessages.waitForOpenCalls(1, 3s));

        api::CANRxMsgGroup group;
        const auto add = [&group](const char *bus, uint id, QByteArray data) {
            auto *msg = group.add_msgs()->mutable_msg();
            msg->set_device(bus);
            msg->set_id(id);
            msg->set_data(data.constData(), size_t(data.size()));
        };
        add("can1", 0x200, QByteArray("\x10\x20", 2));
        // The explicit length keeps the zero byte in the middle of the data.
        add("can0", 0x7ff, QByteArray("\xff\x00\x01", 3));
        add("can0", 0x100, QByteArray());
        device.canMessages.send(group);

        QTRY_COMPARE(model.rowCount(), 3);
        // Rows order by bus, then address.
        const auto cell = [&model](int row, int column) {
            return model.data(model.index(row, column), CanMessageListModel::value);
        };
        QCOMPARE(cell(0, 0).toString(), QStringLiteral("can0"));
        QCOMPARE(cell(0, 1).toInt(), 0x100);
        QCOMPARE(cell(1, 1).toInt(), 0x7ff);
        // Data bytes start at column 2, so byte 0 is in column 2 and byte 2 in column 4.
        QCOMPARE(cell(1, 2).toUInt(), 0xffu);
        QCOMPARE(cell(1, 4).toUInt(), 0x01u);
        QCOMPARE(cell(2, 0).toString(), QStringLiteral("can1"));
        QCOMPARE(cell(2, 3).toUInt(), 0x20u);
        QCOMPARE(model.devices(), QStringList({ "can0", "can1" }));

        // The worker must have finished before the delete, or the object could still be in use
        // there.
        streams->shutdown();
        thread.quit();
        QVERIFY(thread.wait(5000));
        delete streams;
        device.shutdown(100ms);
#endif
    }
};

QTEST_GUILESS_MAIN(TestDeviceCanWiring)
#include "tst_devicecanwiring.moc"
