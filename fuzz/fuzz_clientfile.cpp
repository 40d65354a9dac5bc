// A damaged client.bin: read as at start-up and, when it parses, mounted into the presenter's
// Client root. Whatever the bytes, the load either succeeds or leaves an empty document.
#include "configurationpresenter.h"
#include "messages_halvoran.pb.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
ConfigurationPresenter *presenter = nullptr;
QString path;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the Qt libraries tear their statics down in their own order.
    new QGuiApplication(*argc, *argv);
    static QTemporaryDir dir;
    path = dir.filePath(QStringLiteral("client.bin"));
    presenter = new ConfigurationPresenter(nullptr, QStringLiteral("api"),
                                           api::HalvoranClientConfig::descriptor()->file());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    auto document = std::make_shared<api::HalvoranClientConfig>();
    if (!loadMessageFromFile(path, document)) {
        if (document->ByteSizeLong() != 0)
            std::abort(); // a damaged file leaves the target empty
        return 0;
    }
    presenter->setBinaryClientConfiguration(document);
    (void)presenter->read(QStringLiteral("gridGroups"), ConfigurationPresenter::Client);
    return 0;
}
