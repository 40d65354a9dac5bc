import QtQuick
import Zelkor.UIComponents
import "GaugeRules.js" as Rules

// The free-form area of a gauges panel: toolbar, grid, the gauges of its presenter and, when they
// do not fit, a read-only view scaled to fit.
Item {
    id: area
    property var gaugesPresenter: null
    // The channel catalogue (names, units); null while the host has none.
    property var catalogue: null
    property var channelListModel: null
    property string channelValueRole: "channelID"
    property var cursorDataPresenter: null
    property var liveDataSource: null
    property string noDataText: "No Data"
    property int gridModeIndex: 0

    readonly property int viewportMargin: 6
    readonly property int gridSize: Rules.gridSizes[gridModeIndex] || 0
    readonly property var gauges: gaugesPresenter ? gaugesPresenter.gauges : []
    readonly property var bounds: Rules.contentBounds(gauges)
    readonly property bool overflowing: Rules.overflows(bounds, viewport.width, viewport.height)
    readonly property real contentScale: overflowing
                                         ? Rules.fitScale(bounds, viewport.width, viewport.height) : 1
    readonly property bool anyUnlocked: gauges.some(g => !g.locked)
    readonly property bool anyLocked: gauges.some(g => !!g.locked)

    function setLockedAll(locked) {
        for (var i = 0; i < gauges.length; ++i) {
            if (!!gauges[i].locked !== locked)
                gaugesPresenter.setGaugeProperties(Rules.number(gauges[i].id, 0), { locked: locked })
        }
    }
    function alignAll() {
        if (gridSize <= 0)
            return
        var list = gauges
        for (var i = 0; i < list.length; ++i) {
            if (list[i].locked)
                continue
            gaugesPresenter.setGaugeProperties(Rules.number(list[i].id, 0),
                                               Rules.alignToGrid(list[i], gridSize, viewport.width,
                                                                 viewport.height))
        }
    }
    // Opens the configuration popup on a gauge.
    function editGauge(id) {
        setup.openFor(id)
    }
    function addGauge() {
        var id = gaugesPresenter.addGauge()
        if (id < 0)
            return
        var at = Rules.newGaugePosition(width, height)
        gaugesPresenter.setGaugeProperties(id, { x: at.x, y: at.y, gaugeOpacity: 1.0 })
        setup.openFor(id)
    }

    HoverHandler { id: areaHover }

    // A channel dragged from the live lists becomes a value gauge where it is dropped.
    DropArea {
        objectName: "gaugeDrop"
        anchors.fill: parent
        keys: ["ZelkorID"]
        enabled: area.gaugesPresenter !== null && !area.overflowing
        onDropped: (drop) => {
            const channel = ChannelDrop.channelId(drop)
            if (channel <= 0)
                return
            const id = area.gaugesPresenter.addGauge()
            if (id < 0)
                return
            drop.acceptProposedAction()
            area.gaugesPresenter.setGaugeProperties(id, {
                gaugeType: "value",
                channelId: channel,
                x: Math.max(0, Math.round(drop.x - area.viewportMargin - 90)),
                y: Math.max(0, Math.round(drop.y - area.viewportMargin - 50)),
                gaugeWidth: 180,
                gaugeHeight: 100,
                gaugeOpacity: 1.0
            })
        }
    }

    Item {
        id: viewport
        objectName: "gaugeViewport"
        anchors.fill: parent
        anchors.margins: area.viewportMargin
        clip: true

        Canvas {
            id: grid
            objectName: "gaugeGrid"
            anchors.fill: parent
            visible: area.gridSize > 0 && !area.overflowing
            opacity: 0.5
            property int size: area.gridSize
            onSizeChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                if (size <= 0)
                    return
                ctx.strokeStyle = "rgba(255,255,255,0.18)"
                ctx.lineWidth = 1
                ctx.beginPath()
                for (var x = 0.5; x < width; x += size) {
                    ctx.moveTo(x, 0)
                    ctx.lineTo(x, height)
                }
                for (var y = 0.5; y < height; y += size) {
                    ctx.moveTo(0, y)
                    ctx.lineTo(width, y)
                }
                ctx.stroke()
            }
        }

        // Scaled about its top left when the gauges overflow, and centred.
        Item {
            id: canvas
            objectName: "gaugeCanvas"
            readonly property real canvasWidth: area.overflowing ? area.bounds.width + 2 * Rules.contentPadding : viewport.width
            readonly property real canvasHeight: area.overflowing ? area.bounds.height + 2 * Rules.contentPadding : viewport.height
            width: canvasWidth
            height: canvasHeight
            transformOrigin: Item.TopLeft
            scale: area.contentScale
            x: area.overflowing ? (viewport.width - canvasWidth * scale) / 2 : 0
            y: area.overflowing ? (viewport.height - canvasHeight * scale) / 2 : 0

            Item {
                id: layer
                objectName: "gaugeLayer"
                // What the gauges read, through the parent the Repeater gives them: ids of this
                // file are not the delegate's to read.
                readonly property Item gaugeArea: area
                x: area.overflowing ? Rules.contentPadding - area.bounds.x : 0
                y: area.overflowing ? Rules.contentPadding - area.bounds.y : 0
                width: viewport.width
                height: viewport.height

                Repeater {
                    model: area.gauges
                    delegate: FloatingGaugeItem {
                        objectName: "floatingGauge"
                        required property var modelData
                        // The layer; the Repeater puts its items there.
                        readonly property Item holder: parent
                        readonly property var host: holder ? holder.gaugeArea : null
                        gaugeData: modelData
                        catalogue: host ? host.catalogue : null
                        gaugesPresenter: host ? host.gaugesPresenter : null
                        cursorDataPresenter: host ? host.cursorDataPresenter : null
                        liveDataSource: host ? host.liveDataSource : null
                        noDataText: host ? host.noDataText : "No Data"
                        snapOnDrop: host ? host.gridSize > 0 && !host.overflowing : false
                        dropSnapGridSize: host ? host.gridSize : 0
                        readOnlyMode: host ? host.overflowing : false
                        onEditRequested: if (host) host.editGauge(gaugeId)
                    }
                }
            }
        }
    }

    ZkText {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: area.gauges.length === 0 && !areaHover.hovered
        opacity: 0.5
        font.pixelSize: Style.fontSizeExtraLargePx
        text: qsTr("Gauge Area")
    }

    Rectangle {
        objectName: "readOnlyBadge"
        visible: area.overflowing
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: area.viewportMargin + 2
        width: badgeText.implicitWidth + 12
        height: badgeText.implicitHeight + 6
        radius: 4
        color: "#c0202020"
        border.color: Style.colorBorder
        ZkText {
            id: badgeText
            anchors.centerIn: parent
            font.pixelSize: Style.fontSizeNotePx
            text: qsTr("Read Only (Scaled to fit)")
        }
    }

    Row {
        objectName: "gaugeToolbar"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: area.viewportMargin + 2
        spacing: 2
        z: 10
        visible: !area.overflowing
                 && (areaHover.hovered || area.gridSize > 0 || area.gauges.length === 0)
        ZkFontIconButton {
            objectName: "alignButton"
            visible: area.gridSize > 0
            codePoint: FontIcons.align_horizontal_left
            toolTipText: qsTr("Align gauges to %1 px grid").arg(area.gridSize)
            onClicked: area.alignAll()
        }
        ZkFontIconButton {
            objectName: "gridButton"
            codePoint: area.gridSize > 0 ? FontIcons.grid_on : FontIcons.grid_off
            toolTipText: area.gridSize > 0 ? qsTr("Grid %1 px").arg(area.gridSize) : qsTr("Grid off")
            onClicked: area.gridModeIndex = (area.gridModeIndex + 1) % Rules.gridSizes.length
        }
        ZkFontIconButton {
            objectName: "lockAllButton"
            enabled: area.anyUnlocked
            codePoint: FontIcons.lock
            toolTipText: qsTr("Lock all gauges")
            onClicked: area.setLockedAll(true)
        }
        ZkFontIconButton {
            objectName: "unlockAllButton"
            enabled: area.anyLocked
            codePoint: FontIcons.lock_open
            toolTipText: qsTr("Unlock all gauges")
            onClicked: area.setLockedAll(false)
        }
        ZkFontIconButton {
            objectName: "addGaugeButton"
            enabled: area.gaugesPresenter !== null
            codePoint: FontIcons.add
            toolTipText: qsTr("Add gauge")
            onClicked: area.addGauge()
        }
    }

    FloatingGaugeSetup {
        id: setup
        objectName: "gaugeSetup"
        gaugesPresenter: area.gaugesPresenter
        catalogue: area.catalogue
        channelListModel: area.channelListModel
        channelValueRole: area.channelValueRole
    }
}
