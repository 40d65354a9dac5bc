import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.Presenter
import Zelkor.View
import Zelkor.UIComponents
import "TableEditRules.js" as Rules

// The editor of one table (a ConfigTableModel): the grid of cells with its breakpoint headers, the
// live operating point, keyboard and clipboard editing and interpolation, beside the table surface
// plot; the axes set-up popup and the load and save buttons. Cell values are reported through
// cellEdited for the host to write; only the axes set-up and the file buttons send commands.
FocusScope {
    id: editor
    property var model
    property string label: ""
    property int cellHeight: 24
    property int cellWidth: 45
    property string columnsTitle: qsTr("Columns")
    property string rowsTitle: qsTr("Rows")
    property int columnHeaderDecPlaces: 3
    property int rowHeaderDecPlaces: 3
    property int valueDecPlaces: 3
    property real pageNudgeStep: 0.1
    property real pageNudgeStepLarge: 1.0
    property bool showButtons: true
    property bool showSurfacePlotButton: true
    property bool surfacePlotVisible: true
    property int columnChannelId: model && model.columnChannelId !== undefined
                                  ? Number(model.columnChannelId) : 0
    property int rowChannelId: model && model.rowChannelId !== undefined
                               ? Number(model.rowChannelId) : 0
    property string configPath: model && model.path !== undefined ? String(model.path) : ""
    required property ConfigurationPresenter configuration
    // The channel catalogue (the application's channelManager); none leaves the list empty.
    property var channelCatalogue: null
    // The live channel values (the application's realtimeChannelData) the operating point follows.
    property var liveValues: null
    property var configRoot: configuration.root
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int configType: 1
    signal cellEdited(int row, int col, var value)
    signal cellDragStarted()
    signal cellDragFinished()

    // Cells {row, col} in the order they were selected; "latest" is the last.
    property var selectedCells: []
    readonly property var latest: selectedCells.length > 0 ? selectedCells[selectedCells.length - 1]
                                                           : null
    property var selectedSet: ({})
    property int rows: 0
    property int columns: 0
    property int revision: 0
    property int activeColumn: -1
    property int activeRow: -1
    property real columnFraction: 0
    property real rowFraction: 0
    property real activeXValue: NaN
    property real activeYValue: NaN
    readonly property bool columnAxisShown: columnChannelId !== 0
    readonly property bool rowAxisShown: rowChannelId !== 0
    readonly property alias surfacePlot: plot
    readonly property alias entryBox: entry
    readonly property alias axesPopup: axesPopup

    // --- Model access -------------------------------------------------------------------------
    function refresh() {
        rows = model && model.rowCount ? model.rowCount() : 0
        columns = model && model.columnCount ? model.columnCount() : 0
        revision += 1
        const kept = selectedCells.filter(c => c.row < rows && c.col < columns)
        if (kept.length !== selectedCells.length)
            setSelection(kept)
        updateActive()
    }
    function valueAt(row, col) {
        if (!model || row < 0 || col < 0 || row >= rows || col >= columns)
            return 0
        const v = Rules.toNumber(model.data(model.index(row, col)))
        return isNaN(v) ? 0 : v
    }
    function headerValues(orientation) {
        const out = []
        const n = orientation === Qt.Horizontal ? columns : rows
        for (let i = 0; i < n; ++i) {
            const v = Rules.toNumber(model.headerData(i, orientation))
            out.push(isNaN(v) ? 0 : v)
        }
        return out
    }
    function headerText(orientation, i, places) {
        if (!model || revision < 0)
            return ""
        const v = Rules.toNumber(model.headerData(i, orientation))
        return (isNaN(v) ? 0 : v).toFixed(places)
    }
    function edit(row, col, value) {
        if (row >= 0 && col >= 0 && row < rows && col < columns && isFinite(value))
            cellEdited(row, col, value)
    }
    function editAll(writes) {
        for (const w of writes)
            edit(w.row, w.col, w.value)
    }

    // --- Live operating point -----------------------------------------------------------------
    function liveValue(source) {
        if (!source.valid || source.value === undefined || source.value === null)
            return NaN
        return Rules.toNumber(source.value)
    }
    function updateActive() {
        const noModel = !model
        const col = noModel || columnChannelId === 0 ? Rules.activeBin([], NaN)
                  : Rules.activeBin(headerValues(Qt.Horizontal), liveValue(liveColumn))
        const row = noModel || rowChannelId === 0 ? Rules.activeBin([], NaN)
                  : Rules.activeBin(headerValues(Qt.Vertical), liveValue(liveRow))
        activeColumn = col.index
        columnFraction = col.fraction
        activeXValue = col.value
        activeRow = row.index
        rowFraction = row.fraction
        activeYValue = row.value
    }
    function isActiveCell(row, col) {
        if (activeColumn < 0 && activeRow < 0)
            return false
        return (activeColumn < 0 || activeColumn === col) && (activeRow < 0 || activeRow === row)
    }

    // --- Selection ----------------------------------------------------------------------------
    function setSelection(cells) {
        const set = {}
        for (const c of cells)
            set[c.row + "," + c.col] = true
        selectedSet = set
        selectedCells = cells
    }
    function isSelected(row, col) {
        return selectedSet[row + "," + col] === true
    }
    function selectCell(row, col) {
        setSelection([{ row: row, col: col }])
    }
    function addCell(row, col) {
        if (isSelected(row, col))
            return
        setSelection(selectedCells.concat([{ row: row, col: col }]))
    }
    function selectRect(r0, c0, r1, c1) {
        setSelection(Rules.cellsOf({ r0: Math.min(r0, r1), c0: Math.min(c0, c1),
                                     r1: Math.max(r0, r1), c1: Math.max(c0, c1) }))
    }
    function clearSelection() {
        setSelection([])
    }
    function pressCell(row, col, modifiers) {
        closeEntry()
        if (modifiers & Qt.ShiftModifier) {
            if (selectedCells.length > 0)
                selectRect(selectedCells[0].row, selectedCells[0].col, row, col)
        } else if (modifiers & Qt.ControlModifier) {
            addCell(row, col)
        } else {
            selectCell(row, col)
        }
        grid.forceActiveFocus()
    }

    // --- Editing ------------------------------------------------------------------------------
    function nudge(delta) {
        for (const c of selectedCells)
            edit(c.row, c.col, valueAt(c.row, c.col) + delta)
    }
    function interpolate(mode) {
        editAll(Rules.interpolate(mode, Rules.bounds(selectedCells), headerValues(Qt.Horizontal),
                                  headerValues(Qt.Vertical), valueAt))
    }
    function copyText() {
        return Rules.copyText(Rules.bounds(selectedCells), valueAt)
    }
    // One undo step, clipped to the table.
    function paste(text) {
        const b = Rules.bounds(selectedCells)
        if (!b)
            return
        const writes = Rules.pasteWrites(text, b.r0, b.c0, rows, columns)
        if (writes.length === 0)
            return
        editor.configuration.startUndoGroup(editor)
        editAll(writes)
        editor.configuration.endUndoGroup(editor)
    }
    function shiftSelection(dr, dc) {
        const writes = Rules.shiftWrites(selectedCells, dr, dc, rows, columns, valueAt)
        editAll(writes)
        const moved = selectedCells.map(c => ({ row: c.row + dr, col: c.col + dc }))
            .filter(c => c.row >= 0 && c.row < rows && c.col >= 0 && c.col < columns)
        setSelection(moved)
    }
    function applyEntry(op) {
        const text = entry.text
        closeEntry()
        for (const c of selectedCells)
            edit(c.row, c.col, Rules.applyEntry(op, valueAt(c.row, c.col), text))
    }
    function openEntry(text) {
        if (!latest)
            return
        entry.text = text
        entry.visible = true
        entry.forceActiveFocus()
    }
    function closeEntry() {
        if (!entry.visible)
            return
        entry.visible = false
        grid.forceActiveFocus()
    }
    function handleGridKey(event) {
        if (selectedCells.length === 0)
            return false
        const ctrl = event.modifiers & Qt.ControlModifier
        const shift = event.modifiers & Qt.ShiftModifier
        const arrows = { [Qt.Key_Left]: [0, -1], [Qt.Key_Right]: [0, 1], [Qt.Key_Up]: [-1, 0],
                         [Qt.Key_Down]: [1, 0] }
        const dir = arrows[event.key]
        if (event.key === Qt.Key_Escape) {
            clearSelection()
        } else if (dir && ctrl) {
            shiftSelection(dir[0], dir[1])
        } else if (dir && shift) {
            const g = Rules.grow(Rules.bounds(selectedCells), dir[0], dir[1], rows, columns)
            selectRect(g.r0, g.c0, g.r1, g.c1)
        } else if (dir) {
            const r = Math.max(0, Math.min(rows - 1, latest.row + dir[0]))
            const c = Math.max(0, Math.min(columns - 1, latest.col + dir[1]))
            selectCell(r, c)
        } else if (event.key === Qt.Key_PageUp) {
            nudge(shift ? pageNudgeStepLarge : pageNudgeStep)
        } else if (event.key === Qt.Key_PageDown) {
            nudge(-(shift ? pageNudgeStepLarge : pageNudgeStep))
        } else if (ctrl && event.key === Qt.Key_C) {
            clipboard.setText(copyText())
        } else if (ctrl && event.key === Qt.Key_V) {
            paste(clipboard.text())
        } else if (!ctrl && event.key === Qt.Key_I) {
            interpolate("bilinear")
        } else if (!ctrl && event.key === Qt.Key_C) {
            interpolate("columns")
        } else if (!ctrl && event.key === Qt.Key_R) {
            interpolate("rows")
        } else if (!ctrl && ((event.key >= Qt.Key_0 && event.key <= Qt.Key_9)
                             || event.key === Qt.Key_Minus)) {
            openEntry(event.key === Qt.Key_Minus ? "-" : String(event.key - Qt.Key_0))
        } else {
            return false
        }
        return true
    }
    function handleEntryKey(event) {
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter: applyEntry("set"); break
        case Qt.Key_Plus: applyEntry("+"); break
        case Qt.Key_Minus: applyEntry("-"); break
        case Qt.Key_Asterisk: applyEntry("*"); break
        case Qt.Key_Slash: applyEntry("/"); break
        case Qt.Key_Percent: applyEntry("%"); break
        case Qt.Key_Escape: closeEntry(); break
        case Qt.Key_Backspace: entry.text = entry.text.slice(0, -1); break
        case Qt.Key_Delete: entry.text = ""; break
        default:
            if (event.text.length === 1)
                entry.text = Rules.entryText(entry.text, event.text)
        }
        // Every other key is swallowed too: nothing reaches the grid while the box is open.
        event.accepted = true
    }

    // --- Surface plot -------------------------------------------------------------------------
    function plotDragged(col, row, delta) {
        edit(row, col, valueAt(row, col) + delta)
    }

    onModelChanged: refresh()
    onColumnChannelIdChanged: updateActive()
    onRowChannelIdChanged: updateActive()
    Component.onCompleted: refresh()

    Connections {
        target: editor.model
        ignoreUnknownSignals: true
        function onDataChanged() { editor.refresh() }
        function onModelReset() { editor.refresh() }
        function onLayoutChanged() { editor.refresh() }
        function onHeaderDataChanged() { editor.refresh() }
        function onRowsInserted() { editor.refresh() }
        function onRowsRemoved() { editor.refresh() }
        function onColumnsInserted() { editor.refresh() }
        function onColumnsRemoved() { editor.refresh() }
    }
    RealtimeChannelValueModel {
        id: liveColumn
        realTimeDataSource: editor.liveValues
        channelId: editor.columnChannelId
        onValueChanged: editor.updateActive()
        onValidChanged: editor.updateActive()
    }
    RealtimeChannelValueModel {
        id: liveRow
        realTimeDataSource: editor.liveValues
        channelId: editor.rowChannelId
        onValueChanged: editor.updateActive()
        onValidChanged: editor.updateActive()
    }
    ZkClipboard {
        id: clipboard
    }

    implicitWidth: 900
    implicitHeight: 500

    ZkSplitView {
        id: split
        anchors.fill: parent
        orientation: Qt.Horizontal

        Item {
            id: tablePane
            objectName: "tablePane"
            SplitView.fillWidth: true
            SplitView.minimumWidth: 150
            clip: true

            readonly property int rowHeaderWidth: editor.rowAxisShown ? 70 : 0
            readonly property int titleSize: 20

            ZkText {
                objectName: "tableLabel"
                visible: editor.label.length > 0
                text: editor.label
                x: Style.dimensionPadding
            }
            ZkText {
                objectName: "columnsTitle"
                visible: editor.columnAxisShown
                text: editor.columnsTitle
                x: grid.x
                y: editor.label.length > 0 ? 18 : 0
                width: Math.min(grid.contentWidth, grid.width)
                height: tablePane.titleSize
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            ZkText {
                objectName: "rowsTitle"
                visible: editor.rowAxisShown
                text: editor.rowsTitle
                rotation: 270
                width: Math.min(grid.contentHeight, grid.height)
                height: tablePane.titleSize
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                x: (tablePane.titleSize - width) / 2
                y: grid.y + (width - height) / 2
            }
            // Column headers, hidden for a table of one column.
            Item {
                id: columnHeaders
                objectName: "columnHeaders"
                visible: editor.columnAxisShown && editor.columns > 1
                x: grid.x
                y: grid.y - editor.cellHeight
                width: grid.width
                height: editor.cellHeight
                clip: true
                Row {
                    x: -grid.contentX
                    // For the headers, which see no id of this file.
                    readonly property ZkTableEdit owner: editor
                    Repeater {
                        model: editor.columns
                        delegate: Rectangle {
                            id: columnHeader
                            required property int index
                            // The row the repeater puts the header in (not the repeater qmllint
                            // takes it for).
                            readonly property var holder: parent
                            readonly property ZkTableEdit owner: holder ? holder.owner : null
                            width: owner ? owner.cellWidth : 0
                            height: owner ? owner.cellHeight : 0
                            color: owner && index === owner.activeColumn
                                   ? Qt.darker(Style.colorTableActiveCell, 2) : Style.colorBackgroundAlt
                            border.color: Style.colorBorderAlt
                            ZkText {
                                anchors.centerIn: parent
                                font.pixelSize: Style.fontSizeNotePx
                                text: columnHeader.owner
                                      ? columnHeader.owner.headerText(Qt.Horizontal, columnHeader.index,
                                                                      columnHeader.owner.columnHeaderDecPlaces)
                                      : ""
                            }
                        }
                    }
                }
            }
            Item {
                id: rowHeaders
                objectName: "rowHeaders"
                visible: editor.rowAxisShown
                x: grid.x - width
                y: grid.y
                width: tablePane.rowHeaderWidth
                height: grid.height
                clip: true
                Column {
                    y: -grid.contentY
                    // For the headers, which see no id of this file.
                    readonly property ZkTableEdit owner: editor
                    readonly property real headerWidth: tablePane.rowHeaderWidth
                    Repeater {
                        model: editor.rows
                        delegate: Rectangle {
                            id: rowHeader
                            required property int index
                            // The column the repeater puts the header in (not the repeater qmllint
                            // takes it for).
                            readonly property var holder: parent
                            readonly property ZkTableEdit owner: holder ? holder.owner : null
                            width: holder ? holder.headerWidth : 0
                            height: owner ? owner.cellHeight : 0
                            color: owner && index === owner.activeRow
                                   ? Qt.darker(Style.colorTableActiveCell, 2) : Style.colorBackgroundAlt
                            border.color: Style.colorBorderAlt
                            ZkText {
                                anchors.centerIn: parent
                                font.pixelSize: Style.fontSizeNotePx
                                text: rowHeader.owner
                                      ? rowHeader.owner.headerText(Qt.Vertical, rowHeader.index,
                                                                   rowHeader.owner.rowHeaderDecPlaces)
                                      : ""
                            }
                        }
                    }
                }
            }

            TableView {
                id: grid
                objectName: "tableGrid"
                x: (editor.rowAxisShown ? tablePane.titleSize : 0) + tablePane.rowHeaderWidth
                y: (editor.label.length > 0 ? 18 : 0)
                   + (editor.columnAxisShown ? tablePane.titleSize : 0)
                   + (columnHeaders.visible ? editor.cellHeight : 0)
                width: tablePane.width - x - (editor.showButtons ? buttons.width + 4 : 0)
                height: tablePane.height - y
                visible: editor.columnAxisShown || editor.rowAxisShown
                clip: true
                focus: true
                boundsBehavior: Flickable.StopAtBounds
                model: editor.model ? editor.model : null
                columnWidthProvider: () => editor.cellWidth
                rowHeightProvider: () => editor.cellHeight
                ScrollBar.horizontal: ZkScrollBar {}
                ScrollBar.vertical: ZkScrollBar {}
                Keys.onPressed: (event) => { event.accepted = editor.handleGridKey(event) }
                // For the cells, which see no id of this file.
                readonly property ZkTableEdit owner: editor

                delegate: Rectangle {
                    id: cell
                    required property int row
                    required property int column
                    required property var display
                    required property var cellColors
                    readonly property var tableView: TableView.view
                    readonly property ZkTableEdit owner: tableView ? tableView.owner : null
                    readonly property bool selected: owner !== null && owner.selectedSet !== null
                                                     && owner.isSelected(row, column)
                    readonly property bool active: owner !== null && owner.isActiveCell(row, column)
                                                   && !(owner.activeColumn >= 0
                                                        && owner.activeRow >= 0)
                    implicitWidth: owner ? owner.cellWidth : 0
                    implicitHeight: owner ? owner.cellHeight : 0
                    color: selected ? Style.colorPrimary
                         : cellColors && cellColors.length > 0 ? cellColors[0] : Style.colorControl
                    border.width: active ? 2 : 1
                    border.color: active ? Style.colorTableActiveCell : Style.colorBackground
                    ZkText {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Style.fontSizeNotePx
                        color: cell.cellColors && cell.cellColors.length > 1 ? cell.cellColors[1]
                                                                             : Style.colorForeground
                        text: {
                            const v = Rules.toNumber(cell.display)
                            return isNaN(v) || !cell.owner ? "" : v.toFixed(cell.owner.valueDecPlaces)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onPressed: (mouse) => cell.owner.pressCell(cell.row, cell.column,
                                                                   mouse.modifiers)
                    }
                }

                // The live operating point, while both axes have one.
                Item {
                    id: crosshair
                    objectName: "crosshair"
                    parent: grid
                    anchors.fill: parent
                    z: 5
                    visible: editor.activeColumn >= 0 && editor.activeRow >= 0
                    readonly property real cx: (editor.activeColumn + editor.columnFraction + 0.5)
                                               * editor.cellWidth - grid.contentX
                    readonly property real cy: (editor.activeRow + editor.rowFraction + 0.5)
                                               * editor.cellHeight - grid.contentY
                    readonly property color tint: Style.colorTableActiveCell
                    Rectangle {
                        objectName: "crosshairBox"
                        width: editor.cellWidth
                        height: editor.cellHeight
                        x: crosshair.cx - width / 2
                        y: crosshair.cy - height / 2
                        border.width: 3
                        border.color: crosshair.tint
                        color: Qt.rgba(crosshair.tint.r, crosshair.tint.g, crosshair.tint.b, 0.18)
                    }
                    Rectangle {
                        opacity: 0.75
                        color: crosshair.tint
                        x: crosshair.cx - 2
                        y: 0
                        width: 4
                        height: Math.max(0, crosshair.cy - editor.cellHeight / 2)
                    }
                    Rectangle {
                        opacity: 0.75
                        color: crosshair.tint
                        x: 0
                        y: crosshair.cy - 2
                        width: Math.max(0, crosshair.cx - editor.cellWidth / 2)
                        height: 4
                    }
                }
            }

            Column {
                objectName: "axesNotConfigured"
                anchors.centerIn: parent
                spacing: Style.dimensionSpacing
                visible: !editor.columnAxisShown && !editor.rowAxisShown
                ZkText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Axes Not Configured")
                }
                ZkButton {
                    objectName: "configureAxes"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Configure Axes")
                    onClicked: axesPopup.open()
                }
            }

            // The value entry box over the latest cell.
            Rectangle {
                id: entry
                objectName: "entryBox"
                property string text: ""
                visible: false
                width: 120
                height: 50
                z: 20
                x: editor.latest ? grid.x + (editor.latest.col + 0.5) * editor.cellWidth
                                   - grid.contentX - width / 2 : 0
                y: editor.latest ? grid.y + (editor.latest.row + 0.5) * editor.cellHeight
                                   - grid.contentY - height / 2 : 0
                color: Style.colorBackgroundAlt
                border.color: Style.colorPrimary
                border.width: 2
                Keys.onPressed: (event) => editor.handleEntryKey(event)
                ZkText {
                    objectName: "entryText"
                    anchors.centerIn: parent
                    font.pixelSize: 20
                    text: entry.text
                }
            }
        }

        Rectangle {
            id: plotPane
            objectName: "plotPane"
            visible: editor.surfacePlotVisible
            SplitView.preferredWidth: split.width * 0.4
            SplitView.minimumWidth: 150
            color: "transparent"
            border.width: 1
            border.color: Style.colorBorderAlt
            // The plot never draws outside its frame.
            clip: true

            ZkText {
                objectName: "noSurfaceText"
                anchors.centerIn: parent
                visible: !plot.visible
                color: Style.colorForegroundDisabled
                text: qsTr("No surface to show: the table has no cells yet")
                width: parent.width - 20
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            TableSurfacePlot {
                id: plot
                objectName: "surfacePlot"
                // A table without cells (not set up yet) has no surface to draw.
                visible: editor.rows > 0 && editor.columns > 0
                anchors.fill: parent
                anchors.margins: 1
                model: editor.model ? editor.model : null
                captionX: editor.columnAxisShown ? editor.columnsTitle : ""
                captionY: editor.rowAxisShown ? editor.rowsTitle : ""
                readonly property var bounds: editor.selectedSet !== null
                                              ? Rules.plotSelection(editor.selectedCells)
                                              : Rules.plotSelection([])
                selX1: bounds.x1
                selY1: bounds.y1
                selX2: bounds.x2
                selY2: bounds.y2
                activeX: editor.activeXValue
                activeY: editor.activeYValue
                onCellValueDragStarted: (col, row) => {
                    editor.selectCell(row, col)
                    grid.forceActiveFocus()
                    editor.cellDragStarted()
                }
                onCellValueDragged: (col, row, delta) => editor.plotDragged(col, row, delta)
                onCellValueDragFinished: editor.cellDragFinished()
                onCellClicked: (col, row) => {
                    editor.selectCell(row, col)
                    grid.forceActiveFocus()
                }
                onCellRangeClicked: (c1, r1, c2, r2) => editor.selectRect(r1, c1, r2, c2)
            }
        }
    }

    Column {
        id: buttons
        objectName: "tableButtons"
        visible: editor.showButtons
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: editor.surfacePlotVisible ? plotPane.width + 6 : 2
        spacing: 2
        z: 10
        ZkFontIconButton {
            objectName: "axesButton"
            codePoint: FontIcons.settings
            toolTipText: qsTr("Configure Axes")
            onConfirmed: axesPopup.open()
        }
        ZkFontIconButton {
            objectName: "surfacePlotToggle"
            visible: editor.showSurfacePlotButton
            codePoint: FontIcons.bid_landscape
            toolTipText: qsTr("Toggle surface plot")
            color: editor.surfacePlotVisible ? Style.colorPrimary : Style.colorForeground
            onConfirmed: editor.surfacePlotVisible = !editor.surfacePlotVisible
        }
        LoadConfigIconButton {
            configuration: editor.configuration
            objectName: "loadTable"
            toolTipText: qsTr("Load Table Configuration")
            path: editor.configPath
            nameFilters: ["Table (*.table)"]
            configType: editor.configType
        }
        SaveConfigIconButton {
            configuration: editor.configuration
            objectName: "saveTable"
            toolTipText: qsTr("Save Table Configuration")
            path: editor.configPath
            nameFilters: ["Table (*.table)"]
            configType: editor.configType
        }
    }

    ZkPopup {
        id: axesPopup
        objectName: "axesPopup"
        // For the deferred content, which sees no id of this file.
        readonly property ZkTableEdit owner: editor
        deferredContentItem: Component {
            Flickable {
                id: axesPane
                readonly property var hostPopup: parent ? parent.hostPopup : null
                readonly property ZkTableEdit owner: hostPopup ? hostPopup.owner : null
                contentHeight: axesSetup.implicitHeight
                clip: true
                ZkTableAxesSetup {
                    id: axesSetup
                    objectName: "axesSetup"
                    width: parent.width
                    model: axesPane.owner ? axesPane.owner.model : null
                    configuration: axesPane.owner ? axesPane.owner.configuration : null
                    channelCatalogue: axesPane.owner ? axesPane.owner.channelCatalogue : null
                    configRoot: axesPane.owner ? axesPane.owner.configRoot : null
                    configType: axesPane.owner ? axesPane.owner.configType : 1
                }
            }
        }
    }
}
