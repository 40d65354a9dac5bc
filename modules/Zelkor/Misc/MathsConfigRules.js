.pragma library

// The rules of the maths editor that need no item: error channel numbering, variable names,
// completion, the compile status line, the preview's channels and the live commit's decisions.

const variableNamePattern = /^[a-zA-Z_][a-zA-Z0-9_]*$/
const inputCountNames = ["None", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight",
                         "Nine", "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen",
                         "Sixteen"]
const maxPlottedInputs = 4

function isVariableName(name) {
    return variableNamePattern.test(String(name))
}

// The smallest whole number above 0 that no expression uses yet (0 is reserved).
function nextErrorChannelIndex(usedIndices) {
    const used = [0]
    for (const value of usedIndices || []) {
        const n = Number(value)
        if (Number.isInteger(n))
            used.push(n)
    }
    used.sort((a, b) => a - b)
    let candidate = 1
    for (const n of used) {
        if (n === candidate)
            ++candidate
        else if (n > candidate)
            break
    }
    return candidate
}

// The names the highlighter colours: each named input, then "d" + name when it has a derivative.
function variableNames(inputs) {
    const names = []
    for (const input of inputs || []) {
        if (!input)
            continue
        const name = input.name !== undefined && input.name !== null ? String(input.name) : ""
        if (name.length === 0)
            continue
        names.push(name)
        if (input.generateDerivative)
            names.push("d" + name)
    }
    return names
}

// The run of name characters (letters, digits, underscore and point) that ends at the cursor.
function completionWord(text, cursor) {
    const s = String(text)
    let start = Math.max(0, Math.min(cursor, s.length))
    const end = start
    while (start > 0 && /[a-zA-Z0-9_.]/.test(s.charAt(start - 1)))
        --start
    return { word: s.substring(start, end), start: start, end: end }
}

function completionKey(entry) {
    const s = String(entry)
    const open = s.indexOf("(")
    return open < 0 ? s : s.substring(0, open)
}

// Completion words, then variable names, whose part before "(" starts with the word (ignoring
// case) and is not the word itself. Nothing for a word shorter than two characters.
function completionCandidates(word, completionWords, variables) {
    const w = String(word)
    if (w.length < 2)
        return []
    const lower = w.toLowerCase()
    const result = []
    const consider = (entry) => {
        const key = completionKey(entry)
        if (key !== w && key.toLowerCase().startsWith(lower))
            result.push(String(entry))
    }
    for (const entry of completionWords || [])
        consider(entry)
    for (const entry of variables || [])
        consider(entry)
    return result
}

// What replaces the word: a call's name and its opening bracket, or the whole entry.
function completionInsertText(entry) {
    const s = String(entry)
    const open = s.indexOf("(")
    return open < 0 ? s : s.substring(0, open + 1)
}

// The text with the word before the cursor replaced by the entry, and the cursor after it.
function applyCompletion(text, cursor, entry) {
    const s = String(text)
    const at = completionWord(s, cursor)
    const insert = completionInsertText(entry)
    return { text: s.substring(0, at.start) + insert + s.substring(at.end),
             cursor: at.start + insert.length }
}

function hasKeys(map) {
    if (!map)
        return false
    for (const key in map)
        return true
    return false
}

// The compile status under the output: from the evaluator's messages while it has any, else from
// the device's compile-error channel. kind: "none", "ok", "local" or "device".
function compileStatus(localMessages, outputChannelId, deviceMessage, errorChannelIndex) {
    let message = ""
    let local = false
    if (hasKeys(localMessages)) {
        const key = String(Number(outputChannelId) >>> 0)
        const value = localMessages[key]
        message = value !== undefined && value !== null ? String(value) : ""
        local = true
    } else {
        message = deviceMessage !== undefined && deviceMessage !== null ? String(deviceMessage) : ""
    }
    if (message.length === 0)
        return { kind: "none", text: "", error: false }
    if (message === "Compile OK")
        return { kind: "ok", text: "Compile OK", error: false }
    if (local)
        return { kind: "local", text: "Compile error: " + message, error: true }
    return { kind: "device", text: "Compiler Output [" + errorChannelIndex + "]: " + message,
             error: true }
}

// The device's compile-error channel of an expression: the first one's identifier with the
// expression's error channel index in bits 16 to 23 (as the helpers' withNewIndex does; that
// module is not part of the application's resources).
function compileErrorChannelId(firstErrorChannelId, errorChannelIndex) {
    return ((firstErrorChannelId & 0xFF00FFFF) | ((errorChannelIndex & 0xFF) << 16)) >>> 0
}

// The preview plots the output and every input while there are one to four inputs.
function timePlotShown(showTimePlot, inputCount) {
    return !!showTimePlot && inputCount >= 1 && inputCount <= maxPlottedInputs
}

// The channels of the preview's eight slots: the output, then the inputs; 0 marks an empty slot.
function timePlotIds(outputChannelId, inputChannelIds, slots) {
    const n = slots || 8
    const ids = [Number(outputChannelId) >>> 0]
    for (const id of inputChannelIds || [])
        ids.push(Number(id) >>> 0)
    while (ids.length < n)
        ids.push(0)
    return ids.slice(0, n)
}

// One entry per input whose channel has enumeration values: the label and the channel.
function enumLookupEntries(inputs, hasEnumValues, channelName) {
    const entries = []
    for (const input of inputs || []) {
        const id = Number(input.channelId) >>> 0
        if (id === 0 || !hasEnumValues(id))
            continue
        const name = channelName(id)
        const variable = input.name ? String(input.name) : ""
        entries.push({ label: (variable.length > 0 ? variable : name) + " \u2014 " + name,
                       channelId: id })
    }
    return entries
}

// Live commit: whether the editor may take the model's text. It keeps what the user is typing
// when it has the focus and text on the same expression.
function editorTakesModelText(editorFocused, editorText, boundPath, modelPath) {
    return !(editorFocused && String(editorText).length > 0 && boundPath === modelPath)
}

// Live commit: the path the editor's text goes to, or "" when the editor is bound to nothing.
function commitPath(boundPath) {
    return boundPath && boundPath.length > 0 ? boundPath + ".expression" : ""
}
