#pragma once

#include <QString>

namespace zelkor {

// Output for the console of the process that started the application (there may be none: then
// nothing is written and the result is false). The printf forms cut their text at 4095 bytes.
bool writeToParentConsole(bool toStdout, const char *text);
bool consolePrintf(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
bool consoleErrorPrintf(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
// The text in the local 8-bit encoding.
bool consolePrint(const QString &text);
bool consoleErrorPrint(const QString &text);

} // namespace zelkor
