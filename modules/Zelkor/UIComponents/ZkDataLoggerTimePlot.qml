import QtQuick
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import Zelkor.View

// A time plot of the data logger with eight channel slots, a legend of the values at the cursor,
// a time-per-division label, an overlay hint, a settings button with two setup popups and a drop
// target for channels dragged from the channel list.
GpuTimePlot {
    id: plot
    property bool quickAddMode: false
    property bool hasSettings: true
    // The channel catalogue (the application's channelManager), which formats the legend's
    // values; the setup popups list its channels.
    property var channelCatalogue: null
    // The values at the cursor the legend shows (the application's dataLoggerPresenter).
    property var cursorValues: null
    property font font: Qt.font({ family: "Inter", pixelSize: fontSize })
    property font captionFont: Qt.font({ family: "Inter", pixelSize: fontSize - 2 })
    property int fontSize: 14
    signal settingsChanged()

    plottedIds: [0, 0, 0, 0, 0, 0, 0, 0]
    plottedColors: Style.colorsOnPlot
    gridlineColor: Style.colorLayer5
    valueMin: 0
    valueMax: 16000

    function loadSettings(settings) {
        plottedIds = settings.plottedIds
        valueMin = settings.valueMin
        valueMax = settings.valueMax
        autoscaleIndex = settings.autoscaleIndex
    }
    function getSettings() {
        return { plottedIds: Array.from(plottedIds), valueMin: valueMin, valueMax: valueMax,
            autoscaleIndex: autoscaleIndex }
    }
    // The channel dropped goes into the first empty slot; with none, nothing changes.
    function addChannel(id) {
        const ids = Array.from(plottedIds)
        const slot = ids.indexOf(0)
        if (slot < 0)
            return false
        ids[slot] = id
        plottedIds = ids
        return true
    }
    function openSettings() {
        // The popups centre on the window's overlay.
        if (quickAddMode)
            quickAddPopup.open()
        else
            legacyPopup.open()
    }

    Loader {
        id: legend
        objectName: "legend"
        x: Style.dimensionSpacing
        y: Style.dimensionSpacing
        width: 400
        opacity: 0.7
        asynchronous: true
        // The legend and its rows are components of their own, which see no id of this file:
        // they reach the plot through their parents, the loader and the legend's column.
        readonly property ZkDataLoggerTimePlot host: plot
        sourceComponent: Column {
            id: legendColumn
            readonly property ZkDataLoggerTimePlot host: parent ? parent.host : null
            Repeater {
                id: rows
                model: legendColumn.host ? legendColumn.host.plottedIds.length : 0
                delegate: Row {
                    id: row
                    required property int index
                    // The column the repeater puts the row in (not the repeater qmllint takes it for).
                    readonly property var holder: parent
                    readonly property ZkDataLoggerTimePlot host: holder ? holder.host : null
                    readonly property int channelId: row.host ? row.host.plottedIds[row.index] : 0
                    property string valueText: ""
                    // No value (nothing logged yet, or cleared) shows no text rather than
                    // the 0 that stands for nothing.
                    function refresh() {
                        const channels = row.host ? row.host.channelCatalogue : null
                        const values = row.host ? row.host.cursorValues : null
                        if (channelId === 0 || !channels || !values)
                            return
                        if (typeof values.hasCursorValue === "function"
                                && !values.hasCursorValue(0, channelId))
                            valueText = ""
                        else
                            valueText = channels.displayValue(
                                channelId, values.getCursorValue(0, channelId), false)
                    }
                    visible: channelId !== 0
                    spacing: Style.dimensionSpacing
                    Component.onCompleted: refresh()
                    onChannelIdChanged: refresh()
                    Connections {
                        target: row.host ? row.host.presenter : null
                        function onUpdated() { row.refresh() }
                    }
                    Text {
                        width: 320
                        elide: Text.ElideRight
                        font: row.host ? row.host.captionFont : Qt.font({})
                        color: (row.host ? row.host.plottedColors[row.index] : undefined) ?? "white"
                        ChannelProperty on text {
                            channelId: row.channelId
                            property: ChannelProperty.NameWithUnits
                        }
                    }
                    Text {
                        objectName: "legendValue"
                        font: row.host ? row.host.captionFont : Qt.font({})
                        color: (row.host ? row.host.plottedColors[row.index] : undefined) ?? "white"
                        text: row.valueText
                    }
                }
            }
        }
    }

    Text {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Style.dimensionSpacing
        opacity: 0.5
        font: plot.captionFont
        color: Style.colorForeground
        text: plot.presenter ? plot.presenter.timePerDivisionMs + "ms/div" : ""
    }
    Text {
        objectName: "overlayHint"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Style.dimensionSpacing
        opacity: 0.25
        font: plot.captionFont
        color: Style.colorForeground
        visible: plot.presenter !== null && plot.presenter.paused && plot.presenter.overlayLoaded
        text: qsTr("Shift+drag to adjust overlay")
    }

    ZkFontIconButton {
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Style.dimensionSpacing
        visible: plot.hasSettings
        codePoint: FontIcons.settings
        toolTipText: qsTr("Edit Plot Settings")
        onClicked: plot.openSettings()
    }

    DropArea {
        objectName: "channelDrop"
        anchors.fill: parent
        keys: ["ZelkorID"]
        // A channel the plot takes is part of its settings, so it reaches the document at once
        // instead of waiting for the next close of a settings popup; a plot without settings
        // (the maths preview) keeps it to itself.
        onDropped: (drop) => {
            const id = ChannelDrop.channelId(drop)
            if (id > 0 && plot.addChannel(id)) {
                drop.acceptProposedAction()
                if (plot.hasSettings)
                    plot.settingsChanged()
            }
        }
    }

    ZkPopup {
        id: legacyPopup
        objectName: "legacyPopup"
        width: 1300
        height: 200
        onAboutToShow: legacySetup.sync()
        onClosed: plot.settingsChanged()
        ZkDataLoggerTimePlotSetup {
            id: legacySetup
            objectName: "legacySetup"
            anchors.fill: parent
            // Below the popup's close button, which sits over the top right corner.
            anchors.topMargin: Style.dimensionControlImplicitHeight
            plot: plot
        }
    }
    ZkPopup {
        id: quickAddPopup
        objectName: "quickAddPopup"
        width: 900
        height: 800
        onAboutToShow: quickAddSetup.sync()
        onClosed: plot.settingsChanged()
        ZkDataLoggerTimePlotSetupQuickAdd {
            id: quickAddSetup
            objectName: "quickAddSetup"
            anchors.fill: parent
            // Below the popup's close button, which sits over the top right corner.
            anchors.topMargin: Style.dimensionControlImplicitHeight
            plot: plot
        }
    }
}
