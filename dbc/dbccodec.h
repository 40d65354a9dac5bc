#pragma once

// Qt's `signals` macro would eat the DbcMessage field of that name when a Qt header comes first
// in the including file.
#pragma push_macro("signals")
#undef signals
#include "dbcdatabase.h"
#pragma pop_macro("signals")

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Signal values in and out of CAN payloads. Bit positions number bit p % 8 of byte p / 8, bit 0
// being the least significant bit of its byte, for both byte orders. Positions past the end of
// the payload read as zero and are never written: frames shorter than their database entry are
// common on real buses. Bits move one at a time; nothing here allocates except the decoded list.

namespace zk::dbc {

struct DbcDecodedSignal
{
    std::string name;
    double physicalValue = 0.0;
    // As read, not sign-extended.
    std::uint64_t rawBits = 0;

    bool operator==(const DbcDecodedSignal &) const = default;
};

// Inline: every extraction calls it once per bit.
inline int readPayloadBit(const std::uint8_t *data, std::size_t length, std::uint32_t position)
{
    const std::size_t byte = position / 8;
    if (!data || byte >= length)
        return 0;
    return (data[byte] >> (position % 8)) & 1;
}
void writePayloadBit(std::uint8_t *data, std::size_t length, std::uint32_t position, int bit);

// Big-endian (Motorola) order: from the most significant bit downwards within a byte, and from
// bit 0 of a byte on to bit 7 of the next.
inline std::uint32_t motorolaNextBit(std::uint32_t position)
{
    if (position % 8 != 0)
        return position - 1;
    return position - position % 8 + 15;
}
// The inverse step; bit 7 of byte 0 has no more significant neighbour and gives 0.
std::uint32_t motorolaPreviousBit(std::uint32_t position);
std::uint32_t motorolaLsbFromMsb(std::uint32_t startBit, std::uint32_t length);
std::uint32_t motorolaMsbFromLsb(std::uint32_t lsbPosition, std::uint32_t length);

std::uint64_t extractBitsLittleEndian(const std::uint8_t *data, std::size_t length,
                                      std::uint32_t start, std::uint32_t count);
std::uint64_t extractBitsBigEndian(const std::uint8_t *data, std::size_t length,
                                   std::uint32_t start, std::uint32_t count);
void insertBitsLittleEndian(std::uint8_t *data, std::size_t length, std::uint32_t start,
                            std::uint32_t count, std::uint64_t value);
void insertBitsBigEndian(std::uint8_t *data, std::size_t length, std::uint32_t start,
                         std::uint32_t count, std::uint64_t value);
std::uint64_t signExtendRaw(std::uint64_t raw, std::uint32_t count);

// True when the signal's length is 1 to 64 and every one of its bits, walked in its byte order,
// lies inside a payload of payloadLength bytes. A big-endian walk that would leave byte 0
// towards lower addresses does not fit.
bool dbcSignalFits(const DbcSignal &signal, std::size_t payloadLength);

// No value for a null payload or a length outside 1 to 64. `isFloat` is not consulted: a float
// signal reads as the integer of its bits.
std::optional<std::uint64_t> extractSignalRaw(const DbcSignal &signal, const std::uint8_t *data,
                                              std::size_t length);
std::optional<double> extractSignalPhysical(const DbcSignal &signal, const std::uint8_t *data,
                                            std::size_t length);
// selector -1 reads the multiplexor from the payload; any other value is used as it is.
std::vector<DbcDecodedSignal> decodeDbcMessage(const DbcMessage &message, const std::uint8_t *data,
                                               std::size_t length, std::int32_t selector = -1);

// False, with nothing written, for a zero factor, a length outside 1 to 64, a scaled value that
// is not finite or lies outside the signed 64-bit range, or a rounded value the signal cannot
// hold.
bool encodeSignalValue(const DbcSignal &signal, double physical, std::uint8_t *data,
                       std::size_t length);
// Bits beyond the payload are dropped and the result is still true.
bool insertSignalBits(const DbcSignal &signal, std::uint64_t raw, std::uint8_t *data,
                      std::size_t length);

} // namespace zk::dbc
