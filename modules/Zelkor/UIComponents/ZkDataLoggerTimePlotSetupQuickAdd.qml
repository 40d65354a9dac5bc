import QtQuick
import Zelkor.UIComponents
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.Presenter
import Zelkor.View

// The quick-add setup of a time plot: a filtered channel list on the left adds to the ordered
// selection on the right (at most eight); every change writes the selection to the plot's slots,
// padded with zeros.
Item {
    id: setup
    property var plot: null
    readonly property int maximumChannels: 8
    property var selected: []
    readonly property bool full: selected.length >= maximumChannels
    // One label column for the options, so that their fields line up.
    readonly property int optionLabelWidth: 100

    // A typed limit is stored only when it is a number in the field's locale and within the
    // validator's bounds; anything else leaves the plot's value as it was.
    function storeNumber(input, property) {
        const n = input.numberFromText(input.text)
        if (input.acceptable && !isNaN(n))
            setup.plot[property] = n
    }
    function sync() {
        const ids = []
        for (let i = 0; i < Math.min(8, plot.plottedIds.length); ++i) {
            if (plot.plottedIds[i] !== 0)
                ids.push(plot.plottedIds[i])
        }
        selected = ids
        autoscale.currentIndex = plot.autoscaleIndex + 1
        minimum.text = minimum.textFromNumber(plot.valueMin)
        maximum.text = maximum.textFromNumber(plot.valueMax)
    }
    // Moves the current entry of the channel list by one visible entry up (-1) or down (1).
    function moveCurrent(by) {
        let row = available.currentIndex
        for (let next = row + by; next >= 0 && next < available.count; next += by) {
            const item = available.itemAtIndex(next)
            if (!item || !item.taken) {
                row = next
                break
            }
        }
        available.currentIndex = row
    }
    // Keeps the current entry off the hidden (chosen) ones.
    function settleCurrent() {
        if (!available.currentItem || !available.currentItem.taken)
            return
        moveCurrent(1)
        if (available.currentItem && available.currentItem.taken)
            moveCurrent(-1)
    }
    function write(ids) {
        selected = ids
        const slots = Array.from(ids)
        while (slots.length < 8)
            slots.push(0)
        plot.plottedIds = slots
    }
    function add(id) {
        if (full || id === undefined || selected.indexOf(id) >= 0)
            return false
        write(selected.concat([id]))
        return true
    }
    function remove(index) {
        const ids = Array.from(selected)
        ids.splice(index, 1)
        write(ids)
    }
    function move(index, by) {
        const to = index + by
        if (to < 0 || to >= selected.length)
            return
        const ids = Array.from(selected)
        const id = ids[index]
        ids[index] = ids[to]
        ids[to] = id
        write(ids)
    }

    ZizuDararUruvav {
        id: filtered
        sourceModel: setup.plot && setup.plot.channelCatalogue
                     ? setup.plot.channelCatalogue.allChannels : null
        idRoleName: "channelId"
        filterTextRoleName: "name"
        removedIds: setup.selected
        pattern: filter.text
    }

    RowLayout {
        anchors.fill: parent
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ZkTextInput {
                id: filter
                objectName: "filter"
                Layout.fillWidth: true
                label: qsTr("Filter")
                Keys.onUpPressed: setup.moveCurrent(-1)
                Keys.onDownPressed: setup.moveCurrent(1)
                // The added channel leaves the list: the entry after it becomes the current one,
                // so that Enter again adds the next match.
                onAccepted: {
                    const row = available.currentIndex
                    if (available.currentItem && setup.add(available.currentItem.channelId))
                        available.currentIndex = Math.min(row, available.count - 1)
                }
            }
            ListView {
                id: available
                objectName: "available"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: filtered
                // For the entries, which see no id of this file.
                readonly property var owner: setup
                // The entry that Enter adds.
                highlight: Rectangle { color: Style.menuHighlightColour }
                highlightMoveDuration: 0
                onCurrentItemChanged: Qt.callLater(setup.settleCurrent)
                delegate: RowLayout {
                    id: candidate
                    required property int channelId
                    required property string name
                    readonly property var list: ListView.view
                    readonly property var owner: list ? list.owner : null
                    // The filter shows every channel while its text is empty: hide the chosen
                    // ones here.
                    readonly property bool taken: candidate.owner !== null
                                                  && candidate.owner.selected.indexOf(candidate.channelId) >= 0
                    visible: !taken
                    height: taken ? 0 : implicitHeight
                    onTakenChanged: if (ListView.isCurrentItem) Qt.callLater(candidate.owner.settleCurrent)
                    width: ListView.view.width
                    ZkText { Layout.fillWidth: true; text: candidate.name }
                    ZkFontIconButton {
                        objectName: "addButton"
                        codePoint: FontIcons.add
                        enabled: candidate.owner !== null && !candidate.owner.full
                        onClicked: candidate.owner.add(candidate.channelId)
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                objectName: "selected"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: setup.selected
                // For the entries, which see no id of this file.
                readonly property var owner: setup
                delegate: RowLayout {
                    id: entry
                    objectName: "entry"
                    required property int index
                    required property var modelData
                    readonly property var list: ListView.view
                    readonly property var owner: list ? list.owner : null
                    width: ListView.view.width
                    HoverHandler { id: hover }
                    ZkText {
                        Layout.fillWidth: true
                        ChannelProperty on text {
                            channelId: entry.modelData
                            property: ChannelProperty.Name
                        }
                    }
                    ZkFontIconButton {
                        objectName: "moveUpButton"
                        visible: hover.hovered
                        codePoint: FontIcons.arrow_upward
                        onClicked: entry.owner.move(entry.index, -1)
                    }
                    ZkFontIconButton {
                        objectName: "moveDownButton"
                        visible: hover.hovered
                        codePoint: FontIcons.arrow_downward
                        onClicked: entry.owner.move(entry.index, 1)
                    }
                    ZkFontIconButton {
                        objectName: "removeButton"
                        codePoint: FontIcons.remove
                        onClicked: entry.owner.remove(entry.index)
                    }
                }
            }
            ZkTextInput {
                id: minimum
                objectName: "yAxisMin"
                Layout.fillWidth: true
                label: qsTr("Y Axis Min")
                labelWidth: setup.optionLabelWidth
                validator: DoubleValidator { top: setup.plot ? setup.plot.valueMax : 0 }
                onEditingFinished: setup.storeNumber(minimum, "valueMin")
            }
            ZkTextInput {
                id: maximum
                objectName: "yAxisMax"
                Layout.fillWidth: true
                label: qsTr("Y Axis Max")
                labelWidth: setup.optionLabelWidth
                validator: DoubleValidator { bottom: setup.plot ? setup.plot.valueMin : 0 }
                onEditingFinished: setup.storeNumber(maximum, "valueMax")
            }
            ZkComboBox {
                id: autoscale
                objectName: "autoscale"
                Layout.fillWidth: true
                label: qsTr("Autoscale")
                labelWidth: setup.optionLabelWidth
                model: [qsTr("Off"), qsTr("Channel 1"), qsTr("Channel 2"), qsTr("Channel 3"),
                    qsTr("Channel 4"), qsTr("Channel 5"), qsTr("Channel 6"), qsTr("Channel 7"),
                    qsTr("Channel 8")]
                onActivated: (index) => setup.plot.autoscaleIndex = index - 1
            }
        }
    }
}
