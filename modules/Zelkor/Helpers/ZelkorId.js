.pragma library

// Packed channel identifier: base id bits 0-15, index 16-23, version 24, device 25-27,
// user 28, event 29, string 30. Works on raw numbers; pass a ZelkorId gadget's `raw`.
// Results go through ">>> 0" so that identifiers with bit 31 set stay positive numbers.

function isUser(channelID) {
    return (channelID & (1 << 28)) !== 0
}

function isEvent(channelID) {
    return (channelID & (1 << 29)) !== 0
}

function baseId(channelID) {
    return channelID & 0xFFFF
}

function setEvent(channelID) {
    return (channelID | (1 << 29)) >>> 0
}

function setUser(channelID) {
    return (channelID | (1 << 28)) >>> 0
}

function setVersion(channelID, version) {
    return ((channelID & ~0x1000000) | ((version & 1) << 24)) >>> 0
}

function withNewIndex(channelID, index) {
    return ((channelID & 0xFF00FFFF) | (index << 16)) >>> 0
}
