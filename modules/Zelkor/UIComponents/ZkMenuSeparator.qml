import QtQuick
import QtQuick.Controls.Basic

MenuSeparator {
    padding: Style.dimensionPadding
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: Style.colorBorderAlt
    }
}
