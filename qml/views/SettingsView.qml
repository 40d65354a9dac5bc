import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/ServerPresets.js" as Presets
import Zelkor

// "Connection Settings": the telemetry connection's server, vehicle name, password, TLS and the
// connect button. Needs `App.telemetryClient` and `App.savedCredentialsModel`. The
// shell saves every change of the client's connection properties.
Item {
    id: root
    readonly property int labelWidth: 120
    implicitWidth: 420
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: "Connection Settings"
            font.bold: true
        }
        ServerChoice {
            Layout.fillWidth: true
            presets: Presets.telemetry
            labelWidth: root.labelWidth
            host: App.telemetryClient.host
            onHostEdited: (host) => App.telemetryClient.host = host
        }
        SavedVehicleChoice {
            Layout.fillWidth: true
            labelWidth: root.labelWidth
            onVehiclePicked: (name, password) => {
                App.telemetryClient.username = name
                App.telemetryClient.password = password
            }
        }
        ZkTextInput {
            objectName: "usernameInput"
            Layout.fillWidth: true
            label: "Vehicle Name"
            labelWidth: root.labelWidth
            text: App.telemetryClient.username
            onEditingFinished: App.telemetryClient.username = text
        }
        ZkTextInput {
            objectName: "passwordInput"
            Layout.fillWidth: true
            label: "Password"
            labelWidth: root.labelWidth
            echoMode: TextInput.Password
            text: App.telemetryClient.password
            onEditingFinished: App.telemetryClient.password = text
        }
        ZkCheckBox {
            objectName: "sslBox"
            text: "Use SSL"
            checked: App.telemetryClient.useSSL
            onToggled: App.telemetryClient.useSSL = checked
        }
        ZkButton {
            objectName: "connectButton"
            text: App.telemetryClient.connected ? "Disconnect" : "Connect"
            onClicked: App.telemetryClient.connected ? App.telemetryClient.disconnect()
                : clearTextGuard.connect(App.telemetryClient.host, App.telemetryClient.useSSL,
                                         () => App.telemetryClient.loginAndConnect())
        }
        ClearTextGuard { id: clearTextGuard }
    }
}
