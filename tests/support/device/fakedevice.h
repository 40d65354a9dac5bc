#pragma once

#include "backendservice.grpc.pb.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <grpcpp/grpcpp.h>
#include <memory>
#include <mutex>

namespace zktest {

// What a stream handler of the fake device sends: messages the test queues, until the test ends
// the calls that are open or the client cancels them.
template<class Message> class FakeStream
{
public:
    // Queues `message` to be written `repeat` times in a row (one queue entry however large).
    void send(const Message &message, int repeat = 1)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_items.push_back({ message, repeat });
        }
        m_changed.notify_all();
    }
    // Ends every call open now with status OK; later calls are served again.
    void endCalls()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_generation;
        }
        m_changed.notify_all();
    }
    // Calls that have been opened so far, and those open now.
    int callsOpened() const
    {
        const std::lock_guard lock(m_mutex);
        return m_opened;
    }
    int callsOpen() const
    {
        const std::lock_guard lock(m_mutex);
        return m_open;
    }
    // Blocks until `count` calls are open or `timeout` passes; returns whether they are.
    bool waitForOpenCalls(int count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_open >= count; });
    }

    grpc::Status serve(grpc::ServerContext *context, grpc::ServerWriter<Message> *writer);

private:
    struct Item
    {
        Message message;
        int repeat = 1;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    int m_generation = 0;
    int m_opened = 0;
    int m_open = 0;
};

// A device's service on 127.0.0.1 with a real gRPC server. The three data streams and the
// preferences calls are served; Rs232RxStream is not (the call fails as UNIMPLEMENTED, as on a
// device without a serial console), nor is anything else.
class FakeDevice : public api::BackendServiceCommon::Service
{
public:
    FakeDevice();
    ~FakeDevice() override;
    FakeDevice(const FakeDevice &) = delete;
    FakeDevice &operator=(const FakeDevice &) = delete;

    // Listens on `port` of 127.0.0.1 (a free one for 0) with plain-text credentials.
    bool start(int port = 0);
    // Stops the server; calls still open after `deadline` are cancelled.
    void shutdown(std::chrono::milliseconds deadline = std::chrono::milliseconds(200));
    int port() const { return m_port; }
    // The gRPC target of the server, "127.0.0.1:<port>".
    QString target() const;

    FakeStream<api::SignalValues> liveValues;
    FakeStream<api::CANRxMsgGroup> canMessages;
    FakeStream<api::Notification> notifications;

    // The `data` that DownloadPreferences answers with.
    void setPreferences(const QByteArray &data);
    int preferenceDownloads() const;
    // Both preferences calls answer with `status` from now on (and store nothing).
    void failPreferences(const grpc::Status &status);
    // The `data` of every UploadPreferences request, in order.
    QList<QByteArray> uploadedPreferences() const;

    grpc::Status LiveValueStream(grpc::ServerContext *context,
                                 const google::protobuf::Empty *request,
                                 grpc::ServerWriter<api::SignalValues> *writer) override;
    grpc::Status CanMsgRxStream(grpc::ServerContext *context,
                                const google::protobuf::Empty *request,
                                grpc::ServerWriter<api::CANRxMsgGroup> *writer) override;
    grpc::Status NotificationStream(grpc::ServerContext *context,
                                    const google::protobuf::Empty *request,
                                    grpc::ServerWriter<api::Notification> *writer) override;
    grpc::Status DownloadPreferences(grpc::ServerContext *context,
                                     const google::protobuf::Empty *request,
                                     api::FileData *response) override;
    grpc::Status UploadPreferences(grpc::ServerContext *context, const api::FileData *request,
                                   google::protobuf::Empty *response) override;

private:
    std::unique_ptr<grpc::Server> m_server;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QByteArray m_preferences;
    int m_preferenceDownloads = 0;
    grpc::Status m_preferencesStatus;
    QList<QByteArray> m_uploads;
};

// A device that also serves Rs232RxStream, from `serial`.
class FakeSerialDevice : public FakeDevice
{
public:
    // Stops the server before `serial` goes, which its handler may still be using.
    ~FakeSerialDevice() override { shutdown(); }

    FakeStream<api::Rs232Payload> serial;

    grpc::Status Rs232RxStream(grpc::ServerContext *context, const google::protobuf::Empty *request,
                               grpc::ServerWriter<api::Rs232Payload> *writer) override;
};

template<class Message>
grpc::Status FakeStream<Message>::serve(grpc::ServerContext *context,
                                        grpc::ServerWriter<Message> *writer)
{
    std::unique_lock lock(m_mutex);
    const int generation = m_generation;
    ++m_opened;
    ++m_open;
    m_changed.notify_all();
    while (m_generation == generation && !context->IsCancelled()) {
        if (m_items.empty()) {
            // Cancellation has no wake-up of its own here: look again every few milliseconds.
            m_changed.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        Item item = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        bool written = true;
        for (int i = 0; i < item.repeat && written; ++i)
            written = writer->Write(item.message);
        lock.lock();
        if (!written)
            break;
    }
    --m_open;
    m_changed.notify_all();
    return grpc::Status::OK;
}

} // namespace zktest
