import QtQuick
import QtQuick.Layouts
import Zelkor.UIComponents

// The log save or load running on its worker: what it is, a bar and the estimated time left.
// Shown only while one runs; the window stays usable meanwhile. Reads `presenter` (the window's
// `dataLoggerPresenter`).
Rectangle {
    id: root
    property var presenter: null
    readonly property bool active: presenter ? presenter.fileTaskActive : false
    readonly property real progress: presenter ? presenter.fileTaskProgress : 0
    readonly property real remainingMs: presenter ? presenter.fileTaskRemainingMs : -1

    function remainingText(ms) {
        if (ms < 0)
            return qsTr("estimating time left")
        const s = Math.ceil(ms / 1000)
        if (s < 60)
            return qsTr("about %1 s left").arg(s)
        return qsTr("about %1 min %2 s left").arg(Math.floor(s / 60)).arg(s % 60)
    }

    visible: active
    width: 420
    height: column.implicitHeight + 2 * Style.dimensionIndent
    radius: 4
    color: Style.colorBackgroundAlt
    border.color: Style.colorBorder
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Style.dimensionIndent
        spacing: Style.dimensionSpacing
        ZkText {
            objectName: "fileTaskText"
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            text: root.presenter ? root.presenter.fileTaskText : ""
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 6
            color: Style.colorBorderAlt
            Rectangle {
                objectName: "fileTaskBar"
                width: parent.width * Math.max(0, Math.min(1, root.progress))
                height: parent.height
                color: Style.colorPrimary
            }
        }
        ZkText {
            objectName: "fileTaskRemaining"
            Layout.fillWidth: true
            text: Math.round(root.progress * 100) + " %  ·  " + root.remainingText(root.remainingMs)
        }
    }
}
