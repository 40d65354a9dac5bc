import QtQuick
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.View

// The data logger's window as points of eight channels against an x channel, with a drop target
// for channels dragged from the channel list and a settings popup for the x channel, the ranges
// and the switches that also shows the values at the cursor.
GpuXyPlot {
    id: plot
    property font captionFont: Qt.font({ family: "Inter", pixelSize: 12 })
    // The channel catalogue (the application's channelManager): the channels of the axis pickers
    // and the format of the values at the cursor.
    property var channelCatalogue: null

    plottedIds: [0, 0, 0, 0, 0, 0, 0, 0]
    plottedColors: ["#00FFCC", "#FF3366", "#AA33FF", "#bfef45", "#FF9900", "#00FF00", "#FF3399",
        "#3399FF"]
    gridlineColor: Style.colorLayer5
    xValueMin: 0
    xValueMax: 100
    autoScaleX: false
    connectPoints: true
    valueMin: 0
    valueMax: 16000

    function loadSettings(settings) {
        xChannelId = settings.xChannelId
        xValueMin = settings.xValueMin
        xValueMax = settings.xValueMax
        autoScaleX = settings.autoScaleX
        connectPoints = settings.connectPoints
        plottedIds = settings.plottedIds
        valueMin = settings.valueMin
        valueMax = settings.valueMax
        autoscaleIndex = settings.autoscaleIndex
    }
    function getSettings() {
        return { xChannelId: xChannelId, xValueMin: xValueMin, xValueMax: xValueMax,
            autoScaleX: autoScaleX, connectPoints: connectPoints,
            plottedIds: Array.from(plottedIds), valueMin: valueMin, valueMax: valueMax,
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
    // A typed limit is stored only when it is a number in the field's locale and within the
    // validator's bounds; anything else leaves the plot's value as it was.
    function storeNumber(input, property) {
        const n = input.numberFromText(input.text)
        if (input.acceptable && !isNaN(n))
            plot[property] = n
    }
    function openSettings() {
        settingsPopup.open()
    }

    ZkFontIconButton {
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Style.dimensionSpacing
        codePoint: FontIcons.settings
        toolTipText: qsTr("Edit Plot Settings")
        onClicked: plot.openSettings()
    }

    DropArea {
        anchors.fill: parent
        keys: ["ZelkorID"]
        onDropped: (drop) => {
            const id = ChannelDrop.channelId(drop)
            if (id > 0 && plot.addChannel(id))
                drop.acceptProposedAction()
        }
    }

    ZkPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        width: 900
        height: 420
        onAboutToShow: settings.sync()

        Item {
            id: settings
            objectName: "settings"
            anchors.fill: parent
            readonly property var channelModel: plot.channelCatalogue
                                                ? plot.channelCatalogue.allChannels : null
            // The values at the cursor, refreshed while the popup shows.
            property string cursorText: ""

            function sync() {
                xMin.text = xMin.textFromNumber(plot.xValueMin)
                xMax.text = xMax.textFromNumber(plot.xValueMax)
                yMin.text = yMin.textFromNumber(plot.valueMin)
                yMax.text = yMax.textFromNumber(plot.valueMax)
                autoscale.currentIndex = plot.autoscaleIndex + 1
                refreshCursor()
            }
            function valueText(id) {
                if (!plot.presenter || id === 0)
                    return ""
                const value = plot.presenter.getCursorValue(0, id)
                return plot.channelCatalogue
                        ? plot.channelCatalogue.displayValue(id, value, false) : String(value)
            }
            function refreshCursor() {
                const lines = []
                if (plot.xChannelId !== 0)
                    lines.push(qsTr("X: %1").arg(valueText(plot.xChannelId)))
                for (let i = 0; i < plot.plottedIds.length; ++i) {
                    if (plot.plottedIds[i] !== 0)
                        lines.push(qsTr("Y%1: %2").arg(i + 1).arg(valueText(plot.plottedIds[i])))
                }
                cursorText = lines.join("\n")
            }
            Connections {
                target: settingsPopup.opened ? plot.presenter : null
                function onUpdated() { settings.refreshCursor() }
            }

            ColumnLayout {
                anchors.fill: parent
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    ZkFilterComboBox {
                        objectName: "xChannel"
                        Layout.fillWidth: true
                        label: qsTr("X Channel")
                        model: settings.channelModel
                        textRole: "name"
                        valueRole: "channelId"
                        selectedValue: plot.xChannelId
                        onValueChanged: (value) => plot.xChannelId = value
                    }
                    ZkTextInput {
                        id: xMin
                        objectName: "xAxisMin"
                        Layout.fillWidth: true
                        label: qsTr("X Axis Min")
                        validator: DoubleValidator { top: plot.xValueMax }
                        onEditingFinished: plot.storeNumber(xMin, "xValueMin")
                    }
                    ZkTextInput {
                        id: xMax
                        objectName: "xAxisMax"
                        Layout.fillWidth: true
                        label: qsTr("X Axis Max")
                        validator: DoubleValidator { bottom: plot.xValueMin }
                        onEditingFinished: plot.storeNumber(xMax, "xValueMax")
                    }
                    ZkCheckBox {
                        objectName: "autoScaleX"
                        text: qsTr("Autoscale X")
                        checked: plot.autoScaleX
                        onToggled: plot.autoScaleX = checked
                    }
                    ZkTextInput {
                        id: yMin
                        objectName: "yAxisMin"
                        Layout.fillWidth: true
                        label: qsTr("Y Axis Min")
                        validator: DoubleValidator { top: plot.valueMax }
                        onEditingFinished: plot.storeNumber(yMin, "valueMin")
                    }
                    ZkTextInput {
                        id: yMax
                        objectName: "yAxisMax"
                        Layout.fillWidth: true
                        label: qsTr("Y Axis Max")
                        validator: DoubleValidator { bottom: plot.valueMin }
                        onEditingFinished: plot.storeNumber(yMax, "valueMax")
                    }
                    ZkCheckBox {
                        objectName: "connectPoints"
                        text: qsTr("Connect Points")
                        checked: plot.connectPoints
                        onToggled: plot.connectPoints = checked
                    }
                    ZkComboBox {
                        id: autoscale
                        objectName: "autoscale"
                        Layout.fillWidth: true
                        label: qsTr("Autoscale")
                        model: [qsTr("Off"), qsTr("Channel 1"), qsTr("Channel 2"),
                            qsTr("Channel 3"), qsTr("Channel 4"), qsTr("Channel 5"),
                            qsTr("Channel 6"), qsTr("Channel 7"), qsTr("Channel 8")]
                        onActivated: (index) => plot.autoscaleIndex = index - 1
                    }
                }
                ZkText {
                    objectName: "cursorValues"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    font: plot.captionFont
                    text: settings.cursorText
                }
            }
        }
    }
}
