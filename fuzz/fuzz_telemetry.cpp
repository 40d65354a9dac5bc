// Telemetry frames as the WebSocket delivers them: protobuf envelope, LZ4 block, content. A bad
// frame gives the parse error and no batch.
#include "telemetryclient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <cstddef>
#include <cstdint>

namespace {
TelemetryClient *client = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: at exit the Qt libraries tear their statics down in their own order.
    auto *app = new QCoreApplication(*argc, *argv);
    client = new TelemetryClient(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray frame(reinterpret_cast<const char *>(data), qsizetype(size));
    // The slot the socket's binaryMessageReceived signal reaches.
    QMetaObject::invokeMethod(client, "onBinaryMessageReceived", Qt::DirectConnection,
                              Q_ARG(QByteArray, frame));
    return 0;
}
