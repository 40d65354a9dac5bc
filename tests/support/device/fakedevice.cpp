/*
 * Runs an in-process gRPC server whose handlers answer from state the test sets. The streaming
 * handlers hand over to a FakeStream, which blocks the server's thread until the call ends; the
 * preferences handlers read and record under m_mutex, because they run on server threads while the
 * test uses the accessors. Call start() before port() or target(), as the port is known only once
 * the server is built.
 */
#include "fakedevice.h"

#include <string>

namespace zktest {

FakeDevice::FakeDevice() = default;

// Stops the handlers before the members they use are destroyed. After a derived destructor has
// already shut down, this call finds no server and returns.
FakeDevice::~FakeDevice()
{
    shutdown();
}

bool FakeDevice::start(int port)
{
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(port), grpc::InsecureServerCredentials(),
                             &m_port);
    // The client pings every 500 ms, with or without calls; a server with the default ping
    // policy answers that with GOAWAY "too_many_pings".
    builder.AddChannelArgument(GRPC_ARG_HTTP2_MIN_RECV_PING_INTERVAL_WITHOUT_DATA_MS, 100);
    // Zero strikes means no limit: the server does not close the connection however many early
    // pings it counts.
    builder.AddChannelArgument(GRPC_ARG_HTTP2_MAX_PING_STRIKES, 0);
    builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_PERMIT_WITHOUT_CALLS, 1);
    // The builder does not take ownership, so this object must outlive the server.
    builder.RegisterService(this);
    m_server = builder.BuildAndStart();
    return m_server && m_port > 0;
}

// An idle stream stays open until it is cancelled, so with one open this takes the whole deadline
// unless endCalls() came first. Wait() returns once the handlers are done, and the reset lets
// start() be called again.
void FakeDevice::shutdown(std::chrono::milliseconds deadline)
{
    if (!m_server)
        return;
    m_server->Shutdown(std::chrono::system_clock::now() + deadline);
    m_server->Wait();
    m_server.reset();
}

QString FakeDevice::target() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void FakeDevice::setPreferences(const QByteArray &data)
{
    const std::lock_guard lock(m_mutex);
    m_preferences = data;
}

int FakeDevice::preferenceDownloads() const
{
    const std::lock_guard lock(m_mutex);
    return m_preferenceDownloads;
}

void FakeDevice::failPreferences(const grpc::Status &status)
{
    const std::lock_guard lock(m_mutex);
    m_preferencesStatus = status;
}

QList<QByteArray> FakeDevice::uploadedPreferences() const
{
    const std::lock_guard lock(m_mutex);
    return m_uploads;
}

// Calls open at the same time share one queue, so a queued message goes to just one of them;
// messages queued before a call opens wait for it.
grpc::Status FakeDevice::LiveValueStream(grpc::ServerContext *context,
                                         const google::protobuf::Empty *,
                                         grpc::ServerWriter<api::SignalValues> *writer)
{
    return liveValues.serve(context, writer);
}

grpc::Status FakeDevice::CanMsgRxStream(grpc::ServerContext *context,
                                        const google::protobuf::Empty *,
                                        grpc::ServerWriter<api::CANRxMsgGroup> *writer)
{
    return canMessages.serve(context, writer);
}

grpc::Status FakeDevice::NotificationStream(grpc::ServerContext *context,
                                            const google::protobuf::Empty *,
                                            grpc::ServerWriter<api::Notification> *writer)
{
    return notifications.serve(context, writer);
}

grpc::Status FakeDevice::DownloadPreferences(grpc::ServerContext *, const google::protobuf::Empty *,
                                             api::FileData *response)
{
    const std::lock_guard lock(m_mutex);
    // Counted before the status check, so refused downloads count too.
    ++m_preferenceDownloads;
    if (!m_preferencesStatus.ok())
        return m_preferencesStatus;
    response->set_data(m_preferences.constData(), size_t(m_preferences.size()));
    return grpc::Status::OK;
}

grpc::Status FakeDevice::UploadPreferences(grpc::ServerContext *, const api::FileData *request,
                                           google::protobuf::Empty *)
{
    const std::lock_guard lock(m_mutex);
    if (!m_preferencesStatus.ok())
        return m_preferencesStatus;
    // Copies the bytes with an explicit length, since the request does not outlive the call and
    // the data may contain zero bytes.
    m_uploads.append(QByteArray(request->data().data(), qsizetype(request->data().size())));
    return grpc::Status::OK;
}

grpc::Status FakeSerialDevice::Rs232RxStream(grpc::ServerContext *context,
                                             const google::protobuf::Empty *,
                                             grpc::ServerWriter<api::Rs232Payload> *writer)
{
    return serial.serve(context, writer);
}

} // namespace zktest
