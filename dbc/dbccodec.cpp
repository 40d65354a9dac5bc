/*
 * Converts signals between the bits of a message payload and physical values, in both DBC byte
 * orders. Decoding picks the signals that apply, gathers each one's raw bits, extends the sign
 * where needed and applies factor and offset; encoding reverses the scaling, checks the range and
 * writes the bits. Single-bit access and the Motorola bit walk lie underneath both. The functions
 * keep no state between calls, and the payload stays the caller's buffer.
 */
#include "dbccodec.h"

#include <cmath>

namespace zk::dbc {

namespace {

bool lengthValid(std::uint32_t length)
{
    return length >= 1 && length <= 64;
}

// The sign must be restored before scaling. Raw 0xFB in 8 signed bits is -5, so factor 0.5 and
// offset 10 give 7.5; unsigned it is 251 and gives 135.5. Raw values beyond 2^53 may be rounded by
// the double.
double physicalFromRaw(const DbcSignal &signal, std::uint64_t raw)
{
    const double number = signal.isSigned
        ? double(static_cast<std::int64_t>(signExtendRaw(raw, signal.length)))
        : double(raw);
    return number * signal.factor + signal.offset;
}

// A shift by 64 is undefined in C++, hence the separate case for full width.
std::uint64_t lowBits(std::uint64_t value, std::uint32_t count)
{
    return count >= 64 ? value : value & ((std::uint64_t(1) << count) - 1);
}

} // namespace

// Position 0 is the lowest bit of byte 0 and position 8 the lowest of byte 1. A null buffer or a
// position past the end is ignored silently. Zeros are written as well as ones, so old content is
// replaced while neighbouring bits stay.
void writePayloadBit(std::uint8_t *data, std::size_t length, std::uint32_t position, int bit)
{
    const std::size_t byte = position / 8;
    if (!data || byte >= length)
        return;
    const auto mask = std::uint8_t(1u << (position % 8));
    if (bit)
        data[byte] = std::uint8_t(data[byte] | mask);
    else
        data[byte] = std::uint8_t(data[byte] & ~mask);
}

// Steps towards the more significant end: up within a byte, then from its top bit to the lowest
// bit of the byte before, as from 15 to 0 or from 23 to 8. Position 7 has no predecessor and
// yields 0.
std::uint32_t motorolaPreviousBit(std::uint32_t position)
{
    if (position % 8 != 7)
        return position + 1;
    if (position >= 8)
        return position - 7 - 8;
    return 0;
}

// Takes length - 1 steps, so a length of 0 or 1 returns the start itself.
std::uint32_t motorolaLsbFromMsb(std::uint32_t startBit, std::uint32_t length)
{
    std::uint32_t p = startBit;
    for (std::uint32_t i = 1; i < length; ++i)
        p = motorolaNextBit(p);
    return p;
}

// With least significant bit 14 and length 10, the nine steps go 14, 15, 0, 1 and on up to 7, the
// start bit a DBC file would state.
std::uint32_t motorolaMsbFromLsb(std::uint32_t lsbPosition, std::uint32_t length)
{
    std::uint32_t p = lsbPosition;
    for (std::uint32_t i = 1; i < length; ++i)
        p = motorolaPreviousBit(p);
    return p;
}

std::uint64_t extractBitsLittleEndian(const std::uint8_t *data, std::size_t length,
                                      std::uint32_t start, std::uint32_t count)
{
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < count && i < 64; ++i)
        value |= std::uint64_t(readPayloadBit(data, length, start + i)) << i;
    return value;
}

// The first bit read is the most significant: each later one pushes it up a place, so the result
// ends right-aligned without knowing the count beforehand.
std::uint64_t extractBitsBigEndian(const std::uint8_t *data, std::size_t length,
                                   std::uint32_t start, std::uint32_t count)
{
    std::uint64_t value = 0;
    std::uint32_t p = start;
    for (std::uint32_t i = 0; i < count && i < 64; ++i) {
        value = (value << 1) | std::uint64_t(readPayloadBit(data, length, p));
        p = motorolaNextBit(p);
    }
    return value;
}

// Writing 0x35 with start 4 and count 8 puts 5 in the high half of byte 0 and 3 in the low half of
// byte 1.
void insertBitsLittleEndian(std::uint8_t *data, std::size_t length, std::uint32_t start,
                            std::uint32_t count, std::uint64_t value)
{
    for (std::uint32_t i = 0; i < count && i < 64; ++i)
        writePayloadBit(data, length, start + i, int((value >> i) & 1));
}

void insertBitsBigEndian(std::uint8_t *data, std::size_t length, std::uint32_t start,
                         std::uint32_t count, std::uint64_t value)
{
    // Keeps the shift below within the 64 bits of the value.
    if (count > 64)
        count = 64;
    std::uint32_t p = start;
    for (std::uint32_t i = count; i > 0; --i) {
        writePayloadBit(data, length, p, int((value >> (i - 1)) & 1));
        p = motorolaNextBit(p);
    }
}

// Expects the bits above count to be clear, since a value whose sign bit is 0 is returned
// untouched. For 8 bits, 0xFB becomes 0xFFFFFFFFFFFFFFFB, which is -5 as a signed number.
std::uint64_t signExtendRaw(std::uint64_t raw, std::uint32_t count)
{
    if (count == 0 || count >= 64)
        return raw;
    if (raw & (std::uint64_t(1) << (count - 1)))
        return raw | ~((std::uint64_t(1) << count) - 1);
    return raw;
}

bool dbcSignalFits(const DbcSignal &signal, std::size_t payloadLength)
{
    if (!lengthValid(signal.length))
        return false;
    // Computed in 64 bits so that a large start bit plus the length cannot wrap round and seem to
    // fit.
    const std::uint64_t bits = std::uint64_t(payloadLength) * 8;
    if (signal.byteOrder == DbcByteOrder::LittleEndian)
        return std::uint64_t(signal.startBit) + signal.length <= bits;
    // Forward from the most significant bit the walk only moves to later bytes or lower bits of
    // the same byte, so the last position is the furthest one.
    if (signal.startBit >= bits)
        return false;
    return motorolaLsbFromMsb(signal.startBit, signal.length) < bits;
}

// Empty for a null buffer or a length outside 1 to 64. Whether the signal lies inside the payload
// is not tested here; dbcSignalFits answers that.
std::optional<std::uint64_t> extractSignalRaw(const DbcSignal &signal, const std::uint8_t *data,
                                              std::size_t length)
{
    if (!data || !lengthValid(signal.length))
        return std::nullopt;
    if (signal.byteOrder == DbcByteOrder::LittleEndian)
        return extractBitsLittleEndian(data, length, signal.startBit, signal.length);
    return extractBitsBigEndian(data, length, signal.startBit, signal.length);
}

std::optional<double> extractSignalPhysical(const DbcSignal &signal, const std::uint8_t *data,
                                            std::size_t length)
{
    const std::optional<std::uint64_t> raw = extractSignalRaw(signal, data, length);
    if (!raw)
        return std::nullopt;
    return physicalFromRaw(signal, *raw);
}

// A selector of -1 means the value is taken from the payload; any other value overrides it.
// Signals that are not multiplexed are tried regardless, the multiplexor included, and the output
// keeps the message's order.
std::vector<DbcDecodedSignal> decodeDbcMessage(const DbcMessage &message, const std::uint8_t *data,
                                               std::size_t length, std::int32_t selector)
{
    std::vector<DbcDecodedSignal> out;
    if (selector == -1) {
        for (const DbcSignal &s : message.signals) {
            if (s.multiplexing != DbcMultiplexing::Multiplexor)
                continue;
            // The low 32 bits go through a signed type and are cast back for the comparison below,
            // so values from 2^31 up still match.
            if (const auto raw = extractSignalRaw(s, data, length))
                selector = static_cast<std::int32_t>(static_cast<std::uint32_t>(*raw));
            break;
        }
    }
    out.reserve(message.signals.size());
    for (const DbcSignal &s : message.signals) {
        if (s.multiplexing == DbcMultiplexing::Multiplexed
            && s.multiplexerValue != static_cast<std::uint32_t>(selector))
            continue;
        // The physical value is absent exactly when the raw one is: read the bits once.
        const std::optional<std::uint64_t> raw = extractSignalRaw(s, data, length);
        if (!raw)
            continue;
        out.push_back(DbcDecodedSignal { s.name, physicalFromRaw(s, *raw), *raw });
    }
    return out;
}

// Values out of range are refused, not clamped, and every refusal leaves the payload untouched.
bool encodeSignalValue(const DbcSignal &signal, double physical, std::uint8_t *data,
                       std::size_t length)
{
    if (signal.factor == 0.0 || !lengthValid(signal.length))
        return false;
    const double x = (physical - signal.offset) / signal.factor;
    if (!std::isfinite(x))
        return false;
    // -2^63 is exact as a double; 2^63 is the first value past the range.
    constexpr double limit = 9223372036854775808.0;
    if (signal.isSigned) {
        // Rounding absorbs the error of the division: 25 with factor 0.1 and offset -40 is meant
        // to be raw 650, even if the quotient is slightly off. Halves round away from zero.
        const double rounded = std::round(x);
        // Must precede the cast, as converting a double outside the integer's range is undefined.
        if (rounded < -limit || rounded >= limit)
            return false;
        const auto v = static_cast<std::int64_t>(rounded);
        if (signal.length < 64) {
            // For 8 bits, hi is 127 and lo is -128.
            const std::int64_t hi = (std::int64_t(1) << (signal.length - 1)) - 1;
            const std::int64_t lo = -hi - 1;
            if (v < lo || v > hi)
                return false;
        }
        return insertSignalBits(signal, static_cast<std::uint64_t>(v), data, length);
    }
    // Tested before rounding, so -0.3 is refused and does not turn into 0.
    if (x < 0.0)
        return false;
    const double rounded = std::round(x);
    // The same limit holds for unsigned signals, so a 64-bit one accepts physical values only up
    // to raw values below 2^63; insertSignalBits takes the full range.
    if (rounded >= limit)
        return false;
    const auto v = static_cast<std::uint64_t>(rounded);
    if (signal.length < 64 && v > (std::uint64_t(1) << signal.length) - 1)
        return false;
    return insertSignalBits(signal, v, data, length);
}

// Returns true once buffer and length are usable; bits that fall past the end are skipped by
// writePayloadBit.
bool insertSignalBits(const DbcSignal &signal, std::uint64_t raw, std::uint8_t *data,
                      std::size_t length)
{
    if (!data || !lengthValid(signal.length))
        return false;
    // A negative value arrives with its upper bits set; this cuts it to the signal's width, so -5
    // in 8 bits becomes 0xFB.
    raw = lowBits(raw, signal.length);
    if (signal.byteOrder == DbcByteOrder::LittleEndian)
        insertBitsLittleEndian(data, length, signal.startBit, signal.length, raw);
    else
        insertBitsBigEndian(data, length, signal.startBit, signal.length, raw);
    return true;
}

} // namespace zk::dbc
