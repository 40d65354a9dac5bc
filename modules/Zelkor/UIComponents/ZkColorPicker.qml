import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import ColorPicker

// The modal colour dialog: sampler and history above the wheel, a hex field and RGB/HSV sliders.
// OK adds the colour to the history.
Dialog {
    id: dialog
    property alias color: backend.currentColor
    property bool _writingFromWheel: false

    title: qsTr("Color Picker")
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    implicitWidth: 400
    implicitHeight: 580
    padding: 12

    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.9; to: 1.0; duration: 220; easing.type: Easing.OutQuint }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "scale"; from: 1.0; to: 0.9; duration: 220; easing.type: Easing.OutQuint }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.OutCubic }
    }

    onVisibleChanged: {
        if (visible)
            wheel.color = backend.currentColor
    }

    ColorPickerBackend {
        id: backend
        onColorChanged: {
            if (!dialog._writingFromWheel)
                wheel.color = currentColor
        }
    }

    background: Rectangle {
        color: Style.colorBackgroundAlt
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }
    header: ZkHeaderBar {
        title: dialog.title
        titleBold: true
    }

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            spacing: Style.dimensionIndent
            Layout.fillWidth: true
            ColorSampler {
                objectName: "sampler"
                backend: backend
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                ZkText { text: qsTr("History"); font.pixelSize: Style.fontSizeNotePx }
                ColorHistory {
                    id: history
                    objectName: "history"
                    backend: backend
                    swatchSize: 28
                    Layout.fillWidth: true
                    Layout.preferredHeight: 28
                    onRightClicked: (index) => {
                        historyMenu.row = index
                        historyMenu.popup()
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 260
            ColorWheel {
                id: wheel
                objectName: "wheel"
                anchors.fill: parent
                onColorChanged: {
                    dialog._writingFromWheel = true
                    backend.currentColor = color
                    dialog._writingFromWheel = false
                }
            }
            ZkTextInput {
                id: hexField
                objectName: "hexField"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                label: "#"
                width: 80 + labelWidth
                text: backend.currentColor.toString().substring(1).toUpperCase()
                validator: RegularExpressionValidator { regularExpression: /([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})/ }
                onEditingFinished: {
                    if (acceptable)
                        backend.currentColor = "#" + text
                    text = Qt.binding(() => backend.currentColor.toString().substring(1).toUpperCase())
                }
            }
        }

        ZkTabBar {
            id: tabs
            Layout.fillWidth: true
            Layout.preferredHeight: Style.tabHeight
            ZkTabButton { text: qsTr("RGB") }
            ZkTabButton { text: qsTr("HSV") }
        }
        StackLayout {
            currentIndex: tabs.currentIndex
            Layout.fillWidth: true
            Layout.preferredHeight: 4 * 32
            RGBSlider { objectName: "rgbSliders"; backend: backend; spacing: 0 }
            HSVSlider { objectName: "hsvSliders"; backend: backend; spacing: 0 }
        }
    }

    footer: Row {
        spacing: Style.dimensionSpacing
        layoutDirection: Qt.RightToLeft
        padding: 6
        rightPadding: 12
        ZkButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.reject()
        }
        ZkButton {
            objectName: "okButton"
            text: qsTr("OK")
            onClicked: {
                history.addToHistory(backend.currentColor)
                dialog.accept()
            }
        }
    }

    ZkMenu {
        id: historyMenu
        property int row: -1
        ZkMenuItem {
            text: qsTr("Delete")
            onTriggered: ColorHistoryModel.removeRows(historyMenu.row, 1)
        }
        ZkMenuItem {
            text: qsTr("Clear History")
            onTriggered: ColorHistoryModel.clear()
        }
    }
}
