import QtQuick
import QtTest
import Zelkor 1.0
import Zelkor.Misc

Item {
    id: top
    width: 300
    height: 300

    ConfigListModel {
        id: tables
        root: config.clientRoot
        path: "tableChannels.tableChannels"
    }
    DragDropItemList {
        id: list
        configPresenter: config
        anchors.fill: parent
        listModel: tables
        configType: 3
    }

    TestCase {
        name: "DragDropItemList"
        when: windowShown

        function load(names) {
            const channels = names.map(n => ({ name: n }))
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: { tableChannels: channels } })))
            list.currentIndex = -1
        }
        function names() {
            const n = config.size("tableChannels.tableChannels", 3)
            let out = []
            for (let i = 0; i < n; ++i)
                out.push(String(config.read("tableChannels.tableChannels[" + i + "].name", 3)))
            return out
        }

        function init() {
            load(["A", "B", "C"])
        }

        function test_labels_and_selection() {
            compare(list.count, 3)
            const label = findChild(list.itemAtIndex(1), "dragDropLabel")
            compare(label.text, "B")
            mouseClick(list, 20, list.rowHeight * 2 + 5)
            compare(list.selectedIndex, 2)
            compare(list.selectedPath, "tableChannels.tableChannels[2]")
        }

        function test_commands_data() {
            return [
                { tag: "delete", ops: [["delete", 1]], names: ["A", "C"] },
                { tag: "copy then paste after the last", ops: [["copy", 0], ["paste", 2]],
                  names: ["A", "B", "C", "A"] },
                { tag: "cut then paste", ops: [["cut", 0], ["paste", 1]], names: ["B", "C", "A"] },
                { tag: "move down", ops: [["move", 0, 2]], names: ["B", "C", "A"] },
                { tag: "move up", ops: [["move", 2, 0]], names: ["C", "A", "B"] },
                { tag: "out of range does nothing", ops: [["delete", 7], ["copy", -1]],
                  names: ["A", "B", "C"] },
            ]
        }
        function test_commands(data) {
            for (const op of data.ops) {
                if (op[0] === "delete") list.deleteItem(op[1])
                else if (op[0] === "copy") list.copyItem(op[1])
                else if (op[0] === "cut") list.cutItem(op[1])
                else if (op[0] === "paste") list.pasteAt(op[1])
                else if (op[0] === "move") list.itemMoved(op[1], op[2])
            }
            compare(names(), data.names)
        }

        function test_drag_reorders() {
            const h = list.rowHeight
            mousePress(list, 20, h / 2)
            for (let y = h / 2; y <= h * 2.75; y += 6)
                mouseMove(list, 20, y)
            mouseMove(list, 20, h * 2.75)
            mouseRelease(list, 20, h * 2.75)
            compare(names(), ["B", "C", "A"])
        }

        // A real press, moves and release: the entry lands before the one it is dropped on when
        // on that entry's upper half, after it on the lower half.
        function test_drop_half_data() {
            return [
                { tag: "down onto the upper half", from: 0, onto: 2.25,
                  names: ["B", "A", "C", "D"] },
                { tag: "down onto the lower half", from: 0, onto: 2.75,
                  names: ["B", "C", "A", "D"] },
                { tag: "down onto the next entry's upper half", from: 1, onto: 2.25,
                  names: ["A", "B", "C", "D"] },
                { tag: "up onto the upper half", from: 3, onto: 1.25,
                  names: ["A", "D", "B", "C"] },
                { tag: "up onto the lower half", from: 3, onto: 1.75,
                  names: ["A", "B", "D", "C"] },
                { tag: "up onto the first entry's upper half", from: 2, onto: 0.2,
                  names: ["C", "A", "B", "D"] },
                { tag: "down onto the last entry's lower half", from: 1, onto: 3.8,
                  names: ["A", "C", "D", "B"] },
                { tag: "onto its own lower half", from: 1, onto: 1.8,
                  names: ["A", "B", "C", "D"] },
                { tag: "below the last entry", from: 1, onto: 5.5,
                  names: ["A", "B", "C", "D"] },
            ]
        }
        function test_drop_half(data) {
            load(["A", "B", "C", "D"])
            const h = list.rowHeight
            const start = (data.from + 0.5) * h
            const end = data.onto * h
            const step = end > start ? 5 : -5
            mousePress(list, 20, start)
            for (let y = start; step > 0 ? y < end : y > end; y += step)
                mouseMove(list, 20, y)
            mouseMove(list, 20, end)
            mouseRelease(list, 20, end)
            compare(names(), data.names)
        }

        function test_paste_here_on_empty_list() {
            list.copyItem(1)
            load([])
            compare(list.count, 0)
            list.pasteAt(-1)
            compare(names(), ["B"])
        }
    }
}
