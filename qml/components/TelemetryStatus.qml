import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The telemetry part of the status bar: who is connected and the data rate, or that it is not.
// Needs the context property `telemetryClient`.
RowLayout {
    id: root
    readonly property bool connected: telemetryClient.connected
    readonly property string statusText: connected
        ? "Telemetry [%1] %2 kbit/s".arg(telemetryClient.username)
              .arg((telemetryClient.dataRateBitPerSecond / 1000).toFixed(2))
        : "Telemetry Disconnected"
    spacing: Style.dimensionSpacing

    ZkFontIcon {
        objectName: "telemetryIcon"
        codePoint: FontIcons.sensors
        color: root.connected ? Style.colorGood : Style.colorForegroundDisabled
    }
    ZkText {
        objectName: "telemetryText"
        textFormat: Text.PlainText
        text: root.statusText
    }
}
