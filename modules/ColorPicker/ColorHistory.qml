pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ColorPicker

// The history of picked colours as a row of swatches. A left click takes a swatch's colour, a
// right click reports its row.
Item {
    id: history
    required property var backend
    property int swatchSize: 30
    property int historySize: ColorHistoryModel.historySize
    signal rightClicked(int index)

    function addToHistory(color) {
        ColorHistoryModel.append(color)
    }

    onHistorySizeChanged: {
        if (ColorHistoryModel.historySize !== historySize)
            ColorHistoryModel.historySize = historySize
    }
    Connections {
        target: ColorHistoryModel
        function onHistorySizeChanged() { history.historySize = ColorHistoryModel.historySize }
    }

    implicitWidth: 200
    implicitHeight: swatchSize

    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: ColorHistoryModel
        delegate: Item {
            id: entry
            required property int index
            required property color colorRole
            width: history.swatchSize
            height: history.swatchSize
            Image {
                anchors.fill: parent
                visible: entry.colorRole.a < 1
                source: "checkerboard.png"
                fillMode: Image.Tile
            }
            Rectangle {
                id: swatch
                anchors.fill: parent
                color: entry.colorRole
                border.color: "lightgray"
                Drag.active: area.drag.active
                Drag.dragType: Drag.Automatic
                Drag.supportedActions: Qt.CopyAction
                Drag.mimeData: { "application/x-color": entry.colorRole.toString() }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                drag.target: swatch
                onReleased: swatch.x = 0, swatch.y = 0
                onClicked: (mouse) => {
                    if (mouse.button === Qt.RightButton)
                        history.rightClicked(entry.index)
                    else
                        history.backend.currentColor = entry.colorRole
                }
            }
            ToolTip.visible: area.containsMouse
            ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
            ToolTip.text: entry.colorRole.toString()
        }
    }
}
