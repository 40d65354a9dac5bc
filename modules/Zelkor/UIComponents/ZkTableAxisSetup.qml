pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.Presenter
import Zelkor.UIComponents
import "TableAxisRules.js" as Rules

// One axis of a table: its channel and its breakpoints (add, insert, delete, clear, generate,
// paste, type), kept sorted. Edits go through `config.modify` on `configRoot` / `configType`; only
// the `path` of `model` is used.
Item {
    id: setup
    enum TableAxis { AxisX = 0, AxisY = 1 }
    property var model
    property int axis: ZkTableAxisSetup.AxisX
    property int maxCellsX: 256
    property int maxCellsY: 256
    required property ConfigurationPresenter configuration
    // The channel catalogue (the application's channelManager); none leaves the list empty.
    property var channelCatalogue: null
    property var configRoot: configuration.root
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    property int cellWidth: 72
    property int cellHeight: 28
    property int headerHeight: 20
    property var selection: []
    readonly property string tablePath: model && model.path !== undefined ? String(model.path) : ""
    readonly property int maxCells: axis === ZkTableAxisSetup.AxisX ? maxCellsX : maxCellsY
    readonly property string channelField: axis === ZkTableAxisSetup.AxisX ? "columnChannelId"
                                                                           : "rowChannelId"
    readonly property string headersPath: tablePath + (axis === ZkTableAxisSetup.AxisX
                                                       ? ".columnHeaders" : ".rowHeaders")
    readonly property bool valid: tableModel.valid
    property int count: 0
    property int revision: 0
    readonly property int decPlaces: {
        const id = picker.modelId
        const channels = setup.channelCatalogue
        if (!channels || !id)
            return 0
        const d = Number(channels.decPlaces ? channels.decPlaces(id) : 0)
        return isNaN(d) ? 0 : d
    }
    signal tableSetupChanged()

    // ConfigurationCommand.Cmd numbers.
    readonly property int cmdEdit: 3
    readonly property int cmdTableResize: 9
    readonly property int cmdSortColumns: 10
    readonly property int cmdSortRows: 11

    function values() {
        const out = []
        for (let i = 0; i < count; ++i)
            out.push(Number(axisModel.headerValue(i)))
        return out
    }
    function refresh() {
        count = axisModel.valid ? axisModel.columnCount() : 0
        revision += 1
        refreshGenerateFields()
    }
    function writeValue(i, value) {
        if (!tableModel.valid)
            return
        setup.configuration.modify(setup, cmdEdit, headersPath + "[" + i + "]", value, configType)
    }
    function resize(n) {
        if (!tableModel.valid)
            return
        const size = axis === ZkTableAxisSetup.AxisX ? Qt.size(n, -1) : Qt.size(-1, n)
        setup.configuration.modify(setup, cmdTableResize, tablePath, size, configType)
    }
    function sort() {
        if (!tableModel.valid)
            return
        setup.configuration.modify(setup, axis === ZkTableAxisSetup.AxisX ? cmdSortColumns : cmdSortRows,
                      tablePath, undefined, configType)
    }
    function addCell() {
        const v = values()
        if (!tableModel.valid || v.length >= maxCells)
            return
        const value = Rules.addValue(v)
        const n = v.length
        resize(n + 1)
        writeValue(n, value)
        refresh()
        selection = [n]
    }
    function insertCell(atIndex) {
        const v = values()
        if (!tableModel.valid || atIndex < 0 || atIndex >= v.length || v.length >= maxCells)
            return
        const value = Rules.insertValue(v, atIndex)
        resize(v.length + 1)
        writeValue(v.length, value)
        sort()
        selection = []
    }
    function removeCells(indices) {
        const kept = Rules.survivors(values(), indices)
        if (!tableModel.valid || !kept)
            return
        for (let i = 0; i < kept.length; ++i)
            writeValue(i, kept[i])
        resize(kept.length)
        selection = []
    }
    function generateCells(start, step, max) {
        const generated = Rules.generateValues(start, step, max, maxCells)
        if (!tableModel.valid || !generated)
            return
        resize(generated.length)
        for (let i = 0; i < generated.length; ++i)
            writeValue(i, generated[i])
        selection = []
        tableSetupChanged()
    }
    function clearCells() {
        if (!tableModel.valid)
            return
        resize(1)
        writeValue(0, 0)
        selection = []
    }
    function channelPicked(value) {
        if (Number(value) === 0)
            clearCells()
        tableSetupChanged()
    }
    function paste(text) {
        const numbers = Rules.pasteNumbers(text)
        if (!tableModel.valid || numbers.length === 0)
            return
        const start = selection.length > 0 ? selection[0] : 0
        const plan = Rules.pastePlan(count, start, numbers, maxCells)
        if (plan.count !== count)
            resize(plan.count)
        for (const w of plan.writes)
            writeValue(w.index, w.value)
        sort()
        selection = plan.selection
    }
    function formatValue(value) {
        return Number(value).toFixed(decPlaces)
    }
    function refreshGenerateFields() {
        const v = values()
        startField.text = v.length > 0 ? formatValue(v[0]) : "0"
        stepField.text = v.length > 1 ? formatValue(v[1] - v[0]) : "10"
        maxField.text = v.length > 0 ? formatValue(v[v.length - 1]) : "100"
    }
    function tileClicked(i, modifiers) {
        selection = Rules.clickSelection(selection, i, modifiers & Qt.ControlModifier,
                                         modifiers & Qt.ShiftModifier)
        tiles.forceActiveFocus()
    }
    // The inline editor on tile i, starting from text (or the value, all selected).
    function openEditor(i, text) {
        if (i < 0 || i >= count)
            return
        editor.index = i
        editor.text = text !== undefined ? text : formatValue(axisModel.headerValue(i))
        editor.visible = true
        editor.forceActiveFocus()
        if (text === undefined)
            editor.selectAll()
        else
            editor.cursorPosition = editor.text.length
    }
    function commitEditor(move) {
        if (!editor.visible)
            return
        const i = editor.index
        const value = Rules.toNumber(editor.text)
        editor.visible = false
        if (!isNaN(value)) {
            writeValue(i, value)
            sort()
        }
        if (move !== 0) {
            const next = i + move
            if (next >= 0 && next < count) {
                selection = [next]
                openEditor(next)
                return
            }
        }
        tiles.forceActiveFocus()
    }

    implicitWidth: 640
    implicitHeight: column.implicitHeight

    ConfigTableModel {
        id: tableModel
        root: setup.configRoot
        path: setup.tablePath
    }
    ConfigTableAxisModel {
        id: axisModel
        root: setup.configRoot
        path: setup.tablePath
        axis: setup.axis
        onModelReset: setup.refresh()
        onDataChanged: setup.refresh()
        onLayoutChanged: setup.refresh()
        onRowsInserted: setup.refresh()
        onRowsRemoved: setup.refresh()
        onColumnsInserted: setup.refresh()
        onColumnsRemoved: setup.refresh()
        onHeaderDataChanged: setup.refresh()
        onValidChanged: setup.refresh()
    }
    ZkClipboard {
        id: clipboard
    }
    onModelChanged: refresh()
    Component.onCompleted: refresh()

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "axisTitle"
            text: setup.axis === ZkTableAxisSetup.AxisX ? qsTr("X Axis") : qsTr("Y Axis")
            font.bold: true
        }
        ConfigChannelPicker {
            id: picker
            objectName: "axisChannel"
            Layout.fillWidth: true
            configuration: setup.configuration
            channelCatalogue: setup.channelCatalogue
            root: setup.configRoot
            path: setup.tablePath
            idName: setup.channelField
            configType: setup.configType
            label: qsTr("Channel")
            onValueChanged: (value) => setup.channelPicked(value)
        }
        RowLayout {
            enabled: axisModel.valid
            spacing: Style.dimensionSpacing
            ZkButton {
                objectName: "addCell"
                text: qsTr("Add")
                enabled: setup.count < setup.maxCells
                onClicked: setup.addCell()
            }
            ZkButton {
                objectName: "insertCell"
                text: qsTr("Insert")
                enabled: setup.selection.length === 1
                onClicked: setup.insertCell(setup.selection[0])
            }
            ZkButton {
                objectName: "deleteCells"
                text: qsTr("Delete")
                enabled: setup.selection.length > 0
                onClicked: setup.removeCells(setup.selection)
            }
            ZkText {
                objectName: "cellCount"
                text: Rules.countText(setup.count)
                color: Style.colorForegroundDisabled
            }
            ZkButton {
                objectName: "clearCells"
                text: qsTr("Clear")
                onClicked: setup.clearCells()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: setup.headerHeight + setup.cellHeight + 12

            ZkText {
                objectName: "noCells"
                anchors.centerIn: parent
                visible: setup.count === 0
                text: qsTr("No cells \u2014 use Add or Generate below")
            }
            ListView {
                id: tiles
                objectName: "axisTiles"
                anchors.fill: parent
                orientation: ListView.Horizontal
                clip: true
                focus: true
                model: setup.count
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: ZkScrollBar {}
                delegate: Rectangle {
                    id: tile
                    required property int index
                    readonly property bool selected: setup.selection.indexOf(index) >= 0
                    objectName: "axisTile" + index
                    width: setup.cellWidth
                    height: setup.headerHeight + setup.cellHeight
                    color: selected ? Qt.rgba(0, 0.5, 1, 0.25) : Style.colorControl
                    border.width: selected ? 2 : 1
                    border.color: selected ? Style.colorPrimary : Style.colorBorderAlt
                    ZkText {
                        y: 2
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.index + 1
                        font.pixelSize: Style.fontSizeNotePx
                        color: Style.colorForegroundDisabled
                    }
                    ZkText {
                        objectName: "tileValue"
                        y: setup.headerHeight
                        width: parent.width
                        height: setup.cellHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: setup.revision >= 0
                              ? setup.formatValue(axisModel.headerValue(tile.index)) : ""
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: (mouse) => setup.tileClicked(tile.index, mouse.modifiers)
                        onDoubleClicked: {
                            setup.selection = [tile.index]
                            setup.openEditor(tile.index)
                        }
                    }
                }
                Keys.onPressed: (event) => {
                    if (setup.count === 0) {
                        event.accepted = false
                        return
                    }
                    const last = setup.selection.length > 0
                        ? setup.selection[setup.selection.length - 1] : -1
                    const ch = event.text
                    if (event.matches(StandardKey.Paste)) {
                        setup.paste(clipboard.text())
                    } else if (event.key === Qt.Key_Left && last > 0) {
                        setup.selection = [last - 1]
                    } else if (event.key === Qt.Key_Right && last >= 0 && last < setup.count - 1) {
                        setup.selection = [last + 1]
                    } else if (event.key === Qt.Key_Delete && setup.selection.length > 0) {
                        setup.removeCells(setup.selection)
                    } else if (event.key === Qt.Key_Insert && setup.selection.length === 1) {
                        setup.insertCell(setup.selection[0])
                    } else if (last >= 0 && ch.length === 1 && "0123456789-.".indexOf(ch) >= 0) {
                        setup.openEditor(last, ch)
                    } else {
                        event.accepted = false
                        return
                    }
                    event.accepted = true
                }
            }
            TextField {
                id: editor
                objectName: "axisEditor"
                property int index: -1
                visible: false
                x: index * (setup.cellWidth + tiles.spacing) - tiles.contentX
                y: setup.headerHeight
                width: setup.cellWidth
                height: setup.cellHeight
                color: Style.colorForeground
                font.pixelSize: Style.fontSizeNormalPx
                horizontalAlignment: Text.AlignHCenter
                background: Rectangle {
                    color: Style.colorBackground
                    border.color: Style.colorPrimary
                }
                Keys.onReturnPressed: setup.commitEditor(0)
                Keys.onEnterPressed: setup.commitEditor(0)
                Keys.onTabPressed: setup.commitEditor(1)
                Keys.onBacktabPressed: setup.commitEditor(-1)
                Keys.onEscapePressed: {
                    editor.visible = false
                    tiles.forceActiveFocus()
                }
                onActiveFocusChanged: {
                    if (!activeFocus && visible)
                        setup.commitEditor(0)
                }
            }
        }
        RowLayout {
            enabled: axisModel.valid
            spacing: Style.dimensionSpacing
            ZkText { text: qsTr("Generate:") }
            ZkTextInput {
                id: startField
                objectName: "generateStart"
                label: qsTr("Start")
                Layout.preferredWidth: 130
            }
            ZkTextInput {
                id: stepField
                objectName: "generateStep"
                label: qsTr("Step")
                Layout.preferredWidth: 130
            }
            ZkTextInput {
                id: maxField
                objectName: "generateMax"
                label: qsTr("Max")
                Layout.preferredWidth: 130
            }
            ZkButton {
                objectName: "generateCells"
                text: qsTr("Generate")
                onClicked: setup.generateCells(Number(startField.text), Number(stepField.text),
                                               Number(maxField.text))
            }
        }
    }
}
