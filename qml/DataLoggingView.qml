import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// A panel of type "plots": the logging groups of the client document as tabs, the chosen group's
// pages below. The chosen group lives in the panel's entry of the document.
Item {
    id: view
    property bool active: false
    property int uiLayer: 0
    property int panelIndex: 0
    readonly property string panelPath: "windows[" + App.windowIndex + "].panels[" + panelIndex + "]"
    readonly property int currentGroup: {
        if (!panelModel.valid || !panelModel.data)
            return 0
        const stored = Number(panelModel.data.loggingGroupIndex)
        return isNaN(stored) ? 0 : stored
    }

    function selectGroup(index) {
        const panels = "windows[" + App.windowIndex + "].panels"
        if (App.config.size(panels, ConfigurationPresenter.Client) <= panelIndex)
            App.config.modify(view, ConfigurationCommand.Resize, panels, panelIndex + 1,
                          ConfigurationPresenter.Client)
        App.config.modify(view, ConfigurationCommand.Edit, panelPath + ".loggingGroupIndex", index,
                      ConfigurationPresenter.Client)
    }

    ConfigModel {
        id: panelModel
        root: App.config.clientRoot
        path: view.panelPath
    }
    ConfigListModel {
        id: groups
        root: App.config.clientRoot
        path: "loggingGroups"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: headerRow
            Layout.fillWidth: true
            spacing: 0
            ZkTabBar {
                id: groupBar
                objectName: "loggingGroupBar"
                Layout.preferredWidth: contentWidth
                Layout.maximumWidth: Math.max(0, headerRow.width - 45)
                visible: groups.valid && groups.length > 0
                currentIndex: view.currentGroup
                Repeater {
                    model: groups
                    ZkTabButton {
                        objectName: "loggingGroupTab"
                        required property int index
                        required property var model
                        width: 170
                        text: model.name
                    }
                    // Wired here rather than in the delegate: delegates bound to this file hang this
                    // Qt when the tab bar loses a tab, and an unbound delegate sees none of its ids.
                    onItemAdded: (index, item) => item.clicked.connect(
                                     () => view.selectGroup(item.index))
                }
            }
            Item { Layout.fillWidth: true }
            ZkFontIconButton {
                objectName: "editLoggingButton"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                codePoint: FontIcons.edit
                onClicked: setupPopup.open()
            }
            Item { Layout.preferredWidth: 5 }
        }

        Loader {
            id: groupLoader
            objectName: "loggingGroupLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Style.dimensionSpacing
            function forceFocusToCurrentTab() {
                if (item)
                    item.forceActiveFocus()
            }
            // Made from its file with its properties, the bindings set once it is made: a
            // component of this file would see none of its ids.
            Component.onCompleted: setSource("qrc:/modules/Zelkor/Shell/LoggingGroupView.qml",
                                             { groupIndex: view.currentGroup,
                                               panelIndex: view.panelIndex })
            onLoaded: {
                item.groupIndex = Qt.binding(() => view.currentGroup)
                item.panelIndex = Qt.binding(() => view.panelIndex)
                item.forceActiveFocus()
            }
        }
    }

    ZkPopup {
        id: setupPopup
        objectName: "loggingSetupPopup"
        width: 900
        height: 600
        // Built on first opening and kept.
        property bool everOpened: false
        onOpened: everOpened = true
        Loader {
            anchors.fill: parent
            active: setupPopup.everOpened
            source: "qrc:/modules/Zelkor/Shell/LiveDataSetup.qml"
        }
    }
}
