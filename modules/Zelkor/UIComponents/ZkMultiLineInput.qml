import QtQuick
import QtQuick.Controls.Basic

// A labelled, word-wrapping text area in a scrolling frame. Views may take over Tab, Return, Up,
// Down and Escape by installing the *Override functions: each gets the key event and consumes it
// by returning true.
Item {
    id: root
    property string label: ""
    property int labelWidth: label.length > 0 ? labelText.implicitWidth + Style.dimensionSpacing : 0
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias readOnly: area.readOnly
    property alias textArea: area
    property var tabOverride: null
    property var returnOverride: null
    property var upOverride: null
    property var downOverride: null
    property var escapeOverride: null
    signal editingFinished()

    implicitWidth: Style.dimensionWideControlImplicitWidth + labelWidth
    implicitHeight: Style.dimensionControlImplicitHeight * 3
    opacity: enabled ? 1 : Style.opacityDisabled

    function callOverride(fn, event) {
        return typeof fn === "function" && fn(event) === true
    }

    ZkText {
        id: labelText
        text: root.label
        visible: root.label.length > 0
        width: root.labelWidth
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: Style.dimensionPadding
    }

    ScrollView {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: root.labelWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        background: Rectangle {
            color: Style.colorControl
            border.width: Style.dimensionControlBorderWidth
            border.color: area.activeFocus ? Style.colorPrimary : Style.colorBorderAlt
        }
        TextArea {
            id: area
            objectName: "area"
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            color: area.hovered || area.activeFocus ? Style.colorForegroundHover : Style.colorForeground
            placeholderTextColor: Style.colorForegroundDisabled
            font.pixelSize: Style.fontSizeNormalPx
            background: null
            Keys.onPressed: (event) => {
                switch (event.key) {
                case Qt.Key_Tab:
                case Qt.Key_Backtab:
                    if (root.callOverride(root.tabOverride, event)) {
                        event.accepted = true
                        return
                    }
                    const next = area.nextItemInFocusChain(event.key === Qt.Key_Tab
                                                           && !(event.modifiers & Qt.ShiftModifier))
                    if (next)
                        next.forceActiveFocus()
                    event.accepted = true
                    return
                case Qt.Key_Return:
                case Qt.Key_Enter:
                    if (root.callOverride(root.returnOverride, event)) {
                        event.accepted = true
                    } else if (event.modifiers & Qt.ControlModifier) {
                        root.editingFinished()
                        event.accepted = true
                    }
                    return
                case Qt.Key_Up:
                    event.accepted = root.callOverride(root.upOverride, event)
                    return
                case Qt.Key_Down:
                    event.accepted = root.callOverride(root.downOverride, event)
                    return
                case Qt.Key_Escape:
                    event.accepted = root.callOverride(root.escapeOverride, event)
                    return
                }
            }
        }
    }
}
