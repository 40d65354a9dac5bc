pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Live table of raw CAN traffic: one row per bus and address with the latest payload. Bytes that
// changed light up and fade back over three seconds. Its creator hands it the message list and
// the filter over it.
Rectangle {
    id: root

    readonly property color activeColor: "#2f9be0"
    readonly property color textColor: "#e6e6e6"
    readonly property int fadeMs: 3000
    readonly property var columnWidths: [110, 90, 44, 44, 44, 44, 44, 44, 44, 44]
    property bool hex: true
    // A CanMessageListModel, and the CanMessageFilterModel over it that the table shows.
    required property QtObject canMessageListModel
    required property QtObject canMessageFilterModel

    color: "#1e1f22"
    implicitWidth: 720
    implicitHeight: 420

    function cellText(value, column, isNumber) {
        if (value === undefined || value === null)
            return ""
        if (!isNumber)
            return value
        if (!root.hex)
            return Number(value).toString(10)
        const digits = column === 1 ? 3 : 2
        let text = Number(value).toString(16).toUpperCase()
        while (text.length < digits)
            text = "0" + text
        return text
    }

    function refillBuses() {
        const current = busChoice.currentText
        const list = ["All"].concat(root.canMessageListModel ? root.canMessageListModel.devices : [])
        busChoice.model = list
        const index = list.indexOf(current)
        busChoice.currentIndex = index >= 0 ? index : 0
    }

    Component.onCompleted: refillBuses()

    Connections {
        target: root.canMessageListModel
        function onDevicesChanged() { root.refillBuses() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ComboBox {
                id: busChoice
                objectName: "busChoice"
                Layout.preferredWidth: 140
                model: ["All"]
                // Text, not the style's image: nothing for the pixmap cache to hold past exit.
                indicator: Label {
                    x: busChoice.width - width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25BE"
                }
                onActivated: root.canMessageFilterModel.deviceFilter = currentIndex <= 0 ? "" : currentText
            }

            TextField {
                id: idField
                objectName: "idFilter"
                Layout.preferredWidth: 140
                placeholderText: "ID"
                onTextChanged: root.canMessageFilterModel.idFilter = text
            }

            Button {
                objectName: "hexButton"
                text: root.hex ? "Hex" : "Dec"
                onClicked: root.hex = !root.hex
            }

            Button {
                objectName: "freezeButton"
                text: root.canMessageListModel && root.canMessageListModel.paused ? "Live" : "Freeze"
                onClicked: root.canMessageListModel.paused = !root.canMessageListModel.paused
            }

            Button {
                objectName: "clearButton"
                text: "Clear"
                onClicked: root.canMessageListModel.clearMessages()
            }

            Item { Layout.fillWidth: true }

            Label {
                objectName: "countLabel"
                color: root.textColor
                text: (root.canMessageFilterModel ? root.canMessageFilterModel.count : 0) + " / "
                      + (root.canMessageListModel ? root.canMessageListModel.count : 0)
            }
        }

        Row {
            objectName: "headings"
            Layout.fillWidth: true
            Repeater {
                model: ["Device", "ID", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"]
                Label {
                    required property int index
                    required property string modelData
                    width: root.columnWidths[index]
                    text: modelData
                    color: root.textColor
                    font.bold: true
                    leftPadding: 4
                }
            }
        }

        TableView {
            id: table
            objectName: "table"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.canMessageFilterModel
            columnWidthProvider: function (column) { return root.columnWidths[column] }
            rowHeightProvider: function () { return 24 }
            boundsBehavior: Flickable.StopAtBounds

            delegate: Rectangle {
                id: cell
                required property var value
                required property bool isNumber
                required property int column
                // Undefined past the payload's end.
                required property var changed
                property real glow: 0

                implicitHeight: 24
                color: Qt.rgba(root.activeColor.r, root.activeColor.g, root.activeColor.b,
                               0.6 * glow)
                border.color: "#2b2d31"

                function flash() {
                    if (changed === true) {
                        fade.stop()
                        glow = 1
                        fade.start()
                    }
                }
                onChangedChanged: flash()
                onValueChanged: flash()

                NumberAnimation {
                    id: fade
                    target: cell
                    property: "glow"
                    to: 0
                    duration: root.fadeMs
                }

                Label {
                    anchors.fill: parent
                    leftPadding: 4
                    verticalAlignment: Text.AlignVCenter
                    font.family: cell.isNumber ? "monospace" : font.family
                    color: cell.glow > 0.3 ? "#ffffff" : root.textColor
                    text: root.cellText(cell.value, cell.column, cell.isNumber)
                }
            }
        }
    }
}
