pragma ComponentBehavior: Bound
import QtQuick

// A text button that always asks before it acts: connect the action to confirmed().
ZkButton {
    id: control
    property string confirmMessage: qsTr("Are you sure?")
    property string yesText: qsTr("Yes")
    property string noText: qsTr("No")
    readonly property bool confirming: _confirmPopup !== null && _confirmPopup.opened
    // Made when first asked: most of these buttons are never pressed in a session.
    property ZkConfirmPopup _confirmPopup: null
    signal confirmed()

    onClicked: {
        if (!_confirmPopup)
            _confirmPopup = confirmPopupComponent.createObject(control)
        _confirmPopup.open()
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
