import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts

// Asks a yes/no question. Yes emits accepted(); No, Escape, a press outside or any other way of
// closing emits rejected().
Popup {
    id: popup
    property string message: qsTr("Are you sure?")
    property string yesText: qsTr("Yes")
    property string noText: qsTr("No")
    property bool _accepting: false
    signal accepted()
    signal rejected()

    function accept() {
        _accepting = true
        close()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Style.dimensionIndent

    onOpened: _accepting = false
    onClosed: {
        if (_accepting)
            accepted()
        else
            rejected()
        _accepting = false
    }

    background: Rectangle {
        color: Style.colorBackgroundAlt
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }

    // The question is made when first asked: a window holds several that never are.
    component Question: ColumnLayout {
        required property ZkConfirmPopup target
        spacing: Style.dimensionIndent
        focus: true
        Keys.onReturnPressed: target.accept()
        Keys.onEnterPressed: target.accept()
        ZkText {
            objectName: "confirmMessage"
            text: parent.target.message
            // Messages may name what the user typed (a host): text, never markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
        }
        RowLayout {
            id: answers
            readonly property ZkConfirmPopup target: parent.target
            spacing: Style.dimensionSpacing
            Layout.alignment: Qt.AlignHCenter
            ZkButton {
                objectName: "confirmYes"
                text: answers.target.yesText
                onClicked: answers.target.accept()
            }
            ZkButton {
                objectName: "confirmNo"
                text: answers.target.noText
                onClicked: answers.target.close()
            }
        }
    }
    Component {
        id: questionComponent
        Question {}
    }
    property Question _question: null
    onAboutToShow: {
        if (!_question) {
            _question = questionComponent.createObject(popup, { target: popup })
            contentItem = _question
        }
    }
}
