import QtQuick
import QtTest
import "qrc:/modules/Zelkor/Misc/ConstantsConfigRules.js" as Rules

TestCase {
    name: "ConstantsConfigRules"

    function test_commitValue_data() {
        return [
            { tag: "decimal", text: "12.5", value: 12.5, valueStr: "", valueFirst: true },
            { tag: "blanks around a number", text: "  -3 ", value: -3, valueStr: "",
              valueFirst: true },
            { tag: "exponent", text: "1e3", value: 1000, valueStr: "", valueFirst: true },
            { tag: "hexadecimal as the script engine reads it", text: "0x10", value: 16,
              valueStr: "", valueFirst: true },
            { tag: "text", text: "abc", value: 0, valueStr: "abc", valueFirst: false },
            { tag: "text keeps inner blanks", text: " soft tyre ", value: 0, valueStr: "soft tyre",
              valueFirst: false },
            { tag: "cleared", text: "", value: 0, valueStr: "", valueFirst: true },
            { tag: "only blanks", text: "   ", value: 0, valueStr: "", valueFirst: true },
        ]
    }
    function test_commitValue(data) {
        const v = Rules.commitValue(data.text)
        compare(v.value, data.value)
        compare(v.valueStr, data.valueStr)
        compare(v.valueFirst, data.valueFirst)
    }

    function test_displayValue_data() {
        return [
            { tag: "number", value: 12.5, valueStr: "", shown: "12.5" },
            { tag: "text with value 0", value: 0, valueStr: "abc", shown: "abc" },
            { tag: "text with value missing", value: undefined, valueStr: "abc", shown: "abc" },
            { tag: "number wins over text", value: 4, valueStr: "abc", shown: "4" },
            { tag: "zero", value: 0, valueStr: "", shown: "0" },
            { tag: "nothing", value: undefined, valueStr: "", shown: "" },
        ]
    }
    function test_displayValue(data) {
        compare(Rules.displayValue(data.value, data.valueStr), data.shown)
    }

    function test_isAlreadyInSection_data() {
        return [
            { tag: "present", ids: [5, 6], id: 6, present: true },
            { tag: "absent", ids: [5, 6], id: 7, present: false },
            { tag: "no channel", ids: [0, 5], id: 0, present: false },
            { tag: "no section", ids: null, id: 5, present: false },
            { tag: "high bit as unsigned", ids: [2147483649], id: -2147483647, present: true },
        ]
    }
    function test_isAlreadyInSection(data) {
        compare(Rules.isAlreadyInSection(data.ids, data.id), data.present)
    }

    function test_moveTarget_data() {
        return [
            { tag: "down", from: 0, to: 2, count: 3, target: 2 },
            { tag: "past the end becomes the last", from: 0, to: 7, count: 3, target: 2 },
            { tag: "same index", from: 1, to: 1, count: 3, target: -1 },
            { tag: "negative", from: -1, to: 1, count: 3, target: -1 },
            { tag: "the only entry", from: 0, to: 1, count: 1, target: -1 },
            { tag: "the last past the end", from: 2, to: 3, count: 3, target: -1 },
        ]
    }
    function test_moveTarget(data) {
        compare(Rules.moveTarget(data.from, data.to, data.count), data.target)
    }

    function test_dropIndex_data() {
        return [
            { tag: "upper half from below", target: 1, upper: true, dragged: 3, index: 1 },
            { tag: "lower half from below", target: 1, upper: false, dragged: 3, index: 2 },
            { tag: "lower half from above", target: 2, upper: false, dragged: 0, index: 2 },
            { tag: "upper half from above", target: 2, upper: true, dragged: 0, index: 1 },
        ]
    }
    function test_dropIndex(data) {
        compare(Rules.dropIndex(data.target, data.upper, data.dragged), data.index)
    }

    function test_unitsText() {
        compare(Rules.unitsText(5, "kPa"), "kPa")
        compare(Rules.unitsText(5, ""), "\u2014")
        compare(Rules.unitsText(0, "kPa"), "\u2014")
    }

    function test_legacySection() {
        compare(Rules.legacySection(1, [{ channelId: 5, value: 2 }]), null)
        compare(Rules.legacySection(0, []), null)
        const s = Rules.legacySection(0, [{ channelId: 5, value: 2 }, { channelId: 0, value: 9 },
                                          { channelId: 6, valueStr: "hard" }])
        compare(s.name, "General")
        compare(s.entries.length, 2)
        compare(s.entries[0].channelId, 5)
        compare(s.entries[0].value, 2)
        verify(s.entries[0].valueStr === undefined)
        compare(s.entries[1].value, 0)
        compare(s.entries[1].valueStr, "hard")
    }
}
