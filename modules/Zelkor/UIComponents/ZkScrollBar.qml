import QtQuick
import QtQuick.Controls.Basic

// Shown when its policy is always on, hidden when always off, otherwise only while the content
// overflows.
ScrollBar {
    id: bar
    property int gutterSize: 12
    readonly property bool overflowing: size < 1.0
    visible: policy === ScrollBar.AlwaysOn || (policy !== ScrollBar.AlwaysOff && overflowing)
    implicitWidth: orientation === Qt.Vertical ? gutterSize : 100
    implicitHeight: orientation === Qt.Horizontal ? gutterSize : 100
    padding: 2
    minimumSize: 0.05
    contentItem: Rectangle {
        implicitWidth: bar.gutterSize - 4
        implicitHeight: bar.gutterSize - 4
        color: bar.pressed ? Style.colorForegroundPressed
             : bar.hovered ? Style.colorForegroundHover : Style.colorBorder
        Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
    }
    background: Rectangle {
        color: Style.colorBackground
    }
}
