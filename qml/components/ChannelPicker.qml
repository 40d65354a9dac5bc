import QtQuick
import Zelkor.UIComponents
import Zelkor

// Picks a channel from the catalogue by typing its name, or takes a channel dropped on it from the
// live lists (drag key "ZelkorID").
Item {
    id: root
    property var channelId: 0
    readonly property var catalogue: App.channelManager
    signal picked(var id)

    implicitWidth: Style.dimensionControlImplicitWidth
    implicitHeight: Style.dimensionControlImplicitHeight

    ZkFilterComboBox {
        id: box
        objectName: "channelBox"
        anchors.fill: parent
        // Every channel of the catalogue: fixed, maths and user channels.
        model: root.catalogue ? root.catalogue.allChannels : null
        textRole: "name"
        valueRole: "channelId"
        selectedValue: root.channelId
        onValueChanged: (value) => root.picked(value)
    }
    // Shown when the window has no catalogue to pick from.
    ZkText {
        objectName: "channelName"
        anchors.fill: parent
        visible: box.model === null
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        text: Number(root.channelId) !== 0 && root.catalogue ? root.catalogue.name(root.channelId)
                                                             : "Drop a channel"
    }
    DropArea {
        objectName: "channelDrop"
        anchors.fill: parent
        keys: ["ZelkorID"]
        onDropped: (drop) => {
            const id = ChannelDrop.channelId(drop)
            if (id > 0) {
                drop.acceptProposedAction()
                root.picked(id)
            }
        }
    }
}
