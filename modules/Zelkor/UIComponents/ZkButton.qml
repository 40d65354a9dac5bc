import QtQuick
import QtQuick.Controls.Basic

Button {
    id: control
    property bool iconOnly: false
    property color foregroundColor: Style.colorForeground
    property color foregroundHoverColor: Style.colorForegroundHover
    property color foregroundPressedColor: Style.colorForegroundPressed
    property color backgroundColor: Style.colorControl
    property color backgroundHoverColor: Style.colorControlHover
    property color backgroundPressedColor: Style.colorControlPressed
    readonly property color currentForeground: control.down ? foregroundPressedColor
                                             : control.hovered || control.visualFocus ? foregroundHoverColor
                                             : foregroundColor

    implicitHeight: Style.dimensionControlImplicitHeight
    padding: Style.dimensionPadding
    leftPadding: Style.dimensionIndent
    rightPadding: Style.dimensionIndent
    font.pixelSize: Style.fontSizeNormalPx
    opacity: enabled ? 1 : Style.opacityDisabled
    display: iconOnly ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
    icon.color: currentForeground

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Text {
        text: control.iconOnly ? "" : control.text
        font: control.font
        color: control.currentForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
    }
    background: Rectangle {
        implicitWidth: 80
        color: control.down ? control.backgroundPressedColor
             : control.hovered ? control.backgroundHoverColor : control.backgroundColor
        border.color: control.visualFocus ? Style.colorPrimary : Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
        radius: Style.dimensionControlRadius
    }
}
