import QtQuick
import Zelkor.UIComponents

// A channel name that can be dragged onto the channel pickers and drop areas of other views. The
// drag is a drag of the window system: it carries the raw identifier as the "ZelkorID" data and
// names it on the dragged item (`draggedChannelID`); drop targets read the keyboard modifiers
// held at the drop themselves.
ZkText {
    id: root
    property var channelId: 0
    readonly property var draggedChannelID: Number(channelId)

    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText

    // What the pointer moves while the drag runs; the name itself stays in its row.
    Item {
        id: dragProxy
        objectName: "dragProxy"
        width: root.width
        height: root.height
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.proposedAction: Qt.CopyAction
        Drag.source: root
        Drag.mimeData: ({ "ZelkorID": String(root.draggedChannelID) })
        Drag.keys: ["ZelkorID"]
        Drag.active: dragArea.drag.active
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
        Drag.onDragFinished: {
            x = 0
            y = 0
        }
    }

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        // The list around the name would take a mostly vertical drag as a flick.
        preventStealing: true
        drag.target: dragProxy
        onReleased: {
            dragProxy.x = 0
            dragProxy.y = 0
        }
    }
}
