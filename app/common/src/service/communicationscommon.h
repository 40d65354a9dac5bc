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
    // Makes one blocking call of `stub` on the owning thread. The call waits for the channel to
    // connect within its 5 s deadline; true only when it was answered with status OK, otherwise
    // the failure is logged under `name`.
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
    if (!connection() || !stub)
        return false;
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(5));
    // A fresh channel is still connecting; the call waits for it within the deadline.
    context.set_wait_for_ready(true);
    const grpc::Status status = (stub->*call)(&context, request, response);
    if (status.ok())
        return true;
    qCInfo(lcDevice) << qPrintable(QString::fromUtf8(name) + QStringLiteral(" rpc failed."))
                     << QString::fromStdString(status.error_message()) << int(status.error_code())
                     << QString::fromStdString(status.error_details());
    return false;
}
