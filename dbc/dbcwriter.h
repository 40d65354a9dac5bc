#pragma once

#include "dbcdatabase.h"

#include <string>

// The DBC text writer: a pure function of the document. It checks and sorts nothing, writes
// every text verbatim (no escaping) and ends every line with a single line feed. Attributes,
// environment variables and signal types are not written.

namespace zk::dbc {

std::string formatDbc(const DbcDatabase &database);
// Without line end; begins with the blank that indents signal lines.
std::string formatDbcSignalLine(const DbcSignal &signal);
// Unsigned decimal; an extended identifier carries bit 31.
std::string formatDbcMessageId(const DbcMessage &message);
// "", " M" or " m<value>".
std::string formatDbcMuxIndicator(const DbcSignal &signal);
// 12 significant digits, trailing fraction zeros removed, locale independent, "-0" as "0".
std::string formatDbcNumber(double value);

} // namespace zk::dbc
