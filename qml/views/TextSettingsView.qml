import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/ServerPresets.js" as Presets
import Zelkor

// "Text Chat Settings": the chat service connection. Every editor is locked while connected.
// Needs `App.textClient` and `App.savedCredentialsModel`.
Item {
    id: root
    property string loginErrorText: ""
    readonly property bool editable: !App.textClient.connected
    implicitWidth: 420
    implicitHeight: column.implicitHeight

    Connections {
        target: App.textClient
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
            host: App.textClient.textHost
            onHostEdited: (host) => {
                App.textClient.textHost = host
                root.loginErrorText = ""
            }
        }
        SavedVehicleChoice {
            Layout.fillWidth: true
            enabled: root.editable
            onVehiclePicked: (name, password) => {
                App.textClient.textUsername = name
                App.textClient.textPassword = password
                root.loginErrorText = ""
            }
        }
        ZkTextInput {
            objectName: "displayNameInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Display Name"
            labelWidth: 110
            text: App.textClient.textDisplayName
            onEditingFinished: {
                App.textClient.textDisplayName = text
                root.loginErrorText = ""
            }
        }
        ZkTextInput {
            objectName: "usernameInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Vehicle Name"
            labelWidth: 110
            text: App.textClient.textUsername
            onEditingFinished: {
                App.textClient.textUsername = text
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
            text: App.textClient.textPassword
            onEditingFinished: {
                App.textClient.textPassword = text
                root.loginErrorText = ""
            }
        }
        ZkCheckBox {
            objectName: "sslBox"
            enabled: root.editable
            text: "Use SSL/TLS"
            checked: App.textClient.textUseSSL
            onToggled: App.textClient.textUseSSL = checked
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
            text: App.textClient.connected ? "Disconnect" : "Connect"
            onClicked: App.textClient.connected ? App.textClient.disconnectFromServer()
                : clearTextGuard.connect(App.textClient.textHost, App.textClient.textUseSSL,
                                         () => App.textClient.connectToServer())
        }
        ClearTextGuard { id: clearTextGuard }
    }
}
