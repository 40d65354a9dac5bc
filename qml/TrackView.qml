import QtQuick
import Zelkor 1.0
import Zelkor.UIComponents
import "TrackRules.js" as Rules

// The track map: a GeoJSON outline and the points of a GPX file from the settings, the vehicle's
// live position on it, and two movable panels of driver inputs and accelerations.
Item {
    id: view
    property var geojson: null
    property var gpxPoints: []
    property int gpxPointsUpdateCounter: 0
    property var featureNames: []
    property real minLon: 180
    property real maxLon: -180
    property real minLat: 90
    property real maxLat: -90
    property real scale: 1.0
    property real centerProjX: 0
    property real centerProjY: 0
    property real vehicleLat: latitudeModel.valid ? Number(latitudeModel.value) : 0
    property real vehicleLon: longitudeModel.valid ? Number(longitudeModel.value) : 0
    property string trackName: ""

    readonly property var settings: App.settingsPresenter
    readonly property var liveSource: App.realtimeChannelData
    readonly property bool connectWaypoints: settings ? settings.connectGpxWaypoints : false
    readonly property bool withDriveLetters: Qt.platform.os === "windows"

    LoggingCategory {
        id: trackLog
        name: "zelkor.track"
    }
    // One line per point: off unless switched on.
    LoggingCategory {
        id: pointLog
        name: "zelkor.track.points"
        defaultLogLevel: LoggingCategory.Warning
    }

    GpxFileParser { id: gpxFileParser }

    readonly property var catalogue: App.channelManager
    // In a small panel the two movable panels shrink until they fit beside or above each other
    // (10-pixel margins), rather than covering each other and most of the map.
    readonly property real panelScale: Math.max(0.3, Math.min(1, Math.max((width - 30) / 400,
                                                                         (height - 30) / 550),
                                                               (width - 20) / 200,
                                                               (height - 20) / 350))
    // A channel's value as the catalogue shows it, with its own units; "N/A" and no unit
    // without a value.
    function valueText(model) {
        if (!model.valid || String(model.displayValue).length === 0)
            return "N/A"
        return model.units.length > 0 ? model.displayValue + " " + model.units : model.displayValue
    }
    // How far the value lies into the channel's display range, 0 to 1; 0 without a value or a
    // usable range.
    function rangeFraction(model) {
        if (!model.valid || !catalogue)
            return 0
        const range = catalogue.displayRange(model.channelId)
        const v = Number(model.value)
        if (range.length < 2 || !(range[1] > range[0]) || !isFinite(v))
            return 0
        return Math.max(0, Math.min(1, (v - range[0]) / (range[1] - range[0])))
    }

    function project(lon, lat) { return Rules.project(lon, lat) }
    function degreesToRadians(deg) { return Rules.degreesToRadians(deg) }
    function traverseGeometry(geom, callback) { Rules.traverseGeometry(geom, callback) }
    function nameToStrokeColor(name) {
        switch (Rules.strokeColorRole(name)) {
        case "primary": return Style.colorPrimary
        case "good": return Style.colorGood
        case "borderAlt": return Style.colorBorderAlt
        default: return Style.colorForeground
        }
    }
    function getScreenCoords(lon, lat) {
        return Rules.screenCoords(lon, lat, scale, centerProjX, centerProjY, width, height)
    }
    function applyBounds(bounds) {
        minLon = bounds.minLon
        maxLon = bounds.maxLon
        minLat = bounds.minLat
        maxLat = bounds.maxLat
        console.debug(trackLog, "Track bounds", minLon, maxLon, minLat, maxLat)
    }
    function calculateBounds() { applyBounds(Rules.geoJsonBounds(geojson)) }
    function calculateGpxBounds() { applyBounds(Rules.gpxBounds(gpxPoints)) }
    function updateProjection() {
        if (!(width > 0) || !(height > 0)) {
            console.debug(trackLog, "Track view: canvas not sized yet")
            return
        }
        var fit = Rules.fitProjection({ minLon: minLon, maxLon: maxLon, minLat: minLat, maxLat: maxLat },
                                      width, height)
        if (!fit)
            return
        scale = fit.scale
        centerProjX = fit.centerProjX
        centerProjY = fit.centerProjY
        console.debug(trackLog, "Track projection: scale", scale, "centre", centerProjX, centerProjY)
    }
    function extractFeatureNames() {
        var names = []
        var features = geojson && geojson.features ? geojson.features : []
        for (var i = 0; i < features.length; ++i)
            names.push(Rules.featureName(features[i]))
        featureNames = names
    }

    function loadGeoJsonFromFile(filePath) {
        var request = new XMLHttpRequest()
        request.onreadystatechange = function () {
            if (request.readyState !== XMLHttpRequest.DONE || request.status !== 200)
                return
            try {
                var doc = JSON.parse(request.responseText)
                geojson = doc
                trackName = doc && doc.name ? String(doc.name) : ""
                extractFeatureNames()
                calculateBounds()
                updateProjection()
                mapCanvas.requestPaint()
            } catch (error) {
                console.warn(trackLog, "Error parsing GeoJSON:", error)
            }
        }
        request.open("GET", filePath)
        request.send()
    }

    function loadGpxFromFile(filePath) {
        try {
            var path = Rules.fileUrlToPath(filePath, withDriveLetters)
            var parsed = gpxFileParser.parseGpxFile(path)
            var points = []
            for (var i = 0; i < parsed.length; ++i) {
                var p = parsed[i]
                points.push({ name: p.name, lat: p.lat, lon: p.lon, type: p.type,
                              description: p.description })
            }
            gpxPoints = Rules.orderedPoints(points)
            if (gpxPoints.length > 0) {
                calculateGpxBounds()
                updateProjection()
                gpxPointsUpdateCounter = gpxPointsUpdateCounter + 1
                mapCanvas.requestPaint()
            } else {
                console.warn(trackLog, "No points found in GPX file")
            }
        } catch (error) {
            console.warn(trackLog, "Error loading GPX file:", error)
            if (gpxFileParser.lastError() !== "")
                console.warn(trackLog, "Parser error:", gpxFileParser.lastError())
        }
    }

    function drawPath(ctx, positions, close) {
        var started = false
        for (var i = 0; i < positions.length; ++i) {
            var lon = positions[i][0], lat = positions[i][1]
            if (!Rules.isDrawable(lon, lat))
                continue
            var s = getScreenCoords(lon, lat)
            if (!started) {
                ctx.moveTo(s.x, s.y)
                started = true
            } else {
                ctx.lineTo(s.x, s.y)
            }
        }
        if (started && close)
            ctx.closePath()
    }
    function drawGeometry(ctx, name, geom) {
        if (!geom)
            return
        ctx.strokeStyle = nameToStrokeColor(name)
        var c = geom.coordinates
        switch (geom.type) {
        case "Polygon":
            ctx.beginPath()
            for (var r = 0; c && r < c.length; ++r)
                drawPath(ctx, c[r], true)
            ctx.fill()
            ctx.stroke()
            break
        case "LineString":
            ctx.beginPath()
            drawPath(ctx, c || [], false)
            ctx.stroke()
            break
        case "MultiLineString":
            for (var l = 0; c && l < c.length; ++l)
                drawGeometry(ctx, name, { type: "LineString", coordinates: c[l] })
            break
        case "MultiPolygon":
            for (var p = 0; c && p < c.length; ++p)
                drawGeometry(ctx, name, { type: "Polygon", coordinates: c[p] })
            break
        case "GeometryCollection":
            for (var g = 0; geom.geometries && g < geom.geometries.length; ++g)
                drawGeometry(ctx, name, geom.geometries[g])
            break
        default:
            break
        }
    }
    function drawGpxWaypoints(ctx) {
        if (gpxPoints.length === 0)
            return
        if (scale === 0 || (centerProjX === 0 && centerProjY === 0))
            updateProjection()
        if (scale === 0) {
            console.warn(trackLog, "drawGpxWaypoints: scale is still 0 after recalculation, cannot render")
            return
        }
        var drawable = []
        for (var i = 0; i < gpxPoints.length; ++i) {
            var point = gpxPoints[i]
            console.debug(pointLog, "GPX point", i, point.type, point.name, point.description,
                          point.lat, point.lon)
            if (Rules.isDrawable(point.lon, point.lat))
                drawable.push(point)
        }
        if (Rules.drawsConnectingLine(drawable, connectWaypoints) && drawable.length > 0) {
            ctx.beginPath()
            ctx.lineWidth = 2
            ctx.strokeStyle = "#AAAAAA"
            for (var j = 0; j < drawable.length; ++j) {
                var s = getScreenCoords(drawable[j].lon, drawable[j].lat)
                if (j === 0)
                    ctx.moveTo(s.x, s.y)
                else
                    ctx.lineTo(s.x, s.y)
            }
            ctx.stroke()
        }
        // Arial where the platform has it, else the application font.
        ctx.font = "12px Arial, Inter, sans-serif"
        ctx.textAlign = "left"
        ctx.textBaseline = "top"
        var placedLabels = []
        for (var k = 0; k < drawable.length; ++k) {
            var pt = drawable[k]
            if (pt.type === "trackpoint")
                continue
            var at = getScreenCoords(pt.lon, pt.lat)
            ctx.beginPath()
            ctx.arc(at.x, at.y, 6, 0, 2 * Math.PI)
            ctx.fillStyle = Rules.waypointFill(pt.name)
            ctx.fill()
            ctx.lineWidth = 2
            ctx.strokeStyle = "white"
            ctx.stroke()
            var textWidth = ctx.measureText(pt.name).width
            var box = { x: at.x + 10, y: at.y - 8, w: textWidth + 4, h: 14 }
            if (Rules.labelOverlaps(box, placedLabels))
                continue
            placedLabels.push(box)
            ctx.fillStyle = "rgba(0, 0, 0, 0.5)"
            ctx.fillRect(box.x, box.y, box.w, box.h)
            ctx.fillStyle = Style.colorForeground
            ctx.fillText(pt.name, at.x + 12, at.y - 6)
        }
    }

    Component.onCompleted: {
        if (settings && settings.trackMapGeoJsonFilePath !== "")
            loadGeoJsonFromFile(settings.trackMapGeoJsonFilePath)
        if (settings && settings.gpxFilePath !== "")
            loadGpxFromFile(settings.gpxFilePath)
    }
    Connections {
        target: view.settings
        ignoreUnknownSignals: true
        function onGpxFilePathChanged(path) {
            if (path === "")
                return
            view.geojson = null
            view.loadGpxFromFile(path)
        }
        function onTrackMapGeoJsonFilePathChanged(path) {
            if (path === "")
                return
            view.gpxPoints = []
            view.loadGeoJsonFromFile(path)
        }
    }
    function refitGeoJson() {
        if (geojson) {
            updateProjection()
            mapCanvas.requestPaint()
        }
    }
    onWidthChanged: refitGeoJson()
    onHeightChanged: refitGeoJson()
    onConnectWaypointsChanged: mapCanvas.requestPaint()
    onGpxPointsUpdateCounterChanged: mapCanvas.requestPaint()

    RealtimeChannelValueModel { id: latitudeModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idGPSLatitude }
    RealtimeChannelValueModel { id: longitudeModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idGPSLongitude }
    RealtimeChannelValueModel { id: speedModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idDriveSpeed }
    RealtimeChannelValueModel { id: steeringModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idSteeringWheelAngle }
    RealtimeChannelValueModel { id: pedalModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idPedalPositionSensor1 }
    RealtimeChannelValueModel { id: brakeModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idBrakePressureFront }
    RealtimeChannelValueModel { id: gearModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idGear }
    RealtimeChannelValueModel { id: powerModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idEnginePower }
    RealtimeChannelValueModel { id: torqueModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idEngineTorque }
    RealtimeChannelValueModel { id: lateralModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idGForceLateral }
    RealtimeChannelValueModel { id: longitudinalModel; realTimeDataSource: view.liveSource; channelId: ZelkorIds.idGForceLongitude }

    Canvas {
        id: mapCanvas
        objectName: "mapCanvas"
        anchors.fill: parent
        property int paints: 0
        onPaint: {
            paints = paints + 1
            var ctx = getContext("2d")
            ctx.reset()
            ctx.clearRect(0, 0, width, height)
            ctx.strokeStyle = "#AAAAAA"
            ctx.fillStyle = "blue"
            ctx.lineWidth = 3
            var features = view.geojson && view.geojson.features ? view.geojson.features : []
            for (var i = 0; i < features.length; ++i) {
                ctx.fillStyle = "blue"
                ctx.lineWidth = 3
                view.drawGeometry(ctx, view.featureNames[i], features[i].geometry)
            }
            view.drawGpxWaypoints(ctx)
        }
    }

    Rectangle {
        id: vehicleMarker
        objectName: "vehicleMarker"
        readonly property var at: view.getScreenCoords(view.vehicleLon, view.vehicleLat)
        visible: latitudeModel.valid && longitudeModel.valid
                 && Rules.isDrawable(view.vehicleLon, view.vehicleLat)
        width: 40
        height: 40
        radius: 20
        x: at.x - width / 2
        y: at.y - height / 2
        color: Style.colorPrimary
        border.color: Style.colorForeground
        border.width: 3
    }

    ZkText {
        objectName: "trackName"
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 30
        textFormat: Text.PlainText
        text: view.trackName
    }

    // Inputs panel.
    Rectangle {
        id: inputsPanel
        objectName: "inputsPanel"
        width: 200
        height: 350
        x: view.width - width - 10
        y: view.height - height - 10
        scale: view.panelScale
        transformOrigin: Item.BottomRight
        radius: 10
        color: Style.colorBackground
        opacity: inputsDrag.pressed ? 0.9 : 0.8
        border.color: Style.colorBorder
        border.width: 2
        MouseArea {
            id: inputsDrag
            anchors.fill: parent
            drag.target: parent
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: view.width - parent.width
            drag.maximumY: view.height - parent.height
        }
        Column {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 6
            Canvas {
                id: wheelCanvas
                objectName: "steeringCanvas"
                width: parent.width
                height: 90
                readonly property real angle: steeringModel.valid ? Number(steeringModel.value) : 0
                onAngleChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.translate(width / 2, height / 2)
                    ctx.rotate(-angle * Math.PI / 180)
                    ctx.strokeStyle = Style.colorForeground
                    ctx.fillStyle = Style.colorForeground
                    ctx.lineWidth = 2
                    ctx.beginPath()
                    ctx.arc(0, 0, 10, 0, 2 * Math.PI)
                    ctx.fill()
                    ctx.stroke()
                    ctx.lineWidth = 3
                    ctx.beginPath()
                    ctx.moveTo(10, 0); ctx.lineTo(40, 0)
                    ctx.moveTo(-10, 0); ctx.lineTo(-40, 0)
                    ctx.moveTo(0, 10); ctx.lineTo(0, 40)
                    ctx.stroke()
                    ctx.lineWidth = 5
                    ctx.beginPath()
                    ctx.arc(0, 0, 40, 0, 2 * Math.PI)
                    ctx.stroke()
                }
            }
            ZkText {
                objectName: "steeringText"
                anchors.horizontalCenter: parent.horizontalCenter
                font.pixelSize: 16
                text: Math.round(wheelCanvas.angle) + "°"
            }
            Rectangle {
                width: parent.width
                height: 30
                color: "transparent"
                border.color: Style.colorBorder
                Rectangle {
                    objectName: "accelBar"
                    height: parent.height
                    width: parent.width * view.rangeFraction(pedalModel)
                    color: Style.colorGood
                }
                ZkText {
                    anchors.centerIn: parent
                    font.pixelSize: 16
                    objectName: "accelText"
                    text: "Accel: " + view.valueText(pedalModel)
                }
            }
            Rectangle {
                width: parent.width
                height: 30
                color: "transparent"
                border.color: Style.colorBorder
                Rectangle {
                    objectName: "brakeBar"
                    height: parent.height
                    width: parent.width * view.rangeFraction(brakeModel)
                    color: Style.colorError
                }
                ZkText {
                    anchors.centerIn: parent
                    font.pixelSize: 16
                    objectName: "brakeText"
                    text: "Brake: " + view.valueText(brakeModel)
                }
            }
            ZkText {
                objectName: "gearText"
                font.pixelSize: 24
                text: "Gear: " + view.valueText(gearModel)
            }
            ZkText { objectName: "speedText"; font.pixelSize: 16; text: "Speed: " + view.valueText(speedModel) }
            ZkText { objectName: "powerText"; font.pixelSize: 16; text: "Power: " + view.valueText(powerModel) }
            ZkText { objectName: "torqueText"; font.pixelSize: 16; text: "Torque: " + view.valueText(torqueModel) }
        }
    }

    // Acceleration panel.
    Rectangle {
        id: accelPanel
        objectName: "accelerationPanel"
        width: 200
        height: 200
        x: 10
        y: 10
        scale: view.panelScale
        transformOrigin: Item.TopLeft
        radius: 10
        color: Style.colorBackground
        opacity: accelDrag.pressed ? 0.9 : 0.8
        border.color: Style.colorBorder
        border.width: 2
        MouseArea {
            id: accelDrag
            anchors.fill: parent
            drag.target: parent
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: view.width - parent.width
            drag.maximumY: view.height - parent.height
        }
        Canvas {
            id: gCanvas
            objectName: "accelerationCanvas"
            anchors.fill: parent
            anchors.margins: 10
            readonly property real lateral: lateralModel.valid ? Number(lateralModel.value) : 0
            readonly property real longitudinal: longitudinalModel.valid ? Number(longitudinalModel.value) : 0
            onLateralChanged: requestPaint()
            onLongitudinalChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = Style.colorBorder
                ctx.lineWidth = 1
                ctx.beginPath()
                for (var i = 0; i <= 6; ++i) {
                    ctx.moveTo(i * width / 6, 0); ctx.lineTo(i * width / 6, height)
                    ctx.moveTo(0, i * height / 6); ctx.lineTo(width, i * height / 6)
                }
                ctx.stroke()
                ctx.strokeStyle = Style.colorForeground
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(width / 2, 0); ctx.lineTo(width / 2, height)
                ctx.moveTo(0, height / 2); ctx.lineTo(width, height / 2)
                ctx.stroke()
                ctx.fillStyle = Style.colorPrimary
                ctx.beginPath()
                ctx.arc(lateral / 3 * width / 2 + width / 2, -longitudinal / 3 * height / 2 + height / 2,
                        6, 0, 2 * Math.PI)
                ctx.fill()
            }
            ZkText {
                objectName: "longitudinalText"
                x: parent.width / 2 + 4
                y: 0
                font.pixelSize: 14
                text: view.valueText(longitudinalModel)
            }
            ZkText {
                objectName: "lateralText"
                anchors.right: parent.right
                y: parent.height / 2 + 4
                font.pixelSize: 14
                text: view.valueText(lateralModel)
            }
        }
    }
}
