pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/AgeText.js" as Age
import Zelkor

// The events that arrived over telemetry, newest first, with their age. Needs
// `App.liveEventListModel` and `App.channelManager`.
Item {
    id: root
    // The wall clock the age texts are measured against, moved on every second.
    property double nowMs: Date.now()

    implicitWidth: 300
    implicitHeight: 260

    Timer {
        interval: 1000
        repeat: true
        running: root.visible
        onTriggered: root.nowMs = Date.now()
    }

    Connections {
        target: App.channelManager
        function onChannelPropertiesChanged() { list.forceLayout() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        RowLayout {
            Layout.fillWidth: true
            ZkText {
                objectName: "title"
                text: "Event List"
                font.bold: true
                Layout.fillWidth: true
            }
            ZkButton {
                objectName: "clearButton"
                text: "Clear"
                onClicked: App.liveEventListModel.clear()
            }
        }

        ListView {
            id: list
            objectName: "eventList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: App.liveEventListModel
            ScrollBar.vertical: ZkScrollBar { }
            delegate: Item {
                required property string name
                required property var channelID
                required property var timeStamp
                width: ListView.view.width
                height: Style.dimensionControlImplicitHeight
                ChannelDragName {
                    objectName: "eventName"
                    width: parent.width / 2
                    height: parent.height
                    text: parent.name
                    channelId: parent.channelID
                }
                ZkText {
                    objectName: "eventAge"
                    x: parent.width / 2
                    width: parent.width / 2
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    text: Age.ageText(root.nowMs, Number(parent.timeStamp))
                }
            }
        }
    }
}
