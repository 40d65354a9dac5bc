import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A labelled text field. Ctrl+Z and Ctrl+Y go to the undo history of the editor the field sits in
// (through the presenter of TextFieldUndo), never to the field's own typing history; Alt+X
// converts between a code point and its character.
Item {
    id: root
    property string label: ""
    property int labelWidth: label.length > 0 ? labelText.implicitWidth + Style.dimensionSpacing : 0
    property alias text: field.text
    property alias placeholderText: field.placeholderText
    property alias validator: field.validator
    property alias inputMask: field.inputMask
    property alias readOnly: field.readOnly
    property alias echoMode: field.echoMode
    property alias horizontalAlignment: field.horizontalAlignment
    property alias textField: field
    property alias cursorPosition: field.cursorPosition
    property bool externalError: false
    property bool highlightOnFocus: true
    readonly property bool acceptable: field.acceptableInput
    readonly property bool hasError: externalError || !field.acceptableInput
    readonly property color textColor: hasError ? Style.colorError
                                     : field.hovered || field.activeFocus ? Style.colorForegroundHover
                                     : Style.colorForeground
    signal accepted()
    signal editingFinished()
    signal textEdited()

    // Numbers are read and shown in the locale of the field's validator, which is what it lets
    // through: "50,5" under a comma-decimal locale, "50.5" under English.
    readonly property var numberLocale: field.validator && field.validator.locale !== undefined
                                        ? Qt.locale(field.validator.locale) : Qt.locale()
    // A field for decimal numbers (its validator has decimals, as DoubleValidator does).
    readonly property bool isDecimalField: field.validator !== null
                                           && field.validator.decimals !== undefined

    // The number typed, or NaN when the text is none in that locale. Group separators are refused:
    // "50,5" under English is a mistyped 50.5, never 505.
    function numberFromText(text) {
        const loc = root.numberLocale
        const t = String(text).trim()
        if (t.length === 0 || (loc.groupSeparator.length > 0 && loc.groupSeparator !== loc.decimalPoint
                               && t.indexOf(loc.groupSeparator) >= 0))
            return NaN
        let plain = t.split(loc.decimalPoint).join(".")
        if (loc.negativeSign !== "-")
            plain = plain.split(loc.negativeSign).join("-")
        if (loc.exponential.length > 0 && loc.exponential.toLowerCase() !== "e")
            plain = plain.split(loc.exponential).join("e")
        if (!/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(plain))
            return NaN
        const n = Number(plain)
        return isFinite(n) ? n : NaN
    }
    // The text of a number in that locale, rounded to `decimals` places when given, without
    // trailing zeros or group separators.
    function textFromNumber(value, decimals) {
        let n = Number(value)
        if (!isFinite(n))
            return ""
        if (decimals !== undefined)
            n = Number(n.toFixed(decimals))
        const loc = root.numberLocale
        let t = String(n)
        if (/e/.test(t))
            t = n.toFixed(Math.max(0, Math.min(20, decimals !== undefined ? decimals : 6)))
                    .replace(/(\.\d*?)0+$/, "$1").replace(/\.$/, "")
        return t.replace("-", loc.negativeSign).replace(".", loc.decimalPoint)
    }

    function forceActiveFocus() { field.forceActiveFocus() }
    function selectAll() { field.selectAll() }

    // Alt+X: hexadecimal digits before the cursor become their character; otherwise the character
    // before the cursor becomes its code. Surrogate values are not characters: they take the
    // second path, so no lone surrogate ever enters the text.
    function convertCodePoint() {
        const text = field.text
        const pos = field.cursorPosition
        let start = pos
        while (start > 0 && pos - start < 8 && /[0-9A-Fa-f]/.test(text.charAt(start - 1)))
            --start
        if (start < pos) {
            const value = parseInt(text.substring(start, pos), 16)
            if (value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
                const ch = String.fromCodePoint(value)
                field.remove(start, pos)
                field.insert(start, ch)
                field.cursorPosition = start + ch.length
                return
            }
        }
        if (pos === 0)
            return
        let charStart = pos - 1
        const low = text.charCodeAt(charStart)
        if (low >= 0xDC00 && low <= 0xDFFF && charStart > 0) {
            const high = text.charCodeAt(charStart - 1)
            if (high >= 0xD800 && high <= 0xDBFF)
                --charStart
        }
        let hex = text.codePointAt(charStart).toString(16).toUpperCase()
        while (hex.length < 4)
            hex = "0" + hex
        field.remove(charStart, pos)
        field.insert(charStart, hex)
        field.cursorPosition = charStart + hex.length
    }

    implicitWidth: Style.dimensionControlImplicitWidth + labelWidth
    implicitHeight: Style.dimensionControlImplicitHeight
    opacity: enabled ? 1 : Style.opacityDisabled

    ZkText {
        id: labelText
        text: root.label
        visible: root.label.length > 0
        width: root.labelWidth
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
    }

    TextField {
        id: field
        objectName: "field"
        anchors.left: parent.left
        anchors.leftMargin: root.labelWidth
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        hoverEnabled: true
        selectByMouse: true
        font.pixelSize: Style.fontSizeNormalPx
        color: root.textColor
        placeholderTextColor: Style.colorForegroundDisabled
        selectionColor: Style.colorFocusHint
        selectedTextColor: Style.colorForeground
        leftPadding: Style.dimensionPadding + 2
        rightPadding: Style.dimensionPadding + 2
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        Behavior on color { ColorAnimation { duration: Style.animationDurationNormal } }

        onActiveFocusChanged: {
            if (activeFocus && root.highlightOnFocus)
                selectAll()
        }
        onAccepted: root.accepted()
        onEditingFinished: root.editingFinished()
        onTextEdited: root.textEdited()

        Keys.onPressed: (event) => {
            const ctrl = event.modifiers & Qt.ControlModifier
            const shift = event.modifiers & Qt.ShiftModifier
            if (ctrl && event.key === Qt.Key_Z && !shift) {
                if (TextFieldUndo.presenter)
                    TextFieldUndo.presenter.undo(field)
                event.accepted = true
            } else if (ctrl && (event.key === Qt.Key_Y || (event.key === Qt.Key_Z && shift))) {
                if (TextFieldUndo.presenter)
                    TextFieldUndo.presenter.redo(field)
                event.accepted = true
            } else if ((event.modifiers & Qt.AltModifier) && event.key === Qt.Key_X) {
                root.convertCodePoint()
                event.accepted = true
            } else if (root.isDecimalField && (event.text === "." || event.text === ",")
                       && event.text !== root.numberLocale.decimalPoint) {
                // The other separator's key types this locale's decimal point: the validator
                // would drop it (turning "50,5" into 505) or refuse it.
                if (field.selectedText.length > 0)
                    field.remove(field.selectionStart, field.selectionEnd)
                field.insert(field.cursorPosition, root.numberLocale.decimalPoint)
                event.accepted = true
            }
        }

        background: Rectangle {
            implicitHeight: Style.dimensionControlImplicitHeight
            color: Style.colorControl
            border.width: Style.dimensionControlBorderWidth
            border.color: field.activeFocus ? Style.colorPrimary
                        : field.hovered ? Style.colorBorder : Style.colorBorderAlt
            radius: Style.dimensionControlRadius
        }
    }
}
