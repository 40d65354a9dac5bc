import QtQuick
import QtQuick.Controls.Basic
import Zelkor.Presenter

// A labelled colour field: hexadecimal text and a swatch. The swatch opens the colour dialog and
// can be dragged away; colours and colour texts can be dropped onto the field.
Item {
    id: root
    property alias label: input.label
    property alias labelWidth: input.labelWidth
    property alias color: colorValue.value
    readonly property alias text: input.text
    signal accepted()

    function colorText(c) {
        return c.valid ? c.toString().toUpperCase() : ""
    }
    function rewrite() {
        input.text = colorText(colorValue.value)
    }
    // Sets the colour; accepted() follows when it changed.
    function take(c) {
        // Read as text: a colour read from a property follows later writes to it.
        const before = colorText(colorValue.value)
        colorValue.value = c
        if (colorText(colorValue.value) !== before)
            accepted()
    }
    // "#" plus six or eight hexadecimal digits, or "" when the text is no such colour.
    function normalise(text) {
        let t = String(text).trim()
        if (!t.startsWith("#"))
            t = "#" + t
        return /^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$/.test(t) ? t : ""
    }
    function takeText() {
        const t = normalise(input.text)
        if (t.length > 0)
            take(t)
        rewrite()
    }
    function openPicker() {
        picker.color = colorValue.value.valid ? colorValue.value : "white"
        picker.open()
    }

    implicitWidth: input.implicitWidth + 22 + Style.dimensionSpacing
    implicitHeight: Style.dimensionControlImplicitHeight

    ColorValue {
        id: colorValue
        onValueChanged: root.rewrite()
    }
    ColorValue { id: probe }

    Keys.onReturnPressed: root.openPicker()
    Keys.onEnterPressed: root.openPicker()

    ZkTextInput {
        id: input
        objectName: "colorText"
        anchors.left: parent.left
        anchors.right: swatch.left
        anchors.rightMargin: Style.dimensionSpacing
        anchors.verticalCenter: parent.verticalCenter
        highlightOnFocus: true
        validator: RegularExpressionValidator { regularExpression: /#?[0-9A-Fa-f]{0,8}/ }
        onAccepted: root.takeText()
        onEditingFinished: root.takeText()
        Component.onCompleted: root.rewrite()
    }

    Rectangle {
        id: swatch
        objectName: "swatch"
        width: 22
        height: 22
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        color: colorValue.value.valid ? colorValue.value : "transparent"
        border.color: Style.colorBorder
        Drag.active: swatchArea.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: { "text/plain": root.colorText(colorValue.value),
                         "application/x-color": root.colorText(colorValue.value) }
        MouseArea {
            id: swatchArea
            anchors.fill: parent
            drag.target: swatch
            onClicked: root.openPicker()
        }
    }

    DropArea {
        objectName: "dropArea"
        anchors.fill: parent
        onDropped: (drop) => root.dropped(drop.hasColor, drop.colorData, drop.hasText ? drop.text : "")
    }
    // A colour payload is taken as it is; a text as hexadecimal when it normalises, else as a
    // colour name. Anything that is no colour changes nothing.
    function isColorName(name) {
        probe.value = "#00000000"
        probe.set_value(Qt.rgba(0, 0, 0, 0))
        try {
            probe.value = name
        } catch (e) {
            return false
        }
        return probe.value.valid && !(name !== "transparent" && Qt.colorEqual(probe.value, "#00000000"))
    }
    function dropped(hasColor, colorData, text) {
        if (hasColor) {
            probe.value = colorData
            if (probe.value.valid) {
                take(probe.value)
                rewrite()
            }
            return
        }
        const hex = normalise(text)
        if (hex.length > 0) {
            take(hex)
        } else if (String(text).trim().length > 0) {
            if (!isColorName(String(text).trim()))
                return
            take(probe.value)
        } else {
            return
        }
        rewrite()
    }

    ZkColorPicker {
        id: picker
        objectName: "colorPicker"
        onAccepted: {
            root.take(picker.color)
            root.rewrite()
        }
    }
}
