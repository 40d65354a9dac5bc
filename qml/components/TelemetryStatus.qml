import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents
import Zelkor

// The telemetry part of the status bar: who is connected and the data rate, or that it is not,
// followed by the tower icon in the same colour. The text gives way (elided) before the icon when
// the bar is short of room. Needs `App.telemetryClient`.
RowLayout {
    id: root
    readonly property bool connected: App.telemetryClient.connected
    readonly property color statusColor: connected ? Style.colorGood : Style.colorForegroundDisabled
    // Both placeholders in one pass: a vehicle name may itself hold "%1" or "%2".
    function connectedText(rate) {
        return "Telemetry [%1] %2 kbit/s".replace(/%([12])/g, (match, n) => n === "1"
                                                   ? App.telemetryClient.username : rate)
    }
    readonly property string statusText: connected
        ? connectedText((App.telemetryClient.dataRateBitPerSecond / 1000).toFixed(2))
        : "Telemetry Disconnected"
    // Room for a rate of up to four digits before the point, so that the text and the icon
    // after it keep their place while the rate changes.
    TextMetrics {
        id: reserved
        font: statusLabel.font
        text: root.connected ? root.connectedText("0000.00") : root.statusText
    }
    spacing: Style.dimensionSpacing

    ZkText {
        id: statusLabel
        objectName: "telemetryText"
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: Math.max(implicitWidth, Math.ceil(reserved.advanceWidth))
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
