import QtQuick
import Zelkor.UIComponents

// The whole logged span as a bar with the shown window marked on it. Pressing or dragging on the
// bar pauses the recording and moves the window there, keeping its length and staying inside the
// log; the cursor is drawn as a line.
Item {
    id: navigator
    // The data logger presenter.
    property var presenter: null

    readonly property real loggedStart: presenter ? presenter.loggedStartTimeMs : 0
    readonly property real loggedSpan: presenter ? Math.max(0, presenter.loggedTotalTimeMs) : 0
    readonly property bool hasData: loggedSpan > 0

    // The x of a log time on the bar.
    function xOfTime(t) {
        return hasData ? (t - loggedStart) / loggedSpan * width : 0
    }
    // The log time at an x of the bar.
    function timeAtX(x) {
        return loggedStart + Math.max(0, Math.min(width, x)) / Math.max(1, width) * loggedSpan
    }
    // Centres the window on `t`, its length kept and the window kept inside the log.
    function centreWindowAt(t) {
        if (!hasData)
            return
        const length = Math.min(loggedSpan, Math.max(0, presenter.windowTotalTimeMs))
        const loggedEnd = loggedStart + loggedSpan
        const start = Math.max(loggedStart, Math.min(loggedEnd - length, t - length / 2))
        presenter.paused = true
        presenter.setWindow(Math.round(start), Math.round(start + length))
    }

    implicitWidth: 400
    implicitHeight: Style.dimensionControlImplicitHeight
    opacity: hasData ? 1 : Style.opacityDisabled

    Rectangle {
        objectName: "navigatorTrack"
        anchors.fill: parent
        color: Style.colorLayer2
        border.color: Style.colorBorder
        border.width: Style.dimensionControlBorderWidth
    }

    Rectangle {
        objectName: "navigatorWindow"
        visible: navigator.hasData
        readonly property real startX: Math.max(0, navigator.xOfTime(
                                                  navigator.presenter ? navigator.presenter.windowStartTimeMs : 0))
        readonly property real endX: Math.min(navigator.width, navigator.xOfTime(
                                                   navigator.presenter ? navigator.presenter.windowEndTimeMs : 0))
        x: startX
        width: Math.max(2, endX - startX)
        height: parent.height
        color: Qt.rgba(Style.colorPrimary.r, Style.colorPrimary.g, Style.colorPrimary.b, 0.35)
        border.color: Style.colorPrimary
        border.width: 1
    }

    Rectangle {
        objectName: "navigatorCursor"
        visible: navigator.hasData && navigator.presenter.paused
        x: Math.round(navigator.xOfTime(navigator.presenter ? navigator.presenter.cursorTimeMs : 0))
        width: 1
        height: parent.height
        color: Style.colorForeground
    }

    MouseArea {
        anchors.fill: parent
        enabled: navigator.hasData
        onPressed: (mouse) => navigator.centreWindowAt(navigator.timeAtX(mouse.x))
        onPositionChanged: (mouse) => {
            if (pressed)
                navigator.centreWindowAt(navigator.timeAtX(mouse.x))
        }
    }
}
