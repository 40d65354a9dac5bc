import QtQuick
import Zelkor 1.0
import Zelkor.UIComponents

// Shows one component of the client document by its type: a numerical gauge or a time plot;
// other types leave the cell empty. The loaded view's values are bound to the component's fields.
Item {
    id: loader
    required property string path
    property int uiLayer: 1
    property bool dynamicFontSize: false
    property bool unloadWhenHidden: false
    signal buttonClicked(string label)

    readonly property bool modelValid: componentModel.valid && componentModel.data !== null
    readonly property int componentType: modelValid ? Number(componentModel.data.type) : -1
    // The component type table: what each type loads.
    readonly property var sources: ({
        0: "qrc:/modules/Zelkor/Shell/components/NumericalGauge.qml",
        7: "qrc:/modules/Zelkor/Shell/components/TimePlotComponent.qml"
    })

    function field(name, fallback) {
        if (!modelValid)
            return fallback
        const value = componentModel.data[name]
        return value === undefined ? fallback : value
    }
    function clickButton() {
        buttonClicked(modelValid ? String(field("buttonConfig_label", "")) : "Unknown")
    }

    ConfigModel {
        id: componentModel
        root: App.config.clientRoot
        path: loader.path
    }

    Loader {
        id: content
        objectName: "componentContent"
        anchors.fill: parent
        readonly property string viewSource: loader.sources[loader.componentType] !== undefined
            ? loader.sources[loader.componentType] : ""
        active: loader.modelValid && viewSource.length > 0
                && (!loader.unloadWhenHidden || loader.visible)
        source: viewSource
        onLoaded: {
            if (loader.componentType === 0) {
                item.channelId = Qt.binding(() => Number(loader.field("numericalConfig_channelId", 0)))
                item.showSyncIcon = Qt.binding(() => Boolean(loader.field("numericalConfig_showSyncIcon", false)))
                item.syncChannelId = Qt.binding(() => Number(loader.field("numericalConfig_syncChannelId", 0)))
                item.customLabel = Qt.binding(() => String(loader.field("numericalConfig_customLabel", "")))
                if (item.hasOwnProperty("path"))
                    item.path = Qt.binding(() => loader.path)
                if (item.hasOwnProperty("uiLayer"))
                    item.uiLayer = Qt.binding(() => loader.uiLayer)
                if (item.hasOwnProperty("dynamicFontSize"))
                    item.dynamicFontSize = Qt.binding(() => loader.dynamicFontSize)
            } else if (loader.componentType === 7) {
                for (let i = 1; i <= 8; ++i) {
                    const name = "timePlot_channelId" + i
                    item["channelId" + i] = Qt.binding(() => Number(loader.field(name, 0)))
                }
                item.yAxisMinimum = Qt.binding(() => Number(loader.field("timePlot_yAxisMinimum", 0)))
                item.yAxisMaximum = Qt.binding(() => Number(loader.field("timePlot_yAxisMaximum", 0)))
                item.autoScaleChannelIndex = Qt.binding(() => Number(loader.field("timePlot_autoScaleChannelIndex", -1)))
                item.path = Qt.binding(() => loader.path + ".timePlot")
                if (item.hasOwnProperty("uiLayer"))
                    item.uiLayer = Qt.binding(() => loader.uiLayer)
            }
        }
    }
}
