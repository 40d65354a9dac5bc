.pragma library

// The regional servers of the three live-link services, in the order the server choices list
// them. A host that matches none of them is shown as "Custom".
const customLabel = "Custom"

const telemetry = [
    { "label": "Asia Pacific", "host": "ap.telemetry.halvoran.net" },
    { "label": "North America", "host": "na.telemetry.halvoran.net" },
    { "label": "Europe", "host": "eu.telemetry.halvoran.net" }
]
const text = [
    { "label": "Europe", "host": "eu.chat.halvoran.net" },
    { "label": "North America", "host": "na.chat.halvoran.net" },
    { "label": "Asia Pacific", "host": "ap.chat.halvoran.net" }
]
const voice = [
    { "label": "Europe", "host": "eu.voice.halvoran.net" },
    { "label": "North America", "host": "na.voice.halvoran.net" },
    { "label": "Asia Pacific", "host": "ap.voice.halvoran.net" }
]

// The labels of a choice: the presets, then "Custom".
function labels(presets) {
    return presets.map(p => p.label).concat([customLabel])
}

// The row of `host` in the choice; the "Custom" row when no preset has it.
function indexOfHost(presets, host) {
    const i = presets.findIndex(p => p.host === host)
    return i >= 0 ? i : presets.length
}
