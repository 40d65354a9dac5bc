.pragma library

// The layout and value rules of the floating gauges, kept free of items so that they can be
// tested row by row.

var gridSizes = [0, 8, 16, 32, 64, 128]
var contentPadding = 8
var minimumWidth = 56
var minimumHeight = 28
var minimumRoundSize = 80
var defaultBandColor = "#1a5a3a"

function number(value, fallback) {
    var n = Number(value)
    return (value === undefined || value === null || value === "" || isNaN(n)) ? fallback : n
}

function isRound(type) {
    return type === "radial" || type === "steeringWheel" || type === "force"
}

// The rectangle of a record, with the views' fallbacks for missing keys.
function gaugeRect(gauge) {
    return {
        x: number(gauge.x, 100),
        y: number(gauge.y, 100),
        width: number(gauge.gaugeWidth, 260),
        height: number(gauge.gaugeHeight, 44)
    }
}

// The union of the gauges' rectangles, its left and top clamped at 0.
function contentBounds(gauges) {
    if (!gauges || gauges.length === 0)
        return { x: 0, y: 0, width: 0, height: 0 }
    var left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity
    for (var i = 0; i < gauges.length; ++i) {
        var r = gaugeRect(gauges[i])
        left = Math.min(left, r.x)
        top = Math.min(top, r.y)
        right = Math.max(right, r.x + r.width)
        bottom = Math.max(bottom, r.y + r.height)
    }
    left = Math.max(0, left)
    top = Math.max(0, top)
    return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) }
}

function overflows(bounds, viewportWidth, viewportHeight) {
    if (viewportWidth < 1 || viewportHeight < 1)
        return false
    return bounds.x + bounds.width > viewportWidth || bounds.y + bounds.height > viewportHeight
}

// Scale of the canvas (bounds plus the padding on each side) that fits the viewport.
function fitScale(bounds, viewportWidth, viewportHeight) {
    var w = bounds.width + 2 * contentPadding
    var h = bounds.height + 2 * contentPadding
    return Math.max(0.01, Math.min(viewportWidth / w, viewportHeight / h))
}

// Where "Add gauge" puts a new gauge.
function newGaugePosition(areaWidth, areaHeight) {
    return {
        x: Math.max(8, Math.round((areaWidth - 260) / 2)),
        y: Math.max(8, Math.round((areaHeight - 44) / 2))
    }
}

// A length on the grid g within the maximum m.
function fitted(length, maximum, g) {
    if (maximum <= 0)
        return 0
    var snapped = Math.max(g, Math.round(length / g) * g)
    if (snapped <= maximum)
        return snapped
    var floored = Math.floor(maximum / g) * g
    return floored > 0 ? floored : maximum
}

function clamp(value, low, high) {
    return Math.max(low, Math.min(high, value))
}

// Position and size of an unlocked gauge aligned to the grid g in a viewport w x h.
function alignToGrid(gauge, g, w, h) {
    var r = gaugeRect(gauge)
    var round = isRound(gauge.gaugeType)
    var width, height
    if (round) {
        var side = fitted(Math.max(r.width, r.height), w, g)
        width = height = Math.min(side, w, h)
    } else {
        width = fitted(r.width, w, g)
        height = fitted(r.height, h, g)
    }
    var x = clamp(Math.round(r.x / g) * g, 0, w - width)
    var y = clamp(Math.round(r.y / g) * g, 0, h - height)
    if (round) {
        width = height = fitted(width, Math.min(w - x, h - y), g)
    } else {
        width = fitted(width, w - x, g)
        height = fitted(height, h - y, g)
    }
    return { x: x, y: y, gaugeWidth: width, gaugeHeight: height }
}

// Where a dropped gauge comes to rest: on the grid when snapping, always inside the area.
function snapPosition(x, y, width, height, g, w, h) {
    if (g > 0) {
        x = Math.round(x / g) * g
        y = Math.round(y / g) * g
    }
    return { x: clamp(x, 0, Math.max(0, w - width)), y: clamp(y, 0, Math.max(0, h - height)) }
}

// The size that follows the resize handle: at least the minimum, at most the room left; a round
// gauge stays square with the larger of the two lengths.
function dragSize(width, height, round, roomWidth, roomHeight) {
    if (round) {
        var side = Math.max(width, height, minimumRoundSize)
        side = Math.min(side, roomWidth, roomHeight)
        return { width: side, height: side }
    }
    return {
        width: Math.min(Math.max(width, minimumWidth), roomWidth),
        height: Math.min(Math.max(height, minimumHeight), roomHeight)
    }
}

// The size written on release of the resize handle.
function releaseSize(width, height, round, g, roomWidth, roomHeight) {
    if (g > 0) {
        if (round) {
            var side = fitted(width, Math.min(roomWidth, roomHeight), g)
            return { width: side, height: side }
        }
        return { width: fitted(width, roomWidth, g), height: fitted(height, roomHeight, g) }
    }
    if (round) {
        var s = Math.round(Math.min(width, roomWidth, roomHeight))
        return { width: s, height: s }
    }
    return {
        width: Math.round(Math.min(width, roomWidth)),
        height: Math.round(Math.min(height, roomHeight))
    }
}

function fillRatio(value, min, max) {
    if (value === undefined || value === null || isNaN(value) || min === max)
        return 0
    return clamp((value - min) / (max - min), 0, 1)
}

// The colour of the last band (in list order) whose threshold the value reaches.
function bandColor(bands, value) {
    if (!bands || bands.length === 0)
        return defaultBandColor
    var color = String(bands[0].color)
    if (value === undefined || value === null || isNaN(value))
        return color
    for (var i = 0; i < bands.length; ++i) {
        if (value >= Number(bands[i].threshold))
            color = String(bands[i].color)
    }
    return color
}

// The force gauge's dot and magnitude for the pair (primary, secondary).
function forceVector(primary, secondary, maxValue, invertHorizontal, invertVertical) {
    var range = Math.max(0.001, Math.abs(number(maxValue, 100)))
    if (isNaN(primary) || isNaN(secondary))
        return { valid: false, horizontal: 0, vertical: 0, magnitude: NaN, range: range }
    var h = clamp(primary / range, -1, 1)
    var v = clamp(secondary / range, -1, 1)
    if (invertHorizontal)
        h = -h
    if (invertVertical)
        v = -v
    return {
        valid: true,
        horizontal: h,
        vertical: v,
        magnitude: Math.sqrt(primary * primary + secondary * secondary) / range,
        range: range
    }
}

function steeringAngle(value, invert, offset) {
    if (isNaN(value))
        return 0
    return value * (invert ? -1 : 1) + number(offset, 0)
}

// Canvas angles of the radial gauge's arcs: degrees clockwise from the top become radians from
// the x axis; the arc runs counter-clockwise when the end lies before the start.
function radialArc(startAngle, endAngle, ratio) {
    var start = number(startAngle, -135)
    var end = number(endAngle, 135)
    var toCanvas = function (deg) { return (deg - 90) * Math.PI / 180 }
    return {
        trackStart: toCanvas(start),
        trackEnd: toCanvas(end),
        valueEnd: toCanvas(start + (end - start) * ratio),
        anticlockwise: end < start
    }
}

// The bands with the threshold of one changed, sorted by ascending threshold.
function withThreshold(bands, index, threshold) {
    var copy = copyBands(bands)
    copy[index].threshold = threshold
    return copy.sort(function (a, b) { return a.threshold - b.threshold })
}

function withBandColor(bands, index, color) {
    var copy = copyBands(bands)
    copy[index].color = String(color)
    return copy
}

function withAddedBand(bands) {
    var copy = copyBands(bands)
    var threshold = copy.length > 0 ? copy[copy.length - 1].threshold + 10 : 50
    copy.push({ threshold: threshold, color: "#aaaaaa" })
    return copy
}

function withoutBand(bands, index) {
    var copy = copyBands(bands)
    if (copy.length > 1)
        copy.splice(index, 1)
    return copy
}

function copyBands(bands) {
    var copy = []
    for (var i = 0; bands && i < bands.length; ++i)
        copy.push({ threshold: Number(bands[i].threshold), color: String(bands[i].color) })
    return copy
}

// What "Gauge Type" writes besides the type.
function typeChange(type, width, height) {
    var change = { gaugeType: type }
    if (isRound(type)) {
        var side = Math.max(type === "radial" ? 140 : 180, number(width, 260), number(height, 44))
        change.gaugeWidth = side
        change.gaugeHeight = side
    } else if (type === "value") {
        change.gaugeWidth = 180
        change.gaugeHeight = 100
    }
    if (type === "force") {
        change.minValue = -2
        change.maxValue = 2
    }
    return change
}
