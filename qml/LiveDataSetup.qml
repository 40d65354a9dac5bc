import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Misc

// "Live Data Setup": the logging groups, the pages of the selected group and the plots of the
// selected page, each edited through the configuration presenter on the client document.
Item {
    id: setup
    property int groupIndex: 0
    property int pageIndex: 0
    readonly property int client: ConfigurationPresenter.Client
    readonly property int maximumGroups: 7
    readonly property int maximumPages: 8
    readonly property int maximumPlots: 4
    readonly property int timePlotType: 7
    readonly property string groupPath: "loggingGroups[" + groupIndex + "]"
    readonly property string pagePath: groupPath + ".pages[" + pageIndex + "]"
    readonly property bool hasGroup: groups.length > 0 && groupIndex >= 0 && groupIndex < groups.length
    readonly property bool hasPage: hasGroup && pages.length > 0 && pageIndex >= 0 && pageIndex < pages.length
    readonly property bool canAddGroup: groups.length < maximumGroups
    readonly property bool canAddPage: hasGroup && pages.length < maximumPages

    function run(command, path, value) {
        App.config.modify(setup, command, path, value, client)
    }
    function selectGroup(index) {
        groupIndex = index
        pageIndex = 0
    }
    // Three time plots sharing the page height, in the page at `page`.
    function fillPage(page) {
        run(ConfigurationCommand.Resize, page + ".components", 3)
        for (let i = 0; i < 3; ++i) {
            run(ConfigurationCommand.Edit, page + ".components[" + i + "].type", timePlotType)
            run(ConfigurationCommand.Edit, page + ".components[" + i + "].splitRatio", 0.333)
        }
    }
    function addGroup() {
        if (App.config.size("loggingGroups", client) >= maximumGroups)
            return
        run(ConfigurationCommand.Append, "loggingGroups")
        run(ConfigurationCommand.Edit, "loggingGroups[-1].name", "New Group")
        run(ConfigurationCommand.Resize, "loggingGroups[-1].pages", 1)
        run(ConfigurationCommand.Edit, "loggingGroups[-1].pages[0].name", "New Page")
        fillPage("loggingGroups[-1].pages[0]")
        selectGroup(App.config.size("loggingGroups", client) - 1)
    }
    function addPage() {
        const list = groupPath + ".pages"
        if (!hasGroup || App.config.size(list, client) >= maximumPages)
            return
        run(ConfigurationCommand.Append, list)
        run(ConfigurationCommand.Edit, list + "[-1].name", "New Page")
        fillPage(list + "[-1]")
        pageIndex = App.config.size(list, client) - 1
    }
    function deleteGroup() {
        run(ConfigurationCommand.Remove, groupPath)
        selectGroup(Math.max(0, Math.min(groupIndex, App.config.size("loggingGroups", client) - 1)))
    }
    function deletePage() {
        run(ConfigurationCommand.Remove, pagePath)
        pageIndex = Math.max(0, Math.min(pageIndex, App.config.size(groupPath + ".pages", client) - 1))
    }
    // n plots on the page, each a time plot; their shares of the height stay as they were.
    function setPlotCount(n) {
        run(ConfigurationCommand.Resize, pagePath + ".components", n)
        for (let i = 0; i < n; ++i)
            run(ConfigurationCommand.Edit, pagePath + ".components[" + i + "].type", timePlotType)
    }

    ConfigListModel { id: groups; root: App.config.clientRoot; path: "loggingGroups" }
    ConfigListModel {
        id: pages
        root: App.config.clientRoot
        path: setup.hasGroup ? setup.groupPath + ".pages" : ""
    }
    ConfigListModel {
        id: plots
        root: App.config.clientRoot
        path: setup.hasPage ? setup.pagePath + ".components" : ""
    }
    ConfigModel { id: groupModel; root: App.config.clientRoot; path: setup.hasGroup ? setup.groupPath : "" }
    ConfigModel { id: pageModel; root: App.config.clientRoot; path: setup.hasPage ? setup.pagePath : "" }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing
        ZkText { text: "Live Data Setup"; font.bold: true; font.pixelSize: Style.fontSizeHeaderPx }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Style.dimensionIndent

            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                DragDropItemList {
                    configPresenter: App.config
                    objectName: "groupList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: groups
                    key: "loggingGroup"
                    configType: setup.client
                    selectedIndex: setup.groupIndex
                    function labelFetcher(modelItem) {
                        return modelItem && String(modelItem.name).length > 0 ? String(modelItem.name) : "Unnamed Group"
                    }
                    function itemMoved(oldIndex, newIndex) {
                        setup.run(ConfigurationCommand.Move, "loggingGroups[" + oldIndex + "]", newIndex)
                        setup.selectGroup(newIndex)
                    }
                    onSelectedIndexChanged: if (selectedIndex !== setup.groupIndex) setup.selectGroup(selectedIndex)
                }
                ZkButton {
                    objectName: "addGroupButton"
                    text: "Add Group"
                    enabled: setup.canAddGroup
                    onClicked: setup.addGroup()
                }
                LoadConfigButton {
                    configuration: App.config
                    objectName: "importGroupButton"
                    text: "Import Group"
                    enabled: setup.canAddGroup
                    path: "loggingGroups"
                    nameFilters: ["Logging Group (*.logginggroup)"]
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
                        nameFilters: ["Logging Group (*.logginggroup)"]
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
                    objectName: "pageList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    listModel: pages
                    key: "loggingPage"
                    configType: setup.client
                    selectedIndex: setup.pageIndex
                    function labelFetcher(modelItem) {
                        return modelItem && String(modelItem.name).length > 0 ? String(modelItem.name) : "Unnamed Page"
                    }
                    function itemMoved(oldIndex, newIndex) {
                        setup.run(ConfigurationCommand.Move, setup.groupPath + ".pages[" + oldIndex + "]", newIndex)
                        setup.pageIndex = newIndex
                    }
                    onSelectedIndexChanged: setup.pageIndex = selectedIndex
                }
                ZkButton {
                    objectName: "addPageButton"
                    text: "Add Page"
                    enabled: setup.canAddPage
                    onClicked: setup.addPage()
                }
                LoadConfigButton {
                    configuration: App.config
                    objectName: "importPageButton"
                    text: "Import Page"
                    enabled: setup.canAddPage
                    path: setup.groupPath + ".pages"
                    nameFilters: ["Logging Page (*.loggingpage)"]
                    configType: setup.client
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                enabled: setup.hasPage
                ZkTextInput {
                    objectName: "pageNameInput"
                    Layout.fillWidth: true
                    text: setup.hasPage && pageModel.valid && pageModel.data ? String(pageModel.data.name ?? "") : ""
                    onEditingFinished: setup.run(ConfigurationCommand.Edit, setup.pagePath + ".name", text)
                }
                ZkComboBox {
                    objectName: "plotCountBox"
                    label: "Plot Count"
                    model: [0, 1, 2, 3, 4]
                    currentIndex: Math.min(plots.length, setup.maximumPlots)
                    onActivated: (index) => setup.setPlotCount(index)
                }
                RowLayout {
                    SaveConfigButton {
                        configuration: App.config
                        objectName: "savePageButton"
                        text: "Save Page"
                        path: setup.pagePath
                        nameFilters: ["Logging Page (*.loggingpage)"]
                        configType: setup.client
                    }
                    ZkConfirmButton {
                        objectName: "deletePageButton"
                        text: "Delete Page"
                        onConfirmed: setup.deletePage()
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
