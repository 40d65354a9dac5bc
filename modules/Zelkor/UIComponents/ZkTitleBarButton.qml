import QtQuick

// A window-control button of the title bar: its icon at 12 by 12 on the app background, or on its
// hover colour while the pointer is over it. activated() follows a left click.
Rectangle {
    id: button
    property url icon
    property color hoverColor: Style.colorBackgroundAlt
    signal activated()

    implicitWidth: 40
    implicitHeight: 30
    color: area.containsMouse ? hoverColor : Style.colorAppBackground

    Image {
        anchors.centerIn: parent
        width: 12
        height: 12
        sourceSize: Qt.size(12, 12)
        source: button.icon
        smooth: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: button.activated()
    }
}
