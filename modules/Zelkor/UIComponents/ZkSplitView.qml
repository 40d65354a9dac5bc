import QtQuick
import QtQuick.Controls.Basic

SplitView {
    id: split
    handle: Rectangle {
        implicitWidth: split.orientation === Qt.Horizontal ? 4 : split.width
        implicitHeight: split.orientation === Qt.Vertical ? 4 : split.height
        color: SplitHandle.pressed ? Style.colorForegroundPressed
             : SplitHandle.hovered ? Style.colorForegroundHover : Style.colorBorderAlt
    }
}
