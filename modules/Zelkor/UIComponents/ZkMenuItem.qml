import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic

// Checkable entries show a check box, others the icon-font glyph that icon.name names; a submenu
// shows an arrow.
MenuItem {
    id: item
    implicitHeight: Style.dimensionControlImplicitHeight
    // Wide enough for the whole text (and a submenu's arrow): the menu takes its widest entry.
    implicitWidth: Math.max(200, leftPadding + rightPadding + contentItem.implicitWidth
                                 + (subMenu ? 16 + Style.dimensionPadding : 0))
    font.pixelSize: Style.fontSizeNormalPx
    readonly property color currentColor: !enabled ? Style.colorForegroundDisabled
                                        : highlighted ? Style.colorForegroundHover : Style.colorForeground

    indicator: Item {
        x: Style.dimensionPadding
        width: 20
        height: item.height
        Rectangle {
            visible: item.checkable
            anchors.centerIn: parent
            width: 14
            height: 14
            color: "transparent"
            border.color: item.currentColor
            ZkText {
                anchors.centerIn: parent
                visible: item.checked
                text: FontIcons.check
                font.family: Style.iconFontFamily
                font.pixelSize: 12
                color: item.currentColor
            }
        }
        ZkText {
            visible: !item.checkable && item.icon.name.length > 0
            anchors.centerIn: parent
            text: FontIcons[item.icon.name] !== undefined ? FontIcons[item.icon.name] : ""
            font.family: Style.iconFontFamily
            font.pixelSize: 16
            color: item.currentColor
        }
    }
    arrow: ZkText {
        visible: item.subMenu
        x: item.width - width - Style.dimensionPadding
        anchors.verticalCenter: parent.verticalCenter
        text: FontIcons.chevron_right
        font.family: Style.iconFontFamily
        font.pixelSize: 16
        color: item.currentColor
    }
    contentItem: ZkText {
        leftPadding: 24
        rightPadding: 16
        text: item.text.replace("&", "")
        color: item.currentColor
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        color: item.highlighted ? Style.menuHighlightColour : "transparent"
    }
}
