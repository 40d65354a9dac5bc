// A damaged channels.db as the device or the data folder may hand it over: the catalogue loads
// it or refuses it, without crashing and without losing the catalogue it had.
#include "channelmanager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
ChannelManager *manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: at exit the Qt libraries tear their statics down in their own order.
    auto *app = new QCoreApplication(*argc, *argv);
    static QTemporaryDir dir;
    QCoreApplication::setApplicationName(QStringLiteral("halvoran-fuzz"));
    manager = new ChannelManager(QStringLiteral("display_"), QStringLiteral("en_GB"), app);
    manager->setChannelsDatabaseFilePath(dir.filePath(QStringLiteral("channels.db")));
    manager->setPreferencesDatabaseFilePath(dir.filePath(QStringLiteral("channels-prefs.db")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    manager->loadFixedChannelsFromDatabaseData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
