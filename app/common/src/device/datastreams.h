#pragma once

#include "backendservice.grpc.pb.h"
#include "livevalues.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>

// Receives the device's four server streams (live values, CAN frames, notifications, serial
// characters) on one completion queue and turns every message into a signal. `run` blocks the
// thread it is invoked on until the loop ends: on `shutdown`, after a silence of three seconds or
// when a stream fails; the last two leave `restartNeeded` set for the owner, who may invoke `run`
// again. All four signals are emitted on that thread.
class DataStreams : public QObject
{
    Q_OBJECT

public:
    explicit DataStreams(QString target, QObject *parent = nullptr);
    ~DataStreams() override;

    // Live-value messages received since construction; read by the client's rate measurement.
    std::atomic<qint64> liveValueMessageCount { 0 };
    // True while the receive loop runs.
    std::atomic<bool> running { false };
    // The loop ended on a timeout or a failed stream (never on a stop): start it again.
    std::atomic<bool> restartNeeded { false };

    // How long the loop waits for any event before it gives up, and how long `run` waits for the
    // channel to connect before it starts the streams anyway. Tests shorten them.
    void setTimeouts(std::chrono::milliseconds silence, std::chrono::milliseconds connectWait);

Q_SIGNALS:
    void liveValuesReceived(qulonglong monotonicTimestampMs, LiveValueList values);
    void canMessageReceived(QString device, int address, QList<uint> data);
    void notificationReceived(QString type, QString message);
    void serialRxReceived(QByteArray data);

public Q_SLOTS:
    void run();
    // Safe from any thread: ends a running loop within moments; the loop itself tears down.
    void shutdown();

private:
    enum Stream { LiveValues, CanRx, Notifications, SerialRx, StreamCount };

    void startStreams(const google::protobuf::Empty &request);
    void releaseStream(int stream);
    void tearDown();
    LiveValueList &freeBatch();

    QString m_target;
    std::atomic<bool> m_stopRequested { false };
    std::unique_ptr<grpc::CompletionQueue> m_completionQueue;
    std::shared_ptr<grpc::Channel> m_channel;
    std::unique_ptr<api::BackendServiceCommon::Stub> m_stub;
    // Guards the contexts against `shutdown` cancelling them from another thread while `run`
    // creates or releases them.
    QMutex m_contextMutex;
    std::array<std::unique_ptr<grpc::ClientContext>, StreamCount> m_contexts;
    std::unique_ptr<grpc::ClientAsyncReader<api::SignalValues>> m_liveValueReader;
    std::unique_ptr<grpc::ClientAsyncReader<api::CANRxMsgGroup>> m_canReader;
    std::unique_ptr<grpc::ClientAsyncReader<api::Notification>> m_notificationReader;
    std::unique_ptr<grpc::ClientAsyncReader<api::Rs232Payload>> m_serialReader;
    // The live-value batches, refilled in turn (see freeBatch).
    std::array<LiveValueList, 4> m_batches;
    size_t m_nextBatch = 0;
    std::chrono::milliseconds m_silence { 3000 };
    std::chrono::milliseconds m_connectWait { 500 };
};
