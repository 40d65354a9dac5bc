import QtQuick
import QtQuick.Controls.Basic

// A horizontal tab bar that scrolls when its tabs do not fit, with a scroll bar in a 6-pixel
// gutter, and keeps the current tab at least 40 pixels inside the visible strip.
TabBar {
    id: bar
    readonly property int gutter: 6
    readonly property int keepInside: 40
    implicitHeight: Style.tabHeight + gutter
    spacing: 1

    function ensureCurrentVisible() {
        const view = contentItem
        const item = itemAt(currentIndex)
        if (!item || !view || view.contentWidth <= view.width)
            return
        const left = item.x - keepInside
        const right = item.x + Math.min(item.width, keepInside)
        let x = view.contentX
        if (left < x)
            x = left
        else if (right > x + view.width)
            x = right - view.width
        view.contentX = Math.max(0, Math.min(x, view.contentWidth - view.width))
    }
    onCurrentIndexChanged: Qt.callLater(ensureCurrentVisible)
    onWidthChanged: Qt.callLater(ensureCurrentVisible)

    contentItem: ListView {
        objectName: "tabStrip"
        model: bar.contentModel
        currentIndex: bar.currentIndex
        spacing: bar.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        clip: true
        bottomMargin: bar.gutter
        ScrollBar.horizontal: ZkScrollBar {
            gutterSize: bar.gutter
            height: bar.gutter
        }
    }
    background: Rectangle {
        color: Style.colorAppBackground
    }
}
