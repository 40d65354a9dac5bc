import QtQuick
import QtTest
import "qrc:/modules/Zelkor/UIComponents/TableAxisRules.js" as Rules

TestCase {
    name: "TableAxisRules"

    function test_addValue_data() {
        return [
            { tag: "0 10 20", values: [0, 10, 20], value: 30 },
            { tag: "step at least 1", values: [0, 0.5], value: 1.5 },
            { tag: "one breakpoint", values: [5], value: 6 },
            { tag: "none", values: [], value: 1 },
        ]
    }
    function test_addValue(data) {
        compare(Rules.addValue(data.values), data.value)
    }

    function test_insertValue() {
        compare(Rules.insertValue([0, 10, 20], 2), 15)
        compare(Rules.insertValue([0, 10, 20], 0), -0.5)
    }

    function test_survivors() {
        compare(Rules.survivors([1, 2, 3, 4], [0, 1, 2, 3]), [1])
        compare(Rules.survivors([1, 2, 3, 4], [1, 3]), [1, 3])
        compare(Rules.survivors([9], [0]), null)
    }

    function test_generateValues_data() {
        return [
            { tag: "0 7 20", start: 0, step: 7, max: 20, values: [0, 7, 14] },
            { tag: "0 250 1000", start: 0, step: 250, max: 1000, values: [0, 250, 500, 750, 1000] },
            { tag: "capped", start: 0, step: 0.01, max: 10, count: 256 },
            { tag: "huge count capped before it is an integer", start: 0, step: 1e-300, max: 1e300,
              count: 256 },
            { tag: "step 0", start: 0, step: 0, max: 10, values: null },
            { tag: "max below start", start: 5, step: 1, max: 1, values: null },
        ]
    }
    function test_generateValues(data) {
        const out = Rules.generateValues(data.start, data.step, data.max, 256)
        if (data.count !== undefined)
            compare(out.length, data.count)
        else
            compare(out, data.values)
    }

    function test_paste_data() {
        return [
            { tag: "grows and drops words", count: 2, start: 1, text: "1000 2000; 3000,x",
              newCount: 4, selection: [1, 2, 3] },
            { tag: "grows only to the maximum", count: 2, start: 1, text: "1 2 3 4 5 6",
              newCount: 5, selection: [1, 2, 3, 4] },
            { tag: "fits", count: 4, start: 0, text: "7,8", newCount: 4, selection: [0, 1] },
        ]
    }
    function test_paste(data) {
        const plan = Rules.pastePlan(data.count, data.start, Rules.pasteNumbers(data.text), 5)
        compare(plan.count, data.newCount)
        compare(plan.selection, data.selection)
        for (const w of plan.writes)
            verify(w.index < plan.count)
    }

    function test_countText_and_clicks() {
        compare(Rules.countText(1), "1 cell")
        compare(Rules.countText(3), "3 cells")
        compare(Rules.clickSelection([2], 5, false, true), [2, 3, 4, 5])
        compare(Rules.clickSelection([2, 4], 4, true, false), [2])
        compare(Rules.clickSelection([2], 1, false, false), [1])
    }
}
