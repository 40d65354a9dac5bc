import QtQuick
import QtQuick.Controls.Basic

// A slider with optional text fields at its low and high ends.
Item {
    id: root
    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property alias stepSize: slider.stepSize
    property alias snapMode: slider.snapMode
    property alias pressed: slider.pressed
    property alias slider: slider
    property bool showTextInput: false
    property string lowText: ""
    property string highText: ""
    signal moved()
    signal lowTextEditingFinished(string text)
    signal highTextEditingFinished(string text)

    implicitWidth: Style.dimensionControlImplicitWidth
    implicitHeight: Style.dimensionControlImplicitHeight
    opacity: enabled ? 1 : Style.opacityDisabled

    ZkTextInput {
        id: lowField
        objectName: "lowText"
        visible: root.showTextInput
        width: visible ? 60 : 0
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.lowText
        onEditingFinished: root.lowTextEditingFinished(text)
    }
    Slider {
        id: slider
        objectName: "slider"
        anchors.left: lowField.right
        anchors.right: highField.left
        anchors.leftMargin: root.showTextInput ? Style.dimensionSpacing : 0
        anchors.rightMargin: root.showTextInput ? Style.dimensionSpacing : 0
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        onMoved: root.moved()
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            color: Style.colorBorderAlt
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                color: Style.colorPrimary
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            implicitWidth: 12
            implicitHeight: 18
            color: slider.pressed ? Style.colorForegroundPressed
                 : slider.hovered ? Style.colorForegroundHover : Style.colorForeground
            Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }
        }
    }
    ZkTextInput {
        id: highField
        objectName: "highText"
        visible: root.showTextInput
        width: visible ? 60 : 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.highText
        onEditingFinished: root.highTextEditingFinished(text)
    }
}
