pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// The channels that have arrived over the live link: name, value text and units, the value
// coloured by its ageing status. Needs `App.liveDataListModel` and
// `App.channelManager`.
Item {
    id: root
    readonly property alias filterText: filterInput.text

    implicitWidth: 300
    implicitHeight: 400

    Connections {
        target: App.channelManager
        function onChannelPropertiesChanged() { list.forceLayout() }
    }

    ZizuDararUruvav {
        id: filter
        objectName: "dataFilter"
        sourceModel: App.liveDataListModel
        filterTextRoleName: "name"
        pattern: filterInput.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: "Data Channels"
            font.bold: true
        }
        ZkTextInput {
            id: filterInput
            objectName: "filterInput"
            Layout.fillWidth: true
            label: "Filter"
        }
        ListView {
            id: list
            objectName: "dataList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: filter
            ScrollBar.vertical: ZkScrollBar { }
            delegate: Item {
                id: row
                required property string name
                required property string value
                required property string units
                required property var channelID
                required property int status
                width: ListView.view.width
                height: Style.dimensionControlImplicitHeight
                RowLayout {
                    anchors.fill: parent
                    spacing: Style.dimensionSpacing
                    ChannelDragName {
                        objectName: "channelName"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: row.name
                        channelId: row.channelID
                    }
                    ZkText {
                        objectName: "channelValue"
                        Layout.preferredWidth: root.width * 0.3
                        Layout.fillHeight: true
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: row.value
                        color: row.status === 2 ? Style.colorChannelTimedOut
                             : row.status === 1 ? Style.colorChannelStale
                             : Style.colorForeground
                    }
                    ZkText {
                        objectName: "channelUnits"
                        Layout.preferredWidth: root.width * 0.2
                        Layout.fillHeight: true
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        text: row.units
                    }
                }
            }
        }
    }
}
