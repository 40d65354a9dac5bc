// Constants files: any text gives a document or an error; a document with sections is written
// and read back with the same sections and entries.
#include "constantsfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Every input reuses this one folder, so in.yaml and out.yaml are overwritten from run to run. It
// is created once in LLVMFuzzerInitialize and is not deleted here.
QTemporaryDir *scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    scratch = new QTemporaryDir;
    if (!scratch->isValid())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString in = scratch->filePath(QStringLiteral("in.yaml"));
    {
        // The inner scope closes the file before readConstantsYaml opens it; without that,
        // buffered bytes might not be on disk yet.
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    ConstantsFile doc;
    QString error;
    if (!readConstantsYaml(in, &doc, &error)) {
        // A refused file must give both a message and a document without sections; a half-filled
        // document counts as a failure.
        if (error.isEmpty() || !doc.sections.isEmpty())
            std::abort();
        return 0;
    }
    (void)setupConstantsToHash(doc);
    if (doc.sections.isEmpty())
        return 0;
    const QString out = scratch->filePath(QStringLiteral("out.yaml"));
    if (!writeConstantsYaml(out, doc, &error))
        std::abort();
    ConstantsFile back;
    if (!readConstantsYaml(out, &back, &error) || back.sections.size() != doc.sections.size())
        std::abort();
    // The size check above keeps index i valid in both documents. Only entry counts are compared,
    // not names or values.
    for (qsizetype i = 0; i < doc.sections.size(); ++i) {
        if (back.sections[i].entries.size() != doc.sections[i].entries.size())
            std::abort();
    }
    return 0;
}
