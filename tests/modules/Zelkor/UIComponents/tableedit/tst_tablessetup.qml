import QtQuick
import QtTest
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Views

Item {
    id: top
    width: 1200
    height: 700
    readonly property string tablePath: "tableChannels.tableChannels[0].table"

    TablesSetup {
        id: setup
        anchors.fill: parent
        configPresenter: config
        catalogue: channelManager
        realtimeData: realtimeChannelData
        root: config.clientRoot
        type: 3
    }

    TestCase {
        name: "TablesSetup"
        when: windowShown

        // A 3 x 3 table, cell (r, c) = r * 10 + c, headers 0, 10, 20 and 0, 100, 200.
        function load(columnChannel, rowChannel) {
            const rows = [0, 1, 2].map(r => ({ columns: [0, 1, 2].map(c => r * 10 + c) }))
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: { tableChannels: [
                { name: "Fuel", outputChannelId: 16777425,
                  table: { columnCount: 3, rowCount: 3, columnHeaders: [0, 10, 20],
                           rowHeaders: [0, 100, 200], rows: rows,
                           columnChannelId: columnChannel, rowChannelId: rowChannel } }] } })))
            setup.list.selectedIndex = 0
            tryVerify(() => setup.tableEdit.rows === 3)
            setup.tableEdit.clearSelection()
        }
        function cell(r, c) {
            return Number(config.read(top.tablePath + ".rows[" + r + "].columns[" + c + "]", 3))
        }
        function edit() {
            return setup.tableEdit
        }
        function focusGrid() {
            findChild(edit(), "tableGrid").forceActiveFocus()
        }

        function test_add_table_on_an_empty_list() {
            verify(fixture.loadClientJson(JSON.stringify({ tableChannels: {} })))
            mouseClick(findChild(setup, "addTable"))
            compare(config.size("tableChannels.tableChannels", 3), 1)
            compare(String(config.read("tableChannels.tableChannels[0].name", 3)), "New Table")
            compare(Number(config.read(top.tablePath + ".columnCount", 3)), 1)
            compare(Number(config.read(top.tablePath + ".rowCount", 3)), 1)
        }

        function test_host_wiring() {
            load(16777360, 16777425)
            compare(edit().columnsTitle, "Drive Speed")
            compare(edit().rowsTitle, "Engine Power")
            compare(edit().columnHeaderDecPlaces, 1)
            compare(edit().valueDecPlaces, 2)
            compare(edit().cellWidth, 80)
            compare(edit().configType, 3)
            compare(edit().surfacePlot.captionY, "Engine Power")
            edit().cellEdited(1, 2, 42)
            compare(cell(1, 2), 42)
        }

        function test_axes_not_configured() {
            load(0, 0)
            verify(findChild(edit(), "axesNotConfigured").visible)
            load(16777360, 0)
            verify(!findChild(edit(), "axesNotConfigured").visible)
            verify(!findChild(edit(), "rowHeaders").visible)
            compare(edit().surfacePlot.captionY, "")
        }

        function test_selection_to_plot() {
            load(16777360, 16777425)
            edit().selectCell(1, 2)
            edit().addCell(3 - 1, 2)
            edit().setSelection([{ row: 1, col: 2 }, { row: 2, col: 1 }])
            compare([edit().surfacePlot.selX1, edit().surfacePlot.selX2,
                     edit().surfacePlot.selY1, edit().surfacePlot.selY2], [1, 3, 1, 3])
            edit().clearSelection()
            compare(edit().surfacePlot.selX1, -1)
        }

        function test_copy_then_paste_is_one_undo_step() {
            load(16777360, 16777425)
            edit().selectRect(0, 0, 1, 1)
            focusGrid()
            keyClick(Qt.Key_C, Qt.ControlModifier)
            compare(fixture.clipboardText(), "0,1\n10,11\n")
            edit().selectCell(1, 1)
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare([cell(1, 1), cell(1, 2), cell(2, 1), cell(2, 2)], [0, 1, 10, 11])
            fixture.undo()
            compare([cell(1, 1), cell(1, 2), cell(2, 1), cell(2, 2)], [11, 12, 21, 22])
        }

        function test_paste_clipped_to_the_table() {
            load(16777360, 16777425)
            fixture.setClipboardText("7,7,7\n7,7,7\n")
            edit().selectCell(2, 2)
            focusGrid()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(cell(2, 2), 7)
            compare(cell(1, 2), 12)
            compare(config.size(top.tablePath + ".rows", 3), 3)
            compare(config.size(top.tablePath + ".rows[2].columns", 3), 3)
        }

        function test_entry_box_data() {
            return [
                { tag: "percent", keys: [Qt.Key_5, Qt.Key_Percent], cell: 210 },
                { tag: "divide by 0", keys: [Qt.Key_0, Qt.Key_Slash], cell: 200 },
                { tag: "set", keys: [Qt.Key_1, Qt.Key_Period, Qt.Key_5, Qt.Key_Return], cell: 1.5 },
                { tag: "add", keys: [Qt.Key_2, Qt.Key_Plus], cell: 202 },
                { tag: "escape", keys: [Qt.Key_9, Qt.Key_Escape], cell: 200 },
            ]
        }
        function test_entry_box(data) {
            load(16777360, 16777425)
            edit().cellEdited(0, 0, 200)
            edit().selectCell(0, 0)
            focusGrid()
            for (const k of data.keys)
                keyClick(k, k === Qt.Key_Percent || k === Qt.Key_Plus ? Qt.ShiftModifier : Qt.NoModifier)
            fuzzyCompare(cell(0, 0), data.cell, 1e-9)
            verify(!edit().entryBox.visible)
        }

        function test_entry_box_swallows_other_keys() {
            load(16777360, 16777425)
            edit().selectCell(0, 0)
            focusGrid()
            keyClick(Qt.Key_4)
            verify(edit().entryBox.visible)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_I)
            compare(edit().latest.col, 0)
            compare(findChild(edit(), "entryText").text, "4")
            keyClick(Qt.Key_Escape)
            compare(cell(0, 1), 1)
        }

        function test_keys() {
            load(16777360, 16777425)
            edit().selectCell(0, 0)
            focusGrid()
            keyClick(Qt.Key_Right)
            compare([edit().latest.row, edit().latest.col], [0, 1])
            keyClick(Qt.Key_Down, Qt.ShiftModifier)
            compare(edit().selectedCells.length, 2)
            keyClick(Qt.Key_PageUp)
            fuzzyCompare(cell(0, 1), 1.1, 1e-9)
            fuzzyCompare(cell(1, 1), 11.1, 1e-9)
            keyClick(Qt.Key_PageDown, Qt.ShiftModifier)
            fuzzyCompare(cell(1, 1), 10.1, 1e-9)
            // Ctrl+Right on two cells of one row shifts both without losing the left one.
            edit().setSelection([{ row: 2, col: 0 }, { row: 2, col: 1 }])
            keyClick(Qt.Key_Right, Qt.ControlModifier)
            compare([cell(2, 0), cell(2, 1), cell(2, 2)], [20, 20, 21])
            compare(edit().selectedCells.map(c => c.col), [1, 2])
            keyClick(Qt.Key_Escape)
            compare(edit().selectedCells.length, 0)
        }

        function test_interpolation_keys() {
            load(16777360, 16777425)
            edit().cellEdited(0, 0, 0)
            edit().cellEdited(0, 2, 20)
            edit().cellEdited(2, 0, 40)
            edit().cellEdited(2, 2, 60)
            edit().selectRect(0, 0, 2, 2)
            focusGrid()
            keyClick(Qt.Key_I)
            compare(cell(1, 1), 30)
            compare(cell(0, 1), 10)
        }

        function test_live_operating_point() {
            load(16777360, 16777425)
            liveFeed.push(16777360, 15)
            liveFeed.push(16777425, 250)
            tryCompare(edit(), "activeColumn", 1)
            compare(edit().columnFraction, 0.5)
            compare(edit().activeRow, 1)
            compare(edit().rowFraction, 1)
            compare(edit().surfacePlot.activeX, 15)
            verify(findChild(edit(), "crosshair").visible)
            liveFeed.push(16777360, -3)
            tryCompare(edit(), "activeColumn", 0)
            compare(edit().columnFraction, 0)
        }

        function test_plot_drag_is_one_undo_step() {
            load(16777360, 16777425)
            const plot = edit().surfacePlot
            plot.cellValueDragStarted(1, 0)
            compare([edit().latest.row, edit().latest.col], [0, 1])
            for (let i = 0; i < 40; ++i)
                plot.cellValueDragged(1, 0, 0.5)
            plot.cellValueDragFinished(1, 0)
            compare(cell(0, 1), 21)
            fixture.undo()
            compare(cell(0, 1), 1)
        }

        function test_plot_clicks_select() {
            load(16777360, 16777425)
            edit().surfacePlot.cellClicked(2, 1)
            compare(edit().selectedCells, [{ row: 1, col: 2 }])
            edit().surfacePlot.cellRangeClicked(0, 0, 1, 2)
            compare(edit().selectedCells.length, 6)
        }
    }
}
