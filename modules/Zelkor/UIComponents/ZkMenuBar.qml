import QtQuick
import QtQuick.Controls.Basic

MenuBar {
    id: bar
    delegate: MenuBarItem {
        id: item
        implicitHeight: Style.dimensionControlImplicitHeight
        contentItem: ZkText {
            text: item.text.replace("&", "")
            color: item.highlighted ? Style.colorForegroundHover : Style.colorForeground
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: item.highlighted ? Style.menuHighlightColour : "transparent"
        }
    }
    background: Rectangle {
        implicitHeight: Style.dimensionControlImplicitHeight
        color: Style.colorAppBackground
    }
}
