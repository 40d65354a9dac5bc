import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/ServerPresets.js" as Presets

// "Text Chat Settings": the chat service connection. Every editor is locked while connected.
// Needs the context properties `textClient` and `savedCredentialsModel`.
Item {
    id: root
    property string loginErrorText: ""
    readonly property bool editable: !textClient.connected
    implicitWidth: 420
    implicitHeight: column.implicitHeight

    Connections {
        target: textClient
        function onLoginError(errorMessage) { root.loginErrorText = errorMessage }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: "Text Chat Settings"
            font.bold: true
        }
        ServerChoice {
            Layout.fillWidth: true
            enabled: root.editable
            presets: Presets.text
            host: textClient.textHost
            onHostEdited: (host) => {
                textClient.textHost = host
                root.loginErrorText = ""
            }
        }
        SavedVehicleChoice {
            Layout.fillWidth: true
            enabled: root.editable
            onVehiclePicked: (name, password) => {
                textClient.textUsername = name
                textClient.textPassword = password
                root.loginErrorText = ""
            }
        }
        ZkTextInput {
            objectName: "displayNameInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Display Name"
            labelWidth: 110
            text: textClient.textDisplayName
            onEditingFinished: {
                textClient.textDisplayName = text
                root.loginErrorText = ""
            }
        }
        ZkTextInput {
            objectName: "usernameInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Vehicle Name"
            labelWidth: 110
            text: textClient.textUsername
            onEditingFinished: {
                textClient.textUsername = text
                root.loginErrorText = ""
            }
        }
        ZkTextInput {
            objectName: "passwordInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Password"
            labelWidth: 110
            echoMode: TextInput.Password
            text: textClient.textPassword
            onEditingFinished: {
                textClient.textPassword = text
                root.loginErrorText = ""
            }
        }
        ZkCheckBox {
            objectName: "sslBox"
            enabled: root.editable
            text: "Use SSL/TLS"
            checked: textClient.textUseSSL
            onToggled: textClient.textUseSSL = checked
        }
        ZkText {
            objectName: "loginError"
            Layout.fillWidth: true
            visible: root.loginErrorText.length > 0
            color: Style.colorError
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.loginErrorText
        }
        ZkButton {
            objectName: "connectButton"
            text: textClient.connected ? "Disconnect" : "Connect"
            onClicked: textClient.connected ? textClient.disconnectFromServer()
                : clearTextGuard.connect(textClient.textHost, textClient.textUseSSL,
                                         () => textClient.connectToServer())
        }
        ClearTextGuard { id: clearTextGuard }
    }
}
