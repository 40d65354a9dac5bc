import QtQuick
import QtQuick.Controls.Basic

RadioButton {
    id: control
    hoverEnabled: true
    font.pixelSize: Style.fontSizeNormalPx
    opacity: enabled ? 1 : Style.opacityDisabled
    implicitHeight: Style.dimensionControlImplicitHeight
    readonly property color currentColor: control.down ? Style.colorForegroundPressed
                                        : control.hovered || control.visualFocus ? Style.colorForegroundHover
                                        : Style.colorForeground
    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 9
        color: Style.colorControl
        border.color: control.currentColor
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            visible: control.checked
            color: control.currentColor
        }
    }
    contentItem: ZkText {
        text: control.text
        color: control.currentColor
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
    }
}
