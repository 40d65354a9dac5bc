#pragma once

#include "dbcdatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The DBC text reader. Lenient mode ignores every line it does not recognise; strict mode stops
// at such a line. Either way the first error ends the read and a failed read returns no document
// at all. The text is handled as bytes; no exception leaves these functions except
// std::bad_alloc.

namespace zk::dbc {

// Larger files are refused before anything is read: the import reads on the GUI thread.
inline constexpr std::uint64_t maxDbcFileSize = 64ull * 1024 * 1024;

// `error` may be null; it is written only when the read fails.
std::optional<DbcDatabase> loadDbcFile(const std::string &path, bool strict, DbcParseError *error);
std::optional<DbcDatabase> loadDbcFile(const std::string &path, DbcParseError *error = nullptr);
std::optional<DbcDatabase> parseDbc(std::string_view text, bool strict, DbcParseError *error);
std::optional<DbcDatabase> parseDbc(std::string_view text, DbcParseError *error = nullptr);

// Line helpers. Each takes one line; the predicates expect it trimmed.
bool isDbcMessageLine(std::string_view trimmedLine);
bool isDbcSignalLine(std::string_view trimmedLine);
bool isSkippedDbcKeyword(std::string_view trimmedLine);

// Fills id, extended, name, dlc and transmitter; false for a malformed line, a DLC above 255 or
// a number that does not fit its field. The name is the trimmed text between the identifier and
// the colon, blanks inside it included; it may be empty.
bool parseDbcMessageLine(std::string_view line, DbcMessage &message);
std::optional<DbcSignal> parseDbcSignalLine(std::string_view line);

// These attach what a well-formed line holds to the document and ignore anything else.
void parseDbcComment(std::string_view line, DbcDatabase &database);
void parseDbcValueTable(std::string_view line, DbcDatabase &database);
void parseDbcValueDescriptions(std::string_view line, DbcDatabase &database);
void parseDbcSignalValueType(std::string_view line, DbcDatabase &database);
void parseDbcSignalGroup(std::string_view line, DbcDatabase &database);
void parseDbcSignalTypeRef(std::string_view line, DbcDatabase &database);

// The identifier without flag bits: a number below 2048 as it is, a larger one as its low 29
// bits. No value for a text without digits or a number above 0xFFFFFFFF; a minus sign negates
// modulo 2^32.
std::optional<std::uint32_t> parseDbcMessageId(std::string_view text);

// Appends value text pairs; true when the whole text was consumed as pairs. Pairs read before a
// malformed one stay appended.
bool parseDbcValueList(std::string_view text, std::vector<DbcValueDescription> &values);

} // namespace zk::dbc
