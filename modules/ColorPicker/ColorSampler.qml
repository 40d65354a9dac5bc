import QtQuick

// A swatch of the backend's colour. Drag it to carry the colour away; drop a colour on it to take
// that colour.
Item {
    id: sampler
    required property var backend
    signal clicked()
    signal doubleClicked()

    implicitWidth: 50
    implicitHeight: 50

    Image {
        anchors.fill: parent
        visible: sampler.backend.currentColor.a < 1
        source: "checkerboard.png"
        fillMode: Image.Tile
    }
    Rectangle {
        id: swatch
        objectName: "swatch"
        anchors.fill: parent
        color: sampler.backend.currentColor
        border.color: "lightgray"
        border.width: 1

        Drag.active: dragArea.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: { "application/x-color": sampler.backend.currentColor.toString() }
    }
    MouseArea {
        id: dragArea
        anchors.fill: parent
        drag.target: swatch
        onClicked: sampler.clicked()
        onDoubleClicked: sampler.doubleClicked()
        onReleased: swatch.x = 0, swatch.y = 0
    }
    DropArea {
        anchors.fill: parent
        keys: ["application/x-color"]
        onDropped: (drop) => {
            // Another program's payload arrives as colour data, ours as the colour's text.
            const c = drop.hasColor ? drop.colorData : drop.getDataAsString("application/x-color")
            if (c && String(c).length > 0) {
                sampler.backend.currentColor = c
                drop.acceptProposedAction()
            }
        }
    }
}
