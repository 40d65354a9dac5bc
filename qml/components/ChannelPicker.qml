import QtQuick
import Zelkor.UIComponents

// Picks a channel by typing its name (over `channelListModel`, when the window has one) or by
// dropping a channel dragged from the live lists.
Item {
    id: root
    property var channelId: 0
    signal picked(var id)

    implicitWidth: Style.dimensionControlImplicitWidth
    implicitHeight: Style.dimensionControlImplicitHeight

    ZkFilterComboBox {
        id: box
        objectName: "channelBox"
        anchors.fill: parent
        model: typeof channelListModel !== "undefined" ? channelListModel : null
        textRole: "name"
        valueRole: "channelId"
        selectedValue: root.channelId
        onValueChanged: (value) => root.picked(value)
    }
    // Shown when the window has no channel list to pick from.
    ZkText {
        objectName: "channelName"
        anchors.fill: parent
        visible: box.model === null
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        text: Number(root.channelId) !== 0 ? channelManager.name(root.channelId) : "Drop a channel"
    }
    DropArea {
        objectName: "channelDrop"
        anchors.fill: parent
        keys: ["ZelkorID"]
        onDropped: (drop) => {
            const id = Number(drop.getDataAsString("ZelkorID"))
            if (id > 0)
                root.picked(id)
        }
    }
}
