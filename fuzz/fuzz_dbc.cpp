// DBC text in both reader modes; a text that reads is written and must read back.
#include "dbcreader.h"
#include "dbcwriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace zk::dbc;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    DbcParseError error;
    parseDbc(text, true, &error);
    const auto db = parseDbc(text, false, &error);
    if (!db)
        return 0;
    // The reader accepts every text the writer makes, and the messages and their signals all
    // come back (numbers keep 12 digits, so only the shape is compared).
    const auto again = parseDbc(formatDbc(*db), true, &error);
    if (!again || again->messages.size() != db->messages.size())
        std::abort();
    for (std::size_t i = 0; i < db->messages.size(); ++i) {
        if (again->messages[i].signals.size() != db->messages[i].signals.size()
            || again->messages[i].id != db->messages[i].id)
            std::abort();
    }
    return 0;
}
