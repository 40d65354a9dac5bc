pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// An icon-font glyph with an optional label. Views connect their action to confirmed(): it follows
// a click at once, or the Yes of the confirmation when `confirm` is set.
AbstractButton {
    id: control
    property string codePoint: ""
    property string label: ""
    property string toolTipText: ""
    property bool largeMode: false
    property bool shrinkLabelToFit: false
    property bool confirm: false
    property string confirmMessage: qsTr("Are you sure?")
    property string yesText: qsTr("Yes")
    property string noText: qsTr("No")
    property color color: Style.colorForeground
    property color hoverColor: Style.colorForegroundHover
    property color pressedColor: Style.colorForegroundPressed
    readonly property bool confirming: _confirmPopup !== null && _confirmPopup.opened
    // Made on first use: a window holds dozens of these buttons, few of which ever ask or are
    // pointed at, and each popup is a tree of items of its own.
    property ZkConfirmPopup _confirmPopup: null
    property ZkToolTip _toolTip: null
    readonly property color currentColor: control.down ? pressedColor
                                        : control.hovered || control.visualFocus ? hoverColor : color
    signal confirmed()

    function trigger() {
        if (confirm) {
            if (!_confirmPopup)
                _confirmPopup = confirmPopupComponent.createObject(control)
            _confirmPopup.open()
        } else
            confirmed()
    }

    readonly property int iconSize: largeMode ? 32 : 20
    implicitWidth: label.length > 0 ? Math.max(iconSize, labelText.implicitWidth) + 2 * Style.dimensionPadding
                                    : Style.dimensionControlImplicitHeight
    implicitHeight: label.length > 0 ? iconSize + labelText.implicitHeight + Style.dimensionPadding
                                     : Style.dimensionControlImplicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : Style.opacityDisabled

    onClicked: trigger()
    onHoveredChanged: {
        if (hovered && !_toolTip && toolTipText.length > 0)
            _toolTip = toolTipComponent.createObject(control)
    }
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()

    contentItem: Item {
        ZkFontIcon {
            id: glyph
            objectName: "icon"
            codePoint: control.codePoint
            color: control.currentColor
            width: control.iconSize
            height: control.iconSize
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: control.label.length > 0 ? undefined : parent.verticalCenter
            anchors.top: control.label.length > 0 ? parent.top : undefined
        }
        ZkText {
            id: labelText
            visible: control.label.length > 0
            text: control.label
            color: control.currentColor
            anchors.top: glyph.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.shrinkLabelToFit ? Math.min(implicitWidth, control.width) : implicitWidth
            fontSizeMode: control.shrinkLabelToFit ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: 6
            font.pixelSize: control.largeMode ? Style.fontSizeNormalPx : Style.fontSizeNotePx
            horizontalAlignment: Text.AlignHCenter
        }
    }
    background: Rectangle {
        color: control.hovered ? Style.colorHoverHighlight : "transparent"
        border.color: control.visualFocus ? Style.colorPrimary : "transparent"
    }

    Component {
        id: toolTipComponent
        ZkToolTip {
            objectName: "iconButtonToolTip"
            visible: control.hovered && control.toolTipText.length > 0
            text: control.toolTipText
        }
    }

    Component {
        id: confirmPopupComponent
        ZkConfirmPopup {
            objectName: "confirmPopup"
            message: control.confirmMessage
            yesText: control.yesText
            noText: control.noText
            onAccepted: control.confirmed()
        }
    }
}
