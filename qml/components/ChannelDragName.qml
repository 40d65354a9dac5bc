import QtQuick
import Zelkor.UIComponents

// A channel name that can be dragged onto the channel pickers and drop areas of other views. The
// drag carries the raw identifier under the key "ZelkorID"; the modifiers held at release tell
// the target what to make of it.
ZkText {
    id: root
    property var channelId: 0
    property int dropModifiers: Qt.NoModifier

    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText

    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction
    Drag.mimeData: ({ "ZelkorID": String(root.channelId) })
    Drag.keys: ["ZelkorID"]
    Drag.active: dragArea.drag.active
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        drag.target: parent
        onReleased: (mouse) => {
            root.dropModifiers = mouse.modifiers & (Qt.ControlModifier | Qt.AltModifier)
            parent.Drag.drop()
            parent.x = 0
            parent.y = 0
        }
    }
}
