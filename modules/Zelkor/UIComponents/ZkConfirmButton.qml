import QtQuick

// A text button that always asks before it acts: connect the action to confirmed().
ZkButton {
    id: control
    property string confirmMessage: qsTr("Are you sure?")
    property string yesText: qsTr("Yes")
    property string noText: qsTr("No")
    readonly property bool confirming: confirmPopup.opened
    signal confirmed()

    onClicked: confirmPopup.open()

    ZkConfirmPopup {
        id: confirmPopup
        objectName: "confirmPopup"
        message: control.confirmMessage
        yesText: control.yesText
        noText: control.noText
        onAccepted: control.confirmed()
    }
}
