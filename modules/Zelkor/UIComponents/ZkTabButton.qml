import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic

// A tab. The selected tab carries a bar along its top; move and close buttons appear while the
// pointer is over it.
TabButton {
    id: tab
    property bool closeButton: false
    property bool canMove: false
    property bool showIcon: false
    property string iconCodePoint: ""
    signal moveLeftClicked()
    signal moveRightClicked()
    signal closeClicked()

    implicitHeight: Style.tabHeight
    implicitWidth: Math.max(80, label.implicitWidth + (showIcon ? 24 : 0) + 2 * Style.dimensionIndent
                                + (hovered ? buttons.implicitWidth : 0))
    hoverEnabled: true
    font.pixelSize: Style.fontSizeNormalPx
    opacity: enabled ? 1 : Style.opacityDisabled
    readonly property color currentColor: tab.down ? Style.colorForegroundPressed
                                        : tab.hovered ? Style.colorForegroundHover
                                        : Style.colorForeground

    contentItem: Item {
        ZkFontIcon {
            id: tabIcon
            visible: tab.showIcon
            width: visible ? 20 : 0
            height: 20
            codePoint: tab.iconCodePoint
            color: tab.currentColor
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        ZkText {
            id: label
            text: tab.text
            font: tab.font
            color: tab.currentColor
            elide: Text.ElideRight
            anchors.left: tabIcon.right
            anchors.leftMargin: tab.showIcon ? 4 : 0
            anchors.right: buttons.visible ? buttons.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
        }
        Row {
            id: buttons
            visible: tab.hovered && (tab.canMove || tab.closeButton)
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            ZkFontIconButton {
                objectName: "tabMoveLeft"
                visible: tab.canMove
                width: 20; height: 20
                codePoint: FontIcons.chevron_left
                onConfirmed: tab.moveLeftClicked()
            }
            ZkFontIconButton {
                objectName: "tabMoveRight"
                visible: tab.canMove
                width: 20; height: 20
                codePoint: FontIcons.chevron_right
                onConfirmed: tab.moveRightClicked()
            }
            ZkFontIconButton {
                objectName: "tabClose"
                visible: tab.closeButton
                width: 20; height: 20
                codePoint: FontIcons.close
                onConfirmed: tab.closeClicked()
            }
        }
    }
    background: Rectangle {
        color: tab.checked ? Style.colorLayer2 : tab.hovered ? Style.colorControlHover : Style.colorControl
        Rectangle {
            objectName: "selectIndicator"
            visible: tab.checked
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Style.tabNormalSelectIndicatorThickness
            color: Style.colorForegroundActive
        }
    }
}
