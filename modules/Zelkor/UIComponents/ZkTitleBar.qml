import QtQuick
import QtQuick.Layouts

// The title bar of the frameless window. It works on `hostWindow` (the application's quickView)
// and reads the screen cursor from `cursorSource` (its screenMousePosition).
Rectangle {
    id: bar
    property var hostWindow: null
    property var cursorSource: null
    property url applicationIcon
    property string title: bar.hostWindow ? bar.hostWindow.title : ""
    property Component hamburgerComponent: null
    property Component menuComponent: null
    property Component extraMenuComponent: null
    readonly property bool windowMaximised: bar.hostWindow ? bar.hostWindow.visibility === Window.Maximized : false
    property point _pressPoint: Qt.point(0, 0)

    function toggleMaximised() {
        if (!bar.hostWindow)
            return
        if (windowMaximised)
            bar.hostWindow.showNormal()
        else
            bar.hostWindow.showMaximized()
    }

    implicitHeight: 30
    color: Style.colorAppBackground

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Image {
            visible: bar.applicationIcon.toString().length > 0
            source: bar.applicationIcon
            Layout.preferredWidth: visible ? bar.height : 0
            Layout.preferredHeight: bar.height
            sourceSize: Qt.size(bar.height, bar.height)
            fillMode: Image.PreserveAspectFit
        }
        Loader { sourceComponent: bar.hamburgerComponent; active: sourceComponent !== null; Layout.fillHeight: true }
        Loader { sourceComponent: bar.menuComponent; active: sourceComponent !== null; Layout.fillHeight: true }
        Loader { sourceComponent: bar.extraMenuComponent; active: sourceComponent !== null; Layout.fillHeight: true }

        Item {
            id: titleArea
            objectName: "titleArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ZkText {
                anchors.fill: parent
                text: bar.title
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onPressed: (mouse) => {
                    if (!bar.hostWindow)
                        return
                    bar._pressPoint = mapToItem(bar.hostWindow.contentItem, mouse.x, mouse.y)
                }
                onPositionChanged: (mouse) => {
                    if (!bar.hostWindow || !(mouse.buttons & Qt.LeftButton)
                            || bar.hostWindow.visibility !== Window.Windowed)
                        return
                    const cursor = bar.cursorSource.cursorPos()
                    bar.hostWindow.x = cursor.x - bar._pressPoint.x
                    bar.hostWindow.y = cursor.y - bar._pressPoint.y
                }
                onDoubleClicked: bar.toggleMaximised()
            }
        }

        ZkTitleBarButton {
            objectName: "minimiseButton"
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            icon: "qrc:/assets/menu-minimise.png"
            onActivated: if (bar.hostWindow) bar.hostWindow.showMinimized()
        }
        ZkTitleBarButton {
            objectName: "maximiseButton"
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            icon: bar.windowMaximised ? "qrc:/assets/menu-restore.png" : "qrc:/assets/menu-maximise.png"
            onActivated: bar.toggleMaximised()
        }
        ZkTitleBarButton {
            objectName: "closeButton"
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            hoverColor: Style.colorError
            icon: "qrc:/assets/menu-close.png"
            // Quitting closes every window of the application, not only this one.
            onActivated: Qt.quit()
        }
    }
}
