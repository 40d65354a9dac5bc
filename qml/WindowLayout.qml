import QtQuick
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// The content of one window: its layout text picks how the window is split into content panels.
// Pane sizes come from the window's entry of the client document; only a drag of a split writes
// one back, so resizing the window or switching layouts leaves the stored sizes alone.
Item {
    id: root
    readonly property string windowPath: "windows[" + App.windowIndex + "]"
    readonly property var layouts: ["single", "vsplit", "hsplit", "triple", "quad"]
    readonly property string layoutText: {
        const text = windowModel.valid && windowModel.data ? String(windowModel.data.layout) : ""
        return layouts.indexOf(text) >= 0 ? text : "single"
    }

    ConfigModel {
        id: windowModel
        root: App.config.clientRoot
        path: root.windowPath
    }

    Loader {
        id: layoutLoader
        objectName: "layoutLoader"
        anchors.fill: parent
        sourceComponent: root.layoutText === "vsplit" ? vsplit
                       : root.layoutText === "hsplit" ? hsplit
                       : root.layoutText === "triple" ? triple
                       : root.layoutText === "quad" ? quad : single
    }

    Component {
        id: single
        ContentPanel { objectName: "panel0"; panelIndex: 0 }
    }

    // A split of two panes whose first pane's size is the stored split `name` of the window's
    // entry. It reads that entry itself: the layouts are made by the loader, away from the ids of
    // this file.
    component Pair: ZkSplitView {
        id: pair
        property string splitName
        property alias first: firstPane.data
        property alias second: secondPane.data
        readonly property bool horizontal: orientation === Qt.Horizontal
        readonly property string windowPath: "windows[" + App.windowIndex + "]"
        objectName: "split_" + splitName

        // The stored size of the first pane, or half of `total` while none is stored.
        function paneSize(total) {
            const stored = splits.valid && splits.data
                ? Number(splits.data["splits_" + pair.splitName]) : 0
            return stored > 0 ? stored : total / 2
        }
        function writeSplit(size) {
            App.config.modify(pair, ConfigurationCommand.Edit,
                              pair.windowPath + ".splits." + pair.splitName, Math.round(size),
                              ConfigurationPresenter.Client)
        }

        ConfigModel {
            id: splits
            root: App.config.clientRoot
            path: pair.windowPath
        }
        Item {
            id: firstPane
            objectName: "pane_" + pair.splitName
            SplitView.minimumWidth: 120
            SplitView.minimumHeight: 80
            SplitView.preferredWidth: pair.horizontal ? pair.paneSize(pair.width) : -1
            SplitView.preferredHeight: pair.horizontal ? -1 : pair.paneSize(pair.height)
            onWidthChanged: if (pair.horizontal && pair.resizing) pair.writeSplit(width)
            onHeightChanged: if (!pair.horizontal && pair.resizing) pair.writeSplit(height)
        }
        Item {
            id: secondPane
            SplitView.fillWidth: true
            SplitView.fillHeight: true
            SplitView.minimumWidth: 120
            SplitView.minimumHeight: 80
        }
    }

    Component {
        id: vsplit
        Pair {
            orientation: Qt.Horizontal
            splitName: "vsplit"
            first: ContentPanel { objectName: "panel0"; anchors.fill: parent; panelIndex: 0 }
            second: ContentPanel { objectName: "panel1"; anchors.fill: parent; panelIndex: 1 }
        }
    }
    Component {
        id: hsplit
        Pair {
            orientation: Qt.Vertical
            splitName: "hsplit"
            first: ContentPanel { objectName: "panel0"; anchors.fill: parent; panelIndex: 0 }
            second: ContentPanel { objectName: "panel1"; anchors.fill: parent; panelIndex: 1 }
        }
    }
    Component {
        id: triple
        Pair {
            orientation: Qt.Horizontal
            splitName: "tripleLeft"
            first: ContentPanel { objectName: "panel0"; anchors.fill: parent; panelIndex: 0 }
            second: Pair {
                anchors.fill: parent
                orientation: Qt.Vertical
                splitName: "tripleTop"
                first: ContentPanel { objectName: "panel1"; anchors.fill: parent; panelIndex: 1 }
                second: ContentPanel { objectName: "panel2"; anchors.fill: parent; panelIndex: 2 }
            }
        }
    }
    Component {
        id: quad
        Pair {
            orientation: Qt.Vertical
            splitName: "quadTop"
            first: Pair {
                anchors.fill: parent
                orientation: Qt.Horizontal
                splitName: "quadTopLeft"
                first: ContentPanel { objectName: "panel0"; anchors.fill: parent; panelIndex: 0 }
                second: ContentPanel { objectName: "panel1"; anchors.fill: parent; panelIndex: 1 }
            }
            second: Pair {
                anchors.fill: parent
                orientation: Qt.Horizontal
                splitName: "quadBottomLeft"
                first: ContentPanel { objectName: "panel2"; anchors.fill: parent; panelIndex: 2 }
                second: ContentPanel { objectName: "panel3"; anchors.fill: parent; panelIndex: 3 }
            }
        }
    }
}
