import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/ServerPresets.js" as Presets

// "Connection Settings": the telemetry connection's server, vehicle name, password, TLS and the
// connect button. Needs the context properties `telemetryClient` and `savedCredentialsModel`. The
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
            host: telemetryClient.host
            onHostEdited: (host) => telemetryClient.host = host
        }
        SavedVehicleChoice {
            Layout.fillWidth: true
            labelWidth: root.labelWidth
            onVehiclePicked: (name, password) => {
                telemetryClient.username = name
                telemetryClient.password = password
            }
        }
        ZkTextInput {
            objectName: "usernameInput"
            Layout.fillWidth: true
            label: "Vehicle Name"
            labelWidth: root.labelWidth
            text: telemetryClient.username
            onEditingFinished: telemetryClient.username = text
        }
        ZkTextInput {
            objectName: "passwordInput"
            Layout.fillWidth: true
            label: "Password"
            labelWidth: root.labelWidth
            echoMode: TextInput.Password
            text: telemetryClient.password
            onEditingFinished: telemetryClient.password = text
        }
        ZkCheckBox {
            objectName: "sslBox"
            text: "Use SSL"
            checked: telemetryClient.useSSL
            onToggled: telemetryClient.useSSL = checked
        }
        ZkButton {
            objectName: "connectButton"
            text: telemetryClient.connected ? "Disconnect" : "Connect"
            onClicked: telemetryClient.connected ? telemetryClient.disconnect()
                : clearTextGuard.connect(telemetryClient.host, telemetryClient.useSSL,
                                         () => telemetryClient.loginAndConnect())
        }
        ClearTextGuard { id: clearTextGuard }
    }
}
