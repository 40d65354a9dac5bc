import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The recording's controls in one row: pause or resume, the window's length, zoom and pan of the
// paused window, and clearing the log. Moving the window needs a paused recording: while it
// follows new data the window slides on its own.
Item {
    id: panel
    // The data logger presenter.
    property var presenter: null
    readonly property bool paused: presenter !== null && presenter.paused

    // Whole seconds without decimals, shorter spans to a tenth of a second.
    function secondsText(ms) {
        const s = Math.max(0, Number(ms) || 0) / 1000
        return s >= 10 ? s.toFixed(0) + " s" : s.toFixed(1) + " s"
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Style.dimensionControlImplicitHeight

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkFontIconButton {
            objectName: "pauseButton"
            codePoint: panel.paused ? FontIcons.resume : FontIcons.pause
            toolTipText: panel.paused ? qsTr("Resume Logging") : qsTr("Pause Logging")
            enabled: panel.presenter !== null
            onConfirmed: panel.presenter.paused = !panel.paused
        }
        ZkFontIconButton {
            objectName: "panLeftButton"
            codePoint: FontIcons.chevron_left
            toolTipText: qsTr("Earlier")
            enabled: panel.paused
            onConfirmed: panel.presenter.pan(-50)
        }
        ZkFontIconButton {
            objectName: "zoomOutButton"
            codePoint: FontIcons.zoom_out
            toolTipText: qsTr("Zoom Out")
            enabled: panel.paused
            onConfirmed: panel.presenter.zoom(-25)
        }
        ZkFontIconButton {
            objectName: "zoomInButton"
            codePoint: FontIcons.zoom_in
            toolTipText: qsTr("Zoom In")
            enabled: panel.paused
            onConfirmed: panel.presenter.zoom(20)
        }
        ZkFontIconButton {
            objectName: "panRightButton"
            codePoint: FontIcons.chevron_right
            toolTipText: qsTr("Later")
            enabled: panel.paused
            onConfirmed: panel.presenter.pan(50)
        }
        ZkText {
            objectName: "windowText"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
            text: panel.presenter === null ? ""
                : qsTr("Window %1 of %2").arg(panel.secondsText(panel.presenter.windowTotalTimeMs))
                      .arg(panel.secondsText(panel.presenter.loggedTotalTimeMs))
        }
        ZkFontIconButton {
            objectName: "clearButton"
            codePoint: FontIcons.delete_outline
            toolTipText: qsTr("Clear Logged Data")
            enabled: panel.paused
            confirm: true
            confirmMessage: qsTr("Clear all logged data? This cannot be undone.")
            onConfirmed: panel.presenter.clearDataLogger()
        }
    }
}
