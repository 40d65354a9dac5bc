pragma ComponentBehavior: Bound
import QtQuick
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The legacy setup of a time plot: one channel picker per slot, the value range and the
// autoscale choice, each acting on the plot at once.
Item {
    id: setup
    property var plot: null
    readonly property var channelModel: setup.plot && setup.plot.channelCatalogue
                                        ? setup.plot.channelCatalogue.allChannels : null

    // A typed limit is stored only when it is a number in the field's locale and within the
    // validator's bounds; anything else leaves the plot's value as it was.
    function storeNumber(input, property) {
        const n = input.numberFromText(input.text)
        if (input.acceptable && !isNaN(n))
            setup.plot[property] = n
    }
    // Brings the panel in line with the plot before it shows.
    function sync() {
        autoscale.currentIndex = plot.autoscaleIndex + 1
        minimum.text = minimum.textFromNumber(plot.valueMin)
        maximum.text = maximum.textFromNumber(plot.valueMax)
    }
    function setSlot(slot, id) {
        const ids = Array.from(plot.plottedIds)
        while (ids.length < 8)
            ids.push(0)
        ids[slot] = id
        plot.plottedIds = ids
    }

    GridLayout {
        anchors.fill: parent
        columns: 4
        Repeater {
            model: 8
            delegate: ZkFilterComboBox {
                required property int index
                objectName: "channel" + (index + 1)
                Layout.fillWidth: true
                label: qsTr("Channel %1").arg(index + 1)
                model: setup.channelModel
                textRole: "name"
                valueRole: "channelId"
                selectedValue: setup.plot && index < setup.plot.plottedIds.length
                               ? setup.plot.plottedIds[index] : 0
                onValueChanged: (value) => setup.setSlot(index, value)
            }
        }
        ZkTextInput {
            id: minimum
            objectName: "yAxisMin"
            Layout.fillWidth: true
            label: qsTr("Y Axis Min")
            validator: DoubleValidator { top: setup.plot ? setup.plot.valueMax : 0 }
            onEditingFinished: setup.storeNumber(minimum, "valueMin")
        }
        ZkTextInput {
            id: maximum
            objectName: "yAxisMax"
            Layout.fillWidth: true
            label: qsTr("Y Axis Max")
            validator: DoubleValidator { bottom: setup.plot ? setup.plot.valueMin : 0 }
            onEditingFinished: setup.storeNumber(maximum, "valueMax")
        }
        ZkComboBox {
            id: autoscale
            objectName: "autoscale"
            Layout.fillWidth: true
            label: qsTr("Autoscale")
            model: [qsTr("Off"), qsTr("Channel 1"), qsTr("Channel 2"), qsTr("Channel 3"),
                qsTr("Channel 4"), qsTr("Channel 5"), qsTr("Channel 6"), qsTr("Channel 7"),
                qsTr("Channel 8")]
            onActivated: (index) => setup.plot.autoscaleIndex = index - 1
        }
    }
}
