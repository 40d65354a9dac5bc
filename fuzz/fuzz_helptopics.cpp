// Help topic files: any text loads or is refused; a refused file leaves the topics as they were,
// a loaded one always has a base address ending in "/".
#include "helppresenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *scratch = nullptr;
HelpPresenter *help = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    scratch = new QTemporaryDir;
    help = new HelpPresenter(QStringLiteral("https://docs.zelkor.example/"));
    if (!scratch->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString in = scratch->filePath(QStringLiteral("topics.yaml"));
    {
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QString before = help->baseUrl();
    const bool loaded = help->loadTopics(in);
    if (!loaded && help->baseUrl() != before)
        std::abort();
    if (!help->baseUrl().endsWith(QLatin1Char('/')))
        std::abort();
    help->open(help->topicForPage(QStringLiteral("maths")));
    return 0;
}
