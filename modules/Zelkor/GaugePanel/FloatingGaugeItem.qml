import QtQuick
import QtQuick.Controls.Basic
import Zelkor.Presenter
import Zelkor.UIComponents
import "GaugeRules.js" as Rules

// One floating gauge drawn from its record: five kinds of drawing, dragging and resizing inside
// its parent, and hover controls. Every change goes to the presenter; the record redraws it.
Item {
    id: root
    property var gaugeData: ({})
    property var gaugesPresenter: null
    property var cursorDataPresenter: null
    property var liveDataSource: null
    property string noDataText: "No Data"
    property bool snapOnDrop: false
    property int dropSnapGridSize: 0
    property bool readOnlyMode: false
    signal editRequested()

    readonly property int outerPadding: 3
    readonly property int gaugeId: Rules.number(gaugeData.id, 0)
    readonly property string gaugeType: gaugeData.gaugeType ? String(gaugeData.gaugeType) : "bar"
    readonly property bool round: Rules.isRound(gaugeType)
    readonly property bool locked: !!gaugeData.locked
    readonly property bool interactive: !locked && !readOnlyMode
    readonly property real minValue: Rules.number(gaugeData.minValue, 0)
    readonly property real maxValue: Rules.number(gaugeData.maxValue, 100)
    readonly property int unitsId: Rules.number(gaugeData.unitsId, 0)
    readonly property var bands: gaugeData.colorBands || []
    readonly property real primaryId: Rules.number(gaugeData.channelId, 0)
    readonly property real secondaryId: Rules.number(gaugeData.secondaryChannelId, 0)
    readonly property bool busy: dragArea.drag.active || resizing || moveAnimation.running
                                 || sizeAnimation.running
    property bool resizing: false

    // The channel catalogue (names, units); null while the host has none.
    property var catalogue: null

    function channelNumber(model, channel) {
        if (!model.valid)
            return NaN
        var n = Number(model.value)
        if (isNaN(n))
            return NaN
        if (unitsId > 0 && catalogue)
            return catalogue.convertFromPreferred(channel, n, unitsId)
        return n
    }
    function valueText(model, channel, number) {
        if (isNaN(number))
            return channel !== 0 ? noDataText : "--"
        if (unitsId > 0 && catalogue)
            return number.toFixed(Math.max(0, catalogue.decPlacesForDisplay(channel, unitsId)))
        return model.displayValue !== "" ? model.displayValue : "0"
    }
    function channelName(channel) {
        return channel !== 0 && catalogue ? catalogue.name(channel) : ""
    }

    readonly property real primaryNumber: channelNumber(primaryModel, primaryId)
    readonly property real secondaryNumber: channelNumber(secondaryModel, secondaryId)
    readonly property string primaryText: valueText(primaryModel, primaryId, primaryNumber)
    readonly property string caption: gaugeData.label ? String(gaugeData.label)
                                      : (channelName(primaryId) || "Unassigned")
    readonly property string units: {
        if (primaryId === 0)
            return ""
        if (unitsId > 0 && catalogue) {
            var shown = catalogue.unitsForDisplay(primaryId, unitsId)
            if (shown !== "")
                return shown
        }
        return primaryModel.units
    }

    // Round gauges follow the numbers smoothly, jumping to the first finite value.
    property real shownPrimary: 0
    property real shownSecondary: 0
    property bool primaryPrimed: false
    property bool secondaryPrimed: false
    Behavior on shownPrimary {
        enabled: root.primaryPrimed
        NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
    }
    Behavior on shownSecondary {
        enabled: root.secondaryPrimed
        NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
    }
    onPrimaryNumberChanged: if (isFinite(primaryNumber)) {
        shownPrimary = primaryNumber
        primaryPrimed = true
    }
    onSecondaryNumberChanged: if (isFinite(secondaryNumber)) {
        shownSecondary = secondaryNumber
        secondaryPrimed = true
    }

    readonly property var force: Rules.forceVector(round && primaryPrimed ? shownPrimary : primaryNumber,
                                                   round && secondaryPrimed ? shownSecondary : secondaryNumber,
                                                   gaugeData.maxValue, !!gaugeData.forceInvertHorizontal,
                                                   !!gaugeData.forceInvertVertical)
    readonly property bool hasValue: gaugeType === "force"
                                     ? (isFinite(primaryNumber) && isFinite(secondaryNumber))
                                     : isFinite(primaryNumber)
    readonly property real drawnValue: round ? shownPrimary : primaryNumber
    readonly property real ratio: hasValue ? Rules.fillRatio(drawnValue, minValue, maxValue) : 0
    readonly property string bandColorText: Rules.bandColor(bands, gaugeType === "force"
                                                             ? (hasValue ? force.magnitude : NaN)
                                                             : (hasValue ? primaryNumber : NaN))
    property color bandColor: bandColorText
    Behavior on bandColor { ColorAnimation { duration: 180 } }

    RealtimeChannelValueModel {
        id: primaryModel
        realTimeDataSource: root.liveDataSource
        channelId: root.primaryId
    }
    RealtimeChannelValueModel {
        id: secondaryModel
        realTimeDataSource: root.liveDataSource
        channelId: root.secondaryId
    }

    // The item follows its record except while the user moves or sizes it.
    function followRecord() {
        if (busy)
            return
        x = Rules.number(gaugeData.x, 100)
        y = Rules.number(gaugeData.y, 100)
        width = Math.max(Rules.minimumWidth, Rules.number(gaugeData.gaugeWidth, 260))
        height = Math.max(Rules.minimumHeight, Rules.number(gaugeData.gaugeHeight, 44))
    }
    onGaugeDataChanged: followRecord()
    onBusyChanged: followRecord()
    Component.onCompleted: followRecord()
    opacity: Rules.number(gaugeData.gaugeOpacity, 0.9)

    function write(properties) {
        if (gaugesPresenter)
            gaugesPresenter.setGaugeProperties(gaugeId, properties)
    }
    function stopAnimations() {
        if (moveAnimation.running) {
            moveAnimation.stop()
            write({ x: Math.round(x), y: Math.round(y) })
        }
        if (sizeAnimation.running) {
            sizeAnimation.stop()
            write({ gaugeWidth: Math.round(width), gaugeHeight: Math.round(height) })
        }
    }
    function areaWidth() { return parent ? parent.width : width }
    function areaHeight() { return parent ? parent.height : height }

    function settleAfterDrag() {
        var g = snapOnDrop ? dropSnapGridSize : 0
        var to = Rules.snapPosition(x, y, width, height, g, areaWidth(), areaHeight())
        to.x = Math.round(to.x)
        to.y = Math.round(to.y)
        if (to.x !== x || to.y !== y) {
            moveX.to = to.x
            moveY.to = to.y
            moveAnimation.start()
        } else {
            write({ x: to.x, y: to.y })
        }
    }
    function settleAfterResize() {
        var g = snapOnDrop ? dropSnapGridSize : 0
        var to = Rules.releaseSize(width, height, round, g, areaWidth() - x, areaHeight() - y)
        if (to.width !== width || to.height !== height) {
            sizeW.to = to.width
            sizeH.to = to.height
            sizeAnimation.start()
        } else {
            write({ gaugeWidth: to.width, gaugeHeight: to.height })
        }
    }

    ParallelAnimation {
        id: moveAnimation
        NumberAnimation { id: moveX; target: root; property: "x"; duration: Style.animationDurationSlow; easing.type: Easing.OutCubic }
        NumberAnimation { id: moveY; target: root; property: "y"; duration: Style.animationDurationSlow; easing.type: Easing.OutCubic }
        onFinished: root.write({ x: moveX.to, y: moveY.to })
    }
    ParallelAnimation {
        id: sizeAnimation
        NumberAnimation { id: sizeW; target: root; property: "width"; duration: Style.animationDurationSlow; easing.type: Easing.OutCubic }
        NumberAnimation { id: sizeH; target: root; property: "height"; duration: Style.animationDurationSlow; easing.type: Easing.OutCubic }
        onFinished: root.write({ gaugeWidth: sizeW.to, gaugeHeight: sizeH.to })
    }

    HoverHandler { id: hover }

    MouseArea {
        id: dragArea
        objectName: "gaugeDragArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: root.interactive ? root : null
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: Math.max(0, (root.parent ? root.parent.width : 0) - root.width)
        drag.maximumY: Math.max(0, (root.parent ? root.parent.height : 0) - root.height)
        drag.threshold: 2
        onPressed: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                if (!root.locked || root.readOnlyMode)
                    contextMenu.popup()
                return
            }
            root.stopAnimations()
        }
        drag.onActiveChanged: if (!drag.active && root.interactive) root.settleAfterDrag()
    }

    ZkMenu {
        id: contextMenu
        objectName: "gaugeMenu"
        ZkMenuItem {
            objectName: "gaugeMenuRemove"
            text: qsTr("Remove")
            onTriggered: if (root.gaugesPresenter) root.gaugesPresenter.removeGauge(root.gaugeId)
        }
    }

    // The drawing of the gauge's kind.
    Loader {
        id: body
        // What the kinds draw from: ids of this file are not theirs to read.
        readonly property Item gauge: root
        anchors.fill: parent
        anchors.margins: root.outerPadding
        sourceComponent: {
            switch (root.gaugeType) {
            case "value": return valueKind
            case "radial": return radialKind
            case "steeringWheel": return wheelKind
            case "force": return forceKind
            default: return barKind
            }
        }
    }

    Component {
        id: barKind
        Rectangle {
            id: barItem
            // The gauge, handed over by the Loader (this component's parent) that draws it.
            readonly property var gauge: parent ? parent.gauge : null
            objectName: "barBody"
            radius: 5
            color: "#161616"
            border.color: "#303030"
            clip: true
            readonly property string direction: barItem.gauge.gaugeData.barDirection ? String(barItem.gauge.gaugeData.barDirection) : "ltr"
            readonly property bool horizontal: direction === "ltr" || direction === "rtl"
            readonly property bool tall: height > width
            Rectangle {
                id: fill
                objectName: "barFill"
                visible: barItem.gauge.hasValue
                radius: 5
                color: barItem.gauge.bandColor
                opacity: 0.75
                readonly property real length: Math.round(barItem.gauge.ratio * (parent.horizontal ? parent.width : parent.height))
                width: parent.horizontal ? length : parent.width
                height: parent.horizontal ? parent.height : length
                x: parent.direction === "rtl" ? parent.width - width : 0
                y: parent.direction === "btt" ? parent.height - height : 0
                Behavior on width { enabled: fill.length > 1; NumberAnimation { duration: 80 } }
                Behavior on height { enabled: fill.length > 1; NumberAnimation { duration: 80 } }
            }
            ZkText {
                objectName: "gaugeCaption"
                visible: !parent.tall
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width * 0.55
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: barItem.gauge.caption + (barItem.gauge.units !== "" ? "  [" + barItem.gauge.units + "]" : "")
            }
            ZkText {
                objectName: "gaugeValue"
                anchors.right: parent.tall ? undefined : parent.right
                anchors.rightMargin: 8
                anchors.horizontalCenter: parent.tall ? parent.horizontalCenter : undefined
                anchors.top: parent.tall ? parent.top : undefined
                anchors.topMargin: 6
                anchors.verticalCenter: parent.tall ? undefined : parent.verticalCenter
                font.bold: true
                font.family: "Jetbrains Mono"
                textFormat: Text.PlainText
                text: barItem.gauge.primaryText
            }
            ZkText {
                visible: parent.tall
                anchors.centerIn: parent
                rotation: -90
                width: parent.height - 40
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: barItem.gauge.caption + (barItem.gauge.units !== "" ? "  [" + barItem.gauge.units + "]" : "")
            }
        }
    }

    Component {
        id: valueKind
        Rectangle {
            id: valueItem
            // The gauge, handed over by the Loader (this component's parent) that draws it.
            readonly property var gauge: parent ? parent.gauge : null
            radius: 5
            color: "#161616"
            border.color: "#303030"
            ZkText {
                id: header
                objectName: "gaugeCaption"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 6
                elide: Text.ElideRight
                opacity: 0.7
                textFormat: Text.PlainText
                text: valueItem.gauge.caption + (valueItem.gauge.units !== "" ? "  [" + valueItem.gauge.units + "]" : "")
            }
            ZkText {
                objectName: "gaugeValue"
                anchors.top: header.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: "Jetbrains Mono"
                font.bold: true
                font.pixelSize: Math.max(12, Math.min(height * 0.75, width / Math.max(3, text.length) * 1.5))
                textFormat: Text.PlainText
                color: valueItem.gauge.bands.length === 0 || !valueItem.gauge.hasValue ? Style.colorPrimary : valueItem.gauge.bandColor
                text: valueItem.gauge.primaryText
            }
        }
    }

    Component {
        id: radialKind
        Item {
            id: radialItem
            // The gauge, handed over by the Loader (this component's parent) that draws it.
            readonly property var gauge: parent ? parent.gauge : null
            readonly property real size: Math.max(32, Math.min(width, height))
            Canvas {
                id: radialCanvas
                objectName: "radialCanvas"
                anchors.centerIn: parent
                width: parent.size
                height: parent.size
                readonly property var arc: Rules.radialArc(radialItem.gauge.gaugeData.startAngle, radialItem.gauge.gaugeData.endAngle, radialItem.gauge.ratio)
                readonly property color colour: radialItem.gauge.bandColor
                onArcChanged: requestPaint()
                onColourChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    var stroke = Math.max(9, width * 0.08)
                    var r = width / 2 - stroke / 2 - 1
                    ctx.lineWidth = stroke
                    ctx.lineCap = "round"
                    ctx.strokeStyle = "#303030"
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, r, arc.trackStart, arc.trackEnd, arc.anticlockwise)
                    ctx.stroke()
                    if (radialItem.gauge.hasValue && radialItem.gauge.ratio > 0) {
                        ctx.strokeStyle = colour
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, r, arc.trackStart, arc.valueEnd, arc.anticlockwise)
                        ctx.stroke()
                    }
                }
            }
            Column {
                anchors.centerIn: parent
                ZkText {
                    objectName: "gaugeValue"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: "Jetbrains Mono"
                    font.bold: true
                    font.pixelSize: Math.max(12, radialCanvas.width * 0.16)
                    textFormat: Text.PlainText
                    text: radialItem.gauge.primaryText
                }
                ZkText {
                    objectName: "gaugeCaption"
                    visible: radialCanvas.width >= 96
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, radialCanvas.width * 0.6)
                    elide: Text.ElideRight
                    opacity: 0.7
                    textFormat: Text.PlainText
                    text: radialItem.gauge.caption + (radialItem.gauge.units !== "" ? " [" + radialItem.gauge.units + "]" : "")
                }
            }
        }
    }

    Component {
        id: wheelKind
        Item {
            id: wheelItem
            // The gauge, handed over by the Loader (this component's parent) that draws it.
            readonly property var gauge: parent ? parent.gauge : null
            readonly property real size: Math.max(32, Math.min(width, height))
            Canvas {
                id: wheelCanvas
                objectName: "wheelCanvas"
                anchors.centerIn: parent
                width: parent.size
                height: parent.size
                readonly property real angle: Rules.steeringAngle(wheelItem.gauge.hasValue ? wheelItem.gauge.shownPrimary : NaN,
                                                                  !!wheelItem.gauge.gaugeData.steeringInvert,
                                                                  wheelItem.gauge.gaugeData.steeringOffset)
                readonly property color colour: wheelItem.gauge.hasValue ? wheelItem.gauge.bandColor : "#808080"
                onAngleChanged: requestPaint()
                onColourChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    var c = width / 2
                    var rim = width * 0.42
                    ctx.translate(c, c)
                    ctx.rotate(angle * Math.PI / 180)
                    ctx.strokeStyle = colour
                    ctx.lineWidth = Math.max(6, width * 0.07)
                    ctx.beginPath()
                    ctx.arc(0, 0, rim, 0, 2 * Math.PI)
                    ctx.stroke()
                    ctx.strokeStyle = "#b0b0b0"
                    ctx.lineWidth = Math.max(3, width * 0.035)
                    var spokes = [0, Math.PI, Math.PI / 2]
                    for (var i = 0; i < spokes.length; ++i) {
                        ctx.beginPath()
                        ctx.moveTo(Math.cos(spokes[i]) * rim * 0.22, Math.sin(spokes[i]) * rim * 0.22)
                        ctx.lineTo(Math.cos(spokes[i]) * rim, Math.sin(spokes[i]) * rim)
                        ctx.stroke()
                    }
                    ctx.fillStyle = "#2a2a2a"
                    ctx.beginPath()
                    ctx.arc(0, 0, rim * 0.3, 0, 2 * Math.PI)
                    ctx.fill()
                    ctx.fillStyle = colour
                    ctx.beginPath()
                    ctx.arc(0, 0, rim * 0.12, 0, 2 * Math.PI)
                    ctx.fill()
                    // Top marker, so the turn reads at a glance.
                    ctx.fillStyle = "white"
                    ctx.fillRect(-2, -rim - ctx.lineWidth, 4, ctx.lineWidth * 2)
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: wheelCanvas.bottom
                anchors.bottomMargin: wheelCanvas.height * 0.2
                width: bubble.implicitWidth + 12
                height: bubble.implicitHeight + 4
                radius: height / 2
                color: "#c0101010"
                ZkText {
                    id: bubble
                    objectName: "gaugeValue"
                    anchors.centerIn: parent
                    font.family: "Jetbrains Mono"
                    font.bold: true
                    textFormat: Text.PlainText
                    text: wheelItem.gauge.primaryText
                }
            }
            ZkText {
                objectName: "gaugeCaption"
                visible: wheelCanvas.width >= 120
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: wheelCanvas.top
                anchors.topMargin: wheelCanvas.height * 0.22
                width: Math.min(implicitWidth, wheelCanvas.width * 0.5)
                elide: Text.ElideRight
                opacity: 0.7
                textFormat: Text.PlainText
                text: wheelItem.gauge.caption
            }
        }
    }

    Component {
        id: forceKind
        Item {
            id: forceItem
            // The gauge, handed over by the Loader (this component's parent) that draws it.
            readonly property var gauge: parent ? parent.gauge : null
            readonly property real size: Math.max(32, Math.min(width, height))
            Canvas {
                id: forceCanvas
                objectName: "forceCanvas"
                anchors.centerIn: parent
                width: parent.size
                height: parent.size
                readonly property real travel: width * 0.42
                readonly property var vector: forceItem.gauge.force
                readonly property color colour: forceItem.gauge.bandColor
                onVectorChanged: requestPaint()
                onColourChanged: requestPaint()
                onWidthChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    var c = width / 2
                    ctx.strokeStyle = "#404040"
                    ctx.lineWidth = 1
                    for (var i = 1; i <= 3; ++i) {
                        ctx.beginPath()
                        ctx.arc(c, c, travel * i / 3, 0, 2 * Math.PI)
                        ctx.stroke()
                    }
                    ctx.beginPath()
                    ctx.moveTo(c - travel, c); ctx.lineTo(c + travel, c)
                    ctx.moveTo(c, c - travel); ctx.lineTo(c, c + travel)
                    ctx.stroke()
                    if (!forceItem.gauge.hasValue)
                        return
                    var dx = c + vector.horizontal * travel
                    var dy = c - vector.vertical * travel
                    ctx.strokeStyle = colour
                    ctx.lineWidth = 2
                    ctx.beginPath()
                    ctx.moveTo(c, c); ctx.lineTo(dx, dy)
                    ctx.stroke()
                    ctx.fillStyle = colour
                    ctx.beginPath()
                    ctx.arc(dx, dy, Math.max(4, width * 0.04), 0, 2 * Math.PI)
                    ctx.fill()
                }
            }
            ZkText {
                objectName: "gaugeValue"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: forceCanvas.bottom
                anchors.bottomMargin: 2
                font.family: "Jetbrains Mono"
                font.bold: true
                textFormat: Text.PlainText
                text: forceItem.gauge.hasValue ? forceItem.gauge.force.magnitude.toFixed(2)
                                    : (forceItem.gauge.primaryId !== 0 || forceItem.gauge.secondaryId !== 0 ? forceItem.gauge.noDataText : "--")
            }
            ZkText {
                objectName: "gaugeCaption"
                visible: forceCanvas.width >= 120
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: forceCanvas.top
                anchors.topMargin: 2
                width: Math.min(implicitWidth, forceCanvas.width * 0.8)
                elide: Text.ElideRight
                opacity: 0.7
                textFormat: Text.PlainText
                text: forceItem.gauge.gaugeData.label ? String(forceItem.gauge.gaugeData.label)
                      : (forceItem.gauge.secondaryId !== 0 ? forceItem.gauge.channelName(forceItem.gauge.primaryId) + " / " + forceItem.gauge.channelName(forceItem.gauge.secondaryId)
                                                : forceItem.gauge.channelName(forceItem.gauge.primaryId))
            }
        }
    }

    // Hover controls.
    Row {
        objectName: "gaugeControls"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2
        spacing: 2
        z: 5
        visible: hover.hovered && !root.busy && !root.readOnlyMode
        ZkFontIconButton {
            objectName: "lockButton"
            codePoint: root.locked ? FontIcons.lock : FontIcons.lock_open
            toolTipText: root.locked ? qsTr("Unlock") : qsTr("Lock")
            onClicked: root.write({ locked: !root.locked })
        }
        ZkFontIconButton {
            objectName: "configureButton"
            visible: !root.locked
            codePoint: FontIcons.settings
            toolTipText: qsTr("Configure gauge")
            onClicked: root.editRequested()
        }
        ZkFontIconButton {
            objectName: "cloneButton"
            visible: !root.locked
            codePoint: FontIcons.content_copy
            toolTipText: qsTr("Clone gauge")
            onClicked: if (root.gaugesPresenter) root.gaugesPresenter.cloneGauge(root.gaugeId)
        }
        ZkFontIconButton {
            objectName: "removeButton"
            visible: !root.locked
            codePoint: FontIcons.trash
            toolTipText: qsTr("Remove gauge")
            onClicked: if (root.gaugesPresenter) root.gaugesPresenter.removeGauge(root.gaugeId)
        }
    }

    // Resize handle.
    MouseArea {
        id: resizeHandle
        objectName: "resizeHandle"
        width: 14
        height: 14
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: root.interactive
        cursorShape: Qt.SizeFDiagCursor
        z: 6
        property point pressOffset
        onPressed: (mouse) => {
            root.stopAnimations()
            root.resizing = true
            pressOffset = Qt.point(root.width - mouse.x - x, root.height - mouse.y - y)
        }
        onPositionChanged: (mouse) => {
            if (!root.resizing)
                return
            var p = mapToItem(root, mouse.x, mouse.y)
            var size = Rules.dragSize(p.x + pressOffset.x, p.y + pressOffset.y, root.round,
                                      root.areaWidth() - root.x, root.areaHeight() - root.y)
            root.width = size.width
            root.height = size.height
        }
        onReleased: {
            root.settleAfterResize()
            root.resizing = false
        }
        Canvas {
            anchors.fill: parent
            opacity: hover.hovered ? 0.8 : 0.3
            onPaint: {
                var ctx = getContext("2d")
                ctx.strokeStyle = "white"
                ctx.lineWidth = 1
                for (var i = 0; i < 3; ++i) {
                    ctx.beginPath()
                    ctx.moveTo(width - 3 - i * 4, height - 1)
                    ctx.lineTo(width - 1, height - 3 - i * 4)
                    ctx.stroke()
                }
            }
        }
    }
}
