// Log files as the data logger loads them. The logger picks the reader by the log22 magic; here
// both readers see every input, so neither relies on the other having refused it.
#include "legacydlf.h"
#include "log22.h"
#include "logauth.h"

#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void walkLog22(const std::uint8_t *data, std::size_t size)
{
    log22::Log log(std::vector<std::uint8_t>(data, data + size));
    if (!log.isValid())
        return;
    log.setIdAlias(1, 2);
    // A first pass, then a pass from an offset taken from the input, negative ones included.
    for (const std::int32_t start :
         { std::int32_t(0), size > 12 ? std::int32_t(data[size - 1]) - 128 : std::int32_t(0) }) {
        log.seek(start);
        double sum = 0;
        while (const log22::Frame *f = log.nextFrame()) {
            for (const log22::Entry &e : f->entries)
                sum += e.value + e.id;
        }
        (void)sum;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool ready = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("zelkor.logfiles.info=false"));
        installLattimerworksLogAuth();
        return true;
    }();
    (void)ready;
    walkLog22(data, size);
    DataLog out;
    legacyDlfParse(data, size, out);
    return 0;
}
