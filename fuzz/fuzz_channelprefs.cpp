// channels-prefs.db as a user's preferences file or the device hands it over, loaded beside the
// shipped channel database: the catalogue takes it or refuses it and keeps what it had, then
// formats every channel with the preferences it holds and gives its preferences back as bytes.
#include "catalogueformat.h"

#include <cstddef>
#include <cstdint>

namespace {
ChannelManager *catalogue = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    catalogue = fuzzcatalogue::makeCatalogue(argc, argv);
    if (!catalogue->loadFixedChannelsFromDatabaseData(fuzzcatalogue::shippedChannels()))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    catalogue->loadPreferencesFromDatabaseData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzzcatalogue::formatEverything(*catalogue);
    (void)catalogue->getPreferencesDatabaseAsBytes();
    return 0;
}
