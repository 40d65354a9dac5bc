.pragma library

// The rules of the constants editor that need no item: how a typed value is stored and shown,
// duplicate channels in a section, where a dragged entry lands, and the legacy migration.

// How the text of a value field is stored: the two field values and which to write first. A
// number clears the text; anything else is kept as text with value 0.
function commitValue(text) {
    const t = String(text === undefined || text === null ? "" : text).trim()
    if (t.length === 0)
        return { value: 0, valueStr: "", valueFirst: true }
    const n = Number(t)
    if (!isNaN(n))
        return { value: n, valueStr: "", valueFirst: true }
    return { value: 0, valueStr: t, valueFirst: false }
}

// The text of an entry's value field.
function displayValue(value, valueStr) {
    const missing = value === undefined || value === null || value === ""
    const text = valueStr === undefined || valueStr === null ? "" : String(valueStr)
    if (text.length > 0 && (missing || Number(value) === 0))
        return text
    if (!missing)
        return String(value)
    return ""
}

// Whether a channel already has an entry among the section's channel identifiers.
function isAlreadyInSection(sectionChannelIds, channelId) {
    const id = Number(channelId) >>> 0
    if (id === 0 || !sectionChannelIds)
        return false
    for (const other of sectionChannelIds) {
        if ((Number(other) >>> 0) === id)
            return true
    }
    return false
}

// The index a Move should go to, or -1 when no command is to be issued.
function moveTarget(oldIndex, newIndex, count) {
    if (oldIndex < 0 || newIndex < 0 || oldIndex === newIndex || count <= 1)
        return -1
    const target = Math.min(newIndex, count - 1)
    return target === oldIndex ? -1 : target
}

// The new index of an entry dropped on the entry at `targetIndex`: that index on its upper half,
// the next on its lower half, one less when the dragged entry came from above.
function dropIndex(targetIndex, upperHalf, draggedIndex) {
    let index = upperHalf ? targetIndex : targetIndex + 1
    if (draggedIndex >= 0 && draggedIndex < index)
        --index
    return index
}

function unitsText(channelId, units) {
    const u = units === undefined || units === null ? "" : String(units)
    return (Number(channelId) >>> 0) === 0 || u.length === 0 ? "\u2014" : u
}

// The section that legacy flat values become, or null when there is nothing to migrate.
function legacySection(sectionCount, legacyValues) {
    if (sectionCount > 0 || !legacyValues || legacyValues.length === 0)
        return null
    const entries = []
    for (const legacy of legacyValues) {
        const id = legacy ? Number(legacy.channelId) >>> 0 : 0
        if (id === 0)
            continue
        const entry = { channelId: id, value: legacy.value !== undefined ? Number(legacy.value) : 0 }
        if (legacy.valueStr !== undefined && String(legacy.valueStr).length > 0)
            entry.valueStr = String(legacy.valueStr)
        entries.push(entry)
    }
    return { name: "General", entries: entries }
}
