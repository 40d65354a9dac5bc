// Device log lists: the body of a "/logs.json" reply, parsed as the presenter parses it.
#include "logdownloadlist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    if (const std::optional<LogDownloadList> list = parseLogDownloadList(body, &error)) {
        qint64 total = list->bytesUsed ^ list->bytesTotal;
        for (const LogDownloadItem &item : list->logs)
            total += item.size + item.name.size() + item.xxhash.size();
        (void)total;
    }
    return 0;
}
