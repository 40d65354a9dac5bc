#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The in-memory form of one CAN database (DBC) file. Plain values: every type copies and moves,
// owns its members and keeps its lists in file order. Texts are the file's bytes, unconverted.
// Attribute definitions and values have no place here.

namespace zk::dbc {

enum class DbcMultiplexing : std::uint32_t {
    None = 0,
    Multiplexor = 1,
    Multiplexed = 2,
};

enum class DbcByteOrder : std::uint32_t {
    BigEndian = 0,
    LittleEndian = 1,
};

struct DbcValueDescription
{
    std::int64_t value = 0;
    std::string text;

    bool operator==(const DbcValueDescription &) const = default;
};

struct DbcValueTable
{
    std::string name;
    std::vector<DbcValueDescription> values;

    bool operator==(const DbcValueTable &) const = default;
};

struct DbcSignal
{
    std::string name;
    DbcMultiplexing multiplexing = DbcMultiplexing::None;
    // Meaningful only when `multiplexing` is Multiplexed.
    std::uint32_t multiplexerValue = 0;
    // As the file states it: the least significant bit for little-endian signals, the most
    // significant bit for big-endian ones, numbered 8 * byte + bit within the byte.
    std::uint32_t startBit = 0;
    std::uint32_t length = 0;
    DbcByteOrder byteOrder = DbcByteOrder::LittleEndian;
    bool isSigned = false;
    double factor = 1.0;
    double offset = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    std::string unit;
    std::vector<std::string> receivers;
    std::string comment;
    std::vector<DbcValueDescription> valueDescriptions;
    // Read from type reference lines; the writer does not emit it.
    std::string signalType;
    bool isFloat = false;

    bool operator==(const DbcSignal &) const = default;
};

struct DbcMessage
{
    // Without flag bits: below 2048 for a standard frame, up to 0x1FFFFFFF for an extended one.
    std::uint32_t id = 0;
    bool extended = false;
    std::string name;
    std::uint8_t dlc = 8;
    std::string transmitter;
    // Qt defines `signals` as a macro: a Qt source file that reads this field puts
    // `#undef signals` after its includes (and writes Q_SIGNALS itself where it needs one).
    std::vector<DbcSignal> signals;
    std::string comment;

    // The first signal with exactly this name (case-sensitive), or null. The pointer stays valid
    // until `signals` changes.
    const DbcSignal *findSignal(std::string_view signalName) const;
    DbcSignal *findSignal(std::string_view signalName);
    bool hasMultiplexor() const;

    bool operator==(const DbcMessage &) const = default;
};

struct DbcSignalGroup
{
    // The identifier of the group's message, flag bits removed. Nothing checks that the message
    // or the named signals exist.
    std::uint32_t messageId = 0;
    std::string name;
    std::uint32_t repetitions = 1;
    std::vector<std::string> signalNames;

    bool operator==(const DbcSignalGroup &) const = default;
};

struct DbcDatabase
{
    std::string version;
    std::vector<std::string> nodes;
    std::string comment;
    std::vector<DbcMessage> messages;
    std::vector<DbcValueTable> valueTables;
    std::vector<DbcSignalGroup> signalGroups;

    // First match in file order, or null; `extended` is not compared. Pointers stay valid until
    // the list they point into changes.
    const DbcMessage *findMessage(std::uint32_t id) const;
    DbcMessage *findMessage(std::uint32_t id);
    const DbcMessage *findMessage(std::string_view name) const;
    DbcMessage *findMessage(std::string_view name);
    const DbcValueTable *findValueTable(std::string_view name) const;
    DbcValueTable *findValueTable(std::string_view name);

    bool operator==(const DbcDatabase &) const = default;
};

struct DbcParseError
{
    std::string message;
    // The 1-based line at which reading stopped; 0 when no line was read.
    std::int32_t line = 0;

    bool operator==(const DbcParseError &) const = default;
};

} // namespace zk::dbc
