import QtQuick

// A header strip with an optional prefix before the title and a border on each chosen side.
Rectangle {
    id: header
    property string title: ""
    property string prefix: ""
    property int fontSize: 16
    property bool titleBold: false
    property bool borderTop: false
    property bool borderBottom: true
    property bool borderLeft: false
    property bool borderRight: false
    property color borderColor: Style.colorBorder

    implicitHeight: Style.dimensionControlImplicitHeight
    implicitWidth: titleText.implicitWidth + 2 * Style.dimensionIndent
    color: Style.colorBackgroundAlt

    ZkText {
        id: titleText
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Style.dimensionIndent
        anchors.rightMargin: Style.dimensionIndent
        text: header.prefix.length > 0 ? header.prefix + " " + header.title : header.title
        font.pixelSize: header.fontSize
        font.bold: header.titleBold
        elide: Text.ElideRight
    }
    Rectangle { visible: header.borderTop; color: header.borderColor; height: 1; anchors { left: parent.left; right: parent.right; top: parent.top } }
    Rectangle { visible: header.borderBottom; color: header.borderColor; height: 1; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } }
    Rectangle { visible: header.borderLeft; color: header.borderColor; width: 1; anchors { left: parent.left; top: parent.top; bottom: parent.bottom } }
    Rectangle { visible: header.borderRight; color: header.borderColor; width: 1; anchors { right: parent.right; top: parent.top; bottom: parent.bottom } }
}
