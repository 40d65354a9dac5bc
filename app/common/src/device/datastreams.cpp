#include "datastreams.h"

#include "devicelog.h"
#include "platform/threaddescription.h"

#include <grpcpp/grpcpp.h>

namespace {

// The largest message the device may send; larger ones fail the stream.
constexpr int maxReceiveMessageBytes = 0x1400000;

// Tags on the completion queue: one per stream, 1 to 4.
void *tagOf(int stream)
{
    return reinterpret_cast<void *>(intptr_t(stream + 1));
}

std::chrono::system_clock::time_point after(std::chrono::milliseconds wait)
{
    return std::chrono::system_clock::now() + wait;
}

} // namespace

DataStreams::DataStreams(QString target, QObject *parent)
    : QObject(parent)
    , m_target(std::move(target))
{
    registerLiveValueTypes();
}

DataStreams::~DataStreams()
{
    Q_ASSERT(!running);
    m_liveValueReader.reset();
    m_canReader.reset();
    m_notificationReader.reset();
    m_serialReader.reset();
    for (auto &context : m_contexts)
        context.reset();
    m_stub.reset();
    m_channel.reset();
    m_completionQueue.reset();
}

void DataStreams::setTimeouts(std::chrono::milliseconds silence,
                              std::chrono::milliseconds connectWait)
{
    m_silence = silence;
    m_connectWait = connectWait;
}

void DataStreams::shutdown()
{
    // Only the flag and a cancel of the live calls: the queue belongs to `run`, which shuts it
    // down and drains it itself, so it is never used here after being freed.
    const QMutexLocker lock(&m_contextMutex);
    m_stopRequested = true;
    for (const auto &context : m_contexts) {
        if (context)
            context->TryCancel();
    }
}

void DataStreams::run()
{
    zelkor::setCurrentThreadDescription(QStringLiteral("Data Stream RX Thread"));
    Q_ASSERT(!running);

    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(maxReceiveMessageBytes);
    arguments.SetInt("grpc.min_reconnect_backoff_ms", 500);
    arguments.SetInt("grpc.max_reconnect_backoff_ms", 1000);
    arguments.SetInt("grpc.keepalive_time_ms", 500);
    arguments.SetInt("grpc.keepalive_timeout_ms", 500);
    arguments.SetInt("grpc.keepalive_permit_without_calls", 1);
    // The device serves plain text only.
    m_channel = grpc::CreateCustomChannel(m_target.toStdString(),
                                          grpc::InsecureChannelCredentials(), arguments);
    m_stub = api::BackendServiceCommon::NewStub(m_channel);

    running = true;
    m_stopRequested = false;
    restartNeeded = false;

    // Give the channel a moment to connect; the streams start whatever the state then is.
    const auto connectDeadline = after(m_connectWait);
    auto state = m_channel->GetState(true);
    while (state != GRPC_CHANNEL_READY && !m_stopRequested) {
        // In short steps, so that a stop does not wait out the whole period.
        const auto step = std::min(connectDeadline, after(std::chrono::milliseconds(50)));
        if (!m_channel->WaitForStateChange(state, step)) {
            if (step >= connectDeadline)
                break;
            continue;
        }
        state = m_channel->GetState(true);
    }

    m_completionQueue = std::make_unique<grpc::CompletionQueue>();
    qCInfo(lcDevice) << "Data Stream Start";

    google::protobuf::Empty request;
    api::SignalValues liveValues;
    api::CANRxMsgGroup canMessages;
    api::Notification notification;
    api::Rs232Payload serial;
    startStreams(request);

    // A stream's first event says that its call has started; its message object is still empty.
    // It still counts as a live-value event and passes on as an empty batch or serial chunk, but
    // an empty notification would read as a real one from the device, so that one is dropped.
    bool notificationStarted = false;

    while (!m_stopRequested) {
        void *tag = nullptr;
        bool ok = false;
        const auto status = m_completionQueue->AsyncNext(&tag, &ok, after(m_silence));
        if (status == grpc::CompletionQueue::SHUTDOWN) {
            qCInfo(lcDevice) << "Data Stream Shutdown";
            break;
        }
        if (status == grpc::CompletionQueue::TIMEOUT) {
            qCInfo(lcDevice) << "Data Stream Timeout";
            restartNeeded = !m_stopRequested;
            break;
        }
        const int stream = int(reinterpret_cast<intptr_t>(tag)) - 1;
        if (stream < 0 || stream >= StreamCount)
            continue;
        if (!ok) {
            if (m_stopRequested)
                break;
            if (stream == SerialRx) {
                qCInfo(lcDevice)
                    << "Rs232RxStream not supported by device, serial console disabled";
                releaseStream(SerialRx);
                continue;
            }
            qCInfo(lcDevice) << "Data stream shutdown before waiting for next event";
            restartNeeded = true;
            break;
        }
        if (m_stopRequested)
            break;

        switch (stream) {
        case LiveValues: {
            LiveValueList &batch = freeBatch();
            batch.resize(liveValues.livevalue_size());
            // The list still holds an earlier batch, mostly of the same channels: a double
            // overwrites a double in place.
            LiveValue *out = batch.data();
            for (const api::SignalValue &entry : liveValues.livevalue()) {
                out->first = ZelkorId(entry.channelid());
                if (entry.channelid() & ZelkorId::StringBit)
                    out->second = QVariant(QString::fromStdString(entry.valuestr()));
                else
                    out->second.setValue(entry.value());
                ++out;
            }
            Q_EMIT liveValuesReceived(liveValues.timestamp(), batch);
            ++liveValueMessageCount;
            m_liveValueReader->Read(&liveValues, tagOf(LiveValues));
            break;
        }
        case CanRx:
            // The first event's group is empty and yields nothing.
            for (const api::CANRxMsg &entry : canMessages.msgs()) {
                const std::string &bytes = entry.msg().data();
                QList<uint> data;
                data.reserve(qsizetype(bytes.size()));
                for (const char byte : bytes)
                    data.append(uint(uchar(byte)));
                Q_EMIT canMessageReceived(QString::fromStdString(entry.msg().device()),
                                          int(entry.msg().id()), data);
            }
            m_canReader->Read(&canMessages, tagOf(CanRx));
            break;
        case Notifications:
            if (notificationStarted)
                Q_EMIT notificationReceived(QString::number(int(notification.type())),
                                            QString::fromStdString(notification.message()));
            notificationStarted = true;
            m_notificationReader->Read(&notification, tagOf(Notifications));
            break;
        case SerialRx: {
            if (!m_serialReader)
                break;
            QByteArray data;
            data.reserve(serial.data_size());
            for (const uint32_t character : serial.data())
                data.append(char(character & 0xFFu));
            Q_EMIT serialRxReceived(data);
            m_serialReader->Read(&serial, tagOf(SerialRx));
            break;
        }
        }
    }

    tearDown();
    running = false;
}

LiveValueList &DataStreams::freeBatch()
{
    // A queued receiver holds the previous batches until it has handled them. Refill a list
    // nobody else holds, so neither its buffer nor its values are made anew; only when every one
    // is still held does the next one get a fresh buffer.
    for (LiveValueList &batch : m_batches) {
        if (batch.isDetached())
            return batch;
    }
    m_nextBatch = (m_nextBatch + 1) % m_batches.size();
    LiveValueList &batch = m_batches[m_nextBatch];
    batch = LiveValueList();
    return batch;
}

void DataStreams::startStreams(const google::protobuf::Empty &request)
{
    const QMutexLocker lock(&m_contextMutex);
    // A stop that came while the channel connected: start nothing, the loop ends at once.
    if (m_stopRequested)
        return;
    for (auto &context : m_contexts)
        context = std::make_unique<grpc::ClientContext>();
    grpc::CompletionQueue *queue = m_completionQueue.get();
    m_liveValueReader = m_stub->AsyncLiveValueStream(m_contexts[LiveValues].get(), request, queue,
                                                     tagOf(LiveValues));
    m_canReader
        = m_stub->AsyncCanMsgRxStream(m_contexts[CanRx].get(), request, queue, tagOf(CanRx));
    m_notificationReader = m_stub->AsyncNotificationStream(m_contexts[Notifications].get(), request,
                                                           queue, tagOf(Notifications));
    m_serialReader
        = m_stub->AsyncRs232RxStream(m_contexts[SerialRx].get(), request, queue, tagOf(SerialRx));
}

void DataStreams::releaseStream(int stream)
{
    switch (stream) {
    case LiveValues:
        m_liveValueReader.reset();
        break;
    case CanRx:
        m_canReader.reset();
        break;
    case Notifications:
        m_notificationReader.reset();
        break;
    case SerialRx:
        m_serialReader.reset();
        break;
    }
    const QMutexLocker lock(&m_contextMutex);
    m_contexts[stream].reset();
}

void DataStreams::tearDown()
{
    qCInfo(lcDevice) << "Data Stream Exit Start";
    {
        // Every call still open ends with a failed event once cancelled; the drain below collects
        // them before anything they refer to is freed.
        const QMutexLocker lock(&m_contextMutex);
        for (const auto &context : m_contexts) {
            if (context)
                context->TryCancel();
        }
    }
    m_completionQueue->Shutdown();
    void *tag = nullptr;
    bool ok = false;
    while (m_completionQueue->Next(&tag, &ok)) { }
    m_completionQueue.reset();
    for (int stream = 0; stream < StreamCount; ++stream)
        releaseStream(stream);
    qCInfo(lcDevice) << "Data Stream Exit End";
}
