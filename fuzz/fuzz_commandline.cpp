// Command lines: the input is split at NUL bytes into arguments (the first is the program) and
// parsed. Help and version end the process in the application; here they only print, so the
// fuzzer keeps running. Output goes to a console that discards it.
#include "commandlineparser.h"
#include "platform/parentconsole.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

class DiscardingConsole : public zelkor::platform::ParentConsole
{
public:
    bool write(zelkor::platform::ConsoleStream, const char *) override { return true; }
};

class NonExitingParser : public zelkor::CommandLineParser
{
public:
    using zelkor::CommandLineParser::CommandLineParser;
    void showHelp() override { helpText(); }
    void showVersion() override { versionText(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_commandline";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static DiscardingConsole console;
    zelkor::platform::setParentConsole(&console);

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments { QStringLiteral("halvoran") };
    for (const QByteArray &part : input.split('\0'))
        arguments << QString::fromLocal8Bit(part);
    NonExitingParser parser(&app);
    if (parser.parse(arguments)) {
        parser.isLocaleSet();
        parser.locale();
    }
    return 0;
}
