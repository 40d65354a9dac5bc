.pragma library

// Projection, fit and drawing rules of the track view, free of items so that they can be tested
// row by row.

function degreesToRadians(deg) {
    return deg * Math.PI / 180
}

// Spherical Mercator. A latitude at or beyond the poles projects to no finite point.
function project(lon, lat) {
    return {
        x: degreesToRadians(lon),
        y: Math.log(Math.tan(Math.PI / 4 + degreesToRadians(lat) / 2))
    }
}

// Whether a position can be drawn at all: both coordinates finite and the projection finite.
function isDrawable(lon, lat) {
    if (typeof lon !== "number" || typeof lat !== "number" || !isFinite(lon) || !isFinite(lat))
        return false
    // At the poles the tangent only reaches a huge number through rounding: no real position.
    if (Math.abs(lat) >= 90)
        return false
    var p = project(lon, lat)
    return isFinite(p.x) && isFinite(p.y)
}

function emptyBounds() {
    return { minLon: 180, maxLon: -180, minLat: 90, maxLat: -90 }
}

function extendBounds(bounds, lon, lat) {
    if (!isDrawable(lon, lat))
        return bounds
    bounds.minLon = Math.min(bounds.minLon, lon)
    bounds.maxLon = Math.max(bounds.maxLon, lon)
    bounds.minLat = Math.min(bounds.minLat, lat)
    bounds.maxLat = Math.max(bounds.maxLat, lat)
    return bounds
}

// Calls callback(lon, lat) for every position of a GeoJSON geometry.
function traverseGeometry(geom, callback) {
    if (!geom)
        return
    var c = geom.coordinates
    switch (geom.type) {
    case "Point":
        if (c && c.length >= 2)
            callback(c[0], c[1])
        break
    case "LineString":
    case "MultiPoint":
        for (var i = 0; c && i < c.length; ++i)
            callback(c[i][0], c[i][1])
        break
    case "Polygon":
    case "MultiLineString":
        for (var r = 0; c && r < c.length; ++r)
            for (var j = 0; j < c[r].length; ++j)
                callback(c[r][j][0], c[r][j][1])
        break
    case "MultiPolygon":
        for (var p = 0; c && p < c.length; ++p)
            for (var q = 0; q < c[p].length; ++q)
                for (var k = 0; k < c[p][q].length; ++k)
                    callback(c[p][q][k][0], c[p][q][k][1])
        break
    case "GeometryCollection":
        for (var g = 0; geom.geometries && g < geom.geometries.length; ++g)
            traverseGeometry(geom.geometries[g], callback)
        break
    }
}

function geoJsonBounds(doc) {
    var bounds = emptyBounds()
    var features = doc && doc.features ? doc.features : []
    for (var i = 0; i < features.length; ++i)
        traverseGeometry(features[i].geometry, function (lon, lat) { extendBounds(bounds, lon, lat) })
    return bounds
}

function gpxBounds(points) {
    var bounds = emptyBounds()
    for (var i = 0; i < points.length; ++i)
        extendBounds(bounds, points[i].lon, points[i].lat)
    return bounds
}

// The fit of the bounds into a view: null when the view has no size or the bounds no extent.
function fitProjection(bounds, width, height) {
    if (!(width > 0) || !(height > 0))
        return null
    // Nothing loaded yet: the bounds are still inverted.
    if (bounds.minLon > bounds.maxLon || bounds.minLat > bounds.maxLat)
        return null
    var west = project(bounds.minLon, 0).x
    var east = project(bounds.maxLon, 0).x
    var south = project(0, bounds.minLat).y
    var north = project(0, bounds.maxLat).y
    var projectedWidth = east - west
    var projectedHeight = north - south
    if (projectedWidth === 0 || projectedHeight === 0 || !isFinite(projectedWidth)
            || !isFinite(projectedHeight))
        return null
    return {
        scale: 0.9 * Math.min(width / projectedWidth, height / projectedHeight),
        centerProjX: (west + east) / 2,
        centerProjY: (south + north) / 2
    }
}

function screenCoords(lon, lat, scale, centerProjX, centerProjY, width, height) {
    var p = project(lon, lat)
    return {
        x: (p.x - centerProjX) * scale + width / 2,
        y: (p.y - centerProjY) * -scale + height / 2
    }
}

// Which style colour strokes a feature of this name: "foreground", "primary", "good" or
// "borderAlt".
function strokeColorRole(name) {
    var text = name === undefined || name === null ? "" : String(name)
    if (text === "" || text === "undefined" || text === "null")
        return "foreground"
    var lower = text.toLowerCase()
    if (lower.indexOf("start") >= 0)
        return "primary"
    if (lower.indexOf("sector") >= 0)
        return "good"
    if (lower.indexOf("corner") >= 0 || lower.indexOf("straight") >= 0)
        return "borderAlt"
    return "foreground"
}

function featureName(feature) {
    var props = feature && feature.properties ? feature.properties : null
    if (!props)
        return ""
    var value = props.Name !== undefined && props.Name !== null ? props.Name : props.name
    return value === undefined || value === null ? "" : String(value).trim()
}

function waypointFill(name) {
    var text = String(name)
    if (text.indexOf("DANGER") >= 0)
        return "#FF4444"
    if (text.indexOf("CAUTION") >= 0)
        return "#FFD700"
    return "#00CC00"
}

// A track is always joined; waypoints only when asked; route points alone never.
function drawsConnectingLine(points, connectWaypoints) {
    var tracks = false, waypoints = false
    for (var i = 0; i < points.length; ++i) {
        if (points[i].type === "trackpoint")
            tracks = true
        else if (points[i].type === "waypoint")
            waypoints = true
    }
    if (waypoints)
        return !!connectWaypoints
    return tracks
}

// Sorted by the number of their descriptions when the first point has one (distance markers).
function orderedPoints(points) {
    if (points.length === 0 || !points[0].description)
        return points
    var keyed = points.map(function (p, i) {
        var n = parseInt(p.description)
        return { point: p, key: isNaN(n) ? 0 : n, index: i }
    })
    keyed.sort(function (a, b) { return a.key - b.key || a.index - b.index })
    return keyed.map(function (k) { return k.point })
}

// A file URL as the local path it names; other paths unchanged.
function fileUrlToPath(path, withDriveLetters) {
    var text = String(path)
    if (text.indexOf("file:///") !== 0)
        return text
    var rest = text.substring(8)
    if (withDriveLetters && /^[A-Za-z]:/.test(rest))
        return decodeURIComponent(rest)
    return decodeURIComponent("/" + rest)
}

// Whether a label box {x, y, w, h} would cover one already placed. Waypoints close together
// keep their markers but only the first of overlapping labels is written, so names stay readable.
function labelOverlaps(box, placed) {
    for (var i = 0; i < placed.length; ++i) {
        var p = placed[i]
        if (box.x < p.x + p.w && p.x < box.x + box.w && box.y < p.y + p.h && p.y < box.y + box.h)
            return true
    }
    return false
}
