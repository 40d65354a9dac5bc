/*
 * Shuts down a device's data-stream receiver, moves the preferences file over blocking calls and
 * derives the live-data rate from the receiver's message counter. The slots ask connection()
 * afresh on each call and do nothing when it returns null.
 */
#include "communicationscommon.h"

#include "datastreams.h"

#include <atomic>

void DeviceConnection::stopDataStreams()
{
    if (!dataStreams || !dataStreamThread)
        return;
    // The stop request goes first: quit() only ends the thread's event loop, which cannot act on
    // it while DataStreams::run is still looping there.
    dataStreams->shutdown();
    dataStreamThread->quit();
    if (!dataStreamThread->wait(QDeadlineTimer(3500, Qt::CoarseTimer))) {
        qCInfo(lcDevice) << "Data stream thread did not exit in time";
        // Neither may go while the thread runs: hand both to its `finished`, which arrives on
        // this thread's event loop. The check after connecting covers a thread that finished in
        // between; the flag keeps the two paths from both deleting.
        DataStreams *streams = dataStreams;
        QThread *thread = dataStreamThread;
        auto done = std::make_shared<std::atomic<bool>>(false);
        const auto release = [streams, thread, done] {
            if (done->exchange(true))
                return;
            // The receiver's thread has finished by now, so nothing runs in it any more. The
            // thread object is the context of this queued call, hence deleteLater() rather than
            // deletion inside its own handler.
            delete streams;
            thread->deleteLater();
        };
        QObject::connect(thread, &QThread::finished, thread, release, Qt::QueuedConnection);
        if (thread->isFinished())
            release();
    } else {
        delete dataStreams;
        delete dataStreamThread;
    }
    dataStreams = nullptr;
    dataStreamThread = nullptr;
}

CommunicationsCommon::CommunicationsCommon(QObject *parent)
    : QObject(parent)
{
}

void CommunicationsCommon::downloadPreferences()
{
    DeviceConnection *device = connection();
    if (!device)
        return;
    const google::protobuf::Empty request;
    api::FileData response;
    // The signal follows only a successful call; an empty file is still announced, as an empty
    // array.
    if (unaryRpc(device->stub.get(), &api::BackendServiceCommon::Stub::DownloadPreferences, request,
                 &response, "DownloadPreferences"))
        Q_EMIT preferencesDownloaded(
            QByteArray(response.data().data(), qsizetype(response.data().size())));
}

void CommunicationsCommon::uploadPreferences(QByteArray data)
{
    DeviceConnection *device = connection();
    if (!device)
        return;
    qCInfo(lcDevice) << "Uploading preferences...";
    api::FileData request;
    request.set_data(data.constData(), size_t(data.size()));
    google::protobuf::Empty response;
    // The result is dropped, so the caller does not learn whether the upload succeeded.
    unaryRpc(device->stub.get(), &api::BackendServiceCommon::Stub::UploadPreferences, request,
             &response, "UploadPreferences");
}

void CommunicationsCommon::updateDataRate()
{
    DeviceConnection *device = connection();
    if (!device || !device->dataStreams)
        return;
    // The difference of two running totals: 1200 before and 1250 now gives 50.
    const qint64 count = device->dataStreams->liveValueMessageCount;
    set_liveDataRateHz(float(count - m_previousMessageCount));
    m_previousMessageCount = count;
}
