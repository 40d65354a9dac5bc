import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The telemetry part of the status bar: who is connected and the data rate, or that it is not,
// followed by the tower icon in the same colour. The text gives way (elided) before the icon when
// the bar is short of room. Needs the context property `telemetryClient`.
RowLayout {
    id: root
    readonly property bool connected: telemetryClient.connected
    readonly property color statusColor: connected ? Style.colorGood : Style.colorForegroundDisabled
    readonly property string statusText: connected
        ? "Telemetry [%1] %2 kbit/s".arg(telemetryClient.username)
              .arg((telemetryClient.dataRateBitPerSecond / 1000).toFixed(2))
        : "Telemetry Disconnected"
    spacing: Style.dimensionSpacing

    ZkText {
        objectName: "telemetryText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: implicitWidth
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: root.statusColor
        text: root.statusText
    }
    ZkFontIcon {
        objectName: "telemetryIcon"
        codePoint: FontIcons.cell_tower
        color: root.statusColor
    }
}
