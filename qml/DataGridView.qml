import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// A panel of type "grid": the grid groups as tabs, the grids of the chosen group as a second row
// of tabs, and the chosen grid below. The choice lives in the panel's entry of the document.
Item {
    id: view
    property int panelIndex: 0
    property int uiLayer: 1
    readonly property string panelPath: "windows[" + App.windowIndex + "].panels[" + panelIndex + "]"

    function stored(field) {
        const value = panelModel.valid && panelModel.data ? Number(panelModel.data[field]) : 0
        return isNaN(value) ? 0 : value
    }
    function clamp(index, length) {
        return length <= 0 ? 0 : Math.max(0, Math.min(index, length - 1))
    }
    readonly property int groupIndex: clamp(stored("gridGroupIndex"), groups.length)
    readonly property int gridIndex: clamp(stored("gridViewIndex"), grids.length)

    function writeField(field, value) {
        const panels = "windows[" + App.windowIndex + "].panels"
        if (App.config.size(panels, ConfigurationPresenter.Client) <= panelIndex)
            App.config.modify(view, ConfigurationCommand.Resize, panels, panelIndex + 1,
                          ConfigurationPresenter.Client)
        App.config.modify(view, ConfigurationCommand.Edit, panelPath + "." + field, value,
                      ConfigurationPresenter.Client)
    }
    function selectGroup(index) {
        writeField("gridGroupIndex", index)
        writeField("gridViewIndex", 0)
    }

    ConfigModel {
        id: panelModel
        root: App.config.clientRoot
        path: view.panelPath
    }
    ConfigListModel {
        id: groups
        root: App.config.clientRoot
        path: "gridGroups"
    }
    ConfigListModel {
        id: grids
        root: App.config.clientRoot
        path: groups.length > 0 ? "gridGroups[" + view.groupIndex + "].gridViews" : ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            ZkTabBar {
                id: groupBar
                objectName: "gridGroupBar"
                Layout.fillWidth: true
                currentIndex: view.groupIndex
                Repeater {
                    model: groups
                    ZkTabButton {
                        objectName: "gridGroupTab"
                        required property int index
                        required property var model
                        width: 100
                        text: model.name
                    }
                    // Wired here rather than in the delegate: delegates bound to this file hang this
                    // Qt when the tab bar loses a tab, and an unbound delegate sees none of its ids.
                    onItemAdded: (index, item) => item.clicked.connect(
                                     () => view.selectGroup(item.index))
                }
            }
            ZkFontIconButton {
                objectName: "editGridButton"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                codePoint: FontIcons.edit
                toolTipText: "Edit Grid Settings"
                onClicked: setupPopup.open()
            }
        }

        ZkTabBar {
            id: gridBar
            objectName: "gridBar"
            Layout.fillWidth: true
            visible: groups.length > 0 && grids.length > 0
            currentIndex: view.gridIndex
            Repeater {
                model: grids
                ZkTabButton {
                    objectName: "gridTab"
                    required property int index
                    required property var model
                    text: model.name
                }
                // Wired here rather than in the delegate: delegates bound to this file hang this
                // Qt when the tab bar loses a tab, and an unbound delegate sees none of its ids.
                onItemAdded: (index, item) => item.clicked.connect(
                                 () => view.writeField("gridViewIndex", item.index))
            }
        }

        Loader {
            id: gridLoader
            objectName: "gridLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: groups.length > 0 && grids.length > 0
            readonly property string gridPath:
                "gridGroups[" + view.groupIndex + "].gridViews[" + view.gridIndex + "]"
            // Made from its file with its properties, the bindings set once it is made: a
            // component of this file would see none of its ids.
            Component.onCompleted: setSource("qrc:/modules/Zelkor/Shell/DataGrid.qml",
                                             { path: gridPath, uiLayer: view.uiLayer + 1 })
            onLoaded: {
                item.path = Qt.binding(() => gridLoader.gridPath)
                item.uiLayer = Qt.binding(() => view.uiLayer + 1)
            }
        }
    }

    ZkPopup {
        id: setupPopup
        objectName: "gridSetupPopup"
        width: 900
        height: 600
        deferredContentSource: "qrc:/modules/Zelkor/Shell/DataGridSetup.qml"
    }
}
