// Setup packs: the bytes as a pack file, and the same bytes as the payload behind a valid header,
// so that the payload parser and apply are reached past the seal. A read gives a pack or an
// error; a pack that reads applies to a client document and builds again.
#include "configpackage.h"
#include "messages_halvoran.pb.h"
#include "messages_marivane.pb.h"
#include "setuppack.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir *scratch = nullptr;

void readAndApply(const QString &path)
{
    api::MarivaneClientConfig pack;
    QString error;
    if (!readSetupPack(path, &pack, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    api::HalvoranClientConfig client;
    client.mutable_setupconstants()->add_sections()->set_name("Kept");
    const auto applied = applySetupPack(client, pack, &error);
    if (!applied)
        std::abort();
    const auto &typed = static_cast<const api::HalvoranClientConfig &>(*applied);
    if (typed.setupconstants().sections_size() != 1)
        std::abort();
    api::MarivaneClientConfig again;
    if (!buildSetupPack(*applied, &again, &error))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    scratch = new QTemporaryDir;
    if (!scratch->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString raw = scratch->filePath(QStringLiteral("raw.zkmtc"));
    {
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size())
            std::abort();
    }
    readAndApply(raw);

    const QString sealed = scratch->filePath(QStringLiteral("sealed.zkmtc"));
    if (!ConfigPackage::packageToFileWithHeader(sealed, QLatin1String(setupPackHeader), bytes))
        std::abort();
    readAndApply(sealed);
    return 0;
}
