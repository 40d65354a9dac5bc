// Enumeration texts from channel databases and user input, in both notations.
#include "enumparser.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<EnumEntry> entries = EnumParser::parse(text);
    (void)EnumParser::parseToMap(text);
    (void)EnumParser::parseKeyValueList(text);
    (void)EnumParser::parseJson(text);
    // What was read can be written again in either notation and read back.
    (void)EnumParser::parse(EnumParser::toJson(entries));
    (void)EnumParser::parse(EnumParser::toKeyValueList(entries));
    return 0;
}
