import QtQuick
import QtQuick.Layouts

// A side panel that collapses to a 14-pixel strip. Its content goes in as children.
Item {
    id: drawer
    property string title: ""
    property bool pullFromLeft: true
    property bool isClosed: false
    property int minimumContentWidth: 100
    property int maxmimumContentWidth: 400
    readonly property int closedWidth: 14
    readonly property int currentMinimumWidth: isClosed ? closedWidth : minimumContentWidth
    readonly property int currentMaximumWidth: isClosed ? closedWidth : maxmimumContentWidth
    default property alias content: contentArea.data
    signal isClosedToggled(bool isClosed)

    function toggle() {
        isClosed = !isClosed
        isClosedToggled(isClosed)
    }

    implicitWidth: currentMinimumWidth
    Layout.minimumWidth: currentMinimumWidth
    Layout.maximumWidth: currentMaximumWidth
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Style.colorBackground
    }

    Item {
        id: titleRow
        visible: !drawer.isClosed
        height: drawer.closedWidth
        anchors { left: parent.left; right: parent.right; top: parent.top }
        ZkText {
            text: drawer.title
            font.pixelSize: Style.fontSizeNotePx
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: drawer.pullFromLeft ? parent.left : toggleButton.right
            anchors.right: drawer.pullFromLeft ? toggleButton.left : parent.right
            anchors.leftMargin: Style.dimensionPadding
            elide: Text.ElideRight
        }
        ZkText {
            id: toggleButton
            objectName: "drawerToggle"
            width: drawer.closedWidth
            height: drawer.closedWidth
            anchors.right: drawer.pullFromLeft ? parent.right : undefined
            anchors.left: drawer.pullFromLeft ? undefined : parent.left
            text: drawer.pullFromLeft ? "<" : ">"
            color: toggleArea.containsMouse ? Style.colorForegroundHover : Style.colorForeground
            font.pixelSize: Style.fontSizeNotePx
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            MouseArea {
                id: toggleArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: drawer.toggle()
            }
        }
    }

    Item {
        id: contentArea
        visible: !drawer.isClosed
        anchors { left: parent.left; right: parent.right; top: titleRow.bottom; bottom: parent.bottom }
    }

    Rectangle {
        id: closedBar
        objectName: "drawerClosedBar"
        visible: drawer.isClosed
        anchors.fill: parent
        color: closedArea.containsMouse ? Style.colorBackgroundAlt : Style.colorControl
        ZkText {
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            text: drawer.pullFromLeft ? ">" : "<"
            font.pixelSize: Style.fontSizeNotePx
        }
        MouseArea {
            id: closedArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: drawer.toggle()
        }
    }
}
