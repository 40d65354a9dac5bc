import QtQuick
import QtTest
import "qrc:/modules/Zelkor/UIComponents/TableEditRules.js" as Rules

TestCase {
    name: "TableEditRules"

    function test_activeBin_data() {
        return [
            { tag: "below the first", headers: [0, 10, 20], value: -5, index: 0, fraction: 0 },
            { tag: "at the last", headers: [0, 10, 20], value: 20, index: 1, fraction: 1 },
            { tag: "above the last", headers: [0, 10, 20], value: 99, index: 1, fraction: 1 },
            { tag: "inside", headers: [0, 10, 20], value: 15, index: 1, fraction: 0.5 },
            { tag: "on a breakpoint", headers: [0, 10, 20, 30], value: 10, index: 1, fraction: 0 },
            { tag: "not ascending", headers: [0, 20, 10], value: 15, index: 1, fraction: 0.5 },
            { tag: "one header", headers: [5], value: 7, index: 0, fraction: 0 },
            { tag: "equal headers", headers: [5, 5], value: 5, index: 0, fraction: 0 },
            { tag: "no headers", headers: [], value: 5, index: -1, fraction: 0 },
            { tag: "not a number", headers: [0, 1], value: NaN, index: -1, fraction: 0 },
        ]
    }
    function test_activeBin(data) {
        const bin = Rules.activeBin(data.headers, data.value)
        compare(bin.index, data.index)
        fuzzyCompare(bin.fraction, data.fraction, 1e-9)
        compare(isNaN(bin.value), data.index < 0)
    }

    // A 3 x 3 block with corners 0, 30 / 60, 90 over headers 0, 1, 2 (columns) and 0, 5, 10.
    function block(r, c) {
        const corners = { "0,0": 0, "0,2": 30, "2,0": 60, "2,2": 90 }
        const v = corners[r + "," + c]
        return v === undefined ? -1 : v
    }
    function test_interpolate_data() {
        return [
            { tag: "bilinear centre", mode: "bilinear", row: 1, col: 1, value: 45 },
            { tag: "bilinear edge", mode: "bilinear", row: 0, col: 1, value: 15 },
            { tag: "columns", mode: "columns", row: 1, col: 0, value: 30 },
            { tag: "rows", mode: "rows", row: 2, col: 1, value: 75 },
        ]
    }
    function test_interpolate(data) {
        const writes = Rules.interpolate(data.mode, { r0: 0, c0: 0, r1: 2, c1: 2 }, [0, 1, 2],
                                         [0, 5, 10], block)
        compare(writes.length, 9)
        const w = writes.find(w => w.row === data.row && w.col === data.col)
        fuzzyCompare(w.value, data.value, 1e-9)
    }
    function test_interpolate_equal_breakpoints_stay_finite() {
        const writes = Rules.interpolate("bilinear", { r0: 0, c0: 0, r1: 2, c1: 2 }, [4, 4, 4],
                                         [7, 7, 7], block)
        for (const w of writes)
            verify(isFinite(w.value), JSON.stringify(w))
        // Weight 0 on both axes: every cell takes the top-left corner.
        compare(writes[4].value, 0)
    }
    function test_interpolate_single_column_keeps_first_value() {
        const writes = Rules.interpolate("rows", { r0: 0, c0: 2, r1: 2, c1: 2 }, [0, 1, 2],
                                         [0, 5, 10], block)
        compare(writes.map(w => w.value), [30, -1, 90])
    }

    function test_copyText() {
        const values = [[1, 2], [3, 4]]
        compare(Rules.copyText({ r0: 0, c0: 0, r1: 1, c1: 1 }, (r, c) => values[r][c]),
                "1,2\n3,4\n")
        compare(Rules.copyText(null, (r, c) => 0), "")
    }

    function test_pasteWrites_data() {
        return [
            { tag: "a 2 x 2 block", text: "1,2\n3,4\n", row: 1, col: 1, count: 4 },
            { tag: "clipped at the table edge", text: "1,2,3\n4,5,6\n7,8,9\n", row: 2, col: 2,
              count: 4 },
            { tag: "empty lines and words skipped", text: "1,x\n\n,5\n", row: 0, col: 0,
              count: 2 },
            { tag: "windows line ends", text: "1,2\r\n3,4\r\n", row: 0, col: 0, count: 4 },
        ]
    }
    function test_pasteWrites(data) {
        const writes = Rules.pasteWrites(data.text, data.row, data.col, 4, 4)
        compare(writes.length, data.count)
        for (const w of writes)
            verify(w.row < 4 && w.col < 4 && !isNaN(w.value))
    }

    function test_applyEntry_data() {
        return [
            { tag: "set", op: "set", cell: 7, text: "5", result: 5 },
            { tag: "plus", op: "+", cell: 7, text: "5", result: 12 },
            { tag: "minus", op: "-", cell: 7, text: "5", result: 2 },
            { tag: "times", op: "*", cell: 7, text: "2", result: 14 },
            { tag: "divide", op: "/", cell: 7, text: "2", result: 3.5 },
            { tag: "divide by 0 leaves the cell", op: "/", cell: 7, text: "0", result: 7 },
            { tag: "percent", op: "%", cell: 200, text: "5", result: 210 },
            { tag: "not a number is 0", op: "set", cell: 7, text: "-", result: 0 },
        ]
    }
    function test_applyEntry(data) {
        fuzzyCompare(Rules.applyEntry(data.op, data.cell, data.text), data.result, 1e-9)
    }

    function test_entryText() {
        let t = ""
        for (const ch of ["-", "1", ".", "5", ".", "x", "-"])
            t = Rules.entryText(t, ch)
        compare(t, "-1.5")
    }

    function test_shiftWrites_data() {
        return [
            { tag: "right", dr: 0, dc: 1, writes: "0,3=b 0,2=a" },
            { tag: "left", dr: 0, dc: -1, writes: "0,0=a 0,1=b" },
            { tag: "down off the edge", dr: 1, dc: 0, writes: "" },
        ]
    }
    function test_shiftWrites(data) {
        const cells = [{ row: 0, col: 1 }, { row: 0, col: 2 }]
        const names = { "0,1": "a", "0,2": "b" }
        const writes = Rules.shiftWrites(cells, data.dr, data.dc, data.tag === "down off the edge"
                                         ? 1 : 3, 4, (r, c) => names[r + "," + c])
        compare(writes.map(w => w.row + "," + w.col + "=" + w.value).join(" "), data.writes)
    }

    function test_grow_and_plot_selection() {
        const g = Rules.grow({ r0: 1, c0: 1, r1: 1, c1: 1 }, 0, 1, 3, 2)
        compare([g.r0, g.c0, g.r1, g.c1], [1, 1, 1, 1])
        const s = Rules.plotSelection([{ row: 1, col: 2 }, { row: 3, col: 4 }])
        compare([s.x1, s.x2, s.y1, s.y2], [2, 5, 1, 4])
        const none = Rules.plotSelection([])
        compare([none.x1, none.x2, none.y1, none.y2], [-1, -1, -1, -1])
    }
}
