import QtQuick

// One glyph of the icon font, square, sized to the smaller side of the item.
Item {
    id: root
    property string codePoint: ""
    property color color: Style.colorForeground
    property real iconRotation: 0
    implicitWidth: Style.dimensionControlImplicitHeight
    implicitHeight: Style.dimensionControlImplicitHeight
    opacity: enabled ? 1 : Style.opacityDisabled

    Text {
        objectName: "glyph"
        anchors.centerIn: parent
        width: Math.min(root.width, root.height)
        height: width
        text: root.codePoint
        color: root.color
        font.family: Style.iconFontFamily
        font.pixelSize: Math.max(1, width)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        rotation: root.iconRotation
        Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
    }
}
