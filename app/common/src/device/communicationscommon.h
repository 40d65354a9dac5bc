#pragma once

#include "backendservice.grpc.pb.h"
#include "devicelog.h"
#include "property.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <chrono>
#include <grpcpp/grpcpp.h>
#include <memory>

class DataStreams;

// What a device client holds of one device: the data-stream receiver with its thread, and the
// channel and stub of the unary calls. Owned by the derived client.
struct DeviceConnection
{
    DataStreams *dataStreams = nullptr;
    QThread *dataStreamThread = nullptr;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<api::BackendServiceCommon::Stub> stub;

    // Stops the receiver and its thread, waiting up to 3.5 s. A thread still running then is left
    // to finish: the receiver and the thread are deleted when it does, and both pointers are
    // cleared at once either way.
    void stopDataStreams();
};

// The base of a client of a device's service. The derived class makes the connection; this class
// transfers the preferences file, measures the live-data rate and guards every blocking call.
class CommunicationsCommon : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(float, liveDataRateHz)
    ZK_PROPERTY(bool, forceLocalhostConnection)

public:
    explicit CommunicationsCommon(QObject *parent = nullptr);

    // The current connection, or null when there is none.
    virtual DeviceConnection *connection() = 0;

Q_SIGNALS:
    void preferencesDownloaded(QByteArray data);

public Q_SLOTS:
    void downloadPreferences();
    void uploadPreferences(QByteArray data);

protected Q_SLOTS:
    // Live-value messages since the previous update; called once a second it is a rate in Hz.
    void updateDataRate();

protected:
    // Makes one blocking call of `stub` on the owning thread, which is the GUI thread: true only
    // when it was answered with status OK, otherwise a failed call is logged under `name`. A
    // channel that is not READY gets no call and no line, only a nudge to connect, so a device
    // that is off never holds the thread, and the next call goes out once it is back. A call on a
    // READY channel waits for its answer up to the 5 s deadline.
    template<class Request, class Response>
    bool unaryRpc(api::BackendServiceCommon::Stub *stub,
                  grpc::Status (api::BackendServiceCommon::Stub::*call)(grpc::ClientContext *,
                                                                        const Request &,
                                                                        Response *),
                  const Request &request, Response *response, const char *name);

    // Unused here; free for the derived client's own pacing.
    QDeadlineTimer m_deadline { 0, Qt::CoarseTimer };

private:
    qint64 m_previousMessageCount = 0;
};

template<class Request, class Response>
bool CommunicationsCommon::unaryRpc(api::BackendServiceCommon::Stub *stub,
                                    grpc::Status (api::BackendServiceCommon::Stub::*call)(
                                        grpc::ClientContext *, const Request &, Response *),
                                    const Request &request, Response *response, const char *name)
{
    Q_ASSERT(thread() == QThread::currentThread());
    DeviceConnection *device = connection();
    if (!device || !device->channel || !stub)
        return false;
    if (device->channel->GetState(true) != GRPC_CHANNEL_READY)
        return false;
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(5));
    const grpc::Status status = (stub->*call)(&context, request, response);
    if (status.ok())
        return true;
    qCInfo(lcDevice) << qPrintable(QString::fromUtf8(name) + QStringLiteral(" rpc failed."))
                     << QString::fromStdString(status.error_message()) << int(status.error_code())
                     << QString::fromStdString(status.error_details());
    return false;
}
