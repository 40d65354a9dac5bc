import QtQuick
import Zelkor.UIComponents

// The main view of every window, for now an empty work area that names its window.
Rectangle {
    id: root
    color: Style.colorAppBackground

    ZkText {
        anchors.centerIn: parent
        text: qsTr("Halvoran window %1").arg(windowIndex + 1)
    }
}
