/*
 * Packs an enumeration number and a user flag into one 32-bit word. The accessors mask that word,
 * while equality, ordering and hashing take it whole, so two references match only when all 32
 * bits do.
 */
#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QMetaType>
#include <QObject>
#include <cstdint>

// A 32-bit enumeration reference: enumeration number in bits 0-19, user flag in bit 20.
// The value 0 references no enumeration.
class ZelkorEnum
{
    Q_GADGET
    Q_PROPERTY(uint raw READ raw CONSTANT)

public:
    using Raw = uint32_t;

    static constexpr Raw EnumIdMask = 0xFFFFFu;
    static constexpr Raw UserBit = 1u << 20;

    constexpr ZelkorEnum() = default;
    // Implicit, so a plain integer converts. The word is kept unmasked: bits 21-31 stay in raw()
    // and count in comparisons.
    constexpr ZelkorEnum(Raw raw)
        : m_raw(raw)
    {
    }
    // The mask keeps an oversized number out of the flag: (0x100005, false) gives 0x5, while (5,
    // true) gives 0x100005.
    constexpr ZelkorEnum(Raw enumId, bool user)
        : m_raw((enumId & EnumIdMask) | (Raw(user) << 20))
    {
    }

    constexpr Raw raw() const { return m_raw; }
    constexpr Raw enumId() const { return m_raw & EnumIdMask; }
    constexpr bool user() const { return m_raw & UserBit; }

    friend constexpr bool operator==(ZelkorEnum a, ZelkorEnum b) { return a.m_raw == b.m_raw; }
    friend constexpr bool operator!=(ZelkorEnum a, ZelkorEnum b) { return a.m_raw != b.m_raw; }
    friend constexpr bool operator<(ZelkorEnum a, ZelkorEnum b) { return a.m_raw < b.m_raw; }
    friend constexpr bool operator>(ZelkorEnum a, ZelkorEnum b) { return a.m_raw > b.m_raw; }
    friend constexpr bool operator<=(ZelkorEnum a, ZelkorEnum b) { return a.m_raw <= b.m_raw; }
    friend constexpr bool operator>=(ZelkorEnum a, ZelkorEnum b) { return a.m_raw >= b.m_raw; }

private:
    Raw m_raw = 0;
};

inline size_t qHash(ZelkorEnum e, size_t seed = 0) noexcept
{
    return qHash(e.raw(), seed);
}

QDebug operator<<(QDebug dbg, ZelkorEnum e);

Q_DECLARE_TYPEINFO(ZelkorEnum, Q_PRIMITIVE_TYPE);
Q_DECLARE_METATYPE(ZelkorEnum)
