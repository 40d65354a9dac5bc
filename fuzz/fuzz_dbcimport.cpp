// DBC text through the import's mapping (tags in comments, start bits, shape checks) and the
// signal codec: every message of a text that reads is mapped, and its signals are decoded from
// and encoded into a payload made of the input's own bytes.
#include "dbccodec.h"
#include "dbcimport.h"
#include "dbcreader.h"
#include "messages.pb.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#undef signals

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zk::dbc;
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false"));
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto db = parseDbc(text, false, nullptr);
    if (!db)
        return 0;
    std::vector<std::uint8_t> payload(data, data + std::min<std::size_t>(size, 64));
    for (const DbcMessage &m : db->messages) {
        const api::CanTxConfig config = canTxConfigFromDbcMessage(m, nullptr);
        // Every signal that is kept has a sane length and start bit.
        for (const api::SignalConfig &s : config.signalconfigs()) {
            if (s.length() < 1 || s.length() > 64 || s.bitstart() < 0)
                std::abort();
        }
        for (const DbcSignal &s : m.signals) {
            zelkorIdFromComment(QByteArray::fromStdString(s.comment));
            const auto raw = extractSignalRaw(s, payload.data(), payload.size());
            const auto physical = extractSignalPhysical(s, payload.data(), payload.size());
            if (bool(raw) != bool(physical))
                std::abort();
            if (raw && dbcSignalFits(s, payload.size())) {
                std::vector<std::uint8_t> copy = payload;
                // Writing back what was read changes nothing.
                if (!insertSignalBits(s, *raw, copy.data(), copy.size()) || copy != payload)
                    std::abort();
                if (std::isfinite(*physical))
                    encodeSignalValue(s, *physical, copy.data(), copy.size());
            }
        }
        decodeDbcMessage(m, payload.data(), payload.size());
    }
    return 0;
}
