pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.Presenter
import Zelkor.UIComponents
import Zelkor.Misc

// The table channels of a document: the list (reorder, cut, copy, paste, delete, add), each
// table's name and output channel, and the table itself in a ZkTableEdit whose cell edits become
// Edit commands; one value drag on the surface plot is one undo step. The channel catalogue
// (names, decimal places), the settings (the kept list width) and the access levels are used when
// the host hands them in.
Item {
    id: setup
    required property ConfigurationPresenter configPresenter
    property var catalogue: null
    property var settings: null
    property var accessPresenter: null
    // The live channel values, which the table editor's operating point follows.
    property var realtimeData: null
    property string path: "tableChannels.tableChannels"
    property var root: configPresenter.root
    // ConfigurationPresenter.ConfigType: Function 1, Client 3.
    property int type: 1
    readonly property int selectedIndex: tableList.selectedIndex
    readonly property string channelPath: selectedIndex >= 0 && selectedIndex < tableList.count
                                          ? path + "[" + selectedIndex + "]" : ""
    readonly property string tablePath: channelPath.length > 0 ? channelPath + ".table" : ""
    readonly property string versionPath: path.replace(/\.tableChannels$/, "") + ".version"
    readonly property alias tableEdit: tableEdit
    readonly property alias list: tableList
    // ConfigurationCommand.Cmd numbers.
    readonly property int cmdAppend: 1
    readonly property int cmdRemove: 2
    readonly property int cmdEdit: 3
    readonly property int cmdTableResize: 9

    function modify(cmd, target, value) {
        configPresenter.modify(setup, cmd, target, value, setup.type)
    }
    function addTable() {
        modify(cmdAppend, path, { name: "New Table" })
        modify(cmdTableResize, path + "[-1].table", Qt.size(1, 1))
    }
    function deleteTable() {
        if (channelPath.length === 0)
            return
        modify(cmdRemove, channelPath, undefined)
        tableList.selectedIndex = -1
    }
    function writeCell(row, col, value) {
        modify(cmdEdit, tablePath + ".rows[" + row + "].columns[" + col + "]", value)
    }
    function decPlacesOf(id) {
        if (!catalogue || !id)
            return 0
        const d = Number(catalogue.decPlaces(id))
        return isNaN(d) ? 0 : d
    }
    function nameOf(id) {
        if (!catalogue)
            return ""
        return String(catalogue.name(id))
    }
    function storedSplitWidth() {
        if (!settings || !settings.custom)
            return 250
        const w = Number(settings.custom["TableSelectWidth"])
        return isNaN(w) || w <= 0 ? 250 : w
    }

    implicitWidth: 1200
    implicitHeight: 700

    ConfigListModel {
        id: listModel
        root: setup.root
        path: setup.path
    }
    ConfigModel {
        id: channelModel
        root: setup.root
        path: setup.channelPath
    }
    ConfigTableModel {
        id: tableModel
        root: setup.root
        path: setup.tablePath
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "tablesTitle"
            text: qsTr("Tables")
            font.pixelSize: Style.fontSizeNormalPx + 4
        }

        ZkSplitView {
            id: split
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            Item {
                id: leftPane
                objectName: "tableListPane"
                SplitView.minimumWidth: 100
                SplitView.maximumWidth: 500
                SplitView.preferredWidth: setup.storedSplitWidth()
                onWidthChanged: {
                    if (split.resizing && setup.settings)
                        setup.settings.write("TableSelectWidth", Math.round(width))
                }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: Style.dimensionSpacing
                    DragDropItemList {
                        id: tableList
                        configPresenter: setup.configPresenter
                        objectName: "tableList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        listModel: listModel
                        configType: setup.type
                        key: "TableChannel"
                    }
                    ZkButton {
                        objectName: "addTable"
                        Layout.fillWidth: true
                        text: qsTr("Add Table")
                        enabled: listModel.valid
                        onClicked: setup.addTable()
                    }
                    ZkConfirmButton {
                        objectName: "deleteTable"
                        Layout.fillWidth: true
                        text: qsTr("Delete Table")
                        enabled: setup.channelPath.length > 0
                        onConfirmed: setup.deleteTable()
                    }
                    ZkTextInput {
                        objectName: "tablesVersion"
                        Layout.fillWidth: true
                        visible: !!setup.accessPresenter && setup.accessPresenter.developer === true
                        label: qsTr("Version")
                        text: listModel.valid
                              ? String(setup.configPresenter.read(setup.versionPath, setup.type))
                              : ""
                        validator: IntValidator { bottom: 0 }
                        onEditingFinished: setup.modify(setup.cmdEdit, setup.versionPath, Number(text))
                    }
                }
            }

            Item {
                objectName: "tableDetailPane"
                SplitView.fillWidth: true

                ColumnLayout {
                    anchors.fill: parent
                    visible: setup.channelPath.length > 0 && channelModel.valid
                    spacing: Style.dimensionSpacing
                    RowLayout {
                        spacing: Style.dimensionIndent
                        ZkTextInput {
                            id: nameField
                            objectName: "tableName"
                            Layout.preferredWidth: 300
                            label: qsTr("Name")
                            text: channelModel.valid && channelModel.data
                                  && channelModel.data.name !== undefined
                                  ? String(channelModel.data.name) : ""
                            onEditingFinished: setup.modify(setup.cmdEdit,
                                                            setup.channelPath + ".name", text)
                        }
                        ConfigChannelPicker {
                            id: outputPicker
                            objectName: "outputChannel"
                            Layout.preferredWidth: 360
                            configuration: setup.configPresenter
                            channelCatalogue: setup.catalogue
                            root: setup.root
                            path: setup.channelPath
                            idName: "outputChannelId"
                            configType: setup.type
                            label: qsTr("Output Channel")
                        }
                    }
                    ZkTableEdit {
                        id: tableEdit
                        objectName: "tableEdit"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        model: tableModel
                        configuration: setup.configPresenter
                        channelCatalogue: setup.catalogue
                        liveValues: setup.realtimeData
                        configRoot: setup.root
                        configType: setup.type
                        cellWidth: 80
                        valueDecPlaces: setup.decPlacesOf(outputPicker.modelId)
                        columnsTitle: setup.nameOf(columnChannelId)
                        rowsTitle: setup.nameOf(rowChannelId)
                        columnHeaderDecPlaces: setup.decPlacesOf(columnChannelId)
                        rowHeaderDecPlaces: setup.decPlacesOf(rowChannelId)
                        onCellEdited: (row, col, value) => setup.writeCell(row, col, value)
                        onCellDragStarted: setup.configPresenter.startUndoGroup(setup)
                        onCellDragFinished: setup.configPresenter.endUndoGroup(setup)
                    }
                }
            }
        }
    }
}
