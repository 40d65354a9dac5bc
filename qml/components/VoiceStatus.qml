import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor

// The voice part of the status bar: the microphone lights while voice activity is detected.
// Needs `App.voiceClient`.
RowLayout {
    id: root
    readonly property bool connected: App.voiceClient.connected
    spacing: Style.dimensionSpacing

    ZkFontIcon {
        objectName: "voiceIcon"
        codePoint: FontIcons.mic
        color: App.voiceClient.voiceActivityDetected ? Style.colorGood : Style.colorForegroundDisabled
    }
    ZkText {
        objectName: "voiceText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: implicitWidth
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.connected ? "Voice Connected [%1]".arg(App.voiceClient.voiceUsername)
                             : "Voice Disconnected"
    }
}
