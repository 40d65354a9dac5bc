import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Misc

// "Data Grid Setup": the grid groups, the grids of the selected group and the layout of the
// selected grid, each edited through the configuration presenter on the client document.
Item {
    id: setup
    property int groupIndex: 0
    property int gridIndex: 0
    readonly property int client: ConfigurationPresenter.Client
    readonly property string groupPath: "gridGroups[" + groupIndex + "]"
    readonly property string gridPath: groupPath + ".gridViews[" + gridIndex + "]"
    readonly property bool hasGroup: groups.length > 0 && groupIndex >= 0 && groupIndex < groups.length
    readonly property bool hasGrid: hasGroup && grids.length > 0 && gridIndex >= 0 && gridIndex < grids.length

    function run(command, path, value) {
        App.config.modify(setup, command, path, value, client)
    }
    function selectGroup(index) {
        groupIndex = index
        gridIndex = 0
    }
    // A new grid of 2 x 2 empty components at the end of `list`.
    function appendGrid(list) {
        run(ConfigurationCommand.Append, list)
        run(ConfigurationCommand.Edit, list + "[-1].name", "New Grid")
        run(ConfigurationCommand.Edit, list + "[-1].rows", 2)
        run(ConfigurationCommand.Edit, list + "[-1].columns", 2)
        run(ConfigurationCommand.Resize, list + "[-1].components", 4)
    }
    function addGroup() {
        run(ConfigurationCommand.Append, "gridGroups")
        run(ConfigurationCommand.Edit, "gridGroups[-1].name", "New Group")
        run(ConfigurationCommand.Resize, "gridGroups[-1].gridViews", 1)
        run(ConfigurationCommand.Edit, "gridGroups[-1].gridViews[0].name", "New Grid")
        run(ConfigurationCommand.Edit, "gridGroups[-1].gridViews[0].rows", 2)
        run(ConfigurationCommand.Edit, "gridGroups[-1].gridViews[0].columns", 2)
        run(ConfigurationCommand.Resize, "gridGroups[-1].gridViews[0].components", 4)
        selectGroup(App.config.size("gridGroups", client) - 1)
    }
    function addGrid() {
        appendGrid(groupPath + ".gridViews")
        gridIndex = App.config.size(groupPath + ".gridViews", client) - 1
    }
    function deleteGroup() {
        run(ConfigurationCommand.Remove, groupPath)
        selectGroup(Math.max(0, Math.min(groupIndex, App.config.size("gridGroups", client) - 1)))
    }
    function deleteGrid() {
        run(ConfigurationCommand.Remove, gridPath)
        gridIndex = Math.max(0, Math.min(gridIndex, App.config.size(groupPath + ".gridViews", client) - 1))
    }
    function storedSize(field) {
        const value = gridModel.valid && gridModel.data ? Number(gridModel.data[field]) : 0
        return value > 0 ? value : 1
    }
    // Writes rows or columns and keeps one component per cell.
    function setLayout(field, value) {
        const rows = field === "rows" ? value : storedSize("rows")
        const columns = field === "columns" ? value : storedSize("columns")
        run(ConfigurationCommand.Edit, gridPath + "." + field, value)
        run(ConfigurationCommand.Resize, gridPath + ".components", rows * columns)
    }

    ConfigListModel { id: groups; root: App.config.clientRoot; path: "gridGroups" }
    ConfigListModel {
        id: grids
        root: App.config.clientRoot
        path: setup.hasGroup ? setup.groupPath + ".gridViews" : ""
    }
    ConfigModel { id: groupModel; root: App.config.clientRoot; path: setup.hasGroup ? setup.groupPath : "" }
    ConfigModel { id: gridModel; root: App.config.clientRoot; path: setup.hasGrid ? setup.gridPath : "" }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing
        ZkText { text: "Data Grid Setup"; font.bold: true; font.pixelSize: Style.fontSizeHeaderPx }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Style.dimensionIndent

            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                DragDropItemList {
                    id: groupList
                    configPresenter: App.config
                    objectName: "groupList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: groups
                    key: "gridGroup"
                    configType: setup.client
                    selectedIndex: setup.groupIndex
                    function labelFetcher(modelItem) {
                        return modelItem && String(modelItem.name).length > 0 ? String(modelItem.name) : "Unnamed Group"
                    }
                    function itemMoved(oldIndex, newIndex) {
                        setup.run(ConfigurationCommand.Move, "gridGroups[" + oldIndex + "]", newIndex)
                        setup.selectGroup(newIndex)
                    }
                    onSelectedIndexChanged: if (selectedIndex !== setup.groupIndex) setup.selectGroup(selectedIndex)
                }
                ZkButton { objectName: "addGroupButton"; text: "Add Group"; onClicked: setup.addGroup() }
                LoadConfigButton {
                    configuration: App.config
                    objectName: "importGroupButton"
                    text: "Import Group"
                    path: "gridGroups"
                    nameFilters: ["Grid Group (*.gridgroup)"]
                    configType: setup.client
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                enabled: setup.hasGroup
                ZkTextInput {
                    objectName: "groupNameInput"
                    Layout.fillWidth: true
                    text: setup.hasGroup && groupModel.valid && groupModel.data ? String(groupModel.data.name ?? "") : ""
                    onEditingFinished: setup.run(ConfigurationCommand.Edit, setup.groupPath + ".name", text)
                }
                RowLayout {
                    SaveConfigButton {
                        configuration: App.config
                        objectName: "saveGroupButton"
                        text: "Save Group"
                        path: setup.groupPath
                        nameFilters: ["Grid Group (*.gridgroup)"]
                        configType: setup.client
                    }
                    ZkConfirmButton {
                        objectName: "deleteGroupButton"
                        text: "Delete Group"
                        onConfirmed: setup.deleteGroup()
                    }
                }
                DragDropItemList {
                    configPresenter: App.config
                    objectName: "gridList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: grids
                    key: "gridView"
                    configType: setup.client
                    selectedIndex: setup.gridIndex
                    function labelFetcher(modelItem) {
                        return modelItem && String(modelItem.name).length > 0 ? String(modelItem.name) : "Unnamed Grid"
                    }
                    function itemMoved(oldIndex, newIndex) {
                        setup.run(ConfigurationCommand.Move, setup.groupPath + ".gridViews[" + oldIndex + "]", newIndex)
                        setup.gridIndex = newIndex
                    }
                    onSelectedIndexChanged: setup.gridIndex = selectedIndex
                }
                ZkButton { objectName: "addGridButton"; text: "Add Grid"; onClicked: setup.addGrid() }
                LoadConfigButton {
                    configuration: App.config
                    objectName: "importGridButton"
                    text: "Import Grid"
                    path: setup.groupPath + ".gridViews"
                    nameFilters: ["Data Grid (*.datagrid)"]
                    configType: setup.client
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                enabled: setup.hasGrid
                ZkTextInput {
                    objectName: "gridNameInput"
                    Layout.fillWidth: true
                    text: setup.hasGrid && gridModel.valid && gridModel.data ? String(gridModel.data.name ?? "") : ""
                    onEditingFinished: setup.run(ConfigurationCommand.Edit, setup.gridPath + ".name", text)
                }
                RowLayout {
                    SaveConfigButton {
                        configuration: App.config
                        objectName: "saveGridButton"
                        text: "Save Grid"
                        path: setup.gridPath
                        nameFilters: ["Data Grid (*.datagrid)"]
                        configType: setup.client
                    }
                    ZkConfirmButton {
                        objectName: "deleteGridButton"
                        text: "Delete Grid"
                        onConfirmed: setup.deleteGrid()
                    }
                }
                ZkText { text: "Grid Layout"; font.bold: true }
                ZkComboBox {
                    objectName: "rowsBox"
                    label: "Rows"
                    model: [1, 2, 3, 4, 5, 6, 7, 8, 9]
                    currentIndex: setup.storedSize("rows") - 1
                    onActivated: (index) => setup.setLayout("rows", index + 1)
                }
                ZkComboBox {
                    objectName: "columnsBox"
                    label: "Columns"
                    model: [1, 2, 3, 4, 5, 6]
                    currentIndex: setup.storedSize("columns") - 1
                    onActivated: (index) => setup.setLayout("columns", index + 1)
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
