import QtQuick
import QtQuick.Controls.Basic
import ColorPicker

// One colour component between 0 and 1: a label, a text field and a slider whose track the user
// of the slider paints.
Item {
    id: root
    property string label: ""
    property real value: 0
    property color sliderBackgroundColor: "transparent"
    property Gradient sliderBackgroundGradient: null
    signal editFinished()
    signal valueModified(real newValue)

    function step(event) {
        if ((event.modifiers & Qt.ControlModifier) && (event.modifiers & Qt.ShiftModifier))
            return 0.001
        if (event.modifiers & Qt.ShiftModifier)
            return 0.01
        return 0.1
    }
    function modify(v) {
        root.valueModified(Math.max(0, Math.min(1, v)))
    }

    implicitWidth: 150
    implicitHeight: 32

    Text {
        id: labelText
        x: 12
        width: Math.max(18, implicitWidth)
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        color: "#ffffff"
        font.pixelSize: 14
    }

    TextField {
        id: field
        objectName: "valueField"
        anchors.left: labelText.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 24
        padding: 2
        font.pixelSize: 14
        text: root.value.toFixed(3)
        color: acceptableInput ? "#ffffff" : "#FF0000"
        validator: TextFieldDoubleValidator { bottom: 0; top: 1; decimals: 3 }
        background: Rectangle {
            color: "#181818"
            border.color: field.activeFocus ? "#0080FF" : "#606060"
            border.width: field.activeFocus ? 2 : 1
        }
        ToolTip.visible: hovered
        ToolTip.delay: 1500
        ToolTip.timeout: 3000
        ToolTip.text: qsTr("Use the Plus or Minus key to increase or decrease values.\nPress Shift or Ctrl+Shift Key to more precise adjustments")
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Plus) {
                root.modify(root.value + root.step(event))
                event.accepted = true
            } else if (event.key === Qt.Key_Minus) {
                root.modify(root.value - root.step(event))
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                if (acceptableInput) {
                    root.modify(Number(text))
                    root.editFinished()
                }
                // Unacceptable text is undone; accepted text shows as the value formats it.
                text = Qt.binding(() => root.value.toFixed(3))
                event.accepted = true
            }
        }
    }

    Slider {
        id: slider
        objectName: "slider"
        anchors.left: field.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 32
        from: 0
        to: 1
        value: root.value
        padding: 0
        onMoved: {
            root.valueModified(value)
            if (!pressed)
                finishTimer.restart()
        }
        onPressedChanged: {
            if (!pressed)
                root.editFinished()
        }
        background: Item {
            Image {
                anchors.fill: parent
                source: "checkerboard.png"
                fillMode: Image.Tile
            }
            Rectangle {
                anchors.fill: parent
                color: root.sliderBackgroundColor
            }
            // A transparent colour on the same rectangle would hide the gradient.
            Rectangle {
                anchors.fill: parent
                visible: root.sliderBackgroundGradient !== null
                gradient: root.sliderBackgroundGradient
            }
        }
        handle: Rectangle {
            x: slider.visualPosition * (slider.width - width)
            y: 0
            width: 2
            height: 32
            color: slider.pressed ? "#f0f0f0" : "#f6f6f6"
            border.color: "#bdbebf"
        }
    }

    Timer {
        id: finishTimer
        interval: 300
        repeat: false
        onTriggered: root.editFinished()
    }
}
