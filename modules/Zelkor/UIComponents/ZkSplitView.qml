pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
// The handle's attached SplitHandle state is a type of the templates module.
import QtQuick.Templates as T

SplitView {
    id: split
    handle: Rectangle {
        implicitWidth: split.orientation === Qt.Horizontal ? 4 : split.width
        implicitHeight: split.orientation === Qt.Vertical ? 4 : split.height
        color: T.SplitHandle.pressed ? Style.colorForegroundPressed
             : T.SplitHandle.hovered ? Style.colorForegroundHover : Style.colorBorderAlt
    }
}
