import QtQuick
import QtTest
import "qrc:/modules/Zelkor/Shell/TrackRules.js" as Rules

TestCase {
    name: "TrackRules"

    function test_projection_data() {
        return [
            { tag: "origin", lon: 0, lat: 0, x: 0, y: 0 },
            { tag: "east", lon: 180, lat: 0, x: Math.PI, y: 0 },
            { tag: "45 north", lon: 0, lat: 45, x: 0, y: Math.log(Math.tan(Math.PI * 3 / 8)) },
            { tag: "south is negative", lon: -90, lat: -45, x: -Math.PI / 2, y: -Math.log(Math.tan(Math.PI * 3 / 8)) }
        ]
    }
    function test_projection(data) {
        var p = Rules.project(data.lon, data.lat)
        fuzzyCompare(p.x, data.x, 1e-12)
        fuzzyCompare(p.y, data.y, 1e-12)
    }

    function test_drawable_data() {
        return [
            { tag: "ordinary", lon: -1, lat: 52, expected: true },
            { tag: "north pole", lon: 0, lat: 90, expected: false },
            { tag: "beyond the south pole", lon: 0, lat: -91, expected: false },
            { tag: "not a number", lon: NaN, lat: 52, expected: false },
            { tag: "infinite", lon: 0, lat: Infinity, expected: false },
            { tag: "text", lon: "1", lat: 52, expected: false }
        ]
    }
    function test_drawable(data) {
        compare(Rules.isDrawable(data.lon, data.lat), data.expected)
    }

    function test_fit_data() {
        return [
            { tag: "square bounds in a wide view", bounds: { minLon: 0, maxLon: 1, minLat: 0, maxLat: 1 },
              w: 400, h: 200, fits: true },
            { tag: "single point", bounds: { minLon: 5, maxLon: 5, minLat: 45, maxLat: 45 }, w: 400, h: 200, fits: false },
            { tag: "nothing loaded", bounds: Rules.emptyBounds(), w: 400, h: 200, fits: false },
            { tag: "no size", bounds: { minLon: 0, maxLon: 1, minLat: 0, maxLat: 1 }, w: 0, h: 200, fits: false }
        ]
    }
    function test_fit(data) {
        var fit = Rules.fitProjection(data.bounds, data.w, data.h)
        compare(fit !== null, data.fits)
        if (!fit || data.tag !== "square bounds in a wide view")
            return
        var pw = Rules.degreesToRadians(1)
        var ph = Rules.project(0, 1).y
        fuzzyCompare(fit.scale, 0.9 * Math.min(400 / pw, 200 / ph), 1e-6)
        // North is up and the centre of the bounds is the centre of the view.
        var centre = Rules.screenCoords(0.5, 0.5, fit.scale, fit.centerProjX, fit.centerProjY, 400, 200)
        fuzzyCompare(centre.x, 200, 1e-6)
        var north = Rules.screenCoords(0.5, 1, fit.scale, fit.centerProjX, fit.centerProjY, 400, 200)
        var south = Rules.screenCoords(0.5, 0, fit.scale, fit.centerProjX, fit.centerProjY, 400, 200)
        verify(north.y < south.y)
        fuzzyCompare(north.y - south.y, -0.9 * 200, 1e-6)
    }

    function test_bounds() {
        var points = [{ lon: -1, lat: 52 }, { lon: 2, lat: 90 }, { lon: NaN, lat: 1 }, { lon: 1, lat: 51 }]
        compare(Rules.gpxBounds(points), { minLon: -1, maxLon: 1, minLat: 51, maxLat: 52 })
        var doc = { features: [
            { geometry: { type: "GeometryCollection", geometries: [
                { type: "Point", coordinates: [3, 4] },
                { type: "MultiPolygon", coordinates: [[[[0, 0], [1, 0], [1, 1], [0, 0]]]] }] } },
            { geometry: { type: "MultiPoint", coordinates: [[-2, 5]] } },
            { geometry: null }] }
        compare(Rules.geoJsonBounds(doc), { minLon: -2, maxLon: 3, minLat: 0, maxLat: 5 })
    }

    function test_strokeColor_data() {
        return [
            { tag: "empty", name: "", role: "foreground" },
            { tag: "undefined text", name: "undefined", role: "foreground" },
            { tag: "null", name: null, role: "foreground" },
            { tag: "sector any case", name: "SeCtOr 2", role: "good" },
            { tag: "start wins over sector", name: "Start sector", role: "primary" },
            { tag: "corner", name: "Corner 3", role: "borderAlt" },
            { tag: "straight", name: "Back straight", role: "borderAlt" },
            { tag: "other", name: "Pit lane", role: "foreground" }
        ]
    }
    function test_strokeColor(data) {
        compare(Rules.strokeColorRole(data.name), data.role)
    }

    function test_featureName_data() {
        return [
            { tag: "Name first", props: { Name: " A ", name: "b" }, expected: "A" },
            { tag: "null Name falls back", props: { Name: null, name: "b" }, expected: "b" },
            { tag: "number", props: { name: 12 }, expected: "12" },
            { tag: "none", props: {}, expected: "" },
            { tag: "no properties", props: null, expected: "" }
        ]
    }
    function test_featureName(data) {
        compare(Rules.featureName({ properties: data.props }), data.expected)
    }

    function test_waypointFill_data() {
        return [
            { tag: "danger", name: "DANGER rocks", fill: "#FF4444" },
            { tag: "danger before caution", name: "CAUTION DANGER", fill: "#FF4444" },
            { tag: "caution", name: "CAUTION", fill: "#FFD700" },
            { tag: "lower case caution is green", name: "caution", fill: "#00CC00" },
            { tag: "plain", name: "Start", fill: "#00CC00" }
        ]
    }
    function test_waypointFill(data) {
        compare(Rules.waypointFill(data.name), data.fill)
    }

    function test_connectingLine_data() {
        var t = { type: "trackpoint" }, w = { type: "waypoint" }, r = { type: "routepoint" }
        return [
            { tag: "tracks always", points: [t, t], connect: false, expected: true },
            { tag: "waypoints off", points: [w, w], connect: false, expected: false },
            { tag: "waypoints on", points: [w, w], connect: true, expected: true },
            { tag: "tracks and waypoints follow the setting", points: [t, w], connect: false, expected: false },
            { tag: "route points alone never", points: [r, r], connect: true, expected: false },
            { tag: "nothing", points: [], connect: true, expected: false }
        ]
    }
    function test_connectingLine(data) {
        compare(Rules.drawsConnectingLine(data.points, data.connect), data.expected)
    }

    function test_orderedPoints_data() {
        return [
            { tag: "distance markers", descs: ["100", "020", "x", "300"], expected: ["x", "020", "100", "300"] },
            { tag: "first without description keeps file order", descs: ["", "9", "1"], expected: ["", "9", "1"] },
            { tag: "equal keys keep file order", descs: ["5", "a", "b"], expected: ["a", "b", "5"] }
        ]
    }
    function test_orderedPoints(data) {
        var points = data.descs.map(d => ({ description: d }))
        compare(Rules.orderedPoints(points).map(p => p.description), data.expected)
    }

    function test_fileUrlToPath_data() {
        return [
            { tag: "unix file url", path: "file:///home/a/track.gpx", drives: false, expected: "/home/a/track.gpx" },
            { tag: "drive letter", path: "file:///C:/Tracks/a.gpx", drives: true, expected: "C:/Tracks/a.gpx" },
            { tag: "escaped", path: "file:///tmp/my%20track.gpx", drives: false, expected: "/tmp/my track.gpx" },
            { tag: "plain path", path: "/tmp/a.gpx", drives: false, expected: "/tmp/a.gpx" },
            { tag: "other scheme", path: "qrc:/a.gpx", drives: false, expected: "qrc:/a.gpx" }
        ]
    }
    function test_fileUrlToPath(data) {
        compare(Rules.fileUrlToPath(data.path, data.drives), data.expected)
    }

    function test_labelOverlaps_data() {
        const placed = [{ x: 10, y: 10, w: 40, h: 14 }]
        return [
            { tag: "same place", box: { x: 10, y: 10, w: 40, h: 14 }, placed: placed, expected: true },
            { tag: "partly over", box: { x: 45, y: 20, w: 40, h: 14 }, placed: placed, expected: true },
            { tag: "touching edge", box: { x: 50, y: 10, w: 40, h: 14 }, placed: placed, expected: false },
            { tag: "below", box: { x: 10, y: 24, w: 40, h: 14 }, placed: placed, expected: false },
            { tag: "none placed", box: { x: 10, y: 10, w: 40, h: 14 }, placed: [], expected: false },
        ]
    }
    function test_labelOverlaps(data) {
        compare(Rules.labelOverlaps(data.box, data.placed), data.expected)
    }
}
