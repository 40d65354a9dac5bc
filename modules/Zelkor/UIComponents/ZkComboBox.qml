pragma ComponentBehavior: Bound
import QtQuick
// FontIcons is a C++ type of this module: files of the module see it only through the import.
import Zelkor.UIComponents
import QtQuick.Controls.Basic

// A labelled combo box. With editableString it shows an editable text instead of the list.
Item {
    id: root
    property string label: ""
    property int labelWidth: label.length > 0 ? labelText.implicitWidth + Style.dimensionSpacing : 0
    property alias model: box.model
    property alias textRole: box.textRole
    property alias valueRole: box.valueRole
    property alias currentIndex: box.currentIndex
    property alias currentText: box.currentText
    property alias currentValue: box.currentValue
    property alias displayText: box.displayText
    property alias count: box.count
    property alias comboBox: box
    property bool editableString: false
    property string stringValue: ""
    signal activated(int index)
    signal stringValueFinishedEditing(string text)

    function indexOfValue(value) { return box.indexOfValue(value) }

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
    }

    ZkTextInput {
        id: stringField
        objectName: "stringField"
        visible: root.editableString
        anchors.fill: parent
        anchors.leftMargin: root.labelWidth
        text: root.stringValue
        // Return and the loss of focus both end an edit: report each edit once.
        property bool edited: false
        onTextEdited: edited = true
        onEditingFinished: {
            if (!edited)
                return
            edited = false
            root.stringValue = text
            root.stringValueFinishedEditing(text)
        }
    }

    ComboBox {
        id: box
        objectName: "box"
        visible: !root.editableString
        anchors.fill: parent
        anchors.leftMargin: root.labelWidth
        hoverEnabled: true
        font.pixelSize: Style.fontSizeNormalPx
        onActivated: (index) => root.activated(index)
        // The box itself closes an open list on the release of Return and toggles it on the
        // release of Space: opening on the press would let that same release shut it again.
        Keys.onReleased: (event) => {
            const accept = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            if (accept && !box.popup.visible && !event.isAutoRepeat) {
                box.popup.open()
                event.accepted = true
            } else {
                event.accepted = false
            }
        }

        contentItem: ZkText {
            id: shown
            leftPadding: Style.dimensionPadding + 2
            rightPadding: box.indicator.width
            text: box.displayText
            color: box.hovered || box.visualFocus ? Style.colorForegroundHover : Style.colorForeground
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            ZkToolTip {
                delay: 500
                visible: box.hovered && shown.truncated
                text: box.displayText
            }
        }
        indicator: ZkText {
            x: box.width - width - Style.dimensionPadding
            y: (box.height - height) / 2
            text: FontIcons.expand_more
            font.family: Style.iconFontFamily
            font.pixelSize: 18
            color: box.hovered ? Style.colorForegroundHover : Style.colorForeground
        }
        background: Rectangle {
            implicitHeight: Style.dimensionControlImplicitHeight
            color: box.pressed ? Style.colorControlPressed : Style.colorControl
            border.width: Style.dimensionControlBorderWidth
            border.color: box.visualFocus ? Style.colorPrimary : Style.colorBorderAlt
        }
        delegate: ItemDelegate {
            id: entry
            required property int index
            required property var model
            width: box.width
            height: Style.dimensionControlImplicitHeight
            highlighted: box.highlightedIndex === index
            contentItem: ZkText {
                id: entryText
                text: entry.model[box.textRole] !== undefined ? entry.model[box.textRole]
                                                               : (entry.model.modelData !== undefined ? entry.model.modelData : "")
                color: entry.highlighted ? Style.colorForegroundHover : Style.colorForeground
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                ZkToolTip {
                    delay: 500
                    visible: entry.hovered && entryText.truncated
                    text: entryText.text
                }
            }
            background: Rectangle {
                color: entry.highlighted ? Style.menuHighlightColour : Style.colorBackgroundAlt
            }
        }
        popup.background: Rectangle {
            color: Style.colorBackgroundAlt
            border.color: Style.colorBorder
        }
    }
}
