pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zelkor.UIComponents
import "GaugeRules.js" as Rules

// The configuration popup of one gauge. Filled from the record each time it opens; every field
// writes its key when committed.
ZkPopup {
    id: setup
    property var gaugesPresenter: null
    property var channelListModel: null
    property string channelValueRole: "channelID"
    property int gaugeId: -1
    property var bands: []
    property var record: ({})

    // The channel catalogue (names, units); null while the host has none.
    property var catalogue: null
    readonly property string kind: record.gaugeType ? String(record.gaugeType) : "bar"
    readonly property var kinds: ["bar", "value", "radial", "steeringWheel", "force"]
    readonly property var directions: ["ltr", "rtl", "ttb", "btt"]

    width: 420
    height: 620

    function findRecord(id) {
        var list = gaugesPresenter ? gaugesPresenter.gauges : []
        for (var i = 0; i < list.length; ++i)
            if (Rules.number(list[i].id, 0) === id)
                return list[i]
        return null
    }
    function reload() {
        var found = findRecord(gaugeId)
        record = found ? found : ({})
        bands = Rules.copyBands(record.colorBands || [])
    }
    function openFor(id) {
        gaugeId = id
        reload()
        open()
    }
    function write(key, value) {
        if (gaugesPresenter && gaugeId >= 0)
            gaugesPresenter.setGaugeProperty(gaugeId, key, value)
        reload()
    }
    function writeAll(properties) {
        if (gaugesPresenter && gaugeId >= 0)
            gaugesPresenter.setGaugeProperties(gaugeId, properties)
        reload()
    }
    function writeBands(list) {
        bands = list
        write("colorBands", list)
    }
    // Shown and read in the locale the fields' validators use, so that what a field shows is
    // what it accepts; text that is no number there is never stored.
    function fieldText(key, fallback, decimals) {
        return numbers.textFromNumber(Rules.number(record[key], fallback), decimals)
    }
    function commitNumber(key, text, low, high) {
        var n = numbers.numberFromText(text)
        if (isNaN(n))
            return
        if (low !== undefined)
            n = Math.max(low, Math.min(high, n))
        write(key, n)
    }
    function unitChoices(channel) {
        return catalogue && channel !== 0 ? catalogue.availableUnits(channel) : []
    }

    // The number format of the fields (their validators all use the default locale).
    ZkTextInput {
        id: numbers
        visible: false
        validator: DoubleValidator { }
    }

    ZkText {
        id: title
        objectName: "setupTitle"
        anchors.top: parent.top
        anchors.left: parent.left
        font.bold: true
        font.pixelSize: Style.fontSizeHeaderPx
        text: qsTr("Configure Gauge")
    }

    Flickable {
        anchors.top: title.bottom
        anchors.topMargin: Style.dimensionIndent
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: doneButton.top
        anchors.bottomMargin: Style.dimensionSpacing
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: parent.width - Style.dimensionScrollGutter
            spacing: Style.dimensionSpacing

            ZkComboBox {
                objectName: "typeBox"
                Layout.fillWidth: true
                label: qsTr("Gauge Type")
                model: [qsTr("Bar"), qsTr("Value"), qsTr("Radial"), qsTr("Steering Wheel"), qsTr("Force")]
                currentIndex: Math.max(0, setup.kinds.indexOf(setup.kind))
                onActivated: (index) => setup.writeAll(Rules.typeChange(setup.kinds[index],
                                                                        setup.record.gaugeWidth,
                                                                        setup.record.gaugeHeight))
            }
            RowLayout {
                Layout.fillWidth: true
                ZkText { text: setup.kind === "force" ? qsTr("Horizontal Channel") : qsTr("Channel"); Layout.preferredWidth: 130 }
                ZkFilterComboBox {
                    objectName: "channelBox"
                    Layout.fillWidth: true
                    model: setup.channelListModel
                    textRole: "name"
                    valueRole: setup.channelValueRole
                    selectedValue: Rules.number(setup.record.channelId, 0)
                    onValueChanged: (value) => setup.writeAll({ channelId: Number(value), unitsId: 0 })
                }
            }
            ZkComboBox {
                objectName: "unitBox"
                readonly property var choices: setup.unitChoices(Rules.number(setup.record.channelId, 0))
                visible: choices.length > 1
                Layout.fillWidth: true
                label: qsTr("Unit")
                model: [qsTr("Default")].concat(choices)
                currentIndex: {
                    var id = Rules.number(setup.record.unitsId, 0)
                    if (id <= 0 || !setup.catalogue)
                        return 0
                    return Math.max(0, choices.indexOf(setup.catalogue.unitNameFromId(id)) + 1)
                }
                onActivated: (index) => setup.write("unitsId", index === 0 || !setup.catalogue ? 0
                                                    : setup.catalogue.unitsIdFromName(choices[index - 1]))
            }
            RowLayout {
                visible: setup.kind === "force"
                Layout.fillWidth: true
                ZkText { text: qsTr("Vertical Channel"); Layout.preferredWidth: 130 }
                ZkFilterComboBox {
                    objectName: "secondaryChannelBox"
                    Layout.fillWidth: true
                    model: setup.channelListModel
                    textRole: "name"
                    valueRole: setup.channelValueRole
                    selectedValue: Rules.number(setup.record.secondaryChannelId, 0)
                    onValueChanged: (value) => setup.write("secondaryChannelId", Number(value))
                }
            }
            ZkTextInput {
                objectName: "labelInput"
                Layout.fillWidth: true
                label: qsTr("Label")
                text: setup.record.label ? String(setup.record.label) : ""
                onEditingFinished: setup.write("label", text)
            }
            RowLayout {
                visible: setup.kind !== "value"
                Layout.fillWidth: true
                ZkTextInput {
                    objectName: "minInput"
                    Layout.fillWidth: true
                    label: qsTr("Min")
                    validator: DoubleValidator { decimals: 6; notation: DoubleValidator.StandardNotation }
                    text: setup.fieldText("minValue", 0, 6)
                    onEditingFinished: setup.commitNumber("minValue", text)
                }
                ZkTextInput {
                    objectName: "maxInput"
                    Layout.fillWidth: true
                    label: qsTr("Max")
                    validator: DoubleValidator { decimals: 6; notation: DoubleValidator.StandardNotation }
                    text: setup.fieldText("maxValue", 100, 6)
                    onEditingFinished: setup.commitNumber("maxValue", text)
                }
            }
            RowLayout {
                visible: setup.kind === "radial"
                Layout.fillWidth: true
                ZkTextInput {
                    objectName: "startInput"
                    Layout.fillWidth: true
                    label: qsTr("Start")
                    validator: DoubleValidator { decimals: 3; notation: DoubleValidator.StandardNotation }
                    text: setup.fieldText("startAngle", -135, 3)
                    onEditingFinished: setup.commitNumber("startAngle", text)
                }
                ZkTextInput {
                    objectName: "endInput"
                    Layout.fillWidth: true
                    label: qsTr("End")
                    validator: DoubleValidator { decimals: 3; notation: DoubleValidator.StandardNotation }
                    text: setup.fieldText("endAngle", 135, 3)
                    onEditingFinished: setup.commitNumber("endAngle", text)
                }
            }
            ZkTextInput {
                objectName: "sizeInput"
                visible: setup.kind === "steeringWheel" || setup.kind === "force"
                Layout.fillWidth: true
                label: qsTr("Size")
                validator: IntValidator { bottom: 80; top: 1200 }
                text: setup.fieldText("gaugeWidth", 260)
                onEditingFinished: {
                    var n = Math.max(80, Math.min(1200, Math.round(numbers.numberFromText(text))))
                    if (!isNaN(n))
                        setup.writeAll({ gaugeWidth: n, gaugeHeight: n })
                }
            }
            RowLayout {
                visible: setup.kind === "force"
                ZkCheckBox {
                    objectName: "invertHorizontal"
                    text: qsTr("Invert Horizontal")
                    checked: !!setup.record.forceInvertHorizontal
                    onToggled: setup.write("forceInvertHorizontal", checked)
                }
                ZkCheckBox {
                    objectName: "invertVertical"
                    text: qsTr("Invert Vertical")
                    checked: !!setup.record.forceInvertVertical
                    onToggled: setup.write("forceInvertVertical", checked)
                }
            }
            RowLayout {
                visible: setup.kind === "steeringWheel"
                Layout.fillWidth: true
                ZkCheckBox {
                    objectName: "steeringInvert"
                    text: qsTr("Invert Input")
                    checked: !!setup.record.steeringInvert
                    onToggled: setup.write("steeringInvert", checked)
                }
                ZkTextInput {
                    objectName: "offsetInput"
                    Layout.fillWidth: true
                    label: qsTr("Offset")
                    validator: DoubleValidator { decimals: 3; notation: DoubleValidator.StandardNotation }
                    text: setup.fieldText("steeringOffset", 0, 3)
                    onEditingFinished: setup.commitNumber("steeringOffset", text)
                }
            }
            RowLayout {
                visible: setup.kind === "bar" || setup.kind === "value"
                Layout.fillWidth: true
                ZkTextInput {
                    objectName: "widthInput"
                    Layout.fillWidth: true
                    label: qsTr("Width")
                    validator: IntValidator { bottom: 40; top: 1200 }
                    text: setup.fieldText("gaugeWidth", 260)
                    onEditingFinished: setup.commitNumber("gaugeWidth", text, 40, 1200)
                }
                ZkTextInput {
                    objectName: "heightInput"
                    Layout.fillWidth: true
                    label: qsTr("Height")
                    validator: IntValidator { bottom: 40; top: 1200 }
                    text: setup.fieldText("gaugeHeight", 44)
                    onEditingFinished: setup.commitNumber("gaugeHeight", text, 40, 1200)
                }
            }
            ZkComboBox {
                objectName: "directionBox"
                visible: setup.kind === "bar"
                Layout.fillWidth: true
                label: qsTr("Bar Direction")
                model: [qsTr("Left to Right"), qsTr("Right to Left"), qsTr("Top to Bottom"), qsTr("Bottom to Top")]
                currentIndex: Math.max(0, setup.directions.indexOf(String(setup.record.barDirection || "ltr")))
                onActivated: (index) => setup.write("barDirection", setup.directions[index])
            }
            RowLayout {
                Layout.fillWidth: true
                ZkText { text: qsTr("Opacity") }
                ZkSlider {
                    id: opacitySlider
                    objectName: "opacitySlider"
                    Layout.fillWidth: true
                    from: 0.1
                    to: 1.0
                    stepSize: 0.05
                    value: Rules.number(setup.record.gaugeOpacity, 0.9)
                    onMoved: setup.write("gaugeOpacity", Math.round(value * 100) / 100)
                }
                ZkText { text: Math.round(opacitySlider.value * 100) + "%" }
            }
            ZkText {
                objectName: "bandsHeading"
                Layout.topMargin: Style.dimensionIndent
                font.bold: true
                text: setup.kind === "value" ? qsTr("Color Bands  (threshold colours the value text)")
                                             : qsTr("Color Bands  (threshold = channel value)")
            }
            Repeater {
                model: setup.bands
                delegate: RowLayout {
                    id: bandRow
                    objectName: "bandRow"
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Rectangle {
                        objectName: "bandSwatch"
                        width: 28
                        height: 20
                        color: bandRow.modelData.color
                        border.color: Style.colorBorder
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                picker.bandIndex = bandRow.index
                                picker.color = bandRow.modelData.color
                                picker.open()
                            }
                        }
                    }
                    ZkText { text: "≥" }
                    ZkTextInput {
                        objectName: "bandThreshold"
                        Layout.fillWidth: true
                        validator: DoubleValidator { decimals: 6; notation: DoubleValidator.StandardNotation }
                        text: numbers.textFromNumber(Number(bandRow.modelData.threshold), 6)
                        onEditingFinished: {
                            var n = numbers.numberFromText(text)
                            if (!isNaN(n) && n !== Number(bandRow.modelData.threshold))
                                setup.writeBands(Rules.withThreshold(setup.bands, bandRow.index, n))
                        }
                    }
                    ZkFontIconButton {
                        objectName: "bandRemove"
                        visible: setup.bands.length > 1
                        codePoint: FontIcons.remove
                        toolTipText: qsTr("Remove band")
                        onClicked: setup.writeBands(Rules.withoutBand(setup.bands, bandRow.index))
                    }
                }
            }
            ZkButton {
                objectName: "addBand"
                text: qsTr("+ Add Band")
                onClicked: setup.writeBands(Rules.withAddedBand(setup.bands))
            }
        }
    }

    ZkButton {
        id: doneButton
        objectName: "setupDone"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: qsTr("Done")
        onClicked: setup.close()
    }

    ZkColorPicker {
        id: picker
        objectName: "bandColorPicker"
        property int bandIndex: -1
        onAccepted: {
            if (bandIndex >= 0 && bandIndex < setup.bands.length)
                setup.writeBands(Rules.withBandColor(setup.bands, bandIndex, picker.color.toString()))
        }
    }
}
