// YAML texts (constants files, exports): the reader must return a tree or an error, in bounded
// time and memory whatever the aliases say.
#include "yamlvariant.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    YamlError error;
    const std::optional<QVariant> tree = parseYamlText(text, &error);
    if (!tree) {
        if (error.message.isEmpty())
            std::abort();
        return 0;
    }
    // What was read can be written again.
    (void)emitYaml(*tree, &error);
    return 0;
}
