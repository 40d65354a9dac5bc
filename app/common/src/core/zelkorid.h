/*
 * Packs the parts of a channel identifier into one 32-bit word and unpacks them by mask and shift.
 * Comparisons and both hash functions work on the whole word, so ids that differ in a single flag
 * are different keys.
 */
#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <cstdint>
#include <functional>

// The packed 32-bit channel identifier carried by telemetry, keyed by the channel database and
// passed along every live-data stage:
//   bits 0-15 base id, 16-23 index, 24 version, 25-27 device, 28 user, 29 event, 30 string,
//   31 reserved.
class ZelkorId
{
    Q_GADGET
    Q_PROPERTY(uint raw READ raw CONSTANT)

public:
    using Raw = uint32_t;

    static constexpr Raw IndexMask = 0x00FF0000u;
    static constexpr Raw VersionBit = 1u << 24;
    static constexpr Raw DeviceMask = 0x0E000000u;
    static constexpr Raw UserBit = 1u << 28;
    static constexpr Raw EventBit = 1u << 29;
    static constexpr Raw StringBit = 1u << 30;

    constexpr ZelkorId() = default;
    // Takes the word unchanged, including reserved bit 31. Being implicit, it also lets a plain
    // integer stand where an id is expected.
    constexpr ZelkorId(Raw raw)
        : m_raw(raw)
    {
    }
    // Device is cut to three bits and version to one, so neither can reach its neighbours: device
    // 9 becomes 1. For example, base 0x1234, index 2, user set, device 3 and version 1 give
    // 0x17021234. The three flags are adjacent bools in the order event, user, string, so swapped
    // arguments still compile.
    constexpr ZelkorId(uint16_t baseId, uint8_t index, bool event, bool user, bool string,
                       uint8_t device, uint8_t version)
        : m_raw(Raw(baseId) | (Raw(index) << 16) | ((Raw(version) & 1u) << 24)
                | ((Raw(device) & 7u) << 25) | (Raw(user) << 28) | (Raw(event) << 29)
                | (Raw(string) << 30))
    {
    }

    constexpr Raw raw() const { return m_raw; }
    constexpr uint16_t baseId() const { return uint16_t(m_raw & 0xFFFFu); }
    constexpr uint8_t index() const { return uint8_t((m_raw & IndexMask) >> 16); }
    constexpr uint8_t version() const { return (m_raw & VersionBit) ? 1 : 0; }
    constexpr uint8_t device() const { return uint8_t((m_raw & DeviceMask) >> 25); }
    constexpr bool user() const { return m_raw & UserBit; }
    constexpr bool event() const { return m_raw & EventBit; }
    constexpr bool string() const { return m_raw & StringBit; }

    friend constexpr bool operator==(ZelkorId a, ZelkorId b) { return a.m_raw == b.m_raw; }
    friend constexpr bool operator!=(ZelkorId a, ZelkorId b) { return a.m_raw != b.m_raw; }
    // Numeric order of the word: the high flags weigh most and the base id least, so ids sharing a
    // base id need not sort together.
    friend constexpr bool operator<(ZelkorId a, ZelkorId b) { return a.m_raw < b.m_raw; }
    friend constexpr bool operator>(ZelkorId a, ZelkorId b) { return a.m_raw > b.m_raw; }
    friend constexpr bool operator<=(ZelkorId a, ZelkorId b) { return a.m_raw <= b.m_raw; }
    friend constexpr bool operator>=(ZelkorId a, ZelkorId b) { return a.m_raw >= b.m_raw; }

private:
    Raw m_raw = 0;
};

inline size_t qHash(ZelkorId id, size_t seed = 0) noexcept
{
    return qHash(id.raw(), seed);
}

// Lets standard unordered containers use the id as a key; it hashes the same word that operator==
// compares.
template<> struct std::hash<ZelkorId>
{
    size_t operator()(ZelkorId id) const noexcept { return std::hash<ZelkorId::Raw>()(id.raw()); }
};

QDebug operator<<(QDebug dbg, ZelkorId id);

Q_DECLARE_TYPEINFO(ZelkorId, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(ZelkorId)
Q_DECLARE_METATYPE(QList<ZelkorId>)
