import QtQuick
import QtQuick.Controls.Basic

ToolTip {
    id: control
    delay: 250
    contentItem: ZkText {
        text: control.text
        font.pixelSize: Style.fontSizeNotePx
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: Style.colorBackgroundAlt
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }
}
