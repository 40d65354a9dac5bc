/*
 * Formats text and passes it to the parent console's output or error stream. The printf forms hand
 * their arguments to vprintTo(), which formats into a stack buffer and calls
 * writeToParentConsole(); the QString forms go through the printf forms, so the same length limit
 * holds for them.
 */
#include "consoleoutput.h"

#include "platform/parentconsole.h"

#include <cstdarg>
#include <cstdio>

namespace zelkor {

namespace {

bool vprintTo(bool toStdout, const char *format, va_list arguments)
{
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    return writeToParentConsole(toStdout, buffer);
}

} // namespace

bool writeToParentConsole(bool toStdout, const char *text)
{
    return platform::parentConsole().write(
        toStdout ? platform::ConsoleStream::Output : platform::ConsoleStream::Error, text);
}

bool consolePrintf(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool written = vprintTo(true, format, arguments);
    va_end(arguments);
    return written;
}

bool consoleErrorPrintf(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool written = vprintTo(false, format, arguments);
    va_end(arguments);
    return written;
}

bool consolePrint(const QString &text)
{
    // Passing the text as an argument of "%s" keeps a percent sign in it literal. The temporary
    // byte array lives until the call returns, so the pointer stays valid.
    return consolePrintf("%s", text.toLocal8Bit().constData());
}

bool consoleErrorPrint(const QString &text)
{
    return consoleErrorPrintf("%s", text.toLocal8Bit().constData());
}

} // namespace zelkor
