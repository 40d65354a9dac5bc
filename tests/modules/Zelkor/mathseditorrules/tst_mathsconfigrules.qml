import QtQuick
import QtTest
import "qrc:/modules/Zelkor/Misc/MathsConfigRules.js" as Rules

TestCase {
    name: "MathsConfigRules"

    function test_nextErrorChannelIndex_data() {
        return [
            { tag: "none used", used: [], expected: 1 },
            { tag: "zero is reserved", used: [0, 0], expected: 1 },
            { tag: "first gap", used: [1, 2, 4], expected: 3 },
            { tag: "unsorted", used: [3, 1, 2], expected: 4 },
            { tag: "duplicates", used: [1, 1, 2, 2], expected: 3 },
            { tag: "gap at one", used: [2, 3], expected: 1 },
        ]
    }
    function test_nextErrorChannelIndex(data) {
        compare(Rules.nextErrorChannelIndex(data.used), data.expected)
    }

    function test_variableNames_data() {
        return [
            { tag: "plain and derivative",
              inputs: [{ name: "rpm", generateDerivative: true }, { name: "tps" }],
              expected: ["rpm", "drpm", "tps"] },
            { tag: "unnamed inputs are left out",
              inputs: [{ name: "", generateDerivative: true }, { name: "gear" }],
              expected: ["gear"] },
            { tag: "no inputs", inputs: [], expected: [] },
        ]
    }
    function test_variableNames(data) {
        compare(Rules.variableNames(data.inputs), data.expected)
    }

    function test_isVariableName_data() {
        return [
            { tag: "letters", name: "rpm", ok: true },
            { tag: "underscore first", name: "_x1", ok: true },
            { tag: "digit first", name: "1x", ok: false },
            { tag: "point", name: "a.b", ok: false },
            { tag: "empty", name: "", ok: false },
        ]
    }
    function test_isVariableName(data) {
        compare(Rules.isVariableName(data.name), data.ok)
    }

    function test_completionWord_data() {
        return [
            { tag: "qualified name", text: "1 + math.Cl", cursor: 11, word: "math.Cl", start: 4 },
            { tag: "cursor inside", text: "rpm * 2", cursor: 2, word: "rp", start: 0 },
            { tag: "after an operator", text: "a+", cursor: 2, word: "", start: 2 },
            { tag: "after a bracket", text: "(tp", cursor: 3, word: "tp", start: 1 },
        ]
    }
    function test_completionWord(data) {
        const at = Rules.completionWord(data.text, data.cursor)
        compare(at.word, data.word)
        compare(at.start, data.start)
        compare(at.end, data.cursor)
    }

    readonly property var words: ["let", "timeDelta", "totalTime", "math.PI", "math.Pow(base, exp)",
                                  "math.Pow10(x)", "filter.Previous(value)", "math.Sin(x)"]
    function test_completionCandidates_data() {
        return [
            { tag: "builtins in list order, then variables", word: "math.Po",
              vars: ["math_power"], expected: ["math.Pow(base, exp)", "math.Pow10(x)"] },
            { tag: "ignores case", word: "TOT", vars: [], expected: ["totalTime"] },
            { tag: "variables follow", word: "ti", vars: ["timer1"],
              expected: ["timeDelta", "timer1"] },
            { tag: "the word itself is no candidate", word: "math.Pow", vars: [],
              expected: ["math.Pow10(x)"] },
            { tag: "a full variable name is no candidate", word: "rpm", vars: ["rpm", "rpmx"],
              expected: ["rpmx"] },
            { tag: "one character gives none", word: "t", vars: ["t2"], expected: [] },
            { tag: "nothing matches", word: "zz", vars: [], expected: [] },
        ]
    }
    function test_completionCandidates(data) {
        compare(Rules.completionCandidates(data.word, words, data.vars), data.expected)
    }

    function test_applyCompletion_data() {
        return [
            { tag: "call gets its bracket", text: "2 * math.Cl + 1", cursor: 11,
              entry: "math.Clamp(x, lo, hi)", result: "2 * math.Clamp( + 1", newCursor: 15 },
            { tag: "variable inserted whole", text: "rp", cursor: 2, entry: "rpm_front",
              result: "rpm_front", newCursor: 9 },
            { tag: "keyword", text: "to", cursor: 2, entry: "totalTime", result: "totalTime",
              newCursor: 9 },
        ]
    }
    function test_applyCompletion(data) {
        const r = Rules.applyCompletion(data.text, data.cursor, data.entry)
        compare(r.text, data.result)
        compare(r.cursor, data.newCursor)
    }

    function test_compileStatus_data() {
        return [
            { tag: "local OK", local: { "42": "Compile OK" }, out: 42, device: "x",
              kind: "ok", text: "Compile OK", error: false },
            { tag: "local error", local: { "42": "unknown name 'q' at 1:1" }, out: 42, device: "",
              kind: "local", text: "Compile error: unknown name 'q' at 1:1", error: true },
            { tag: "not yet compiled while others are", local: { "7": "Compile OK" }, out: 42,
              device: "device says", kind: "none", text: "", error: false },
            { tag: "empty map falls back to the device", local: {}, out: 42, device: "bad token",
              kind: "device", text: "Compiler Output [3]: bad token", error: true },
            { tag: "device OK", local: {}, out: 42, device: "Compile OK", kind: "ok",
              text: "Compile OK", error: false },
            { tag: "nothing from the device", local: {}, out: 42, device: "", kind: "none",
              text: "", error: false },
            { tag: "identifier with bit 31 set as unsigned decimal",
              local: { "2147483649": "Compile OK" }, out: -2147483647, device: "", kind: "ok",
              text: "Compile OK", error: false },
        ]
    }
    function test_compileStatus(data) {
        const s = Rules.compileStatus(data.local, data.out, data.device, 3)
        compare(s.kind, data.kind)
        compare(s.text, data.text)
        compare(s.error, data.error)
    }

    function test_timePlot_data() {
        return [
            { tag: "no inputs hides it", show: true, inputs: [], shown: false },
            { tag: "one input", show: true, inputs: [5], shown: true },
            { tag: "four inputs", show: true, inputs: [5, 6, 7, 8], shown: true },
            { tag: "five inputs hide it", show: true, inputs: [5, 6, 7, 8, 9], shown: false },
            { tag: "switched off", show: false, inputs: [5], shown: false },
        ]
    }
    function test_timePlot(data) {
        compare(Rules.timePlotShown(data.show, data.inputs.length), data.shown)
        const ids = Rules.timePlotIds(100, data.inputs)
        compare(ids.length, 8)
        compare(ids[0], 100)
        for (let i = 0; i < Math.min(7, data.inputs.length); ++i)
            compare(ids[i + 1], data.inputs[i])
        for (let i = data.inputs.length + 1; i < 8; ++i)
            compare(ids[i], 0)
    }

    function test_enumLookupEntries() {
        const names = { 10: "Gear", 11: "Speed", 12: "Mode" }
        const entries = Rules.enumLookupEntries(
            [{ name: "g", channelId: 10 }, { name: "v", channelId: 11 }, { name: "", channelId: 12 },
             { name: "none", channelId: 0 }],
            id => id === 10 || id === 12, id => names[id])
        compare(entries.length, 2)
        compare(entries[0].label, "g \u2014 Gear")
        compare(entries[0].channelId, 10)
        compare(entries[1].label, "Mode \u2014 Mode")
    }

    function test_liveCommit_data() {
        return [
            { tag: "focused typing on the same expression is kept", focus: true, text: "a+",
              bound: "p[0]", model: "p[0]", takes: false },
            { tag: "without focus the model wins", focus: false, text: "a+", bound: "p[0]",
              model: "p[0]", takes: true },
            { tag: "an empty editor takes the model", focus: true, text: "", bound: "p[0]",
              model: "p[0]", takes: true },
            { tag: "another expression takes the model", focus: true, text: "a+", bound: "p[0]",
              model: "p[1]", takes: true },
        ]
    }
    function test_liveCommit(data) {
        compare(Rules.editorTakesModelText(data.focus, data.text, data.bound, data.model),
                data.takes)
    }

    function test_compileErrorChannelId_data() {
        return [
            { tag: "index 1 kept", base: 0x01010BB8, index: 1, id: 0x01010BB8 },
            { tag: "index replaced", base: 0x01010BB8, index: 7, id: 0x01070BB8 },
            { tag: "high bits stay unsigned", base: 0x81010BB8, index: 2, id: 0x81020BB8 },
        ]
    }
    function test_compileErrorChannelId(data) {
        compare(Rules.compileErrorChannelId(data.base, data.index), data.id)
    }

    function test_commitPath() {
        compare(Rules.commitPath(""), "")
        compare(Rules.commitPath("math.groups[0].expressions[1]"),
                "math.groups[0].expressions[1].expression")
    }

    function test_inputCountNames() {
        compare(Rules.inputCountNames.length, 17)
        compare(Rules.inputCountNames[0], "None")
        compare(Rules.inputCountNames[16], "Sixteen")
    }
}
