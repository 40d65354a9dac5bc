import QtQuick
import QtTest
import "qrc:/modules/Zelkor/GaugePanel/GaugeRules.js" as Rules

TestCase {
    name: "GaugeRules"

    function test_contentBounds_data() {
        return [
            { tag: "empty list", gauges: [], expected: { x: 0, y: 0, width: 0, height: 0 } },
            { tag: "fallbacks", gauges: [{}], expected: { x: 100, y: 100, width: 260, height: 44 } },
            { tag: "union", gauges: [{ x: 10, y: 20, gaugeWidth: 100, gaugeHeight: 50 },
                                     { x: 200, y: 5, gaugeWidth: 40, gaugeHeight: 40 }],
              expected: { x: 10, y: 5, width: 230, height: 65 } },
            { tag: "left and top clamped", gauges: [{ x: -30, y: -10, gaugeWidth: 100, gaugeHeight: 50 }],
              expected: { x: 0, y: 0, width: 70, height: 40 } }
        ]
    }
    function test_contentBounds(data) {
        compare(Rules.contentBounds(data.gauges), data.expected)
    }

    function test_overflowAndScale_data() {
        var bounds = { x: 40, y: 40, width: 1160, height: 504 }
        return [
            { tag: "fits", bounds: { x: 0, y: 0, width: 100, height: 100 }, w: 100, h: 100, overflows: false, scale: 1 },
            { tag: "beyond the right edge", bounds: bounds, w: 588, h: 388, overflows: true,
              scale: Math.min(588 / 1176, 388 / 520) },
            { tag: "zero viewport never overflows", bounds: bounds, w: 0, h: 0, overflows: false, scale: 1 },
            { tag: "below the bottom", bounds: { x: 0, y: 300, width: 10, height: 10 }, w: 400, h: 305,
              overflows: true, scale: Math.min(400 / 26, 305 / 26) },
            { tag: "scale floor", bounds: { x: 0, y: 0, width: 1e6, height: 1e6 }, w: 10, h: 10,
              overflows: true, scale: 0.01 }
        ]
    }
    function test_overflowAndScale(data) {
        compare(Rules.overflows(data.bounds, data.w, data.h), data.overflows)
        if (data.overflows)
            fuzzyCompare(Rules.fitScale(data.bounds, data.w, data.h), data.scale, 1e-9)
    }

    function test_newGaugePosition_data() {
        return [
            { tag: "800 by 600", w: 800, h: 600, x: 270, y: 278 },
            { tag: "narrower than 276", w: 270, h: 600, x: 8, y: 278 },
            { tag: "tiny", w: 10, h: 10, x: 8, y: 8 }
        ]
    }
    function test_newGaugePosition(data) {
        compare(Rules.newGaugePosition(data.w, data.h), { x: data.x, y: data.y })
    }

    function test_fitted_data() {
        return [
            { tag: "no room", length: 50, max: 0, g: 16, expected: 0 },
            { tag: "rounded", length: 250, max: 800, g: 16, expected: 256 },
            { tag: "at least one cell", length: 3, max: 800, g: 16, expected: 16 },
            { tag: "floored into the room", length: 250, max: 200, g: 16, expected: 192 },
            { tag: "room below one cell", length: 250, max: 10, g: 16, expected: 10 }
        ]
    }
    function test_fitted(data) {
        compare(Rules.fitted(data.length, data.max, data.g), data.expected)
    }

    function test_alignToGrid_data() {
        return [
            { tag: "bar", gauge: { x: 21, y: 7, gaugeWidth: 250, gaugeHeight: 50 }, g: 16, w: 800, h: 600,
              expected: { x: 16, y: 0, gaugeWidth: 256, gaugeHeight: 48 } },
            { tag: "round keeps square", gauge: { gaugeType: "radial", x: 40, y: 40, gaugeWidth: 150, gaugeHeight: 170 },
              g: 32, w: 800, h: 600, expected: { x: 32, y: 32, gaugeWidth: 160, gaugeHeight: 160 } },
            { tag: "pushed back inside", gauge: { x: 790, y: 590, gaugeWidth: 100, gaugeHeight: 40 }, g: 16,
              w: 800, h: 600, expected: { x: 704, y: 552, gaugeWidth: 96, gaugeHeight: 48 } },
            { tag: "round in a small area", gauge: { gaugeType: "force", x: 0, y: 0, gaugeWidth: 400, gaugeHeight: 400 },
              g: 64, w: 300, h: 200, expected: { x: 0, y: 0, gaugeWidth: 192, gaugeHeight: 192 } }
        ]
    }
    function test_alignToGrid(data) {
        compare(Rules.alignToGrid(data.gauge, data.g, data.w, data.h), data.expected)
    }

    function test_dragAndResize_data() {
        return [
            { tag: "drop snaps", kind: "drop", x: 130, y: 120, g: 32, expected: { x: 128, y: 128 } },
            { tag: "drop without grid only clamps", kind: "drop", x: 900, y: -5, g: 0, expected: { x: 540, y: 0 } },
            { tag: "handle minimum", kind: "drag", w: 10, h: 5, round: false, expected: { width: 56, height: 28 } },
            { tag: "handle room", kind: "drag", w: 900, h: 900, round: false, expected: { width: 300, height: 200 } },
            { tag: "round handle square and at least 80", kind: "drag", w: 20, h: 60, round: true,
              expected: { width: 80, height: 80 } },
            { tag: "release snaps", kind: "release", w: 250, h: 50, round: false, g: 16,
              expected: { width: 256, height: 48 } },
            { tag: "release without grid rounds", kind: "release", w: 250.4, h: 49.6, round: false, g: 0,
              expected: { width: 250, height: 50 } }
        ]
    }
    function test_dragAndResize(data) {
        if (data.kind === "drop")
            compare(Rules.snapPosition(data.x, data.y, 260, 44, data.g, 800, 600), data.expected)
        else if (data.kind === "drag")
            compare(Rules.dragSize(data.w, data.h, data.round, 300, 200), data.expected)
        else
            compare(Rules.releaseSize(data.w, data.h, data.round, data.g, 800, 600), data.expected)
    }

    function test_bandColor_data() {
        var bands = [{ threshold: 0, color: "#00f06a" }, { threshold: 60, color: "#ffb300" },
                     { threshold: 80, color: "#ff3b30" }]
        return [
            { tag: "no bands", bands: [], value: 50, expected: "#1a5a3a" },
            { tag: "no value", bands: bands, value: NaN, expected: "#00f06a" },
            { tag: "just below the top band", bands: bands, value: 79.9, expected: "#ffb300" },
            { tag: "at a threshold", bands: bands, value: 80, expected: "#ff3b30" },
            { tag: "below every band", bands: bands, value: -5, expected: "#00f06a" },
            { tag: "unsorted list: last reached wins", bands: [{ threshold: 50, color: "#111111" },
                                                              { threshold: 10, color: "#222222" }],
              value: 60, expected: "#222222" }
        ]
    }
    function test_bandColor(data) {
        compare(Rules.bandColor(data.bands, data.value), data.expected)
    }

    function test_fillRatio_data() {
        return [
            { tag: "middle", value: 50, min: 0, max: 100, expected: 0.5 },
            { tag: "clamped high", value: 150, min: 0, max: 100, expected: 1 },
            { tag: "clamped low", value: -1, min: 0, max: 100, expected: 0 },
            { tag: "no value", value: NaN, min: 0, max: 100, expected: 0 },
            { tag: "empty range", value: 5, min: 5, max: 5, expected: 0 },
            { tag: "inverted range", value: 25, min: 100, max: 0, expected: 0.75 }
        ]
    }
    function test_fillRatio(data) {
        compare(Rules.fillRatio(data.value, data.min, data.max), data.expected)
    }

    function test_forceVector_data() {
        return [
            { tag: "clamped dot, magnitude unclamped", p: 3, s: 4, max: 2, ih: false, iv: false,
              h: 1, v: 1, magnitude: 2.5 },
            { tag: "inverted axes", p: 1, s: -1, max: 2, ih: true, iv: true, h: -0.5, v: 0.5,
              magnitude: Math.SQRT2 / 2 },
            { tag: "negative maximum uses its size", p: 1, s: 0, max: -4, ih: false, iv: false,
              h: 0.25, v: 0, magnitude: 0.25 },
            { tag: "range floor", p: 0.001, s: 0, max: 0, ih: false, iv: false, h: 1, v: 0, magnitude: 1 }
        ]
    }
    function test_forceVector(data) {
        var f = Rules.forceVector(data.p, data.s, data.max, data.ih, data.iv)
        verify(f.valid)
        fuzzyCompare(f.horizontal, data.h, 1e-9)
        fuzzyCompare(f.vertical, data.v, 1e-9)
        fuzzyCompare(f.magnitude, data.magnitude, 1e-9)
        verify(!Rules.forceVector(NaN, 1, 2, false, false).valid)
    }

    function test_steeringAndArc() {
        compare(Rules.steeringAngle(10, true, 5), -5)
        compare(Rules.steeringAngle(NaN, false, 5), 0)
        var clockwise = Rules.radialArc(-135, 135, 0.5)
        verify(!clockwise.anticlockwise)
        fuzzyCompare(clockwise.valueEnd, -Math.PI / 2, 1e-9)
        var counter = Rules.radialArc(135, -135, 1)
        verify(counter.anticlockwise)
        fuzzyCompare(counter.valueEnd, counter.trackEnd, 1e-9)
    }

    function test_bandEdits() {
        var bands = [{ threshold: 0, color: "#00f06a" }, { threshold: 60, color: "#ffb300" },
                     { threshold: 80, color: "#ff3b30" }]
        var moved = Rules.withThreshold(bands, 0, 70)
        compare(moved.map(b => b.threshold), [60, 70, 80])
        compare(moved[1].color, "#00f06a")
        compare(bands[0].threshold, 0) // the input stays as it was
        compare(Rules.withAddedBand(bands)[3], { threshold: 90, color: "#aaaaaa" })
        compare(Rules.withAddedBand([])[0], { threshold: 50, color: "#aaaaaa" })
        compare(Rules.withoutBand(bands, 1).length, 2)
        compare(Rules.withoutBand([bands[0]], 0).length, 1)
        compare(Rules.withBandColor(bands, 2, "#123456")[2].color, "#123456")
    }

    function test_typeChange_data() {
        return [
            { tag: "force", type: "force", w: 260, h: 44,
              expected: { gaugeType: "force", gaugeWidth: 260, gaugeHeight: 260, minValue: -2, maxValue: 2 } },
            { tag: "force from small", type: "force", w: 100, h: 44,
              expected: { gaugeType: "force", gaugeWidth: 180, gaugeHeight: 180, minValue: -2, maxValue: 2 } },
            { tag: "radial", type: "radial", w: 100, h: 44,
              expected: { gaugeType: "radial", gaugeWidth: 140, gaugeHeight: 140 } },
            { tag: "value", type: "value", w: 300, h: 300,
              expected: { gaugeType: "value", gaugeWidth: 180, gaugeHeight: 100 } },
            { tag: "bar", type: "bar", w: 300, h: 300, expected: { gaugeType: "bar" } }
        ]
    }
    function test_typeChange(data) {
        compare(Rules.typeChange(data.type, data.w, data.h), data.expected)
    }
}
