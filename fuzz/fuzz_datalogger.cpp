// Log files the way a user opens them: the data logger's whole load (the check of the first
// bytes, the reader it picks, the ring it fills), then a save of what it loaded and a load of
// that file again. A load or save that fails must say why; a file the logger saved must load.
#include "datalogger.h"
#include "inputfile.h"
#include "logauth.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: at exit the Qt libraries tear their statics down in their own order.
    new QCoreApplication(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false"));
    installLattimerworksLogAuth();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString in = fuzzinput::write(QStringLiteral("in.dlf"), data, size);
    DataLogger logger(nullptr);
    QString error;
    if (!logger.loadFromFile(in, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    (void)logger.valueAtTime(logger.length() > 0 ? 1 : 0, logger.oldestRecordedData());
    const QString out = fuzzinput::path(QStringLiteral("out.dlf"));
    QFile::remove(out);
    if (!logger.saveToFile(out, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    // A recording that one file cannot hold in time order is saved as consecutive parts, each a
    // whole log: every part reads back, and together they hold no more rows than were saved.
    const QStringList parts = logger.lastSavedFiles();
    if (parts.isEmpty())
        std::abort();
    int rows = 0;
    for (const QString &part : parts) {
        DataLogger again(nullptr);
        if (!again.loadFromFile(part, &error) || again.length() < 1)
            std::abort();
        rows += again.length();
        QFile::remove(part);
    }
    if (rows > logger.length())
        std::abort();
    return 0;
}
