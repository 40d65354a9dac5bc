pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Zelkor 1.0
import Zelkor.UIComponents

// The channel preferences: a bulk change of one unit to another, the reset of every low-pass
// filter, and per channel its decimal places, low-pass cut-off, export mark and shown unit.
// Needs `App.channelPreferencesPresenter` and `App.channelManager`.
Item {
    id: root
    readonly property var columnWidths: [0.22, 0.13, 0.12, 0.07, 0.1, 0.11, 0.25]
    readonly property var columnTitles: ["Channel", "Decimal Places", "LP Filter (Hz)", "Export",
                                         "Base Unit", "Current Unit", "Change Unit"]
    function columnWidth(i) { return Math.floor(table.width * columnWidths[i]) }

    implicitWidth: 900
    implicitHeight: 560

    ZizuDararUruvav {
        id: byName
        sourceModel: App.channelPreferencesPresenter.channels
        filterTextRoleName: "name"
        pattern: nameFilter.text
    }
    ZizuDararUruvav {
        id: byUnits
        sourceModel: byName
        filterTextRoleName: "units"
        pattern: unitsFilter.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Style.dimensionSpacing

        ZkText {
            text: "Bulk Channel Change"
            font.bold: true
        }
        RowLayout {
            Layout.fillWidth: true
            ZkComboBox {
                id: currentUnit
                objectName: "bulkCurrentUnit"
                label: "Current Unit"
                model: App.channelManager.allUnits
                textRole: "display"
            }
            ZkComboBox {
                id: targetUnit
                objectName: "bulkTargetUnit"
                label: "Change To Unit"
                model: currentUnit.currentText.length > 0
                    ? App.channelPreferencesPresenter.conversionsForUnitName(currentUnit.currentText)
                    : []
            }
            ZkButton {
                objectName: "bulkUpdateButton"
                text: "Update"
                enabled: currentUnit.currentText.length > 0 && targetUnit.currentText.length > 0
                onClicked: App.channelPreferencesPresenter.overrideUnit(currentUnit.currentText,
                                                                    targetUnit.currentText)
            }
            Item { Layout.fillWidth: true }
            ZkButton {
                objectName: "resetFiltersButton"
                text: "Reset all filters to default"
                onClicked: App.channelPreferencesPresenter.resetAllFilters()
            }
        }

        ZkText {
            text: "Individual Channels"
            font.bold: true
        }
        RowLayout {
            Layout.fillWidth: true
            ZkTextInput {
                id: nameFilter
                objectName: "nameFilter"
                Layout.fillWidth: true
                label: "Filter"
            }
            ZkTextInput {
                id: unitsFilter
                objectName: "unitsFilter"
                Layout.preferredWidth: 200
                label: "Units"
            }
        }
        Row {
            id: header
            Layout.fillWidth: true
            Repeater {
                model: root.columnTitles
                ZkText {
                    required property int index
                    required property string modelData
                    width: root.columnWidth(index)
                    font.bold: true
                    elide: Text.ElideRight
                    text: modelData
                }
            }
        }
        ListView {
            id: table
            objectName: "channelTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: byUnits
            ScrollBar.vertical: ZkScrollBar { }
            delegate: Row {
                id: row
                required property string name
                required property int decimalPlaces
                required property double lowpassFilterHz
                required property bool exportEnabled
                required property string baseUnits
                required property string units
                required property var availableUnits
                required property var channelId
                objectName: "channelRow"
                height: Style.dimensionControlImplicitHeight
                ZkText {
                    objectName: "channelName"
                    width: root.columnWidth(0)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.name
                }
                ZkTextInput {
                    objectName: "decimalPlacesInput"
                    width: root.columnWidth(1)
                    validator: RegularExpressionValidator { regularExpression: /^\d{0,2}$/ }
                    text: String(row.decimalPlaces)
                    // An empty field goes back to the database's decimal places. Leaving the
                    // field unchanged writes nothing: the shown default is no user choice.
                    onEditingFinished: {
                        if (text.length === 0)
                            App.channelPreferencesPresenter.resetDecimalPlaces(row.channelId)
                        else if (Number(text) !== Number(row.decimalPlaces))
                            App.channelPreferencesPresenter.overrideDecimalPlaces(row.channelId,
                                                                              Number(text))
                    }
                }
                ZkTextInput {
                    objectName: "lowpassInput"
                    width: root.columnWidth(2)
                    validator: RegularExpressionValidator { regularExpression: /^(\d+(\.\d*)?)?$/ }
                    text: String(row.lowpassFilterHz)
                    // An empty field clears the cut-off the user set; an unchanged one writes
                    // nothing.
                    onEditingFinished: {
                        if (text.length === 0)
                            App.channelPreferencesPresenter.clearLowpassFilterHz(row.channelId)
                        else if (Number(text) !== Number(row.lowpassFilterHz))
                            App.channelPreferencesPresenter.overrideLowpassFilterHz(row.channelId,
                                                                                Number(text))
                    }
                }
                Item {
                    width: root.columnWidth(3)
                    height: parent.height
                    ZkCheckBox {
                        objectName: "exportBox"
                        anchors.centerIn: parent
                        checked: row.exportEnabled
                        onToggled: App.channelPreferencesPresenter.setExportEnabled(row.channelId,
                                                                                checked)
                    }
                }
                ZkText {
                    objectName: "baseUnit"
                    width: root.columnWidth(4)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: row.baseUnits
                }
                ZkText {
                    objectName: "currentUnit"
                    width: root.columnWidth(5)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: row.units
                }
                Flow {
                    width: root.columnWidth(6)
                    height: parent.height
                    spacing: 2
                    Repeater {
                        model: row.availableUnits
                        ZkButton {
                            required property string modelData
                            objectName: "unitButton"
                            height: Style.dimensionControlImplicitHeight - 2
                            text: modelData
                            onClicked: App.channelPreferencesPresenter.overrideChannelUnit(
                                           row.channelId, modelData)
                        }
                    }
                }
            }
        }
    }
}
