// A damaged channels.db, and then what the views do with the catalogue it gave: every value
// kind of every channel formatted, converted into each unit the channel offers, enumerations
// listed. fuzz_channeldb stops at the load; this reaches the formatting behind it.
#include "catalogueformat.h"

#include <cstddef>
#include <cstdint>

namespace {
ChannelManager *catalogue = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    catalogue = fuzzcatalogue::makeCatalogue(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    catalogue->loadFixedChannelsFromDatabaseData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzzcatalogue::formatEverything(*catalogue);
    return 0;
}
