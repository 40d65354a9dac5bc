pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// The channel alerts of the working set: the list from the client document with Add and Remove,
// and the editor of the selected alert. Every edit goes through the configuration presenter; the
// alert presenter is asked only for the runtime state. Needs `App.config`,
// `App.channelAlertPresenter` and `App.channelManager`, whose channels feed the channel pickers.
Item {
    id: root
    property int selectedRow: -1
    readonly property string selectedPath: selectedRow >= 0 && selectedRow < alertList.count
        ? "channelAlerts.alerts[" + selectedRow + "]" : ""
    // The configuration presenter's commands and documents, by number.
    readonly property int cmdAppend: 1
    readonly property int cmdRemove: 2
    readonly property int cmdEdit: 3
    readonly property int clientDocument: 3
    readonly property var comparisonNames: ["Never", ">", "<", "=", "\u2260", "\u2265", "\u2264",
                                            "Always"]
    readonly property var logicNames: ["AND", "AND", "OR", "NOR"]

    implicitWidth: 720
    implicitHeight: 420

    function edit(path, value) {
        App.config.modify(root, root.cmdEdit, path, value,
                      root.clientDocument)
    }
    function conditionSummary(row) {
        const n = App.config.size("channelAlerts.alerts[" + row + "].conditions", root.clientDocument)
        let parts = []
        for (let i = 0; i < n; ++i) {
            const base = "channelAlerts.alerts[" + row + "].conditions[" + i + "]."
            const id = Number(App.config.read(base + "channelId", root.clientDocument))
            const cmp = Number(App.config.read(base + "comparison", root.clientDocument))
            const rhsId = Number(App.config.read(base + "rhsChannelId", root.clientDocument))
            const rhs = rhsId !== 0 ? App.channelManager.name(rhsId)
                                    : String(App.config.read(base + "rhs", root.clientDocument))
            let text = (id !== 0 ? App.channelManager.name(id) : "?") + " "
                + root.comparisonNames[Math.max(0, Math.min(7, cmp))] + " " + rhs
            if (i + 1 < n) {
                const logic = Number(App.config.read(base + "logic", root.clientDocument))
                text += " " + root.logicNames[Math.max(0, Math.min(3, logic))]
            }
            parts.push(text)
        }
        return parts.length > 0 ? parts.join(" ") : "No conditions"
    }

    ConfigListModel {
        id: alerts
        root: App.config.clientRoot
        path: "channelAlerts.alerts"
    }

    Connections {
        target: App.channelAlertPresenter
        function onAlertsRuntimeChanged() { alertList.forceLayout(); root.runtimeTick++ }
        function onActiveCountChanged() { alertList.forceLayout(); root.runtimeTick++ }
    }
    // Moves on with every runtime change so that the rows read isActive afresh.
    property int runtimeTick: 0

    RowLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing * 2

        ColumnLayout {
            Layout.preferredWidth: root.width * 0.42
            Layout.maximumWidth: root.width * 0.42
            Layout.fillHeight: true
            spacing: Style.dimensionSpacing

            RowLayout {
                Layout.fillWidth: true
                ZkText {
                    objectName: "title"
                    text: "Channel Alerts"
                    font.bold: true
                }
                ZkText {
                    objectName: "activeText"
                    visible: App.channelAlertPresenter.activeCount > 0
                    color: Style.colorError
                    text: "%1 active".arg(App.channelAlertPresenter.activeCount)
                }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                Layout.fillWidth: true
                ZkButton {
                    objectName: "addButton"
                    text: "Add Alert"
                    onClicked: {
                        App.config.modify(root, root.cmdAppend, "channelAlerts.alerts",
                                      { "name": "Alert", "soundEnabled": true, "disabled": false },
                                      root.clientDocument)
                        root.selectedRow = alertList.count - 1
                    }
                }
                ZkButton {
                    objectName: "removeButton"
                    text: "Remove"
                    enabled: root.selectedPath !== ""
                    onClicked: {
                        App.config.modify(root, root.cmdRemove, root.selectedPath, undefined,
                                      root.clientDocument)
                        root.selectedRow = Math.min(root.selectedRow, alertList.count - 1)
                    }
                }
                ZkButton {
                    objectName: "clearActiveButton"
                    text: "Clear Active"
                    enabled: App.channelAlertPresenter.activeCount > 0
                    onClicked: App.channelAlertPresenter.clearActive()
                }
            }
            ListView {
                id: alertList
                objectName: "alertList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: alerts
                ScrollBar.vertical: ZkScrollBar { }
                delegate: Rectangle {
                    id: alertRow
                    required property int index
                    required property string name
                    required property bool disabled
                    readonly property bool active: root.runtimeTick >= 0
                        && App.channelAlertPresenter.isActive(index)
                    objectName: "alertRow"
                    width: ListView.view.width
                    height: Style.dimensionControlImplicitHeight * 1.6
                    color: root.selectedRow === index ? Style.menuHighlightColour : "transparent"
                    Rectangle {
                        objectName: "statusDot"
                        x: Style.dimensionPadding
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: alertRow.active ? Style.colorError
                             : alertRow.disabled ? Style.colorForegroundDisabled : Style.colorGood
                    }
                    Column {
                        x: 20
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        ZkText {
                            objectName: "alertName"
                            width: parent.width
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: alertRow.name.length > 0 ? alertRow.name : "Alert"
                        }
                        ZkText {
                            objectName: "alertSummary"
                            width: parent.width
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            font.pixelSize: Style.fontSizeNotePx
                            color: Style.colorForegroundDisabled
                            text: root.runtimeTick >= 0 ? root.conditionSummary(alertRow.index) : ""
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.selectedRow = alertRow.index
                    }
                }
            }
        }

        AlertEditor {
            id: editor
            objectName: "alertEditor"
            Layout.fillWidth: true
            Layout.minimumWidth: root.width * 0.5
            Layout.fillHeight: true
            visible: root.selectedPath !== ""
            view: root
            path: root.selectedPath
        }
    }
}
