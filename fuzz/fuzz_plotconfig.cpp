// Plot configuration texts: any text is refused or loaded; what a loaded configuration saves loads
// again, with one x row, eight y rows and the same z rows.
#include "plotconfig.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    PlotConfig config;
    const QString before = config.save();
    if (!config.load(text)) {
        if (config.save() != before)
            std::abort(); // a refused text changed the configuration
        return 0;
    }
    const QString saved = config.save();
    PlotConfig copy;
    if (!copy.load(saved) || copy.xSeries()->rowCount() != 1 || copy.ySeries()->rowCount() != 8
        || copy.zSeries()->rowCount() != config.zSeries()->rowCount())
        std::abort();
    return 0;
}
