import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic

// The label comes before the box; Return and Enter toggle it as a click does.
CheckBox {
    id: control
    hoverEnabled: true
    font.pixelSize: Style.fontSizeNormalPx
    opacity: enabled ? 1 : Style.opacityDisabled
    implicitHeight: Style.dimensionControlImplicitHeight
    spacing: Style.dimensionSpacing
    readonly property color currentColor: control.down ? Style.colorForegroundPressed
                                        : control.hovered || control.visualFocus ? Style.colorForegroundHover
                                        : Style.colorForeground

    Keys.onReturnPressed: { control.toggle(); control.toggled() }
    Keys.onEnterPressed: { control.toggle(); control.toggled() }

    contentItem: ZkText {
        text: control.text
        color: control.currentColor
        verticalAlignment: Text.AlignVCenter
        rightPadding: control.indicator.width + control.spacing
        Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
    }
    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.width - width - control.rightPadding
        y: (control.height - height) / 2
        color: Style.colorControl
        border.color: control.visualFocus ? Style.colorPrimary : control.currentColor
        border.width: Style.dimensionControlBorderWidth
        ZkText {
            anchors.centerIn: parent
            visible: control.checkState !== Qt.Unchecked
            text: control.checkState === Qt.PartiallyChecked ? FontIcons.remove : FontIcons.check
            font.family: Style.iconFontFamily
            font.pixelSize: 16
            color: control.currentColor
        }
    }
}
