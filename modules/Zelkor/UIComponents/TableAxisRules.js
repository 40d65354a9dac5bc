.pragma library

// The rules of the axis editor: what add, insert, delete, generate and paste write, as plain
// plans the view turns into commands. values is the axis's breakpoint list.

function toNumber(value) {
    if (value === undefined || value === null)
        return NaN
    const text = String(value).trim()
    return text.length === 0 ? NaN : Number(text)
}

// The value "Add" appends: last + max(last - previous, 1); with one breakpoint the step is 1,
// with none the last counts as 0.
function addValue(values) {
    const n = values.length
    const last = n > 0 ? values[n - 1] : 0
    const previous = n >= 2 ? values[n - 2] : last - 1
    return last + Math.max(last - previous, 1)
}

// The value "Insert" writes for index i: halfway from its predecessor (value i - 1 stands in
// before the first) to it.
function insertValue(values, i) {
    const previous = i > 0 ? values[i - 1] : values[i] - 1
    return previous + (values[i] - previous) * 0.5
}

// The values that survive removing the indices, in order; the first value alone when none does,
// nothing when there is at most one breakpoint.
function survivors(values, indices) {
    if (values.length <= 1)
        return null
    const removed = {}
    for (const i of indices)
        removed[i] = true
    const kept = values.filter((v, i) => !removed[i])
    return kept.length > 0 ? kept : [values[0]]
}

// Generate: start + step * i for min(floor((max - start) / step) + 1, maximum) values, counted
// in double and capped before it becomes an integer; null unless step > 0 and max > start.
function generateValues(start, step, max, maximum) {
    start = Number(start)
    step = Number(step)
    max = Number(max)
    if (!(step > 0) || !(max > start) || !isFinite(start) || !isFinite(step) || !isFinite(max))
        return null
    const count = Math.min(Math.floor((max - start) / step) + 1, maximum)
    const out = []
    for (let i = 0; i < count; ++i)
        out.push(start + step * i)
    return out
}

// The numbers of pasted text: split at white space, commas and semicolons; others dropped.
function pasteNumbers(text) {
    return String(text).trim().split(/[\s,;]+/).filter(p => p.length > 0)
        .map(p => Number(p)).filter(v => !isNaN(v))
}

// A paste from index start into an axis of count breakpoints: the new count (grown up to the
// maximum) and the writes that fit; the written indices become the selection.
function pastePlan(count, start, numbers, maximum) {
    start = Math.max(0, start)
    let newCount = count
    if (start + numbers.length > count)
        newCount = Math.min(start + numbers.length, maximum)
    const writes = []
    for (let k = 0; k < numbers.length && start + k < newCount; ++k)
        writes.push({ index: start + k, value: numbers[k] })
    return { count: newCount, writes: writes, selection: writes.map(w => w.index) }
}

// The count badge: "1 cell", "3 cells".
function countText(n) {
    return n + " " + (n === 1 ? "cell" : "cells")
}

// Click selection: plain replaces, Ctrl toggles, Shift selects from the last selected to i.
function clickSelection(selection, i, ctrl, shift) {
    if (shift) {
        const from = selection.length > 0 ? selection[selection.length - 1] : i
        const out = []
        const step = from <= i ? 1 : -1
        for (let k = from; k !== i + step; k += step)
            out.push(k)
        return out
    }
    if (ctrl) {
        const at = selection.indexOf(i)
        if (at >= 0)
            return selection.filter(k => k !== i)
        return selection.concat([i])
    }
    return [i]
}
