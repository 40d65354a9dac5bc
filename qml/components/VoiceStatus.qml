import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The voice part of the status bar: the microphone lights while voice activity is detected.
// Needs the context property `voiceClient`.
RowLayout {
    id: root
    readonly property bool connected: voiceClient.connected
    spacing: Style.dimensionSpacing

    ZkFontIcon {
        objectName: "voiceIcon"
        codePoint: FontIcons.mic
        color: voiceClient.voiceActivityDetected ? Style.colorGood : Style.colorForegroundDisabled
    }
    ZkText {
        objectName: "voiceText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: implicitWidth
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.connected ? "Voice Connected [%1]".arg(voiceClient.voiceUsername)
                             : "Voice Disconnected"
    }
}
