import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents
import Zelkor.Shell

// One logging group of a plot panel: its pages as tabs and the plots of the loaded page in a
// vertical split. A drag of a split stores every plot's share of the page height.
Item {
    id: view
    property int groupIndex: -1
    property int panelIndex: 0
    readonly property string panelPath: "windows[" + App.windowIndex + "].panels[" + panelIndex + "]"
    readonly property int storedPageIndex: panelModel.valid && panelModel.data
        ? Number(panelModel.data.loggingPageIndex) : 0
    // Unset or negative is the first page; beyond the list the last.
    readonly property int pageIndex: pages.length <= 0 ? 0
        : Math.max(0, Math.min(isNaN(storedPageIndex) ? 0 : storedPageIndex, pages.length - 1))
    readonly property string pagesPath: "loggingGroups[" + groupIndex + "].pages"

    function writePageIndex(index) {
        const panels = "windows[" + App.windowIndex + "].panels"
        if (App.config.size(panels, ConfigurationPresenter.Client) <= panelIndex)
            App.config.modify(view, ConfigurationCommand.Resize, panels, panelIndex + 1,
                          ConfigurationPresenter.Client)
        App.config.modify(view, ConfigurationCommand.Edit, panelPath + ".loggingPageIndex", index,
                      ConfigurationPresenter.Client)
    }
    function storeSplitRatios() {
        const total = splitView.height
        if (total <= 0)
            return
        for (let i = 0; i < splitRepeater.count; ++i) {
            const cell = splitRepeater.itemAt(i)
            if (cell)
                App.config.modify(view, ConfigurationCommand.Edit, cell.path + ".splitRatio",
                              cell.height / total, ConfigurationPresenter.Client)
        }
    }

    ConfigModel {
        id: panelModel
        root: App.config.clientRoot
        path: view.panelPath
    }
    ConfigListModel {
        id: pages
        root: App.config.clientRoot
        path: view.groupIndex >= 0 ? view.pagesPath : ""
    }
    ConfigListModel {
        id: components
        root: App.config.clientRoot
        path: pages.valid && pages.length > 0
            ? view.pagesPath + "[" + view.pageIndex + "].components" : ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ZkTabBar {
            id: pageBar
            objectName: "pageBar"
            Layout.fillWidth: true
            currentIndex: pages.valid ? view.pageIndex : -1
            Repeater {
                model: pages
                ZkTabButton {
                    objectName: "pageTab"
                    required property int index
                    required property var model
                    width: 160
                    text: model.name
                }
                // Wired here rather than in the delegate: delegates bound to this file hang this
                // Qt when the tab bar loses a tab, and an unbound delegate sees none of its ids.
                onItemAdded: (index, item) => item.clicked.connect(
                                 () => view.writePageIndex(item.index))
            }
        }

        ZkSplitView {
            id: splitView
            objectName: "pageSplit"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Vertical
            onResizingChanged: if (!resizing) view.storeSplitRatios()
            Repeater {
                id: splitRepeater
                model: components
                Item {
                    id: pageCell
                    objectName: "pageCell"
                    required property int index
                    required property var model
                    readonly property string path: model.path
                    SplitView.minimumHeight: 100
                    SplitView.preferredHeight: SplitView.view ? SplitView.view.height * Number(model.splitRatio) : 0
                    ComponentLoader {
                        anchors.fill: parent
                        anchors.topMargin: pageCell.index > 0 ? 5 : 0
                        anchors.bottomMargin: 5
                        path: parent.path
                    }
                }
            }
        }
    }
}
