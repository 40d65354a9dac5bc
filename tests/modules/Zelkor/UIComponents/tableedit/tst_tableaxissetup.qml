import QtQuick
import QtTest
import Zelkor 1.0
import Zelkor.UIComponents

Item {
    id: top
    width: 800
    height: 400
    readonly property string tablePath: "tableChannels.tableChannels[0].table"

    ConfigTableModel {
        id: table
        root: config.clientRoot
        path: top.tablePath
    }
    ZkTableAxesSetup {
        id: axes
        anchors.fill: parent
        model: table
        configuration: config
        channelCatalogue: channelManager
        configRoot: config.clientRoot
        configType: 3
    }
    SignalSpy {
        id: setupChanged
        target: axes
        signalName: "tableSetupChanged"
    }

    TestCase {
        name: "ZkTableAxisSetup"
        when: windowShown

        function load(columns, rows) {
            const cells = rows.map(() => ({ columns: columns.map(() => 0) }))
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: { tableChannels: [
                { name: "T", table: { columnCount: columns.length, rowCount: rows.length,
                                      columnHeaders: columns, rowHeaders: rows, rows: cells,
                                      columnChannelId: 16777360, rowChannelId: 16777425 } }] } })))
            axes.xAxis.selection = []
            axes.yAxis.selection = []
            setupChanged.clear()
        }
        function headers(field) {
            const n = config.size(top.tablePath + "." + field, 3)
            const out = []
            for (let i = 0; i < n; ++i)
                out.push(Number(config.read(top.tablePath + "." + field + "[" + i + "]", 3)))
            return out
        }

        function test_add_data() {
            return [
                { tag: "0 10 20", values: [0, 10, 20], result: [0, 10, 20, 30] },
                { tag: "step at least 1", values: [0, 0.5], result: [0, 0.5, 1.5] },
                { tag: "one breakpoint", values: [5], result: [5, 6] },
            ]
        }
        function test_add(data) {
            load(data.values, [0])
            axes.xAxis.addCell()
            compare(headers("columnHeaders"), data.result)
            compare(Number(config.read(top.tablePath + ".columnCount", 3)), data.result.length)
            compare(axes.xAxis.selection, [data.values.length])
        }

        function test_insert_sorts() {
            load([0, 10, 20], [0])
            axes.xAxis.insertCell(2)
            compare(headers("columnHeaders"), [0, 10, 15, 20])
            axes.xAxis.insertCell(0)
            compare(headers("columnHeaders"), [-0.5, 0, 10, 15, 20])
        }

        function test_delete_keeps_one() {
            load([0, 10, 20, 30], [0])
            axes.xAxis.removeCells([0, 1, 2, 3])
            compare(headers("columnHeaders"), [0])
            axes.xAxis.removeCells([0])
            compare(headers("columnHeaders"), [0])
        }

        function test_generate_data() {
            return [
                { tag: "0 7 20", start: 0, step: 7, max: 20, count: 3, emits: 1 },
                { tag: "capped at 256", start: 0, step: 0.01, max: 10, count: 256, emits: 1 },
                { tag: "refused", start: 0, step: -1, max: 10, count: 1, emits: 0 },
            ]
        }
        function test_generate(data) {
            load([1, 2], [0])
            axes.yAxis.generateCells(data.start, data.step, data.max)
            compare(headers("rowHeaders").length, data.count)
            compare(config.size(top.tablePath + ".rows", 3), data.count)
            compare(setupChanged.count, data.emits)
        }

        function test_paste_with_the_keyboard() {
            load([1, 2], [0])
            axes.xAxis.selection = [1]
            fixture.setClipboardText("1000 2000; 3000,x")
            const tiles = findChild(axes.xAxis, "axisTiles")
            tiles.forceActiveFocus()
            keySequence(StandardKey.Paste)
            compare(headers("columnHeaders"), [1, 1000, 2000, 3000])
            compare(axes.xAxis.selection, [1, 2, 3])
        }

        function test_keys() {
            load([0, 10, 20], [0])
            const tiles = findChild(axes.xAxis, "axisTiles")
            axes.xAxis.selection = [1]
            tiles.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(axes.xAxis.selection, [2])
            keyClick(Qt.Key_Insert)
            compare(headers("columnHeaders"), [0, 10, 15, 20])
            axes.xAxis.selection = [0]
            keyClick(Qt.Key_Delete)
            compare(headers("columnHeaders"), [10, 15, 20])
            // Typing opens the editor on the tile; Enter writes and sorts.
            axes.xAxis.selection = [0]
            tiles.forceActiveFocus()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            compare(headers("columnHeaders"), [15, 20, 30])
        }

        function test_clear_and_no_channel() {
            load([0, 10, 20], [5, 6])
            axes.yAxis.channelPicked(0)
            compare(headers("rowHeaders"), [0])
            compare(setupChanged.count, 1)
            compare(findChild(axes.xAxis, "cellCount").text, "3 cells")
            compare(findChild(axes.yAxis, "cellCount").text, "1 cell")
            compare(findChild(axes.xAxis, "generateStep").text, "10.0")
        }
    }
}
