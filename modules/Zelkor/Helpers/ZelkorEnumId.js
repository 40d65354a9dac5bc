.pragma library

// Packed enumeration reference: enumeration number bits 0-19, user flag bit 20.

function EnumId(enumId, user) {
    return ((enumId & 0xFFFFF) | ((user ? 1 : 0) << 20)) >>> 0
}

function enumIdValue(enumId) {
    return enumId & 0xFFFFF
}

function enumIdUser(enumId) {
    return (enumId & (1 << 20)) !== 0
}

function enumIdValid(enumId) {
    return enumId !== 0
}

function enumIdFromRaw(enumId) {
    return enumId
}

function enumIdToRaw(enumId) {
    return enumId
}
