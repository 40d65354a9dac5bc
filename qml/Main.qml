import QtQuick
import Zelkor.UIComponents

// The main view of every window: the title bar and an empty work area.
Rectangle {
    id: root
    color: Style.colorAppBackground

    ZkTitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "Halvoran"
    }

    ZkText {
        anchors.centerIn: parent
        text: qsTr("Window %1").arg(windowIndex + 1)
    }
}
