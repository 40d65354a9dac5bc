.pragma library

// The rules of the table editor, without any view: the live operating point over the axis
// breakpoints, interpolation, copy and paste text, the entry box's operators and the selection
// moves. Cells are {row, col}; writes are {row, col, value}.

// A number from a cell, a header or typed text; NaN when it is none.
function toNumber(value) {
    if (value === undefined || value === null)
        return NaN
    if (typeof value === "number")
        return value
    const text = String(value).trim()
    if (text.length === 0)
        return NaN
    const n = Number(text)
    return isNaN(n) ? parseFloat(text) : n
}

// The bin of the live value over the n header values and the fraction within it. Without headers
// or without a number: index -1, fraction 0, value NaN.
function activeBin(headers, value) {
    const v = toNumber(value)
    const n = headers ? headers.length : 0
    if (n === 0 || isNaN(v))
        return { index: -1, fraction: 0, value: NaN }
    if (n === 1)
        return { index: 0, fraction: 0, value: v }
    let ascending = true
    for (let i = 1; i < n; ++i) {
        if (headers[i] < headers[i - 1]) {
            ascending = false
            break
        }
    }
    let index = 0
    if (ascending) {
        if (v < headers[0]) {
            index = 0
        } else if (v >= headers[n - 1]) {
            index = n - 2
        } else {
            let lo = 0
            let hi = n - 1
            // headers[lo] <= v < headers[hi]
            while (hi - lo > 1) {
                const mid = (lo + hi) >> 1
                if (headers[mid] <= v)
                    lo = mid
                else
                    hi = mid
            }
            index = lo
        }
    } else {
        index = 0
        for (let i = 0; i < n; ++i) {
            if (headers[i] <= v)
                index = i
        }
        index = Math.max(0, Math.min(index, n - 2))
    }
    const span = headers[index + 1] - headers[index]
    let fraction = span === 0 ? 0 : (v - headers[index]) / span
    fraction = Math.max(0, Math.min(1, fraction))
    return { index: index, fraction: fraction, value: v }
}

// The bounding rectangle {r0, c0, r1, c1} of cells, or null without any.
function bounds(cells) {
    if (!cells || cells.length === 0)
        return null
    let b = { r0: cells[0].row, c0: cells[0].col, r1: cells[0].row, c1: cells[0].col }
    for (const c of cells) {
        b.r0 = Math.min(b.r0, c.row)
        b.c0 = Math.min(b.c0, c.col)
        b.r1 = Math.max(b.r1, c.row)
        b.c1 = Math.max(b.c1, c.col)
    }
    return b
}

// Position of header index i between the rectangle's first and last header: 0 for one column or
// row, and 0 too when those two headers are equal (a weight that would divide by zero).
function weight(headers, first, last, i) {
    if (last <= first)
        return 0
    const span = toNumber(headers[last]) - toNumber(headers[first])
    if (!(span !== 0) || !isFinite(span))
        return 0
    return (toNumber(headers[i]) - toNumber(headers[first])) / span
}

// Interpolation writes over rectangle b: mode "bilinear", "columns" (each column between its
// first and last row) or "rows" (each row between its first and last column). valueAt(row, col).
function interpolate(mode, b, columnHeaders, rowHeaders, valueAt) {
    const writes = []
    if (!b)
        return writes
    const tl = valueAt(b.r0, b.c0)
    const tr = valueAt(b.r0, b.c1)
    const bl = valueAt(b.r1, b.c0)
    const br = valueAt(b.r1, b.c1)
    for (let r = b.r0; r <= b.r1; ++r) {
        const y = weight(rowHeaders, b.r0, b.r1, r)
        for (let c = b.c0; c <= b.c1; ++c) {
            const x = weight(columnHeaders, b.c0, b.c1, c)
            let value
            if (mode === "columns")
                value = valueAt(b.r0, c) * (1 - y) + valueAt(b.r1, c) * y
            else if (mode === "rows")
                value = valueAt(r, b.c0) * (1 - x) + valueAt(r, b.c1) * x
            else
                value = tl * (1 - x) * (1 - y) + tr * x * (1 - y) + bl * (1 - x) * y + br * x * y
            writes.push({ row: r, col: c, value: value })
        }
    }
    return writes
}

// The rectangle as text: values joined by "," and every row ended by "\n".
function copyText(b, valueAt) {
    if (!b)
        return ""
    let text = ""
    for (let r = b.r0; r <= b.r1; ++r) {
        const values = []
        for (let c = b.c0; c <= b.c1; ++c)
            values.push(String(valueAt(r, c)))
        text += values.join(",") + "\n"
    }
    return text
}

// Paste writes from (startRow, startCol), clipped to a rows x columns table. Empty lines and
// values that are not numbers leave their cells alone.
function pasteWrites(text, startRow, startCol, rows, columns) {
    const writes = []
    const lines = String(text).split("\n")
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i].replace(/\r$/, "")
        if (line.trim().length === 0)
            continue
        const row = startRow + i
        if (row < 0 || row >= rows)
            continue
        const values = line.split(",")
        for (let j = 0; j < values.length; ++j) {
            const col = startCol + j
            const v = toNumber(values[j])
            if (col < 0 || col >= columns || isNaN(v))
                continue
            writes.push({ row: row, col: col, value: v })
        }
    }
    return writes
}

// The entry box's operators on one cell value: Enter sets, + - * / and % change.
function applyEntry(op, cellValue, text) {
    let a = toNumber(text)
    if (isNaN(a))
        a = 0
    const v = toNumber(cellValue)
    switch (op) {
    case "set": return a
    case "+": return v + a
    case "-": return v - a
    case "*": return v * a
    case "/": return v / (a === 0 ? 1 : a)
    case "%": return v + v * a / 100
    }
    return v
}

// The entry box's text after a typed character: digits append, "." once, "-" only first.
function entryText(text, ch) {
    if (ch >= "0" && ch <= "9")
        return text + ch
    if (ch === "." && text.indexOf(".") < 0)
        return text + ch
    if (ch === "-" && text.length === 0)
        return "-"
    return text
}

// Ctrl+arrow: every selected value copied one cell over (dr, dc), in an order that never
// overwrites a value before it is copied; cells leaving the table are dropped. valueAt(row, col).
function shiftWrites(cells, dr, dc, rows, columns, valueAt) {
    const order = cells.slice()
    // Right and down from the far end backwards; left and up in selection order.
    if (dr > 0 || dc > 0)
        order.sort((a, b) => (b.row - a.row) * dr + (b.col - a.col) * dc)
    else
        order.sort((a, b) => (a.row - b.row) * -dr + (a.col - b.col) * -dc)
    const writes = []
    for (const c of order) {
        const row = c.row + dr
        const col = c.col + dc
        if (row < 0 || row >= rows || col < 0 || col >= columns)
            continue
        writes.push({ row: row, col: col, value: valueAt(c.row, c.col) })
    }
    return writes
}

// Shift+arrow: the bounding rectangle grown by one row or column towards (dr, dc), in the table.
function grow(b, dr, dc, rows, columns) {
    if (!b)
        return null
    const g = { r0: b.r0, c0: b.c0, r1: b.r1, c1: b.c1 }
    if (dr < 0) g.r0 = Math.max(0, g.r0 - 1)
    if (dr > 0) g.r1 = Math.min(rows - 1, g.r1 + 1)
    if (dc < 0) g.c0 = Math.max(0, g.c0 - 1)
    if (dc > 0) g.c1 = Math.min(columns - 1, g.c1 + 1)
    return g
}

// The cells of a rectangle, row by row.
function cellsOf(b) {
    const cells = []
    if (!b)
        return cells
    for (let r = b.r0; r <= b.r1; ++r)
        for (let c = b.c0; c <= b.c1; ++c)
            cells.push({ row: r, col: c })
    return cells
}

// The surface plot's selection bounds: first column and row, last + 1; all -1 without cells.
function plotSelection(cells) {
    const b = bounds(cells)
    if (!b)
        return { x1: -1, y1: -1, x2: -1, y2: -1 }
    return { x1: b.c0, y1: b.r0, x2: b.c1 + 1, y2: b.r1 + 1 }
}
