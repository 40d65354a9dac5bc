import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor.Shell
import "../components/ServerPresets.js" as Presets
import Zelkor

// "Voice Settings": the voice service connection, push-to-talk with its key, playback and the
// voice activity. The connection editors are locked while connected. Needs
// `App.voiceClient`, `App.settingsPresenter` and `App.savedCredentialsModel`.
Item {
    id: root
    readonly property bool editable: !App.voiceClient.connected
    property bool listening: false
    readonly property int pttKey: App.settingsPresenter.voicePttKeyCode
    readonly property string pttKeyText: {
        const name = App.voiceClient.keyToString(pttKey)
        return name.length > 0 ? name : "Key(" + pttKey + ")"
    }
    readonly property bool playbackEnabled: App.settingsPresenter.custom.voicePlaybackEnabled === undefined
        || App.settingsPresenter.custom.voicePlaybackEnabled === true
        || App.settingsPresenter.custom.voicePlaybackEnabled === "true"
    implicitWidth: 460
    implicitHeight: column.implicitHeight

    function startListening() {
        listening = true
        keyCatcher.forceActiveFocus()
    }

    // Takes the next key press while listening. The push-to-talk filter of the application sees
    // every key first: the key that talks now never arrives here.
    Item {
        id: keyCatcher
        objectName: "keyCatcher"
        Keys.onPressed: (event) => {
            if (!root.listening || event.isAutoRepeat)
                return
            App.settingsPresenter.voicePttKeyCode = event.key
            root.listening = false
            event.accepted = true
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Style.dimensionSpacing

        ZkText {
            objectName: "title"
            text: "Voice Settings"
            font.bold: true
        }
        ServerChoice {
            Layout.fillWidth: true
            enabled: root.editable
            presets: Presets.voice
            host: App.voiceClient.voiceHost
            onHostEdited: (host) => App.voiceClient.voiceHost = host
        }
        SavedVehicleChoice {
            Layout.fillWidth: true
            enabled: root.editable
            onVehiclePicked: (name, password) => {
                App.voiceClient.voiceUsername = name
                App.voiceClient.voicePassword = password
            }
        }
        ZkTextInput {
            objectName: "usernameInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Vehicle Name"
            labelWidth: 110
            text: App.voiceClient.voiceUsername
            onEditingFinished: App.voiceClient.voiceUsername = text
        }
        ZkTextInput {
            objectName: "passwordInput"
            Layout.fillWidth: true
            enabled: root.editable
            label: "Password"
            labelWidth: 110
            echoMode: TextInput.Password
            text: App.voiceClient.voicePassword
            onEditingFinished: App.voiceClient.voicePassword = text
        }
        ZkCheckBox {
            objectName: "sslBox"
            enabled: root.editable
            text: "Use SSL/TLS"
            checked: App.voiceClient.voiceUseSSL
            onToggled: App.voiceClient.voiceUseSSL = checked
        }
        RowLayout {
            Layout.fillWidth: true
            enabled: root.editable
            ZkText { text: "Priority:" }
            ZkSlider {
                id: priority
                objectName: "prioritySlider"
                Layout.fillWidth: true
                from: 0
                to: 10
                stepSize: 1
                value: App.voiceClient.voicePriority
                onMoved: App.voiceClient.voicePriority = Math.round(value)
            }
            ZkText {
                objectName: "priorityValue"
                text: String(App.voiceClient.voicePriority)
            }
            ZkText {
                text: "(0=highest, 10=lowest)"
                color: Style.colorForegroundDisabled
            }
        }
        ZkButton {
            objectName: "connectButton"
            text: App.voiceClient.connected ? "Disconnect" : "Connect"
            onClicked: App.voiceClient.connected ? App.voiceClient.disconnectFromServer()
                : clearTextGuard.connect(App.voiceClient.voiceHost, App.voiceClient.voiceUseSSL,
                                         () => App.voiceClient.connectToServer())
        }
        ClearTextGuard { id: clearTextGuard }
        ZkText {
            objectName: "statusMessage"
            font.italic: true
            textFormat: Text.PlainText
            text: App.voiceClient.statusMessage
        }

        ZkText {
            text: "Push-to-Talk (PTT)"
            font.bold: true
        }
        ZkCheckBox {
            objectName: "pttBox"
            enabled: root.editable
            text: "Enable Push-to-Talk"
            checked: App.voiceClient.pushToTalkMode
            onToggled: App.voiceClient.pushToTalkMode = checked
        }
        RowLayout {
            ZkText { text: "PTT Key:" }
            ZkButton {
                objectName: "pttKeyField"
                Layout.preferredWidth: 140
                text: root.listening ? "Press key..." : root.pttKeyText
                onClicked: root.startListening()
            }
            ZkButton {
                objectName: "rebindButton"
                text: root.listening ? "Cancel" : "Rebind"
                onClicked: root.listening ? (root.listening = false) : root.startListening()
            }
        }
        ZkCheckBox {
            objectName: "playbackBox"
            text: "Enable Audio Playback"
            checked: root.playbackEnabled
            onToggled: {
                App.settingsPresenter.write("voicePlaybackEnabled", checked)
                if (checked && App.voiceClient.connected)
                    App.voiceClient.startAudioPlayback()
                else
                    App.voiceClient.stopAudioPlayback()
            }
        }
        ZkText {
            text: "Voice Activity Detection"
            font.bold: true
        }
        ZkText {
            objectName: "vadStatus"
            text: "Status: " + (App.voiceClient.pushToTalkMode
                ? (App.voiceClient.voiceActivityDetected ? "PTT Active" : "PTT Inactive")
                : (App.voiceClient.voiceActivityDetected ? "Voice Detected" : "Silent"))
        }
    }
}
